// The sound insulation ratings end to end: plot windows named for their curves, the rating
// window's command from the main frame, ISO 717's worked examples as the curves.
#include "ShellFixture.h"

#include <QPixmap>
#include <QScreen>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "app/PlotDialogRunners.h"
#include "building/ui/CAirborneSettingsDlg.h"
#include "building/ui/CImpactSettingsDlg.h"
#include "building/ui/CMissingValueDlg.h"
#include "chart/ChartSeries.h"
#include "charts/CPlot.h"
#include "framework/CMDIChildWnd.h"
#include <QMdiSubWindow>
#include "shell/CPlotWindowView.h"
#include "setups/CSetupDlg.h"

namespace {
namespace TAVELO_UNITY_ID {

using Bands = std::vector<double>;
// Third-octave points as the integrated curves give them (1260 and 3150 Hz) and as the room
// acoustics gives them (1260 and 3160 Hz).
const Bands kIntegrated = {50,  63,  80,  100,  125,  160,  200,  250,  315,  400, 500,
                           630, 800, 1000, 1260, 1600, 2000, 2500, 3150, 4000, 5000};
const Bands kRoom = {50,  63,  80,  100,  125,  160,  200,  250,  315,  400, 500,
                     630, 800, 1000, 1260, 1600, 2000, 2500, 3160, 4000, 5000};
// ISO 717-1's worked example (100-3150 Hz) with the bands around it of tools/building_reference.py.
const Bands kExampleR = {16.0, 17.0, 18.0, 20.4, 16.3, 17.7, 22.6, 22.4, 22.7, 24.8, 26.6,
                         28.0, 30.5, 31.8, 32.5, 33.4, 33.0, 31.0, 25.5, 23.0, 23.0};
// ISO 717-2's worked example, likewise.
const Bands kExampleLn = {60.0, 60.0, 60.0, 62.1, 63.2, 63.5, 66.2, 68.5, 70.0, 71.7, 73.1,
                          73.8, 73.5, 73.8, 73.3, 73.1, 73.0, 72.4, 71.2, 70.0, 68.0};
const double kSabine = 24.0 * std::log(10.0) / 343.0;

Bands withoutPoint(Bands b, size_t i)
{
    b.erase(b.begin() + static_cast<long>(i));
    return b;
}

class InsulationRatingTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        realDocument = true;
    }
    // Four plot windows of the main document, named and set up as the ratings need them.
    std::vector<CPlotWindowView*> windows()
    {
        std::vector<CPlotWindowView*> out;
        for (CMDIChildWnd* frame : app->GetMainDocumentFrames())
            if (auto* view = dynamic_cast<CPlotWindowView*>(frame->GetActiveView()))
                out.push_back(view);
        return out;
    }
    static void setUp(CPlotWindowView* view, const CString& name, int plotType, const Bands& f, const Bands& y)
    {
        view->SetSetupName(name);
        const int active = view->Plots().GetActiveIndex();
        CPlot* plot = view->Plots().GetPlot(active);
        ASSERT_NE(plot, nullptr);
        // As the plot-type settings choose it: the type and its chart template.
        view->PlotTypeSettings().SetPlotType(active, plotType);
        ASSERT_TRUE(view->SetActivePlotType(CPlotInfo::Template(plotType)));
        ChartModel& chart = plot->Chart();
        for (int i = CPlot::FindSeriesByName(chart, "Mean"); i >= 0; i = CPlot::FindSeriesByName(chart, "Mean"))
            chart.RemoveSeries(i);
        if (f.empty())
            return;
        ChartSeries& s = *chart.Series(chart.AddSeries(ChartSeries::Line));
        s.name = "Mean";
        for (size_t i = 0; i < f.size(); ++i)
            s.AddXY(f[i], y[i]);
    }
    // The airborne windows of ISO 717-1's example: TR, LS, LR, the result window and one more.
    // L1 100 dB, L2 = 100 - R', T = k V / S with S 10 m^2 and V 62.5 m^3.
    std::vector<CPlotWindowView*> airborneWindows(Bands& L2)
    {
        for (int i = 0; i < 4; ++i) {
            script.on(CSetupDlg::IDD).press(IDCANCEL);   // each new window keeps the first one's setup
            app->OnWindowNew();
        }
        tavelo_test::handlePosted();
        std::vector<CPlotWindowView*> w = windows();
        if (w.size() < 5)
            return {};
        const double S = 10, V = 62.5;
        Bands T(21, kSabine * V / S), L1(21, 100.0);
        L2.clear();
        for (double r : kExampleR)
            L2.push_back(100.0 - r);
        setUp(w[0], CAirborneSettingsDlg::kTR, 9, kRoom, T);
        w[0]->m_settings.roomAcPlot.plotType = 1;
        w[0]->m_settings.calculation.bandwidth = 3;
        setUp(w[1], CAirborneSettingsDlg::kLS, 4, kIntegrated, L1);
        w[1]->m_settings.freqResponse.type = 4;
        setUp(w[2], CAirborneSettingsDlg::kLR, 4, kIntegrated, L2);
        w[2]->m_settings.freqResponse.type = 4;
        setUp(w[3], "Airborne_Result", 4, {}, {});
        w[3]->m_settings.freqResponse.type = 7;
        setUp(w[4], "Other window", 4, {}, {});
        return w;
    }
    static Bands series(CPlotWindowView* view, const CString& name)
    {
        const ChartModel& chart = view->Plots().GetPlot(view->Plots().GetActiveIndex())->Chart();
        const int i = CPlot::FindSeriesByName(chart, name);
        return i < 0 ? Bands() : chart.Series(i)->YValues();
    }
};

