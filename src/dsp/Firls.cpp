/*
 * Designs least-squares linear-phase FIR filters; the public firls overloads only fill in the
 * missing arguments and pass their count to design. design checks the edges, amplitudes and
 * weights, and picks a cosine basis for symmetric filters or a sine basis for the Hilbert and
 * differentiator types. Band by band it accumulates the projection b of the desired straight-line
 * response onto that basis and, when needed, the basis Gram matrix G. It then solves G a = b, or
 * scales b in closed form, and mirrors a into the taps.
 */
#include "dsp/Firls.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "dsp/ExponentialIntegral.h"
#include "mlib/mlib.h"

using namespace mlib;

namespace {

double sincOf(double x)
{
    if (x == 0.0)
        return 1.0;
    return std::sin(pi * x) / (pi * x);
}

// A column of values as a matrix, for the runtime's special functions.
M<double> col(const std::vector<double>& v)
{
    return M<double>::fromCol(v);
}

M<double> design(int nargin, const M<double>& Nin, const M<double>& Fin, const M<double>& Ain, const M<double>& Win,
                 const std::string& ftypeIn)
{
    error(Mstr(nargchk(M<double>(3), M<double>(5), M<double>(nargin))));

    std::vector<double> F(Fin.re(), Fin.re() + Fin.numel());
    const std::vector<double> Amp(Ain.re(), Ain.re() + Ain.numel());
    std::vector<double> W;
    if (Win.isempty()) {
        // One unit weight per two edges; an odd-length F still fails the length check below.
        W.assign(F.size() / 2, 1.0);
    } else {
        W.assign(Win.re(), Win.re() + Win.numel());
    }

    bool antisymmetric = false;
    bool differ = false;
    if (!ftypeIn.empty()) {
        std::string t = ftypeIn;
        std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
        if (t == "hilbert" || t == "h") {
            antisymmetric = true;
        } else if (t == "differentiator" || t == "d") {
            antisymmetric = true;
            differ = true;
        } else {
            error("Requires symmetry to be 'Hilbert' or 'differentiator'.");
        }
    }

    const int N = static_cast<int>(Nin.scalar()) + 1;   // the filter length from here on
    // Halving maps the edges from 0..1 to cycles per sample, 0..0.5, which is why the range check
    // tests 0.5; each band squares its weight again, undoing the square roots.
    for (double& f : F)
        f /= 2.0;
    for (double& w : W)
        w = std::sqrt(w);
    std::vector<double> dF;
    for (size_t k = 1; k < F.size(); ++k)
        dF.push_back(F[k] - F[k - 1]);

    if (F.size() % 2 == 1)
        error("F must have even length");
    if (F.size() != Amp.size())
        error("F and A must be equal lengths");
    if (F.size() != 2 * W.size())
        error("There should be one weight per band.");
    for (double d : dF)
        if (d < 0.0)
            error("Frequencies in F must be nondecreasing.");
    for (double f : F)
        if (f < 0.0 || f > 0.5)
            error("Frequencies in F must be in range [0,1].");

    bool fullband = true;
    // dF at odd indices are the gaps between one band's upper edge and the next band's lower edge:
    // halved edges [0 0.2 0.3 0.5] give dF [0.2 0.1 0.2], and the gap 0.1 clears fullband.
    for (size_t k = 1; k + 1 < dF.size(); k += 2)
        if (dF[k] != 0.0)
            fullband = false;
    bool constantWeights = true;
    for (double w : W)
        if (w != W.front())
            constantWeights = false;

    const double L = (N - 1) / 2.0;
    const bool Nodd = N % 2 == 1;

    // Basis indices.
    std::vector<double> m;
    if (!antisymmetric) {
        if (Nodd)
            for (int q = 0; q <= static_cast<int>(L); ++q)
                m.push_back(q);
        else
            for (int q = 0; q <= static_cast<int>(std::floor(L)); ++q)
                m.push_back(q + 0.5);
    } else {
        if (Nodd)
            for (int q = 1; q <= static_cast<int>(L); ++q)
                m.push_back(q);
        else
            for (int q = 0; q <= static_cast<int>(std::floor(L)); ++q)
                m.push_back(q + 0.5);
    }
    std::vector<double> k = m;
    const size_t nm = m.size();

    std::vector<int> doWeight(W.size(), 0);
    if (differ)
        for (size_t j = 0; j < W.size(); ++j)
            doWeight[j] = (std::fabs(Amp[2 * j]) + std::fabs(Amp[2 * j + 1]) > 0.0) ? 1 : 0;
    bool anyWeighted = false;
    for (int d : doWeight)
        anyWeighted = anyWeighted || d != 0;

    const bool needMatrix = !fullband || !constantWeights || (antisymmetric && anyWeighted);
    // I1 = k + m and I2 = k - m over the full basis (before the index 0 is dropped).
    M<double> I1, I2, G;
    if (needMatrix) {
        I1 = M<double>(static_cast<int>(nm), static_cast<int>(nm));
        I2 = I1;
        for (size_t c = 0; c < nm; ++c)
            for (size_t r = 0; r < nm; ++r) {
                // Column-major: element (r, c) sits at c * nm + r, so I1 and I2 hold k + m and k -
                // m for every pair of basis indices.
                I1.re()[c * nm + r] = k[r] + m[c];
                I2.re()[c * nm + r] = k[r] - m[c];
            }
        G = M<double>(static_cast<int>(nm), static_cast<int>(nm));
    }

    M<double> a;
    if (!antisymmetric) {
        if (Nodd)
            k.erase(k.begin());
        double b0 = 0.0;
        std::vector<double> b(k.size(), 0.0);
        for (size_t s = 0, j = 0; s < F.size(); s += 2, ++j) {
            const double f1 = F[s], f2 = F[s + 1];
            const double slope = (Amp[s + 1] - Amp[s]) / (f2 - f1);
            const double b1 = Amp[s] - slope * f1;
            const double w = std::fabs(W[j] * W[j]);
            if (Nodd)
                b0 += w * (b1 * (f2 - f1) + (slope / 2.0) * (f2 * f2 - f1 * f1));
            for (size_t q = 0; q < k.size(); ++q) {
                const double kq = k[q];
                // Together with the next term, the integral by parts of (b1 + slope f) cos(2 pi k
                // f) over the band; b1 is the line's value at f = 0.
                b[q] += w * ((slope / (4.0 * pi * pi)) * (std::cos(2.0 * pi * kq * f2) - std::cos(2.0 * pi * kq * f1)) /
                             (kq * kq));
                b[q] += w * (f2 * (slope * f2 + b1) * sincOf(2.0 * kq * f2) -
                             f1 * (slope * f1 + b1) * sincOf(2.0 * kq * f1));
            }
            if (needMatrix) {
                double* g = G.re();
                for (size_t e = 0; e < nm * nm; ++e) {
                    const double i1 = I1.re()[e], i2 = I2.re()[e];
                    // The integral of cos(2 pi k f) cos(2 pi m f) over the band, as half the
                    // integrals of cos(2 pi (k + m) f) and cos(2 pi (k - m) f), each of which is f
                    // sinc(2 i f) at an edge.
                    g[e] += w * (0.5 * f2 * (sincOf(2.0 * i1 * f2) + sincOf(2.0 * i2 * f2)) -
                                 0.5 * f1 * (sincOf(2.0 * i1 * f1) + sincOf(2.0 * i2 * f1)));
                }
            }
        }
        if (Nodd)
            b.insert(b.begin(), b0);
        if (needMatrix) {
            a = mldivide(G, col(b));
        } else {
            // Closed form in place of the solve: each coefficient is 4 W^2 times its projection,
            // and the index-0 one half that.
            a = col(b) * (W[0] * W[0] * 4.0);
            if (Nodd)
                a(1) = a(1) / 2.0;
        }
        // Taps: the cosine coefficients mirrored about the centre.
        const int na = a.numel();
        std::vector<double> h;
        // With N 5, a [a1 a2 a3] gives h [a3/2 a2/2 a1 a2/2 a3/2]; with N 4, a [a1 a2] gives h
        // [a2/2 a1/2 a1/2 a2/2].
        if (Nodd) {
            const int Li = static_cast<int>(L);
            for (int q = Li + 1; q >= 2; --q)
                h.push_back(a(q) / 2.0);
            h.push_back(a(1));
            for (int q = 2; q <= Li + 1; ++q)
                h.push_back(a(q) / 2.0);
        } else {
            for (int q = na; q >= 1; --q)
                h.push_back(0.5 * a(q));
            for (int q = 1; q <= na; ++q)
                h.push_back(0.5 * a(q));
        }
        return M<double>::fromRow(std::move(h));
    }

    // Antisymmetric filters.
    std::vector<double> b(k.size(), 0.0);
    const M<double> kc = col(k);
    const cplx iu(0.0, 1.0);
    for (size_t s = 0, j = 0; s < F.size(); s += 2, ++j) {
        const double w = std::fabs(W[j] * W[j]);
        if (doWeight[j]) {
            // T divides by f and the sine and exponential integrals are taken at 2 pi f k, so a
            // lower edge of 0 is moved to 1e-5 in this local copy of F.
            if (F[s] == 0.0)
                F[s] = 1e-5;
            const double f1 = F[s], f2 = F[s + 1];
            const double slope = (Amp[s + 1] - Amp[s]) / (f2 - f1);
            const double b1 = Amp[s] - slope * f1;
            const M<double> snint1 = FirlsSineIntegral(2.0 * pi * f2 * kc) - FirlsSineIntegral(2.0 * pi * f1 * kc);
            const M<double> e2p = expint(iu * 2.0 * pi * f2 * kc), e2m = expint(-iu * 2.0 * pi * f2 * kc);
            const M<double> e1p = expint(iu * 2.0 * pi * f1 * kc), e1m = expint(-iu * 2.0 * pi * f1 * kc);
            // The difference of the cosine integral Ci between the two edges, from Ci(x) =
            // -(E1(ix) + E1(-ix)) / 2.
            const M<double> csint1 = real(-0.5 * (e2p + e2m - e1p - e1m));
            for (size_t q = 0; q < k.size(); ++q) {
                const double kq = k[q];
                b[q] += w * (slope * snint1(static_cast<int>(q) + 1) +
                             b1 * 2.0 * pi * kq *
                                 (-sincOf(2.0 * kq * f2) + sincOf(2.0 * kq * f1) + csint1(static_cast<int>(q) + 1)));
            }
            const M<double> s1 = FirlsSineIntegral(2.0 * pi * f2 * (-I2));
            const M<double> s2 = FirlsSineIntegral(2.0 * pi * f2 * I1);
            const M<double> s3 = FirlsSineIntegral(2.0 * pi * f1 * (-I2));
            const M<double> s4 = FirlsSineIntegral(2.0 * pi * f1 * I1);
            auto T = [&](double f, const M<double>& sA, const M<double>& sB, size_t e) {
                const double i1 = I1.re()[e], i2 = I2.re()[e];
                return -0.5 * (std::cos(2.0 * pi * f * (-i2)) / f - 2.0 * pi * sA.re()[e] * i2 -
                               std::cos(2.0 * pi * f * i1) / f - 2.0 * pi * sB.re()[e] * i1);
            };
            double* g = G.re();
            for (size_t e = 0; e < nm * nm; ++e)
                g[e] -= w * (T(f2, s1, s2, e) - T(f1, s3, s4, e));
        } else {
            const double f1 = F[s], f2 = F[s + 1];
            const double slope = (Amp[s + 1] - Amp[s]) / (f2 - f1);
            const double b1 = Amp[s] - slope * f1;
            for (size_t q = 0; q < k.size(); ++q) {
                const double kq = k[q];
                // The integral by parts of (b1 + slope f) sin(2 pi k f) over the band.
                b[q] += w * ((slope / (4.0 * pi * pi)) * (std::sin(2.0 * pi * kq * f2) - std::sin(2.0 * pi * kq * f1)) /
                             (kq * kq));
                b[q] += w * (((slope * f1 + b1) * std::cos(2.0 * pi * kq * f1) -
                              (slope * f2 + b1) * std::cos(2.0 * pi * kq * f2)) /
                             (2.0 * pi * kq));
            }
            if (needMatrix) {
                double* g = G.re();
                for (size_t e = 0; e < nm * nm; ++e) {
                    const double i1 = I1.re()[e], i2 = I2.re()[e];
                    // The sine products' integral with its sign reversed (sinc of k + m minus sinc
                    // of k - m), which the factor -4 of the closed form below matches.
                    g[e] += w * (0.5 * f2 * (sincOf(2.0 * i1 * f2) - sincOf(2.0 * i2 * f2)) -
                                 0.5 * f1 * (sincOf(2.0 * i1 * f1) - sincOf(2.0 * i2 * f1)));
                }
            }
        }
    }
    if (needMatrix)
        a = mldivide(G, col(b));
    else
        a = col(b) * (-4.0 * W[0] * W[0]);

    const int na = a.numel();
    std::vector<double> h;
    // With N 5, m [1 2] and a [a1 a2] give h [a2/2 a1/2 0 -a1/2 -a2/2]; an even N has no zero
    // centre tap.
    for (int q = na; q >= 1; --q)
        h.push_back(0.5 * a(q));
    if (Nodd)
        h.push_back(0.0);
    for (int q = 1; q <= na; ++q)
        h.push_back(-0.5 * a(q));
    if (differ)
        for (double& v : h)
            v = -v;
    return M<double>::fromRow(std::move(h));
}

}  // namespace

M<double> firls(const M<double>& N, const M<double>& F, const M<double>& A)
{
    MLIB_FUNCTION("firls");
    return design(3, N, F, A, M<double>(), std::string());
}

M<double> firls(const M<double>& N, const M<double>& F, const M<double>& A, const M<double>& W)
{
    MLIB_FUNCTION("firls");
    return design(4, N, F, A, W, std::string());
}

M<double> firls(const M<double>& N, const M<double>& F, const M<double>& A, const std::string& ftype)
{
    MLIB_FUNCTION("firls");
    return design(4, N, F, A, M<double>(), ftype);
}

M<double> firls(const M<double>& N, const M<double>& F, const M<double>& A, const M<double>& W,
                const std::string& ftype)
{
    MLIB_FUNCTION("firls");
    return design(5, N, F, A, W, ftype);
}

M<double> firls(const M<double>& N, const M<double>& F, const M<double>& A, const M<double>& W,
                const std::string& ftype, M<double>& a)
{
    MLIB_FUNCTION("firls");
    M<double> h = design(5, N, F, A, W, ftype);
    // A FIR filter's denominator is the constant 1.
    a = M<double>(1.0);
    return h;
}
