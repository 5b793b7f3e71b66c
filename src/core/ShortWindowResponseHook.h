#pragma once
// The frequency response of a channel from its impulse response (long window, optional short
// window and reference measurement) is computed by the plot library, which sits above core.
// The measurement reaches it through this hook, which the plot library installs.
#include "core/TimeWindowSettings.h"
#include "mlib/M.h"

// H and f receive the response and its frequencies; window and refWindow carry the short-window
// settings of the measurement and of the reference.
using ShortWindowResponseFunction = bool (*)(mlib::M<double>& H, mlib::M<double>& f, const mlib::M<double>& x,
                                             const mlib::M<double>& xr, mlib::M<double> fs, int divMode, int nfft,
                                             int windowType, int start, int end, int refWindowType, int refStart,
                                             int refEnd, bool invert, bool removeDC, bool halfWindow,
                                             bool refHalfWindow, bool fullSpectrum, int levelType, double fraction,
                                             bool plotReference, const TimeWindowSettings& window,
                                             const TimeWindowSettings& refWindow);

void SetShortWindowResponseHook(ShortWindowResponseFunction function);
// Null until the plot library has installed it.
ShortWindowResponseFunction GetShortWindowResponseHook();
