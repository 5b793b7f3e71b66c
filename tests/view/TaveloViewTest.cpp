// The plot view on a real document: routing of new measurements, the plot dispatcher with a
// recording calculation, refresh and the charts' pointer events.
#include <gtest/gtest.h>

#include <QTest>
#include <new>
#include <stdexcept>

#include "charts/CPlot.h"
#include "core/CMeasurement.h"
#include "core/ui/CTaveloDoc.h"
#include "framework/QtTestApp.h"
#include "platform/ProfileStore.h"
#include "platform/PromptService.h"
#include "plot/PlotTarget.h"
#include "view/CTaveloView.h"
#include "NeutralPlotViewHost.h"
#include "view/PlotViewHost.h"

namespace {
namespace TAVELO_UNITY_ID {

// One logged calculation request: the view it came through (null if the services are not a
// CTaveloView), that view's active plot index at the moment (-1 without a view), the channel, the
// harmonic order (0 except for frequency responses) and the time window's limits in samples at
// call time.
struct Call {
    CString kind;
    CTaveloView* view;
    int plot;
    int channel;
    int order;
    int lower, upper;
};

// Shared by the host and every calculation it makes, so requests from all windows land in a single
// list in call order.
struct Recorder {
    std::vector<Call> calls;
    std::vector<int> failOrders;   // PlotFrequencyResponse fails for these
    int throwKind = 0;             // 1 runtime_error, 2 bad_alloc
};

// A PlotCalculation that logs every plot request into the Recorder. Only time and frequency
// requests put curves into the plot, so curve counts follow those two kinds.
class RecordingCalculation : public PlotCalculation {
public:
    explicit RecordingCalculation(Recorder& r) : r_(r) {}

    // The call is logged before any throw, so a throwing request still appears in calls.
    void record(const char* kind, PlotViewServices& services, int channel, int order = 0)
    {
        auto* view = dynamic_cast<CTaveloView*>(&services);
        // Reading the window limits from the services' settings at call time is what lets the
        // parameter-plot test see each slice's limits.
        const TimeWindowSettings& w = services.Settings().freqDomain.timeWindow;
        r_.calls.push_back({kind, view, view ? view->Plots().GetActiveIndex() : -1, channel, order,
                            w.windowLowerLimitSamples, w.windowUpperLimitSamples});
        if (r_.throwKind == 1)
            throw std::runtime_error("matrix error");
        if (r_.throwKind == 2)
            throw std::bad_alloc();
    }
    // A two-point curve, x {0, 1} and y {y0, 2*y0}, tagged with the measurement, channel and
    // series the view passed in.
    static void addCurve(PlotTarget& plot, CMeasurement* m, int channel, int series, double y0 = 1)
    {
        plot.AddCurve(mlib::M<double>::fromCol({0.0, 1.0}), mlib::M<double>::fromCol({y0, 2 * y0}), m, channel, 6,
                      series);
    }
    // Adds one curve per call, so a plot's CountCurves matches the number of time requests it
    // received.
    bool PlotTimeData(PlotTarget& plot, int, CMeasurement* m, int channel, int series, PlotViewServices& view,
                      const TimeDataSettings&) override
    {
        record("time", view, channel);
        addCurve(plot, m, channel, series);
        return true;
    }
    // For orders listed in failOrders it returns false and leaves f and H untouched. Otherwise
    // every order gets H = {1, 2} at 100 and 1000.
    bool PlotFrequencyResponse(mlib::M<double>& f, mlib::M<double>& H, int order, CMeasurement*, int channel,
                               PlotViewServices& view, PlotTarget&) override
    {
        record("freq", view, channel, order);
        if (std::find(r_.failOrders.begin(), r_.failOrders.end(), order) != r_.failOrders.end())
            return false;
        f = mlib::M<double>::fromCol({100.0, 1000.0});
        H = mlib::M<double>::fromCol({1.0, 2.0});
        return true;
    }
    // Puts exactly the f and H from PlotFrequencyResponse into the chart, so the series values the
    // tests read come from there.
    bool AddFrequencyCurve(const mlib::M<double>& f, const mlib::M<double>& H, CMeasurement* m, int channel, int,
                           int series, PlotViewServices&, PlotTarget& plot) override
    {
        plot.AddCurve(f, H, m, channel, 6, series);
        return true;
    }
    // Phase, group delay, waterfall and parameter requests are only logged and add no curve.
    bool PlotPhase(PlotTarget&, int, CMeasurement*, int channel, int, PlotViewServices& view) override
    {
        record("phase", view, channel);
        return true;
    }
    bool PlotGroupDelay(PlotTarget&, int, CMeasurement*, int channel, int, PlotViewServices& view) override
    {
        record("delay", view, channel);
        return true;
    }
    bool PlotWaterfall(PlotTarget&, int, CMeasurement*, int channel, PlotViewServices& view) override
    {
        record("waterfall", view, channel);
        return true;
    }
    bool PlotParameter(PlotTarget&, int, CMeasurement*, int channel, int, PlotViewServices& view) override
    {
        record("parameter", view, channel);
        return true;
    }

private:
    // A reference, so the Recorder must outlive the calculation; the host owns both the recorder
    // and the factory that makes calculations.
    Recorder& r_;
};

// A host whose public fields script the answers the view asks of it and count what the view does
// through it.
class TestHost : public NeutralPlotViewHost {
public:
    // Installs itself for the lifetime of the test object; the destructor puts the shared host
    // back so later tests do not reach a destroyed host.
    TestHost() { Install(this); }
    ~TestHost() override { Install(&Shared()); }

