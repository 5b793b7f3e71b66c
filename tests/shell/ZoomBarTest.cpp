// The "Plot Toolbar" on the plot window of a run through the virtual loopback card, driven as a
// user drives it: its spins, edits, automatic switches and "Do it!", and the axis-range keys of
// the program's accelerator table. Expected values are the arithmetic of a quarter of the range
// (0..100 up gives 125) and the round values of a log frequency axis.
#include <QAbstractButton>
#include <cmath>

#include "LoopbackFixture.h"
#include "app/PlotDialogRunners.h"
#include "plot/CPlotInfo.h"
#include "framework/CButton.h"
#include "framework/CComboBox.h"
#include "charts/CPlot.h"
#include "framework/CDialogBar.h"
#include "framework/CEdit.h"
#include "framework/DlgSpinButton.h"
#include "shell/CZoomDialogBar.h"

namespace {
namespace TAVELO_UNITY_ID {

class ZoomBarTest : public LoopbackShellTest {
protected:
    // A run, then the view with plot `plot` active.
    CPlotWindowView* measuredView(int plot)
    {
        if (!start())
            return nullptr;
        chooseMls();
        if (!measure())
            return nullptr;
        CPlotWindowView* v = view();
        if (v)
            v->SetActivePlot(plot, false);
        return v;
    }
    CZoomDialogBar& bar() { return *frame()->GetZoomBar(); }
    ChartAxis& axis(CPlotWindowView* v, int index) { return *v->Plots().GetActivePlot()->Chart().Axis(index); }
    void fix(ChartAxis& a, double lo, double hi)
    {
        a.automatic = false;
        a.minimum = lo;
        a.maximum = hi;
    }
    void spin(int id, bool up)
    {
        auto* s = dynamic_cast<DlgSpinButton*>(bar().GetDlgItem(id)->m_hWnd);
        ASSERT_NE(s, nullptr);
        s->step(up);
    }
    void click(int id)
    {
        auto* b = qobject_cast<QAbstractButton*>(bar().GetDlgItem(id)->m_hWnd);
        ASSERT_NE(b, nullptr);
        b->click();
    }
    void type(int id, const char* text)
    {
        // A user types into a bar whose chart has drawn: no redraw is pending to read the axes
        // back over the typed value.
        tavelo_test::handlePosted();
        bar().GetDlgItem(id)->SetWindowText(text);
        bar().SendMessage(WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), 0);
    }
    double shown(int id)
    {
        CString text;
        bar().GetDlgItem(id)->GetWindowText(text);
        return std::atof(text.c_str());
    }
};

TEST_F(ZoomBarTest, VerticalLimitsStepByAQuarterOfTheRangeAndBackFromSpinsAndKeys)
{
    CPlotWindowView* v = measuredView(0);
    ASSERT_NE(v, nullptr) << CMeasurementEngine::Instance().abortText.str();
    EXPECT_EQ(bar().GetPlotView(), v) << "the active plot window's view is the bar's";
    ChartAxis& left = axis(v, ChartAxis::Left);
    fix(left, 0, 100);
    bar().ReadChartAxes();
    EXPECT_FALSE(bar().m_bAutoYMax);

    struct Step {
        const char* how;
        std::function<void()> act;
        double min, max;
    };
    const std::vector<Step> steps = {
        {"spin 1121 up", [&] { spin(CZoomDialogBar::IDC_YMAX_SPIN, true); }, 0, 125},
        {"spin 1121 down", [&] { spin(CZoomDialogBar::IDC_YMAX_SPIN, false); }, 0, 100},
        {"Alt+Up", [&] { frame()->TranslateAccelerator("Alt+Up"); }, 0, 125},
        {"Alt+Down", [&] { frame()->TranslateAccelerator("Alt+Down"); }, 0, 100},
        {"spin 1122 up", [&] { spin(CZoomDialogBar::IDC_YMIN_SPIN, true); }, 25, 100},
        {"spin 1122 down", [&] { spin(CZoomDialogBar::IDC_YMIN_SPIN, false); }, 0, 100},
        {"Ctrl+Down", [&] { frame()->TranslateAccelerator("Ctrl+Down"); }, 25, 100},
        {"Ctrl+Up", [&] { frame()->TranslateAccelerator("Ctrl+Up"); }, 0, 100},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_NEAR(left.minimum, s.min, 1e-12) << s.how;
        EXPECT_NEAR(left.maximum, s.max, 1e-12) << s.how;
        EXPECT_DOUBLE_EQ(shown(CZoomDialogBar::IDC_YMAX), s.max) << s.how;
        EXPECT_DOUBLE_EQ(shown(CZoomDialogBar::IDC_YMIN), s.min) << s.how;
    }
    double lo = 0, hi = 0;
    v->Plots().GetActivePlot()->Chart().AxisRange(ChartAxis::Left, &lo, &hi);
    EXPECT_EQ(hi, 100) << "the chart shows the stepped range";
}

TEST_F(ZoomBarTest, HorizontalStepsFollowRoundValuesOnLogFrequencyAxesAndRatiosOnLogTimeAxes)
{
    CPlotWindowView* v = measuredView(0);
    ASSERT_NE(v, nullptr) << CMeasurementEngine::Instance().abortText.str();
    ASSERT_EQ(v->GetPlotType(0), 0) << "plot 0 shows time data";
    ChartAxis& bottom = axis(v, ChartAxis::Bottom);

    // A log time axis steps by (max/min)^f, and back to where it was.
    bottom.logarithmic = true;
    fix(bottom, 1, 1000);
    bar().ReadChartAxes();
    bar().StepXMax(false);
    EXPECT_NEAR(bottom.maximum, 1000 * std::pow(1000.0, 0.25), 1e-9);
    bar().StepXMax(true);
    EXPECT_NEAR(bottom.maximum, 1000, 1000 * 1e-12);
    bar().StepXMin(false);
    EXPECT_NEAR(bottom.minimum, std::pow(1000.0, 0.25), 1e-12);
    bar().StepXMin(true);
    EXPECT_NEAR(bottom.minimum, 1, 1e-12);

    // A range from zero has no ratio: the step is linear and finite.
    fix(bottom, 0, 100);
    bar().ReadChartAxes();
    bar().StepXMax(false);
    EXPECT_TRUE(std::isfinite(bottom.maximum));
    EXPECT_NEAR(bottom.maximum, 125, 1e-12);

    // Any other plot type on a log axis: the next round value, from the Plot > Axis Range keys.
    v->PlotTypeSettings().SetPlotType(0, 4);
    v->Plots().GetActivePlot()->SetPlotInfo(CPlotInfo::Template(4), false);
    ASSERT_NE(v->GetPlotType(0), 0);
    struct Case {
        double from;
        const char* key;
        double to;
    };
    const Case cases[] = {{20000, "Alt+Right", 21000}, {25000, "Alt+Right", 30000},
                          {30000, "Alt+Right", 40000}, {20000, "Alt+Left", 10000}};
    for (const Case& c : cases) {
        fix(bottom, 20, c.from);
        bar().ReadChartAxes();
        ASSERT_TRUE(frame()->TranslateAccelerator(c.key));
        EXPECT_EQ(bottom.maximum, c.to) << c.from << " " << c.key;
    }
}

TEST_F(ZoomBarTest, AutomaticSwitchesEditsAndDoIt)
{
    CPlotWindowView* v = measuredView(0);
    ASSERT_NE(v, nullptr) << CMeasurementEngine::Instance().abortText.str();
    ChartModel& chart = v->Plots().GetActivePlot()->Chart();
    ChartAxis& left = *chart.Axis(ChartAxis::Left);
    ChartAxis& bottom = *chart.Axis(ChartAxis::Bottom);
    left.automatic = bottom.automatic = true;
    bar().ReadChartAxes();
    ASSERT_TRUE(bar().m_bAutoYMax);
    double dataLo = 0, dataHi = 0;
    chart.AxisRange(ChartAxis::Left, &dataLo, &dataHi);

    // An edit of an automatic end changes nothing until "Do it!" fixes that end alone.
    type(CZoomDialogBar::IDC_YMAX, "7.5");
    EXPECT_TRUE(left.automatic && bar().m_bAutoYMax);
    click(CZoomDialogBar::IDC_DO_IT);
    double lo = 0, hi = 0;
    chart.AxisRange(ChartAxis::Left, &lo, &hi);
    EXPECT_EQ(hi, 7.5);
    EXPECT_EQ(lo, dataLo) << "the lower end still follows the data";
    EXPECT_FALSE(bar().m_bAutoYMax);
    EXPECT_TRUE(bar().m_bAutoYMin);

    // Autoscale all with one end fixed: all four automatic; again: all four fixed where shown.
    click(CZoomDialogBar::IDC_AUTO_ALL);
    EXPECT_TRUE(bar().m_bAutoXMax && bar().m_bAutoXMin && bar().m_bAutoYMax && bar().m_bAutoYMin);
    chart.AxisRange(ChartAxis::Left, &lo, &hi);
    EXPECT_EQ(hi, dataHi);
    ASSERT_TRUE(frame()->TranslateAccelerator("Shift+Ctrl+Right"));
    EXPECT_FALSE(bar().m_bAutoXMax || bar().m_bAutoXMin || bar().m_bAutoYMax || bar().m_bAutoYMin);
    EXPECT_FALSE(left.automatic);
    EXPECT_EQ(left.maximum, dataHi);

    // A fixed end typed takes effect at once; its switch makes it follow the data again.
    type(CZoomDialogBar::IDC_YMIN, "-3");
    EXPECT_EQ(left.minimum, -3);
    click(CZoomDialogBar::IDC_AUTO_YMIN);
    chart.AxisRange(ChartAxis::Left, &lo, &hi);
    EXPECT_EQ(lo, dataLo);
    EXPECT_EQ(hi, dataHi);
    ASSERT_TRUE(frame()->TranslateAccelerator("Shift+Down"));
    EXPECT_FALSE(bar().m_bAutoYMin) << "the key switches the lower end back to fixed";
}

TEST_F(ZoomBarTest, WithoutAPlotWindowEveryControlIsDisabledAndTheKeysDoNothing)
{
    ASSERT_TRUE(start());
    for (CMDIChildWnd* child = frame()->MDIGetActive(); child; child = frame()->MDIGetActive()) {
        child->DestroyWindow();
        QApplication::processEvents();
    }
    EXPECT_EQ(bar().GetPlotView(), nullptr);
    for (int id : {CZoomDialogBar::IDC_YMAX, CZoomDialogBar::IDC_XMIN_SPIN, CZoomDialogBar::IDC_AUTO_ALL,
                   CZoomDialogBar::IDC_PLOT_TYPE, CZoomDialogBar::IDC_SETTINGS})
        EXPECT_FALSE(bar().GetDlgItem(id)->IsWindowEnabled()) << id;
    frame()->UpdateAllCommandUI();
    EXPECT_FALSE(frame()->ExecuteCommand(33131));
    bar().StepYMax(false);
    bar().AutoscaleAll();
}

TEST_F(ZoomBarTest, PlotTypeListSettingsAndMaximiseWorkOnTheActivePlot)
{
    RegisterPlotDialogRunners();   // as the program does at start
    CPlotWindowView* v = measuredView(0);
    ASSERT_NE(v, nullptr) << CMeasurementEngine::Instance().abortText.str();
    auto* types = static_cast<CComboBox*>(bar().GetDlgItem(CZoomDialogBar::IDC_PLOT_TYPE));
    ASSERT_EQ(types->GetCount(), CPlotInfo::kPlotTypes);
    EXPECT_EQ(static_cast<int>(types->GetItemData(types->GetCurSel())), 0) << "the active plot shows time data";

    // Another type from the list: the plot changes and that type's settings open.
    int response = -1;
    for (int i = 0; i < types->GetCount(); ++i)
        if (types->GetItemData(i) == 4)
            response = i;
    ASSERT_GE(response, 0);
    script.on(CTaveloView::kFreqResponseSettingsDlg).press(IDCANCEL);
    types->SetCurSel(response);
    bar().SendMessage(WM_COMMAND, MAKEWPARAM(CZoomDialogBar::IDC_PLOT_TYPE, CBN_SELCHANGE), 0);
    EXPECT_EQ(v->GetPlotType(0), 4);
    EXPECT_EQ(v->PlotTypeSettings().GetPlotType(0), 4);
    EXPECT_EQ(script.opened(CTaveloView::kFreqResponseSettingsDlg), 1);
    // "All" opens the active type's settings again.
    script.on(CTaveloView::kFreqResponseSettingsDlg).press(IDCANCEL);
    click(CZoomDialogBar::IDC_SETTINGS);
    EXPECT_EQ(script.opened(CTaveloView::kFreqResponseSettingsDlg), 2);

    // One plot: the maximise button splits the window into two plots; then it maximises the
    // active one (its frame goes) and back.
    ASSERT_EQ(v->GetVisiblePlotCount(), 1);
    click(CZoomDialogBar::IDC_MAXIMISE);
    EXPECT_EQ(v->PlotTypeSettings().GetPlotCount(), 2);
    ASSERT_EQ(v->GetVisiblePlotCount(), 2);
    QWidget* frameOfActive = v->GetDlgItem(CTaveloView::IDC_ACTIVE_FRAME)->m_hWnd;
    click(CZoomDialogBar::IDC_MAXIMISE);
    EXPECT_TRUE(frameOfActive->isHidden()) << "the maximised plot needs no frame";
    EXPECT_EQ(static_cast<CButton*>(bar().GetDlgItem(CZoomDialogBar::IDC_MAXIMISE))->GetCheck(), 1);
    click(CZoomDialogBar::IDC_MAXIMISE);
    EXPECT_FALSE(frameOfActive->isHidden());
    EXPECT_EQ(static_cast<CButton*>(bar().GetDlgItem(CZoomDialogBar::IDC_MAXIMISE))->GetCheck(), 0);
    EXPECT_TRUE(script.problems().empty()) << (script.problems().empty() ? "" : script.problems()[0].c_str());
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
