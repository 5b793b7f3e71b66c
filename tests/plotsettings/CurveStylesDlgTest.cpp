// The curve style dialog: what it loads from and writes to the window's table, the rows that
// "Repeat curve styles after" greys, the colour chooser, and its "PlotStyle_" section.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "framework/DialogScript.h"
#include "framework/QtTestApp.h"
#include "plot/CCurveStyleTable.h"
#include "platform/PromptService.h"
#include "plotsettings/CCurveStylesDlg.h"

using D = CCurveStylesDlg;

namespace {
// Counts the lines of text that begin with prefix.
int countLines(const std::string& text, const std::string& prefix)
{
    int n = 0;
    std::istringstream is(text);
    for (std::string line; std::getline(is, line);)
        n += line.compare(0, prefix.size(), prefix) == 0;
    return n;
}
}  // namespace

TEST(CurveStylesDlg, OkWritesTheChosenRowsIntoTheTableAndCancelDoesNot)
{
    for (const int button : {IDOK, IDCANCEL}) {
        CCurveStyleTable table;
        table.SetWrapIndex(16);
        // Twenty rows with distinct colours 0x10 × r and wrap index 16, so what OK changes can be
        // told from Cancel.
        for (int r = 0; r < 20; ++r)
            table.SetStyle(r, 0x000010 * r, 0);
        DialogScript script;
        D dlg;
        dlg.SetStyleTable(&table);
        int shownCode = -2;
        // Row 0 gets code 7 and row 17 code 49, which the checks read as width 2 dotted and width
        // 10. Repeat choice index 1 is stored as wrap index 2.
        script.on(D::IDD)
            .inspect([&](CDialog& d) { shownCode = static_cast<D&>(d).m_nStyle[1]; })
            .select(D::kComboIds[0], 7)    // "2 (Dot)"
            .select(D::kComboIds[17], 49)  // time-window end "10 (Dash Dot Dot)"
            .select(D::IDC_REPEAT, 1)      // after 2
            .press(button);
        EXPECT_EQ(dlg.DoModal(), button);
        EXPECT_EQ(shownCode, 0) << "the dialog opens on the table's rows";
        int colour = 0, width = 0, style = 0;
        table.GetStyle(0, colour, width, style);
        EXPECT_EQ(width, button == IDOK ? 2 : 1);
        // After Cancel, row 0 stays width 1 and solid, row 17 width 1 and the wrap index 16. Row
        // 17's colour survives either way.
        EXPECT_EQ(style, button == IDOK ? CCurveStyleTable::Dot : CCurveStyleTable::Solid);
        table.GetStyle(17, colour, width, style);
        EXPECT_EQ(colour, 0x000010 * 17);
        EXPECT_EQ(width, button == IDOK ? 10 : 1);
        EXPECT_EQ(table.GetWrapIndex(), button == IDOK ? 2 : 16);
        EXPECT_TRUE(script.problems().empty());
    }
}

TEST(CurveStylesDlg, RepeatCountGreysTheFirstSixRowsBeyondIt)
{
    // Rows 0..5 follow the count; rows from 6 on stay enabled whatever it is.
    for (int row = 0; row < 20; ++row) {
        // Rows 0–5 stay enabled up to the count and rows from 6 on always. A count of -1 enables
        // every row, while the flag set with count 15 greys rows 0–5.
        EXPECT_EQ(D::RowEnabled(row, false, 2), row <= 2 || row > 5) << row;
        EXPECT_TRUE(D::RowEnabled(row, false, -1)) << row;
        EXPECT_EQ(D::RowEnabled(row, true, 15), row > 5) << row;
    }
    CCurveStyleTable table;
    DialogScript script;
    D dlg;
    dlg.SetStyleTable(&table);
    std::vector<bool> enabled;
    script.on(D::IDD)
        .select(D::IDC_REPEAT, 2)   // after 3
        .inspect([&](CDialog& d) {
            for (int r : {2, 3, 5, 6})
                enabled.push_back(d.GetDlgItem(D::kComboIds[static_cast<size_t>(r)])->IsWindowEnabled());
        })
        .press(IDCANCEL);
    dlg.DoModal();
    EXPECT_EQ(enabled, (std::vector<bool>{true, false, false, true}));
}

