// The More/Less button and the helpers for combo boxes whose edit field is typed into.
#include <gtest/gtest.h>

#include "framework/CComboBox.h"
#include "framework/CDialog.h"
#include "framework/CDialogTemplate.h"
#include "framework/QtTestApp.h"
#include "framework/CMoreLessButton.h"
#include "setups/ComboEditText.h"

namespace {

// These IDs belong only to this file's template; IDC_MORE and IDC_COMBO must match its controls
// for DDX_Control and GetDlgItem to find them.
enum : int { IDD_UTIL = 9201, IDC_MORE = 1740, IDC_COMBO = 400 };

// A global object, so the template is registered under IDD_UTIL during static initialization,
// before any test calls Create(IDD_UTIL).
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(IDD_UTIL, "Utilities", {
    rc::COMBOBOX(IDC_COMBO, CBS_DROPDOWN, {"1/3", "1/6", "1/12"}),
    rc::PUSHBUTTON(IDC_MORE, "&More"),
}));

// Counts DrawItem calls before passing them on, so a test can see whether a state change drew the
// button at once.
class CountingMoreLess : public CMoreLessButton {
public:
    int draws = 0;
    void DrawItem(DRAWITEMSTRUCT* dis) override
    {
        ++draws;
        CMoreLessButton::DrawItem(dis);
    }
};

class UtilDlg : public CDialog {
public:
    UtilDlg() : CDialog(IDD_UTIL) {}
    CountingMoreLess more;
    // The start text is not one of the list entries, so the copy helper's no-selection case has a
    // distinct text to keep.
    CString text = "typed 5";
    // Binds the button to more, so its DrawItem override runs, and exchanges the combo's edit text
    // with text in both directions.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, IDC_MORE, more);
        DDX_CBEditText(pDX, IDC_COMBO, text);
    }
};

}  // namespace

TEST(MoreLessButton, ShowsLessWhenExpandedAndMoreWhenCollapsed)
{
    UtilDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_UTIL));
    // A fresh button is right-aligned and not flat before any expansion.
    EXPECT_EQ(dlg.more.GetAlign(), CIconButton::ALIGN_RIGHT);
    EXPECT_FALSE(dlg.more.IsFlat());
    dlg.more.SetExpanded(true);
    EXPECT_EQ(dlg.more.GetWindowText(), "&Less");
    EXPECT_EQ(dlg.more.GetIconId(), 378);
    EXPECT_EQ(dlg.more.GetIconIn().size(), QSize(16, 16));
    dlg.more.SetExpanded(false);
    EXPECT_EQ(dlg.more.GetWindowText(), "&More");
    EXPECT_EQ(dlg.more.GetIconId(), 380);
}

TEST(MoreLessButton, SettingItsCheckExpandsIt)
{
    // The dialog helpers that show or hide a "More" part set the button through CButton::SetCheck.
    UtilDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_UTIL));
    CButton* asButton = &dlg.more;
    asButton->SetCheck(1);
    EXPECT_EQ(dlg.more.GetWindowText(), "&Less");
    EXPECT_EQ(asButton->GetCheck(), 1);
    asButton->SetCheck(0);
    EXPECT_EQ(dlg.more.GetWindowText(), "&More");
    EXPECT_EQ(asButton->GetCheck(), 0);
}

TEST(MoreLessButton, AHiddenButtonChangesWithoutDrawingAndAVisibleOneDrawsAtOnce)
{
    UtilDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_UTIL));
    // The dialog was created but not shown, so changing the state updates the text without any
    // DrawItem call.
    dlg.more.SetExpanded(true);   // the dialog is not shown yet
    EXPECT_EQ(dlg.more.draws, 0);
    EXPECT_EQ(dlg.more.GetWindowText(), "&Less");
    dlg.ShowWindow(SW_SHOW);
    // Waits until the shown window has drawn the button once; counting starts after that, so the
    // next check sees only the draw caused by SetExpanded.
    tavelo_test::spinUntil([&] { return dlg.more.draws > 0; });   // the window is on screen
    const int before = dlg.more.draws;
    dlg.more.SetExpanded(false);
    EXPECT_GT(dlg.more.draws, before) << "redrawn before SetExpanded returns";
}

TEST(ComboEditText, LoadingSetsTheEditTextAsItStandsAndSavingReadsIt)
{
    UtilDlg dlg;
    dlg.text = "1/6";
    ASSERT_TRUE(dlg.Create(IDD_UTIL));
    auto* combo = static_cast<CComboBox*>(dlg.GetDlgItem(IDC_COMBO));
    EXPECT_EQ(combo->GetWindowText(), "1/6");
    // Loading puts the text into the edit field without searching the list, so even "1/6", which
    // is an entry, selects nothing.
    EXPECT_EQ(combo->GetCurSel(), CB_ERR) << "no list search, no selection";
    combo->SetWindowText("2.5");
    ASSERT_TRUE(dlg.UpdateData(true));
    EXPECT_EQ(dlg.text, "2.5");
}

TEST(ComboEditText, TheSelectedEntryIsCopiedIntoTheEditField)
{
    UtilDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_UTIL));
    auto* combo = static_cast<CComboBox*>(dlg.GetDlgItem(IDC_COMBO));
    // With no selection the helper leaves the edit text alone. Once entry 2 is selected, it
    // replaces whatever was typed with that entry.
    CopyComboSelectionToEdit(IDC_COMBO, &dlg);
    EXPECT_EQ(combo->GetWindowText(), "typed 5") << "no selection: the edit field keeps its text";
    combo->SetCurSel(2);
    combo->SetWindowText("something else");
    CopyComboSelectionToEdit(IDC_COMBO, &dlg);
    EXPECT_EQ(combo->GetWindowText(), "1/12");
}
