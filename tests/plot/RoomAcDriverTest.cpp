// The room-acoustics driver: the argument matrices built from the view's settings, and the run
// around a captured racpar (what it is handed, what the user is told, what changes).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <stdexcept>
#include <vector>

#include "mlib/MatrixError.h"
#include "platform/PromptService.h"
#include "plot/RoomAcDriver.h"
#include "PlotFakes.h"

using mlib::M;

namespace {

// A recipe with parameter set 0, which these tests use as the user-defined set whose selections
// come from userDefined.
RacparRecipe UserRecipe()
{
    RacparRecipe r;
    r.calculation.parameterSet = 0;
    return r;
}

// Returns the 1-based indices of the nonzero entries; for example, settings [0 1 0 1] give {2, 4},
// and an empty matrix gives an empty vector.
std::vector<int> Selected(const M<double>& settings)
{
    std::vector<int> on;
    for (int k = 1; k <= settings.numel(); ++k)
        if (settings(k) != 0)
            on.push_back(k);
    return on;
}

// A view with measurements routed to its two plots and the time data of each.
class RoomAcView : public plotfakes::FakeView {
public:
    // Time data per measurement. A measurement missing from the map makes GetTimeData return
    // false, which the driver reports as "Could not find any measurement."
    std::map<CMeasurement*, M<double>> data;
    // Measurement routed to the upper (0) and lower (1) plot. A nullptr here triggers the driver's
    // primary or secondary impulse-response prompt.
    CMeasurement* plot[2] = {nullptr, nullptr};
    // Returned as the time-window limits in samples.
    int lower = 0, upper = 0;
    // Every start sample the driver writes back, in order; after a successful run it holds
    // racpar's start plus any ignored samples.
    std::vector<int> starts;
    // Counts calls to OpenActivePlotTypeSettings.
    int settingsOpened = 0;

    bool GetTimeData(CMeasurement* m, int, M<double>& out) override
    {
        auto it = data.find(m);
        if (it == data.end())
            return false;
        out = it->second;
        return true;
    }
    CMeasurement* GetPlotChannelMeasurement(int p, int& channel) override
    {
        // The channel is always 0, and p indexes plot directly, so only 0 and 1 are valid.
        channel = 0;
        return plot[p];
    }
    void GetTimeWindowLimitSamples(CMeasurement*, int, int& lo, int& up) override
    {
        lo = lower;
        up = upper;
    }
    bool SetRoomAcStartInTimeWindow(int sample) override
    {
        starts.push_back(sample);
        return true;
    }
    void OpenActivePlotTypeSettings() override { ++settingsOpened; }
};

struct Measurement {
    CMeasurement m{plotfakes::FakeDocument()};
    // Builds a one-channel recording of length samples, all 1.0, at fs. The unit string, the
    // calibration flag and the average count go into the channel record the driver reads.
    Measurement(double fs, int length, const char* path = nullptr, const char* unit = nullptr, bool calibrated = false,
                int averages = 1)
    {
        CChannelInfo record;
        // The rate is stored as a float; 44100 and 48000 are represented exactly.
        record.samplingFrequency = static_cast<float>(fs);
        record.version = 4;
        record.length = length;
        record.averages = averages;
        if (unit)
            CChannelInfo::SetText(record.inputUnit, unit);
        record.inputCalibrated = calibrated;
        // The time data come from the view; the measurement's own samples only have to be those
        // of a recording that is not silent, whose missing time data are a missing measurement.
        std::vector<float> samples(static_cast<size_t>(length), 1.0f);
        const float* channels[] = {samples.data()};
        m.SetChannels(1, channels, &record, false, GUID());
        // With a path set, the file is marked saved; the driver then joins the paths of a pair
        // into fileName and irname, for example "/meas/omnifig8.txt".
        if (path) {
            m.GetFile(0).SetPath(path);
            m.SetSaved(true);
        }
    }
};

// x(k) = k, so any captured value shows which input sample it came from; for example, h(1) = 101
// after 100 samples are ignored.
M<double> Ramp(int n)
{
    M<double> x(n, 1);
    for (int k = 1; k <= n; ++k)
        x(k) = k;
    return x;
}

// Records what racpar was handed and answers with a start at `start` and the given codes.
struct CapturedRacpar {
    int calls = 0;
    // Copies of the arguments of the last call, which the tests inspect after the driver returns.
    M<double> h, options, settings, limits, mtfoptions;
    double fs = 0;
    // The start racpar reports. The driver adds the ignored samples to it before
    // SetRoomAcStartInTimeWindow, for example 250 + 100 = 350.
    double start = 250;
    // Error and warning codes returned as rows; a single 0 is what the success cases use.
    std::vector<double> err{0}, warn{0};
    bool raise = false;

