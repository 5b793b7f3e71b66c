#pragma once
// Smoothing of a spectrum that the caller gives up: the curve interpolated back onto the bins
// takes the spectrum's memory (a long response's fresh array costs more than its smoothing).
#include "mlib/M.h"

class SmoothingSettings;

// settings.Smooth(H, f, fs, options), H given up.
mlib::M<double> SmoothSpent(const SmoothingSettings& settings, mlib::M<double>&& H, mlib::M<double>& f, double fs,
                            const mlib::M<double>& options);
