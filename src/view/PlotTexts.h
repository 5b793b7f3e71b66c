#pragma once
// The texts a plot window writes into its active chart after plotting a channel: the footer's
// two lines and the title's delay part. Pure: the view supplies the values and the clock.
#include <ctime>

#include "platform/CString.h"

class PlotTexts {
public:
    // "Delay: %1.2f ms, %1.2f m, " (or ft): the start offset at fs and the speed of sound c
    // (m/s). Feet are the metres divided by 0.3048.
    static CString DelayText(double offsetSamples, double fs, double c, bool feet);
    // "Plotted - " and the local time as "%H:%M:%S, %d%b %Y" in the C locale.
    static CString PlottedText(const std::tm& local);

    struct FooterInput {
        bool nameOption = false;
        bool commentOption = false;
        bool dateOption = false;
        bool plottedOption = false;
        CString channelTitle, comment, dateTime;
        std::tm now{};
    };
    // Footer lines 1 and 2 (either may be empty).
    static void FooterLines(const FooterInput& in, CString& line1, CString& line2);
};
