// The excitation generators: whole-period sinusoids, sweeps within the period, noise that repeats
// and stays inside the sample range, the pink filter against scipy, file and listen excitations,
// and the choice of excitation by run mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "EngineFixture.h"
#include "mlib/CommaLocale.h"
#include "core/CChannelInfo.h"
#include "engine/GenerateExcitation.h"
#include "engine/MLSSequence.h"
#include "core/SaveMeasurementFile.h"
#include "mlib/Fourier.h"
#include "mlib/M.h"
#include "mlib/Numerics.h"

namespace {
namespace TAVELO_UNITY_ID {

class GenerateExcitationTest : public EngineFixture {
protected:
    // The run state as the initialisation leaves it for a period of n samples.
    void prepare(int n, int bits = 16, int signal = 6)
    {
        engine().Reset();
        settings().samplingRate = 48000.0f;
        settings().signalType = signal;
        settings().excitationType = signal;
        engine().signalType = signal;
        engine().excitationType = signal;
        engine().sequenceLength = n;
        engine().excitation.assign(static_cast<size_t>(n), 0);
        engine().playbackFormat.samplesPerSec = 48000;
        engine().playbackFormat.bitsPerSample = static_cast<uint16_t>(bits);
        const int P = CMeasurementEngine::FullScale(bits);
        engine().positivePeak = P / 2;
        engine().negativePeak = -P / 2;
    }

    const std::vector<int>& out() const { return engine().excitation; }

    // |X(k)|^2 of the excitation, k = 0 .. n/2.
    std::vector<double> power() const
    {
        std::vector<double> x(out().begin(), out().end());
        const mlib::M<double> X = mlib::fft(mlib::M<double>::fromCol(x));
        std::vector<double> p(x.size() / 2 + 1);
        for (size_t k = 0; k < p.size(); ++k)
            p[k] = std::norm(X.c(static_cast<int>(k) + 1));
        return p;
    }

