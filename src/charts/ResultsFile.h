#pragma once
// The results file that collects the curves of every plot window after each measurement: a
// header naming the windows and their plot counts, then one block per measurement. Appending is
// refused once the windows no longer match the header.
#include <string>
#include <utility>
#include <vector>

#include "platform/CString.h"

class CPlot;

// One plot window as the results file sees it: its post-processing setup name and its visible
// plots in order.
struct ResultsWindow {
    CString name;
    std::vector<const CPlot*> plots;
};

class ResultsFile {
public:
    using Entry = std::pair<CString, int>;   // window name, plot count

    // Creates (or empties) the file with the header of these windows; false when it cannot be
    // written (nothing changed then).
    static bool WriteResultsFile(const std::string& path, const std::vector<ResultsWindow>& windows);
    // The header's windows; false when it cannot be read or names none.
    static bool ReadResultsFile(const std::string& path, std::vector<Entry>& entries);
    // One block of every window's curves (digits and number format of the data export); a
    // missing file is made first. False, with the file's bytes as they were, when the windows do
    // not match the header or the block could not be written whole.
    static bool AppendResultsToFile(const std::string& path, const std::vector<ResultsWindow>& windows, int digits,
                                    int format);
};