    Recorder recorder;
    // The tests rely on these values: 0 routes a new run without plotting it, 1 plots only in the
    // active window, and 2 is the setting the other tests run under.
    int plotting = 2;
    int keep = 1;
    bool popupOption = true;
    bool overlayDialogAnswer = true;
    CString ratingName = "R'w";
    // One entry per popup shown: the menu number, then x and y.
    std::vector<std::array<int, 3>> popups;
    int timeWindowRefreshes = 0;
    // BeginWaitCursor raises and EndWaitCursor lowers the depth. Tests expect 0 after plotting,
    // which shows that every begin was paired with an end, throwing calculations included.
    int waitDepth = 0;

    int PlottingOption() override { return plotting; }
    int KeepUnplottedOption() override { return keep; }
    bool ShowPopupOnRightClick() override { return popupOption; }
    void ShowPopupMenu(int menu, int x, int y) override { popups.push_back({menu, x, y}); }
    void RefreshTimeWindowBar(CTaveloView&) override { ++timeWindowRefreshes; }
    void BeginWaitCursor() override { ++waitDepth; }
    void EndWaitCursor() override { --waitDepth; }
    bool RunOverlayDialog(CTaveloView&) override { return overlayDialogAnswer; }
    // Counts each call so a test can show the view skipped the rating, and hands back ratingName
    // as the name.
    int ComputeRating(CTaveloView&, int, CString& name) override
    {
        ++ratings;
        name = ratingName;
        return 0;
    }
    int ratings = 0;
    bool loadingSetup = false;
    bool IsLoadingMeasurementSetup() override { return loadingSetup; }
    std::vector<std::pair<CTaveloView*, CString>> exports;
    // Records which view exported and to which path, and always reports success.
    bool ExportPlot(CTaveloView& view, CPlot&, const CString& path) override
    {
        exports.emplace_back(&view, path);
        return true;
    }
    // Every call builds a fresh calculation, but all of them share one recorder.
    std::unique_ptr<PlotCalculation> MakeCalculation() override
    {
        return std::make_unique<RecordingCalculation>(recorder);
    }
};

// The view's mouse-move posts, counted.
class CountingView : public CTaveloView {
public:
    // Filled only through the PostChartMouseMove override below, so it holds the moves the view
    // chose to post.
    std::vector<std::pair<int, int>> posted;

protected:
    void PostChartMouseMove(CPlot&, int x, int y) override { posted.emplace_back(x, y); }
};

// Each channel gets length samples with a 1 at index 0 and zeros after, 48000 Hz, and channelIndex
// equal to its position. Tests that need another stored input overwrite channelIndex afterwards.
CMeasurement* addMeasurement(CTaveloDoc& doc, int channels, int length, bool saved = false)
{
    CMeasurement* m = doc.AddMeasurement();
    std::vector<CChannelInfo> records(static_cast<size_t>(channels));
    std::vector<std::vector<float>> samples(static_cast<size_t>(channels), std::vector<float>(static_cast<size_t>(length), 0.0f));
    std::vector<const float*> pointers;
    for (int c = 0; c < channels; ++c) {
        CChannelInfo& r = records[static_cast<size_t>(c)];
        r.SetDefaults();
        r.length = length;
        r.samplingFrequency = 48000;
        r.channelIndex = c;
        samples[static_cast<size_t>(c)][0] = 1.0f;
        pointers.push_back(samples[static_cast<size_t>(c)].data());
    }
    EXPECT_TRUE(m->SetChannels(channels, pointers.data(), records.data(), false, GUID()));
    if (saved)
        m->SetSaved(true);
    return m;
}

// Members are built in declaration order and destroyed in reverse, so the view goes first while
// the host is still installed and the document still exists.
class ViewTest : public ::testing::Test {
protected:
    void SetUp() override { view = makeView(); }
    // The plot count choice is stored as count minus one before Create. The window is sized to
    // 1000 by 600 and shown before OnInitialUpdate, so layout happens on screen.
    std::unique_ptr<CountingView> makeView(int plots = 1)
    {
        auto v = std::make_unique<CountingView>();
        v->SetDocument(&doc);
        v->PlotTypeSettings().m_nPlotCountChoice = plots - 1;
        v->Create(nullptr);
        v->GetSafeHwnd()->resize(1000, 600);
        v->GetSafeHwnd()->show();
        v->OnInitialUpdate();
        return v;
    }
    // The choice and ShowPlots are both set, so later updates use the same plot count.
    void setPlots(CTaveloView& v, int n)
    {
        v.PlotTypeSettings().m_nPlotCountChoice = n - 1;
        v.ShowPlots(n);
    }
    std::vector<int> channelsOf(const CString& kind) const
    {
        std::vector<int> out;
        for (const Call& c : host.recorder.calls)
            if (c.kind == kind)
                out.push_back(c.channel);
        return out;
    }
    // Passes a reference to channel 0 with hint 13 to every view of the document, which is how
    // these tests deliver a new run.
    void deliver(CMeasurement* m)
    {
        CChannelRef ref(m, 0);
        doc.UpdateViews(nullptr, 13, &ref);
    }

