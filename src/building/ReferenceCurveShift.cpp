#include "building/ReferenceCurveShift.h"

#include <cmath>
#include <limits>

double ReferenceCurveShift(const std::function<double(int c)>& unfavourableSum, int favourableStep)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const int towards = favourableStep >= 0 ? 1 : -1;
    int c = 0;
    double sum = unfavourableSum(c);
    if (std::round(sum) > 32) {
        do {
            c += towards;
            if (c * towards > kMaxReferenceShift)
                return nan;
            sum = unfavourableSum(c);
        } while (std::round(sum) > 32);
    } else if (std::round(sum) < 32) {
        do {
            c -= towards;
            if (-c * towards > kMaxReferenceShift)
                return nan;
            sum = unfavourableSum(c);
        } while (std::round(sum) < 32);
        if (sum > 32)
            c += towards;
    }
    return c;
}
