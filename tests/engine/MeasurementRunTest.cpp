// Whole runs of the sync-search path on synthetic recordings (no sound card): sweeps in the
// modes with and without the loop-back sync against the known response, the noise reduction
// of averaging, 24-bit against 16-bit recording, and many channels keeping their delays.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "EngineFixture.h"
#include "Resonance.h"
#include "RunHost.h"
#include "SyntheticRun.h"
#include "engine/CBlockAccumulator.h"
#include "engine/CExcitationSpectra.h"
#include "engine/GenerateExcitation.h"
#include "engine/InitMeasurement.h"
#include "engine/TransformChannel.h"
#include "core/CMeasFileIO.h"
#include "core/SaveMeasurementFile.h"
#include "mlib/Fourier.h"

#include <sndfile.h>

#include <filesystem>

namespace {
namespace TAVELO_UNITY_ID {

// |FFT| of x over n points.
std::vector<double> magnitude(const std::vector<double>& x, int n)
{
    // Zero-pads x to n points, or cuts it at n, so the reference response and a measured one land
    // on the same frequency grid and can be divided bin by bin.
    std::vector<double> padded(static_cast<size_t>(n), 0.0);
    std::copy(x.begin(), x.begin() + std::min<size_t>(x.size(), padded.size()), padded.begin());
    const mlib::M<double> X = mlib::fft(mlib::M<double>::fromCol(padded));
    // Only n / 2 magnitudes are kept; for a real input the upper half of the spectrum mirrors the
    // lower, so the comparisons below lose nothing.
    std::vector<double> m(static_cast<size_t>(n / 2));
    for (int k = 0; k < n / 2; ++k)
        m[static_cast<size_t>(k)] = std::abs(X.c(k + 1));
    return m;
}

// Plain sum of squares, not divided by the length, so the 10·log10 ratio in the sweep test
// compares the total energy of the measured and the reference response.
double energy(const std::vector<double>& v)
{
    double e = 0.0;
    for (double x : v)
        e += x * x;
    return e;
}

class MeasurementRunTest : public EngineFixture {
protected:
    // The excitation spectra live in a process-wide instance; releasing it on both ends keeps each
    // test from seeing spectra prepared by another.
    MeasurementRunTest() { CExcitationSpectra::Instance().Release(); }
    ~MeasurementRunTest() override { CExcitationSpectra::Instance().Release(); }

    // Runs the settings through the recorder and returns the responses / excitation peak.
    std::vector<std::vector<double>> measure(SyntheticRun& run)
    {
        // Steps run in a fixed order: initialise, generate the excitation, prepare its spectra or
        // take its peak, open the recorder, run, then transform the collected channels.
        EXPECT_EQ(InitMeasurement(nullptr, engine()), 1);
        EXPECT_EQ(GenerateExcitation(nullptr), 0);
        // Signal type 1 gets no prepared spectra; its positive peak becomes the excitation
        // amplitude instead, which scales the responses at the end.
        if (engine().signalType != 1)
            EXPECT_TRUE(CExcitationSpectra::Instance().Prepare());
        else
            engine().excitationAmplitude = engine().positivePeak;
        // The halt flag and the host's post counters are reset before each run, because one test
        // calls measure several times and the checks below must count this run only.
        engine().engineHalted = false;
        host.finishedPosts = host.abortPosts = 0;
        EXPECT_TRUE(CSyncSearchRecorder::Instance().OnOpen());
        run.Run();
        // A run must end with exactly one finished post and no abort; on failure the engine's
        // abort text is printed.
        EXPECT_EQ(host.finishedPosts, 1);
        EXPECT_EQ(host.abortPosts, 0) << engine().abortText.str();
        EXPECT_EQ(TransformChannel(nullptr, ComputeTransformShift()), 1);
        std::vector<std::vector<double>> out;
        // Each collected channel is divided by the excitation amplitude so its scale matches the
        // synthetic responses the recording was built from; one vector comes back per host
        // channel.
        for (const auto& ch : host.channels) {
            out.emplace_back(ch.size());
            for (size_t i = 0; i < ch.size(); ++i)
                out.back()[i] = ch[i] / engine().excitationAmplitude;
        }
        return out;
    }

    // Signal and excitation type 0, so measure prepares spectra; a 65536-point, one-second sweep
    // with one pre-send and deconvolution at the end. Speed 0 is traced as linear and 1 as log.
    void sweep(int speed)
    {
        settings().signalType = settings().excitationType = 0;
        settings().sweepSpeed = speed;
        settings().sweepSequenceLength = 65536;
        settings().sweepDuration = 1.0;
        settings().sweepPreSendsText = "1";
        settings().deconvolveAtEnd = true;
    }