    RacparFunction Function()
    {
        // The lambda captures this, so the CapturedRacpar must outlive the returned function;
        // DriverRun keeps both in one object.
        return [this](const M<double>& r, const M<double>& f, const M<double>&, const M<double>& o,
                      const M<double>& s, const M<double>& l, const M<double>&, const M<double>& mtf,
                      M<double>& e, M<double>& w, const RoomAcStartDetection&, RoomAcProgress*) {
            ++calls;
            h = r;
            fs = f(1);
            options = o;
            settings = s;
            limits = l;
            mtfoptions = mtf;
            // The throw comes after the arguments are captured, so a test can still inspect what
            // was passed.
            if (raise)
                throw mlib::MatrixError("Index exceeds matrix dimensions.", "");
            e = M<double>::fromRow(err);
            w = M<double>::fromRow(warn);
            // Only cell (4,1) is filled, with [fs, start, 0, 0, 0]. The driver reads the start
            // from its second element.
            M<M<double>> pars(4, 4);
            pars(4, 1) = M<double>::fromRow({f(1), start, 0, 0, 0});
            return pars;
        };
    }
};

struct DriverRun {
    RoomAcView view;
    CapturedRacpar racpar;
    QueuedPrompts prompts;
    M<M<double>> pars;
    double fs = 0;
    M<double> irname;
    CString fileName;

    bool Run(bool second = false)
    {
        // second is passed through unchanged; Run(true) is what yields the "Secondary impulse
        // response" prompt.
        return ComputeRoomAcParameters(second, false, pars, fs, irname, nullptr, 0, fileName, view, racpar.Function());
    }
    // irname holds one character code per element, so this joins the codes back into text.
    CString Name() const
    {
        std::string s;
        for (int k = 1; k <= irname.numel(); ++k)
            s += static_cast<char>(irname(k));
        return CString(s.c_str());
    }
};

}  // namespace

TEST(BuildRacparArguments, ClarityTextGivesOrderedTimesAndTheSecondColumn)
{
    struct Case {
        const char* text;
        double small, large;
        bool second;
    };
    for (const Case c : {Case{"50&80", 50, 80, true}, Case{"80&50", 50, 80, true}, Case{"50", 50, 50, false},
                         Case{"50&100", 50, 100, true}}) {
        RacparRecipe r = UserRecipe();
        r.userDefined.clarityEarly = c.text;
        const RacparBuild b = BuildRacparArguments(r);
        // The two clarity times come out ordered, smaller in limits(3) and larger in limits(4),
        // whatever order the text gives. A single time fills both and leaves settings(8) off.
        EXPECT_EQ(b.args.limits(3), c.small) << c.text;
        EXPECT_EQ(b.args.limits(4), c.large) << c.text;
        EXPECT_EQ(b.args.settings(8), c.second ? 1 : 0) << c.text;
        EXPECT_EQ(b.args.settings(7), 1) << c.text;
    }
}

