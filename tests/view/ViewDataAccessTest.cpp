// What a measurement reads of the plot window it is plotted in, on a real view plotting a real
// file (tests/data/view/impulses3.wav: impulse 0.5 * 0.5^c at sample 100 + 10c, 48 kHz): its time
// data after the window's filter and processing, whether the active plot's vertical axis is the
// plain one, the voltage reference levels are shown in, and the refresh of the time plots. Each
// is the window's own state, never a fixed answer.
#include <gtest/gtest.h>

#include <QWidget>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numeric>
#include <vector>

#include "NeutralPlotViewHost.h"
#include "charts/CPlot.h"
#include "core/CMeasurement.h"
#include "core/ui/CTaveloDoc.h"
#include "framework/QtTestApp.h"
#include "platform/PromptService.h"
#include "plot/ShortWindowResponse.h"
#include "view/CTaveloView.h"

namespace {

// A view of the plot types given, the file opened into it.
struct OpenedView {
    QueuedPrompts prompts;
    CTaveloDoc doc;
    CTaveloView view;
    explicit OpenedView(std::vector<int> types, const std::function<void(CTaveloView&)>& settings = {})
    {
        InstallShortWindowResponseHook();
        view.SetDocument(&doc);
        view.PlotTypeSettings().m_nPlotCountChoice = static_cast<int>(types.size()) - 1;
        for (size_t i = 0; i < types.size(); ++i)
            view.PlotTypeSettings().SetPlotType(static_cast<int>(i), types[i]);
        if (settings)
            settings(view);
        view.Create(nullptr);
        view.GetSafeHwnd()->resize(900, 700);
        view.OnInitialUpdate();
        doc.OpenMeasurementFile(TAVELO_TEST_DATA "/view/impulses3.wav");
    }
    CMeasurement* measurement() { return doc.GetMeasurements().empty() ? nullptr : doc.GetMeasurements().front(); }
    std::vector<double> processed()
    {
        mlib::M<double> d;
        EXPECT_TRUE(view.GetProcessedTimeData(measurement(), 0, d));
        return std::vector<double>(d.re(), d.re() + d.numel());
    }
    std::vector<double> raw()
    {
        mlib::M<double> d;
        EXPECT_TRUE(view.GetTimeData(measurement(), 0, d));
        return std::vector<double>(d.re(), d.re() + d.numel());
    }
};

}  // namespace

TEST(ViewDataAccess, ProcessedTimeDataAreFilteredAndProcessedAsTheTimeDataSettingsSay)
{
    OpenedView v({0});
    ASSERT_NE(v.measurement(), nullptr);
    const std::vector<double> raw = v.raw();
    ASSERT_EQ(raw.size(), 1024u);
    const size_t at = static_cast<size_t>(std::max_element(raw.begin(), raw.end()) - raw.begin());
    ASSERT_EQ(at, 100u);
    const double a = raw[at];

    // Nothing chosen: the data as they are.
    EXPECT_EQ(v.processed(), raw);

    // "Integral (Step response)": the running sum times 1/fs, a step of a/48000 at the impulse.
    v.view.m_settings.timeData[0].processType = 1;
    std::vector<double> p = v.processed();
    ASSERT_EQ(p.size(), raw.size());
    for (size_t k = 0; k < p.size(); ++k)
        ASSERT_NEAR(p[k], k < at ? 0.0 : a / 48000.0, 1e-15) << k;
    v.view.m_settings.timeData[0].processType = 0;

    // "Perform filtering" with a one-octave band-pass at 1 kHz, forward and reverse: the
    // impulse's response is centred on it (zero phase: the same on both sides) and has no DC.
    TimeDataSettings& t = v.view.m_settings.timeData[0];
    t.filtering = true;
    t.filter.type = 0;
    t.filter.octave = "1";
    t.filter.bpBsCenterFreq = "1000";
    t.filter.multipleBands = false;
    t.filter.bpBsType = 1;
    p = v.processed();
    ASSERT_EQ(p.size(), raw.size());
    EXPECT_NE(p, raw);
    const double peak = *std::max_element(p.begin(), p.end(), [](double x, double y) { return std::fabs(x) < std::fabs(y); });
    EXPECT_EQ(std::fabs(p[at]), std::fabs(peak)) << "the response peaks at the impulse";
    for (size_t k = 1; k < 60; ++k)
        EXPECT_NEAR(p[at + k], p[at - k], 1e-6 * std::fabs(peak)) << k;
    // One octave of a flat spectrum: about (1414 - 707) / 24000 = 3 % of the impulse's energy.
    const auto energy = [](const std::vector<double>& v) {
        return std::accumulate(v.begin(), v.end(), 0.0, [](double e, double x) { return e + x * x; });
    };
    const double share = energy(p) / energy(raw);
    EXPECT_GT(share, 0.015);
    EXPECT_LT(share, 0.06);
    EXPECT_TRUE(v.prompts.asked().empty()) << v.prompts.askedTexts();

    // A filter that cannot be designed is said so, and gives no data.
    t.filter.bpBsCenterFreq = "30000";
    mlib::M<double> none;
    EXPECT_FALSE(v.view.GetProcessedTimeData(v.measurement(), 0, none));
    EXPECT_FALSE(v.prompts.asked().empty());
}

