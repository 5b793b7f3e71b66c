#include "core/ValueFormatting.h"

#include <cmath>

double RoundForDisplay(double x)
{
    // std::trunc keeps what a cut to a 64-bit integer gives for every value that fits one, and
    // leaves larger values (and NaN) as they are instead of overflowing.
    const double a = std::fabs(x);
    if (a > 1)
        return std::trunc(x * 1000) * 0.001;
    if (a > 0.001)
        return std::trunc(x * 10000) * 0.0001;
    return std::trunc(x * 1000000) * 0.000001;
}

CString FormatValueAuto(double x)
{
    // Fewer decimals as the value grows; "%g" for tiny, huge and NaN values.
    struct Band {
        double below;
        const char* format;
    };
    static constexpr Band kBands[] = {
        {0.01, "%4.4g"}, {1, "%4.4f"}, {100, "%4.3f"}, {1000, "%4.2f"}, {10000, "%4.1f"}, {100000, "%5.0f"},
    };
    const double a = std::fabs(x);
    const char* format = "%4.4g";
    for (const Band& band : kBands) {
        if (a < band.below) {
            format = band.format;
            break;
        }
    }
    CString s;
    s.Format(format, x);
    return s;
}

CString FormatValueDecimals(double x, int decimals)
{
    const char* format = "%4.1f";
    switch (decimals) {
    case 0:
        format = "%4.0f";
        break;
    case 2:
        format = "%4.2f";
        break;
    case 3:
        format = "%4.3f";
        break;
    case 4:
        format = "%4.4f";
        break;
    default:
        break;
    }
    CString s;
    s.Format(format, x);
    return s;
}
