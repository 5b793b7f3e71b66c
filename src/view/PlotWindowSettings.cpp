/*
 * Copies the window's options to and from the setup file's fields. It converts the auto-refresh
 * pair to its 0-2 code and the grid flags to 0/1 integers.
 */
#include "view/PlotWindowSettings.h"

#include <algorithm>

#include "view/PostProcSetupFile.h"

void PlotWindowSettings::SetAutoRefreshCode(int code)
{
    // Out-of-range codes change nothing. Code 0 clears autoRefresh but keeps refreshAll, so after
    // code 2 and then 0, AutoRefreshCode returns 0 while refreshAll stays true.
    if (code < 0 || code > 2)
        return;
    autoRefresh = code != 0;
    if (code != 0)
        refreshAll = code == 2;
}

void PlotWindowSettings::StoreInto(PostProcSetupFile& file) const
{
    file.eraseBeforePlot = eraseBeforePlot;
    file.soloActiveMeas = soloCurve;
    file.autoRefresh = AutoRefreshCode();
    file.whiteBackground = whiteBackground;
    file.description = description;
    file.statWeights = statWeights;
    file.gridlines.assign(gridLines.size(), 0);
    for (size_t j = 0; j < gridLines.size(); ++j)
        file.gridlines[j] = gridLines[j] ? 1 : 0;
    file.onFocusMeasurementSetup = focusMeasurementSetup;
    file.customButtonOperation = customButtonOperation;
    file.applyFocusMeasurementSetup = applyFocusMeasurementSetup;
    file.alsoLoadDefaultFilenameAndPath = alsoLoadDefaultFilenameAndPath;
}

void PlotWindowSettings::LoadFrom(const PostProcSetupFile& file, int gridCount)
{
    eraseBeforePlot = file.eraseBeforePlot;
    soloCurve = file.soloActiveMeas;
    SetAutoRefreshCode(file.autoRefresh);
    whiteBackground = file.whiteBackground;
    description = file.description;
    statWeights = file.statWeights;
    // Example: gridCount 3 with five file entries sets flags 0 to 2. Flags 3 to 7, and any past
    // the end of the file's list, keep their values.
    const int n = std::clamp(gridCount, 0, static_cast<int>(gridLines.size()));
    for (int j = 0; j < n && j < static_cast<int>(file.gridlines.size()); ++j)
        gridLines[static_cast<size_t>(j)] = file.gridlines[static_cast<size_t>(j)] != 0;
    focusMeasurementSetup = file.onFocusMeasurementSetup;
    // A negative stored value becomes 0.
    customButtonOperation = std::max(0, file.customButtonOperation);
    applyFocusMeasurementSetup = file.applyFocusMeasurementSetup;
    alsoLoadDefaultFilenameAndPath = file.alsoLoadDefaultFilenameAndPath;
}
