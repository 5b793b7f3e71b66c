#pragma once
// What both sound insulation ratings ask of a window before its "Mean" curve is read: each check
// shows its message and answers false when the window is set up otherwise.
#include <vector>

#include "building/ui/RatingWindow.h"
#include "mlib/M.h"

// The window shows its "Mean" curve.
bool CheckMeanCurve(const RatingWindow& w);
// A reverberation-time window: room acoustics, T30, 1/3 octave.
bool CheckReverberationWindow(const RatingWindow& w);
// A level window: 1/3-octave integrated response (with `strengthToo`, room-acoustics strength too).
bool CheckLevelWindow(const RatingWindow& w, bool strengthToo);
// The third-octave "Mean" values of a checked window into `target`; false after the message.
bool ReadMeanBands(const RatingWindow& w, double defaultValue, mlib::M<double>& target);
// The band lists of the rated and the ignored bands as their report; shown when there is one.
void ShowBackgroundNoiseReport(const mlib::M<double>& corrected, const mlib::M<double>& ignored);
