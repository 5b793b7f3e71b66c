#pragma once
// What the shell asks of the main document. The document class of the measurement files
// implements it; until it does, a plain stand-in document serves.
#include <vector>

#include "platform/CString.h"

class IMainDocument {
public:
    virtual ~IMainDocument() = default;
    // Opens a file into the document; reports its own errors.
    virtual bool OpenMeasurementFile(const CString& path) = 0;
    // Prepares and (unless start-up suppresses it) starts a measurement.
    virtual void StartMeasurement() = 0;
    virtual bool IsMeasurementRunning() const = 0;
    virtual void UpdateWindowTitles(bool all) = 0;
    virtual CString GetMainWindowTitle() const = 0;
    virtual void SetSetupModified(bool modified) = 0;
    // The channel files of every measurement, for linked measurements.
    // May warn about unsaved measurements, hence not const.
    virtual std::vector<CString> GetMeasurementFileNames() = 0;
};
