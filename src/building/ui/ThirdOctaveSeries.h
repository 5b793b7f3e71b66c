#pragma once
// The 21 third-octave band values (50 Hz ... 5 kHz) of one curve of a chart, for the sound
// insulation ratings; a band the curve lacks is asked of the user.
#include "mlib/M.h"
#include "platform/CString.h"

class ChartModel;

// Reads series `series` of the chart into `out` (1 x 21): points from 50 to 5000 Hz are matched in
// order to the nominal bands by their rounded frequency; the 19th band takes a point at 3150 Hz as
// well as at 3160 Hz. A band without its point is asked in the "Missing value" dialog, offering
// `defaultValue` first ("OK to all" answers the rest of the call). False when the user cancelled
// (no message) or the count came out wrong (message shown).
bool ReadThirdOctaveSeries(int series, const ChartModel& chart, mlib::M<double>& out, const CString& windowName,
                           double defaultValue);
