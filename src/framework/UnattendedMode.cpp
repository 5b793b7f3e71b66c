/*
 * One atomic flag, readable and settable from any thread, holds the switch; each report is one
 * line on standard error, flushed at once.
 */
#include "framework/UnattendedMode.h"

#include <atomic>
#include <cstdio>

namespace {
std::atomic<bool> g_on{false};
}

bool UnattendedMode::IsOn() { return g_on.load(); }

void UnattendedMode::Set(bool on) { g_on.store(on); }

void UnattendedMode::Report(const CString& caption, const CString& text)
{
    std::fprintf(stderr, "%s: %s\n", caption.IsEmpty() ? "Tavelo" : caption.c_str(), text.c_str());
    std::fflush(stderr);
}
