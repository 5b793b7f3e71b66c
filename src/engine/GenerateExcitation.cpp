/*
 * Fills the engine's excitation buffer for a run. GenerateExcitation first settles the excitation
 * and signal type from the engine's mode (auto volume, level calibration, listening or the
 * settings' choice), stores them back in the engine and regenerates the sync sequence when
 * enabled. It then hands off to one generator, which writes the period into engine.excitation. The
 * generators share the period length, the playback format and the settings' output level, and
 * several record the amplitude they used in engine.excitationAmplitude. Samples become integers by
 * rounding and saturation to full scale; generators return 0 on success and 1 after a message, and
 * an unknown type also gives 1.
 */
#include "engine/GenerateExcitation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "core/CChannelInfo.h"
#include "core/CMeasFileIO.h"
#include "dsp/ExcitationGenerators.h"
#include "engine/CMeasurementEngine.h"
#include "engine/CMeasurementSettings.h"
#include "engine/MLSSequence.h"
#include "mlib/Filter.h"
#include "mlib/MatrixError.h"
#include "mlib/Numerics.h"
#include "platform/CLocaleNumber.h"
#include "platform/PromptService.h"

namespace {

// The period the generators may fill: the sequence length, at most the buffer.
int periodLength(const CMeasurementEngine& engine)
{
    // Clamped to int range so the buffer size compares with the int sequence length; a negative
    // sequence length gives 0.
    const int room = static_cast<int>(std::min<size_t>(engine.excitation.size(), 0x7fffffff));
    return std::max(0, std::min(engine.sequenceLength, room));
}

// The run's playback rate; before a run has set it, the rate of the settings.
double runRate(const CMeasurementEngine& engine)
{
    if (engine.playbackFormat.samplesPerSec > 0)
        return engine.playbackFormat.samplesPerSec;
    // Truncated toward zero like the rate in GenerateSweep, e.g. 44100.7 gives 44100.
    return std::trunc(GetMeasSamplingRate());
}

double amplitudeOf(int bits, double levelDb)
{
    // levelDb is relative to full scale: 0 dB gives full scale, -6 dB about 0.501 of it.
    return CMeasurementEngine::FullScale(bits) * std::pow(10.0, levelDb / 20.0);
}

// A frequency text read as a number (written in the C locale, so read in it too); not a
// number when it holds none.
double parseFrequency(const CString& text)
{
    const char* s = text.c_str();
    char* end = nullptr;
    const double v = StrtodC(s, &end);
    // end == s means no number was read at the start of the text; GenerateSinusoid turns the NaN
    // into 1000 Hz.
    return end == s ? std::nan("") : v;
}

// out[i] = x[i] / divisor * amplitude, rounded and saturated; a zero divisor gives silence.
void scaleInto(const double* x, int count, double divisor, double amplitude, int fullScale, int* out)
{
    // Zero, infinite or NaN divisors all give silence; the NaN case is caught by isfinite, e.g. an
    // all-zero file has peak 0 and plays nothing.
    if (!(divisor != 0.0) || !std::isfinite(divisor)) {
        std::fill(out, out + count, 0);
        return;
    }
    for (int i = 0; i < count; ++i)
        out[i] = SaturateSample(std::round(x[i] / divisor * amplitude), fullScale);
}

double largestValue(const double* x, int count)
{
    // Starts at -HUGE_VAL so an all-negative signal still yields its largest value; with no
    // samples it stays -HUGE_VAL, which scaleInto turns into silence.
    double m = -HUGE_VAL;
    for (int i = 0; i < count; ++i)
        if (x[i] > m)
            m = x[i];
    return m;
}

double largestMagnitude(const double* x, int count)
{
    double m = 0.0;
    for (int i = 0; i < count; ++i)
        m = std::max(m, std::fabs(x[i]));
    return m;
}

// White or pink noise: the same draws every run, scaled by the largest value (not magnitude), so
// that the positive peak is the amplitude; the negative side is saturated.
void generateNoise(int bits, int* out, int count, bool pink)
{
    CMeasurementEngine& engine = CMeasurementEngine::Instance();
    const CMeasurementSettings& settings = CMeasurementSettings::Current();
    const double amplitude = amplitudeOf(bits, settings.GetOutputLevel(engine.signalType));
    engine.excitationAmplitude = amplitude;
    // The amplitude is recorded even when there is no buffer to fill.
    if (!out || count <= 0)
        return;
    // Resetting the normal generator to state 0 before each draw is what makes every run draw the
    // same noise.
    mlib::randn("state", mlib::M<double>(0.0));
    mlib::M<double> x = mlib::randn(mlib::M<double>(count), mlib::M<double>(1));
    if (pink) {
        mlib::M<double> a, b;
        // The pink filter is applied with mlib::filter directly, not through the periodic padding
        // of FilterPrePostPad.
        GetPinkFilterCoefficients(a, b);
        x = mlib::filter(b, a, x);
    }
    scaleInto(x.re(), count, largestValue(x.re(), count), amplitude, CMeasurementEngine::FullScale(bits), out);
}

}  // namespace

