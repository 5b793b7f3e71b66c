#pragma once
// Text helpers the sound insulation dialogs share.
#include <vector>

#include "platform/CString.h"

// A whole-number result as "%i" (truncated toward zero), or "NaN" when it is not a number.
CString RatingNumberText(double value);
// The number at the start of a text, 0 when it does not start with one.
double LeadingNumber(const CString& text);
// The report of the bands corrected for background noise and of those too noisy to correct;
// empty when there are none.
CString BackgroundNoiseReport(const std::vector<double>& corrected, const std::vector<double>& ignored);
