/*
 * Converts analog filters to digital ones by the substitution s = f (z - 1)/(z + 1), where f is
 * twice the sampling rate or its prewarped value. Each public overload passes the argument and
 * result counts it stands for to bilinearForms. That function maps zeros, poles and gain directly,
 * and sends transfer functions (through tf2ss) and state-space models to stateSpaceCore.
 */
#include "dsp/Bilinear.h"

#include <algorithm>
#include <cmath>

#include "mlib/mlib.h"

using namespace mlib;

namespace {

// The prewarped equivalent of fs for the frequency fp (Hz): fp maps exactly.
double prewarped(double fs, double fp)
{
    // Stands where 2 fs stands without prewarping: for fp = fs/4 the tangent is 1, giving w = pi
    // fs/2, about 1.57 fs instead of 2 fs.
    const double w = 2.0 * pi * fp;
    return w / std::tan(w / fs / 2.0);
}

// The state-space core: the digital model of (a, b, c, d) at the rate fs, or its transfer
// function when fewer than four results are asked for.
void stateSpaceCore(int nargout, const M<double>& a, const M<double>& b, const M<double>& c, const M<double>& d,
                    double fs, M<double>& zd, M<double>& pd, M<double>& kd, M<double>& dd)
{
    const int n = std::max(a.rows(), a.cols());
    const M<double> I = eye(n);
    const double t = 1.0 / fs;
    // r = sqrt(t) splits the factor t evenly between the input and output matrices: bd carries t/r
    // and cd carries r, and their product is t.
    const double r = std::sqrt(t);
    const M<double> t1 = I + a * (t / 2.0);
    const M<double> t2 = I - a * (t / 2.0);
    const M<double> ad = mldivide(t2, t1);
    const M<double> bd = (t / r) * mldivide(t2, b);
    const M<double> ct2 = c / t2;
    const M<double> cd = r * ct2;
    M<double> ddv = (ct2 * b) * (t / 2.0) + d;
    if (nargout == 4) {
        zd = ad;
        pd = bd;
        kd = cd;
        dd = std::move(ddv);
        return;
    }
    // For one input and one output, det(zI - ad + bd cd) = det(zI - ad)(1 + cd (zI - ad)^-1 bd),
    // so this sum is the numerator of cd (zI - ad)^-1 bd + dd over poly(ad).
    pd = poly(ad);
    zd = poly(ad - bd * cd) + (ddv - 1.0) * pd;
    dd = std::move(ddv);
}

void bilinearForms(int nargin, int nargout, const M<double>& z, const M<double>& p, const M<double>& k,
                   const M<double>& fs, const M<double>& fp, const M<double>& fp1, M<double>& zd, M<double>& pd,
                   M<double>& kd, M<double>& dd)
{
    const int mn = z.rows(), nn = z.cols();
    const int md = p.rows(), nd = p.cols();

    // Zero-pole-gain form: for p = -1, k = 1, no zeros and fs = 1, f = 2 gives pd = 1/3, kd = 1/3
    // and zd = -1, so the gain at z = 1 is 1, as the analog gain at s = 0 is.
    if (nd == 1 && nn < 2 && nargout != 4) {
        // Zeros, poles and gain.
        if (mn > md)
            error("Numerator cannot be higher order than denominator.");
        const double f = nargin == 5 ? prewarped(fs.scalar(), fp.scalar()) : 2.0 * fs.scalar();
        // Zeros at infinity are left out here; each one becomes one of the -1 entries that fill
        // zcol up to the number of poles.
        const M<double> zf = z.isempty() ? M<double>(0, 1) : z(find(finite(z)));
        const M<double> one(1.0);
        pd = rdivide(one + p / f, one - p / f);
        M<double> zz = rdivide(one + zf / f, one - zf / f);
        kd = k * prod(f - zf) / prod(f - p);
        const int np = pd.numel();
        M<double> zcol(np > zz.numel() ? np : zz.numel(), 1, -1.0);
        if (zz.iscomplex())
            zcol.makeComplex();
        for (int q = 1; q <= zz.numel(); ++q)
            zcol.setc(q, zz.c(q));
        zcol.dropZeroImag();
        zd = std::move(zcol);
        return;
    }

    if ((mn == 1 && md == 1) || nargout == 4) {
        if (nargout == 4) {
            // State space.
            error(Mstr(abcdchk(z, p, k, fs)));
            // The state-space arguments arrive shifted: z, p, k and fs hold a, b, c and d, and fp
            // holds the rate. The prewarped value is halved because stateSpaceCore takes the rate,
            // not twice it.
            double f = fp.scalar();
            if (nargin == 6)
                f = prewarped(f, fp1.scalar()) / 2.0;
            stateSpaceCore(nargout, z, p, k, fs, f, zd, pd, kd, dd);
            return;
        }
        // Transfer function.
        if (nn > nd)
            error("Numerator cannot be higher order than denominator.");
        // For a transfer function, k holds the rate and fs holds the prewarping frequency.
        double f = k.scalar();
        if (nargin == 4)
            f = prewarped(f, fs.scalar()) / 2.0;
        M<double> b, c, d;
        const M<double> a = tf2ss(z, p, b, c, d);
        M<double> unused;
        stateSpaceCore(nargout, a, b, c, d, f, zd, pd, unused, dd);
        return;
    }

    error("First two arguments must have the same orientation.");
}

}  // namespace

