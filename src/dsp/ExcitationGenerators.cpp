/*
 * Fills caller-owned buffers and returns plain numbers, with no state shared between calls. The
 * sweep generator writes integer samples in place, and the index helper maps a harmonic of an
 * exponential sweep to a position in a circular impulse response.
 */
#include "dsp/ExcitationGenerators.h"

#include <algorithm>
#include <cmath>
#include <numbers>

int NextPow2Exponent(int n)
{
    // Guards log2, which has no finite value at 0 or below.
    if (n < 1)
        return 0;
    return static_cast<int>(std::ceil(std::log2(static_cast<double>(n))));
}

void SineTable(double amplitude, int count, double f, double fs, double* out)
{
    // The shortened constants are those the stored excitations were made with.
    const double phase = fs / f > 2.0 ? 0.0 : 1.57079632675;
    for (int i = 0; i < count; ++i)
        out[i] = amplitude * std::sin(i * f * 6.283185307 / fs + phase);
}

void GenerateSineSweep(int* out, bool exponential, double f1, double f2, double T, double amplitude, double fs,
                       bool taper, bool wholePeriods)
{
    const int N = static_cast<int>(T * fs + 0.5);
    if (N <= 0)
        return;
    if (wholePeriods) {
        const double D = N / fs;
        // round halves away from zero, as the runtime's round does
        const double P = std::round(D * (D * (f2 - f1) / T + 2.0 * f1) / 2.0);
        f2 = f1 + T * (2.0 * P - 2.0 * f1 * D) / (D * D);
    }
    const double pi = std::numbers::pi;
    const double R = std::log(f2 / f1) / T;
    for (int i = 0; i < N; ++i) {
        const double t = i / fs;
        const double phi =
            exponential ? 2.0 * pi * (f1 / R) * (std::exp(R * t) - 1.0) : pi * t * (2.0 * f1 + (f2 - f1) * t / T);
        out[i] = static_cast<int>(amplitude * std::sin(phi) + 0.5);
    }
    if (taper) {
        for (int i = 0; i < N; ++i) {
            const double x = (i - N / 2.0) / (0.4375 * N);
            out[i] = static_cast<int>(out[i] * std::exp(-std::pow(x, 12)));
        }
        return;
    }
    if (!wholePeriods) {
        // End on a zero crossing: clear the last half-wave that may be cut off.
        const bool lastPositive = out[N - 1] > 0;
        for (int i = N - 1; i >= 0 && (out[i] > 0) == lastPositive; --i)
            out[i] = 0;
    }
}

int SweepFrequencyToSample(int k, double f1, double f2, double T, int length, double fs, int start, bool backward)
{
    const int N = static_cast<int>(T * fs + 0.5);
    const double g = (f2 < f1 || f2 > fs / 2.0) ? fs / 2.0 : f2;
    // S is negative for k above 1: k = 2, f1 = 20, g = 20000, N = 48000 gives -4816.48 + 0.5,
    // truncated to -4815, so a forward index is start + length - 4815.
    const int S = static_cast<int>(std::log2(1.0 / k) / (std::log2(g / f1) / N) + 0.5);
    const int index = backward ? start - S : start + length + S;
    return std::min(index, length - 1);
}
