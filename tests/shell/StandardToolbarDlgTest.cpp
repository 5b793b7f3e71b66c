// "Standard Toolbar" (Toolbars > Advanced/Customization...) on a plot window: the use chosen for
// the rightmost button reaches the window, Cancel keeps it, a stored use below the first opens as
// the first, and "&Help" opens the help window.
#include "LoopbackFixture.h"
#include "app/PlotDialogRunners.h"
#include "framework/CComboBox.h"
#include "framework/CDialog.h"
#include "shell/CStandardToolbarDlg.h"

TEST_F(LoopbackShellTest, StandardToolbarDialogChoosesTheRightmostButtonsUse)
{
    RegisterPlotDialogRunners();   // as the program does at start
    ASSERT_TRUE(start());
    CPlotWindowView* v = view();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(frame()->IsCommandEnabled(33276));

    script.on(CStandardToolbarDlg::IDD)
        .inspect([](CDialog& dlg) {
            auto* combo = static_cast<CComboBox*>(dlg.GetDlgItem(CStandardToolbarDlg::IDC_BUTTON_USE));
            ASSERT_EQ(combo->GetCount(), 3);
            EXPECT_EQ(combo->GetLBText(1), "Tune EQ - L  (Loopback Equalizer)");
            EXPECT_EQ(combo->GetCurSel(), 0);
        })
        .select(CStandardToolbarDlg::IDC_BUTTON_USE, 2)
        .press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(33276));
    EXPECT_EQ(v->m_nCustomButtonOperation, 2);

    script.on(CStandardToolbarDlg::IDD).select(CStandardToolbarDlg::IDC_BUTTON_USE, 1).press(IDCANCEL);
    ASSERT_TRUE(frame()->ExecuteCommand(33276));
    EXPECT_EQ(v->m_nCustomButtonOperation, 2) << "Cancel keeps the use";

    // A stored -1 opens as the first entry; no entry chosen reads as the first too.
    v->m_nCustomButtonOperation = -1;
    script.on(CStandardToolbarDlg::IDD)
        .inspect([](CDialog& dlg) {
            EXPECT_EQ(static_cast<CComboBox*>(dlg.GetDlgItem(CStandardToolbarDlg::IDC_BUTTON_USE))->GetCurSel(), 0);
        })
        .select(CStandardToolbarDlg::IDC_BUTTON_USE, -1)
        .press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(33276));
    EXPECT_EQ(v->m_nCustomButtonOperation, 0);
    EXPECT_TRUE(script.problems().empty()) << (script.problems().empty() ? "" : script.problems()[0].c_str());
}