TEST_F(InsulationRatingTest, AirborneAndImpactRatingsOfTheStandardsExamplesFromTheMenuCommands)
{
    RegisterPlotDialogRunners();
    ASSERT_TRUE(start());
    Bands L2;
    std::vector<CPlotWindowView*> w = airborneWindows(L2);
    ASSERT_GE(w.size(), 5u);
    CPlotWindowView* result = w[3];

    script.on(CAirborneSettingsDlg::IDD)
        .set(CAirborneSettingsDlg::IDC_AREA, "10")
        .set(CAirborneSettingsDlg::IDC_VOLUME, "62.5")
        .press(IDOK);
    prompts.clear();
    ASSERT_TRUE(frame()->ExecuteCommand(33151));
    EXPECT_EQ(script.opened(CAirborneSettingsDlg::IDD), 1) << "shown once, not again for the refresh";
    EXPECT_EQ(script.opened(CMissingValueDlg::IDD), 0);
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
    const AirborneSettings& air = result->m_settings.airborne;
    EXPECT_EQ(air.result, "Apparent sound reduction index R'w = 30 dB");
    EXPECT_EQ(air.footer, "MaxDev: 9, C=-2, Ctr=-3, C50-3150=-2, C50-5k=-3, C100-5k=-3, Ctr50-3150=-4, "
                          "Ctr50-5k=-4, Ctr100-5k=-4");
    EXPECT_EQ(air.rating, 30);
    const Bands plotted = series(result, "R");
    ASSERT_EQ(plotted.size(), 21u);
    for (size_t i = 0; i < 21; ++i)
        EXPECT_NEAR(plotted[i], kExampleR[i], 1e-9) << i;
    const Bands reference = series(result, "Reference");
    ASSERT_EQ(reference.size(), 16u);
    EXPECT_EQ(reference[7], 30.0) << "the shifted curve at 500 Hz is the rating";
    // The level axis and the plot title name the rated quantity.
    auto leftTitle = [](CPlotWindowView* view) {
        return view->Plots().GetPlot(view->Plots().GetActiveIndex())->Chart().Axis(ChartAxis::Left)->title;
    };
    EXPECT_EQ(leftTitle(result), "R'w [dB]");
    EXPECT_EQ(result->GetPlotTypeTitle(nullptr), "R'w [dB]");
    // Third-octave bands are read on a logarithmic frequency axis, as every response is.
    auto logarithmic = [](CPlotWindowView* view) {
        const ChartAxis* bottom =
            view->Plots().GetPlot(view->Plots().GetActiveIndex())->Chart().Axis(ChartAxis::Bottom);
        return bottom && bottom->logarithmic;
    };
    EXPECT_TRUE(logarithmic(result));
    // A linear axis left by the window's chart (a chart file saved with it, or the user's
    // toggle) does not hold the next rating: the bands are read on the logarithmic axis again.
    result->Plots().GetPlot(result->Plots().GetActiveIndex())->Chart().Axis(ChartAxis::Bottom)->logarithmic = false;

    // R' = reference - 2.02 dB: 32.32 dB of deviations is more than 32.0, one step down.
    const Bands ref = {33, 36, 39, 42, 45, 48, 51, 52, 53, 54, 55, 56, 56, 56, 56, 56};
    for (size_t i = 0; i < 16; ++i)
        L2[i + 3] = 100.0 - (ref[i] - 2.02);
    setUp(w[2], CAirborneSettingsDlg::kLR, 4, kIntegrated, L2);
    script.on(CAirborneSettingsDlg::IDD).press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(33151));
    EXPECT_EQ(result->m_settings.airborne.result, "Apparent sound reduction index R'w = 51 dB");
    EXPECT_TRUE(logarithmic(result)) << "a second rating keeps the axis";

    // Impact: the windows renamed; L'n = L2 with V 62.5 m^3 and T 1 s (A = 10 m^2 = A0).
    setUp(w[0], CImpactSettingsDlg::kTR, 9, kRoom, Bands(21, 1.0));
    setUp(w[1], CImpactSettingsDlg::kLR, 4, kIntegrated, kExampleLn);
    setUp(w[2], CImpactSettingsDlg::kBR, 4, kIntegrated, Bands(21, 20.0));
    setUp(w[3], "Impact_Result", 4, {}, {});
    w[2]->m_settings.freqResponse.type = 4;
    w[3]->m_settings.freqResponse.type = 10;
    script.on(CImpactSettingsDlg::IDD).set(CImpactSettingsDlg::IDC_VOLUME, "62.5").press(IDOK);
    prompts.clear();
    ASSERT_TRUE(frame()->ExecuteCommand(33268));
    EXPECT_EQ(script.opened(CImpactSettingsDlg::IDD), 1);
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
    const ImpactSettings& imp = w[3]->m_settings.impact;
    EXPECT_EQ(imp.result, "Normalized Impact SPL, L'n,w = 79 dB");
    EXPECT_EQ(imp.footerText, "MaxDev: 10, C = -11, C50-2500 = -11");
    EXPECT_EQ(series(w[3], "Lnw").size(), 21u);
    EXPECT_EQ(leftTitle(w[3]), "L'nw [dB]");
    EXPECT_EQ(series(w[3], "Reference").size(), 16u);
    EXPECT_TRUE(logarithmic(w[3]));
    w[3]->Plots().GetPlot(w[3]->Plots().GetActiveIndex())->Chart().Axis(ChartAxis::Bottom)->logarithmic = false;
    script.on(CImpactSettingsDlg::IDD).press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(33268));
    EXPECT_EQ(w[3]->m_settings.impact.result, "Normalized Impact SPL, L'n,w = 79 dB");
    EXPECT_TRUE(logarithmic(w[3]));
    EXPECT_TRUE(script.problems().empty());
}

