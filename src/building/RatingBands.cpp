/*
 * Shared band helpers of the ratings: Show sends advisory text to the console, and
 * CorrectForBackground adjusts receiving-room levels in place against the background.
 */
#include "building/RatingBands.h"

#include <cmath>
#include <cstdio>

#include "mlib/Text.h"

namespace ratingbands {

namespace {

std::string bandText(const char* format, double f)
{
    char buf[128];
    std::snprintf(buf, sizeof buf, format, static_cast<int>(f));
    return buf;
}

}  // namespace

void Show(const std::string& text) { mlib::disp(text); }

void CorrectForBackground(double* level, const double* background, std::vector<double>& corrected,
                          std::vector<double>& ignored)
{
    for (int k = 0; k < kBands; ++k) {
        const double d = level[k] - background[k];
        // Energetic subtraction: 60 dB over a 52 dB background gives 10·log10(10^6 − 10^5.2) ≈
        // 59.3 dB. A difference above 10 dB, or NaN, fails both tests and leaves the band
        // untouched.
        if (d >= 6 && d <= 10) {
            level[k] = 10 * std::log10(std::pow(10.0, level[k] / 10) - std::pow(10.0, background[k] / 10));
            corrected.push_back(kF[k]);
            Show(bandText("Recieving room level corrected for background noise at %d Hz.", kF[k]));
        } else if (d < 6) {
            ignored.push_back(kF[k]);
            Show(bandText("Background noise level at %d Hz too high. Not able to correct for it.", kF[k]));
        }
    }
}

}  // namespace ratingbands