    QueuedPrompts prompts;
    TestHost host;
    CTaveloDoc doc;
    std::unique_ptr<CountingView> view;
};

// List {-1} reaches all four channels, {-2} none, and an explicit list only the channels the run
// has.
TEST_F(ViewTest, NewMeasurementIsRoutedByEachPlotsChannelList)
{
    struct Case {
        std::vector<int> list;
        bool saved;
        std::vector<int> computed;
    };
    const std::vector<Case> cases = {
        {{-1}, false, {0, 1, 2, 3}},
        {{-2}, false, {}},
        {{1, 5}, false, {1}},    // a channel the measurement lacks is skipped
        {{5}, false, {}},
        {{2}, true, {2}},        // saved: the channel that was measured on input 2
        {{0}, true, {0}},
        {{5}, true, {}},
    };
    for (const Case& c : cases) {
        view->PlotTypeSettings().SetChartChannels(0, c.list);
        CMeasurement* m = addMeasurement(doc, 4, 64, c.saved);
        // Cleared after the measurement is added and before delivery, so only the routing of that
        // delivery is compared.
        host.recorder.calls.clear();
        deliver(m);
        EXPECT_EQ(channelsOf("time"), c.computed) << c.list.front() << (c.saved ? " saved" : "");
    }
    EXPECT_EQ(host.waitDepth, 0);

    // A waterfall routed to every channel draws channel 0 only.
    view->PlotTypeSettings().SetChartChannels(0, {-1});
    // With every channel routed, the waterfall still receives a single request, for channel 0.
    view->PlotTypeSettings().SetPlotType(0, 7);
    host.recorder.calls.clear();
    deliver(addMeasurement(doc, 4, 64));
    EXPECT_EQ(channelsOf("waterfall"), std::vector<int>{0});
}

// A saved file is drawn into the plots routed to the inputs its channels were measured on, each
// plot drawing the channel of its own input; an unsaved run routes by channel position.
TEST_F(ViewTest, ASavedFileIsDrawnIntoThePlotsOfTheInputsItsChannelsCameFrom)
{
    struct Case {
        const char* what;
        std::vector<int> storedIndices;   // one per channel of the measurement
        bool saved;
        std::vector<std::pair<int, int>> drawn;   // (plot, channel) pairs
    };
    // Example for inputs stored as {2, 0, 1}: plot 0 wants input 0, found on channel 1; plot 1
    // finds input 1 on channel 2; plot 2 finds input 2 on channel 0. The unsaved run with the same
    // indices routes by position instead.
    const std::vector<Case> cases = {
        {"one-channel file of input 2", {2}, true, {{2, 0}}},
        {"three-channel file", {0, 1, 2}, true, {{0, 0}, {1, 1}, {2, 2}}},
        {"three-channel file, inputs stored out of order", {2, 0, 1}, true, {{0, 1}, {1, 2}, {2, 0}}},
        {"file of inputs 5 and 6", {5, 6}, true, {}},
        {"unsaved one-channel run", {2}, false, {{0, 0}}},
        {"unsaved three-channel run", {2, 0, 1}, false, {{0, 0}, {1, 1}, {2, 2}}},
    };
    // Plots 0 to 2 each listen to one input, and plot 3 with {-2} must receive nothing in every
    // case.
    setPlots(*view, 4);
    for (int p = 0; p < 3; ++p)
        view->PlotTypeSettings().SetChartChannels(p, {p});
    view->PlotTypeSettings().SetChartChannels(3, {-2});
    for (const Case& c : cases) {
        const int channels = static_cast<int>(c.storedIndices.size());
        CMeasurement* m = addMeasurement(doc, channels, 64, c.saved);
        // Because addMeasurement stores each channel's position, this overwrite is what separates
        // stored input from position.
        for (int j = 0; j < channels; ++j)
            m->GetChannelInfo(j).channelIndex = c.storedIndices[static_cast<size_t>(j)];
        host.recorder.calls.clear();
        deliver(m);
        std::vector<std::pair<int, int>> drawn;
        for (const Call& call : host.recorder.calls)
            if (call.kind == "time")
                drawn.emplace_back(call.plot, call.channel);
        EXPECT_EQ(drawn, c.drawn) << c.what;
        for (const auto& [plot, channel] : c.drawn) {
            EXPECT_EQ(view->PlotTypeSettings().GetRoutingRef(plot), CChannelRef(m, channel)) << c.what << " plot " << plot;
            // The plot holds a curve of that channel, and of no other channel of the measurement.
            std::vector<CChannelRef> curves;
            view->Plots().GetPlot(plot)->GetCurveList(curves);
            std::vector<int> ofM;
            for (const CChannelRef& r : curves)
                if (r.measurement == m)
                    ofM.push_back(r.channel);
            EXPECT_EQ(ofM, std::vector<int>{channel}) << c.what << " plot " << plot;
        }
    }
}

TEST_F(ViewTest, DoNotPlotRoutesKeepsTheMeasurementAndActiveWindowOnlyLeavesOthers)
{
    // With both options at 0 no calculation runs, yet the run is still routed to plot 0 and stays
    // in the document.
    host.plotting = 0;
    host.keep = 0;   // "Don't keep" unplotted measurements
    host.SetActiveView(view.get());
    CMeasurement* m = addMeasurement(doc, 2, 64);
    deliver(m);
    EXPECT_TRUE(host.recorder.calls.empty());
    EXPECT_EQ(view->PlotChannel(0).measurement, m);
    EXPECT_TRUE(doc.ContainsMeasurement(m));
    ASSERT_NE(std::find(doc.GetMeasurements().begin(), doc.GetMeasurements().end(), m), doc.GetMeasurements().end());

    // The second window is built while the document already holds m, so it opens on that content.
    // Then only the active first window plots the next run.
    auto other = makeView();
    host.plotting = 1;
    host.SetActiveView(view.get());
    host.recorder.calls.clear();
    // The other window opened on what the document held; the new run does not reach it.
    const int shownBefore = other->Plots().GetPlot(0)->CountCurves();
    CMeasurement* next = addMeasurement(doc, 2, 64);
    deliver(next);
    ASSERT_FALSE(host.recorder.calls.empty());
    for (const Call& c : host.recorder.calls)
        EXPECT_EQ(c.view, view.get());
    EXPECT_EQ(other->Plots().GetPlot(0)->CountCurves(), shownBefore);
    std::vector<CChannelRef> curves;
    other->Plots().GetPlot(0)->GetCurveList(curves);
    for (const CChannelRef& c : curves)
        EXPECT_NE(c.measurement, next);
}

// A window is laid out before its frame puts it on screen (and while a maximised frame re-parents
// it): its shown charts count as shown and take their places in the view's present size.
TEST_F(ViewTest, ChartsAreLaidOutWhileTheWindowIsNotOnScreen)
{
    // Never shown, and a plot count choice of 2 means three plots.
    auto hidden = std::make_unique<CountingView>();
    hidden->SetDocument(&doc);
    hidden->PlotTypeSettings().m_nPlotCountChoice = 2;
    hidden->Create(nullptr);
    hidden->OnInitialUpdate();
    ASSERT_FALSE(hidden->GetSafeHwnd()->isVisible());
    EXPECT_EQ(hidden->GetVisiblePlotCount(), 3);
    hidden->GetSafeHwnd()->resize(800, 600);
    hidden->ArrangePlots();
    auto at = [&](int i) { return hidden->Plots().GetPlot(i)->GetChartCtrl().GetSafeHwnd()->geometry(); };
    // At 800 by 600 with 5-pixel margins and a 10-pixel gap: (800 - 5 - 5 - 10) / 2 = 390 wide and
    // (600 - 20) / 2 = 290 high for the top two; the third spans 800 - 10 = 790 and starts at 5 +
    // 290 + 10 = 305.
    EXPECT_EQ(at(0), QRect(5, 5, 390, 290));
    EXPECT_EQ(at(1), QRect(405, 5, 390, 290));
    EXPECT_EQ(at(2), QRect(5, 305, 790, 290));
    // Shown at another size: the size change that arrives with the showing places them again.
    hidden->GetSafeHwnd()->resize(600, 400);
    hidden->GetSafeHwnd()->show();
    QCoreApplication::processEvents();
    // At 600 by 400 the same rule gives height (400 - 20) / 2 = 190, top 5 + 190 + 10 = 205 and
    // width 590.
    EXPECT_EQ(at(2), QRect(5, 205, 590, 190));
}

// A window opened on a document that already holds runs shows them as their runs left them: every
// channel of each, oldest first, the newest routed; an empty measurement (a run not yet delivered)
// draws nothing, and the window asks nothing.
TEST_F(ViewTest, AWindowOpenedOnADocumentWithMeasurementsShowsThem)
{
    host.plotting = 2;
    CMeasurement* first = addMeasurement(doc, 2, 64);
    deliver(first);
    CMeasurement* second = addMeasurement(doc, 2, 64);
    deliver(second);
    // The empty measurement comes after both runs, so the newest run with data is still second.
    doc.AddMeasurement();   // the next run's, still empty
    host.recorder.calls.clear();

    auto other = makeView();
    std::vector<CChannelRef> shown, before;
    other->Plots().GetPlot(0)->GetCurveList(shown);
    view->Plots().GetPlot(0)->GetCurveList(before);
    // Two runs of two channels each give four curves, in the same order the first window holds
    // them.
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown, before);
    EXPECT_EQ(other->PlotChannel(0).measurement, second);
    // All four requests came from the new window, one per channel; the existing window computed
    // nothing.
    EXPECT_EQ(host.recorder.calls.size(), 4u);
    for (const Call& c : host.recorder.calls)
        EXPECT_EQ(c.view, other.get());
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();

