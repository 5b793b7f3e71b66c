// Edit > Copy Data in the running program, with two plot windows named as the building-acoustic
// result windows: the comments of both come first, once each; then the window blocks or one merged
// table. The expected texts are written out here from the curves the test puts into the plots.
#include <QApplication>
#include <QClipboard>

#include "LoopbackFixture.h"
#include "app/PlotDialogRunners.h"
#include "charts/CPlot.h"
#include "framework/CClipboard.h"
#include "shell/CPlotDataCopy.h"
#include "setups/CSetupDlg.h"

namespace {
namespace TAVELO_UNITY_ID {

class CopyPlotDataTest : public LoopbackShellTest {
protected:
    // Two windows after a run, each showing one plot with one curve of `n1` and `n2` points:
    // x = 1, 2, ..., y = x / 4 in the first, y = -x in the second (its last value NaN when asked).
    bool twoWindows(int n1, int n2, bool lastNaN = false)
    {
        RegisterPlotDialogRunners();
        if (!start())
            return false;
        chooseMls();
        if (!measure())
            return false;
        first = view();
        // The new window offers the stored setups, the first window's among them; Cancel keeps it.
        if (!first || first->GetSetupName().IsEmpty() ||
            !first->WritePostProcSetup(CTaveloView::PostProcSetupsFolder() + first->GetSetupName() + ".tvq"))
            return false;
        script.on(CSetupDlg::IDD).press(IDCANCEL);
        if (!frame()->ExecuteCommand(57600))
            return false;
        second = view();
        if (!first || !second || first == second)
            return false;
        first->m_strSetupName = "Airborne_Result";
        second->m_strSetupName = "Impact_Result";
        AirborneSettings& a = first->m_settings.airborne;
        a.result = "R'w = 52 dB";
        a.volume = "50";
        a.area = "10";
        a.footer = "C = -1; Ctr = -4";
        a.refReverb = "0.5";
        ImpactSettings& i = second->m_settings.impact;
        i.result = "L'n,w = 60 dB";
        i.volume = "40";
        i.footerText = "CI = 0";
        i.refReverb = "0.5";
        fill(first, "M1", n1, [](double x) { return x / 4; });
        fill(second, "M2", n2, [](double x) { return -x; });
        if (lastNaN) {
            ChartSeries& last = *second->Plots().GetPlot(0)->Chart().Series(0);
            const_cast<std::vector<double>&>(last.YValues()).back() = std::nan("");
        }
        return true;
    }
    void fill(CPlotWindowView* v, const char* name, int n, double (*y)(double))
    {
        v->ShowPlots(1);
        ChartModel& chart = v->Plots().GetPlot(0)->Chart();
        chart.RemoveAllSeries();
        ChartSeries& s = *chart.Series(chart.AddSeries(ChartSeries::Line));
        s.name = s.title = name;
        for (int k = 1; k <= n; ++k)
            s.AddXY(k, y(k));
    }
    static std::string comments()
    {
        return "[Airborne comments]\r\nResult: R'w = 52 dB\r\nVolume: 50\tm^3\r\nArea: 10\tm^2\r\n"
               "Correction factors: C = -1; Ctr = -4\r\nRef. reverb. time: 0.5 sec\r\n\r\n"
               "[Impact comments]\r\nResult: L'n,w = 60 dB\r\nVolume: 40\tm^3\r\n"
               "Correction factors: CI = 0\r\nRef. reverb. time: 0.5 sec\r\n\r\n";
    }
    CString copied(const CDataExportOptions& o)
    {
        CString text;
        EXPECT_TRUE(CPlotDataCopy({first, second}, second).BuildText(o, text));
        return text;
    }
    CPlotWindowView* first = nullptr;
    CPlotWindowView* second = nullptr;
};

TEST_F(CopyPlotDataTest, WindowBlocksAndTheMergedTableFollowTheResultWindowsComments)
{
    ASSERT_TRUE(twoWindows(2, 2)) << CMeasurementEngine::Instance().abortText.str();
    CDataExportOptions o;
    o.exportAllWindows = true;
    o.includeHeader = true;
    o.digits = 7;

    struct Case {
        const char* how;
        bool merge, header;
        std::string expected;
    };
    const Case cases[] = {
        {"window blocks", false, true,
         comments() + "[MultipleWindowsVersion]\t1\r\n[WindowName]\tAirborne_Result\r\nx-axis\tM1\r\n1\t0.25\r\n2\t0.5\r\n"
                      "[WindowName]\tImpact_Result\r\nx-axis\tM2\r\n1\t-1\r\n2\t-2\r\n"},
        {"merged", true, true, comments() + "x-axis\tM1\tM2\r\n1\t0.25\t-1\r\n2\t0.5\t-2\r\n"},
        {"window blocks without header", false, false, "1\t0.25\r\n2\t0.5\r\n1\t-1\r\n2\t-2\r\n"},
        {"merged without header", true, false, "1\t0.25\t-1\r\n2\t0.5\t-2\r\n"},
    };
    for (const Case& c : cases) {
        o.mergeWindows = c.merge;
        o.includeHeader = c.header;
        EXPECT_EQ(copied(o).str(), c.expected) << c.how;
    }
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();

    // Edit > Copy Data puts the text on the clipboard as the frame's options choose it.
    ProfileStore::instance().WriteProfileInt("Tavelo", "Show options before copy", 0);
    o.mergeWindows = true;
    o.includeHeader = true;
    frame()->SetExportOptions(o);
    ASSERT_TRUE(frame()->ExecuteCommand(33097));
    EXPECT_EQ(CClipboard::GetText().str(), cases[1].expected);
}

TEST_F(CopyPlotDataTest, MergedPlotsOfDifferentLengthsWarnOnceAndLeaveTheShorterColumnsEmpty)
{
    ASSERT_TRUE(twoWindows(100, 200, true)) << CMeasurementEngine::Instance().abortText.str();
    CDataExportOptions o;
    o.exportAllWindows = true;
    o.mergeWindows = true;
    o.includeHeader = false;
    prompts.queue(IDOK);
    const std::string text = copied(o).str();
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_NE(prompts.asked()[0].text.Find("However, the lengths of the x-axes differ."), -1);
    std::string expected;
    for (int k = 1; k <= 200; ++k) {
        char row[96];
        if (k <= 100)
            std::snprintf(row, sizeof row, "%d\t%g\t%g\r\n", k, k / 4.0, -1.0 * k);
        else if (k < 200)
            std::snprintf(row, sizeof row, "\t\t%g\r\n", -1.0 * k);
        else
            std::snprintf(row, sizeof row, "\t\t\r\n");
        expected += row;
    }
    EXPECT_EQ(text, expected);
}

TEST_F(CopyPlotDataTest, WithoutAPlotWindowTheUserIsToldAndTheClipboardKept)
{
    ASSERT_TRUE(start());
    ASSERT_TRUE(CClipboard::SetText("kept"));
    CDataExportOptions o;
    EXPECT_FALSE(CPlotDataCopy({}, nullptr).CopyToClipboard(o));
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text, CString("Error! Was not able to get data from active plot"));
    EXPECT_EQ(CClipboard::GetText(), CString("kept"));
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
