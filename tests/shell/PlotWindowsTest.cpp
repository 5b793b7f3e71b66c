// The plot window after a loopback run, as a user meets it: every plot type titles its axes, the
// waterfall stands its slices along a depth axis, and OK in the active plot's settings (F5) draws
// the plot anew at once. With TAVELO_SCREENSHOT_DIR set (tools/screenshot_plot_windows.sh) each
// test leaves its pictures there.
#include <QMdiSubWindow>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "LoopbackFixture.h"
#include "app/PlotDialogRunners.h"
#include "charts/CPlot.h"
#include "charts/CPlotTypeDlg.h"
#include "engine/CMeasurementEngine.h"
#include "plot/ShortWindowResponse.h"
#include "plotsettings/CFreqResponseSettingsDlg.h"
#include "view/PlotDialogRegistry.h"

namespace {
namespace TAVELO_UNITY_ID {

class PlotWindowsTest : public LoopbackShellTest {
protected:
    void TearDown() override
    {
        LoopbackShellTest::TearDown();
        for (int id : {178, int(PlotDialogRegistry::kPlotTypeRouting)})
            PlotDialogRegistry::Register(id, nullptr);
    }

    bool measureMls()
    {
        RegisterPlotDialogRunners();
        InstallShortWindowResponseHook();   // as the program does at start
        if (!start() || !view())
            return false;
        chooseMls();
        // Room-acoustic parameters take times up to 100 ms after the arrival: the response has to
        // be longer than that (order 12 at 48 kHz is 85 ms).
        frame()->GetMeasSheet()->Values().mls.order = "14";
        return measure() && CMeasurementEngine::Instance().abortText.IsEmpty();
    }

    // The first and only plot shows the plot type, chosen in Plot > Plot Type.
    void showPlotType(int type)
    {
        script.on(CPlotTypeDlg::IDD)
            .select(CPlotTypeDlg::IDC_PLOT_COUNT, 0)
            .select(CPlotTypeDlg::IDC_ROW_TYPE, type)
            .press(IDOK);
        ASSERT_TRUE(frame()->ExecuteCommand(32845));
        tavelo_test::handlePosted();
    }

    // The plot window alone, with TAVELO_SCREENSHOT_DIR set.
    void grabPlotWindow(const std::string& name) const
    {
        const char* dir = std::getenv("TAVELO_SCREENSHOT_DIR");
        if (!dir || !*dir)
            return;
        tavelo_test::letTheScreenDraw();
        CPlot* plot = view()->Plots().GetActivePlot();
        QWidget* window = plot ? plot->GetChartCtrl().m_hWnd : nullptr;
        while (window && !qobject_cast<QMdiSubWindow*>(window))
            window = window->parentWidget();
        const QPixmap picture = window ? window->grab() : screenPicture();
        EXPECT_TRUE(picture.save(QString::fromUtf8((std::string(dir) + "/" + name).c_str())));
    }

