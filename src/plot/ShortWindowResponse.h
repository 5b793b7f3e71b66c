#pragma once
// The complex frequency response of a channel from its impulse response: the long time window,
// optionally joined above a crossfade band to a short window over the response's start (late
// reflections gated out at high frequencies), the same for a reference measurement that then
// divides, multiplies in conjugated or forms a coherence, optional inversion, and the positive
// half with its frequencies.
#include "core/TimeWindowSettings.h"
#include "mlib/M.h"

// divMode: 0 H, 1 H ./ Hr, 2 H .* conj(Hr), 3 coherence, other H. window and refWindow give the
// short windows (check box, length in ms, crossfade band in Hz) of the measurement and of the
// reference. False when a window cannot be made or a spectrum fails (H undefined then).
bool ShortWindowResponse(mlib::M<double>& H, mlib::M<double>& f, const mlib::M<double>& x, const mlib::M<double>& xr,
                         mlib::M<double> fs, int divMode, int nfft, int windowType, int start, int end,
                         int refWindowType, int refStart, int refEnd, bool invert, bool removeDC, bool halfWindow,
                         bool refHalfWindow, bool fullSpectrum, int levelType, double fraction, bool plotReference,
                         const TimeWindowSettings& window, const TimeWindowSettings& refWindow);

// Makes ShortWindowResponse the measurement's response hook (the program does this at start).
void InstallShortWindowResponseHook();
