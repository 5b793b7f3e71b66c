#include "engine/CalibrationMath.h"

#include <algorithm>
#include <cmath>
#include <complex>

#include "dsp/BandFilter.h"
#include "engine/Emphasis.h"
#include "mlib/M.h"
#include "mlib/MatrixError.h"

namespace calibration {

const char* const kFrequencyTooLow =
    "Error. The calibration frequency in step 2 is too low to perform the calibration. Increase this number.";
const char* const kFrequencyTooHigh =
    "Error. The calibration frequency in step 2 is too high to perform the calibration. Decrease this number.";

namespace {

// The rms of a full-scale sine is -3.0103 dB re full scale.
const double kSineRmsDb = -10.0 * std::log10(0.5);

const char* const kNotFinite =
    "The calibration gave no valid number (the recorded level or the entered level is zero or missing). "
    "Check the connections and the entered level, and redo the calibration.";

double referenceOf(const CString& unit)
{
    double refDb = 0.0;
    return CInputLevelParams::GetReferenceDb(unit, refDb) ? std::pow(10.0, refDb / 20.0) : 1.0;
}

// A level in dB re the reference of the unit entry as a value in the unit.
double valueOfLevel(int unitEntry, double level)
{
    switch (unitEntry) {
    case 0: return std::pow(10.0, level / 20.0) * 2e-5;
    case 2: return std::pow(10.0, level / 20.0) * 1e-9;
    case 3:
    case 4: return std::pow(10.0, level / 20.0) * 1e-6;
    default: return level;
    }
}

// |B(e^jw)/A(e^jw)|^2 of a filter's coefficients.
double magnitudeSquaredAt(const mlib::M<double>& b, const mlib::M<double>& a, double w)
{
    const auto response = [w](const mlib::M<double>& c) {
        std::complex<double> sum = 0.0;
        for (int k = 0; k < c.numel(); ++k)
            sum += c.re()[k] * std::polar(1.0, -w * k);
        return sum;
    };
    return std::norm(response(b) / response(a));
}

}  // namespace

FrequencyCheck CheckCalibratorFrequency(double frequency, double samplingRate)
{
    if (!(frequency / samplingRate >= 0.001))
        return FrequencyCheck::TooLow;
    if (frequency > samplingRate / (2.0 * std::sqrt(2.0)))
        return FrequencyCheck::TooHigh;
    return FrequencyCheck::Ok;
}

MeasuredLevel MeasureCalibrationLevel(const std::vector<double>& samples, double samplingRate, double frequency)
{
    MeasuredLevel r;
    try {
        mlib::M<double> x = mlib::M<double>::fromCol(samples);
        mlib::M<double> a, unused, error;
        const mlib::M<double> b =
            FilterBSLPHP(x, mlib::M<double>(samplingRate), mlib::M<double>(frequency / 4.0), mlib::M<double>(1.0),
                         mlib::M<double>(6.0), mlib::M<double>(3.0), mlib::M<double>(0.0), mlib::M<double>(0.0), a,
                         unused, error);
        if (!error.isempty() && error(1) != 0)
            return r;
        ZeroPhaseFilter(b, a, x, false);
        // The rms runs over whole periods of the sine between the 1000 samples dropped at each
        // end: a part period would move the level by up to a few thousandths of a dB.
        const int n = x.numel();
        const double period = samplingRate / frequency;
        const double periods = std::floor((n - 1999) / period);
        const int used = static_cast<int>(std::lround(periods * period));
        if (periods >= 1 && used + 1999 < n)
            x = mlib::M<double>::fromCol(std::vector<double>(x.re(), x.re() + used + 1999));
        // The high-pass, applied forward and backward, takes |H(f)|^2 off the sine itself (0.002
        // dB at f with its corner at f/4): that known loss is given back.
        const double gain = magnitudeSquaredAt(b, a, 2.0 * 3.14159265358979323846 * frequency / samplingRate);
        const double band = BandRmsLevel(x, samplingRate, frequency, 1.0, 6, 1000) / gain;
        const double total = BandRmsLevel(x, samplingRate, frequency, 0.0, 6, 1000) / gain;
        r.level = 20.0 * std::log10(band) + kSineRmsDb;
        // Percent of the amplitude, as distortion plus noise is quoted (a power ratio would call 2 %
        // distortion 0.04 %).
        r.distortion = std::sqrt(std::max(total * total - band * band, 0.0)) / total * 100.0;
        r.valid = std::isfinite(r.level) && std::isfinite(r.distortion);
    } catch (const mlib::MatrixError&) {
        r.valid = false;
    }
    return r;
}

CString HighDistortionQuestion(double distortion)
{
    return CString::Formatted(
               "Warning! The distortion + noise may be too high to get an accurate calibration (%1.1f percent). This "
               "may be caused by\n\n1. The equipment is not properly connected. Please check this and that you are "
               "calibrating the correct channel.\n\n2. The level is too high. If you are using an external device, "
               "reduce its output level, otherwise try reducing the sound card output dBFS-gain (found under step 1. "
               "in the calibration dialog). You can also try to reduce the software mixer volume.",
               distortion) +
           "\n\nClick 'OK' to complete the calibration assuming this is correct.\nClick 'Cancel' to redo the "
           "calibration.";
}

bool ValueFromInputChannel1(const CInputLevelParams& record1, const CString& unitText, double level, double& value,
                            CString& message)
{
    if (!record1.useTransducer) {
        message = "You have chosen to use sound card to measure level. Make sure input channel 1 is calibrated for "
                  "the transducer you are using.";
        return false;
    }
    if (record1.transducerUnit != unitText) {
        message = "In this calibration mode, you must use the same transducer unit for input channel 1 as you use "
                  "for output.\nYou may go to Settings... and select 'use external meter' instead of using the sound "
                  "card to measure the level.";
        return false;
    }
    // The record's conversion turns a level re a full-scale sine into dB re one unit, in combined
    // and in individual calibration alike.
    value = std::pow(10.0, (level + record1.GetConversionDb() - kSineRmsDb) / 20.0);
    return true;
}

Result ComputeResult(const ResultInputs& in)
{
    Result r;
    const double R = in.dBu ? kDbuShift : 0.0;
    const double L = in.measuredLevel, V = in.calibratorLevel, M = in.mixerOutput, c = in.outputLevel;
    const bool throughInput1 = in.outputChain && !in.externalMeter;
    static const CInputLevelParams kNoRecord;
    const CInputLevelParams& record1 = in.inputChannel1 ? *in.inputChannel1 : kNoRecord;
    switch (in.procedure) {
    case 0:
        // The output chain's level is that of a full-scale output: the played level c is taken off.
        if (!in.outputChain)
            r.value = 20.0 * std::log10(V) - L + R;
        else if (in.externalMeter)
            r.value = 20.0 * std::log10(V) - M - c + R;
        else
            r.value = record1.soundCardLevel + L - M - c + R;
        break;
    case 1: {
        double P = 0.0;
        if (throughInput1) {
            if (!ValueFromInputChannel1(record1, in.unitText, L, P, r.message))
                return r;
        } else {
            P = valueOfLevel(in.unitEntry, V);
        }
        const double S = in.soundCardLevel;   // dBV, whatever reference is shown
        const double G = in.amplifierGain;
        r.value = in.outputChain ? P / std::pow(10.0, (S + G + M + c) / 20.0)
                                 : std::pow(10.0, (S + L - G) / 20.0) * 1000.0 / P;
        break;
    }
    default: {
        double P = 0.0;
        if (throughInput1) {
            if (in.transducer) {
                if (!ValueFromInputChannel1(record1, in.unitText, L, P, r.message))
                    return r;
                P /= referenceOf(in.unitText);
            } else if (record1.useTransducer) {
                r.message = "Calibration can not be performed in this mode. Input channel 1 is calibrated for using "
                            "transducer.";
                return r;
            } else {
                P = std::pow(10.0, (record1.soundCardLevel + L) / 20.0);
            }
        } else {
            P = in.transducer ? std::pow(10.0, V / 20.0) : V;
        }
        r.value = 20.0 * std::log10(P) - (in.outputChain ? M + c : L) + (in.transducer ? 0.0 : R);
        break;
    }
    }
    if (!std::isfinite(r.value)) {
        r.message = kNotFinite;
        return r;
    }
    r.ok = true;
    return r;
}

}  // namespace calibration
