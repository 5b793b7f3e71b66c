/*
 * Locates the wrapped-around start of a periodic impulse response and rotates data so that this
 * start is at sample 0. EnergyDetect measures how many trailing samples are louder than the quiet
 * part of the period. DetectStartAndShift refines that estimate against a noise level and a run of
 * quiet samples, then rotates with MovVectorLeft. Failures show a message box and return false.
 * BusyWait is an unrelated spinning delay.
 */
#include "engine/StartDetection.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <new>
#include <vector>

#include "mlib/MatrixError.h"
#include "platform/PromptService.h"

namespace {

template <class T>
bool rotateLeft(T* values, int count, int shift)
{
    // A negative shift becomes a right rotation. For example, count 10 and shift -3 rotate left by
    // 7.
    if (shift < 0)
        shift += count;
    // Shifts of count or more, shifts below -count and a null array are rejected before
    // std::rotate. Count 0 is always rejected.
    if (!values || shift < 0 || shift >= count) {
        AfxMessageBox("Error. The sound card delay is set longer than the length of the data.");
        return false;
    }
    std::rotate(values, values + shift, values + count);
    return true;
}

// Standard deviation (normalised by n - 1) of n values.
double deviation(const double* x, int n)
{
    // Fewer than two samples have no spread, which gives energy 0.
    if (n < 2)
        return 0.0;
    double mean = 0.0;
    for (int i = 0; i < n; ++i)
        mean += x[i];
    mean /= n;
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += (x[i] - mean) * (x[i] - mean);
    return std::sqrt(sum / (n - 1));
}

}  // namespace

bool MovVectorLeft(float* values, int count, int shift)
{
    return rotateLeft(values, count, shift);
}

bool MovVectorLeft(int* values, int count, int shift)
{
    return rotateLeft(values, count, shift);
}

int EnergyDetect(const mlib::M<double>& h, double limitFactor, int length, int step)
{
    MLIB_FUNCTION("EnergyDetect");
    // Requests longer than the data are cut to its element count. A step below 1 gives -max(step,
    // 0), so 0 for a non-positive step.
    length = std::min(length, h.numel());
    if (step < 1 || length < 1)
        return -std::max(step, 0);
    const double used = std::round(length / 2.0);
    // For 4096 samples and step 128, used is 2048 and windows is 16, covering the last half from
    // the end backwards.
    int windows = static_cast<int>(std::round(used / step));
    windows = std::min(windows, length / step);   // whole windows inside the data only
    if (windows < 1)
        return -step;

    std::vector<double> energy(static_cast<size_t>(windows));
    const double* x = h.re();
    for (int i = 1; i <= windows; ++i) {
        // Window i covers [length - i·step, length - (i-1)·step). Window 1 is the last step
        // samples.
        const int end = length - (i - 1) * step;   // one past the window, 0-based
        energy[static_cast<size_t>(i - 1)] = deviation(x + end - step, step);
    }
    // With limitFactor above 1 the quietest window is always below the limit, unless its energy is
    // exactly 0. Then nothing is below 0 and -step comes back.
    const double limit = *std::min_element(energy.begin(), energy.end()) * limitFactor;
    for (int i = 1; i <= windows; ++i)
        if (energy[static_cast<size_t>(i - 1)] < limit)
            return (i - 1) * step;
    return -step;
}

bool DetectStartAndShift(float* values, int count, int& start, double thresholdDb)
{
    MLIB_FUNCTION("DetectStartAndShift");
    constexpr int kStep = 128;
    constexpr int kTaken = 328;    // samples examined backwards from the end of the start
    constexpr int kNoise = 200;    // samples of the noise estimate
    constexpr int kRun = 10;       // quiet samples in a row
    if (!values || count < 1)
        return false;

    mlib::M<double> h;
    try {
        // Works on a double copy. The caller's float data is changed only by the final rotation.
        h = mlib::M<double>::fromData(count, 1, std::vector<double>(values, values + count));
    } catch (const std::bad_alloc&) {
        AfxMessageBox("Could not allocate memory for detection of start of impulse response.");
        return false;
    }
    const double* x = h.re();
    // The dB threshold becomes an amplitude factor: 6 dB is about 2.
    const int e = EnergyDetect(h, std::pow(10.0, thresholdDb / 20.0), count, kStep);

    // Noise level just before the samples that belong to the start; the window is kept inside
    // the data.
    const int noiseLength = std::min(kNoise, count);
    // For e = -128 (nothing found) the window starts at count - 200, the last 200 samples. It is
    // clamped so that all 200 indices stay inside the data.
    const int noiseFirst = std::clamp(count - e - kTaken, 0, count - noiseLength);
    double mean = 0.0;
    for (int i = 0; i < noiseLength; ++i)
        mean += x[noiseFirst + i];
    mean /= noiseLength;
    double spread = 0.0;
    for (int i = 0; i < noiseLength; ++i)
        spread = std::max(spread, std::fabs(x[noiseFirst + i] - mean));

    // Walk back from sample count - e' (periodic: sample count is sample 0) to the first run of
    // quiet samples; at most the data's length is taken.
    const int e1 = e >= kStep + 1 ? e - kStep : 0;
    const int taken = std::min(kTaken, count - e1);
    std::vector<double> v(static_cast<size_t>(std::max(taken, 0)));
    for (int i = 0; i < taken; ++i)
        v[static_cast<size_t>(i)] = std::fabs(x[(count - e1 - i) % count] - mean);
    // If no quiet run is found, the whole examined stretch counts as part of the start.
    int quiet = taken;
    for (int i = 0; i < taken; ++i) {
        // Near the end of v the run of 10 is cut short, so a short tail of quiet samples still
        // counts.
        const int last = std::min(i + kRun - 1, taken - 1);
        bool allQuiet = true;
        for (int k = i; k <= last && allQuiet; ++k)
            allQuiet = v[static_cast<size_t>(k)] < 3.0 * spread;
        if (allQuiet) {
            quiet = i;
            // If the sample ending the quiet run already exceeds the plain spread, the start is
            // moved one sample further back.
            if (i + kRun - 1 < taken - 1 && v[static_cast<size_t>(i + kRun - 1)] > spread)
                ++quiet;
            break;
        }
    }

    const int found = e1 + quiet;   // 0 .. count
    // For count 1000, e1 128 and quiet 20: found is 148 and the shift is 852, so the last 148
    // samples move to the front and start is 148. Found = 0 gives shift 0.
    const int shift = (count - found) % count;
    if (!MovVectorLeft(values, count, shift)) {
        // A failed rotation shows rotateLeft's own message first, then this one.
        AfxMessageBox("Error in MovVectorLeft");
        return false;
    }
    start = found % count;
    return true;
}

void BusyWait(int milliseconds)
{
    // Negative times wait 0 ms. The loop spins on the steady clock without sleeping, so it
    // occupies a core for the whole time.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(milliseconds, 0));
    while (std::chrono::steady_clock::now() < until) {
    }
}
