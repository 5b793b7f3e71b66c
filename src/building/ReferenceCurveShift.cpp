#include "building/ReferenceCurveShift.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {
bool withinLimit(double sum)
{
    return sum <= kMaxUnfavourableSum + kUnfavourableSumSlack;
}
}  // namespace

double ReferenceCurveShift(const std::function<double(int c)>& unfavourableSum, int favourableStep)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const int towards = favourableStep >= 0 ? 1 : -1;
    int c = 0;
    if (!withinLimit(unfavourableSum(c))) {
        // Too much: move towards favourable until the sum fits.
        do {
            c += towards;
            if (c * towards > kMaxReferenceShift)
                return nan;
        } while (!withinLimit(unfavourableSum(c)));
        return c;
    }
    // It fits: move the other way while the next step still fits.
    for (;;) {
        const int next = c - towards;
        if (std::abs(next) > kMaxReferenceShift)
            return nan;
        if (!withinLimit(unfavourableSum(next)))
            return c;
        c = next;
    }
}