// With TAVELO_SCREENSHOT_DIR set (tools/screenshot_building_dialogs.sh, under Xvfb): the airborne
// and impact settings collapsed and expanded, the missing-value question and the rated window.
TEST_F(InsulationRatingTest, Screenshot)
{
    const char* dir = std::getenv("TAVELO_SCREENSHOT_DIR");
    if (!dir || !*dir)
        GTEST_SKIP() << "set TAVELO_SCREENSHOT_DIR to a folder to save pictures";
    RegisterPlotDialogRunners();
    ASSERT_TRUE(start());
    Bands L2;
    std::vector<CPlotWindowView*> w = airborneWindows(L2);
    ASSERT_GE(w.size(), 5u);
    frame()->GetMainWindow()->showMaximized();
    tavelo_test::letTheScreenDraw();
    auto grab = [&](const char* name) {
        tavelo_test::letTheScreenDraw();
        QWidget* top = frame()->GetSafeHwnd();
        QPixmap picture = top->screen() ? top->screen()->grabWindow(0) : QPixmap();
        if (picture.isNull() || picture.size().isEmpty())
            picture = top->grab();
        EXPECT_TRUE(picture.save(QString::fromUtf8(dir) + "/" + name));
    };
    // The LR curve lacks its 4 kHz point: the question comes during the rating.
    setUp(w[2], CAirborneSettingsDlg::kLR, 4, withoutPoint(kIntegrated, 19), withoutPoint(L2, 19));
    script.on(CAirborneSettingsDlg::IDD)
        .set(CAirborneSettingsDlg::IDC_AREA, "10")
        .set(CAirborneSettingsDlg::IDC_VOLUME, "62.5")
        .inspect([&](CDialog&) { grab("airborne_settings.png"); })
        .press(CAirborneSettingsDlg::IDC_MORE)
        .check(CAirborneSettingsDlg::IDC_FOOTER)
        .inspect([&](CDialog&) { grab("airborne_settings_more.png"); })
        .press(CAirborneSettingsDlg::IDC_MORE)
        .press(IDOK);
    script.on(CMissingValueDlg::IDD)
        .inspect([&](CDialog&) { grab("missing_value.png"); })
        .set(CMissingValueDlg::IDC_VALUE, "77")
        .press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(33151));
    CMDIChildWnd* resultFrame = app->GetMainDocumentFrames()[3];
    resultFrame->MDIActivate();
    resultFrame->GetSubWindow()->showMaximized();
    grab("airborne_result.png");

    script.on(CImpactSettingsDlg::IDD)
        .inspect([&](CDialog&) { grab("impact_settings.png"); })
        .press(CImpactSettingsDlg::IDC_MORE)
        .inspect([&](CDialog&) { grab("impact_settings_more.png"); })
        .press(IDCANCEL);
    ASSERT_TRUE(frame()->ExecuteCommand(33268));
    EXPECT_TRUE(script.problems().empty());
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