    // On an empty document a window opens empty.
    CTaveloDoc empty;
    // Opened without a resize or show, on a document with no measurements.
    auto bare = std::make_unique<CountingView>();
    bare->SetDocument(&empty);
    bare->Create(nullptr);
    bare->OnInitialUpdate();
    EXPECT_EQ(bare->Plots().GetPlot(0)->CountCurves(), 0);
}

TEST_F(ViewTest, AveragedMeasurementIsRecomputedOncePerBatchInEveryWindow)
{
    auto other = makeView();
    CMeasurement* m = addMeasurement(doc, 3, 64);
    deliver(m);
    ASSERT_EQ(view->Plots().GetPlot(0)->CountCurves(), 3);
    host.recorder.calls.clear();
    CChannelRef ref(m, 0);
    // Two updates in a row, then one pass of the event loop. Six requests (3 channels times 2
    // windows) show the updates were merged into one recomputation per window.
    view->DoUpdate(4, &ref);
    view->DoUpdate(4, &ref);
    QCoreApplication::processEvents();
    // Three curves in each of two windows, each once; no curve added.
    EXPECT_EQ(host.recorder.calls.size(), 6u);
    EXPECT_EQ(view->Plots().GetPlot(0)->CountCurves(), 3);
    EXPECT_EQ(other->Plots().GetPlot(0)->CountCurves(), 3);
}

TEST_F(ViewTest, FrequencyResponseHarmonicsPercentAndRatingNames)
{
    // Harmonics 2, 3 and 5 are selected and order 5 fails in the calculation, so only two series
    // are expected and the failure raises no prompt.
    view->PlotTypeSettings().SetPlotType(0, 4);
    view->m_refreshText.units = true;
    view->m_settings.freqResponse.distortion = true;
    view->m_settings.freqResponse.distortionType = 0;   // separate
    std::fill(std::begin(view->m_settings.harmonics.orderSelected), std::end(view->m_settings.harmonics.orderSelected), false);
    for (int k : {2, 3, 5})
        view->m_settings.harmonics.orderSelected[k] = true;
    host.recorder.failOrders = {5};
    CMeasurement* m = addMeasurement(doc, 1, 64);
    deliver(m);
    const ChartModel& chart = view->Plots().GetPlot(0)->Chart();
    std::vector<CString> names, titles;
    for (int i = 0; i < chart.SeriesCount(); ++i) {
        names.push_back(chart.Series(i)->name);
        titles.push_back(chart.Series(i)->title);
    }
    ASSERT_EQ(names.size(), 2u);
    EXPECT_GE(names[0].Find("Harm2"), 0);
    EXPECT_GE(titles[0].Find(" (H2)"), 0);
    EXPECT_GE(names[1].Find("Harm3"), 0);
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();

    // No harmonic selected: the message, no curve.
    std::fill(std::begin(view->m_settings.harmonics.orderSelected), std::end(view->m_settings.harmonics.orderSelected), false);
    deliver(addMeasurement(doc, 1, 64));
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text.Find("Separate harmonic distortion components were not plotted."), 0);

