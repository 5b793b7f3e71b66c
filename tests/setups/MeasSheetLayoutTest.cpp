// The settings sheet's layout: the mode and channel combos above the tabs, the More part shown or
// hidden with the More/Less button. With TAVELO_SCREENSHOT_DIR set
// (tools/screenshot_meas_sheet.sh, under Xvfb) it also saves a picture of every page.
#include <gtest/gtest.h>

#include <QPixmap>
#include <QScreen>
#include <QTabWidget>
#include <cstdlib>
#include <filesystem>

#include "framework/QtTestApp.h"
#include "platform/PromptService.h"
#include "setups/CMeasSheet.h"

namespace {

// Maps the widget's origin into top's coordinates, so combos and tabs can be compared in one
// frame.
QRect rectIn(QWidget* w, QWidget* top) { return QRect(w->mapTo(top, QPoint(0, 0)), w->size()); }

// Setting the selection alone does not notify the sheet. The CBN_SELCHANGE command is sent as well
// so the sheet rebuilds its pages as it would after a user's choice.
void chooseMode(CMeasSheet& sheet, int mode)
{
    sheet.GetModeCombo()->SetCurSel(mode);
    sheet.SendMessage(WM_COMMAND, MAKEWPARAM(CMeasSheet::IDC_MODE_COMBO, CBN_SELCHANGE), 0);
}

// Delivers posted messages, so relayouts and page changes have taken effect before anything is
// measured or grabbed.
void settle() { tavelo_test::handlePosted(); }

}  // namespace

TEST(MeasSheetLayout, CombosAboveTabsAndMorePart)
{
    // The sheet's stored state is kept in scratch instead of the real home folder.
    setenv("TAVELO_HOME", (std::filesystem::path(TAVELO_TEST_SCRATCH) / "layout-home").c_str(), 1);
    QueuedPrompts prompts;
    CMeasSheet sheet;
    ASSERT_TRUE(sheet.Open());
    settle();
    QWidget* top = sheet.m_hWnd;
    const QRect mode = rectIn(sheet.GetModeCombo()->m_hWnd, top);
    const QRect channels = rectIn(sheet.GetChannelCombo()->m_hWnd, top);
    const QRect tabs = rectIn(sheet.GetTabControl(), top);
    // The mode combo must sit above the tabs, to the left of the channel combo, and be wider than
    // it.
    EXPECT_LT(mode.bottom(), tabs.top());
    EXPECT_LT(mode.right(), channels.left());
    EXPECT_GT(mode.width(), channels.width());

    CWnd* more = sheet.m_pageGeneral.GetDlgItem(CMeasPage::IDC_MORE_PART);
    ASSERT_NE(more, nullptr);
    // Whether the More part starts shown depends on stored state, so the test checks that the
    // toggle flips it, whichever way it starts.
    const bool shown = sheet.m_bShowMore;
    EXPECT_EQ(more->IsWindowVisible(), shown);
    const int heightBefore = top->sizeHint().height();
    sheet.ToggleShowMore(&sheet.m_pageGeneral);
    settle();
    EXPECT_EQ(more->IsWindowVisible(), !shown);
    EXPECT_EQ(sheet.m_pageGeneral.GetDlgItem(CMeasPage::IDC_MORE)->GetWindowText(), shown ? "&More" : "&Less");
    // Showing or hiding the More part must change the window's preferred height.
    EXPECT_NE(top->sizeHint().height(), heightBefore);
    sheet.OnClose();
}

TEST(MeasSheetLayout, Screenshot)
{
    const char* dir = std::getenv("TAVELO_SCREENSHOT_DIR");
    // Skipped unless a non-empty folder is given, so normal runs write no pictures.
    if (!dir || !*dir)
        GTEST_SKIP() << "set TAVELO_SCREENSHOT_DIR to a folder to save pictures";
    QueuedPrompts prompts;
    CMeasSheet sheet;
    sheet.Values().general.strFs = "48000";
    ASSERT_TRUE(sheet.Open());
    // The More part is opened, so the pictures show every control.
    if (!sheet.m_bShowMore)
        sheet.ToggleShowMore(&sheet.m_pageGeneral);
    const auto grab = [&](const char* name) {
        QWidget* top = sheet.m_hWnd;
        top->move(20, 20);
        settle();
        // Grabs from the screen when there is one. An offscreen run may give no screen or an empty
        // picture, and then the widget renders itself instead.
        QPixmap picture = top->screen() ? top->screen()->grabWindow(top->winId()) : QPixmap();
        if (picture.isNull() || picture.size().isEmpty())
            picture = top->grab();
        EXPECT_TRUE(picture.save(QString::fromUtf8((std::string(dir) + "/meas-sheet-" + name + ".png").c_str())));
    };
    grab("imp-freq-res");
    sheet.SetActivePage(&sheet.m_pageLevels);
    grab("levels");
    // Mode 3 brings in the Sweep page.
    chooseMode(sheet, 3);
    sheet.SetActivePage(&sheet.m_pageSweep);
    grab("sweep");
    sheet.SetActivePage(0);
    // Stimulus entry 2 swaps the third tab to the MLS page, as PagesFollowModeAndStimulus shows.
    static_cast<CComboBox*>(sheet.m_pageGeneral.GetDlgItem(CMeasGeneral::IDC_STIMULUS))->SetCurSel(2);
    sheet.m_pageGeneral.SendMessage(WM_COMMAND, MAKEWPARAM(CMeasGeneral::IDC_STIMULUS, CBN_SELCHANGE), 0);
    sheet.SetActivePage(&sheet.m_pageMLS);
    grab("mls");
    chooseMode(sheet, 1);
    grab("scope");
    sheet.OnClose();
}
