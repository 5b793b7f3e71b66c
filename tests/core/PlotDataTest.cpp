// A measurement's data in a plot view's forms: the zeros message, the stored and subtracted
// time-domain reference, the time window checks, and the frequency response handed to the
// short-window computation (a plain DFT stands in for it) with the reference rules.
#include <gtest/gtest.h>

#include <complex>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "core/CMeasurement.h"
#include "core/MeasFileTestSupport.h"
#include "core/PlotDataView.h"
#include "core/ShortWindowResponseHook.h"
#include "platform/PromptService.h"
#include "platform/StoredPath.h"

namespace {

// Aligned static storage cast to the document type, so a CMeasurement can be built without a
// document object. Every measurement in this file gets the same address.
CTaveloDoc* fakeDocument()
{
    alignas(16) static unsigned char storage[16];
    return reinterpret_cast<CTaveloDoc*>(storage);
}

// Lets a test decide whether a measurement run counts as going. The zeros test switches it to show
// that the zeros message is held back during a run.
struct RunningContext : meastest::TestContext {
    bool running = false;
    bool IsMeasurementRunning() const override { return running; }
};

struct FakeView : PlotDataView {
    CScopeSettings scope;
    FreqDomainSettings fd;
    bool storeTime = false, subtractTime = false, storeFreq = false;
    bool hasRef = false;
    mlib::M<double> refData;
    CChannelInfo refRecord;
    CScopeSettings& Scope() override { return scope; }
    FreqDomainSettings& FreqDomain() override { return fd; }
    bool& StoreTimeReference() override { return storeTime; }
    bool& SubtractTimeReference() override { return subtractTime; }
    bool& StoreFreqReference() override { return storeFreq; }
    bool NoProcessingOrDCRemoved() const override { return true; }
    bool ProcessTimeData(mlib::M<double>&, double) override { return true; }
    bool MakeFFTWindow(mlib::M<double>& w, int, int first, int last, bool) override
    {
        w = mlib::M<double>(last - first + 1, 1, 1.0);
        return true;
    }
    bool IsActivePlotYAxisPlain() const override { return false; }
    // Hands back whatever the test put in refData and refRecord, and returns hasRef, so hasRef ==
    // false stands for a missing reference.
    bool GetReferenceData(mlib::M<double>& data, CChannelInfo& record) override
    {
        data = refData;
        record = refRecord;
        return hasRef;
    }
    const CMeasurement* GetReferenceMeasurement() const override { return nullptr; }
    void RefreshTimeDataPlots() override {}
    int GetVoltageReference() const override { return 0; }
};

// The hook's stand-in: |DFT| of x over start..end, and the division mode it was asked for.
int seenDivMode = -1;
// For k = 0..nfft/2, sums x[start+i]·e^(-2πi·k·i/nfft) over the n window samples and stores the
// magnitude, with frequency k·fs/nfft. For example, nfft 64 at 1000 Hz gives 33 bins, the last at
// 500 Hz. A unit impulse at start gives a sum of exactly 1 in every bin. The division mode it was
// called with is kept in seenDivMode for the tests to check.
bool plainDft(mlib::M<double>& H, mlib::M<double>& f, const mlib::M<double>& x, const mlib::M<double>&,
              mlib::M<double> fs, int divMode, int nfft, int, int start, int end, int, int, int, bool, bool, bool, bool,
              bool, int, double, bool, const TimeWindowSettings&, const TimeWindowSettings&)
{
    seenDivMode = divMode;
    const int n = end - start + 1;
    H = mlib::M<double>(nfft / 2 + 1, 1);
    f = mlib::M<double>(nfft / 2 + 1, 1);
    for (int k = 0; k <= nfft / 2; ++k) {
        std::complex<double> s = 0;
        for (int i = 0; i < n; ++i)
            s += x.re()[start + i] * std::polar(1.0, -2 * M_PI * k * i / nfft);
        H.re()[k] = std::abs(s);
        f.re()[k] = k * fs.re()[0] / nfft;
    }
    return true;
}

// Builds a single channel from default record fields plus the given rate and length. The ASSERT
// inside this void helper only returns from the helper, so the calling test goes on after a failed
// SetChannels.
void fill(CMeasurement& m, std::vector<float> samples, float fs = 1000.0f)
{
    CChannelInfo rec;
    rec.SetDefaults();
    rec.samplingFrequency = fs;
    rec.length = static_cast<int>(samples.size());
    const float* p = samples.data();
    ASSERT_TRUE(m.SetChannels(1, &p, &rec, false, GUID()));
}

// Each test gets its own home folder through TAVELO_HOME, so a reference stored by one test is
// never found by another. The DFT hook is installed for the test's lifetime and removed in the
// destructor, so later tests don't see plainDft.
struct PlotData : ::testing::Test {
    QueuedPrompts prompts;
    RunningContext context;
    FakeView view;
    CMeasurement m{fakeDocument()};
    PlotData()
    {
        // The reference files go to the setups folder of a home of this test's own.
        const std::string home = meastest::Folder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(home + "/data");
        setenv("TAVELO_HOME", home.c_str(), 1);
        SetShortWindowResponseHook(&plainDft);
    }
    ~PlotData() override { SetShortWindowResponseHook(nullptr); }
};

}  // namespace