    static std::string scratch(const char* name)
    {
        const std::filesystem::path dir = std::filesystem::path(TAVELO_TEST_SCRATCH) / "excitation";
        std::filesystem::create_directories(dir);
        return (dir / name).string();
    }
};

TEST_F(GenerateExcitationTest, SinusoidHasWholeCyclesInThePeriod)
{
    prepare(16384);
    settings().outputLevel[6] = -6.0;
    settings().sineFrequencyText = "1000";
    ASSERT_EQ(GenerateExcitation(nullptr), 0);
    EXPECT_EQ(settings().sineFrequencyText, "999.02");

    double f = 1000.0;
    EXPECT_EQ(GenerateSinusoid(nullptr, &f), 0);
    EXPECT_DOUBLE_EQ(f, 999.0234375);   // 341 cycles: 341 * 48000 / 16384

    // A whole number of cycles leaves no leakage: everything lies in bin 341.
    const std::vector<double> p = power();
    const size_t peak = static_cast<size_t>(std::max_element(p.begin(), p.end()) - p.begin());
    EXPECT_EQ(peak, 341u);
    double rest = 0.0;
    for (size_t k = 0; k < p.size(); ++k)
        if (k != 341)
            rest += p[k];
    EXPECT_LT(rest / p[341], 1e-8);
    const double a = std::pow(10.0, -6.0 / 20.0) * 32767;
    EXPECT_NEAR(*std::max_element(out().begin(), out().end()), a, 1.0);
    EXPECT_DOUBLE_EQ(engine().excitationAmplitude, 1.0);   // the sinusoid leaves it alone
}

TEST_F(GenerateExcitationTest, SinusoidFrequencyCorrections)
{
    struct Case {
        const char* text;
        const char* written;
        bool silent;
    };
    const Case cases[] = {
        {"0", "0.00", true},          // k = 0: a silent period, not 0 / 0
        {"1", "0.00", true},          // below fs / (2 n)
        {"-5", "999.02", false},      // negative: 1000 Hz
        {"abc", "999.02", false},     // no number: 1000 Hz
        {"24000", "24000.00", false}, // half the rate: the table starts at its peak
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        prepare(16384);
        settings().sineFrequencyText = c.text;
        ASSERT_EQ(GenerateExcitation(nullptr), 0);
        EXPECT_EQ(settings().sineFrequencyText, c.written);
        const bool silent = std::all_of(out().begin(), out().end(), [](int v) { return v == 0; });
        EXPECT_EQ(silent, c.silent);
    }
}

// The frequency text is written with a decimal point and must read back with it whatever the
// process locale: "1.5" read as 1 would fall below fs / (2 n) and give a silent period.
TEST_F(GenerateExcitationTest, SinusoidFrequencyTextIsReadWithADecimalPoint)
{
    const CommaLocale german;
    if (!german.active())
        GTEST_SKIP() << "no de_DE locale on this machine";
    prepare(16384);
    settings().sineFrequencyText = "1.5";
    ASSERT_EQ(GenerateExcitation(nullptr), 0);
    EXPECT_EQ(settings().sineFrequencyText, "2.93");
    EXPECT_FALSE(std::all_of(out().begin(), out().end(), [](int v) { return v == 0; }));
}

TEST_F(GenerateExcitationTest, SinusoidLevelAndTextByRunMode)
{
    prepare(4800);
    settings().outputLevel[6] = -20.0;
    settings().calibratorOutputLevel = 3.0;   // 0 dBFS or more is used as 0
    settings().calibratorFrequencyText = "1000";
    engine().levelCalibration = true;
    ASSERT_EQ(GenerateExcitation(nullptr), 0);
    EXPECT_EQ(engine().excitationType, 6);
    EXPECT_EQ(settings().calibratorFrequencyText, "1000.00");
    EXPECT_EQ(*std::max_element(out().begin(), out().end()), 32767);

    prepare(4800);
    engine().autoOutputVolume = true;
    settings().gainStepOutputCalibrationLevel = -90.0;   // read as -70
    settings().autoVolumeFrequencyText = "500";
    ASSERT_EQ(GenerateExcitation(nullptr), 0);
    EXPECT_EQ(settings().autoVolumeFrequencyText, "500.00");
    EXPECT_NEAR(*std::max_element(out().begin(), out().end()), std::pow(10.0, -70.0 / 20.0) * 32767, 1.0);
}

TEST_F(GenerateExcitationTest, ExternalSourceStillGetsItsReference)
{
    // Level calibration of an input chain with an external source: no output, but the sinusoid
    // is generated as the reference.
    prepare(4800);
    engine().levelCalibration = true;
    settings().calibratesInputChain = true;
    settings().calibratorExternalMeter = true;
    ASSERT_EQ(GenerateExcitation(nullptr), 0);
    EXPECT_EQ(engine().excitationType, 2);
    EXPECT_EQ(engine().signalType, 6);
    EXPECT_GT(*std::max_element(out().begin(), out().end()), 0);

    // No output with signal type "none": zeros.
    prepare(4800, 16, 2);
    std::fill(engine().excitation.begin(), engine().excitation.end(), 7);
    ASSERT_EQ(GenerateExcitation(nullptr), 0);
    EXPECT_TRUE(std::all_of(out().begin(), out().end(), [](int v) { return v == 0; }));
}

TEST_F(GenerateExcitationTest, MlsIsInvertedOnlyWhenWritten)
{
    // The playback negates the buffer when "Invert output signal" is set; the generator must not
    // invert as well, or the sequence would be played with its own polarity.
    prepare(1023, 16, 1);
    ASSERT_EQ(GenerateExcitation(nullptr), 0);
    const std::vector<int> plain = out();
    settings().invertOutput = true;
    ASSERT_EQ(GenerateExcitation(nullptr), 0);
    EXPECT_EQ(out(), plain);

    // A zero bit plays the positive peak, a one bit the negative one.
    std::vector<int> bits(1023);
    ASSERT_TRUE(MLS_GenerateSequence(bits.data(), 10, engine().mainTaps.count, 1, 0, false));
    for (size_t k = 0; k < bits.size(); ++k)
        ASSERT_EQ(plain[k], bits[k] ? engine().negativePeak : engine().positivePeak) << k;
}

TEST_F(GenerateExcitationTest, SweepChecksAndPlacement)
{
    prepare(65536, 16, 0);
    settings().sweepDuration = 0.5;
    settings().startFrequency = 20.0;
    settings().endFrequency = 20000.0;
    settings().outputLevel[0] = -3.0;
    ASSERT_EQ(GenerateExcitation(nullptr), 0);
    EXPECT_NEAR(engine().excitationAmplitude, 32767 * std::pow(10.0, -3.0 / 20.0), 1e-9);
    const std::vector<int> forward = out();
    // 24000 samples of sweep, then the silence of the period.
    EXPECT_TRUE(std::all_of(forward.begin() + 24000, forward.end(), [](int v) { return v == 0; }));
    EXPECT_GT(*std::max_element(forward.begin(), forward.begin() + 24000), 32767 * 0.7);

    settings().sweepInvert = true;
    ASSERT_EQ(GenerateExcitation(nullptr), 0);
    std::vector<int> reversed(forward.begin(), forward.begin() + 24000);
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_TRUE(std::equal(reversed.begin(), reversed.end(), out().begin()));

    settings().endFrequency = 24001.0;
    prompts.clear();
    EXPECT_EQ(GenerateExcitation(nullptr), 1);
    EXPECT_EQ(texts(), std::vector<std::string>{"Reduce the upper sine sweep frequency"});
}

TEST_F(GenerateExcitationTest, SweepLongerThanThePeriodStaysInside)
{
    prepare(1000, 16, 0);
    settings().sweepDuration = 1.0;   // 48000 samples
    ASSERT_EQ(GenerateExcitation(nullptr), 0);
    EXPECT_EQ(out().size(), 1000u);
    std::vector<int> whole(48000);
    ASSERT_EQ(GenerateSweep(16, whole.data(), false), 0);
    EXPECT_TRUE(std::equal(out().begin(), out().end(), whole.begin()));

    // In level test the sweep lasts exactly one period.
    prepare(4096, 16, 0);
    engine().levelTest = true;
    ASSERT_EQ(GenerateExcitation(nullptr), 0);
    int last = 0;
    for (int i = 0; i < 4096; ++i)
        if (out()[static_cast<size_t>(i)] != 0)
            last = i;
    EXPECT_GT(last, 4000);   // only the cut back to the last sign change is silent
}

TEST_F(GenerateExcitationTest, NoiseRepeatsAndStaysInTheSampleRange)
{
    for (int bits : {16, 24, 32}) {
        for (int type : {4, 5}) {
            SCOPED_TRACE(std::to_string(bits) + " bits, type " + std::to_string(type));
            prepare(65536, bits, type);
            settings().outputLevel[static_cast<size_t>(type)] = 0.0;
            ASSERT_EQ(GenerateExcitation(nullptr), 0);
            const std::vector<int> first = out();
            std::fill(engine().excitation.begin(), engine().excitation.end(), 0);
            ASSERT_EQ(GenerateExcitation(nullptr), 0);
            EXPECT_EQ(out(), first);

            const int P = CMeasurementEngine::FullScale(bits);
            EXPECT_DOUBLE_EQ(engine().excitationAmplitude, P);
            // Scaled by the largest value: the positive peak is the full scale; the negative
            // side is saturated instead of passing the range.
            EXPECT_EQ(*std::max_element(first.begin(), first.end()), P);
            EXPECT_GE(*std::min_element(first.begin(), first.end()), -P);
        }
    }
}

TEST_F(GenerateExcitationTest, NoiseWithALargerNegativeExtremeSaturates)
{
    // The first 16 draws of the generator reach further below zero than above it, so their
    // scaling by the largest value would pass the negative end of the range (and wrap when
    // written, or overflow an int at 32 bits).
    mlib::randn("state", mlib::M<double>(0.0));
    const mlib::M<double> draws = mlib::randn(mlib::M<double>(16), mlib::M<double>(1));
    const auto [lo, hi] = std::minmax_element(draws.re(), draws.re() + 16);
    ASSERT_GT(-*lo, *hi);
    for (int bits : {16, 32}) {
        prepare(16, bits, 5);
        settings().outputLevel[5] = 0.0;
        ASSERT_EQ(GenerateExcitation(nullptr), 0);
        const int P = CMeasurementEngine::FullScale(bits);
        EXPECT_EQ(*std::max_element(out().begin(), out().end()), P);
        EXPECT_EQ(*std::min_element(out().begin(), out().end()), -P);
        for (int i = 0; i < 16; ++i)
            if (draws.re()[i] > -*hi) {
                EXPECT_EQ(out()[static_cast<size_t>(i)], static_cast<int>(std::round(draws.re()[i] / *hi * P))) << i;
            }
    }
}

TEST_F(GenerateExcitationTest, PinkFilterMatchesScipy)
{
    mlib::M<double> a, b;
    ASSERT_TRUE(GetPinkFilterCoefficients(a, b));
    ASSERT_EQ(a.numel(), 4);
    ASSERT_EQ(b.numel(), 4);
    std::ifstream in(std::string(TAVELO_TEST_DATA) + "/engine/pink_filter_response.txt");
    ASSERT_TRUE(in);
    std::string line;
    int rows = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        double f = 0, db = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "%lf %lf", &f, &db), 2);
        const std::complex<double> z = std::polar(1.0, -2.0 * M_PI * f / 48000.0);   // z^-1
        std::complex<double> num = 0, den = 0, zk = 1;
        for (int k = 1; k <= 4; ++k, zk *= z) {
            num += b(k) * zk;
            den += a(k) * zk;
        }
        EXPECT_NEAR(20.0 * std::log10(std::abs(num / den)), db, 1e-9) << f;
        ++rows;
    }
    EXPECT_EQ(rows, 11);
}

