/*
 * Keeps one band's coefficients, normalised by a(1), and filters 1-based sample ranges of a
 * column. energy and filterInto pass run() a sink that sums squares or stores samples. energyPair
 * uses the order-6 two-column recursion when it can.
 */
#include "rat/ResponseBandFilter.h"

#include <algorithm>
#include <string>

#include "mlib/MatrixError.h"

using mlib::M;

ResponseBandFilter::ResponseBandFilter(const M<double>& b, const M<double>& a, int row)
{
    if (row < 1 || row > b.rows() || row > a.rows())
        mlib::error("racpar: no filter for band " + std::to_string(row));
    const int nb = b.cols(), na = a.cols();
    const double a0 = a(row, 1);
    if (a0 == 0.0)
        mlib::error("filter: the first element of A must be nonzero");
    // Shorter rows stay zero-padded to order + 1; for example, b of 7 columns and a of 5 give
    // order 6.
    order_ = std::max(nb, na) - 1;
    b_.assign(static_cast<size_t>(order_) + 1, 0.0);
    a_.assign(static_cast<size_t>(order_) + 1, 0.0);
    for (int k = 1; k <= nb; ++k)
        b_[k - 1] = b(row, k) / a0;
    for (int k = 1; k <= na; ++k)
        a_[k - 1] = a(row, k) / a0;
}

double ResponseBandFilter::energy(const double* col, long first, long last, double dc, long npad) const
{
    const long n = last >= first ? last - first + 1 : 0;
    double e = 0.0;
    // The pointer is offset only for a non-empty range; with n = 0 no sample is read and only the
    // npad zeros are filtered.
    run(col + (n > 0 ? first - 1 : 0), n, 1, dc, npad, [&e](double y) { e += y * y; });
    return e;
}

void ResponseBandFilter::energyPair(const double* col1, long first1, long last1, const double* col2, long first2,
                                    long last2, double dc, long npad, double& e1, double& e2) const
{
    // runPairFixed does not clamp npad as run() does, so a negative npad, like any order other
    // than 6, falls back to two single-window calls.
    if (order_ != 6 || npad < 0) {
        e1 = energy(col1, first1, last1, dc, npad);
        e2 = energy(col2, first2, last2, dc, npad);
        return;
    }
    const long n1 = last1 >= first1 ? last1 - first1 + 1 : 0;
    const long n2 = last2 >= first2 ? last2 - first2 + 1 : 0;
    double s1 = 0.0, s2 = 0.0;
    auto sum1 = [&s1](double y) { s1 += y * y; };
    auto sum2 = [&s2](double y) { s2 += y * y; };
    runPairFixed<6>(col1 + (n1 > 0 ? first1 - 1 : 0), n1, col2 + (n2 > 0 ? first2 - 1 : 0), n2, dc, npad, sum1, sum2);
    e1 = s1;
    e2 = s2;
}

void ResponseBandFilter::filterInto(const double* col, long first, long last, double dc, long npad, double* y) const
{
    const long n = last >= first ? last - first + 1 : 0;
    // y advances once per output, so it must hold n + npad values.
    run(col + (n > 0 ? first - 1 : 0), n, 1, dc, npad, [&y](double v) { *y++ = v; });
}