TEST(BuildRacparArguments, RecipesSelectTheirColumns)
{
    RacparRecipe spacious;
    spacious.calculation.parameterSet = 6;
    spacious.calculation.microphoneType = 2;
    RacparBuild b = BuildRacparArguments(spacious);
    // Parameter set 6 selects columns 11..13 with microphone type 2 and 14..16 with type 4. Its
    // limits 6..10 are 80, 5, 80, 80, 80.
    EXPECT_EQ(Selected(b.args.settings), (std::vector<int>{11, 12, 13}));
    for (int k = 6; k <= 10; ++k)
        EXPECT_EQ(b.args.limits(k), (std::vector<double>{80, 5, 80, 80, 80})[k - 6]) << k;
    spacious.calculation.microphoneType = 4;
    EXPECT_EQ(Selected(BuildRacparArguments(spacious).args.settings), (std::vector<int>{14, 15, 16}));

    RacparRecipe strength;
    strength.calculation.parameterSet = 5;
    strength.calculation.microphoneType = 2;
    EXPECT_EQ(Selected(BuildRacparArguments(strength).args.settings), (std::vector<int>{10, 11}));

    // Racpar's own sets leave the selection empty and name the set.
    for (int set : {2, 3, 4}) {
        RacparRecipe own;
        own.calculation.parameterSet = set;
        b = BuildRacparArguments(own);
        EXPECT_TRUE(b.args.settings.isempty()) << set;
        // For sets 2 to 4 the set number itself goes into options(6).
        EXPECT_EQ(b.args.options(6), set);
    }

    // The speech set: octave bands, fixed 50 ms definition, the speech dialog's boxes.
    RacparRecipe speech;
    speech.calculation.parameterSet = 1;
    speech.calculation.bandwidth = 3;
    speech.userDefined.definitionEarly = "80";
    b = BuildRacparArguments(speech);
    EXPECT_EQ(b.args.options(1), 0);
    // The speech set fixes the definition time at 50 even though definitionEarly says 80, and it
    // sets options(1) to 0.
    EXPECT_EQ(b.args.limits(5), 50);
    EXPECT_EQ(Selected(b.args.settings), (std::vector<int>{1, 9, 18, 19, 20, 21}));

    // Speech boxes join the user set only in octave bands with "Speech parameters" on.
    RacparRecipe user = UserRecipe();
    user.userDefined.speechParameters = true;
    EXPECT_EQ(BuildRacparArguments(user).args.settings(18), 1);
    user.calculation.bandwidth = 1;
    EXPECT_EQ(BuildRacparArguments(user).args.settings(18), 0);
    user.calculation.parameterSet = 9;   // outside the list: the user set
    EXPECT_EQ(BuildRacparArguments(user).args.settings(2), 1);
}

TEST(BuildRacparArguments, PlotPathRequestsThePlottedParameterOnly)
{
    struct Case {
        int plotted;
        std::vector<int> elements;
    };
    for (const Case& c : {Case{17, {20}}, Case{18, {19}}, Case{0, {2, 3}}, Case{1, {2, 3}}, Case{15, {23}},
                          Case{2, {1}}, Case{3, {4, 5}}, Case{14, {17}}, Case{20, {22}}}) {
        RacparRecipe r;
        r.fromPlot = true;
        // Set 3 would otherwise put 3 into options(6) and clear the selection; with fromPlot the
        // result is 0 and exactly the elements listed for the plotted index.
        r.calculation.parameterSet = 3;   // ignored by the plot
        r.plotted = c.plotted;
        const RacparBuild b = BuildRacparArguments(r);
        EXPECT_EQ(Selected(b.args.settings), c.elements) << c.plotted;
        EXPECT_EQ(b.args.options(6), 0) << c.plotted;
    }
    RacparRecipe third;
    third.fromPlot = true;
    third.calculation.bandwidth = 3;
    third.plotted = 5;
    // With bandwidth 3, plotted index 5 stops with kThirdOctavePlot and index 7 does not stop.
    // Strength type 2 then stops index 7 with kIsoStrengthThirdOctave.
    EXPECT_EQ(BuildRacparArguments(third).stop, RacparBuild::kThirdOctavePlot);
    third.plotted = 7;
    EXPECT_EQ(BuildRacparArguments(third).stop, RacparBuild::kNone);
    third.userDefined.strengthSettings.type = 2;
    EXPECT_EQ(BuildRacparArguments(third).stop, RacparBuild::kIsoStrengthThirdOctave);
}

