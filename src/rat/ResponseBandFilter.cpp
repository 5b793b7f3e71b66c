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
    run(col + (n > 0 ? first - 1 : 0), n, 1, dc, npad, [&e](double y) { e += y * y; });
    return e;
}

void ResponseBandFilter::filterInto(const double* col, long first, long last, double dc, long npad, double* y) const
{
    const long n = last >= first ? last - first + 1 : 0;
    run(col + (n > 0 ? first - 1 : 0), n, 1, dc, npad, [&y](double v) { *y++ = v; });
}
