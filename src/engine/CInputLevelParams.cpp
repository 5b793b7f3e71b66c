/*
 * Converts dBFS levels into levels of a signal chain's physical unit and stores the chain's
 * calibration fields in setup files. A combined calibration uses one total conversion, plus the
 * mixer level when mixer-relative and plus the transducer unit's reference. A separate calibration
 * subtracts the amplifier gain and the transducer sensitivity from the sound card level. Both
 * paths add the sine rms term. WriteSetup and ReadSetup handle the fields in one fixed order that
 * must stay the same in both.
 */
#include "engine/CInputLevelParams.h"

#include <cmath>
#include <istream>
#include <ostream>

#include "core/InvalidConfigFileException.h"
#include "core/NameTables.h"
#include "core/SetupLines.h"
#include "platform/PromptService.h"

namespace {

// dBV to dBu: 20 log10(1 / 0.775).
constexpr double kDbuOverDbv = 2.2185;
// A full-scale sine has an rms of -3.0103 dB re full scale.
const double kSineRmsDb = -10.0 * std::log10(0.5);

// Pairs the bracketed unit text with the reference value that its dB levels are taken against.
struct UnitReference {
    const char* text;
    double reference;
};
constexpr UnitReference kUnits[] = {
    {"[Pa]", 2e-5},
    {"[m/s]", 1e-9},
    {"[m/s^2]", 1e-6},
    {"[N]", 1e-6},
};

}  // namespace

// transducerUnit is emptied, so GetReferenceDb finds no unit until one is set.
void CInputLevelParams::SetOwnerDefaults()
{
    preAmpUsed = true;
    useTransducer = true;
    combinedCalibration = true;
    totalConversion = 0.2;
    preampGain = 0.0;
    transducerSensitivity = 0.2;
    transducerUnit.Empty();
}

bool CInputLevelParams::GetReferenceDb(const CString& unit, double& referenceDb)
{
    for (const UnitReference& u : kUnits) {
        // A match at the first character is no unit: the bracket must follow a name.
        if (unit.Find(u.text) > 0) {
            // Example: Pa with 2e-5 gives 20 log10(2e-5), about -93.98 dB; the first unit found in
            // table order wins.
            referenceDb = 20.0 * std::log10(u.reference);
            return true;
        }
    }
    return false;
}

double CInputLevelParams::GetConversionDb() const
{
    double t;
    if (combinedCalibration) {
        t = totalConversion;
        if (mixerRelativelyCalibrated)
            t += mixerLevelAtCalibration;
        if (useTransducer) {
            // The sum is rounded to float precision before the unit reference is added.
            t = static_cast<double>(static_cast<float>(t));
            double ref = 0.0;
            if (GetReferenceDb(transducerUnit, ref))
                t += ref;
        }
    } else {
        // Example: sound card 10 dBV, amplifier 20 dB and sensitivity 50 give 10 - 20 - 20
        // log10(0.05) = 16.02, and adding 3.01 at the end gives 19.03.
        t = soundCardLevel - (preAmpUsed ? preampGain : 0.0) -
            (useTransducer ? 20.0 * std::log10(transducerSensitivity * 0.001) : 0.0);
    }
    // kSineRmsDb is +3.0103 dB (-10 log10 0.5) and is added on both paths.
    return t + kSineRmsDb;
}

CString CInputLevelParams::GetQuantityName() const
{
    if (!useTransducer)
        return VoltsUnit;
    // Any unit containing the force name maps to exactly that text; other units are cut to 10
    // characters.
    if (transducerUnit.Find("Force [N]") >= 0)
        return "Force [N]";
    return transducerUnit.Left(10);
}

double CInputLevelParams::GetLevelDisplayOffset(int mode, CString& label, bool mixerInputCalibrated) const
{
    // Without calibrated input gain steps, only dBFS is offered, whatever the mode.
    if (!mixerInputCalibrated) {
        label = "dBFS";
        return 0.0;
    }
    // A transducer in a combined calibration makes mode 1 show dBFS instead.
    if (mode == 1 && useTransducer && combinedCalibration)
        mode = 0;
    switch (mode) {
    case 0:
        label = "dBFS";
        return 0.0;
    case 1:
        label = "dBu";
        if (combinedCalibration)
            return totalConversion;
        // kDbuOverDbv turns the chain's dBV level into dBu.
        return soundCardLevel - (preAmpUsed ? preampGain : 0.0) + kDbuOverDbv;
    case 2:
        // An empty unit shows a message and returns 0 without setting label.
        if (transducerUnit.IsEmpty()) {
            AfxMessageBox("The Input Transducer unit is not specified");
            return 0.0;
        }
        label = "dB" + transducerUnit;
        if (combinedCalibration)
            return totalConversion;
        return soundCardLevel - (preAmpUsed ? preampGain : 0.0) -
               (useTransducer ? 20.0 * std::log10(transducerSensitivity * 0.001) : 0.0) + kDbuOverDbv;
    default:
        return 0.0;
    }
}