int SaturateSample(double value, int fullScale)
{
    // NaN gives 0, values at or past plus or minus fullScale are clamped and the rest truncate
    // toward zero, e.g. 12.9 gives 12, which is why callers round first.
    if (std::isnan(value))
        return 0;
    const double limit = fullScale;
    if (value >= limit)
        return fullScale;
    if (value <= -limit)
        return -fullScale;
    return static_cast<int>(value);
}

double GetMeasSamplingRate()
{
    return CMeasurementSettings::Current().samplingRate;
}

bool GetPinkFilterCoefficients(mlib::M<double>& a, mlib::M<double>& b)
{
    a = mlib::M<double>::fromCol({1.0, -2.47930908, 1.98501285363969, -0.50560043002529});
    // g = 10^-0.5 lowers the numerator, and so the pink filter's gain, by 10 dB.
    const double g = std::pow(10.0, -0.5);
    b = mlib::M<double>::fromCol({g, -1.89404297 * g, 0.95856415628175 * g, -0.06213200352617 * g});
    return true;
}

void GenerateWhiteNoise(int bits, int* out, int count)
{
    MLIB_FUNCTION("GenerateWhiteNoise");
    generateNoise(bits, out, count, false);
}

void GeneratePinkNoise(int bits, int* out, int count)
{
    MLIB_FUNCTION("GeneratePinkNoise");
    generateNoise(bits, out, count, true);
}

int GenerateSweep(int bits, int* out, bool forSync, int capacity)
{
    MLIB_FUNCTION("GenerateSweep");
    CMeasurementEngine& engine = CMeasurementEngine::Instance();
    const CMeasurementSettings& settings = CMeasurementSettings::Current();
    const double fs = std::trunc(GetMeasSamplingRate());

    // In a level test the sweep lasts one period, e.g. 65536 samples at 48000 Hz give T = 1.365 s;
    // otherwise the settings' duration is used.
    double T = engine.levelTest ? engine.sequenceLength / fs : settings.sweepDuration;
    const double amplitude = amplitudeOf(bits, settings.GetOutputLevel(engine.signalType));
    engine.excitationAmplitude = amplitude;
    // Written as a negated comparison so that a NaN end frequency is refused as well.
    if (!(settings.endFrequency <= fs / 2)) {
        AfxMessageBox("Reduce the upper sine sweep frequency");
        return 1;
    }

    double samples = std::trunc(fs * T + 0.5);
    // The sync sweep always has kSyncLength samples whatever the settings say; T is recomputed
    // from that length and capacity raised to it so it is never cut.
    if (forSync) {
        samples = CMeasurementEngine::kSyncLength;
        T = samples / fs;
        capacity = CMeasurementEngine::kSyncLength;
    }
    if (!out || !(samples >= 1.0) || samples > 0x7fffffff)
        return 0;
    const int N = static_cast<int>(samples);
    const bool exponential = settings.sweepSpeed != 0;
    const auto generate = [&](int* into) {
        GenerateSineSweep(into, exponential, settings.startFrequency, settings.endFrequency, T, amplitude, fs,
                          settings.sweepFade, false);
        if (settings.sweepInvert)
            std::reverse(into, into + N);
    };
    // A negative capacity means no limit.
    if (capacity < 0 || N <= capacity) {
        generate(out);
        return 0;
    }
    // A sweep longer than the period: only its start fits.
    std::vector<int> whole(static_cast<size_t>(N));
    generate(whole.data());
    std::copy(whole.begin(), whole.begin() + capacity, out);
    return 0;
}