TEST(CurveStylesDlg, AColourPickColoursTheRowAndCustomColoursTheCurves)
{
    QueuedPrompts prompts;
    ColorDialogAnswer answer;
    answer.result = IDOK;
    answer.color = 0x00FF8000;
    answer.customColors.fill(0x00ABCDEF);
    prompts.queueColor(answer);
    CCurveStyleTable table;
    DialogScript script;
    D dlg;
    dlg.SetStyleTable(&table);
    // Pressing row 1's colour button opens the chooser, which takes the queued answer.
    script.on(D::IDD).press(D::kButtonIds[1]).press(IDOK);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    int colour = 0, width = 0, style = 0;
    table.GetStyle(1, colour, width, style);
    // Row 1 holds the picked colour rather than the custom one.
    EXPECT_EQ(colour, 0x00FF8000);
    table.GetStyle(5, colour, width, style);
    EXPECT_EQ(colour, 0x00ABCDEF);   // the chooser's custom colours are the dialog's rows 0..15
    table.GetStyle(16, colour, width, style);
    // Row 16 is outside the custom colours and keeps its default 0.
    EXPECT_EQ(colour, 0);
}

TEST(CurveStylesDlg, SectionHasFortyThreeLinesAndRoundTrips)
{
    D fresh;
    std::ostringstream os;
    ASSERT_TRUE(fresh.WriteSetup(os));
    const std::string text = os.str();
    // A fresh dialog writes 43 "[PlotStyle_" lines of tab-separated values, -1 for unset styles.
    // The FFT start style comes first, and that line is exactly 33 characters.
    EXPECT_EQ(countLines(text, "[PlotStyle_"), 43);
    EXPECT_EQ(text.substr(0, 33), "[PlotStyle_LineStyleFFTStart]\t-1\n");
    EXPECT_NE(text.find("[PlotStyle_LineStyle10]\t-1\n[PlotStyle_LineStyle11]"), std::string::npos);
    EXPECT_NE(text.find("[PlotStyle_WrapIndex]\t-1\n[PlotStyle_PlotSelection]\t-1\n[PlotStyle_ActiveWidth]\t0\n"),
              std::string::npos);
    EXPECT_NE(text.find("[PlotStyle_Color19]\t0\n"), std::string::npos);

    D a;
    a.m_nStyle[16] = 3;
    a.m_nStyle[0] = 7;
    a.m_nStyle[9] = 49;
    a.m_nColor[1] = 16744448;
    // 0xFFFFFFFF kept in an int must be written as 4294967295, and reading it back must reproduce
    // the first output byte for byte.
    a.m_nColor[19] = static_cast<int>(0xFFFFFFFFu);
    a.m_nRepeatIndex = 2;
    std::ostringstream first;
    a.WriteSetup(first);
    EXPECT_NE(first.str().find("[PlotStyle_Color19]\t4294967295\n"), std::string::npos);
    D b;
    std::istringstream is(first.str());
    ASSERT_TRUE(b.ReadSetup(is));
    std::ostringstream second;
    b.WriteSetup(second);
    EXPECT_EQ(second.str(), first.str());
    EXPECT_EQ(b.m_nStyle[9], 49);
    EXPECT_EQ(b.m_nColor[1], 16744448);
}

TEST(CurveStylesDlg, AnUnreadableValueFailsTheStreamAndKeepsEarlierValues)
{
    D a;
    a.m_nStyle[16] = 3;
    std::ostringstream os;
    a.WriteSetup(os);
    std::string text = os.str();
    const size_t at = text.find("[PlotStyle_LineStyle2]\t-1");
    ASSERT_NE(at, std::string::npos);
    // 25 characters cover exactly "[PlotStyle_LineStyle2]\t-1", so only that value becomes
    // unreadable.
    text.replace(at, 25, "[PlotStyle_LineStyle2]\tx");
    D b;
    b.m_nStyle[1] = 33;
    std::istringstream is(text);
    EXPECT_FALSE(b.ReadSetup(is));
    EXPECT_TRUE(is.fail());
    EXPECT_EQ(b.m_nStyle[16], 3);    // read before
    EXPECT_EQ(b.m_nStyle[1], 33);    // never reached
}
