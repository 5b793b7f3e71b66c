/*
 * Builds the title's delay part and the footer's two lines only from values the view passes in,
 * with no clock or settings read here; FooterLines takes its time stamp from PlottedText.
 */
#include "view/PlotTexts.h"

#include <array>

CString PlotTexts::DelayText(double offsetSamples, double fs, double c, bool feet)
{
    // 480 samples at 48000 Hz give 10 ms, and at c = 343 that is 3.43 m or 11.25 ft. A
    // non-positive fs gives 0.
    const double ms = fs > 0 ? offsetSamples * 1000.0 / fs : 0.0;
    double distance = ms * 0.001 * c;
    if (feet)
        distance /= 0.3048;
    return CString::Formatted(feet ? "Delay: %1.2f ms, %1.2f ft, " : "Delay: %1.2f ms, %1.2f m, ", ms, distance);
}

CString PlotTexts::PlottedText(const std::tm& t)
{
    // Month names of the C locale, whatever the user's locale.
    static const std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // An out-of-range month falls back to the first name instead of indexing past the table.
    const int m = t.tm_mon >= 0 && t.tm_mon < 12 ? t.tm_mon : 0;
    return CString::Formatted("Plotted - %02d:%02d:%02d, %02d%s %d", t.tm_hour, t.tm_min, t.tm_sec, t.tm_mday,
                              kMonths[static_cast<size_t>(m)], t.tm_year + 1900);
}

void PlotTexts::FooterLines(const FooterInput& in, CString& line1, CString& line2)
{
    line1 = CString();
    if (in.nameOption)
        line1 = "Name: " + in.channelTitle;
    if (in.commentOption && !in.comment.IsEmpty())
        line1 += "       Comment: " + in.comment;
    line2 = CString();
    if (in.dateOption)
        line2 = "Measured - " + in.dateTime;
    if (in.plottedOption) {
        if (!line2.IsEmpty())
            line2 += "       ";
        line2 += PlottedText(in.now);
    }
}
