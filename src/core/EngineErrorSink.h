#pragma once
// Low-level device and file texts of the engine are not shown to the user: they go here, where
// the last one can be read back (diagnostics and tests). The program also writes each one to
// standard error, so that a user who got only the caller's box ("Could not read the measurement
// file") can still learn why from a terminal or a script's log.
#include "platform/CString.h"

class EngineErrorSink {
public:
    static void Report(const CString& text);
    static CString Last();
    static void Clear();
    // Whether each text reported from now on is also written to standard error, as a line
    // "Tavelo: <text>". Off until the program turns it on.
    static void WriteToStandardError(bool on);
};