TEST(ViewDataAccess, TheActivePlotsVerticalAxisIsPlainAsItsTypesFirstChoice)
{
    const struct {
        const char* what;
        int type;
        std::function<void(CTaveloView&)> settings;
        bool plain;
    } cases[] = {
        {"time data in dB", 0, {}, true},
        {"time data linear", 0, [](CTaveloView& v) { v.m_settings.timeData[0].yAxis = 1; }, false},
        {"step response squared", 1, [](CTaveloView& v) { v.m_settings.timeData[1].yAxis = 2; }, false},
        {"energy-time curve", 2, {}, true},
        {"frequency response in dB", 4, {}, true},
        {"frequency response linear", 4, [](CTaveloView& v) { v.m_settings.freqResponse.yAxis = 1; }, false},
        {"phase in radians", 5, [](CTaveloView& v) { v.m_settings.phase.yAxis = 0; }, true},
        {"phase in degrees", 5, [](CTaveloView& v) { v.m_settings.phase.yAxis = 1; }, false},
        {"group delay", 6, {}, false},
        {"waterfall", 7, {}, true},
        {"room acoustics", 9, {}, false},
        {"parameter", 10, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenedView v({c.type}, c.settings);
        ASSERT_EQ(v.view.GetPlotType(0), c.type);
        EXPECT_EQ(v.view.DataAccess().IsActivePlotYAxisPlain(), c.plain);
    }
    // The active plot decides: a linear time plot next to a frequency response in dB.
    OpenedView two({0, 4}, [](CTaveloView& v) { v.m_settings.timeData[0].yAxis = 1; });
    two.view.SetActivePlot(0, false);
    EXPECT_FALSE(two.view.DataAccess().IsActivePlotYAxisPlain());
    two.view.SetActivePlot(1, false);
    EXPECT_TRUE(two.view.DataAccess().IsActivePlotYAxisPlain());
}

TEST(ViewDataAccess, TheVoltageReferenceIsTheProgramsChoice)
{
    struct DbuHost : NeutralPlotViewHost {
        int reference = 1;
        int GetVoltageReference() override { return reference; }
    } host;
    PlotViewHost::Install(&host);
    OpenedView v({4});
    EXPECT_EQ(v.view.DataAccess().GetVoltageReference(), 1);
    host.reference = 0;
    EXPECT_EQ(v.view.DataAccess().GetVoltageReference(), 0);
    PlotViewHost::Install(&NeutralPlotViewHost::Shared());
}

TEST(ViewDataAccess, AResponseWindowedOverTheWholeDataRedrawsTheTimePlots)
{
    // A frequency response whose FFT size is 2 or less takes the whole data as its window; the
    // time plots are drawn again at once to show it (the status line names each plot drawn).
    struct StatusHost : NeutralPlotViewHost {
        std::vector<CString> plotted;
        void SetStatusText(const CString& text) override
        {
            if (text.Left(9) == "Plotting ")
                plotted.push_back(text.Mid(9));
        }
    } host;
    PlotViewHost::Install(&host);
    {
        OpenedView v({0, 4});
        const CString timeData = v.view.Plots().GetPlot(0)->GetPlotInfo()->GetName();
        FreqDomainSettings& fd = v.view.m_settings.freqDomain;
        v.view.SetActivePlot(1, false);
        mlib::M<double> f, H;
        host.plotted.clear();
        ASSERT_TRUE(v.measurement()->DivideByFreqReference(f, H, 0, &v.view.DataAccess(), 0, false));
        EXPECT_TRUE(host.plotted.empty()) << "a window of its own: nothing else drawn";

        fd.fftSize = 2;
        fd.timeWindow.windowUpperLimitSamples = 479;
        ASSERT_TRUE(v.measurement()->DivideByFreqReference(f, H, 0, &v.view.DataAccess(), 0, false));
        EXPECT_EQ(fd.timeWindow.windowUpperLimitSamples, 1023);
        // Each of its curves (one per channel of the file) computed again.
        EXPECT_EQ(host.plotted, std::vector<CString>(3, timeData));
        EXPECT_EQ(v.view.GetActivePlotIndex(), 1) << "the active plot stays";
    }
    PlotViewHost::Install(&NeutralPlotViewHost::Shared());
}