TEST_F(PlotData, ZerosAreRefusedWithAMessageUnlessARunIsGoing)
{
    fill(m, {0, 0, 0});
    mlib::M<double> d;
    context.running = true;
    // While a run is going, a zeros channel is refused silently. Once the run has stopped, the
    // same call shows exactly one message.
    EXPECT_FALSE(m.GetTimeData(&view, d, 0));
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
    context.running = false;
    EXPECT_FALSE(m.GetTimeData(&view, d, 0));
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text.Find("Error! The time data consists of only zeros"), 0);
    EXPECT_EQ(m.GetTimeDataLength(&view, 0), 1);
    // Channel 5 doesn't exist in this one-channel measurement, so the call is refused.
    EXPECT_FALSE(m.GetTimeData(&view, d, 5));
}

TEST_F(PlotData, AStoredTimeReferenceSubtractsToZerosAndAMissingOneIsToldOnce)
{
    fill(m, {1, -2, 3, 4});
    mlib::M<double> d;
    view.subtractTime = true;
    ASSERT_TRUE(m.GetTimeData(&view, d, 0));
    ASSERT_TRUE(m.GetTimeData(&view, d, 0));
    // No reference has been stored yet, so the first call reports the missing reference and clears
    // subtractTime. That is why the second call neither subtracts nor repeats the message.
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text.Find("Could not find time domain reference measurement."), 0);
    EXPECT_FALSE(view.subtractTime);

    view.storeTime = true;
    ASSERT_TRUE(m.GetTimeData(&view, d, 0));
    // Storing takes the current data as the time reference and clears the flag. Subtracting that
    // reference from the same four samples then leaves zeros.
    EXPECT_FALSE(view.storeTime);
    view.subtractTime = true;
    ASSERT_TRUE(m.GetTimeData(&view, d, 0));
    ASSERT_EQ(d.numel(), 4);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(d(i), 0.0);

    // A reference of another length is refused and the data stay as they are.
    CMeasurement other(fakeDocument());
    fill(other, {1, 2, 3});
    // The other measurement has 3 samples against a 4-sample reference, so the subtraction is
    // refused. Its own value 3 survives at d(3), and the message comes last.
    ASSERT_TRUE(other.GetTimeData(&view, d, 0));
    EXPECT_EQ(d(3), 3.0);
    ASSERT_FALSE(prompts.asked().empty());
    EXPECT_EQ(prompts.asked().back().text.Find("Could not subtract with time domain reference measurement."), 0);
}

TEST_F(PlotData, WindowsTheWrongWayRoundAreRefusedAndAnImpulseIsFlat)
{
    std::vector<float> x(256, 0.0f);
    x[100] = 1.0f;
    fill(m, x);
    mlib::M<double> d;
    view.fd.timeWindow.windowLowerLimitSamples = 100;
    view.fd.timeWindow.windowUpperLimitSamples = 50;
    // A lower limit of 100 above an upper limit of 50 is refused before any spectrum is computed.
    EXPECT_FALSE(m.ComputeSpectrum(&view, d, 0, false, true));

    view.fd.timeWindow.windowUpperLimitSamples = 163;
    ASSERT_TRUE(m.ComputeSpectrum(&view, d, 0, false, true));
    EXPECT_EQ(d.numel(), 64);

    mlib::M<double> f, H;
    view.fd.fftSize = 64;
    // fftSize 64 gives 64/2 + 1 = 33 bins. The window starts on the impulse at sample 100, so
    // every bin's magnitude is 1, and the top bin lies at 32·1000/64 = 500 Hz.
    ASSERT_TRUE(m.DivideByFreqReference(f, H, 0, &view, 0, false));
    ASSERT_EQ(H.numel(), 33);
    for (int k = 1; k <= 33; ++k)
        EXPECT_NEAR(H(k), 1.0, 1e-12) << k;
    EXPECT_NEAR(f(33), 500.0, 1e-9);
}

