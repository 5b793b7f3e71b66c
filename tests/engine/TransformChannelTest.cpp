// Impulse responses of a run from averaged periods: MLS and sweep deconvolution checked against
// known responses convolved here, the measurement system correction, rotations, scaling, the
// records, the hand-over and the faults of mismatched spectra.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <random>

#include "EngineFixture.h"
#include "FakeEngineHost.h"
#include "engine/CExcitationSpectra.h"
#include "engine/GenerateExcitation.h"
#include "engine/InitMeasurement.h"
#include "engine/TransformChannel.h"
#include "engine/TransformPlansAhead.h"
#include "dsp/CFFTEngine.h"

namespace {
namespace TAVELO_UNITY_ID {

// A decaying 1 kHz resonance starting at `delay`, taps samples long.
std::vector<double> resonance(int delay, int taps, double fs)
{
    // The vector holds delay zeros and then taps samples. Its largest value, 1.0, is at index
    // delay because exp(0)·cos(0) = 1. At 48000 Hz the cosine repeats every 48 samples, and the
    // envelope falls by a factor of e every 40 samples.
    std::vector<double> h(static_cast<size_t>(delay + taps), 0.0);
    for (int i = 0; i < taps; ++i)
        h[static_cast<size_t>(delay + i)] = std::exp(-i / 40.0) * std::cos(2.0 * M_PI * 1000.0 * i / fs);
    return h;
}

// One period of the periodic response of h to the period x.
std::vector<double> circular(const std::vector<int>& x, const std::vector<double>& h)
{
    // Each tap k adds a copy of the period shifted by k samples, wrapping at n. This is one period
    // of a periodic recording, so a response longer than n would fold onto its own start.
    const size_t n = x.size();
    std::vector<double> y(n, 0.0);
    for (size_t k = 0; k < h.size(); ++k) {
        // Zero taps, such as the leading delay zeros, are skipped to avoid a pass of n
        // multiplications for each of them.
        if (h[k] == 0.0)
            continue;
        for (size_t i = 0; i < n; ++i)
            y[(i + k) % n] += h[k] * x[i];
    }
    return y;
}

double energy(const std::vector<double>& v)
{
    // Sum of squares, used for the energy check in expectResponse.
    return std::inner_product(v.begin(), v.end(), v.begin(), 0.0);
}

class TransformChannelTest : public EngineFixture {
protected:
    TransformChannelTest()
    {
        settings().loopbackSync = true;   // the common shift is the argument: no start detection
        // The spectra live in a singleton, so they are released before and after each test. One
        // test's prepared spectra then never reach the next, and
        // MissingSpectrumOrCorrectionStopsWithAMessage depends on none being prepared.
        CExcitationSpectra::Instance().Release();
    }
    ~TransformChannelTest() override { CExcitationSpectra::Instance().Release(); }

    void start()
    {
        // InitMeasurement must return 1 and GenerateExcitation 0; record writes into the
        // excitation and averaging buffers these two calls set up.
        ASSERT_EQ(InitMeasurement(nullptr, engine()), 1);
        ASSERT_EQ(GenerateExcitation(nullptr), 0);
    }
    // Sums `averages` periods of channel c's response h into its averaging buffer.
    void record(int c, const std::vector<double>& h, int averages, double scale = 1.0)
    {
        // Every period of a steady recording is the same, so the sum of averages periods is
        // averages times one period. The scale stands in for a wider converter's larger sample
        // values.
        std::vector<double> y = circular(engine().excitation, h);
        // Channel c lives at averaging[c % 2][2 * (c / 2)]: channel 0 at [0][0], 1 at [1][0], 2 at
        // [0][2] and 3 at [1][2].
        auto& avg = engine().averaging[static_cast<size_t>(c % 2)][static_cast<size_t>(2 * (c / 2))];
        // The buffer must be exactly one excitation period long, or the transform would read a
        // different length than was written.
        ASSERT_EQ(avg.size(), y.size());
        for (size_t i = 0; i < y.size(); ++i)
            avg[i] = averages * y[i] * scale;
    }
    // The response of channel c divided by the excitation peak, compared with h.
    void expectResponse(int c, const std::vector<double>& h, double tolerance)
    {
        ASSERT_LT(static_cast<size_t>(c), host.channels.size());
        const std::vector<float>& r = host.channels[static_cast<size_t>(c)];
        // The handed-over response is expected to be h scaled by the excitation amplitude, so it
        // is divided by that before comparing.
        const double peak = engine().excitationAmplitude;
        double hPeak = 0.0;
        for (double v : h)
            hPeak = std::max(hPeak, std::fabs(v));
        // Largest absolute difference over the whole response; samples past the end of h must come
        // out as zero.
        double worst = 0.0;
        std::vector<double> got(r.size());
        for (size_t i = 0; i < r.size(); ++i) {
            got[i] = r[i] / peak;
            const double want = i < h.size() ? h[i] : 0.0;
            worst = std::max(worst, std::fabs(got[i] - want));
        }
        EXPECT_LT(worst, tolerance * hPeak) << "channel " << c;
        // The total energy must match within 0.01 dB, a ratio of about 1.0023.
        EXPECT_NEAR(10.0 * std::log10(energy(got) / energy(h)), 0.0, 0.01) << "channel " << c;
    }

