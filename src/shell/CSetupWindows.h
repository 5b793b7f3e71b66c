#pragma once
// The plot windows around a measurement setup: which setup the start loads by the start-up
// choice, the windows of the temporary setup coming back each as it was left, and the windows
// leaving their state behind when the program ends.
#include "platform/CString.h"

class CMainFrame;
class CTaveloApp;

class CSetupWindows {
public:
    // The setup the start loads after the temporary setup was read; empty when the choice let
    // the user load one already.
    static CString ChooseStartupSetup(CMainFrame& frame);
    // One window per window the loaded setup lists, each with the temporary copy the window of
    // that place left ("temp_1", ... where the record of them is missing) and the title the setup
    // lists for it; the windows before go. False when the setup lists no window.
    static bool Reopen(CTaveloApp& app);
    // The program ends: each plot window closes as it would by itself, leaving its temporary
    // copy and chart files for the next start.
    static void CloseAll(CTaveloApp& app);
};
