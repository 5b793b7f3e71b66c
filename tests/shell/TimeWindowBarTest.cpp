// The "Time Window Toolbar" on the plot window of a run through the virtual loopback card, driven
// as a user drives it: Toolbars > Time Window, its edits, spins, buttons and window types. What it
// sets is read where the computations read it: the window's sample indices once the view has
// prepared its windows for the next computation. The card delays the left output by 137 samples,
// so the impulse starts there.
#include <QAbstractButton>
#include <QApplication>
#include <QAction>
#include <QLabel>
#include <cmath>
#include <numeric>

#include "LoopbackFixture.h"
#include "app/PlotDialogRunners.h"
#include "charts/CPlot.h"
#include "plot/CPlotInfo.h"
#include "framework/CComboBox.h"
#include "framework/DlgSpinButton.h"
#include "shell/CFreqResDialogBar.h"
#include "shell/CZoomDialogBar.h"

namespace {
namespace TAVELO_UNITY_ID {

using Bar = CFreqResDialogBar;

class TimeWindowBarTest : public LoopbackShellTest {
protected:
    // A run, the window's time axis in samples and the bar on its view.
    CPlotWindowView* measuredView()
    {
        RegisterPlotDialogRunners();
        if (!start())
            return nullptr;
        CPlotWindowView* v = view();
        if (!v)
            return nullptr;
        chooseMls();
        if (!measure() || view() != v)
            return nullptr;
        v->m_settings.timeData[0].xAxis = 0;
        v->m_settings.freqDomain.timeWindow.windowType = 0;
        v->m_settings.freqDomain.timeWindow.useFixedSize = 0;
        bar().UpdateLimitControls();
        return v;
    }
    Bar& bar() { return *frame()->GetFreqResBar(); }
    TimeWindowSettings& window(CPlotWindowView* v) { return v->m_settings.freqDomain.timeWindow; }
    int dataLength(CPlotWindowView* v)
    {
        const CChannelRef ref = v->GetActivePlotChannel();
        return ref.measurement ? ref.measurement->GetChannelInfo(ref.channel).length : 0;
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
        ASSERT_TRUE(b->isEnabled()) << id;
        b->click();
    }
    void type(int id, const char* text)
    {
        bar().GetDlgItem(id)->SetWindowText(text);
        bar().SendMessage(WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), 0);
    }
    CString shown(int id)
    {
        CString text;
        bar().GetDlgItem(id)->GetWindowText(text);
        return text;
    }
    bool enabled(int id) { return bar().GetDlgItem(id)->m_hWnd->isEnabled(); }
    bool checked(int id) { return qobject_cast<QAbstractButton*>(bar().GetDlgItem(id)->m_hWnd)->isChecked(); }
};

TEST_F(TimeWindowBarTest, ToolbarsMenuShowsTheBarAndWithoutAPlotWindowEveryControlIsOffAndDoesNothing)
{
    ASSERT_TRUE(start());
    for (CMDIChildWnd* child = frame()->MDIGetActive(); child; child = frame()->MDIGetActive()) {
        child->DestroyWindow();
        QApplication::processEvents();
    }
    QAction* item = frame()->GetCommandAction(CMainFrame::IDW_FREQRES);
    ASSERT_NE(item, nullptr) << "Toolbars > Time Window is a command of the frame";
    const bool before = bar().IsBarVisible();
    item->trigger();
    EXPECT_NE(bar().IsBarVisible(), before);
    frame()->UpdateAllCommandUI();
    EXPECT_EQ(item->isChecked(), bar().IsBarVisible());
    if (!bar().IsBarVisible())
        item->trigger();

    EXPECT_EQ(bar().GetPlotView(), nullptr);
    for (int id : {Bar::IDC_LOWER, Bar::IDC_LOWER_SPIN, Bar::IDC_START_AS_LOWER, Bar::IDC_END_AS_UPPER, Bar::IDC_UPPER,
                   Bar::IDC_UPPER_SPIN, Bar::IDC_LENGTH, Bar::IDC_WINDOW_TYPE, Bar::IDC_SHOW_WINDOW})
        EXPECT_FALSE(enabled(id)) << id;
    EXPECT_FALSE(bar().UpdateLimitControls());
    // The handlers reached without a view (a notification that slips through) change nothing.
    NMUPDOWN n{};
    n.hdr.idFrom = Bar::IDC_LOWER_SPIN;
    n.hdr.code = UDN_DELTAPOS;
    n.iDelta = 1;
    bar().SendMessage(WM_NOTIFY, Bar::IDC_LOWER_SPIN, reinterpret_cast<LPARAM>(&n));
    bar().SendMessage(WM_COMMAND, MAKEWPARAM(Bar::IDC_END_AS_UPPER, BN_CLICKED), 0);
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
}

TEST_F(TimeWindowBarTest, TypedLimitsAreWhereTheComputationsCutAndTheUnitFollowsTheTimeAxis)
{
    CPlotWindowView* v = measuredView();
    ASSERT_NE(v, nullptr) << CMeasurementEngine::Instance().abortText.str();
    EXPECT_EQ(shown(Bar::IDC_UNIT), CString("sp"));
    const CChannelRef active = v->GetActivePlotChannel();

    // Lower 100, upper 400 in samples: the next computation cuts samples 100 to 400.
    type(Bar::IDC_LOWER, "100");
    type(Bar::IDC_UPPER, "400");
    v->PrepareTimeWindows(active);
    EXPECT_EQ(window(v).windowLowerLimitSamples, 100);
    EXPECT_EQ(window(v).windowUpperLimitSamples, 400);
    EXPECT_EQ(shown(Bar::IDC_LENGTH), CString("300"));

    // An upper limit below the lower one is put two samples above it.
    type(Bar::IDC_UPPER, "50");
    v->PrepareTimeWindows(active);
    EXPECT_EQ(window(v).windowUpperLimitSamples, 102);
    EXPECT_EQ(shown(Bar::IDC_UPPER), CString("102"));

    // The same window in milliseconds at 48 kHz: 100 samples are 2.0833 ms, shown truncated.
    v->m_settings.timeData[0].xAxis = 1;
    bar().UpdateLimitControls();
    EXPECT_EQ(shown(Bar::IDC_UNIT), CString("ms"));
    EXPECT_EQ(shown(Bar::IDC_LOWER), CString("2.083"));
    EXPECT_NEAR(window(v).lowerLimit, 100.0 / 48.0, 1e-9);
    type(Bar::IDC_LOWER, "4.1");
    v->PrepareTimeWindows(active);
    EXPECT_EQ(window(v).windowLowerLimitSamples, 197) << "4.1 ms at 48 kHz is sample 196.8";
    for (auto [unit, suffix] : {std::pair<int, const char*>{2, "m"}, {3, "ft"}, {7, ""}})
        EXPECT_EQ(Bar::GetTimeUnitSuffix(unit), CString(suffix)) << unit;
}

TEST_F(TimeWindowBarTest, SpinsMoveOneSampleAndStopAtTheirBounds)
{
    CPlotWindowView* v = measuredView();
    ASSERT_NE(v, nullptr) << CMeasurementEngine::Instance().abortText.str();
    const int length = dataLength(v);
    ASSERT_GT(length, 1000);
    type(Bar::IDC_LOWER, "2");
    type(Bar::IDC_UPPER, "600");

    struct Step {
        const char* how;
        int id;
        bool up;
        int lower, upper;   // the stored limits in samples afterwards
    };
    // The spins keep the default range (100 down to 0): the up arrow is a negative position
    // change, which moves a limit one sample later.
    const Step steps[] = {
        {"lower down", Bar::IDC_LOWER_SPIN, false, 1, 600},
        {"lower down at the second sample", Bar::IDC_LOWER_SPIN, false, 1, 600},
        {"lower up", Bar::IDC_LOWER_SPIN, true, 2, 600},
        {"upper up", Bar::IDC_UPPER_SPIN, true, 2, 601},
        {"upper down", Bar::IDC_UPPER_SPIN, false, 2, 600},
    };
    for (const Step& s : steps) {
        spin(s.id, s.up);
        EXPECT_NEAR(window(v).lowerLimit, s.lower, 1e-9) << s.how;
        EXPECT_NEAR(window(v).upperLimit, s.upper, 1e-9) << s.how;
        EXPECT_EQ(checked(Bar::IDC_START_AS_LOWER), s.lower == 1) << s.how << ": the start button lights on the second sample";
    }

    // The lower limit never reaches the upper one, the upper never falls to the lower.
    type(Bar::IDC_LOWER, "598");
    spin(Bar::IDC_LOWER_SPIN, true);
    spin(Bar::IDC_LOWER_SPIN, true);
    EXPECT_NEAR(window(v).lowerLimit, 599, 1e-9);
    spin(Bar::IDC_UPPER_SPIN, false);
    EXPECT_NEAR(window(v).upperLimit, 600, 1e-9) << "upper stays one above lower";

    type(Bar::IDC_LOWER, "100");
    click(Bar::IDC_END_AS_UPPER);
    EXPECT_NEAR(window(v).upperLimit, length - 1, 1e-9);
    // At the end of the data the spin sets at most the data length, and the next computation
    // puts the window's end back on the last sample.
    for (int i = 0; i < 3; ++i) {
        spin(Bar::IDC_UPPER_SPIN, true);
        EXPECT_LE(window(v).upperLimit, length);
        v->PrepareTimeWindows(v->GetActivePlotChannel());
        EXPECT_EQ(window(v).windowUpperLimitSamples, length - 1);
    }
}

TEST_F(TimeWindowBarTest, LeavingAnUnchangedWholeValueAppliesNothingAFractionIsAppliedAgain)
{
    CPlotWindowView* v = measuredView();
    ASSERT_NE(v, nullptr) << CMeasurementEngine::Instance().abortText.str();
    type(Bar::IDC_LOWER, "100");
    type(Bar::IDC_UPPER, "400");

    // The record moved behind the bar's back shows whether leaving the box wrote it again.
    window(v).lowerLimit = 150;
    bar().SendMessage(WM_COMMAND, MAKEWPARAM(Bar::IDC_LOWER, EN_KILLFOCUS), 0);
    EXPECT_EQ(window(v).lowerLimit, 150) << "a whole value left as it was is not applied again";

    // In milliseconds the lower limit has a fraction (100 samples = 2.0833 ms): applied again.
    window(v).lowerLimit = 100;
    v->m_settings.timeData[0].xAxis = 1;
    bar().UpdateLimitControls();
    window(v).lowerLimit = 3;
    bar().SendMessage(WM_COMMAND, MAKEWPARAM(Bar::IDC_LOWER, EN_KILLFOCUS), 0);
    EXPECT_NEAR(window(v).lowerLimit, 100.0 / 48.0, 1e-9) << "2.083 ms is applied and lands on sample 100";
}

TEST_F(TimeWindowBarTest, ButtonsAndWindowType)
{
    CPlotWindowView* v = measuredView();
    ASSERT_NE(v, nullptr) << CMeasurementEngine::Instance().abortText.str();
    EXPECT_EQ(bar().GetPlotView(), v) << "the active plot window's view is the bar's";
    auto* combo = static_cast<CComboBox*>(bar().GetDlgItem(Bar::IDC_WINDOW_TYPE));
    ASSERT_EQ(combo->GetCount(), 9);
    EXPECT_EQ(combo->GetLBText(0), CString("Rectangular"));
    EXPECT_EQ(combo->GetLBText(6), CString("Hann(ing)/Cosine (half)"));

    // Start as lower limit: one sample before the detected start of the impulse at 137.
    type(Bar::IDC_LOWER, "20");
    type(Bar::IDC_UPPER, "1000");
    click(Bar::IDC_START_AS_LOWER);
    EXPECT_GE(window(v).lowerLimit, 100);
    EXPECT_LE(window(v).lowerLimit, 136);

    // The window type chosen in the list is the record's.
    combo->SetCurSel(2);
    bar().SendMessage(WM_COMMAND, MAKEWPARAM(Bar::IDC_WINDOW_TYPE, CBN_SELCHANGE), 0);
    EXPECT_EQ(window(v).windowType, 2);
    window(v).windowType = 6;
    bar().UpdateLimitControls();
    EXPECT_EQ(combo->GetCurSel(), 6);

    // The show button switches the window's display on time-data plots.
    const bool shownBefore = v->m_settings.timeData[0].displayFFTWin;
    click(Bar::IDC_SHOW_WINDOW);
    EXPECT_NE(v->m_settings.timeData[0].displayFFTWin, shownBefore);
    click(Bar::IDC_SHOW_WINDOW);
    EXPECT_EQ(v->m_settings.timeData[0].displayFFTWin, shownBefore);
    frame()->UpdateAllCommandUI();
    EXPECT_EQ(checked(Bar::IDC_SHOW_WINDOW), shownBefore);
}

TEST_F(TimeWindowBarTest, EndAsUpperInFixedLengthModeExplainsOpensTheWindowSettingsAndKeepsTheLimits)
{
    CPlotWindowView* v = measuredView();
    ASSERT_NE(v, nullptr) << CMeasurementEngine::Instance().abortText.str();
    type(Bar::IDC_LOWER, "100");
    type(Bar::IDC_UPPER, "400");
    window(v).useFixedSize = 1;
    window(v).fixedLength = 300;
    bar().UpdateLimitControls();
    EXPECT_TRUE(enabled(Bar::IDC_LENGTH));
    EXPECT_FALSE(enabled(Bar::IDC_UPPER)) << "the length decides the upper limit";
    EXPECT_FALSE(enabled(Bar::IDC_UPPER_SPIN));

    const TimeWindowSettings before = window(v);
    script.on(176).press(IDCANCEL);
    prompts.queue(IDOK);
    click(Bar::IDC_END_AS_UPPER);
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_NE(prompts.asked()[0].text.Find("check the radio button 'Upper limit'"), -1);
    EXPECT_EQ(script.opened(176), 1) << "the time-window settings open";
    EXPECT_EQ(window(v).lowerLimit, before.lowerLimit);
    EXPECT_EQ(window(v).upperLimit, before.upperLimit);
    EXPECT_EQ(window(v).fixedLength, before.fixedLength);

    // A typed length moves the window's end with it.
    type(Bar::IDC_LENGTH, "150");
    EXPECT_EQ(window(v).fixedLength, 150);
    v->PrepareTimeWindows(v->GetActivePlotChannel());
    EXPECT_EQ(window(v).windowUpperLimitSamples, 250);
    EXPECT_TRUE(script.problems().empty());
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
