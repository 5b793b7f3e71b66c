/*
 * Looks up a band's weighting in one of three fixed tables chosen by the letter. The values are
 * returned as stored, with no interpolation between bands.
 */
#include "plot/FrequencyWeighting.h"

namespace {

constexpr double kA[kWeightedBandCount] = {-70.4, -63.4, -56.7, -50.5, -44.7, -39.4, -34.6, -30.2, -26.2,
                                            -22.5, -19.1, -16.1, -13.4, -10.9, -8.6,  -6.6,  -4.8,  -3.2,
                                            -1.9,  -0.8,  0.0,   0.6,   1.0,   1.2,   1.3,   1.2,   1.0,
                                            0.5,   -0.1,  -1.1,  -2.5,  -4.3,  -6.6,  -9.3};
constexpr double kB[kWeightedBandCount] = {-38.2, -33.2, -28.5, -24.2, -20.4, -17.1, -14.2, -11.6, -9.3,
                                            -7.4,  -5.6,  -4.2,  -3.0,  -2.0,  -1.3,  -0.8,  -0.5,  -0.3,
                                            -0.1,  0.0,   0.0,   0.0,   0.0,   -0.1,  -0.2,  -0.4,  -0.7,
                                            -1.2,  -1.9,  -2.9,  -4.3,  -6.1,  -8.4,  -11.1};
constexpr double kC[kWeightedBandCount] = {-14.3, -11.2, -8.5, -6.2, -4.4, -3.0, -2.0, -1.3, -0.8, -0.5, -0.3, -0.2,
                                            -0.1,  0.0,   0.0,  0.0,  0.0,  0.0,  0.0,  0.0,  0.0,  0.0,  -0.1, -0.2,
                                            -0.3,  -0.5,  -0.8, -1.3, -2.0, -3.0, -4.4, -6.2, -8.5, -11.2};

}  // namespace

double FrequencyWeighting(char weighting, int band)
{
    // A band outside 0..33 returns 0 before any table is indexed, so no table is read out of
    // range.
    if (band < 0 || band >= kWeightedBandCount)
        return 0.0;
    switch (weighting) {
    // The letters are case-sensitive: 'a' falls to the default and gives 0.
    case 'A': return kA[band];
    case 'B': return kB[band];
    case 'C': return kC[band];
    default: return 0.0;
    }
}
