#pragma once
// The design of one filter choice: one numerator (b) and one denominator (a) row per band and
// the band centre frequencies (fc). It only designs; callers filter in the direction the choice
// reports (IsForwardReverse, IsBackwards).
#include "core/FilterSettings.h"
#include "mlib/M.h"
#include "platform/CString.h"

// Codes of the design besides those of the band filters (1, 2, 4, 10).
enum : int {
    kFilterDesignOk = 0,
    kFilterDesignUnknownType = -1,   // a type no design exists for (only a setup file gets there)
};

// Returns 0 and fills b, a (and fc for the band-pass types) on success. `bandwidth` is the
// room-acoustics bank's bandwidth code (0 octave, 1 low-mid-high, 2 broadband, 3 third octaves).
// A bank that keeps no band, or a "LowPass and HighPass" range that is empty or starts at or
// below 0 Hz, fails like a band above half the sampling rate instead of giving no rows.
int DesignFilter(const FilterSettings& filter, double fs, int bandwidth, mlib::M<double>& a, mlib::M<double>& b,
                 mlib::M<double>& fc);

// The reason shown for a failed design; empty for a code without one.
CString FilterDesignReason(int code);
// The whole message of a failed design, which goes on to open the filter settings.
CString FilterDesignErrorMessage(int code);
