/*
 * Builds a speech-spectrum filter. For the chosen design it multiplies out the polynomials of one
 * first-order shelf per corner and one second-order peak, then scales the numerator by the overall
 * gain. It returns NaN rows when the denominator fails the stability test.
 */
#include "rat/ComputeSpeechFilt.h"

#include <cmath>
#include <vector>

#include "dsp/FilterBank.h"
#include "mlib/MatrixError.h"
#include "mlib/Poly.h"

using mlib::M;

namespace {

struct Design {
    double GdB;                 // overall gain
    std::vector<double> f01;    // shelf corner frequencies
    std::vector<double> KdB1;   // shelf gains at half the sampling rate
    double f02, bw2, KdB2;      // peak centre, bandwidth, gain
};

const Design kDesigns[3] = {
    {-40, {140, 850, 1550}, {40, -10, -16}, 250, 300, 1.8},
    {-40, {40, 450}, {40, -31}, 220, 400, 4.5},
    {-18, {210, 210, 240, 240}, {15, 15, -15, -15}, 250, 150, 5.0},
};

// Full polynomial product of length |x| + |y| - 1; for example, {1} times {1, c} gives {1, c}.
std::vector<double> conv(const std::vector<double>& x, const std::vector<double>& y)
{
    std::vector<double> z(x.size() + y.size() - 1, 0.0);
    for (size_t i = 0; i < x.size(); ++i)
        for (size_t k = 0; k < y.size(); ++k)
            z[i + k] += x[i] * y[k];
    return z;
}

}  // namespace

M<double> ComputeSpeechFilt(const M<double>& fs, const M<double>& type_, M<double>& a)
{
    MLIB_FUNCTION("ComputeSpeechFilt");
    if (fs.numel() != 1 || type_.numel() != 1)
        mlib::error("ComputeSpeechFilt: fs and type_ must be scalars");
    const double fsv = fs(1);
    const double t = type_(1);
    if (t != 0 && t != 1 && t != 2)
        mlib::error("ComputeSpeechFilt: the speech spectrum type must be 0, 1 or 2");
    const Design& p = kDesigns[static_cast<int>(t)];

    // Each section is (1 + A)/2 + K (1 - A)/2 for an all-pass A: gain 1 where A = 1 and K where
    // A = -1.
    std::vector<double> num = {1.0}, den = {1.0};
    for (size_t k = 0; k < p.f01.size(); ++k) {
        // The all-pass (c + z^-1)/(1 + c z^-1) is 1 at 0 Hz and -1 at fs/2, so the shelf passes 1
        // at DC and K at half the sampling rate. At 48000 Hz and 140 Hz, tan(w/2) ≈ 0.00916 and c
        // ≈ -0.982.
        const double w = 2 * mlib::pi * p.f01[k] / fsv;
        const double tw = std::tan(w / 2);
        const double c = (tw - 1) / (tw + 1);
        const double K = std::pow(10.0, p.KdB1[k] / 20);
        num = conv(num, {0.5 * ((1 + c) + K - K * c), 0.5 * ((1 + c) - K + K * c)});
        den = conv(den, {1.0, c});
    }
    {
        // With d = -cos w0 the second-order all-pass is -1 at f02 and 1 at 0 and fs/2. The section
        // therefore gives K at the centre and 1 at both ends, and c sets the width from bw2.
        const double w0 = 2 * mlib::pi * p.f02 / fsv;
        const double beta = 2 * mlib::pi * p.bw2 / fsv;
        const double tb = std::tan(beta / 2);
        const double c = (1 - tb) / (1 + tb);
        const double d = -std::cos(w0);
        const double K = std::pow(10.0, p.KdB2 / 20);
        num = conv(num, {0.5 * ((1 + c) + K - K * c), 0.5 * (2 * d * (c + 1)), 0.5 * ((1 + c) - K + K * c)});
        den = conv(den, {1.0, d * (c + 1), c});
    }
    const double g = std::pow(10.0, p.GdB / 20);
    for (double& v : num)
        v *= g;

    // Starting from {1}, each shelf adds one coefficient and the peak adds two, giving 6, 5 and 7
    // coefficients for designs with 3, 2 and 4 shelves.
    M<double> b = M<double>::fromRow(num);
    a = M<double>::fromRow(den);

    if (!isStableDenominator(a)) {
        b = M<double>(1, b.cols(), mlib::NaN);
        a = M<double>(1, a.cols(), mlib::NaN);
    }
    return b;
}