    RunHost host;
};

TEST_F(MeasurementRunTest, SweepsInBothModesGiveTheResponse)
{
    const auto h = resonance(20, 256, 0.1);
    const auto H = magnitude(h, 65536);
    for (int speed : {0, 1})
        for (bool loopback : {false, true}) {
            SCOPED_TRACE((speed ? "log" : "linear") + std::string(loopback ? ", mode 3" : ", mode 1"));
            sweep(speed);
            settings().sweepAveragesText = "1";
            settings().loopbackSync = loopback;
            settings().syncMode = loopback ? 3 : 1;
            SyntheticRun run;
            run.responses = {h};
            run.noiseRms = 0.3;   // the start detection needs a noise floor
            const auto r = measure(run);
            ASSERT_FALSE(r.empty());
            const auto R = magnitude(r[0], 65536);
            double worst = 0.0;
            // Bins from 100 Hz to 10 kHz at 48 kHz: 100 · 65536 / 48000 = 136.5 gives a first bin
            // of 137, and 10000 · 65536 / 48000 = 13653.3 gives an upper bound of 13653; every bin
            // must stay within 0.1 dB of the reference.
            for (int k = static_cast<int>(100.0 * 65536 / 48000) + 1; k < static_cast<int>(10000.0 * 65536 / 48000); ++k)
                worst = std::max(worst, std::fabs(20.0 * std::log10(R[static_cast<size_t>(k)] / H[static_cast<size_t>(k)])));
            EXPECT_LT(worst, 0.1);
            // Total energy is compared too, over the whole response rather than only the checked
            // band.
            EXPECT_NEAR(10.0 * std::log10(energy(r[0]) / energy(h)), 0.0, 0.1);
        }
}

TEST_F(MeasurementRunTest, AveragingHalvesTheNoisePerFourfoldAverages)
{
    const auto h = resonance(20, 32, 0.1);
    double previous = 0.0;
    for (int averages : {1, 4, 16, 64}) {
        SCOPED_TRACE(averages);
        sweep(1);
        settings().sweepAveragesText = CString::Formatted("%d", averages);
        settings().loopbackSync = true;
        settings().syncMode = 3;
        SyntheticRun run;
        run.responses = {h};
        // Noise at -60 dB of 16-bit full scale: 32767 · 0.001 ≈ 32.8 rms, with a fixed seed so
        // each run is repeatable.
        run.noiseRms = 32767.0 * std::pow(10.0, -60.0 / 20.0);
        run.seed = 11;
        const auto r = measure(run);
        ASSERT_FALSE(r.empty());
        double tail = 0.0;
        for (int i = 20000; i < 50000; ++i)
            tail += r[0][static_cast<size_t>(i)] * r[0][static_cast<size_t>(i)];
        // RMS over samples 20000 to 49999, 30000 of them, a late stretch where only the noise left
        // after averaging is measured.
        tail = std::sqrt(tail / 30000.0);
        if (previous > 0.0) {
            // Averaging N runs lowers uncorrelated noise rms by √N, so each fourfold step (1, 4,
            // 16, 64) should halve it: ratio 0.5 within 0.05. The first pass only sets previous.
            EXPECT_NEAR(tail / previous, 0.5, 0.05);
        }
        previous = tail;
    }
}

TEST_F(MeasurementRunTest, TwentyFourBitRecordingEqualsSixteenBit)
{
    const auto h = resonance(20, 256, 0.02);
    std::vector<std::vector<double>> results;
    for (int bits : {16, 24}) {
        useShortMls();
        useLoopbackSync();
        settings().recordingBits = bits;
        SyntheticRun run;
        run.bits = bits;
        run.responses = {h};
        const auto r = measure(run);
        ASSERT_FALSE(r.empty());
        results.push_back(r[0]);
    }
    // results[0] is the 16-bit run and results[1] the 24-bit one; the largest sample difference
    // must stay below 1e-4 of the 16-bit peak.
    double peak = 0.0, worst = 0.0;
    for (size_t i = 0; i < results[0].size(); ++i) {
        peak = std::max(peak, std::fabs(results[0][i]));
        worst = std::max(worst, std::fabs(results[0][i] - results[1][i]));
    }
    EXPECT_LT(worst, 1e-4 * peak);
}

TEST_F(MeasurementRunTest, TwentyFourChannelsWithoutLoopbackKeepTheirRelativeDelays)
{
    useShortMls("2");
    settings().loopbackSync = false;
    settings().syncMode = 1;
    settings().channelCount = 24;
    SyntheticRun run;
    run.noiseRms = 0.3;
    // The first argument to resonance steps by one per channel, and the check below expects each
    // channel's peak exactly c samples after channel 0's.
    for (int c = 0; c < 24; ++c)
        run.responses.push_back(resonance(20 + c, 128, 0.02));
    const auto r = measure(run);
    ASSERT_EQ(r.size(), 24u);
    const auto peakOf = [](const std::vector<double>& v) {
        // Index of the largest sample; max_element returns the first one on ties.
        return std::max_element(v.begin(), v.end()) - v.begin();
    };
    const long p0 = peakOf(r[0]);
    // Without the loop-back sync the start is found in the recording itself, and channel 0's peak
    // must land within two samples of index 0.
    EXPECT_LE(p0, 2);
    for (int c = 1; c < 24; ++c)
        EXPECT_EQ(peakOf(r[static_cast<size_t>(c)]) - p0, c) << "channel " << c;
}

TEST_F(MeasurementRunTest, HandedOverChannelsSaveAndReadBackAlike)
{
    useShortMls();
    useLoopbackSync();
    settings().channelCount = 2;
    SyntheticRun run;
    run.responses = {resonance(20, 256, 0.02)};
    measure(run);
    ASSERT_EQ(host.channels.size(), 2u);
    const std::string dir = std::string(TAVELO_TEST_SCRATCH) + "/run";
    std::filesystem::create_directories(dir);

    CChannelInfo record = host.records[0];
    ASSERT_EQ(SaveMeasurementFile(CString(dir + "/meas.tvx"), host.channels[0].data(), false, record), 0);
    std::vector<float> back;
    CChannelInfo readRecord;
    CString comment;
    ASSERT_TRUE(CMeasFileIO::Instance().ReadFile(CString(dir + "/meas.tvx"), back, 0, readRecord, comment));
    // Floats are compared exactly, so the file must hold channel 0 without any rounding.
    EXPECT_EQ(back, host.channels[0]);
    EXPECT_EQ(readRecord.averages, 4);
    EXPECT_EQ(readRecord.GetMeasurementMode().str(), "MLS");
    EXPECT_EQ(CChannelInfo::GetText(readRecord.mlsType).str(), "A");

    // Both channels interleaved into the program's WAV file; libsndfile reads the same shape.
    std::vector<float> interleaved;
    // Frame-major interleaving: sample i of channel 0, then sample i of channel 1, the layout a
    // two-channel WAV and libsndfile both use.
    for (size_t i = 0; i < host.channels[0].size(); ++i)
        for (int c = 0; c < 2; ++c)
            interleaved.push_back(host.channels[static_cast<size_t>(c)][i]);
    std::vector<CChannelInfo> records = host.records;
    ASSERT_TRUE(CMeasFileIO::Instance().WriteFile(CString(dir + "/meas.wav"), interleaved.data(), records.data(), 2, 0,
                                                  0, true));
    // libsndfile expects a zeroed SF_INFO when opening for reading; it fills in channels, frames
    // and sample rate.
    SF_INFO info{};
    SNDFILE* f = sf_open((dir + "/meas.wav").c_str(), SFM_READ, &info);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.frames, static_cast<sf_count_t>(host.channels[0].size()));
    EXPECT_EQ(info.samplerate, 48000);
    std::vector<double> frames(static_cast<size_t>(info.frames) * 2);
    sf_readf_double(f, frames.data(), info.frames);
    sf_close(f);
    // The file holds the responses normalised to 16-bit full scale.
    double peakFile = 0.0, peakOurs = 0.0;
    // Both sides are normalised to their own peak, so only the shape of channel 0, the even
    // entries of frames, is compared, to within 1e-4.
    for (size_t i = 0; i < host.channels[0].size(); ++i) {
        peakFile = std::max(peakFile, std::fabs(frames[2 * i]));
        peakOurs = std::max(peakOurs, static_cast<double>(std::fabs(host.channels[0][i])));
    }
    ASSERT_GT(peakFile, 0.0);
    double worst = 0.0;
    for (size_t i = 0; i < host.channels[0].size(); ++i)
        worst = std::max(worst, std::fabs(frames[2 * i] / peakFile - host.channels[0][i] / peakOurs));
    EXPECT_LT(worst, 1e-4);
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
