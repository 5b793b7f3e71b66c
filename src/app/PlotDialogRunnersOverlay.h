#pragma once
// The runners of the dialogs that decide what happens to a plot's curves when new ones arrive,
// registered with the view: the add-curve dialog by RegisterPlotDialogRunners, the overlay
// settings by the program on their own.
void RegisterOverlayDialogRunners();
// The overlay settings come up before every added curve while "Display this before adding
// curve(s)" is on (the program's default), so a caller that drives the plot commands without a
// user leaves them out.
void RegisterOverlaySettingsRunner();
