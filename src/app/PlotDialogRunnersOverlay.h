#pragma once
// The runners of the dialogs that decide what happens to a plot's curves when new ones arrive:
// the add-curve dialog and the overlay settings, which come up before every added curve while
// "Display this before adding curve(s)" is on (the program's default).
void RegisterOverlayDialogRunners();
