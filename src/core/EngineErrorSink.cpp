#include "core/EngineErrorSink.h"

namespace {

CString& lastText()
{
    static CString text;
    return text;
}

}  // namespace

void EngineErrorSink::Report(const CString& text)
{
    lastText() = text;
}

CString EngineErrorSink::Last()
{
    return lastText();
}

void EngineErrorSink::Clear()
{
    lastText().Empty();
}