TEST(BuildRacparArguments, OptionsFromTheAdvancedSettings)
{
    RacparRecipe r = UserRecipe();
    r.calculation.noiseFloorMargin = "7.9";
    r.lowerLimitSamples = 1000;
    r.upperLimitSamples = 5000;
    RacparBuild b = BuildRacparArguments(r);
    EXPECT_EQ(b.args.options(2), 0);
    // The margin "7.9" becomes 7, so the fraction is dropped rather than rounded.
    EXPECT_EQ(b.args.options(3), 7);
    // Options 4 and 5 stay NaN until limitUsingUpperTimeWinLimit is on; then they take the window
    // limits 1000 and 5000.
    EXPECT_TRUE(std::isnan(b.args.options(4)));
    EXPECT_TRUE(std::isnan(b.args.options(5)));
    EXPECT_TRUE(b.args.start.automatic);

    r.calculation.truncationCompensation = false;
    r.calculation.manualDetectionImpResStart = 1;
    r.calculation.limitUsingUpperTimeWinLimit = true;
    r.calibrated = true;
    b = BuildRacparArguments(r);
    // options(2) is 0 by default, 1 with truncation compensation off, and 2 once autoTruncation is
    // off as well. options(7) follows calibration.
    EXPECT_EQ(b.args.options(2), 1);
    EXPECT_EQ(b.args.options(4), 1000);
    EXPECT_EQ(b.args.options(5), 5000);
    EXPECT_EQ(b.args.options(7), 1);
    EXPECT_FALSE(b.args.start.automatic);
    r.calculation.autoTruncation = false;
    EXPECT_EQ(BuildRacparArguments(r).args.options(2), 2);

    // A plotted speech parameter with the measurement's noise: the check, whole response, no limits.
    r.fromPlot = true;
    r.plotted = 16;
    r.calculation.autoTruncation = true;
    r.calculation.bandwidth = 1;
    r.userDefined.speech.mtfComp = 2;
    b = BuildRacparArguments(r);
    EXPECT_TRUE(b.checkSpeechNoise);
    EXPECT_EQ(b.args.options(1), 0);
    EXPECT_EQ(b.args.options(2), 2);
    EXPECT_TRUE(std::isnan(b.args.options(4)));
    EXPECT_TRUE(std::isnan(b.args.options(5)));
}

TEST(BuildRacparArguments, SpeechAndStrengthRowsInOrder)
{
    RacparRecipe r = UserRecipe();
    SpeechSettings& s = r.userDefined.speech;
    s.mtfComp = 1;
    s.revisedMtiAndMtf = 1;
    for (int i = 0; i < 7; ++i) {
        s.speechOctCorr[i] = 60 + i;
        s.noiseOctCorr[i] = 30 + i;
    }
    StrengthSettings& g = r.userDefined.strengthSettings;
    g.type = 2;
    g.directWindowMs = 7;
    g.temperature = 12;
    for (int i = 0; i < 9; ++i)
        g.calibration.octCorr[i] = -i;
    const RacparBuild b = BuildRacparArguments(r);
    // 16 values: mtfComp, then seven speech corrections, seven noise corrections, and
    // revisedMtiAndMtf last.
    ASSERT_EQ(b.args.mtfoptions.numel(), 16);
    EXPECT_EQ(b.args.mtfoptions(1), 1);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(b.args.mtfoptions(2 + i), 60 + i);
        EXPECT_EQ(b.args.mtfoptions(9 + i), 30 + i);
    }
    EXPECT_EQ(b.args.mtfoptions(16), 1);
    // 12 values: type, direct window in ms, temperature, then nine octave corrections; the ninth
    // is -8, so element 12 is -8.
    ASSERT_EQ(b.args.direnergyoptions.numel(), 12);
    EXPECT_EQ(b.args.direnergyoptions(1), 2);
    EXPECT_EQ(b.args.direnergyoptions(2), 7);
    EXPECT_EQ(b.args.direnergyoptions(3), 12);
    EXPECT_EQ(b.args.direnergyoptions(12), -8);
}

