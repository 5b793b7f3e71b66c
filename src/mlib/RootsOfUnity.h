#pragma once
// e^(sign 2 pi i k / n) for 0 <= k < count as the product of two short tables (the high and
// the low bits of k), each entry from sincos: accurate to a few ulps without a table of count
// entries to compute and touch. The long transforms' passes turn their bins with it.
#include <cstddef>
#include <vector>

namespace mlib {

class RootsOfUnity {
public:
    // sign +1 or -1; n > 0.
    RootsOfUnity(std::size_t n, int sign, std::size_t count);
    // k < count.
    void at(std::size_t k, double& re, double& im) const
    {
        const double* a = hi_.data() + 2 * (k >> kShift);
        const double* b = lo_.data() + 2 * (k & (kLow - 1));
        re = a[0] * b[0] - a[1] * b[1];
        im = a[0] * b[1] + a[1] * b[0];
    }

private:
    static constexpr std::size_t kShift = 11;
    static constexpr std::size_t kLow = std::size_t{1} << kShift;
    std::vector<double> hi_, lo_;
};

}  // namespace mlib
