#include "mlib/StateSpace.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <vector>

#include "mlib/LinAlg.h"
#include "mlib/Poly.h"

namespace mlib {

namespace {

using RMat = Eigen::MatrixXd;
using RVec = Eigen::VectorXd;
using RRow = Eigen::RowVectorXd;

bool isVectorOrEmpty(const M<double>& x)
{
    return x.isempty() || x.rows() == 1 || x.cols() == 1;
}

bool isNull(const M<double>& x)   // the empty matrix []
{
    return x.rows() == 0 && x.cols() == 0;
}

cplx at(const M<double>& x, int k)   // 0-based, complex view
{
    return cplx(x.re()[k], x.im() ? x.im()[k] : 0.0);
}

M<double> fromComplex(int rows, int cols, const std::vector<cplx>& v)
{
    M<double> out(rows, cols);
    out.makeComplex();
    for (size_t k = 0; k < v.size(); ++k) {
        out.re()[k] = v[k].real();
        out.im()[k] = v[k].imag();
    }
    out.dropZeroImag();
    return out;
}

M<double> fromEigen(const RMat& m)
{
    return M<double>::fromData(static_cast<int>(m.rows()), static_cast<int>(m.cols()),
                               std::vector<double>(m.data(), m.data() + m.size()));
}

RMat toEigen(const M<double>& m)
{
    return Eigen::Map<const RMat>(m.re(), m.rows(), m.cols());
}

// ---- zp2ss ---------------------------------------------------------------------------------

// The values of a vector split into real ones and complex-conjugate pairs (each pair kept
// as its member with positive imaginary part). Values at infinity are dropped.
struct Paired {
    std::vector<double> reals;
    std::vector<cplx> pairs;
    size_t count() const { return reals.size() + 2 * pairs.size(); }
};

Paired pairUp(const M<double>& x)
{
    std::vector<cplx> v;
    for (int k = 0; k < x.numel(); ++k) {
        const cplx z = at(x, k);
        if (std::isinf(z.real()) || std::isinf(z.imag()))
            continue;
        if (std::isnan(z.real()) || std::isnan(z.imag()))
            error("zp2ss: zeros and poles must not be NaN");
        v.push_back(z);
    }
    double scale = 0.0;
    for (const cplx& z : v)
        scale = std::max(scale, std::abs(z));
    // Conjugates computed by different routes differ by rounding; this tolerance accepts
    // that while keeping genuinely unpaired values apart.
    const double tol = 1e3 * static_cast<double>(v.size()) * eps * scale;
    Paired out;
    std::vector<cplx> upper, lower;
    for (const cplx& z : v) {
        if (std::abs(z.imag()) <= tol)
            out.reals.push_back(z.real());
        else if (z.imag() > 0)
            upper.push_back(z);
        else
            lower.push_back(z);
    }
    if (upper.size() != lower.size())
        error("zp2ss: complex zeros and poles must come in conjugate pairs");
    std::vector<bool> used(lower.size(), false);
    for (const cplx& z : upper) {
        size_t best = lower.size();
        double bestDist = 0.0;
        for (size_t q = 0; q < lower.size(); ++q) {
            if (used[q])
                continue;
            const double dist = std::abs(std::conj(lower[q]) - z);
            if (best == lower.size() || dist < bestDist) {
                best = q;
                bestDist = dist;
            }
        }
        if (bestDist > tol)
            error("zp2ss: complex zeros and poles must come in conjugate pairs");
        used[best] = true;
        out.pairs.push_back(z);
    }
    return out;
}

struct Quadratic {   // c0 s^2 + c1 s + c2
    double c0, c1, c2;
};

Quadratic fromPair(const cplx& z) { return {1.0, -2.0 * z.real(), std::norm(z)}; }
Quadratic fromReals(double r1, double r2) { return {1.0, -(r1 + r2), r1 * r2}; }

// One real state-space section; the model grows by connecting sections in series.
struct Model {
    RMat a;
    RVec b;
    RRow c;
    double d = 1.0;
};

// The section num/den with den = s^2 + den.c1 s + den.c2 (the numerator of at most second
// degree), in controller form scaled by the natural frequency so that its two states are of
// comparable size.
Model secondOrder(const Quadratic& den, const Quadratic& num)
{
    double wn = std::sqrt(std::abs(den.c2));
    if (wn == 0.0)
        wn = 1.0;
    Model s;
    s.a.resize(2, 2);
    s.a << -den.c1, -den.c2 / wn, wn, 0.0;
    s.b = RVec::Zero(2);
    s.b(0) = 1.0;
    s.c.resize(2);
    s.c << num.c1 - num.c0 * den.c1, (num.c2 - num.c0 * den.c2) / wn;
    s.d = num.c0;
    return s;
}

// The section (n0 s + n1) / (s - pole).
Model firstOrder(double pole, double n0, double n1)
{
    Model s;
    s.a = RMat::Constant(1, 1, pole);
    s.b = RVec::Ones(1);
    s.c = RRow::Constant(1, n1 + n0 * pole);
    s.d = n0;
    return s;
}

// The model followed by the section: y = section(model(u)).
void series(Model& m, const Model& s)
{
    const Eigen::Index n1 = m.a.rows(), n2 = s.a.rows();
    RMat a = RMat::Zero(n1 + n2, n1 + n2);
    a.topLeftCorner(n1, n1) = m.a;
    a.bottomLeftCorner(n2, n1) = s.b * m.c;
    a.bottomRightCorner(n2, n2) = s.a;
    RVec b(n1 + n2);
    b << m.b, s.b * m.d;
    RRow c(n1 + n2);
    c << s.d * m.c, s.c;
    m.a = std::move(a);
    m.b = std::move(b);
    m.c = std::move(c);
    m.d *= s.d;
}

M<double> zp2ssMulti(const M<double>& z, const M<double>& p, const M<double>& k, M<double>& b, M<double>& c,
                     M<double>& d)
{
    // One output per column of z: the numerators over the common denominator.
    std::vector<cplx> pf;
    for (int q = 0; q < p.numel(); ++q)
        if (std::isfinite(at(p, q).real()) && std::isfinite(at(p, q).imag()))
            pf.push_back(at(p, q));
    const M<double> den = poly(fromComplex(static_cast<int>(pf.size()), 1, pf));
    const int outputs = k.numel();
    const int n = den.numel();
    std::vector<cplx> num(static_cast<size_t>(outputs) * n, cplx(0.0));
    for (int o = 0; o < outputs; ++o) {
        std::vector<cplx> zf;
        for (int r = 0; r < z.rows() && !z.isempty(); ++r) {
            const cplx v = at(z, o * z.rows() + r);
            if (std::isfinite(v.real()) && std::isfinite(v.imag()))
                zf.push_back(v);
        }
        if (static_cast<int>(zf.size()) >= n)
            error("zp2ss: the system has more zeros than poles");
        const M<double> pz = poly(fromComplex(static_cast<int>(zf.size()), 1, zf));
        const int off = n - pz.numel();
        for (int q = 0; q < pz.numel(); ++q)
            num[static_cast<size_t>(off + q) * outputs + o] = k.re()[o] * at(pz, q);
    }
    return tf2ss(fromComplex(outputs, n, num), den, b, c, d);
}

// ---- ss2zp ---------------------------------------------------------------------------------

// Finite transmission zeros and gain of the single-input single-output system (a, b, c, d):
// the values s where the pencil [sI - a, -b; c, d] loses rank (decoupling zeros included, as
// in the reference runtime), and k such that the transfer function is
// k * prod(s - z) / prod(s - eig(a)). With d not zero the zeros are eig(a - b c / d).
// Otherwise the system has an infinite zero: an orthogonal change of state basis makes b a
// multiple of the last unit vector, and the zeros of the whole system are those of the
// smaller system (a11, a12, c1, c2) whose input is the last state; this repeats until the
// feedthrough c2 is not zero. c is kept at unit norm, so that what counts as zero does not
// depend on the scale of b and c: the given d only when exactly 0; a computed c2 when it is
// below the rounding it carries, which grows as a12 gets small against a (its direction,
// which c2 measures, is then less certain).
void sisoZeros(RMat a, RVec b, RRow c, double d, std::vector<cplx>& zeros, double& gain)
{
    const double normA = a.norm();
    const double tol = 10.0 * static_cast<double>(a.rows() + 1) * eps;
    double factor = 1.0;
    double dNoise = 0.0;   // rounding in d, relative to tol: none in the given d
    bool given = true;     // b, c and d are the given ones
    zeros.clear();
    for (;;) {
        const Eigen::Index n = a.rows();
        const double beta = b.norm(), gamma = c.norm();
        const bool bZero = given ? beta == 0.0 : beta <= tol * normA;
        const bool cZero = given ? gamma == 0.0 : gamma <= tol;
        const bool dZero = given ? d == 0.0 : std::abs(d) <= tol * dNoise;
        if (!dZero) {
            if (n > 0) {
                const M<double> e = eig(fromEigen(a - b * c / d));
                for (int q = 0; q < e.numel(); ++q)
                    zeros.push_back(at(e, q));
            }
            gain = factor * d;
            return;
        }
        if (bZero || cZero || n == 0) {   // the transfer function is identically zero
            gain = 0.0;
            return;
        }
        dNoise = given ? 1.0 : 1.0 + normA / beta;
        b /= beta;
        c /= gamma;
        factor *= beta * gamma;
        // Householder reflection h = h' with h b = -s e_n (s the sign of b's last element).
        const double s = b(n - 1) >= 0.0 ? 1.0 : -1.0;
        RVec v = b;
        v(n - 1) += s;
        const double vv = v.squaredNorm();
        a -= (2.0 / vv) * v * (v.transpose() * a);
        a -= (2.0 / vv) * (a * v) * v.transpose();
        c -= (2.0 / vv) * (c * v) * v.transpose();
        factor *= -s;
        const RMat a11 = a.topLeftCorner(n - 1, n - 1);
        const RVec a12 = a.topRightCorner(n - 1, 1);
        const RRow c1 = c.head(n - 1);
        d = c(n - 1);
        a = a11;
        b = a12;
        c = c1;
        given = false;
    }
}

}  // namespace

M<double> tf2ss(const M<double>& num, const M<double>& den, M<double>& b, M<double>& c, M<double>& d)
{
    MLIB_FUNCTION("tf2ss");
    if (!isVectorOrEmpty(den))
        error("tf2ss: the denominator must be a vector");
    if (num.isempty() && den.isempty()) {
        b = c = d = M<double>();
        return M<double>();
    }
    std::vector<cplx> dv;
    {
        int first = 0;
        while (first < den.numel() && at(den, first) == 0.0)
            ++first;
        if (first == den.numel())
            error("tf2ss: the denominator must not be all zeros");
        for (int q = first; q < den.numel(); ++q)
            dv.push_back(at(den, q));
    }
    const int n = static_cast<int>(dv.size());
    const int rows = num.rows();
    int cols = num.cols();
    int skip = 0;   // leading numerator columns dropped
    if (cols > n) {
        skip = cols - n;
        for (int col = 0; col < skip; ++col)
            for (int r = 0; r < rows; ++r)
                if (at(num, col * rows + r) != 0.0)
                    error("Order of denominator must be greater than or equal to order of numerator.");
        cols = n;
    }
    // Numerator padded in front to n columns and normalised by den(1).
    const cplx lead = dv[0];
    std::vector<cplx> nv(static_cast<size_t>(rows) * n, cplx(0.0));
    for (int col = 0; col < cols; ++col)
        for (int r = 0; r < rows; ++r)
            nv[static_cast<size_t>(n - cols + col) * rows + r] = at(num, (skip + col) * rows + r) / lead;
    for (cplx& v : dv)
        v /= lead;

    std::vector<cplx> dOut(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r)
        dOut[r] = nv[r];
    d = fromComplex(rows, 1, dOut);
    if (n == 1) {
        b = M<double>(0, 1);
        c = M<double>(rows, 0);
        return M<double>();
    }
    const int ns = n - 1;
    std::vector<cplx> cv(static_cast<size_t>(rows) * ns);
    for (int col = 0; col < ns; ++col)
        for (int r = 0; r < rows; ++r)
            cv[static_cast<size_t>(col) * rows + r] = nv[static_cast<size_t>(col + 1) * rows + r] - nv[r] * dv[col + 1];
    c = fromComplex(rows, ns, cv);
    std::vector<cplx> av(static_cast<size_t>(ns) * ns, cplx(0.0));
    for (int col = 0; col < ns; ++col) {
        av[static_cast<size_t>(col) * ns] = -dv[col + 1];
        if (col + 1 < ns)
            av[static_cast<size_t>(col) * ns + col + 1] = 1.0;
    }
    b = M<double>(ns, 1);
    b.re()[0] = 1.0;
    return fromComplex(ns, ns, av);
}

M<double> zp2ss(const M<double>& z, const M<double>& p, const M<double>& k, M<double>& b, M<double>& c,
                M<double>& d)
{
    MLIB_FUNCTION("zp2ss");
    if (!isVectorOrEmpty(p))
        error("zp2ss: the poles must be a vector");
    if (k.iscomplex())
        error("zp2ss: the gain must be real");
    if (k.numel() > 1) {
        if (!z.isempty() && z.cols() != k.numel())
            error("zp2ss: the gain vector must have one element per column of the zeros");
        return zp2ssMulti(z, p, k, b, c, d);
    }
    if (k.numel() != 1)
        error("zp2ss: the gain must be a scalar");
    if (!isVectorOrEmpty(z))
        error("zp2ss: the zeros of a single output must be a vector");
    const Paired zp = pairUp(z);
    const Paired pp = pairUp(p);
    if (zp.count() > pp.count())
        error("zp2ss: the system has more zeros than poles");

    // Denominator sections: the complex pole pairs, then the real poles two by two, then at
    // most one first-order section.
    std::vector<Quadratic> dens;
    for (const cplx& v : pp.pairs)
        dens.push_back(fromPair(v));
    size_t r = 0;
    for (; r + 1 < pp.reals.size(); r += 2)
        dens.push_back(fromReals(pp.reals[r], pp.reals[r + 1]));
    const bool linear = r < pp.reals.size();
    // Numerators: complex zero pairs go with second-order sections (there are always enough
    // of them when the zeros do not outnumber the poles); the first-order section takes one
    // real zero first, then the real zeros fill the rest two by two.
    std::vector<Quadratic> nums(dens.size(), Quadratic{0.0, 0.0, 1.0});
    size_t q = 0;
    for (const cplx& v : zp.pairs)
        nums[q++] = fromPair(v);
    size_t zr = 0;
    Model m{RMat(0, 0), RVec(0), RRow(0), 1.0};
    if (linear) {
        if (zr < zp.reals.size())
            series(m, firstOrder(pp.reals[r], 1.0, -zp.reals[zr++]));
        else
            series(m, firstOrder(pp.reals[r], 0.0, 1.0));
    }
    for (; q < nums.size() && zr < zp.reals.size(); ++q) {
        if (zr + 1 < zp.reals.size()) {
            nums[q] = fromReals(zp.reals[zr], zp.reals[zr + 1]);
            zr += 2;
        } else {
            nums[q] = Quadratic{0.0, 1.0, -zp.reals[zr++]};
        }
    }
    for (size_t s = 0; s < dens.size(); ++s)
        series(m, secondOrder(dens[s], nums[s]));
    const double gain = k.re()[0];
    m.c *= gain;
    m.d *= gain;
    const Eigen::Index n = m.a.rows();
    b = fromEigen(m.b);
    c = M<double>::fromData(1, static_cast<int>(n), std::vector<double>(m.c.data(), m.c.data() + n));
    d = M<double>(m.d);
    return n == 0 ? M<double>() : fromEigen(m.a);
}

M<double> ss2zp(const M<double>& a, const M<double>& b, const M<double>& c, const M<double>& d,
                const M<double>& iu, M<double>& p, M<double>& k)
{
    MLIB_FUNCTION("ss2zp");
    M<double> a1, b1, c1, d1;
    error(Mstr(abcdchk(a, b, c, d, a1, b1, c1, d1)));
    if (a.iscomplex() || b.iscomplex() || c.iscomplex() || d.iscomplex())
        error("ss2zp: the model must be real");
    const int inputs = b1.cols();
    const int input = static_cast<int>(iu.scalar());
    if (input < 1 || input > inputs || input != iu.scalar())
        error("ss2zp: input index out of range");
    const int n = a1.rows();
    const int outputs = c1.rows();
    p = eig(a1);
    if (n == 0)
        p = M<double>(0, 1);

    const RMat am = toEigen(a1);
    const RVec bm = toEigen(b1).col(input - 1);
    std::vector<std::vector<cplx>> zs(static_cast<size_t>(outputs));
    k = M<double>(outputs, 1);
    size_t most = 0;
    for (int o = 0; o < outputs; ++o) {
        const RRow cm = toEigen(c1).row(o);
        sisoZeros(am, bm, cm, d1(o + 1, input), zs[o], k.re()[o]);
        most = std::max(most, zs[o].size());
    }
    std::vector<cplx> zv(most * static_cast<size_t>(outputs), cplx(Inf, 0.0));
    for (int o = 0; o < outputs; ++o)
        std::copy(zs[o].begin(), zs[o].end(), zv.begin() + static_cast<std::ptrdiff_t>(o * most));
    return fromComplex(static_cast<int>(most), outputs, zv);
}

M<double> ss2zp(const M<double>& a, const M<double>& b, const M<double>& c, const M<double>& d, M<double>& p,
                M<double>& k)
{
    return ss2zp(a, b, c, d, M<double>(1.0), p, k);
}

M<double> abcdchk(const M<double>& a, const M<double>& b, const M<double>& c, const M<double>& d, M<double>& ao,
                  M<double>& bo, M<double>& co, M<double>& dout)
{
    ao = a;
    bo = b;
    co = c;
    dout = d;
    if (a.rows() != a.cols())
        return TM("The A matrix must be square.");
    const int n = a.rows();
    const int inputs = isNull(b) ? (isNull(d) ? 0 : d.cols()) : b.cols();
    const int outputs = isNull(c) ? (isNull(d) ? 0 : d.rows()) : c.rows();
    if (isNull(b))
        bo = M<double>(n, inputs);
    if (isNull(c))
        co = M<double>(outputs, n);
    if (isNull(d))
        dout = M<double>(outputs, inputs);
    if (bo.rows() != n)
        return TM("The A and B matrices must have the same number of rows.");
    if (co.cols() != n)
        return TM("The A and C matrices must have the same number of columns.");
    if (dout.rows() != co.rows())
        return TM("The C and D matrices must have the same number of rows.");
    if (dout.cols() != bo.cols())
        return TM("The B and D matrices must have the same number of columns.");
    return M<double>();
}

M<double> abcdchk(const M<double>& a, const M<double>& b, const M<double>& c, const M<double>& d)
{
    M<double> ao, bo, co, dout;
    return abcdchk(a, b, c, d, ao, bo, co, dout);
}

M<double> nargchk(const M<double>& low, const M<double>& high, const M<double>& n)
{
    const double count = n.scalar();
    if (count < low.scalar())
        return TM("Not enough input arguments.");
    if (count > high.scalar())
        return TM("Too many input arguments.");
    return M<double>();
}

}  // namespace mlib
