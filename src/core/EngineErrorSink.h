#pragma once
// Low-level device and file texts of the engine are not shown to the user: they go here, where
// the last one can be read back (diagnostics and tests).
#include "platform/CString.h"

class EngineErrorSink {
public:
    static void Report(const CString& text);
    static CString Last();
    static void Clear();
};
