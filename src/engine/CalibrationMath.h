#pragma once
// The numbers of an absolute level calibration: whether a calibration frequency can be measured
// at a sampling rate, the level and distortion of a recorded calibration sine, and the record
// values (sound card level, transducer sensitivity, total conversion) that follow from it and
// from what the user read off the calibrator, meter or generator. No windows: the calibration
// dialogs show the messages these return.
#include <vector>

#include "engine/CInputLevelParams.h"
#include "platform/CString.h"

namespace calibration {

// 20 log10(1/0.775): dBu above dBV.
constexpr double kDbuShift = 2.2185;

enum class FrequencyCheck { Ok, TooLow, TooHigh };
// Below fs/1000 the high-pass leaves nothing to measure; above fs/(2 sqrt 2) the octave band
// around the frequency would reach past fs/2 and its filter cannot be designed.
FrequencyCheck CheckCalibratorFrequency(double frequency, double samplingRate);
extern const char* const kFrequencyTooLow;
extern const char* const kFrequencyTooHigh;

struct MeasuredLevel {
    double level = 0.0;        // dB re a full-scale sine: 0 for a full-scale sine
    double distortion = 0.0;   // distortion plus noise, percent
    bool valid = false;        // false when the samples do not give a finite level
};
// samples in full-scale units (a full-scale sine has peak 1).
MeasuredLevel MeasureCalibrationLevel(const std::vector<double>& samples, double samplingRate, double frequency);
// The question asked when the distortion is above 1 percent.
CString HighDistortionQuestion(double distortion);

// What a procedure's result is computed from.
struct ResultInputs {
    bool outputChain = false;
    int procedure = 0;            // 0 sound card, 1 transducer, 2 combined
    bool externalMeter = false;   // the calibrator's second source (meter, generator, calibrator)
    bool dBu = false;             // the voltage reference shown is dBu
    bool transducer = false;      // "&Yes, transducer is connected"
    int unitEntry = 0;            // the transducer/unit list's entry
    CString unitText;             // its text
    double calibratorLevel = 0.0; // V: the number of the calibrator's level text
    double measuredLevel = 0.0;   // L
    double mixerOutput = 0.0;     // M: the calibrated mixer output volume (0 when not calibrated)
    double outputLevel = 0.0;     // c: the level the sound card played, dBFS (output chain)
    double soundCardLevel = 0.0;  // the record's sound card level, dBV (as stored, not as shown)
    double amplifierGain = 0.0;   // G, 0 when no amplifier is used
    const CInputLevelParams* inputChannel1 = nullptr;   // record 1
};
struct Result {
    bool ok = false;
    CString message;   // why not, when not ok
    double value = 0.0;   // shown in the dialog: S (with the dBu shift), the sensitivity or T
};
Result ComputeResult(const ResultInputs& in);

// The physical value of a level measured on input channel 1, in the unit (Pa, m/s, ...), from
// its record; false with the message when channel 1 cannot measure it.
bool ValueFromInputChannel1(const CInputLevelParams& record1, const CString& unitText, double level, double& value,
                            CString& message);

}  // namespace calibration
