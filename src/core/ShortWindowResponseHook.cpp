/*
 * Holds the installed response function in one file-level pointer; each install replaces the
 * previous one.
 */
#include "core/ShortWindowResponseHook.h"

namespace {
ShortWindowResponseFunction g_shortWindowResponse = nullptr;
}

void SetShortWindowResponseHook(ShortWindowResponseFunction function)
{
    g_shortWindowResponse = function;
}

ShortWindowResponseFunction GetShortWindowResponseHook()
{
    return g_shortWindowResponse;
}
