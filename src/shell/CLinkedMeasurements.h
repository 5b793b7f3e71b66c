#pragma once
// Measurements that travel with a measurement setup ("Measurements in memory"): the main-frame
// section keeps the link flag and, when it is set, the count and the paths of the measurement
// files. This class reads and writes that run of lines: the files of the document's measurements
// go in when a setup is written, and come back into the document when one is read.
#include <string>
#include <vector>

#include "platform/CString.h"

class IMainDocument;

class CLinkedMeasurements {
public:
    // The run's place among the kept runs of the main-frame section.
    static constexpr size_t kRun = 2;

    static bool IsOn(const std::vector<std::string>& run);
    static void SetOn(std::vector<std::string>& run, bool on);
    // Before a setup is written: the files of every measurement of the document, those inside
    // the setups folder relative to it (the stored and the temporary setup alike).
    static void Fill(std::vector<std::string>& run, IMainDocument* document);
    // The files the run lists, as paths to open.
    static std::vector<CString> Paths(const std::vector<std::string>& run);
    // Opens the listed files that the document does not hold yet; the windows plot them when the
    // setup's windows open, not one by one.
    static void Reopen(const std::vector<std::string>& run, IMainDocument* document);
    static bool IsOpening();
};
