#pragma once
// The A-, B- and C-frequency weightings of sound level meters at the 34 third-octave bands from
// 10 Hz to 20 kHz, in dB rounded to 0.1 dB, in the order of the third-octave band axis of the
// smoothing (element 0 is the 10 Hz band).
inline constexpr int kWeightedBandCount = 34;

// weighting: 'A', 'B' or 'C'; band 0..33. Any other weighting or band gives 0.
double FrequencyWeighting(char weighting, int band);