// The nargin and nargout values passed on are the argument and result counts of the matching
// runtime call, and they pick the branch in bilinearForms.
M<double> bilinear(const M<double>& z, const M<double>& p, const M<double>& k, const M<double>& fs, M<double>& pd,
                   M<double>& kd)
{
    MLIB_FUNCTION("bilinear");
    M<double> zd, dd;
    bilinearForms(4, 3, z, p, k, fs, M<double>(), M<double>(), zd, pd, kd, dd);
    return zd;
}

M<double> bilinear(const M<double>& z, const M<double>& p, const M<double>& k, const M<double>& fs,
                   const M<double>& fp, M<double>& pd, M<double>& kd)
{
    MLIB_FUNCTION("bilinear");
    M<double> zd, dd;
    bilinearForms(5, 3, z, p, k, fs, fp, M<double>(), zd, pd, kd, dd);
    return zd;
}

M<double> bilinear(const M<double>& num, const M<double>& den, const M<double>& fs, M<double>& dend)
{
    MLIB_FUNCTION("bilinear");
    M<double> numd, kd, dd;
    bilinearForms(3, 2, num, den, fs, M<double>(), M<double>(), M<double>(), numd, dend, kd, dd);
    return numd;
}

M<double> bilinear(const M<double>& num, const M<double>& den, const M<double>& fs, const M<double>& fp,
                   M<double>& dend)
{
    MLIB_FUNCTION("bilinear");
    M<double> numd, kd, dd;
    bilinearForms(4, 2, num, den, fs, fp, M<double>(), M<double>(), numd, dend, kd, dd);
    return numd;
}

M<double> bilinear(const M<double>& a, const M<double>& b, const M<double>& c, const M<double>& d,
                   const M<double>& fs, M<double>& bd, M<double>& cd, M<double>& dd)
{
    MLIB_FUNCTION("bilinear");
    M<double> ad;
    bilinearForms(5, 4, a, b, c, d, fs, M<double>(), ad, bd, cd, dd);
    return ad;
}

M<double> bilinear(const M<double>& a, const M<double>& b, const M<double>& c, const M<double>& d,
                   const M<double>& fs, const M<double>& fp, M<double>& bd, M<double>& cd, M<double>& dd)
{
    MLIB_FUNCTION("bilinear");
    M<double> ad;
    bilinearForms(6, 4, a, b, c, d, fs, fp, ad, bd, cd, dd);
    return ad;
}
