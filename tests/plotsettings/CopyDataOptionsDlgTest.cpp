// The copy-data options dialog: the precision sample as the user changes format and digits,
// what it hides for a single plot, and what OK and Cancel leave in the options.
#include <gtest/gtest.h>

#include "framework/DialogScript.h"
#include "framework/QtTestApp.h"
#include "platform/ProfileStore.h"
#include "plotsettings/CCopyDataOptionsDlg.h"

using D = CCopyDataOptionsDlg;

TEST(CopyDataOptionsDlg, TheSampleFollowsFormatAndDigits)
{
    struct Case {
        int format;
        const char* digits;
        const char* sample;
        const char* label;
    };
    // Format 1 fixes digits after the point and 2 is scientific. Format 0 counts significant
    // digits like printf's %g, so 7 digits print the plain integer while 6 switch to an exponent.
    const Case cases[] = {
        {1, "3", "Sample: 3141592.654", "# of digits after decimal point:"},
        {2, "2", "Sample: 3.14e+06", "# of digits after decimal point:"},
        {0, "7", "Sample: 3141593", "# of significant digits:"},
        {0, "6", "Sample: 3.14159e+06", "# of significant digits:"},
        {1, "0", "Sample: 3141592.7", "# of digits after decimal point:"},   // 0 counts as 1
    };
    for (const Case& c : cases) {
        CDataExportOptions options;
        DialogScript script;
        D dlg(&options);
        CString sample, label;
        // Sample and label are read while the dialog is still open, before Cancel closes it.
        script.on(D::IDD)
            .select(D::IDC_FORMAT, c.format)
            .set(D::IDC_DIGITS, c.digits)
            .inspect([&](CDialog& d) {
                d.GetDlgItemText(D::IDC_SAMPLE, sample);
                d.GetDlgItemText(D::IDC_DIGITS_LABEL, label);
            })
            .press(IDCANCEL);
        dlg.DoModal();
        EXPECT_EQ(sample, c.sample) << c.digits;
        EXPECT_EQ(label, c.label) << c.digits;
        EXPECT_EQ(options.numberFormat, CDataExportOptions::Automatic) << "Cancel keeps the options";
    }
}

TEST(CopyDataOptionsDlg, OkTakesTheChoicesWithDigitsInRange)
{
    // The stored flag is set to 1 first so that unchecking shows up as 0. It is put back at the
    // end because ProfileStore is one instance shared by all tests.
    ProfileStore::instance().WriteProfileInt("Tavelo", "Show options before copy", 1);
    CDataExportOptions options;
    DialogScript script;
    D dlg(&options);
    script.on(D::IDD)
        .check(D::IDC_INCLUDE_HEADER, 0)
        .check(D::IDC_ALL_WINDOWS, 1)
        .check(D::IDC_MERGE, 1)
        .select(D::IDC_FORMAT, 2)
        .set(D::IDC_DIGITS, "75")
        .check(D::IDC_SHOW_BEFORE_COPY, 0)
        .press(IDOK);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(script.problems().empty());
    EXPECT_FALSE(options.includeHeader);
    EXPECT_TRUE(options.exportAllWindows);
    EXPECT_TRUE(options.mergeWindows);
    EXPECT_EQ(options.numberFormat, CDataExportOptions::Scientific);
    // The 75 typed digits are held at 50 when OK is pressed.
    EXPECT_EQ(options.digits, 50);
    EXPECT_EQ(ProfileStore::instance().GetProfileInt("Tavelo", "Show options before copy", 1), 0);
    ProfileStore::instance().WriteProfileInt("Tavelo", "Show options before copy", 1);
}

TEST(CopyDataOptionsDlg, ASinglePlotHidesTheAllPlotsChoicesAndMergeNeedsAllPlots)
{
    for (const bool single : {true, false}) {
        CDataExportOptions options;
        DialogScript script;
        D dlg(&options);
        // Both flags are set before DoModal, so the dialog's setup uses them: the all-plots box is
        // shown only for several plots, and the copy button is hidden here.
        dlg.m_bSinglePlot = single;
        dlg.m_bShowCopyButton = false;
        bool allVisible = true, mergeEnabledBefore = true, mergeEnabledAfter = false, copyVisible = true;
        script.on(D::IDD)
            .inspect([&](CDialog& d) {
                allVisible = d.GetDlgItem(D::IDC_ALL_WINDOWS)->IsWindowVisible();
                mergeEnabledBefore = d.GetDlgItem(D::IDC_MERGE)->IsWindowEnabled();
                copyVisible = d.GetDlgItem(D::IDC_COPY)->IsWindowVisible();
                if (!single)
                    d.CheckDlgButton(D::IDC_ALL_WINDOWS, 1);
            })
            .press(IDCANCEL);
        // For several plots a second set of steps drives a second showing, where ticking all plots
        // through the script must enable merging.
        if (!single) {
            DialogScript::Steps& more = script.on(D::IDD);
            more.check(D::IDC_ALL_WINDOWS, 1).inspect([&](CDialog& d) { mergeEnabledAfter = d.GetDlgItem(D::IDC_MERGE)->IsWindowEnabled(); }).press(IDCANCEL);
        }
        dlg.DoModal();
        if (!single)
            dlg.DoModal();
        EXPECT_EQ(allVisible, !single);
        EXPECT_FALSE(mergeEnabledBefore) << "export to all plots is off";
        EXPECT_FALSE(copyVisible);
        if (!single) {
            EXPECT_TRUE(mergeEnabledAfter);
        }
    }
}
