#pragma once
// The rules behind the levels window, kept apart from the window so they run headless: the meter
// scale, volumes on sliders and in percent, the mixer step rule, the lookup in a calibrated
// gain-step table and the decision of one automatic volume step.
#include <array>
#include <vector>

#include "platform/CString.h"

namespace levels {

constexpr int kMeterSteps = 1200;
// A volume as the mixer takes it; stored files may hold 65536, but a volume set is 0..65535.
constexpr int kMaxVolume = 65535;
constexpr int kSliderTop = 32767;

// 1200 levels in dB: a not-a-knot cubic spline through the 15 scale marks (-120 ... 0 dB at
// k/15), sampled at j/1200. Made once.
const std::array<double, kMeterSteps>& MeterScale();
// The number of scale entries below the level (0..1200); 0 dB and above is 1200, the clip mark,
// since 0 dBFS is where a recording clips.
int MeterPosition(double levelDb);

// Volume 0..65535 on a slider of 0..32767 whose top (0) is loud, and back (the top reads 65535).
int VolumeToSliderPosition(int volume);
int SliderPositionToVolume(int position);
int ClampVolume(long long volume);
// "%.1f" of the percentage, or "%.0f %" above 99.95.
CString FormatVolumePercent(int volume);
// A typed percentage as a volume (x 655.35, 0..65535).
int PercentToVolume(double percent);

// One mixer step of 0.25 dB, at least 50 away from the position, limited to 0..65535.
int StepMixerPosition(int position, bool down);

// A calibrated gain-step table: slider positions and their gains in dB, falling from entry 1.
struct GainStepTable {
    bool calibrated = false;
    std::vector<double> positions;
    std::vector<double> gains;
};
// The gain step nearest to the value, moved by `step` entries towards louder (positive) or
// softer (negative); false (gain 1000000) when the side is not calibrated or the table is empty.
bool LookupMixerGainCalibration(const GainStepTable& table, double value, int step, double& gain, int& sliderValue);

// One step of the automatic input or output volume.
enum class AutoVolumeAction {
    AnotherRound,   // the level is right (or cannot get better): measure once more
    Finished,       // done; `advice` may hold a warning
    StepDown,       // one gain step down, then measure again
    StepUp,         // one gain step up, then measure again
};
struct AutoVolumeDecision {
    AutoVolumeAction action = AutoVolumeAction::Finished;
    CString advice;
    bool cancelSecondPhase = false;
};
// level: the measured level in dB; volume: the volume in question; low/high: the target window;
// roundsInside: how often the level was already accepted (the caller keeps it; reset on a step).
AutoVolumeDecision DecideAutoVolumeStep(double level, int volume, double low, double high, int& roundsInside);

}  // namespace levels
