#pragma once
// The absolute-level calibration of one signal chain (sound card, optional amplifier, optional
// transducer): turns a dBFS level into dB re the chain's physical unit and names the quantity
// it measures. Record 0 of the calibration object is the output chain, record n input channel n.
#include <array>
#include <iosfwd>

#include "platform/CString.h"

class CInputLevelParams {
public:
    CInputLevelParams() = default;
    virtual ~CInputLevelParams() = default;
    CInputLevelParams(const CInputLevelParams&) = default;
    CInputLevelParams& operator=(const CInputLevelParams&) = default;

    // The defaults the calibration object gives each of its records.
    void SetOwnerDefaults();

    // dB to add to a dBFS level for dB re one unit of the quantity (re 1 V without transducer).
    double GetConversionDb() const;
    // "[Volts]" without transducer, "Force [N]" for the force unit, else the unit's first 10
    // characters.
    CString GetQuantityName() const;
    // Offset and label of the levels window: mode 0 dBFS, 1 dBu, 2 the transducer's unit.
    // mixerInputCalibrated tells whether the input mixer gain steps are calibrated.
    double GetLevelDisplayOffset(int mode, CString& label, bool mixerInputCalibrated) const;

    bool WriteSetup(std::ostream& os) const;
    bool ReadSetup(std::istream& is);

    // 20 log10 of the reference value of the unit in the text (Pa, m/s, m/s^2, N); false when
    // the text names none of them.
    static bool GetReferenceDb(const CString& unit, double& referenceDb);

    bool preAmpUsed = false;
    bool useTransducer = false;
    double totalConversion = 0.0;     // dB
    double preampGain = 0.0;          // dB
    CString transducerUnit = "Pascal";
    double transducerSensitivity = 0.0;
    bool combinedCalibration = false;
    bool mixerRelativelyCalibrated = false;
    double mixerLevelAtCalibration = 0.0;   // dB re mixer maximum
    double soundCardLevel = 0.0;            // dBV of a full-scale sine
    CString soundCardCalDate;
    CString transducerCalDate;
    CString totalCalDate;
    std::array<float, 3> calibratorFrequency{1000.0f, 1000.0f, 1000.0f};
    std::array<float, 3> calibratorLevel{94.0f, 94.0f, 94.0f};
    std::array<bool, 3> calibratorExternal{};
};