    // Linear scaling with "Divide with fundamental": percent.
    view->m_settings.freqResponse.yAxis = 1;
    view->m_settings.freqResponse.distortionType = 1;   // power sum
    view->m_bEraseBeforePlot = true;
    deliver(addMeasurement(doc, 1, 64));
    ASSERT_EQ(chart.SeriesCount(), 1);
    EXPECT_GE(chart.Series(0)->name.Find("HarmDist"), 0);
    EXPECT_DOUBLE_EQ(chart.Series(0)->YValues()[1], 200.0);
    const CString yTitle = chart.Axis(ChartAxis::Left)->title;
    EXPECT_EQ(yTitle.Right(4), " [%]");

    view->m_settings.freqResponse.type = 7;
    deliver(addMeasurement(doc, 1, 64));
    // The name the view keeps differs from the host's: "R'w" ends as "R" here, and "L'nT,w" as
    // "LnT,w" below.
    EXPECT_EQ(view->GetLastRatingName(), "R");
    view->m_settings.freqResponse.type = 10;
    host.ratingName = "L'nT,w";
    deliver(addMeasurement(doc, 1, 64));
    EXPECT_EQ(view->GetLastRatingName(), "LnT,w");

    // While a measurement setup loads, its windows plot without asking for a rating (its
    // settings dialog would stop the load).
    const int ratings = host.ratings;
    // While a setup loads, the rating count must stay where it was.
    host.loadingSetup = true;
    deliver(addMeasurement(doc, 1, 64));
    EXPECT_EQ(host.ratings, ratings);
}