// ReadSetup reads the values back in this same order, so keys may only be added or moved in both
// places together.
bool CInputLevelParams::WriteSetup(std::ostream& os) const
{
    WriteSetupBool("InputLevelParams_bPreAmpGain", preAmpUsed, os);
    WriteSetupBool("InputLevelParams_bTransducerSensitivity", combinedCalibration, os);
    WriteSetupBool("InputLevelParams_bUseTransducer", useTransducer, os);
    WriteSetupDouble("InputLevelParams_dPreampGain", preampGain, os);
    WriteSetupDouble("InputLevelParams_dTotalConversion", totalConversion, os);
    WriteSetupDouble("InputLevelParams_dTransducerSensitivity", transducerSensitivity, os);
    WriteSetupString("InputLevelParams_strTransducerUnit", transducerUnit, os);
    WriteSetupBool("InputLevelParams_bCalibrateNotUsingMixer", mixerRelativelyCalibrated, os);
    WriteSetupDouble("InputLevelParams_dMixerLevel0dBMax", mixerLevelAtCalibration, os);
    WriteSetupDouble("InputLevelParams_dSoundCard", soundCardLevel, os);
    WriteSetupString("InputLevelParams_strSoundCardCalDate", soundCardCalDate, os);
    WriteSetupString("InputLevelParams_strTransducerCalDate", transducerCalDate, os);
    WriteSetupString("InputLevelParams_strTotalCalDate", totalCalDate, os);
    for (int i = 0; i < 3; ++i)
        WriteSetupDouble(CString::Formatted("InputLevelParams_dCalibratorFrequency%d", i),
                         calibratorFrequency[static_cast<size_t>(i)], os);
    for (int i = 0; i < 3; ++i)
        WriteSetupDouble(CString::Formatted("InputLevelParams_dCalibratorLevel%d", i),
                         calibratorLevel[static_cast<size_t>(i)], os);
    for (int i = 0; i < 3; ++i)
        WriteSetupBool(CString::Formatted("InputLevelParams_bCalibratorExternal%d", i),
                       calibratorExternal[static_cast<size_t>(i)], os);
    return os.good();
}

// The first invalid entry throws and makes the read fail; fields read before it keep their new
// values.
bool CInputLevelParams::ReadSetup(std::istream& is)
{
    try {
        preAmpUsed = ReadNextSetupBool(is);
        combinedCalibration = ReadNextSetupBool(is);
        useTransducer = ReadNextSetupBool(is);
        preampGain = ReadNextSetupDouble(is);
        totalConversion = ReadNextSetupDouble(is);
        transducerSensitivity = ReadNextSetupDouble(is);
        transducerUnit = ReadNextSetupString(is);
        mixerRelativelyCalibrated = ReadNextSetupBool(is);
        // The mixer level at calibration ties the calibration to the calibrated gain steps: with
        // them it stays valid in any session (the conversion adds it back); without them it means
        // nothing here.
        const double mixerLevel = ReadNextSetupDouble(is);
        // A non-finite stored level, or any level without a mixer-relative calibration, is stored
        // as 0.
        mixerLevelAtCalibration = mixerRelativelyCalibrated && std::isfinite(mixerLevel) ? mixerLevel : 0.0;
        soundCardLevel = ReadNextSetupDouble(is);
        soundCardCalDate = ReadNextSetupString(is);
        transducerCalDate = ReadNextSetupString(is);
        totalCalDate = ReadNextSetupString(is);
        // Calibrator values are narrowed from double to float.
        for (float& f : calibratorFrequency)
            f = static_cast<float>(ReadNextSetupDouble(is));
        for (float& f : calibratorLevel)
            f = static_cast<float>(ReadNextSetupDouble(is));
        for (size_t i = 0; i < calibratorExternal.size(); ++i)
            calibratorExternal[i] = ReadNextSetupBool(is);
    } catch (const InvalidConfigFileException&) {
        return false;
    }
    return true;
}