TEST(ComputeRoomAcParameters, MissingPlotsAreReportedWithoutComputing)
{
    DriverRun run;
    // With nothing routed, the driver prompts once and returns false.
    EXPECT_FALSE(run.Run());
    ASSERT_EQ(run.prompts.asked().size(), 1u) << run.prompts.askedTexts();
    EXPECT_EQ(run.prompts.asked()[0].text.Left(44), "Primary impulse response (typically taken fr");

    Measurement omni(48000, 100);
    run.view.plot[0] = &omni.m;
    run.view.data[&omni.m] = Ramp(100);
    // Microphone type 1 needs a second response, so Run(true) with only the upper plot routed
    // reports the secondary one as missing.
    run.view.settings.calculation.microphoneType = 1;
    run.prompts.clear();
    EXPECT_FALSE(run.Run(true));
    ASSERT_EQ(run.prompts.asked().size(), 1u) << run.prompts.askedTexts();
    EXPECT_EQ(run.prompts.asked()[0].text.Left(46), "Secondary impulse response (typically taken fr");

    // A routed measurement without data.
    run.view.settings.calculation.microphoneType = 0;
    run.view.data.clear();
    run.prompts.clear();
    EXPECT_FALSE(run.Run());
    ASSERT_EQ(run.prompts.asked().size(), 1u) << run.prompts.askedTexts();
    EXPECT_EQ(run.prompts.asked()[0].text, "Could not find any measurement.");
    // None of the three failures reaches racpar.
    EXPECT_EQ(run.racpar.calls, 0);
}

TEST(ComputeRoomAcParameters, PairsMustShareTheSamplingFrequencyAndAreCutToTheShorter)
{
    DriverRun run;
    Measurement omni(48000, 100000, "/meas/omni.wav"), fig8(44100, 99000, "/meas/fig8.wav");
    run.view.plot[0] = &omni.m;
    run.view.plot[1] = &fig8.m;
    run.view.data[&omni.m] = Ramp(100000);
    run.view.data[&fig8.m] = Ramp(99000);
    // With microphone type 4, the differing rates stop the run before racpar is called.
    run.view.settings.calculation.microphoneType = 4;
    EXPECT_FALSE(run.Run());
    ASSERT_EQ(run.prompts.asked().size(), 1u) << run.prompts.askedTexts();
    EXPECT_EQ(run.prompts.asked()[0].text,
              "Primary impulse response (upper plot) does not have\nthe same sampling frequency as secondary impulse "
              "response (lower plot).");
    EXPECT_EQ(run.racpar.calls, 0);

    fig8.m.GetChannelInfo(0).samplingFrequency = 48000;
    run.prompts.clear();
    run.view.settings.calculation.microphoneType = 2;
    ASSERT_TRUE(run.Run());
    ASSERT_EQ(run.prompts.asked().size(), 1u) << run.prompts.askedTexts();
    EXPECT_EQ(run.prompts.asked()[0].text.Left(30), "Warning. Primary impulse respo");
    // The pair is cut to the shorter 99000 samples and handed over as two columns. A warning about
    // the lengths is the only prompt.
    EXPECT_EQ(run.racpar.h.rows(), 99000);
    EXPECT_EQ(run.racpar.h.cols(), 2);
    EXPECT_EQ(run.racpar.h(99000, 1), 99000);
    EXPECT_EQ(run.fileName, "/meas/omnifig8.txt");
    // Each path in irname gets a "..." prefix, and the two are joined with ", ".
    EXPECT_EQ(run.Name(), ".../meas/omni.wav, .../meas/fig8.wav");
    EXPECT_EQ(run.fs, 48000);
}

TEST(ComputeRoomAcParameters, IgnoredSamplesShiftTheDetectedStart)
{
    DriverRun run;
    Measurement omni(48000, 1000);
    run.view.plot[0] = &omni.m;
    run.view.data[&omni.m] = Ramp(1000);
    CalculationOptions& c = run.view.settings.calculation;
    c.ignoreFirstPart = true;
    c.ignoreFirstPartSamples = "100";
    ASSERT_TRUE(run.Run());
    // Ignoring 100 of 1000 samples leaves 900 starting at sample 101, and the reported start of
    // 250 becomes 350.
    EXPECT_EQ(run.racpar.h.rows(), 900);
    EXPECT_EQ(run.racpar.h(1), 101);
    EXPECT_EQ(run.view.starts, (std::vector<int>{350}));

    for (const char* bad : {"-1", "1000"}) {
        c.ignoreFirstPartSamples = bad;
        run.prompts.clear();
        EXPECT_FALSE(run.Run()) << bad;
        ASSERT_EQ(run.prompts.asked().size(), 1u) << bad << run.prompts.askedTexts();
        // The accepted range depends on the 1000-sample length: 0..999, so -1 and 1000 are both
        // rejected.
        EXPECT_EQ(run.prompts.asked()[0].text, "The number of samples to ignore must be between 0 and 999.");
    }
    c.ignoreFirstPartSamples = "999";
    EXPECT_TRUE(run.Run());
    // 999 is accepted and leaves a single sample.
    EXPECT_EQ(run.racpar.h.numel(), 1);
}