int GenerateSinusoid(CWnd* /*owner*/, double* frequency)
{
    MLIB_FUNCTION("GenerateSinusoid");
    CMeasurementEngine& engine = CMeasurementEngine::Instance();
    const CMeasurementSettings& settings = CMeasurementSettings::Current();
    double f = frequency ? *frequency : std::nan("");
    // A missing, negative, NaN or infinite frequency falls back to 1000 Hz.
    if (!(f >= 0.0) || !std::isfinite(f))
        f = 1000.0;

    // A whole number k of cycles in the period: f' = k fs / n. Computed from k directly, so
    // that 0 Hz gives k = 0 and a silent period rather than 0 / 0.
    const int n = periodLength(engine);
    const double fs = runRate(engine);
    double k = 0.0;
    if (n > 0 && fs > 0.0)
        k = std::trunc(n * f / fs + 0.5);
    const double fAdjusted = n > 0 ? k * fs / n : 0.0;
    if (frequency)
        *frequency = fAdjusted;

    double level;
    if (engine.levelCalibration)
        level = settings.calibratorOutputLevel;
    else if (engine.AutoVolume())
        level = std::clamp(settings.gainStepOutputCalibrationLevel, -70.0, 0.0);
    else
        level = settings.GetOutputLevel(engine.signalType);
    // Levels are capped at 0 dB, so the amplitude a is at most full scale.
    if (level >= 0.0)
        level = 0.0;
    const int fullScale = CMeasurementEngine::FullScale(engine.playbackFormat.bitsPerSample);
    const double a = std::pow(10.0, level / 20.0) * fullScale;

    // An empty period writes nothing, though the adjusted frequency, 0 when n is 0, has already
    // been handed back.
    if (n == 0)
        return 0;
    std::vector<double> table;
    try {
        table.resize(static_cast<size_t>(n));
    } catch (const std::bad_alloc&) {
        AfxMessageBox("Could not allocate memory for data in performing deconvolutons");
        return 1;
    }
    SineTable(a, n, fAdjusted, fs, table.data());
    int* out = engine.excitation.data();
    for (int i = 0; i < n; ++i)
        out[i] = SaturateSample(std::trunc(table[static_cast<size_t>(i)] + 0.5), fullScale);
    return 0;
}

int GenerateFromFile(CWnd* /*owner*/)
{
    MLIB_FUNCTION("GenerateFromFile");
    CMeasurementEngine& engine = CMeasurementEngine::Instance();
    const CMeasurementSettings& settings = CMeasurementSettings::Current();
    const CString& path = settings.excitationFilePath;

    std::vector<float> samples;
    CChannelInfo record;
    CString comment;
    if (!CMeasFileIO::Instance().ReadFile(path, samples, 0, record, comment)) {
        CString text;
        text.Format("Could not open the excitation file: '%s'.\nPlease make sure the excitation file exists...",
                    path.c_str());
        AfxMessageBox(text);
        return 1;
    }
    const int bits = engine.playbackFormat.bitsPerSample;
    const double amplitude = amplitudeOf(bits, settings.GetOutputLevel(engine.signalType));
    engine.excitationAmplitude = amplitude;

    const int n = periodLength(engine);
    const long long length = static_cast<long long>(samples.size());
    // Only a warning: the run goes on with the first n samples of the file.
    if (length > engine.sequenceLength) {
        CString text;
        text.Format("The excitation file length %d is longer than the length\n given in "
                    "'Measurement->Settings...'.%d.\nTavelo is trunkating the file size.",
                    static_cast<int>(std::min<long long>(length, 0x7fffffff)), engine.sequenceLength);
        AfxMessageBox(text);
    }
    const int used = static_cast<int>(std::min<long long>(length, n));
    std::vector<double> x(samples.begin(), samples.begin() + used);
    double peak = 0.0;
    // The peak is taken over the whole file, not only the part used, so a truncated file keeps the
    // scale of the full file.
    for (float v : samples)
        peak = std::max(peak, std::fabs(static_cast<double>(v)));
    int* out = engine.excitation.data();
    scaleInto(x.data(), used, peak, amplitude, CMeasurementEngine::FullScale(bits), out);
    // Zero-fills the rest of the period when the file is shorter than it.
    std::fill(out + used, out + n, 0);
    return 0;
}