TEST_F(ViewTest, ParameterPlotSlicesByTheTimeWindowAndRestoresIt)
{
    view->PlotTypeSettings().SetPlotType(0, 10);
    view->m_settings.parameterPlot.severalSlices = true;
    TimeWindowSettings& w = view->m_settings.freqDomain.timeWindow;
    w.setEndAsUpper = false;
    // Limits in samples, so that each case names its sample indices.
    view->m_settings.timeData[0].xAxis = 0;
    w.valuesUnit = 0;
    struct Case {
        int lower, upper, length;
        size_t slices;
        int lastLower, lastUpper;
        int windowUpper;   // the upper index the window keeps (2 after a lower at or past it)
    };
    // Slice length is windowUpper - lower + 1, and slices start at sample 0. For 100..1099 on
    // 48000 samples: 1000-sample slices, 48 of them, the last 47000..47999. At 48500 samples a
    // 49th, shorter slice covers 48000..48499. For 0..9 on a million samples the count stops at
    // 1000, the last 9990..9999. With a lower limit of 500 past the upper of 400, the upper
    // becomes 502, giving 3-sample slices, again capped at 1000 with the last at 2997..2999.
    for (const Case c : {Case{100, 1099, 48000, 48, 47000, 47999, 1099}, Case{0, 9, 1000000, 1000, 9990, 9999, 9},
                         Case{100, 1099, 48500, 49, 48000, 48499, 1099},
                         Case{500, 400, 48000, 1000, 2997, 2999, 502}}) {
        w.lowerLimit = c.lower;
        w.upperLimit = c.upper;
        w.windowType = 3;
        host.recorder.calls.clear();
        view->m_bEraseBeforePlot = true;
        deliver(addMeasurement(doc, 1, c.length));
        ASSERT_EQ(host.recorder.calls.size(), c.slices) << c.length;
        const int length = c.windowUpper - c.lower + 1;
        EXPECT_EQ(host.recorder.calls[0].lower, 0);
        EXPECT_EQ(host.recorder.calls[1].lower, length);
        EXPECT_EQ(host.recorder.calls.back().lower, c.lastLower);
        EXPECT_EQ(host.recorder.calls.back().upper, c.lastUpper);
        // After slicing, the window's own limits and type are back as they were set.
        EXPECT_EQ(w.windowLowerLimitSamples, c.lower);
        EXPECT_EQ(w.windowUpperLimitSamples, c.windowUpper);
        EXPECT_EQ(w.windowType, 3);
        // Trims the document back to its first measurement before the next case.
        while (doc.GetMeasurements().size() > 1)
            doc.RemoveMeasurement(doc.GetMeasurements().back());
    }
}

TEST_F(ViewTest, AThrowingCalculationReportsKeepsCurvesAndRepaints)
{
    CMeasurement* m = addMeasurement(doc, 2, 64);
    deliver(m);
    CPlot* plot = view->Plots().GetPlot(0);
    ASSERT_EQ(plot->CountCurves(), 2);
    for (int kind : {1, 2}) {
        prompts.clear();
        host.recorder.throwKind = kind;
        // Each throw kind makes PlotByType return false. PlotActiveChannel then shows a message
        // that starts with the failure text, keeps the two curves, turns automatic repaint back on
        // and balances the wait cursor.
        EXPECT_FALSE(view->PlotByType(CChannelRef(m, 0), 0, -1));
        view->PlotActiveChannel();
        ASSERT_FALSE(prompts.asked().empty());
        EXPECT_EQ(prompts.asked()[0].text.Find("The plotting was not successful."), 0);
        EXPECT_EQ(plot->CountCurves(), 2);
        EXPECT_TRUE(plot->Chart().autoRepaint);
        EXPECT_EQ(host.waitDepth, 0);
    }
}

TEST_F(ViewTest, RefreshAsksOnlyForSeveralCurvesAndRestoresItsModes)
{
    view->m_bAutoRefresh = true;
    CMeasurement* first = addMeasurement(doc, 1, 64);
    deliver(first);
    host.recorder.calls.clear();
    // With a single curve, refresh recomputes without asking.
    view->AskRefreshPlot(0);
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
    EXPECT_EQ(host.recorder.calls.size(), 1u);

    deliver(addMeasurement(doc, 1, 64));
    ASSERT_EQ(view->Plots().GetPlot(0)->CountCurves(), 2);
    host.recorder.calls.clear();
    // The queued "No" answers the refresh question: only the active measurement's curve is
    // recomputed and the others are erased. Afterwards m_bRefreshAll is true and
    // m_bEraseBeforePlot is false.
    prompts.queue(IDNO);
    view->AskRefreshPlot(0);
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text.Find("Would you like to refresh ALL curves"), 0);
    // "No": the active measurement's curve only, the others erased.
    EXPECT_EQ(host.recorder.calls.size(), 1u);
    EXPECT_EQ(view->Plots().GetPlot(0)->CountCurves(), 1);
    EXPECT_TRUE(view->m_bRefreshAll);
    EXPECT_FALSE(view->m_bEraseBeforePlot);

    // Two time plots show the routed channel: the active one is skipped when asked to.
    setPlots(*view, 2);
    view->m_bEraseBeforePlot = true;
    deliver(addMeasurement(doc, 1, 64));
    host.recorder.calls.clear();
    // Both plots are time plots showing the routed channel. Refresh with these arguments skips
    // active plot 0, so the single request comes from plot 1, and the active index stays 0.
    view->RefreshPlotsOfTypeEx(0, false, false);
    ASSERT_EQ(host.recorder.calls.size(), 1u);
    EXPECT_EQ(host.recorder.calls[0].plot, 1);
    EXPECT_EQ(view->Plots().GetActiveIndex(), 0);
}

