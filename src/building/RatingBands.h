#pragma once
// The 21 third-octave bands (50 ... 5000 Hz) that the airborne and impact ratings share, and the
// background-noise correction both apply to the receiving-room level first.
#include <array>
#include <string>
#include <vector>

namespace ratingbands {

inline constexpr int kBands = 21;       // 50 ... 5000 Hz
inline constexpr int kFirstRated = 4;   // 100 Hz
inline constexpr int kLastRated = 19;   // 3150 Hz

using Bands = std::array<double, kBands>;   // band k at [k - 1]

inline constexpr Bands kF = {50,  63,  80,   100,  125,  160,  200,  250,  315,  400, 500,
                             630, 800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000};

// Advisory lines go to the runtime's console output; nothing reads them back.
void Show(const std::string& text);

// Corrects level[0 .. kBands - 1] for the background noise: 6 ... 10 dB above the background is
// corrected, closer than 6 dB cannot be, more than 10 dB (or NaN) needs nothing. The bands of
// each kind are appended to corrected and ignored, and each is announced.
void CorrectForBackground(double* level, const double* background, std::vector<double>& corrected,
                          std::vector<double>& ignored);

}  // namespace ratingbands
