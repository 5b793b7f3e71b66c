#pragma once
// The runners of the dialogs that decide what happens to a plot's curves when new ones arrive
// (overlay settings, add curve), registered with the view by RegisterPlotDialogRunners.
void RegisterOverlayDialogRunners();
