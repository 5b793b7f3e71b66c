// The export file dialog's options: offered for several plots, merging only with all plots,
// digits held to 1..50, and taken only when a file name is accepted.
#include <gtest/gtest.h>

#include <QWidget>

#include "core/ui/CSaveExportOptionsDlg.h"
#include "framework/DialogScript.h"
#include "framework/QtTestApp.h"
#include "platform/PromptService.h"

using D = CSaveExportOptionsDlg;

namespace {
FileDialogAnswer answer(int result)
{
    FileDialogAnswer a;
    a.result = result;
    if (result == IDOK)
        a.paths = {CString("/tmp/data.txt")};
    return a;
}
}  // namespace

TEST(SaveExportOptionsDlg, SeveralPlotsOfferAllPlotsAndOkTakesTheChoices)
{
    QueuedPrompts prompts;
    DialogScript script;
    D dlg("txt", "Data1", OFN_HIDEREADONLY, "Data columns Files(*.txt)|*.txt||");
    dlg.m_bSinglePlot = false;
    bool shown = false, mergeBefore = true, mergeAfter = false;
    script.on(D::IDD)
        .inspect([&](CDialog& d) {
            // The panel itself is only shown inside the file dialog: what counts is whether
            // the boxes were hidden.
            shown = !d.GetDlgItem(D::IDC_ALL_WINDOWS)->m_hWnd->isHidden() && !d.GetDlgItem(D::IDC_MERGE)->m_hWnd->isHidden();
            mergeBefore = d.GetDlgItem(D::IDC_MERGE)->IsWindowEnabled();
        })
        .check(D::IDC_ALL_WINDOWS, 1)
        .inspect([&](CDialog& d) { mergeAfter = d.GetDlgItem(D::IDC_MERGE)->IsWindowEnabled(); })
        .check(D::IDC_MERGE, 1)
        .select(D::IDC_FORMAT, 2)
        .set(D::IDC_DIGITS, "75");
    prompts.queueFile(answer(IDOK));
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(script.problems().empty());
    EXPECT_TRUE(shown);
    EXPECT_FALSE(mergeBefore);
    EXPECT_TRUE(mergeAfter);
    EXPECT_TRUE(dlg.m_options.exportAllWindows);
    EXPECT_TRUE(dlg.m_options.mergeWindows);
    EXPECT_EQ(dlg.m_options.numberFormat, CDataExportOptions::Scientific);
    EXPECT_EQ(dlg.m_options.digits, 50);
    EXPECT_EQ(dlg.GetPathName(), "/tmp/data.txt");
}

TEST(SaveExportOptionsDlg, CancelKeepsTheOptions)
{
    QueuedPrompts prompts;
    DialogScript script;
    D dlg("txt", "Data1", OFN_HIDEREADONLY, "Data columns Files(*.txt)|*.txt||");
    dlg.m_options.digits = 4;
    script.on(D::IDD).check(D::IDC_INCLUDE_HEADER, 0).set(D::IDC_DIGITS, "0");
    prompts.queueFile(answer(IDCANCEL));
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(dlg.m_options.includeHeader);
    EXPECT_EQ(dlg.m_options.digits, 4);
}
