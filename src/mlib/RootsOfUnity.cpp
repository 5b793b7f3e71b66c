/*
 * Fills the two cosine and sine tables that at() multiplies together: lo_ for the low bits of k
 * and hi_ for multiples of kLow.
 */
#include "mlib/RootsOfUnity.h"

#include <cmath>
#include <numbers>

namespace mlib {

RootsOfUnity::RootsOfUnity(std::size_t n, int sign, std::size_t count)
{
    const double step = (sign < 0 ? -2.0 : 2.0) * std::numbers::pi / static_cast<double>(n);
    lo_.resize(2 * kLow);
    for (std::size_t l = 0; l < kLow; ++l) {
        lo_[2 * l] = std::cos(step * static_cast<double>(l));
        lo_[2 * l + 1] = std::sin(step * static_cast<double>(l));
    }
    // One high entry per started block of kLow indices: count 4096 gives (4095 >> 11) + 1 = 2, and
    // count 0 still gives 1.
    const std::size_t highs = (count > 0 ? (count - 1) >> kShift : 0) + 1;
    hi_.resize(2 * highs);
    for (std::size_t j = 0; j < highs; ++j) {
        const double a = step * static_cast<double>(j << kShift);
        hi_[2 * j] = std::cos(a);
        hi_[2 * j + 1] = std::sin(a);
    }
}

}  // namespace mlib
