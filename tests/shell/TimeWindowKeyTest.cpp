// Ctrl+W, the key Plot > Plot Type Settings > Time Window... shows, opens the time window dialog
// wherever the item is enabled. The toolkit's plot windows claimed the key for their own Close as
// well, and a key claimed twice did nothing: not right after the start, not after a click into
// the plot (only after another dialog had been up and gone), while Ctrl+F opened its dialog in
// every state.
#include <QTest>

#include "LoopbackFixture.h"
#include "app/PlotDialogRunners.h"
#include "chart/ui/ChartWidget.h"
#include "charts/CPlot.h"
#include "framework/AfxFrameResources.h"
#include "plotsettings/CFreqDomainSettingsDlg.h"
#include "plotsettings/CTimeDataSettingsDlg.h"
#include "plotsettings/CTimeWindowDlg.h"

namespace {
namespace TAVELO_UNITY_ID {

class TimeWindowKeyTest : public LoopbackShellTest {
protected:
    // The text of the item that runs `id` in the plot windows' menu.
    static CString menuText(unsigned id)
    {
        std::function<CString(const std::vector<MenuItemDef>&)> find = [&](const std::vector<MenuItemDef>& items) {
            for (const MenuItemDef& item : items) {
                if (item.IsPopup()) {
                    if (CString t = find(item.items); !t.IsEmpty())
                        return t;
                } else if (item.id == id) {
                    return item.text;
                }
            }
            return CString();
        };
        return find(*AfxFindMenu(129));
    }
    // A key pressed as the user presses it: in the main window, active again after the last dialog
    // went (as the window manager makes it), into the widget that has the focus.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        ASSERT_TRUE(activate());
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : frame()->GetMainWindow();
        QTest::keyClick(target, key, modifiers);
        tavelo_test::handlePosted();
    }
    bool activate()
    {
        QWidget* main = frame()->GetMainWindow();
        main->raise();
        main->activateWindow();
        return tavelo_test::spinUntil([main] { return QApplication::activeWindow() == main; }, 20000);
    }
};

TEST_F(TimeWindowKeyTest, CtrlWOpensTheTimeWindowInEveryStateOfATimeDataWindow)
{
    RegisterPlotDialogRunners();
    ASSERT_TRUE(start());
    CPlotWindowView* v = view();
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->GetPlotType(v->GetActivePlotIndex()), 0) << "the first window shows time data";
    ASSERT_EQ(menuText(33160), CString("&Time Window...\tCtrl+W"));
    ASSERT_TRUE(frame()->IsCommandEnabled(33160));

    // Right after the start.
    script.on(CTimeWindowDlg::IDD).press(IDCANCEL);
    press(Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(script.opened(CTimeWindowDlg::IDD), 1) << "Ctrl+W right after the start";

    // After a click into the plot, which gives the plot window the focus.
    ChartWidget* chart = v->Plots().GetActivePlot()->GetChartCtrl().Widget();
    ASSERT_NE(chart, nullptr);
    QTest::mouseClick(chart, Qt::LeftButton, Qt::NoModifier, QPoint(chart->width() / 2, chart->height() / 2));
    tavelo_test::handlePosted();
    script.on(CTimeWindowDlg::IDD).press(IDCANCEL);
    press(Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(script.opened(CTimeWindowDlg::IDD), 2) << "Ctrl+W after a click into the plot";

    // After F5 and Cancel, and Ctrl+F as a key of the same kind that always worked.
    script.on(CTimeDataSettingsDlg::IDD_TIME_DATA).press(IDCANCEL);
    press(Qt::Key_F5);
    EXPECT_EQ(script.opened(CTimeDataSettingsDlg::IDD_TIME_DATA), 1);
    script.on(CTimeWindowDlg::IDD).press(IDCANCEL);
    press(Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(script.opened(CTimeWindowDlg::IDD), 3) << "Ctrl+W after F5 and Cancel";
    script.on(CFreqDomainSettingsDlg::IDD).press(IDCANCEL);
    press(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(script.opened(CFreqDomainSettingsDlg::IDD), 1);

    // The plot window is still there: the key is the program's, not the window's Close.
    EXPECT_EQ(view(), v);
    for (const CString& p : script.problems())
        ADD_FAILURE() << p.str();
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