TEST_F(GenerateExcitationTest, PinkNoiseFallsThreeDecibelsPerOctave)
{
    const int n = 1 << 17;
    prepare(n, 24, 4);
    ASSERT_EQ(GenerateExcitation(nullptr), 0);
    const std::vector<double> p = power();
    // The spectral density (mean power per bin) in octave bands from 125 Hz to 8 kHz and its
    // least-squares slope per octave (the band powers themselves are equal for pink noise).
    std::vector<double> x, y;
    for (double fc = 125.0; fc <= 8000.0; fc *= 2.0) {
        const size_t lo = static_cast<size_t>(fc / std::sqrt(2.0) * n / 48000.0);
        const size_t hi = static_cast<size_t>(fc * std::sqrt(2.0) * n / 48000.0);
        double sum = 0.0;
        for (size_t k = lo; k < hi; ++k)
            sum += p[k];
        x.push_back(std::log2(fc));
        y.push_back(10.0 * std::log10(sum / static_cast<double>(hi - lo)));
    }
    double mx = 0, my = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        mx += x[i] / x.size();
        my += y[i] / y.size();
    }
    double sxy = 0, sxx = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        sxy += (x[i] - mx) * (y[i] - my);
        sxx += (x[i] - mx) * (x[i] - mx);
    }
    EXPECT_NEAR(sxy / sxx, -3.0, 0.4);

    // White noise of the same draws is flat.
    prepare(n, 24, 5);
    ASSERT_EQ(GenerateExcitation(nullptr), 0);
    const std::vector<double> w = power();
    double low = 0, high = 0;
    for (size_t k = 300; k < 600; ++k)
        low += w[k];
    for (size_t k = 30000; k < 30300; ++k)
        high += w[k];
    EXPECT_NEAR(10.0 * std::log10(low / high), 0.0, 1.5);
}