int GenerateFromMeasurement(CWnd* /*owner*/)
{
    MLIB_FUNCTION("GenerateFromMeasurement");
    CMeasurementEngine& engine = CMeasurementEngine::Instance();
    const CMeasurementSettings& settings = CMeasurementSettings::Current();
    mlib::M<double> x;
    // A missing callback or a failed fetch leaves an empty signal and so an all-zero period.
    if (!settings.windowedTimeData || !settings.windowedTimeData(x))
        x = mlib::M<double>();
    const int n = periodLength(engine);
    const int used = std::min(n, x.numel());
    const int fullScale = CMeasurementEngine::FullScale(engine.playbackFormat.bitsPerSample);
    int* out = engine.excitation.data();
    // Scaled by the largest magnitude of all fetched samples to full scale itself, so the peak
    // reaches plus or minus fullScale when it falls inside the used part.
    scaleInto(x.re(), used, largestMagnitude(x.re(), x.numel()), fullScale, fullScale, out);
    std::fill(out + used, out + n, 0);
    return 0;
}

void GenerateSyncSequence(CWnd* owner)
{
    MLIB_FUNCTION("GenerateSyncSequence");
    CMeasurementEngine& engine = CMeasurementEngine::Instance();
    if (!CMeasurementSettings::Current().useMlsAsSync)
        return;
    MLS_ShiftRegCond(owner, CMeasurementEngine::kSyncOrder, true);
    if (engine.syncBuffer.size() >= static_cast<size_t>(CMeasurementEngine::kSyncLength))
        GenerateSweep(engine.playbackFormat.bitsPerSample, engine.syncBuffer.data(), true);
}

int GenerateExcitation(CWnd* owner)
{
    MLIB_FUNCTION("GenerateExcitation");
    CMeasurementEngine& engine = CMeasurementEngine::Instance();
    CMeasurementSettings& settings = CMeasurementSettings::Current();

    int type = engine.excitationType;
    int signal = engine.signalType;
    // Precedence: auto volume first, then the normal run with the settings' type and the engine's
    // signal type, then listening, then level calibration, where an input-chain calibration with
    // an external meter plays nothing (type 2) and otherwise a sine (6).
    if (engine.AutoVolume()) {
        type = 6;
        signal = 6;
    } else if (!engine.levelCalibration && !engine.listen) {
        type = settings.excitationType;
    } else if (engine.listen) {
        type = 7;
        signal = 7;
    } else {
        type = settings.calibratesInputChain && settings.calibratorExternalMeter ? 2 : 6;
        signal = 6;
    }
    engine.excitationType = type;
    engine.signalType = signal;

    GenerateSyncSequence(owner);

    // Without generator output the signal type is still generated, so that an external source
    // has a reference excitation.
    const int generated = type == 2 ? signal : type;
    const int bits = engine.playbackFormat.bitsPerSample;
    const int n = periodLength(engine);
    int* buffer = engine.excitation.data();
    switch (generated) {
    case 0:
        return GenerateSweep(bits, buffer, false, n);
    case 1:
        // "Invert output signal" is applied once, when the buffers are written for playback;
        // the sequence itself keeps its polarity.
        return GenerateMLSExcitation(owner, engine.positivePeak, engine.negativePeak);
    case 2:
        std::fill(buffer, buffer + n, 0);
        return 0;
    case 3:
        return GenerateFromFile(owner);
    case 4:
        GeneratePinkNoise(bits, buffer, n);
        return 0;
    case 5:
        GenerateWhiteNoise(bits, buffer, n);
        return 0;
    case 6: {
        // The frequency text of the active mode is parsed, snapped to whole cycles by
        // GenerateSinusoid and written back with two decimals even when generation fails, e.g.
        // 1000 becomes 999.76 in the example above.
        CString& text = engine.levelCalibration ? settings.calibratorFrequencyText
                        : engine.AutoVolume()   ? settings.autoVolumeFrequencyText
                                                : settings.sineFrequencyText;
        double f = parseFrequency(text);
        const int result = GenerateSinusoid(owner, &f);
        text.Format("%3.2f", f);
        return result;
    }
    case 7:
        return GenerateFromMeasurement(owner);
    default:
        return 1;
    }
}
