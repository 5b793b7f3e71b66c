/*
 * Holds the arithmetic of the levels window without any window code. The meter scale is a cubic
 * spline through fixed dB marks, built once and then counted against for meter positions. Volumes
 * move between mixer values, slider positions and percentages through ClampVolume. One automatic
 * volume step is decided from the measured level, the target window and a round counter that the
 * caller keeps between calls.
 */
#include "engine/LevelsRules.h"

#include <algorithm>
#include <cmath>

#include "mlib/Interp.h"

namespace levels {

const std::array<double, kMeterSteps>& MeterScale()
{
    // Built on the first call only, by a lambda run in the static initialiser.
    static const std::array<double, kMeterSteps> scale = [] {
        static const double marks[15] = {-120, -96, -78, -60, -48, -36, -30, -24, -18, -15, -12, -9, -6, -3, 0};
        mlib::M<double> x(1, 15), y(1, 15), xi(1, kMeterSteps);
        for (int k = 1; k <= 15; ++k) {
            x(k) = k / 15.0;
            y(k) = marks[k - 1];
        }
        for (int j = 1; j <= kMeterSteps; ++j)
            xi(j) = j / static_cast<double>(kMeterSteps);
        const mlib::M<double> yi = mlib::spline(x, y, xi);
        std::array<double, kMeterSteps> s{};
        for (int j = 1; j <= kMeterSteps; ++j)
            s[j - 1] = yi(j);
        return s;
    }();
    return scale;
}

int MeterPosition(double levelDb)
{
    if (levelDb >= 0.0)
        return kMeterSteps;
    const auto& scale = MeterScale();
    // Counts entries below the level instead of searching, so the result does not rely on the
    // spline rising everywhere.
    return static_cast<int>(std::count_if(scale.begin(), scale.end(), [levelDb](double v) { return v < levelDb; }));
}

int ClampVolume(long long volume)
{
    return static_cast<int>(std::clamp<long long>(volume, 0, kMaxVolume));
}

int VolumeToSliderPosition(int volume)
{
    // Halves the volume onto the slider: 65535 gives position 0, the top, and 0 gives 32767.
    return kSliderTop - ClampVolume(volume) / 2;
}

int SliderPositionToVolume(int position)
{
    if (position <= 0)
        return kMaxVolume;
    // Positions past the bottom read as the bottom; position 100 gives 2 × 32667 = 65334.
    return ClampVolume(2LL * (kSliderTop - std::min(position, kSliderTop)));
}

CString FormatVolumePercent(int volume)
{
    const double percent = volume * 100.0 / kMaxVolume;
    // 65535 prints "100 %", while 32768 prints "50.0".
    if (percent > 99.95)
        return CString::Formatted("%.0f %%", percent);
    return CString::Formatted("%.1f", percent);
}

int PercentToVolume(double percent)
{
    if (!(percent > 0.0))
        return 0;
    // 50 % gives 32767.5, truncated to 32767.
    return ClampVolume(static_cast<long long>(std::min(percent * 655.35, 65535.0)));
}

int StepMixerPosition(int position, bool down)
{
    const double p = position <= 0 ? 1.0 : position;
    // Position 0 is treated as 1 so the logarithm stays finite.
    const double db = 20.0 * std::log10(p / 32768.0) + (down ? -0.25 : 0.25);
    long long next = static_cast<long long>(32768.0 * std::pow(10.0, db / 20.0));
    // The 50-count minimum makes low positions move: 100 stepped up gives about 103, raised to
    // 150.
    if (down)
        next = std::min<long long>(next, static_cast<long long>(p) - 50);
    else
        next = std::max<long long>(next, static_cast<long long>(p) + 50);
    return ClampVolume(next);
}

bool LookupMixerGainCalibration(const GainStepTable& table, double value, int step, double& gain, int& sliderValue)
{
    const int n = static_cast<int>(std::min(table.positions.size(), table.gains.size()));
    if (!table.calibrated || n == 0) {
        gain = 1000000.0;
        return false;
    }
    int d = n;
    for (int i = 1; i < n; ++i) {
        // Takes the first entry whose midpoint with the previous entry lies below the value. With
        // positions 30000, 20000 and 10000, a value of 16000 chooses entry 2.
        if (value > (table.positions[i - 1] + table.positions[i]) / 2.0) {
            d = i;
            break;
        }
    }
    // A positive step moves towards entry 1, the loud end, and is kept within the table.
    const int chosen = std::clamp(d - step, 1, n);
    gain = table.gains[chosen - 1];
    sliderValue = ClampVolume(static_cast<long long>(table.positions[chosen - 1]));
    return true;
}

AutoVolumeDecision DecideAutoVolumeStep(double level, int volume, double low, double high, int& roundsInside)
{
    AutoVolumeDecision r;
    // Stuck: louder is impossible at the top, softer is impossible at 0.
    const bool stuckLow = volume >= 65500 && level < low;
    // At volume 0 a level that is still too high cannot be helped, so the second phase is
    // cancelled.
    if (volume <= 0 && level >= high) {
        r.advice = "Warning. The input level is too high.\n\nThe gain must be decreased. To do this, reduce the number "
                   "in 'Output calibration level [dBFS]'.";
        r.cancelSecondPhase = true;
        roundsInside = 0;
        return r;
    }
    if (stuckLow)
        r.advice = CString::Formatted("Warning. Was not able to get optimal input signal.\n (%1.1f dB below max)", level);
    if (stuckLow || (level >= low && level <= high)) {
        // The first acceptance asks for one more round and the second finishes, resetting the
        // counter for the next use.
        if (roundsInside++ == 0) {
            r.action = AutoVolumeAction::AnotherRound;
            return r;
        }
        roundsInside = 0;
        r.action = AutoVolumeAction::Finished;
        return r;
    }
    roundsInside = 0;
    r.action = level > high ? AutoVolumeAction::StepDown : AutoVolumeAction::StepUp;
    return r;
}

}  // namespace levels