    void expectNothingWentWrong()
    {
        for (const CString& p : script.problems())
            ADD_FAILURE() << p.str();
        for (const MessageBoxRequest& r : prompts.asked())
            ADD_FAILURE() << "asked: " << r.text.str();
    }
};

// Every plot type a measurement is shown with names what its axes carry.
TEST_F(PlotWindowsTest, EveryPlotTypeTitlesItsAxes)
{
    ASSERT_TRUE(measureMls());
    CPlotWindowView* v = view();
    struct Case {
        int type;
        const char* file;
        const char* bottom;
        const char* left;   // the end of the left title (the unit label stands before it)
    };
    const Case cases[] = {
        {0, "type0_time_data.png", "Time [ms]", "[dB]"},
        {1, "type1_step_response.png", "Time [ms]", "[dB]"},
        {2, "type2_energy_time.png", "Time [ms]", "[dB]"},
        {3, "type3_schroeder.png", "Time [ms]", "[dB]"},
        {4, "type4_frequency_response.png", "Frequency [Hz]", "[dB]"},
        {5, "type5_phase.png", "Frequency [Hz]", "Degrees"},
        {6, "type6_group_delay.png", "Frequency [Hz]", "Time [ms]"},
        {7, "type7_waterfall.png", "Frequency [Hz]", "[dB]"},
        {9, "type9_room_acoustics.png", "Frequency [Hz]", ""},
        {10, "type10_parameter.png", "Measurement", "[dB]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        showPlotType(c.type);
        CPlot* plot = v->Plots().GetActivePlot();
        ASSERT_NE(plot, nullptr);
        ASSERT_EQ(plot->GetPlotInfo()->GetPlotType(), c.type);
        const ChartModel& chart = plot->Chart();
        EXPECT_EQ(chart.Axis(ChartAxis::Bottom)->title, CString(c.bottom));
        const CString left = chart.Axis(ChartAxis::Left)->title;
        EXPECT_FALSE(left.IsEmpty());
        EXPECT_EQ(left.Right(static_cast<int>(std::string(c.left).size())), CString(c.left)) << left.str();
        // A band or parameter without a value is a gap in its curve: nothing is drawn at the
        // level that marks it missing (the highest bands of this short response have none).
        for (int s = 0; s < chart.SeriesCount(); ++s) {
            const ChartSeries& series = *chart.Series(s);
            for (int i = 0; i < series.Count(); ++i)
                if (!series.IsNull(i)) {
                    EXPECT_NE(series.YValues()[static_cast<size_t>(i)], CPlot::kMissingValue)
                        << series.title.str() << ", point " << i;
                }
        }
        grabPlotWindow(c.file);
    }
    // (The room-acoustics plot may tell about its calculation: messages are not looked at here.)
    for (const CString& p : script.problems())
        ADD_FAILURE() << p.str();
}

// The waterfall of a run: its slices stand one behind the other over frequency and level along a
// time axis; the legend names a few slices by their time, not every one.
TEST_F(PlotWindowsTest, TheWaterfallStandsItsSlicesAlongTheDepthAxis)
{
    ASSERT_TRUE(measureMls());
    CPlotWindowView* v = view();
    showPlotType(7);
    CPlot* plot = v->Plots().GetActivePlot();
    ASSERT_NE(plot, nullptr);
    const ChartModel& chart = plot->Chart();
    ASSERT_NE(chart.painter3D, nullptr);
    int slices = 0, named = 0;
    double lastDepth = -1;
    for (int i = 0; i < chart.SeriesCount(); ++i) {
        const ChartSeries& s = *chart.Series(i);
        const auto depth = s.flags.find("Depth");
        if (depth == s.flags.end())
            continue;
        ++slices;
        // 1024-sample slices, 1024 apart at 48 kHz: 21.33 ms between neighbours.
        if (lastDepth >= 0) {
            EXPECT_NEAR(depth->second - lastDepth, 1024 / 48.0, 1e-9);
        }
        lastDepth = depth->second;
        if (s.showInLegend) {
            ++named;
            EXPECT_NE(s.title, CString(" "));
        }
    }
    EXPECT_GT(slices, 2);
    // Every (n + 8) / 8-th slice keeps its label: at most nine names, whatever the slice count.
    EXPECT_GE(named, 1);
    EXPECT_LE(named, 9);
    EXPECT_EQ(chart.Axis(ChartAxis::Depth)->title, CString("              Time [ms]"));
    grabPlotWindow("waterfall_loopback.png");
    expectNothingWentWrong();
}

// F5 opens the active plot's settings; OK with another response type draws it at once: specific
// loudness over critical bands, even with harmonic distortion ticked for the spectra.
TEST_F(PlotWindowsTest, OkInTheActivePlotsSettingsRedrawsAtOnce)
{
    ASSERT_TRUE(measureMls());
    CPlotWindowView* v = view();
    showPlotType(4);
    v->m_settings.freqResponse.distortion = true;
    v->m_settings.freqResponse.type = 0;
    CPlot* plot = v->Plots().GetActivePlot();
    ASSERT_NE(plot, nullptr);
    script.on(CFreqResponseSettingsDlg::IDD).select(CFreqResponseSettingsDlg::IDC_TYPE, 5).press(IDOK);
    ASSERT_TRUE(frame()->TranslateAccelerator("F5"));
    tavelo_test::handlePosted();
    EXPECT_EQ(script.opened(CFreqResponseSettingsDlg::IDD), 1);
    const ChartModel& chart = plot->Chart();
    ASSERT_GE(plot->CountCurves(), 1);
    // 240 values over 0.1 to 24 Bark, on a linear axis titled as such.
    const ChartSeries& curve = *chart.Series(0);
    ASSERT_EQ(curve.Count(), 240);
    EXPECT_NEAR(curve.XValue(0), 0.1, 1e-9);
    EXPECT_NEAR(curve.XValue(239), 24.0, 1e-9);
    EXPECT_FALSE(chart.Axis(ChartAxis::Bottom)->logarithmic);
    EXPECT_EQ(chart.Axis(ChartAxis::Bottom)->title, CString("Critical band [Bark]"));
    EXPECT_EQ(chart.Axis(ChartAxis::Left)->title, CString("Sone/Bark"));
    double lo = 0, hi = 0;
    chart.AxisRange(ChartAxis::Bottom, &lo, &hi);
    EXPECT_LE(lo, 0.1);
    EXPECT_GE(hi, 24.0);
    EXPECT_LT(hi, 100.0);
    EXPECT_TRUE(v->m_settings.freqResponse.distortion) << "the spectra keep the user's choice";
    grabPlotWindow("f5_loudness_ok.png");
    expectNothingWentWrong();
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
