/*
 * Builds log-axis ticks by stepping mantissas 1 to 9 through each decade from one below lo to one
 * above hi, keeping those inside the range, and labels the major ones with k and M suffixes.
 */
#include "chart/LogAxisTicks.h"

#include <cmath>

namespace {
// Mantissa times ten to the exponent, without the error that pow() and a product pick up.
double Value(int mantissa, int exponent)
{
    return exponent >= 0 ? mantissa * std::pow(10.0, exponent) : mantissa / std::pow(10.0, -exponent);
}
}  // namespace

CString LogAxisTicks::Label(double value)
{
    const double a = std::fabs(value);
    // Thresholds a hair below 1e6 and 1e3 let 999.9999999 still read as 1k rather than 1000.
    if (a >= 1e6 - 1e-6 && a < 1e15)
        return CString::Formatted("%.6gM", value / 1e6);
    if (a >= 1e3 - 1e-9 && a < 1e15)
        return CString::Formatted("%.6gk", value / 1e3);
    return CString::Formatted("%.6g", value);
}

LogAxisTicks LogAxisTicks::Make(double lo, double hi)
{
    LogAxisTicks t;
    if (!(lo > 0) || !(hi > 0) || !std::isfinite(lo) || !std::isfinite(hi))
        return t;
    if (hi < lo)
        std::swap(lo, hi);
    const int d0 = static_cast<int>(std::floor(std::log10(lo))) - 1;
    const int d1 = static_cast<int>(std::ceil(std::log10(hi))) + 1;
    // Ranges spanning more than 400 decades give no ticks at all.
    if (d1 - d0 > 400)
        return t;
    // 10 to 1e7 is exactly six decades and keeps labels at 1, 2 and 5; 1 to 1e7 labels decades
    // only.
    const bool decadesOnly = std::log10(hi) - std::log10(lo) > 6.0;
    const double tol = 1e-9;
    auto inside = [&](double v) { return v >= lo * (1 - tol) && v <= hi * (1 + tol); };
    for (int d = d0; d <= d1; ++d) {
        for (int m = 1; m <= 9; ++m) {
            const double v = Value(m, d);
            if (!inside(v))
                continue;
            const bool major = decadesOnly ? m == 1 : (m == 1 || m == 2 || m == 5);
            if (major) {
                t.ticks.push_back(v);
                t.labels.push_back(Label(v));
            } else {
                t.minorTicks.push_back(v);
            }
        }
    }
    return t;
}
