#pragma once
// The plot window's own options that its post-processing setup carries, apart from the settings
// of its dialogs: how curves are added and refreshed, the copy and print background, the title,
// the grid lines of each plot, the setup's description and the measurement setup the window
// brings with it.
#include <array>
#include <vector>

#include "platform/CString.h"

class PostProcSetupFile;

struct PlotWindowSettings {
    bool eraseBeforePlot = false;     // "EraseBeforePlot" (the "overlay" option is its opposite)
    bool soloCurve = false;           // "SoloActiveMeas"
    // "AutoRefresh" 1 or 2. On until a setup says otherwise: a changed setting shows at once.
    bool autoRefresh = true;
    bool refreshAll = true;           // "AutoRefresh" 2: all measurements, else the active one
    bool whiteBackground = true;      // "WhiteBackground": for copy, export and print
    std::array<bool, 8> gridLines{true, true, true, true, true, true, true, true};   // "Gridlines_InPlot"
    CString description;              // "SetupDescription"
    int customButtonOperation = 0;    // "CustomButtonOperation", never negative
    std::vector<double> statWeights;  // "StatWeightsNo", the add-curve statistics weights
    CString focusMeasurementSetup;    // "OnFocusMeasurementSetup"
    bool applyFocusMeasurementSetup = false;       // "ApplyOnFocusMeasurementSetup"
    bool alsoLoadDefaultFilenameAndPath = true;    // "AlsoLoadDefaultFilenameAndPath"

    // "AutoRefresh": 0 off, 1 on for the active measurement, 2 on for all measurements.
    int AutoRefreshCode() const { return autoRefresh ? (refreshAll ? 2 : 1) : 0; }
    // Another value leaves the three flags as they are (a file from a newer program keeps the choice).
    void SetAutoRefreshCode(int code);

    // The window's lines of a setup file take these values before it is written, and give them
    // back after it was read (`gridCount` flags of the file apply, the others stay).
    void StoreInto(PostProcSetupFile& file) const;
    void LoadFrom(const PostProcSetupFile& file, int gridCount);
};