    FakeEngineHost host;
};

TEST_F(TransformChannelTest, MlsResponsesOfSeveralChannelsAtTheirDelays)
{
    settings().signalType = settings().excitationType = 1;
    settings().mlsOrderText = "12";
    settings().mlsAveragesText = "4";
    settings().channelCount = 3;
    start();
    // The MLS excitation's amplitude is its peak.
    engine().excitationAmplitude = engine().positivePeak;
    std::vector<std::vector<double>> hs;
    for (int c = 0; c < 3; ++c) {
        // The three channels have delays of 20, 21 and 22 samples, so each must come out at its
        // own offset.
        hs.push_back(resonance(20 + c, 256, 48000.0));
        record(c, hs.back(), 4);
    }
    // A return of 1 means the run's responses were computed and handed over.
    ASSERT_EQ(TransformChannel(nullptr, 0), 1);
    ASSERT_EQ(host.channels.size(), 3u);
    for (int c = 0; c < 3; ++c)
        expectResponse(c, hs[static_cast<size_t>(c)], 1e-3);
    const CChannelInfo& r = host.records[0];
    // MLS order 12 gives a period of 2^12 − 1 = 4095 samples, which the record stores as the
    // sequence order.
    EXPECT_EQ(r.sequenceOrder, 4095);
    EXPECT_EQ(r.averages, 4);
    EXPECT_EQ(r.GetMeasurementMode().str(), "MLS");
    EXPECT_EQ(CChannelInfo::GetText(r.mlsType).str(), "A");
    EXPECT_EQ(r.channelCount, 3);
    EXPECT_EQ(host.records[2].channelIndex, 2);
    EXPECT_EQ(r.version, 4u);
    // A Single run ends here.
    EXPECT_EQ(host.finished, 1);
    EXPECT_TRUE(host.hints.empty());
}

TEST_F(TransformChannelTest, SweepResponsesForBothSweepKindsAndWidths)
{
    struct Case {
        int speed;
        int bits;
    };
    // Sweep speeds 0 and 1 at 16 bits, then speed 1 at 24 bits.
    for (const Case k : {Case{0, 16}, Case{1, 16}, Case{1, 24}}) {
        // Labels each case by a number, for example 124 for speed 1 at 24 bits.
        SCOPED_TRACE(k.speed * 100 + k.bits);
        // The engine is reset so that no buffer or value from the previous case carries into this
        // one.
        engine().Reset();
        settings().signalType = settings().excitationType = 0;
        settings().sweepSpeed = k.speed;
        settings().sweepSequenceLength = 16384;
        settings().sweepDuration = 16384 / 48000.0;
        settings().sweepAveragesText = "2";
        settings().deconvolveAtEnd = true;
        settings().recordingBits = k.bits;
        start();
        // Sweep deconvolution divides by the excitation's spectra, so they must be prepared before
        // the transform runs.
        ASSERT_TRUE(CExcitationSpectra::Instance().Prepare());
        const auto h = resonance(20, 256, 48000.0);
        // A 24-bit recording holds 256 times the 16-bit values.
        record(0, h, 2, k.bits == 24 ? 256.0 : 1.0);
        ASSERT_EQ(TransformChannel(nullptr, 0), 1);
        expectResponse(0, h, 1e-3);
        EXPECT_EQ(host.records[0].GetMeasurementMode().str(), "Sweep");
    }
}

// The plans made while the card plays are the ones the end of the run looks for: the responses
// are then computed without planning, and come out as without the plans made ahead. A length no
// other test transforms, so that its plans cannot be left from elsewhere.
TEST_F(TransformChannelTest, SweepEndFindsThePlansMadeWhileTheCardPlays)
{
    settings().signalType = settings().excitationType = 0;
    settings().sweepSequenceLength = 24576;
    settings().sweepDuration = 24576 / 48000.0;
    settings().sweepAveragesText = "1";
    settings().deconvolveAtEnd = true;
    start();
    ASSERT_TRUE(CExcitationSpectra::Instance().Prepare());
    // The plans are made ahead for the sweep's own period length.
    ASSERT_EQ(TransformPlansAhead::LengthToPlan(), 24576);
    // PlanningSeconds only accumulates. Comparing it before and after a step shows whether that
    // step made any plan.
    const double beforeAhead = CFFTEngine::PlanningSeconds();
    TransformPlansAhead ahead;
    ahead.Start(host.FFT());
    // Waiting makes sure the plans are finished before the end of the run looks for them.
    ahead.Wait();
    ASSERT_GT(CFFTEngine::PlanningSeconds(), beforeAhead) << "nothing was planned ahead";
    const auto h = resonance(20, 256, 48000.0);
    record(0, h, 1);
    const double beforeEnd = CFFTEngine::PlanningSeconds();
    ASSERT_EQ(TransformChannel(nullptr, 0), 1);
    // The total must be exactly unchanged: even a short plan made at the end of the run would add
    // time.
    EXPECT_EQ(CFFTEngine::PlanningSeconds(), beforeEnd) << "the end of the run planned again";
    expectResponse(0, h, 1e-3);
}

// Runs whose end makes no FFT plans of its own start no planning.
TEST_F(TransformChannelTest, NothingIsPlannedAheadForRunsWithoutAnFftAtTheirEnd)
{
    struct Case {
        const char* what;
        int signalType;
        bool atEnd;
    };
    // MLS at the end of the run, and a sweep deconvolved period by period, make no FFT plans at
    // their end.
    for (const Case c : {Case{"MLS", 1, true}, Case{"sweep divided period by period", 0, false}}) {
        SCOPED_TRACE(c.what);
        engine().Reset();
        settings().signalType = settings().excitationType = c.signalType;
        settings().mlsOrderText = "12";
        settings().sweepSequenceLength = 16384;
        settings().sweepDuration = 16384 / 48000.0;
        settings().deconvolveAtEnd = c.atEnd;
        start();
        // A length of 0 means there is nothing to plan ahead.
        EXPECT_EQ(TransformPlansAhead::LengthToPlan(), 0);
    }
}

TEST_F(TransformChannelTest, SystemCorrectionRemovesEachChannelsDelay)
{
    settings().signalType = settings().excitationType = 0;
    settings().sweepSequenceLength = 8192;
    settings().sweepDuration = 8192 / 48000.0;
    settings().sweepAveragesText = "1";
    settings().deconvolveAtEnd = true;
    settings().systemCorrection = true;
    settings().channelCount = 4;
    // Each channel's correction file holds a unit impulse delayed by 3·i samples. Files are named
    // by 1-based channel and by rate.
    for (int i = 0; i < 4; ++i) {
        std::vector<double> corr(8192, 0.0);
        corr[static_cast<size_t>(3 * i)] = 1.0;
        host.files["corr_ch" + std::to_string(i + 1) + "_Fs48000.tvx"] = corr;
    }
    start();
    ASSERT_TRUE(CExcitationSpectra::Instance().Prepare());
    const auto h = resonance(20, 256, 48000.0);
    for (int i = 0; i < 4; ++i)
        record(i, resonance(20 + 3 * i, 256, 48000.0), 1);
    ASSERT_EQ(TransformChannel(nullptr, 0), 1);
    for (int i = 0; i < 4; ++i)
        expectResponse(i, h, 1e-3);
    EXPECT_TRUE(host.records[0].systemCorrection);
}

TEST_F(TransformChannelTest, ResampledCorrectionIsReadAtTheFullRateAndResampledLikeTheData)
{
    settings().signalType = settings().excitationType = 0;
    settings().sweepSequenceLength = 16384;
    settings().sweepDuration = 16384 / 48000.0;
    // With an 8000 Hz end frequency and a factor of 2, the responses come out at 24000 Hz.
    settings().endFrequency = 8000.0;
    settings().sweepAveragesText = "1";
    settings().deconvolveAtEnd = true;
    settings().resamplingOn = true;
    settings().resamplingFactor = 2;
    settings().systemCorrection = true;
    settings().channelCount = 2;
    std::vector<double> unit(100, 0.0);
    unit[0] = 1.0;
    host.files["corr_ch1_Fs48000.tvx"] = unit;
    host.files["corr_ch2_Fs48000.tvx"] = unit;
    start();
    ASSERT_TRUE(CExcitationSpectra::Instance().Prepare());
    // Resampling by 2 halves the 16384-sample period to 8192 spectrum bins per channel.
    EXPECT_EQ(CExcitationSpectra::Instance().GetSpectrumLength(0), 8192);
    EXPECT_EQ(CExcitationSpectra::Instance().GetSpectrumLength(1), 8192);
    // Every correction file looked up is named for the full 48000 Hz rate, not the resampled 24000
    // Hz one.
    for (const auto& name : host.lookedUp)
        EXPECT_NE(name.find("Fs48000"), std::string::npos) << name;
    std::vector<double> h(1, 0.0);
    h[0] = 1.0;
    record(0, h, 1);
    record(1, h, 1);
    ASSERT_EQ(TransformChannel(nullptr, 0), 1);
    ASSERT_EQ(host.channels.size(), 2u);
    // The handed-over response has the halved length of 8192 samples.
    EXPECT_EQ(host.channels[1].size(), 8192u);
    EXPECT_FLOAT_EQ(host.records[0].samplingFrequency, 24000.0f);
    EXPECT_FLOAT_EQ(host.records[1].samplingFrequency, 24000.0f);
    // The pre-pad delays data and excitation alike: the unit response stays at sample 0.
    const auto& r = host.channels[1];
    const auto peak = std::max_element(r.begin(), r.end(), [](float a, float b) { return std::fabs(a) < std::fabs(b); });
    EXPECT_EQ(peak - r.begin(), 0);
    // A second transform (the next Multi update) sees the same rate.
    ASSERT_EQ(TransformChannel(nullptr, 0), 1);
    EXPECT_FLOAT_EQ(host.records[0].samplingFrequency, 24000.0f);
}

TEST_F(TransformChannelTest, MissingSpectrumOrCorrectionStopsWithAMessage)
{
    settings().signalType = settings().excitationType = 0;
    settings().sweepSequenceLength = 4096;
    settings().sweepDuration = 4096 / 48000.0;
    settings().deconvolveAtEnd = true;
    start();
    // No spectra prepared: nothing is read past them and nothing is handed over.
    ASSERT_EQ(TransformChannel(nullptr, 0), 0);
    EXPECT_EQ(host.handOvers, 0);
    EXPECT_FALSE(prompts.asked().empty());

    // The three channels are corrected, but there are files only for channels 1 and 2, so
    // preparing the spectra must fail.
    settings().systemCorrection = true;
    settings().channelCount = 3;
    host.files["corr_ch1_Fs48000.tvx"] = {1.0};
    host.files["corr_ch2_Fs48000.tvx"] = {1.0};
    start();
    EXPECT_FALSE(CExcitationSpectra::Instance().Prepare());
}

TEST_F(TransformChannelTest, ShortCorrectionRepeatsItsLastSample)
{
    // The channel argument 1 reads corr_ch2: channels are passed 0-based and file names are
    // 1-based.
    host.files["corr_ch2_Fs44100.tvx"] = {1.0, 2.0, 3.0};
    double out[6] = {};
    ASSERT_TRUE(ReadSystemCorrectionResponse(out, 6, 44100, 1, 0));
    // Three samples are stretched to the six asked for by repeating the last one, 3.0.
    EXPECT_EQ(std::vector<double>(out, out + 6), (std::vector<double>{1, 2, 3, 3, 3, 3}));
    // An empty file fails and gives exactly one message, which names the file.
    host.files["corr_ch3_Fs44100.tvx"] = {};
    EXPECT_FALSE(ReadSystemCorrectionResponse(out, 6, 44100, 2, 0));
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_NE(prompts.asked()[0].text.str().find("Could not open the correction measurement file: 'corr_ch3"),
              std::string::npos);
}

TEST_F(TransformChannelTest, LimitLengthAndHandOverFailure)
{
    settings().signalType = settings().excitationType = 0;
    // A 65536-sample period with a limit of 0.5 s at 48000 Hz keeps 0.5 × 48000 = 24000 samples.
    settings().sweepSequenceLength = 65536;
    settings().sweepDuration = 1.0;
    settings().deconvolveAtEnd = true;
    settings().limitResponseLength = true;
    settings().limitResponseSeconds = 0.5;
    start();
    ASSERT_TRUE(CExcitationSpectra::Instance().Prepare());
    // A single-tap unit response is enough here: only the length handed over is checked.
    record(0, {1.0}, 1);
    ASSERT_EQ(TransformChannel(nullptr, 0), 1);
    EXPECT_EQ(host.records[0].length, 24000);
    EXPECT_EQ(host.channels[0].size(), 24000u);

    // With no target the host gives no measurement structure. The transform then returns 0 and
    // asks the internal-error message as its last prompt.
    host.hasTarget = false;
    EXPECT_EQ(TransformChannel(nullptr, 0), 0);
    ASSERT_FALSE(prompts.asked().empty());
    EXPECT_EQ(prompts.asked().back().text.str(), "Internal error. The measurement structure was not obtained.");
}

// A limit shorter than one sample, or no number, would leave an empty measurement: it keeps
// the whole response.
TEST_F(TransformChannelTest, LimitsUnderOneSampleDoNotLimit)
{
    settings().signalType = settings().excitationType = 0;
    settings().sweepSequenceLength = 65536;
    settings().sweepDuration = 1.0;
    settings().deconvolveAtEnd = true;
    settings().limitResponseLength = true;
    start();
    // At 48000 Hz, 1e-6 s is 0.048 samples, under one sample; zero, negative, NaN and infinite
    // limits also keep all 65536 samples. Exactly one sample period, 1/48000 s, limits the
    // response to 1 sample.
    for (const double seconds : {1e-6, 0.0, -1.0, std::nan(""), HUGE_VAL, 1.0 / 48000.0}) {
        settings().limitResponseSeconds = seconds;
        EXPECT_EQ(LimitImpulseResponseLength(65536, false), seconds == 1.0 / 48000.0 ? 1 : 65536) << seconds;
    }
}

TEST_F(TransformChannelTest, CommonRotationByTheDetectedStarts)
{
    // Raw averages (no response computed by the engine) keep their samples, so the rotation
    // alone decides where the responses end up.
    settings().signalType = settings().excitationType = 0;
    settings().sweepSequenceLength = 4096;
    settings().sweepDuration = 4096 / 48000.0;
    settings().deconvolveAtEnd = true;
    settings().channelCount = 2;
    settings().loopbackSync = false;
    settings().synchronisedCard = false;
    // The detected start lies at the onset or one sample before it: the channel that defines
    // the rotation (the earliest, or the latest when the starts spread over more than half the
    // period) ends with its onset at sample 0 or 1, and the other keeps its relative delay.
    struct Case {
        int start0;
        int start1;
        int defining;
    };
    // In the first case the starts are 10 and 30, so the earliest, channel 0, defines the
    // rotation. In the second they are 10 and 4091, which spread by 4081, more than half of 4096.
    // The latest, channel 1, then defines it, and channel 0 lands about (10 − 4091) mod 4096 = 15
    // samples later.
    const int n = 4096;
    for (const Case k : {Case{10, 30, 0}, Case{10, n - 5, 1}}) {
        SCOPED_TRACE(k.start1);
        start();
        ASSERT_TRUE(CExcitationSpectra::Instance().Prepare());
        // A fixed seed keeps the noise, and with it the detected starts, the same on every run.
        std::mt19937 rng(7);
        // Noise at 1e-4 is far below the onsets' 1.0, so each peak stays at its onset.
        std::normal_distribution<double> noise(0.0, 1e-4);
        std::vector<double> h0(n), h1(n);
        for (int i = 0; i < n; ++i) {
            h0[static_cast<size_t>(i)] = noise(rng);
            h1[static_cast<size_t>(i)] = noise(rng);
        }
        for (int i = 0; i < 200; ++i) {
            // Indices wrap at n: with a start of n − 5, all but the first 5 of the 200 decay
            // samples wrap to the front.
            h0[static_cast<size_t>((k.start0 + i) % n)] += std::exp(-i / 30.0);
            h1[static_cast<size_t>((k.start1 + i) % n)] += std::exp(-i / 30.0);
        }
        record(0, h0, 1);
        record(1, h1, 1);
        ASSERT_EQ(TransformChannel(nullptr, 0), 1);
        const auto& r0 = host.channels[0];
        const auto& r1 = host.channels[1];
        // The decay is largest at its first sample, so the peak's index is the onset after the
        // rotation.
        const long p0 = std::max_element(r0.begin(), r0.end()) - r0.begin();
        const long p1 = std::max_element(r1.begin(), r1.end()) - r1.begin();
        // Both differences are taken mod n, so the wrapped case compares 15 with 15.
        EXPECT_EQ(((p1 - p0) % n + n) % n, ((k.start1 - k.start0) % n + n) % n);
        EXPECT_LE(k.defining == 0 ? p0 : p1, 1);
    }
}

TEST_F(TransformChannelTest, LevelCalibrationHandsTheRecordingToTheDialog)
{
    struct Case {
        const char* name;
        float level;
        int answer;
        bool measured;
        const char* text;
    };
    // Levels of −20, −35 and 0 dBFS, with the answer queued for any dialog. A low level that is
    // cancelled, or a level that is too high, records no calibration and asks for a redo.
    const Case cases[] = {
        {"fine", -20.0f, IDOK, true, nullptr},
        {"low, OK", -35.0f, IDOK, true, "Warning! The recorded level during calibration was low, -35.0 dBFS."},
        {"low, Cancel", -35.0f, IDCANCEL, false, "Warning! The recorded level during calibration was low"},
        {"too high", 0.0f, IDOK, false, "Error. The calibration level is too high, it must be reduced."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        prompts.clear();
        host.calibrationSamples.clear();
        host.redos = host.cancels = 0;
        engine().Reset();
        engine().levelCalibration = true;
        settings().signalType = settings().excitationType = 6;
        start();
        engine().averaging[0][0].assign(engine().averaging[0][0].size(), 0.0);
        // 32767 at sample 3 with one average is full scale, so the dialog must get 1.0 there.
        engine().averaging[0][0][3] = 32767.0;
        engine().maxLevels[0][0] = k.level;
        // The queued answer is what the next prompt returns.
        prompts.queue(k.answer);
        ASSERT_EQ(TransformChannel(nullptr, 0), 1);
        // A calibration run hands over no response and cancels once, whatever the level.
        EXPECT_EQ(host.handOvers, 0);
        EXPECT_EQ(host.cancels, 1);
        EXPECT_EQ(!host.calibrationSamples.empty(), k.measured);
        EXPECT_EQ(host.redos, k.measured ? 0 : 1);
        if (k.measured) {
            EXPECT_DOUBLE_EQ(host.calibrationSamples[3], 1.0);
        }
        if (k.text) {
            ASSERT_FALSE(prompts.asked().empty());
            // rfind(text, 0) == 0 checks that the last message starts with the text; the low-level
            // message goes on past it.
            EXPECT_EQ(prompts.asked().back().text.str().rfind(k.text, 0), 0u);
        } else {
            EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
        }
    }
}

TEST_F(TransformChannelTest, CalibrationRecordingIsInFullScaleUnitsAtEveryWidthAndAverageCount)
{
    // The averaging buffer holds the sum over the averages of the recorded sample values.
    const struct {
        int bits;
        int averages;
        double fullScale;
    } cases[] = {{16, 1, 32767.0}, {16, 4, 32767.0}, {24, 1, 8388607.0}, {24, 4, 8388607.0},
                 {32, 1, 2147483647.0}, {32, 4, 2147483647.0}};
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.bits << " bits, " << k.averages << " averages");
        host.calibrationSamples.clear();
        engine().Reset();
        engine().levelCalibration = true;
        settings().inputCalibrationOn = true;   // no calibration factor: the calibration finds it
        settings().signalType = settings().excitationType = 6;
        start();
        // The width and the average count are set after start, so the transform must take them
        // from the engine as they are at that moment.
        engine().recordingFormat.bitsPerSample = k.bits;
        engine().averages = k.averages;
        engine().continuous = false;
        engine().averaging[0][0].assign(engine().averaging[0][0].size(), 0.0);
        // For 24 bits and 4 averages, 4 × 8388607 divided by the 4 averages and by 8388607 gives
        // 1.0, and the negative half gives −0.5.
        engine().averaging[0][0][3] = k.averages * k.fullScale;
        engine().averaging[0][0][4] = -k.averages * k.fullScale / 2;
        engine().maxLevels[0][0] = -6.0f;
        ASSERT_EQ(TransformChannel(nullptr, 0), 1);
        ASSERT_GT(host.calibrationSamples.size(), 4u);
        EXPECT_DOUBLE_EQ(host.calibrationSamples[3], 1.0);
        EXPECT_DOUBLE_EQ(host.calibrationSamples[4], -0.5);
    }
    settings().inputCalibrationOn = false;
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
