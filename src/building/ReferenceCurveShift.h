#pragma once
// The shift of a reference curve in whole decibels that the ISO 717 ratings ask for: the sum of
// unfavourable deviations, rounded to the nearest integer (halves away from zero), is as large as
// possible but at most 32 dB.
#include <functional>

// Largest shift tried in either direction. A curve that would need more (no rating band that can
// ever become unfavourable, a band at an infinite level, or levels thousands of dB off) has no
// rating: searching further would never end.
inline constexpr int kMaxReferenceShift = 1000;

// unfavourableSum(c): the sum of unfavourable deviations with the reference curve shifted by c dB.
// favourableStep: +1 or -1, the direction of c in which that sum shrinks (for airborne sound the
// curve ref - c moves down with c, for impact sound it moves up).
// Starting at c = 0: while the rounded sum exceeds 32, c moves towards favourable and stops at the
// first rounded sum of 32 or less; while it is below 32, c moves the other way, stops at the first
// rounded sum of 32 or more, and steps back once if that sum, unrounded, exceeds 32.
// Returns c, or NaN when the search does not end within kMaxReferenceShift steps.
double ReferenceCurveShift(const std::function<double(int c)>& unfavourableSum, int favourableStep);
