// A logarithmic sweep measured through the virtual loopback card by the real engine, then plotted:
// the card's channel is a one-pole low-pass h[n] = (1 - a) a^n behind 2 ms of delay, so the
// magnitude, the group delay and the (absent) harmonic distortion of the plots have closed forms.
// Every stage on the road counts: the sweep generator, the card, the sync search, the averaging,
// the deconvolution, the time window, the spectrum and the plot computations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PlotFakes.h"
#include "core/CMeasurement.h"
#include "core/PlotDataView.h"
#include "dsp/FFTWindows.h"
#include "engine/EngineFixture.h"
#include "engine/LoopbackCardRun.h"
#include "engine/RunHost.h"
#include "engine/CBlockAccumulator.h"
#include "engine/CExcitationSpectra.h"
#include "engine/GenerateExcitation.h"
#include "engine/InitMeasurement.h"
#include "engine/TransformChannel.h"
#include "platform/LoopbackCard.h"
#include "plot/CPlotCalculator.h"
#include "plot/ShortWindowResponse.h"

using namespace mlib;

namespace {

constexpr double kFs = 48000;
constexpr double kA = 0.9;
constexpr int kDelay = 96;   // 2 ms
constexpr int kTaps = 400;   // a^400 is far below the 16-bit floor

// The analytic response of the card's channel at angular frequency w (radians per sample).
double MagnitudeDb(double w)
{
    return 20 * std::log10((1 - kA) / std::sqrt(1 - 2 * kA * std::cos(w) + kA * kA));
}
double GroupDelayMs(double w)
{
    const double c = std::cos(w);
    return (kA * (c - kA) / (1 - 2 * kA * c + kA * kA) + kDelay) / kFs * 1000;
}

// The view as the measurement sees it: the plot view's frequency-domain settings, real windows,
// no reference and no time-data processing.
class MeasurementDataView : public PlotDataView {
public:
    explicit MeasurementDataView(FreqDomainSettings& fd) : fd_(fd) {}
    CScopeSettings& Scope() override { return fd_.scope; }
    FreqDomainSettings& FreqDomain() override { return fd_; }
    bool& StoreTimeReference() override { return no_[0]; }
    bool& SubtractTimeReference() override { return no_[1]; }
    bool& StoreFreqReference() override { return no_[2]; }
    bool NoProcessingOrDCRemoved() const override { return true; }
    bool ProcessTimeData(M<double>&, double) override { return true; }
    bool MakeFFTWindow(M<double>& w, int type, int first, int last, bool half) override
    {
        return ComputeFFTWindow(w, static_cast<unsigned>(type), first, last, half);
    }
    bool IsActivePlotYAxisPlain() const override { return false; }
    bool GetReferenceData(M<double>&, CChannelInfo&) override { return false; }
    const CMeasurement* GetReferenceMeasurement() const override { return nullptr; }
    void RefreshTimeDataPlots() override {}
    int GetVoltageReference() const override { return 0; }

private:
    FreqDomainSettings& fd_;
    bool no_[3] = {false, false, false};
};

// The plot tests' view, but the spectrum comes from the measurement itself, as in the program.
class MeasurementView : public plotfakes::FakeView {
public:
    bool DivideByFreqReference(M<double>& f, M<double>& H, CMeasurement* m, int channel, int levelOption,
                               bool flag) override
    {
        MeasurementDataView data(settings.freqDomain);
        return m && m->DivideByFreqReference(f, H, channel, &data, levelOption, flag);
    }
};

class SweepThroughCardTest : public EngineFixture {
protected:
    SweepThroughCardTest()
    {
        // One second of 20 Hz..20 kHz log sweep in a 65536-sample period, the right input the
        // loop-back that synchronises the run.
        settings().signalType = settings().excitationType = 0;
        settings().sweepSpeed = 1;
        settings().sweepSequenceLength = 65536;
        settings().sweepDuration = 1.0;
        settings().startFrequency = 20;
        settings().endFrequency = 20000;
        settings().sweepAveragesText = "1";
        settings().sweepPreSendsText = "1";
        settings().deconvolveAtEnd = true;
        settings().channelCount = 2;
        useLoopbackSync();
        config.fastClock = true;
        config.channels[0].source = 0;
        config.channels[0].delay = config.channels[1].delay + kDelay;
        for (int n = 0; n < kTaps; ++n)
            config.channels[0].response.push_back((1 - kA) * std::pow(kA, n));
        config.channels[1].source = 1;
        CExcitationSpectra::Instance().Release();
        InstallShortWindowResponseHook();
    }
    ~SweepThroughCardTest() override
    {
        LoopbackCard::Instance().ResetConfig();
        CExcitationSpectra::Instance().Release();
    }

    // Plays the run's stream through the card until the run finishes or aborts, as the wave
    // engine feeds the devices, and makes the responses.
    bool Run()
    {
        if (InitMeasurement(nullptr, engine()) != 1 || GenerateExcitation(nullptr) != 0 ||
            !CExcitationSpectra::Instance().Prepare())
            return false;
        engine().engineHalted = false;
        const bool ended = loopbackrun::PlayThroughLoopbackCard(config, host);
        return ended && host.finishedPosts == 1 && TransformChannel(nullptr, ComputeTransformShift()) == 1 &&
               host.channels.size() == 2;
    }