TEST_F(ViewTest, PointerEventsActivateMovePopupAndDrag)
{
    setPlots(*view, 3);
    view->PlotTypeSettings().SetPlotType(1, 4);
    // Applies plot 1's new type before plot 1's chart window is used.
    view->OnUpdate(nullptr, 0, nullptr);
    QWidget* second = view->Plots().GetPlot(1)->GetChartCtrl().m_hWnd;
    ASSERT_NE(second, nullptr);
    QTest::mouseClick(second, Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
    EXPECT_EQ(view->Plots().GetActiveIndex(), 1);
    const QRect g = second->geometry();
    // The active frame is the chart's geometry grown by 5 on each side. QRect's right and bottom
    // are inclusive, hence the +1.
    EXPECT_EQ(view->GetActiveFrameRect(), CRect(g.left() - 5, g.top() - 5, g.right() + 1 + 5, g.bottom() + 1 + 5));
    EXPECT_GE(view->GetFrameTitle().Find(CPlotInfo::Template(4)->GetName()), 0);

    auto event = [&](int kind, int button, int x, int y) {
        ChartEvent e;
        e.kind = kind;
        e.id = 10001;
        e.button = button;
        e.x = x;
        e.y = y;
        view->OnChartEvent(e, nullptr);
    };
    // The popup opens at this position, not at the event's x and y.
    view->SetPopupPosition(300, 200);
    event(ChartEvent::MouseDown, ChartEvent::RightButton, 20, 20);
    event(ChartEvent::MouseUp, ChartEvent::RightButton, 20, 20);
    ASSERT_EQ(host.popups.size(), 1u);
    EXPECT_EQ(host.popups[0], (std::array<int, 3>{348, 300, 200}));
    // A timer tick between press and release counts as a drag, so no popup; with popupOption off a
    // plain right click shows none either, and the count stays 1.
    event(ChartEvent::MouseDown, ChartEvent::RightButton, 20, 20);
    event(ChartEvent::Timer, 0, 0, 0);   // a drag: the first tick passed
    event(ChartEvent::MouseUp, ChartEvent::RightButton, 20, 20);
    host.popupOption = false;
    event(ChartEvent::MouseDown, ChartEvent::RightButton, 20, 20);
    event(ChartEvent::MouseUp, ChartEvent::RightButton, 20, 20);
    EXPECT_EQ(host.popups.size(), 1u);

    view->posted.clear();
    for (int x : {10, 11, 12, 13})
        event(ChartEvent::MouseMove, 0, x, 5);
    // Of four successive moves, only the first and third are posted.
    EXPECT_EQ(view->posted, (std::vector<std::pair<int, int>>{{10, 5}, {12, 5}}));

    // Dragging a time-window line re-plots once, on release.
    ChartModel& chart = view->Plots().GetPlot(1)->Chart();
    const int line = chart.AddSeries(ChartSeries::Line);
    chart.Series(line)->name = "TimeWindowStart";
    chart.Series(line)->title = "TimeWindowStart";
    ChartEvent click;
    click.kind = ChartEvent::ClickSeries;
    click.id = 10001;
    click.seriesIndex = line;
    click.button = ChartEvent::LeftButton;
    // Clicking the series named TimeWindowStart picks the window line up. The first left release
    // re-plots the time window; the second finds nothing picked up and does nothing.
    view->OnChartEvent(click, nullptr);
    event(ChartEvent::MouseUp, ChartEvent::LeftButton, 5, 5);
    event(ChartEvent::MouseUp, ChartEvent::LeftButton, 5, 5);
    EXPECT_EQ(host.timeWindowRefreshes, 1);
}

TEST_F(ViewTest, ClosingViewsMoveTheCurrentViewOnAndClearTheActive)
{
    auto other = makeView();
    host.SetCurrentView(other.get());
    host.SetActiveView(other.get());
    // Destroying the current and active window clears the active view and moves the current view
    // to the remaining window.
    other.reset();
    EXPECT_EQ(host.GetActiveView(), nullptr);
    EXPECT_EQ(host.GetCurrentView(), view.get());
}

TEST_F(ViewTest, ExportsRememberTheChoiceAndWriteTheInvokingWindow)
{
    FileDialogAnswer bmp;
    bmp.result = IDOK;
    bmp.paths = {"/tmp/plots/response.bmp"};
    bmp.filterIndex = 4;
    // The answer picks filter 4 and a .bmp path. The profile then stores that index, the
    // extension, the bare file name and the directory with its trailing slash.
    prompts.queueFile(bmp);
    view->OnFileExportPlot();
    ASSERT_EQ(prompts.askedFiles().size(), 1u);
    EXPECT_EQ(prompts.askedFiles()[0].filter.Find("JPEG interchange format Files(*.jpg)|*.jpg|Windows Enhanced"), 0);
    ProfileStore& profile = ProfileStore::instance();
    EXPECT_EQ(profile.GetProfileString("Settings", "ExportPlotIndex"), "4");
    EXPECT_EQ(profile.GetProfileString("Settings", "ExportPlotExtension"), ".bmp");
    EXPECT_EQ(profile.GetProfileString("Settings", "ExportPlotFileName"), "response");
    EXPECT_EQ(profile.GetProfileString("Settings", "ExportPlotDir"), "/tmp/plots/");

    // Export Data writes the plot of the window it was chosen in, whichever window is "active".
    auto other = makeView();
    host.SetActiveView(view.get());
    FileDialogAnswer txt;
    txt.result = IDOK;
    txt.paths = {"/tmp/plots/Data1.txt"};
    prompts.queueFile(txt);
    other->OnFileExportData();
    // The earlier plot export is exports[0], so the data export is exports[1]; it carries the
    // window it was invoked from, not the active one.
    ASSERT_EQ(host.exports.size(), 2u);
    EXPECT_EQ(host.exports[1].first, other.get());
    EXPECT_EQ(profile.GetProfileString("Settings", "ExportDataInPlotDir"), "/tmp/plots/");
}

TEST_F(ViewTest, RenamingMatchesWholeChannelIdsAndTitlesFollow)
{
    view->m_refreshText.plotTypeTitle = true;
    CMeasurement* m = addMeasurement(doc, 12, 64);
    deliver(m);
    const ChartModel& chart = view->Plots().GetPlot(0)->Chart();
    const int curves = view->Plots().GetPlot(0)->CountCurves();
    ASSERT_EQ(curves, 12);
    // Rename through the document's hint: every curve gets its title again, each its own.
    for (int i = 0; i < curves; ++i)
        const_cast<ChartModel&>(chart).Series(i)->title = "stale";
    CChannelRef ref(m, 1);
    // Hint 11 with a reference to channel 1 retitles all twelve curves. Distinct titles for
    // channels 1 and 10 show that "1" is not matched inside "10".
    view->OnUpdate(nullptr, 11, &ref);
    for (int i = 0; i < curves; ++i)
        EXPECT_NE(chart.Series(i)->title, "stale") << i;
    EXPECT_NE(chart.Series(1)->title, chart.Series(10)->title);
    // The title text of the active plot names what it shows: unprocessed time data.
    EXPECT_EQ(chart.TextBlock(22)->lines.at(0), "Time Data");
}

TEST_F(ViewTest, SelectedMeasurementUpdatesTheDivisionReference)
{
    view->m_settings.freqDomain.updateRefMeasInMemoryOnMeas = true;
    view->PlotTypeSettings().m_nUpdateChannel = 1;
    struct Case {
        int channels;
        bool saved;
        int storedIndex;   // of the referenced channel
        int division;
        int referenceChannel;   // -1: no reference
        bool message;
    };
    // Under update channel 1, an unsaved two-channel run makes channel 1 the reference, and a
    // one-channel run gives none. Division 1 on that one-channel run also shows a message. For a
    // saved run whose channel 0 was stored as input 1, channel 0 becomes the reference.
    for (const Case c : {Case{2, false, 0, 0, 1, false}, Case{1, false, 0, 0, -1, false}, Case{1, false, 0, 1, -1, true},
                         Case{2, true, 1, 1, 0, false}, Case{2, true, 0, 1, -1, false}}) {
        prompts.clear();
        view->SetFreqReference(CChannelRef());
        view->m_settings.freqDomain.divideUsingRefMeasAsDivisor = c.division;
        CMeasurement* m = addMeasurement(doc, c.channels, 64, c.saved);
        m->GetChannelInfo(0).channelIndex = c.storedIndex;
        CChannelRef ref(m, 0);
        view->OnUpdate(nullptr, 2, &ref);
        EXPECT_EQ(view->GetFreqReference().measurement, c.referenceChannel >= 0 ? m : nullptr) << c.channels << c.saved;
        if (c.referenceChannel >= 0) {
            EXPECT_EQ(view->GetFreqReference().channel, c.referenceChannel);
        }
        EXPECT_EQ(prompts.asked().size(), c.message ? 1u : 0u) << prompts.askedTexts();
    }
    // A reference the document no longer holds is none.
    CMeasurement* m = addMeasurement(doc, 2, 64);
    view->SetFreqReference(CChannelRef(m, 1));
    doc.RemoveMeasurement(m);
    // Removing the measurement from the document makes the stored reference read as none.
    EXPECT_EQ(static_cast<PlotDataView&>(view->DataAccess()).GetReferenceMeasurement(), nullptr);
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
