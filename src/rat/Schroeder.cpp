/*
 * Squares the response and decides from the plot's filter settings whether the decay analysis uses
 * its low-frequency search. It runs decay with a truncation mode taken from the two view options,
 * then turns the result into an absolute level curve aligned with the response's sample numbers.
 * The DECOPT argument is not read.
 */
#include "rat/Schroeder.h"

#include <cmath>
#include <string>

#include "mlib/MatrixError.h"
#include "rat/decay.h"

using mlib::M;

namespace {

double scalarArg(const M<double>& m, const char* name)
{
    if (m.numel() != 1)
        mlib::error(std::string("Schroeder: ") + name + " must be a scalar");
    return m(1);
}

}  // namespace

M<double> Schroeder(const M<double>& h, const M<double>& Fs, const M<double>& first,
                    const M<double>& bPerformFiltering, const M<double>& nBPBSLPHP, const M<double>& FilterFreq,
                    const M<double>& OctDiv, const M<double>& /*DECOPT*/, int NoiseMarginDB, int nBandChoice,
                    bool bAutoTruncation, bool bTruncationCompensation)
{
    MLIB_FUNCTION("Schroeder");
    if (!h.isvector())
        mlib::error("Schroeder: the impulse response must be a vector");
    const double filtering = scalarArg(bPerformFiltering, "bPerformFiltering");
    const double type = scalarArg(nBPBSLPHP, "nBPBSLPHP");
    const double freq = scalarArg(FilterFreq, "FilterFreq");
    const double octDiv = scalarArg(OctDiv, "OctDiv");
    const double firstv = scalarArg(first, "first");

    M<double> h_sq(h.numel(), 1);
    for (int k = 1; k <= h.numel(); ++k)
        h_sq(k) = h(k) * h(k);

    // Low bands get the longer search intervals of the decay analysis.
    bool lfflag = false;
    // Type 4 follows the band choice: below 250 Hz for choice 3, below 125 Hz for choice 0, and
    // never for other choices. Types 0 and 2 use fixed limits; for example, a 100 Hz low-pass with
    // OctDiv 0.5 sets the flag.
    if (filtering > 0 && type == 4) {
        if (nBandChoice == 3)
            lfflag = freq < 250;
        else if (nBandChoice == 0)
            lfflag = freq < 125;
    } else if (filtering != 0 && (type == 0 || type == 2)) {
        lfflag = freq <= 63 || (freq <= 125 && octDiv < 1 && type == 2);
    }

    // Mode 2 when auto truncation is off, 1 when it is on without compensation, and 0 when both
    // are on.
    const double decopt = !bAutoTruncation ? 2 : (!bTruncationCompensation ? 1 : 0);
    M<double> limit, rest, restt, etot;
    M<double> Sch = decay(h_sq, Fs, decopt, firstv, lfflag ? 1.0 : 0.0, static_cast<double>(NoiseMarginDB), limit,
                          rest, restt, etot);

    // Absolute level of the integrated energy, and the samples before the start.
    const double K10L = 10.0 / std::log(10.0);
    // Subtracts 10 log10 of etot(1) from every value. For example, etot(1) = 100 lowers the curve
    // by 20 dB.
    const double shift = K10L * std::log(etot(1));
    // first = 5 gives 4 lead samples, each copying the value at sample 5. A first of 1 or less
    // gives none.
    const int lead = firstv > 1 ? static_cast<int>(firstv) - 1 : 0;
    M<double> out(lead + Sch.numel(), 1);
    for (int k = 1; k <= Sch.numel(); ++k)
        out(lead + k) = Sch(k) - shift;
    for (int k = 1; k <= lead; ++k)
        out(k) = out(lead + 1);
    return out;
}