    // The measured channel as the program stores it, with the run's own record, scaled back by
    // the excitation amplitude (the calibration a user would apply). The engine gives 24-bit
    // responses in 16-bit units.
    // What the plots work on: the measurement, the view (its general time window over the
    // whole response, rectangular, an FFT of the response's length) and the active plot.
    struct Plotted {
        MeasurementView view;
        plotfakes::FakePlot plot;
        CMeasurement measurement{plotfakes::FakeDocument()};
        CChannelInfo record;
    };
    void Store(Plotted& fx, int bits)
    {
        const std::vector<float>& h = host.channels[0];
        std::vector<float> scaled(h.size());
        const double amplitude = engine().excitationAmplitude / (bits == 24 ? 256.0 : 1.0);
        for (size_t i = 0; i < h.size(); ++i)
            scaled[i] = static_cast<float>(h[i] / amplitude);
        fx.record = host.records[0];
        const float* channels[] = {scaled.data()};
        ASSERT_TRUE(fx.measurement.SetChannels(1, channels, &fx.record, false, GUID()));
        const int n = static_cast<int>(h.size());
        fx.view.settings.freqDomain.fftSize = n;
        fx.view.settings.freqDomain.fftSizeMode = 1;
        fx.view.settings.freqDomain.timeWindow.windowLowerLimitSamples = 0;
        fx.view.settings.freqDomain.timeWindow.windowUpperLimitSamples = n - 1;
        fx.view.activeMeasurement = &fx.measurement;
    }

    LoopbackConfig config;
    RunHost host;
};

}  // namespace

TEST_F(SweepThroughCardTest, PlotsShowTheCardsResponseDelayAndNoDistortion)
{
    struct Case {
        int bits;
        // 16-bit quantisation noise, divided by the sweep's spectrum, leaves the phase of each
        // bin about 1e-3 rad uncertain: a difference of neighbouring bins 65536 points apart
        // then scatters by tenths of a millisecond, so only 24 bits resolve 0.01 ms. Above the
        // sweep's end that noise is all the deconvolution gives, so a 16-bit order-2 curve is
        // read only where the harmonic was swept.
        bool groupDelay;
        double distortionTop;   // Hz
    };
    for (const Case k : {Case{16, false, 10000}, Case{24, true, 24000}}) {
        SCOPED_TRACE(k.bits);
        settings().recordingBits = settings().playbackBits = k.bits;
        host.finishedPosts = host.abortPosts = 0;
        host.channels.clear();
        CExcitationSpectra::Instance().Release();
        ASSERT_TRUE(Run()) << engine().abortText.str();
        Plotted fx;
        Store(fx, k.bits);
        ASSERT_EQ(fx.record.GetMeasurementMode().str(), "Sweep");
        ASSERT_EQ(fx.record.length, 65536);
        CPlotCalculator calculator;

        // Magnitude in dB over the whole period (rectangular window), against |H|.
        M<double> f, H;
        ASSERT_TRUE(calculator.PlotFrequencyResponse(f, H, -1, &fx.measurement, 0, fx.view, fx.plot));
        int checked = 0;
        double worst = 0;
        for (int i = 1; i <= f.numel(); ++i)
            if (f(i) >= 50 && f(i) <= 15000) {
                worst = std::max(worst, std::fabs(H(i) - MagnitudeDb(2 * M_PI * f(i) / kFs)));
                ++checked;
            }
        EXPECT_GT(checked, 20000);
        EXPECT_LT(worst, 0.1);

        // Group delay in ms: the one-pole's plus the card's 2 ms.
        if (k.groupDelay) {
            ASSERT_TRUE(calculator.PlotGroupDelay(fx.plot, 0, &fx.measurement, 0, -1, fx.view));
            const plotfakes::Curve& g = fx.plot.curves.back();
            checked = 0;
            worst = 0;
            for (int i = 1; i <= g.x.numel(); ++i)
                if (g.x(i) >= 50 && g.x(i) <= 15000) {
                    worst = std::max(worst, std::fabs(g.y(i) - GroupDelayMs(2 * M_PI * g.x(i) / kFs)));
                    ++checked;
                }
            EXPECT_GT(checked, 20000);
            EXPECT_LT(worst, 0.01);
        }

        // Order 2 against the fundamental: the card is linear, so only the run's floor shows.
        fx.view.settings.freqResponse.distortion = true;
        ASSERT_TRUE(calculator.PlotFrequencyResponse(f, H, 2, &fx.measurement, 0, fx.view, fx.plot));
        ASSERT_GT(f.numel(), 10000);
        double loudest = -1000, at = 0;
        for (int i = 1; i <= f.numel(); ++i)
            if (f(i) >= 50 && f(i) <= k.distortionTop && H(i) > loudest) {
                loudest = H(i);
                at = f(i);
            }
        EXPECT_LT(loudest, -60.0) << "at " << at << " Hz";
    }
}
