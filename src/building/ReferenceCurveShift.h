#pragma once
// The shift of a reference curve in whole decibels that the ISO 717 ratings ask for: the sum of
// unfavourable deviations is as large as possible but not more than 32.0 dB.
#include <functional>

// Largest shift tried in either direction. A curve that would need more (no rating band that can
// ever become unfavourable, a band at an infinite level, or levels thousands of dB off) has no
// rating: searching further would never end.
inline constexpr int kMaxReferenceShift = 1000;

// Limit on the sum of unfavourable deviations, dB. The slack only absorbs the binary rounding of
// sums of 0.1 dB values (16 x 2.0 must count as 32.0, not 32.000000000004).
inline constexpr double kMaxUnfavourableSum = 32.0;
inline constexpr double kUnfavourableSumSlack = 1e-9;

// unfavourableSum(c): the sum of unfavourable deviations with the reference curve shifted by c dB;
// it never shrinks as c moves away from favourable.
// favourableStep: +1 or -1, the direction of c in which that sum shrinks (for airborne sound the
// curve ref - c moves down with c, for impact sound it moves up).
// The unrounded sum is compared with the limit whichever side the search starts from, so the result
// depends only on the curve.
// Returns c, or NaN when the search does not end within kMaxReferenceShift steps.
double ReferenceCurveShift(const std::function<double(int c)>& unfavourableSum, int favourableStep);
