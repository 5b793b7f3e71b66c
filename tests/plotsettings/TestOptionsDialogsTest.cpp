// The limit test's two dialogs: their defaults, the styles' two setup sections, what OK and Cancel
// keep, and the buttons that reach the window.
#include <gtest/gtest.h>

#include <sstream>

#include "framework/DialogScript.h"
#include "framework/QtTestApp.h"
#include "platform/PromptService.h"
#include "plot/PlotSettings.h"
#include "plotsettings/CTestCurveStylesDlg.h"
#include "plotsettings/CTestOptionsDlg.h"

using S = CTestCurveStylesDlg;
using O = CTestOptionsDlg;

TEST(TestCurveStylesDlg, FreshSectionsAndTheirRoundTrip)
{
    S fresh;
    std::ostringstream os, ext;
    // Both writers are needed to save all five colours: WriteSetup covers background, upper and
    // lower, and WriteSetupExtended covers above and below.
    ASSERT_TRUE(fresh.WriteSetup(os));
    ASSERT_TRUE(fresh.WriteSetupExtended(ext));
    // Entry i of 1493, 1494, 1010, 1495, 1496: red = green = int(i x 255 x 0.2), blue 255.
    EXPECT_EQ(os.str(), "[LimitError_BKColour]\t16737894\n[LimitError_LineCol_Upper]\t16711680\n"
                        "[LimitError_LineStyle_Upper]\t0\n[LimitError_LineWidth_Upper]\t0\n"
                        "[LimitError_LineCol_Lower]\t16724787\n[LimitError_LineStyle_Lower]\t0\n"
                        "[LimitError_LineWidth_Lower]\t0\n");
    EXPECT_EQ(ext.str(), "[LimitError_LineCol_UpperAbove]\t16751001\n[LimitError_LineStyle_UpperAbove]\t0\n"
                         "[LimitError_LineWidth_UpperAbove]\t0\n[LimitError_LineCol_LowerBelow]\t16764108\n"
                         "[LimitError_LineStyle_LowerBelow]\t0\n[LimitError_LineWidth_LowerBelow]\t0\n");
    // The plots' record starts from the same colours.
    const TestCurveStyles record;
    // Colour index i of the dialog matches entry i of TestCurveStyles for all five entries.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(record.colours[static_cast<size_t>(i)], fresh.GetLineColor(i)) << i;

    S a;
    // As in the statistics dialog, colours are keyed by control id and styles and widths by line
    // index.
    a.m_colors[S::IDC_COLOR_ABOVE] = 255;
    a.m_nStyle[3] = 4;
    a.m_nWidth[0] = 9;
    std::ostringstream first;
    a.WriteSetup(first);
    a.WriteSetupExtended(first);
    S b;
    std::istringstream is(first.str());
    // Both sections share one stream and are read in the order they were written, so
    // ReadSetupExtended starts where ReadSetup stopped.
    ASSERT_TRUE(b.ReadSetup(is));
    ASSERT_TRUE(b.ReadSetupExtended(is));
    std::ostringstream second;
    b.WriteSetup(second);
    b.WriteSetupExtended(second);
    EXPECT_EQ(second.str(), first.str());

    std::istringstream broken("[LimitError_BKColour]\t1\n[LimitError_LineCol_Upper]\tx\n");
    S c;
    // The second line holds "x" instead of a colour, so the read fails after the background was
    // stored.
    EXPECT_FALSE(c.ReadSetup(broken));
    EXPECT_EQ(c.GetBackgroundColor(), 1);   // read before the failure
}

TEST(TestCurveStylesDlg, ColourPickStaysAfterCancelAndWidthComboStoresItsIndex)
{
    QueuedPrompts prompts;
    ColorDialogAnswer answer;
    answer.result = IDOK;
    answer.color = 0x123456;
    prompts.queueColor(answer);
    DialogScript script;
    S dlg;
    // The colour button takes effect at once, while the width selection is only kept by OK.
    script.on(S::IDD).press(S::IDC_COLOR_BACKGROUND).select(S::IDC_WIDTH_ABOVE, 2).press(IDCANCEL);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.GetBackgroundColor(), 0x123456);
    EXPECT_EQ(dlg.GetLineWidth(2), 0);
    // The same dialog object is opened a second time, with a new step list.
    script.on(S::IDD).select(S::IDC_WIDTH_ABOVE, 2).press(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetLineWidth(2), 2);   // "3"
}

// Stored styles and widths outside their lists open as the first entry, so OK stores that entry
// and never -1; values inside the lists stay.
TEST(TestCurveStylesDlg, StoredValuesOutsideTheListsOpenAsTheFirstEntry)
{
    struct Case {
        int stored;
        int style;   // what OK keeps, six styles
        int width;   // ten widths
    };
    // With six styles (0 to 5) and ten widths (0 to 9): -1, 10 and 77 lie outside both lists, 5
    // inside both, and 6 and 9 only inside the widths.
    for (const Case& c : {Case{-1, 0, 0}, Case{5, 5, 5}, Case{6, 0, 6}, Case{9, 0, 9}, Case{10, 0, 0}, Case{77, 0, 0}}) {
        DialogScript script;
        S dlg;
        dlg.m_nStyle.fill(c.stored);
        dlg.m_nWidth.fill(c.stored);
        script.on(S::IDD).press(IDOK);
        ASSERT_EQ(dlg.DoModal(), IDOK) << c.stored;
        // fill set all four lines, so each of them must come back the same way.
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(dlg.GetLineStyle(k), c.style) << c.stored;
            EXPECT_EQ(dlg.GetLineWidth(k), c.width) << c.stored;
        }
    }
}

TEST(TestOptionsDlg, DefaultsChecksAndButtons)
{
    const TestOptions defaults;
    EXPECT_FALSE(defaults.showPassFail);
    EXPECT_FALSE(defaults.messageBox);
    EXPECT_TRUE(defaults.failureBackground);
    EXPECT_EQ(defaults.interpolation, 0);
    EXPECT_TRUE(defaults.plotLimitCurves);
    EXPECT_FALSE(defaults.emphasiseErrors);
    EXPECT_FALSE(defaults.tolerances);

    DialogScript script;
    O dlg;
    int styles = 0, references = 0;
    // Each press runs its callback once and leaves the dialog open, so the later steps and OK
    // still apply.
    dlg.onCurveStyles = [&] { ++styles; };
    dlg.onSetReference = [&] { ++references; };
    script.on(O::IDD)
        .press(O::IDC_CURVE_STYLES)
        .press(O::IDC_SET_REFERENCE)
        .check(O::IDC_TOLERANCES)
        .check(O::IDC_BACKGROUND, 0)
        .select(O::IDC_INTERPOLATION, 1)
        .press(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // Reports every script problem with its own text instead of one count.
    for (const CString& p : script.problems())
        ADD_FAILURE() << p.str();
    EXPECT_EQ(styles, 1);
    EXPECT_EQ(references, 1);
    EXPECT_EQ(dlg.m_bTolerances, 1);
    EXPECT_EQ(dlg.m_bBackground, 0);
    EXPECT_EQ(dlg.m_nInterpolation, 1);
    // The script left plot limits alone, so OK keeps the default, 1.
    EXPECT_EQ(dlg.m_bPlotLimits, 1);
}
