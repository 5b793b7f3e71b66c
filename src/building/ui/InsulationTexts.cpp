/*
 * Formats rating numbers and background-noise reports, and reads a number off the start of a text.
 */
#include "building/ui/InsulationTexts.h"

#include <cmath>
#include <cstdlib>

CString RatingNumberText(double value)
{
    if (std::isnan(value))
        return "NaN";
    // The cast truncates toward zero: 57.8 gives "57" and -3.7 gives "-3".
    return CString::Formatted("%i", static_cast<int>(value));
}

double LeadingNumber(const CString& text)
{
    return std::strtod(text.c_str(), nullptr);
}

CString BackgroundNoiseReport(const std::vector<double>& corrected, const std::vector<double>& ignored)
{
    CString text;
    if (!corrected.empty()) {
        text = "Recieving room level corrected for background noise at";
        for (double f : corrected)
            text += CString::Formatted(" %i Hz", static_cast<int>(f));
        text += ".\n";
    }
    if (!ignored.empty()) {
        text += "Calculated values not reliable due to too high background noise levels.";
        text += "\n\nBackground noise level at ";
        for (double f : ignored)
            text += CString::Formatted("%i Hz ", static_cast<int>(f));
        text += "is too high.\nIt is not possible to correct for it.";
    }
    return text;
}
