#pragma once
// Bisection over a monotone curve: where a falling decay or a rising grid reaches a level.

namespace mlib {

// The 1-based index of the last sample of x[0 .. len-1] at which reached(sample) holds, for a
// curve along which reached() turns from true to false at most once; 1 when it holds at no
// later sample (x[0] itself is never tested, so an empty or one-sample curve gives 1).
template <class Reached>
inline long lastReached(const double* x, long len, Reached reached)
{
    long base = 1, m = len;
    while (m > 1) {
        const long half = m / 2;
        if (reached(x[base + half - 1])) {
            base += half;
            m -= half;
        } else {
            m = half;
        }
    }
    return base;
}

}  // namespace mlib
