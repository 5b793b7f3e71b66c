#include "mlib/Interp.h"
#include "mlib/InPlace.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numeric>
#include <utility>
#include <vector>

namespace mlib {

namespace {

// The data sites in ascending order, with the permutation that sorted them (empty when they
// came sorted, the usual case, so the data need not be copied).
struct Sites {
    std::vector<double> x;
    std::vector<size_t> perm;
};

Sites sortSites(const M<double>& x, const char* fn, bool distinct)
{
    if (x.iscomplex())
        error(std::string(fn) + ": X must be real");
    const size_t n = static_cast<size_t>(x.numel());
    Sites s;
    s.x.assign(x.re(), x.re() + n);
    for (double v : s.x)
        if (std::isnan(v))
            error(std::string(fn) + ": X must not contain NaN");
    if (!std::is_sorted(s.x.begin(), s.x.end())) {
        s.perm.resize(n);
        std::iota(s.perm.begin(), s.perm.end(), size_t(0));
        std::stable_sort(s.perm.begin(), s.perm.end(), [&](size_t a, size_t b) { return s.x[a] < s.x[b]; });
        std::vector<double> sorted(n);
        for (size_t k = 0; k < n; ++k)
            sorted[k] = s.x[s.perm[k]];
        s.x.swap(sorted);
    }
    if (distinct && std::adjacent_find(s.x.begin(), s.x.end()) != s.x.end())
        error(std::string(fn) + ": X values must be distinct");
    return s;
}

// One data column in the order of the sorted sites.
std::vector<double> gather(const Sites& s, const double* y)
{
    const size_t n = s.x.size();
    std::vector<double> out(n);
    for (size_t k = 0; k < n; ++k)
        out[k] = y[s.perm.empty() ? k : s.perm[k]];
    return out;
}

// Slopes of the not-a-knot cubic spline at the sites: the tridiagonal system of slope
// continuity of the second derivative, its first and last rows replaced by the continuity of
// the third derivative at the second and the last-but-one site.
std::vector<double> splineSlopes(const std::vector<double>& x, const std::vector<double>& y)
{
    const size_t n = x.size();
    std::vector<double> h(n - 1), del(n - 1), s(n);
    for (size_t k = 0; k + 1 < n; ++k) {
        h[k] = x[k + 1] - x[k];
        del[k] = (y[k + 1] - y[k]) / h[k];
    }
    if (n == 2) {
        s[0] = s[1] = del[0];
        return s;
    }
    if (n == 3) {
        // Not-a-knot with three points is the parabola through them.
        const double c2 = (del[1] - del[0]) / (x[2] - x[0]);
        for (size_t k = 0; k < 3; ++k)
            s[k] = del[0] + c2 * ((x[k] - x[0]) + (x[k] - x[1]));
        return s;
    }
    std::vector<double> sub(n), diag(n), sup(n), rhs(n);
    const double x31 = h[0] + h[1];
    diag[0] = h[1];
    sup[0] = x31;
    rhs[0] = ((h[0] + 2.0 * x31) * h[1] * del[0] + h[0] * h[0] * del[1]) / x31;
    for (size_t k = 1; k + 1 < n; ++k) {
        sub[k] = h[k];
        diag[k] = 2.0 * (h[k - 1] + h[k]);
        sup[k] = h[k - 1];
        rhs[k] = 3.0 * (h[k] * del[k - 1] + h[k - 1] * del[k]);
    }
    const double xn = h[n - 2] + h[n - 3];
    sub[n - 1] = xn;
    diag[n - 1] = h[n - 3];
    rhs[n - 1] = (h[n - 2] * h[n - 2] * del[n - 3] + (2.0 * xn + h[n - 2]) * h[n - 3] * del[n - 2]) / xn;
    for (size_t k = 1; k < n; ++k) {
        const double w = sub[k] / diag[k - 1];
        diag[k] -= w * sup[k - 1];
        rhs[k] -= w * rhs[k - 1];
    }
    s[n - 1] = rhs[n - 1] / diag[n - 1];
    for (size_t k = n - 1; k-- > 0;)
        s[k] = (rhs[k] - sup[k] * s[k + 1]) / diag[k];
    return s;
}

// The piece of the sorted sites that holds v: the last site at or below it, kept within the
// pieces so that values beyond the ends use the end pieces.
size_t pieceOf(const std::vector<double>& x, double v)
{
    const size_t k = static_cast<size_t>(std::upper_bound(x.begin(), x.end(), v) - x.begin());
    return std::min(std::max(k, size_t(1)) - 1, x.size() - 2);
}

// pieceOf, starting from the piece of the previous point: the points are mostly ascending
// (a frequency axis), so a few steps forward usually find the piece.
size_t pieceFrom(const std::vector<double>& x, double v, size_t hint)
{
    const size_t last = x.size() - 2;
    if (hint > 0 && v < x[hint])
        return pieceOf(x, v);
    for (int steps = 0; steps < 8; ++steps) {
        if (hint >= last || !(x[hint + 1] <= v))
            return hint;
        ++hint;
    }
    return pieceOf(x, v);
}

void evalSpline(const std::vector<double>& x, const std::vector<double>& y, const double* xi, size_t m,
                bool nanOutside, double* out)
{
    const std::vector<double> s = splineSlopes(x, y);
    const double lo = x.front(), hi = x.back();
    // The cubic of each piece, once: a piece serves many points.
    const size_t pieces = x.size() - 1;
    std::vector<double> c(pieces), d(pieces);
    for (size_t i = 0; i < pieces; ++i) {
        const double h = x[i + 1] - x[i];
        const double del = (y[i + 1] - y[i]) / h;
        c[i] = (3.0 * del - 2.0 * s[i] - s[i + 1]) / h;
        d[i] = (s[i] + s[i + 1] - 2.0 * del) / (h * h);
    }
    size_t i = 0;
    for (size_t k = 0; k < m; ++k) {
        const double v = xi[k];
        if (std::isnan(v) || (nanOutside && (v < lo || v > hi))) {
            out[k] = NaN;
            continue;
        }
        i = pieceFrom(x, v, i);
        const double t = v - x[i];
        out[k] = y[i] + t * (s[i] + t * (c[i] + t * d[i]));
    }
}

void evalLinear(const std::vector<double>& x, const std::vector<double>& y, const double* xi, size_t m,
                double* out)
{
    const size_t n = x.size();
    for (size_t k = 0; k < m; ++k) {
        const double v = xi[k];
        if (!(v >= x.front() && v <= x.back())) {   // also NaN
            out[k] = NaN;
            continue;
        }
        // The last site at or below v: at a repeated site this takes the right-hand value.
        const size_t i = static_cast<size_t>(std::upper_bound(x.begin(), x.end(), v) - x.begin()) - 1;
        if (i == n - 1) {
            out[k] = y[n - 1];
            continue;
        }
        const double t = (v - x[i]) / (x[i + 1] - x[i]);
        out[k] = y[i] + t * (y[i + 1] - y[i]);
    }
}

enum class Method { Linear, Spline };

// Interpolates every column of y (real and imaginary parts apart: both methods are linear in
// y) into the columns of out, m points each.
void interpolate(const Sites& s, const M<double>& y, int columns, const M<double>& xi, Method method,
                 bool nanOutside, M<double>& out)
{
    const size_t n = s.x.size();
    const size_t m = static_cast<size_t>(xi.numel());
    const double* xv = xi.re();   // out is a new matrix: it never shares xi's storage
    if (y.iscomplex())
        out.makeComplex();
    for (int c = 0; c < columns; ++c) {
        for (int part = 0; part < (y.iscomplex() ? 2 : 1); ++part) {
            const double* src = (part == 0 ? y.re() : y.im()) + static_cast<size_t>(c) * n;
            double* dst = (part == 0 ? out.re() : out.im()) + static_cast<size_t>(c) * m;
            const std::vector<double> yc = gather(s, src);
            if (method == Method::Spline)
                evalSpline(s.x, yc, xv, m, nanOutside, dst);
            else
                evalLinear(s.x, yc, xv, m, dst);
        }
    }
    out.dropZeroImag();
}

}  // namespace

namespace {

// The sites of spline(x, y, xi) once its arguments are checked.
Sites splineSites(const M<double>& x, const M<double>& y, const M<double>& xi)
{
    if (!x.isvector() || x.numel() < 2)
        error("spline: requires at least 2 points");
    if (!y.isvector() || y.numel() != x.numel())
        error("spline: X and Y must be vectors of the same length");
    if (xi.iscomplex())
        error("spline: XI must be real");
    return sortSites(x, "spline", true);
}

}  // namespace

M<double> spline(const M<double>& x, const M<double>& y, const M<double>& xi)
{
    const Sites s = splineSites(x, y, xi);
    M<double> out(xi.rows(), xi.cols());
    interpolate(s, y, 1, xi, Method::Spline, false, out);
    return out;
}

M<double> spline_into(const M<double>& x, const M<double>& y, const M<double>& xi, M<double>&& storage)
{
    if (&storage == &xi || !storage.isreal() || storage.numel() != xi.numel())
        return spline(x, y, xi);
    const Sites s = splineSites(x, y, xi);
    // Every element is written below: the old values need not be cleared.
    M<double> out = std::move(storage);
    out.reshapeInPlace(xi.rows(), xi.cols());
    out.setLogical(false);
    interpolate(s, y, 1, xi, Method::Spline, false, out);
    return out;
}

M<double> interp1(const M<double>& x, const M<double>& y, const M<double>& xi)
{
    return interp1(x, y, xi, std::string("linear"));
}

M<double> interp1(const M<double>& x, const M<double>& y, const M<double>& xi, const M<double>& method)
{
    return interp1(x, y, xi, Mstr(method));
}

M<double> interp1(const M<double>& x, const M<double>& y, const M<double>& xi, const std::string& methodText)
{
    std::string name = methodText;
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return std::tolower(ch); });
    if (!name.empty() && name[0] == '*')   // the equal-spacing hint changes nothing here
        name.erase(0, 1);
    Method method = Method::Linear;
    if (name == "linear")
        method = Method::Linear;
    else if (name == "spline")
        method = Method::Spline;
    else
        error("interp1: invalid METHOD '" + methodText + "'");

    if (!x.isvector() || x.numel() < 2)
        error("interp1: minimum of 2 points required");
    if (xi.iscomplex())
        error("interp1: XI must be real");
    const int n = x.numel();
    const bool yVector = y.isvector() && y.numel() == n;
    if (!yVector && y.rows() != n)
        error("interp1: X and Y must have the same number of points");
    const Sites s = sortSites(x, "interp1", method == Method::Spline);
    const int columns = yVector ? 1 : y.cols();
    M<double> out = yVector ? M<double>(xi.rows(), xi.cols()) : M<double>(xi.numel(), columns);
    interpolate(s, y, columns, xi, method, true, out);
    return out;
}

}  // namespace mlib
