// The export of every window's curves as one text: the merged table of all plots' columns and
// the window-by-window form with names and plot numbers.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "FakePlotHooks.h"
#include "charts/AllWindowsExport.h"
#include "platform/PromptService.h"

using namespace charts_test;
using mlib::M;

namespace {

// Window "Left" with plots of curve A (x 1, 2) and curve B (x 1, 2, 3); window "Right" with one
// plot of curve C (x 1, 2).
struct Windows {
    FakePlotHooks hooks;
    CPlotCollection left{nullptr, &hooks};
    CPlotCollection right{nullptr, &hooks};
    std::unique_ptr<CMeasurement> m = MakeMeasurement(1, TestGuid());
    Windows()
    {
        hooks.collection = &left;
        curve(*left.GetPlot(0), "A", {1, 2}, {10, 20.5});
        curve(*left.GetPlot(1), "B", {1, 2, 3}, {30, 40, 50});
        curve(*right.GetPlot(0), "C", {1, 2}, {-1, -2});
    }
    void curve(CPlot& plot, const char* title, std::vector<double> x, std::vector<double> y)
    {
        plot.SetPlotInfo(CPlotInfo::Template(4), false);
        ASSERT_TRUE(plot.AddCurve(M<double>::fromCol(std::move(x)), M<double>::fromCol(std::move(y)), m.get(), 0, 0, -1));
        plot.Chart().Series(plot.Chart().SeriesCount() - 1)->title = title;
    }
    std::vector<ResultsWindow> windows()
    {
        return {{"Left", {left.GetPlot(0), left.GetPlot(1)}}, {"Right", {right.GetPlot(0)}}};
    }
};

}  // namespace

TEST(AllWindowsExport, OneTableOfEveryPlotsColumnsWarnsOnceWhenTheXAxesDiffer)
{
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "de_DE.UTF-8");   // numbers keep their points whatever the user's locale
    Windows w;
    CDataExportOptions o;
    o.exportAllWindows = true;
    o.mergeWindows = true;
    o.includeHeader = true;
    QueuedPrompts prompts;
    prompts.queue(IDOK);
    CString text;
    ASSERT_TRUE(AllWindowsExport::Text(w.windows(), o, "\r\n", "[Airborne comments]\r\n", text));
    EXPECT_EQ(text, "[Airborne comments]\r\n"
                    "x-axis\tA\tB\tC\r\n"
                    "1\t10\t30\t-1\r\n"
                    "2\t20.5\t40\t-2\r\n"
                    "\t\t50\t\r\n");
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text, "You have chosen to export multiple plots with a single x-axis.\nHowever, the "
                                       "lengths of the x-axes differ.Therefore, the x-axis will not be valid for all "
                                       "columns.");

    // One x column per curve: nothing to warn about; without the header no titles, no comments.
    o.multipleXAxis = true;
    o.includeHeader = false;
    QueuedPrompts silent;
    ASSERT_TRUE(AllWindowsExport::Text(w.windows(), o, "\n", "[Airborne comments]\n", text));
    EXPECT_EQ(text, "1\t10\t1\t30\t1\t-1\n2\t20.5\t2\t40\t2\t-2\n\t\t3\t50\t\t\n");
    EXPECT_TRUE(silent.asked().empty()) << silent.askedTexts();
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(AllWindowsExport, WindowByWindowNamesWindowsAndNumbersPlotsOnlyWhereThereAreSeveral)
{
    Windows w;
    CDataExportOptions o;
    o.exportAllWindows = true;
    o.includeHeader = true;
    CString text;
    ASSERT_TRUE(AllWindowsExport::Text(w.windows(), o, "\n", CString(), text));
    EXPECT_EQ(text, "[MultipleWindowsVersion]\t1\n"
                    "[WindowName]\tLeft\n"
                    "[PlotNumber]\t0\nx-axis\tA\n1\t10\n2\t20.5\n"
                    "[PlotNumber]\t1\nx-axis\tB\n1\t30\n2\t40\n3\t50\n"
                    "[WindowName]\tRight\n"
                    "x-axis\tC\n1\t-1\n2\t-2\n");
    o.includeHeader = false;
    ASSERT_TRUE(AllWindowsExport::Text(w.windows(), o, "\n", CString(), text));
    EXPECT_EQ(text, "1\t10\n2\t20.5\n1\t30\n2\t40\n3\t50\n1\t-1\n2\t-2\n");
}