TEST_F(GenerateExcitationTest, ExcitationFromFile)
{
    const std::string path = scratch("excitation.tvx");
    std::vector<float> samples(3000);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float>(std::sin(0.01 * static_cast<double>(i)) * 0.25);
    samples[1234] = -0.5f;   // the largest magnitude is negative
    CChannelInfo record;
    record.samplingFrequency = 48000.0f;
    record.length = static_cast<int32_t>(samples.size());
    ASSERT_EQ(SaveMeasurementFile(path.c_str(), samples.data(), false, record), 0);
    settings().excitationFilePath = path.c_str();

    // Longer than the period: both lengths in the message, the file cut.
    prepare(2048, 16, 3);
    settings().outputLevel[3] = -6.0;
    ASSERT_EQ(GenerateExcitation(nullptr), 0);
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(texts()[0], "The excitation file length 3000 is longer than the length\n given in "
                          "'Measurement->Settings...'.2048.\nTavelo is trunkating the file size.");
    const double A = 32767 * std::pow(10.0, -6.0 / 20.0);
    EXPECT_DOUBLE_EQ(engine().excitationAmplitude, A);
    EXPECT_EQ(out()[1234], static_cast<int>(std::round(-A)));
    EXPECT_EQ(out()[100], static_cast<int>(std::round(samples[100] / 0.5 * A)));

    // Shorter than the period: silence follows.
    prompts.clear();
    prepare(4096, 16, 3);
    std::fill(engine().excitation.begin(), engine().excitation.end(), 5);
    ASSERT_EQ(GenerateExcitation(nullptr), 0);
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
    EXPECT_TRUE(std::all_of(out().begin() + 3000, out().end(), [](int v) { return v == 0; }));

    // A missing file.
    settings().excitationFilePath = scratch("missing.tvx").c_str();
    prompts.clear();
    EXPECT_EQ(GenerateExcitation(nullptr), 1);
    ASSERT_FALSE(prompts.asked().empty());
    EXPECT_EQ(texts().back(), "Could not open the excitation file: '" + scratch("missing.tvx") +
                                  "'.\nPlease make sure the excitation file exists...");
}

