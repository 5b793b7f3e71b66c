#pragma once
// While nobody can answer (a scripted run, or the program leaving on a signal), no box or dialog
// may wait: each says its text on standard error and takes its default answer at once.
#include "platform/CString.h"

class UnattendedMode {
public:
    static bool IsOn();
    static void Set(bool on);
    // Writes what a box or dialog would have shown, one line per call.
    static void Report(const CString& caption, const CString& text);
};