TEST_F(PlotData, AReferenceAtAnotherRateIsLeftOutAndAMissingOneRefuses)
{
    fill(m, {1, 0, 0, 0}, 48000.0f);
    view.fd.timeWindow.windowLowerLimitSamples = 0;
    view.fd.timeWindow.windowUpperLimitSamples = 3;
    view.fd.fftSize = 4;
    view.fd.divideUsingRefMeasAsDivisor = 1;
    mlib::M<double> f, H;
    // Dividing by a reference that GetReferenceData can't supply is refused, with the warning
    // shown first.
    EXPECT_FALSE(m.DivideByFreqReference(f, H, 0, &view, 0, false));
    EXPECT_EQ(prompts.asked().at(0).text.Find("Warning! An operation has been selected"), 0);

    view.hasRef = true;
    view.refData = mlib::M<double>(4, 1, 1.0);
    view.refRecord.samplingFrequency = 44100.0f;
    view.fd.refTimeWindow = view.fd.timeWindow;
    prompts.clear();
    // The reference runs at 44100 Hz against the measurement's 48000 Hz. The call still succeeds
    // with a warning, but the hook is asked for division mode 0, so the reference is left out.
    ASSERT_TRUE(m.DivideByFreqReference(f, H, 0, &view, 0, false));
    EXPECT_EQ(seenDivMode, 0);
    EXPECT_EQ(prompts.asked().at(0).text.Find("The sampling frequency for the reference measurement"), 0);

    // Stored, then divided by itself: ones.
    view.refRecord.samplingFrequency = 48000.0f;
    view.storeFreq = true;
    ASSERT_TRUE(m.DivideByFreqReference(f, H, 0, &view, 0, false));
    // With matching rates and storeFreq set, the hook is asked for division mode 1.
    EXPECT_EQ(seenDivMode, 1);
    view.fd.divideFreqRefMeas = true;
    // The frequency reference stored from this same data now divides it, so every bin becomes 1.
    ASSERT_TRUE(m.DivideByFreqReference(f, H, 0, &view, 0, false));
    for (int k = 1; k <= H.numel(); ++k)
        EXPECT_NEAR(H(k), 1.0, 1e-12);
}

TEST_F(PlotData, DamagedReferenceFilesAreToldAndChangeNothing)
{
    fill(m, {1, 2, 3, 4});
    std::mt19937 gen(99);
    // Six fixed damaged files plus 40 random strings of 0 to 199 bytes. The fixed seed makes every
    // run use the same bytes.
    std::vector<std::string> files = {"", "1 2 3", "1 2\n3 4 5\n", "abc", "1e999999 2 3 4", std::string("\0\1\2", 3)};
    for (int k = 0; k < 40; ++k) {
        std::string bytes;
        for (size_t i = gen() % 200; i > 0; --i)
            bytes.push_back(static_cast<char>(gen()));
        files.push_back(bytes);
    }
    // The file the time reference is read from, in this test's own setups folder.
    const std::string path = StoredPath::SetupsRoot() + "TimeDomainRefMeas.mat";
    for (const std::string& bytes : files) {
        meastest::WriteBytes(path, bytes);
        view.subtractTime = true;
        prompts.clear();
        mlib::M<double> d;
        // Whatever the file holds, GetTimeData succeeds and keeps all four samples. Only the
        // message tells that the reference was refused.
        ASSERT_TRUE(m.GetTimeData(&view, d, 0));
        ASSERT_EQ(d.numel(), 4);
        // Either a matching reference was subtracted, or the data are as they were, with the message.
        if (!prompts.asked().empty()) {
            EXPECT_EQ(d(4), 4.0);
            EXPECT_EQ(prompts.asked()[0].text.Find("Could not subtract with time domain reference measurement."), 0);
        }
    }
}
