// The statistics styles dialog: its section, stored values outside its lists, and colour picks.
#include <gtest/gtest.h>

#include <sstream>

#include "framework/CComboBox.h"
#include "framework/DialogScript.h"
#include "framework/QtTestApp.h"
#include "platform/PromptService.h"
#include "plotsettings/CStatisticsStylesDlg.h"

using D = CStatisticsStylesDlg;

TEST(StatisticsStylesDlg, AFreshDialogWritesGreenAndMagentaAndRoundTrips)
{
    D fresh;
    std::ostringstream os;
    ASSERT_TRUE(fresh.WriteSetup(os));
    // Three keys (colour, style, width) per line, written for AutoStat, Upper and Lower in that
    // order.
    EXPECT_EQ(os.str(),
              "[Statistics_LineCol_AutoStat]\t65280\n[Statistics_LineStyle_AutoStat]\t0\n[Statistics_LineWidth_AutoStat]\t1\n"
              "[Statistics_LineCol_Upper]\t16711935\n[Statistics_LineStyle_Upper]\t0\n[Statistics_LineWidth_Upper]\t1\n"
              "[Statistics_LineCol_Lower]\t16711935\n[Statistics_LineStyle_Lower]\t0\n[Statistics_LineWidth_Lower]\t1\n");

    D a;
    // Colours are keyed by the colour button's control id, while styles and widths use the line
    // index 0 to 2.
    a.m_colors[D::IDC_COLOR_UPPER] = 255;
    a.m_nStyle[2] = 4;
    a.m_nWidth[0] = 9;
    std::ostringstream first;
    a.WriteSetup(first);
    D b;
    std::istringstream is(first.str());
    ASSERT_TRUE(b.ReadSetup(is));
    std::ostringstream second;
    b.WriteSetup(second);
    // Identical second output shows that ReadSetup restored every key the first write produced.
    EXPECT_EQ(second.str(), first.str());

    std::istringstream broken("[Statistics_LineCol_AutoStat]\t1\n[Statistics_LineStyle_AutoStat]\tx\n");
    D c;
    // "x" is not a style number, so the read fails on the second line.
    EXPECT_FALSE(c.ReadSetup(broken));
    EXPECT_EQ(c.GetLineColor(0), 1);   // read before the failure
}

TEST(StatisticsStylesDlg, StoredWidthsAndStylesOutsideTheListsShowTheDefault)
{
    struct Case {
        int width, style, shownWidth, shownStyle;
    };
    // Widths 77, -1 and 10 lie outside the list and show entry 1; styles 9 and -3 show entry 0;
    // width 9 and styles 2 and 5 lie inside and stay.
    const Case cases[] = {{77, 2, 1, 2}, {-1, 9, 1, 0}, {10, -3, 1, 0}, {9, 5, 9, 5}};
    for (const Case& c : cases) {
        DialogScript script;
        D dlg;
        dlg.m_nWidth[1] = c.width;
        dlg.m_nStyle[1] = c.style;
        // -9 is neither a valid selection nor CB_ERR, so a step that never ran cannot pass.
        int width = -9, style = -9;
        script.on(D::IDD)
            .inspect([&](CDialog& d) {
                width = static_cast<CComboBox*>(d.GetDlgItem(D::IDC_WIDTH_UPPER))->GetCurSel();
                style = static_cast<CComboBox*>(d.GetDlgItem(D::IDC_STYLE_UPPER))->GetCurSel();
            })
            .press(IDOK);
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(width, c.shownWidth) << c.width;
        EXPECT_EQ(style, c.shownStyle) << c.style;
        EXPECT_EQ(dlg.GetLineWidth(1), c.shownWidth) << "OK stores what was shown, never -1";
    }
}

TEST(StatisticsStylesDlg, AColourPickStaysEvenAfterCancel)
{
    QueuedPrompts prompts;
    ColorDialogAnswer answer;
    answer.result = IDOK;
    answer.color = 0x123456;
    prompts.queueColor(answer);
    DialogScript script;
    D dlg;
    // The colour button is handled at once through the queued colour answer, before Cancel is
    // pressed.
    script.on(D::IDD).press(D::IDC_COLOR_LOWER).press(IDCANCEL);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.GetLineColor(2), 0x123456);
    // The upper line keeps the fresh colour also written as 16711935 above, so only the picked
    // line changed.
    EXPECT_EQ(dlg.GetLineColor(1), 0xFF00FF);
}
