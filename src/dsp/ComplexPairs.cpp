/*
 * Reorders each column so that its complex values come as conjugate pairs and its real values sit
 * at the bottom. A column is split into values counted as real and the rest. The rest are sorted
 * by real part and taken in groups of nearly equal real part. Each group is checked for
 * mirror-symmetric imaginary parts before its pairs are written from the top down. Every failed
 * check raises the same message, and the result has no imaginary part when every written imaginary
 * part is zero.
 */
#include "dsp/ComplexPairs.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numeric>
#include <vector>

#include "mlib/mlib.h"

using namespace mlib;

namespace {

const char* const kFilterProblem = "Filter problem.";

// The positions 0..n-1 ordered by key, ascending and stable.
template <class Key>
std::vector<size_t> stableOrder(size_t n, Key key)
{
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t(0));
    // The stable sort keeps values with equal keys in their input order.
    std::stable_sort(order.begin(), order.end(), [&](size_t l, size_t r) { return key(l) < key(r); });
    return order;
}

}  // namespace

M<double> cplxpair(const M<double>& x, const M<double>& tolArg)
{
    MLIB_FUNCTION("cplxpair");
    if (x.isempty())
        return x;
    const double tol = tolArg.isempty() ? 100.0 * eps : tolArg.scalar();
    const int m = x.rows();
    std::vector<cplx> out(static_cast<size_t>(x.numel()), cplx(0.0));

    for (int k = 0; k < x.cols(); ++k) {
        cplx* zc = out.data() + static_cast<size_t>(k) * m;
        std::vector<cplx> xc(static_cast<size_t>(m));
        for (int r = 0; r < m; ++r)
            xc[r] = x.c(r + 1, k + 1);

        // Real values go to the bottom, ascending.
        std::vector<double> reals;
        std::vector<cplx> rest;
        for (const cplx& v : xc) {
            // The test is relative: with the default tol of about 2.2e-14, the value 3 + 1e-15i
            // counts as real, since 1e-15 <= 6.7e-14.
            if (std::abs(v.imag()) <= tol * std::abs(v))
                reals.push_back(v.real());
            else
                rest.push_back(v);
        }
        std::stable_sort(reals.begin(), reals.end());
        for (size_t q = 0; q < reals.size(); ++q)
            zc[m - reals.size() + q] = reals[q];
        xc = std::move(rest);

        const size_t nc = xc.size();
        if (nc == 0)
            continue;
        // An odd count of non-real values cannot all be paired.
        if (nc % 2 == 1)
            error(kFilterProblem);
        {
            const std::vector<size_t> order = stableOrder(nc, [&](size_t q) { return xc[q].real(); });
            std::vector<cplx> sorted(nc);
            for (size_t q = 0; q < nc; ++q)
                sorted[q] = xc[order[q]];
            xc = std::move(sorted);
            // Once sorted by real part, each pair of neighbours (0,1), (2,3), ... must share its
            // real part within tolerance.
            for (size_t q = 0; q + 1 < nc; q += 2)
                if (std::abs(xc[q].real() - xc[q + 1].real()) > tol * std::abs(xc[q]))
                    error(kFilterProblem);
        }

        size_t nxtRow = 0;
        while (!xc.empty()) {
            // The group of the first value: those with (nearly) its real part.
            std::vector<size_t> group;
            for (size_t q = 0; q < xc.size(); ++q)
                if (std::abs(xc[q].real() - xc[0].real()) <= tol * std::abs(xc[q]))
                    group.push_back(q);
            const size_t nn = group.size();
            if (nn <= 1 || nn % 2 == 1)
                error(kFilterProblem);
            // Ordered by imaginary part; the ordering picks among the leading nn values of xc,
            // which for conjugate pairs sorted by real part is the group itself.
            const std::vector<size_t> idx = stableOrder(nn, [&](size_t q) { return xc[group[q]].imag(); });
            std::vector<double> xtemp(nn);
            std::vector<cplx> xq(nn);
            for (size_t q = 0; q < nn; ++q) {
                xtemp[q] = xc[group[idx[q]]].imag();
                xq[q] = xc[idx[q]];
            }
            // The imaginary parts, sorted ascending, must cancel with their mirrors, e.g. -2, -1,
            // 1, 2.
            for (size_t q = 0; q < nn; ++q)
                if (std::abs(xtemp[q] + xtemp[nn - 1 - q]) > tol * std::abs(xq[q]))
                    error(kFilterProblem);
            // Walks down from the largest imaginary part, writing each pair as its conjugate
            // (negative imaginary part) and then the value.
            for (size_t q = 0; q < nn / 2; ++q) {
                const cplx v = xq[nn - 1 - q];
                zc[nxtRow + 2 * q] = std::conj(v);
                zc[nxtRow + 2 * q + 1] = v;
            }
            nxtRow += nn;
            xc.erase(xc.begin(), xc.begin() + static_cast<long>(nn));
        }
    }

    std::vector<double> re(out.size()), im(out.size());
    bool complex = false;
    for (size_t q = 0; q < out.size(); ++q) {
        re[q] = out[q].real();
        im[q] = out[q].imag();
        complex = complex || im[q] != 0.0;
    }
    // An empty imaginary vector makes the result real.
    return M<double>::fromData(x.rows(), x.cols(), std::move(re), complex ? std::move(im) : std::vector<double>());
}

M<double> cplxpair(const M<double>& x)
{
    return cplxpair(x, M<double>());
}