TEST(ComputeRoomAcParameters, CalibratedPressureIsReferredToTwentyMicropascal)
{
    struct Case {
        bool calibrated;
        double factor;
    };
    // A calibrated Pa signal is divided by 20 µPa: h(2) = 2 / 0.00002 = 100000. Uncalibrated data
    // pass through unchanged.
    for (const Case c : {Case{true, 1 / 0.00002}, Case{false, 1.0}}) {
        DriverRun run;
        Measurement omni(48000, 10, nullptr, "Pres. [Pa]", c.calibrated);
        run.view.plot[0] = &omni.m;
        run.view.data[&omni.m] = Ramp(10);
        ASSERT_TRUE(run.Run());
        EXPECT_NEAR(run.racpar.h(2), 2 * c.factor, 1e-6) << c.calibrated;
        EXPECT_EQ(run.racpar.options(7), c.calibrated ? 1 : 0);
        // transferFunctionsInScope ends up false in both cases.
        EXPECT_FALSE(run.view.settings.freqDomain.scope.transferFunctionsInScope);
    }
}

TEST(ComputeRoomAcParameters, CodesBecomeMessages)
{
    DriverRun run;
    Measurement omni(48000, 100, nullptr, nullptr, false, 4);
    run.view.plot[0] = &omni.m;
    run.view.data[&omni.m] = Ramp(100);
    run.racpar.err = {3};
    EXPECT_FALSE(run.Run());
    ASSERT_EQ(run.prompts.asked().size(), 1u) << run.prompts.askedTexts();
    EXPECT_EQ(run.prompts.asked()[0].text,
              "Error in room ac. parameter calculation.\nCould not detect start of primary impulse response.\n");
    EXPECT_TRUE(run.view.starts.empty());

    run.racpar.err = {-1};
    run.prompts.clear();
    EXPECT_FALSE(run.Run());
    // Code -1 fails the run without any prompt.
    EXPECT_TRUE(run.prompts.asked().empty()) << run.prompts.askedTexts();

    // Speech parameters with the measurement's noise: a measurement of 4 averages is warned about.
    run.racpar.err = {0};
    run.view.settings.calculation.parameterSet = 1;
    run.view.settings.userDefined.speech.mtfComp = 2;
    run.prompts.clear();
    // With four averages and mtfComp 2, the run still succeeds, but the user is warned, and
    // options(2) is 2.
    EXPECT_TRUE(run.Run());
    ASSERT_EQ(run.prompts.asked().size(), 1u) << run.prompts.askedTexts();
    EXPECT_EQ(run.prompts.asked()[0].text.Left(40), "Warning. When computing speech parameter");
    EXPECT_NE(run.prompts.asked()[0].text.Find("one measurement cycle"), -1);
    EXPECT_EQ(run.racpar.options(2), 2);
}

TEST(ComputeRoomAcParameters, MatrixErrorLeavesTheViewAsItWas)
{
    DriverRun run;
    Measurement omni(48000, 100);
    run.view.plot[0] = &omni.m;
    run.view.data[&omni.m] = Ramp(100);
    run.racpar.raise = true;
    const PlotViewSettings before = run.view.settings;
    EXPECT_FALSE(run.Run());
    ASSERT_EQ(run.prompts.asked().size(), 1u) << run.prompts.askedTexts();
    EXPECT_EQ(run.prompts.asked()[0].text,
              "Error in room ac. parameter calculation.\nIndex exceeds matrix dimensions.");
    EXPECT_TRUE(run.view.starts.empty());
    // After the MatrixError the driver prompts with the error text, and the calculation,
    // user-defined and scope settings compare equal to the copy taken before the run.
    EXPECT_TRUE(run.view.settings.calculation == before.calculation);
    EXPECT_TRUE(run.view.settings.userDefined == before.userDefined);
    EXPECT_EQ(run.view.settings.freqDomain.scope.transferFunctionsInScope,
              before.freqDomain.scope.transferFunctionsInScope);
}
