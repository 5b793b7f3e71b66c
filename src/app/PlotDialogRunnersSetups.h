#pragma once
// The setup-selection family's plot-window dialogs.
class CTaveloView;

// Window > Load Post-processing: the post-processing setup dialog over the window; the chosen
// setup becomes the window's choice, which the view loads.
int RunLoadPostProcSetup(CTaveloView& view, int instance);
// Window > Save Post-processing Setup: the store dialog names the window's setup (the view then
// writes it) and sets the measurement setup the window loads when it gets the focus.
int RunStorePostProcSetup(CTaveloView& view, int instance);
