// "Time Data..." (Plot > Type Settings, and the first button of the time plots' toolbar) edits the
// time-data plot's settings whatever plot is active. With a step-response, energy-time or
// Schroeder plot active it used to run that type's dialog instead, and a change made there went
// into that type's settings. Those dialogs are reached through their own commands and F5.
#include <QAction>
#include <QToolBar>
#include <tuple>

#include "LoopbackFixture.h"
#include "app/PlotDialogRunners.h"
#include "charts/CPlotTypeDlg.h"
#include "framework/CDialog.h"
#include "framework/CToolBar.h"
#include "plot/ShortWindowResponse.h"
#include "plotsettings/CTimeDataSettingsDlg.h"
#include "view/PlotDialogRegistry.h"

namespace {
namespace TAVELO_UNITY_ID {

using D = CTimeDataSettingsDlg;

class TimeDataSettingsCommandTest : public LoopbackShellTest {
protected:
    void TearDown() override
    {
        LoopbackShellTest::TearDown();
        for (int id : {int(D::IDD_TIME_DATA), int(D::IDD_STEP_RESPONSE), int(D::IDD_ETC), int(D::IDD_SCHROEDER),
                       int(PlotDialogRegistry::kPlotTypeRouting)})
            PlotDialogRegistry::Register(id, nullptr);
    }

    bool measureMls()
    {
        RegisterPlotDialogRunners();
        InstallShortWindowResponseHook();   // as the program does at start
        if (!start() || !view())
            return false;
        chooseMls();
        return measure() && CMeasurementEngine::Instance().abortText.IsEmpty();
    }

    // Plot > Plot Type...: one plot of the type.
    void showPlotType(int type)
    {
        script.on(CPlotTypeDlg::IDD).select(CPlotTypeDlg::IDC_PLOT_COUNT, 0).select(CPlotTypeDlg::IDC_ROW_TYPE, type).press(IDOK);
        ASSERT_TRUE(frame()->ExecuteCommand(32845));
        tavelo_test::handlePosted();
    }

    // What the dialogs edit of a type's settings.
    static auto edited(const TimeDataSettings& t)
    {
        return std::make_tuple(t.xAxis, t.yAxis, t.speedOfSoundInMeterPerSec, t.removeDC, t.processType, t.filtering,
                               t.schEtcSpecial, t.etcZeropadding, t.yAxisShiftType, t.yAxisShiftFactor);
    }
};

TEST_F(TimeDataSettingsCommandTest, TimeDataEditsTheTimeDataPlotWhicheverTimePlotIsActive)
{
    ASSERT_TRUE(measureMls());
    TimeDataSettings* t = view()->m_settings.timeData;
    const struct {
        int type;
        int templateId;
        unsigned command;   // the type's own command
        const char* caption;
    } types[] = {{2, D::IDD_ETC, 32902, "Energy-time Curve Settings"},
                 {1, D::IDD_STEP_RESPONSE, 32904, "Step Response Settings"},
                 {3, D::IDD_SCHROEDER, 32903, "Schroeder Curve Settings"}};
    int timeDataRuns = 0;
    for (const auto& c : types) {
        SCOPED_TRACE(c.caption);
        showPlotType(c.type);
        ASSERT_EQ(view()->GetPlotType(view()->Plots().GetActiveIndex()), c.type);
        // The time plots' toolbar is up, its first button the menu item's command.
        CToolBar* bar = frame()->GetPlotTypeToolbar();
        QAction* timeData = frame()->GetCommandAction(32872);
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(timeData, nullptr);
        ASSERT_TRUE(bar->GetToolBarCtrl()->actions().contains(timeData));

        const auto typeBefore = edited(t[c.type]);
        const int typeRuns = script.opened(c.templateId);
        for (const char* way : {"menu", "toolbar"}) {
            SCOPED_TRACE(way);
            const bool removeDc = !t[0].removeDC;
            CString caption;
            script.on(D::IDD_TIME_DATA)
                .inspect([&](CDialog& d) { caption = d.GetWindowText(); })
                .check(D::IDC_REMOVE_DC, removeDc)
                .press(IDOK);
            if (way[0] == 'm')
                ASSERT_TRUE(frame()->ExecuteCommand(32872));
            else
                timeData->trigger();
            tavelo_test::handlePosted();
            EXPECT_EQ(script.opened(D::IDD_TIME_DATA), ++timeDataRuns);
            EXPECT_EQ(script.opened(c.templateId), typeRuns);
            EXPECT_EQ(caption.str(), "Time Data Settings");
            EXPECT_EQ(t[0].removeDC, removeDc) << "the time-data plot's setting changed";
            EXPECT_EQ(edited(t[c.type]), typeBefore) << "the active type's settings stay as they were";
        }

        // The type's own dialog: through its command, and F5 with its plot active.
        for (const char* way : {"command", "F5"}) {
            SCOPED_TRACE(way);
            CString caption;
            script.on(c.templateId).inspect([&](CDialog& d) { caption = d.GetWindowText(); }).press(IDOK);
            if (way[0] == 'c')
                ASSERT_TRUE(frame()->ExecuteCommand(c.command));
            else
                ASSERT_TRUE(frame()->TranslateAccelerator("F5"));
            tavelo_test::handlePosted();
            EXPECT_EQ(caption.str(), c.caption);
        }
        EXPECT_EQ(script.opened(c.templateId), typeRuns + 2);
        EXPECT_EQ(script.opened(D::IDD_TIME_DATA), timeDataRuns);
    }
    for (const CString& p : script.problems())
        ADD_FAILURE() << p.str();
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
