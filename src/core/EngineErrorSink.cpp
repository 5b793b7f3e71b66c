/*
 * Keeps the last text and the standard-error switch in function-local statics; each Report
 * overwrites the text, so only the newest one survives, and Clear empties it.
 */
#include "core/EngineErrorSink.h"

#include <cstdio>

namespace {

CString& lastText()
{
    static CString text;
    return text;
}

bool& toStandardError()
{
    static bool on = false;
    return on;
}

}  // namespace

void EngineErrorSink::Report(const CString& text)
{
    lastText() = text;
    if (toStandardError()) {
        std::fprintf(stderr, "Tavelo: %s\n", text.c_str());
        std::fflush(stderr);
    }
}

CString EngineErrorSink::Last()
{
    return lastText();
}

void EngineErrorSink::Clear()
{
    lastText().Empty();
}

void EngineErrorSink::WriteToStandardError(bool on)
{
    toStandardError() = on;
}