TEST_F(GenerateExcitationTest, ListenPlaysTheChannelAtFullScale)
{
    prepare(8, 16, 1);
    engine().listen = true;
    settings().outputLevel[7] = -40.0;   // not applied
    settings().windowedTimeData = [](mlib::M<double>& x) {
        x = mlib::M<double>::fromCol({0.1, -0.2, 0.05});
        return true;
    };
    std::fill(engine().excitation.begin(), engine().excitation.end(), 9);
    ASSERT_EQ(GenerateExcitation(nullptr), 0);
    EXPECT_EQ(engine().excitationType, 7);
    EXPECT_EQ(out(), (std::vector<int>{16384, -32767, 8192, 0, 0, 0, 0, 0}));   // 16383.5 rounds away
    EXPECT_DOUBLE_EQ(engine().excitationAmplitude, 1.0);
}

TEST_F(GenerateExcitationTest, SyncSweepWhenTheSoundCardAsksForIt)
{
    prepare(1023, 16, 1);
    engine().syncBuffer.assign(CMeasurementEngine::kSyncLength, 0);
    settings().useMlsAsSync = true;
    settings().sweepDuration = 2.0;   // the sync sweep lasts 16384 samples whatever the page says
    ASSERT_EQ(GenerateExcitation(nullptr), 0);
    EXPECT_EQ(engine().syncTaps.count, 4);   // order 14, type A
    EXPECT_EQ(engine().syncTaps.taps[3], 14);
    const auto& s = engine().syncBuffer;
    EXPECT_EQ(s.size(), static_cast<size_t>(CMeasurementEngine::kSyncLength));
    EXPECT_GT(*std::max_element(s.begin(), s.end()), 1000);
}

TEST(SaturateSample, RoundsAndClamps)
{
    struct Case {
        double v;
        int expected;
    };
    const Case cases[] = {{0.0, 0},         {32766.0, 32766}, {32767.0, 32767}, {40000.0, 32767},
                          {-32767.0, -32767}, {-32768.0, -32767}, {-1e300, -32767}, {std::nan(""), 0}};
    for (const Case& c : cases)
        EXPECT_EQ(SaturateSample(c.v, 32767), c.expected) << c.v;
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
