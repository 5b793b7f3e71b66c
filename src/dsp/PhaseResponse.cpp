/*
 * Builds the phase curve for the plot. ComputePhase takes the angle of H and unwraps it whenever a
 * later step needs a continuous curve. It then swaps in the minimum or excess phase and applies,
 * in this order, the linear-phase fit (CorrLinPh), the delay removal (SubtractDelay), smoothing,
 * rewrapping and the change of unit. f_out is written only just before returning, so it may alias
 * f.
 */
#include "dsp/PhaseResponse.h"

#include <algorithm>
#include <cmath>

#include "dsp/BandSmoothing.h"
#include "dsp/MinimumPhase.h"
#include "mlib/mlib.h"

using namespace mlib;

namespace {

bool isSet(const M<double>& flag) { return flag.scalar() != 0.0; }

}  // namespace

M<double> ComputePhase(const M<double>& H, const M<double>& f, const M<double>& PhaseMode, const M<double>& Fs,
                       const M<double>& bDegrees, const M<double>& bSubtractDelay, const M<double>& DelayInMilliSec,
                       const M<double>& bCorrLinPh, const M<double>& CorrLinPhMinFreq,
                       const M<double>& CorrLinPhMaxFreq, const M<double>& bSmoothing, const M<double>& SmType,
                       const M<double>& SmOctDiv, const M<double>& SmLinearBW, const M<double>& SmPointsPerDiv,
                       const M<double>& SmStartOctFreq, M<double>& f_out)
{
    MLIB_FUNCTION("ComputePhase");
    const double mode = PhaseMode.scalar();
    const double fs = Fs.scalar();
    const bool corrLin = isSet(bCorrLinPh);
    const bool subtract = isSet(bSubtractDelay);
    const bool smoothing = isSet(bSmoothing);
    const double minFreq = CorrLinPhMinFreq.scalar();
    double maxFreq = CorrLinPhMaxFreq.scalar();
    // Called on each return that does not produce a smoothed axis, so the caller always gets an
    // axis matching the curve; the address check skips the copy when f_out is f.
    auto keepAxis = [&] {
        if (&f_out != &f)
            f_out = f;
    };
    if (corrLin) {
        if (minFreq > maxFreq) {
            keepAxis();
            return M<double>();
        }
        maxFreq = std::min(maxFreq, fs / 2.0);
    }

    M<double> H_Ph = angle(H);
    M<double> axis;
    bool newAxis = false;
    // Each of these steps needs a continuous phase: unwrapping first keeps the fit, the delay
    // slope and the band means from jumping at the plus or minus pi boundary.
    if (smoothing || corrLin || subtract || mode == 2 || mode == 3) {
        H_Ph = unwrap(H_Ph);
        if (mode == 2)
            H_Ph = ComputeMinPhase(H);
        else if (mode == 3)
            H_Ph = ComputeExcessPhase(H, H_Ph);
        if (corrLin && mode != 2)
            H_Ph = CorrLinPh(H_Ph, fs, minFreq, maxFreq);
        if (subtract && mode != 2)
            H_Ph = SubtractDelay(H_Ph, fs, DelayInMilliSec);
        if (smoothing) {
            H_Ph = freqsmooth(H_Ph, f, fs, SmType, SmOctDiv, SmLinearBW, SmPointsPerDiv, SmStartOctFreq, false, axis);
            newAxis = true;
        }
        // Wrapped mode, after processing, folds back into [-pi, pi): for example 3.5 rad gives
        // mod(6.64, 6.28) - pi, about -2.78.
        if (mode == 0)
            H_Ph = mod(H_Ph + M<double>(pi), M<double>(2.0 * pi)) - M<double>(pi);
    } else if (mode == 1) {
        H_Ph = unwrap(H_Ph);
    }
    if (isSet(bDegrees))
        H_Ph = H_Ph * M<double>(360.0 / (2.0 * pi));
    if (newAxis)
        f_out = std::move(axis);
    else
        keepAxis();
    return H_Ph;
}

M<double> CorrLinPh(const M<double>& H_Ph, const M<double>& Fs, const M<double>& CorrLinPhMinFreq,
                    const M<double>& CorrLinPhMaxFreq)
{
    MLIB_FUNCTION("CorrLinPh");
    const int l = H_Ph.numel();
    if (l == 0)
        return M<double>(0, 1);
    const double halfFs = Fs.scalar() / 2.0;
    // A minimum frequency below half a bin would round to bin 0: the fit starts at the first bin.
    auto bin = [&](double freq) {
        return static_cast<int>(std::clamp(std::round(freq * l / halfFs), 1.0, static_cast<double>(l)));
    };
    const int st = bin(CorrLinPhMinFreq.scalar());
    const int stop = bin(CorrLinPhMaxFreq.scalar());
    // The mean per-bin difference over the chosen bins. A pure 1 ms delay at Fs 48000 with l =
    // 1025 has a step of about -0.147 rad per bin.
    const double Grad = mean(gradient(H_Ph(Idx::range(st, stop)))).scalar();
    M<double> out(l, 1);
    const double* p = H_Ph.re();
    double* o = out.re();
    for (int k = 0; k < l; ++k)
        o[k] = p[k] - (k + 1) * Grad;
    return out;
}

M<double> SubtractDelay(const M<double>& H_Ph, const M<double>& Fs, const M<double>& DelayInMilliSek)
{
    MLIB_FUNCTION("SubtractDelay");
    const int l = H_Ph.numel();
    const double slope = pi * Fs.scalar() * (DelayInMilliSek.scalar() / 1000.0);
    M<double> out(l, 1);
    const double* p = H_Ph.re();
    double* o = out.re();
    for (int k = 0; k < l; ++k) {
        // One point has only the 0 Hz bin, where a delay has no phase.
        const double delayPhase = l > 1 ? -slope * k / (l - 1) : 0.0;
        o[k] = p[k] - delayPhase;
    }
    return out;
}
