#pragma once
// The runners of the curve style, overlay, limit-test, statistics, export-option and plot-text
// dialogs, registered with the view by RegisterPlotDialogRunners.
void RegisterStyleDialogRunners();
