// The plot window's curve commands on real views and plots: erasing by legend state, the per-plot
// update of the statistics curves, solo and its way back, clearing a measurement that two windows
// show, the plot options' update rules, and curves read from column-data files.
#include <algorithm>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "charts/CPlot.h"
#include "core/CColumnDataFile.h"
#include "core/CMeasurement.h"
#include "core/ui/CTaveloDoc.h"
#include "framework/CCmdUI.h"
#include "framework/QtTestApp.h"
#include "platform/PromptService.h"
#include "plot/ShortWindowResponse.h"
#include "view/CTaveloView.h"
#include "view/PlotDialogRegistry.h"
#include "view/PlotViewHost.h"

namespace {

// A runner for one template for the test's lifetime.
struct ScopedRunner {
    // Template id this runner is registered under, so the destructor can unregister the same one.
    int id;
    // While two runners for one id are alive, the later registration answers the dialog, as the
    // cancel case in the erase test relies on.
    ScopedRunner(int templateId, PlotDialogRegistry::Runner runner) : id(templateId)
    {
        PlotDialogRegistry::Register(id, std::move(runner));
    }
    // Registering nullptr stops a later test's dialog from calling this lambda, whose by-reference
    // captures die with the test.
    ~ScopedRunner() { PlotDialogRegistry::Register(id, nullptr); }
};

// Appends a line series whose name and title are both the given name, with its legend check taken
// from active and one point at (1,1).
ChartSeries& addSeries(ChartModel& chart, const CString& name, bool active)
{
    ChartSeries& s = *chart.Series(chart.AddSeries(ChartSeries::Line));
    s.name = name;
    s.title = name;
    s.active = active;
    s.AddXY(1, 1);
    return s;
}

// Series names in chart order, which is how the tests compare what an erase or update left behind.
std::vector<CString> names(const ChartModel& chart)
{
    std::vector<CString> list;
    for (int i = 0; i < chart.SeriesCount(); ++i)
        list.push_back(chart.Series(i)->name);
    return list;
}

// Legend checks in chart order, matching names() index for index.
std::vector<bool> shown(const ChartModel& chart)
{
    std::vector<bool> list;
    for (int i = 0; i < chart.SeriesCount(); ++i)
        list.push_back(chart.Series(i)->active);
    return list;
}

// A created view on a document with the 3-channel impulse file opened into it (three curves in
// plot 0, the file's channel 0 routed there).
struct OpenedView {
    // The plot count is stored as a choice one below the count, so the default 1 stores 0 and 2
    // stores 1; it is set before Create and OnInitialUpdate build the plots.
    explicit OpenedView(CTaveloDoc& doc, int plots = 1)
    {
        view.SetDocument(&doc);
        view.PlotTypeSettings().m_nPlotCountChoice = plots - 1;
        view.Create(nullptr);
        view.GetSafeHwnd()->resize(900, 600);
        view.OnInitialUpdate();
    }
    CTaveloView view;
};

// Writes into gtest's temporary directory and returns the full path for opening and removal.
// Binary mode keeps each "\n" as written, and the temporary stream closes at the end of the
// statement, so the file is complete on return.
std::string writeFile(const std::string& name, const std::string& text)
{
    const std::string path = ::testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// Enabled starts true, so a handler that never disables the item reports it enabled. The return
// value is the check state, 1 for checked and 0 for unchecked in these tests.
int updateState(CTaveloView& view, void (CTaveloView::*handler)(CCmdUI*), bool* enabled)
{
    CCmdUI ui;
    ui.m_bEnabled = true;
    (view.*handler)(&ui);
    *enabled = ui.m_bEnabled;
    return ui.m_nCheck;
}

}  // namespace

// The which field of the erase dialog selects what goes: 0 erases the hidden curve B, 1 the shown
// curve A, and 2 everything, including Mean and the time-window marker.
TEST(CurveCommands, EraseByLegendStateKeepsTheStatisticsAndHelperCurves)
{
    struct Case {
        int which;
        std::vector<CString> left;
    };
    // Curve A shown, B hidden in the legend; "Mean" is a statistics curve, "TimeWindowStart" marks
    // the time window.
    const Case cases[] = {
        {2, {}},
        {1, {"B", "Mean", "TimeWindowStart"}},
        {0, {"A", "Mean", "TimeWindowStart"}},
    };
    // Each case gets a fresh view and chart, so one case's erase cannot shrink the next one's
    // curves.
    for (const Case& c : cases) {
        CTaveloView view;
        ChartModel& chart = view.Plots().GetActivePlot()->Chart();
        addSeries(chart, "A", true);
        addSeries(chart, "B", false);
        addSeries(chart, "Mean", true);
        addSeries(chart, "TimeWindowStart", true);
        // Starts true, so the check below passes only if the view cleared forceAll before the
        // dialog ran.
        bool forced = true;
        // Answers the erase dialog: it records the forceAll the view offered, then picks the
        // case's which with scope 0.
        ScopedRunner runner(CTaveloView::IDD_ERASE_CURVES, [&](CTaveloView& v, int) {
            forced = v.m_erase.forceAll;
            v.m_erase.which = c.which;
            v.m_erase.scope = 0;
            return IDOK;
        });
        view.OnPlotEraseCurves();
        EXPECT_FALSE(forced) << "a hidden curve leaves the choice to the user";
        EXPECT_EQ(names(chart), c.left) << "which " << c.which;
    }
}

// With no hidden curve the view forces an erase of all curves, without overwriting the which the
// user chose last time.
TEST(CurveCommands, EraseWithoutHiddenCurvesRemovesAllAndKeepsTheUsersChoice)
{
    CTaveloView view;
    ChartModel& chart = view.Plots().GetActivePlot()->Chart();
    addSeries(chart, "A", true);
    addSeries(chart, "Mean", true);
    view.m_erase.which = 1;
    view.m_erase.scope = 0;   // the active plot: without a hidden curve there is nothing to choose
    // Starts false, so only the view setting forceAll can make the check below pass.
    bool forced = false;
    ScopedRunner runner(CTaveloView::IDD_ERASE_CURVES, [&](CTaveloView& v, int) {
        forced = v.m_erase.forceAll;
        return IDOK;
    });
    view.OnPlotEraseCurves();
    EXPECT_TRUE(forced);
    // Mean is gone too, so a forced erase leaves no statistics curve behind.
    EXPECT_EQ(chart.SeriesCount(), 0);
    // The stored choice of 1 survives the forced erase.
    EXPECT_EQ(view.m_erase.which, 1);

    // Cancel erases nothing.
    addSeries(chart, "A", true);
    // Registered while the first runner is still alive; this one answers the second call.
    ScopedRunner cancel(CTaveloView::IDD_ERASE_CURVES, [](CTaveloView&, int) { return IDCANCEL; });
    view.OnPlotEraseCurves();
    EXPECT_EQ(chart.SeriesCount(), 1);
}

TEST(CurveCommands, UpdateWithoutAutomaticStatisticsDropsTheStatisticsCurves)
{
    CTaveloView view;
    // A choice of 2 gives three plots, so plot 2 below exists.
    view.PlotTypeSettings().m_nPlotCountChoice = 2;
    ChartModel& chart = view.Plots().GetPlot(2)->Chart();
    // Mean, Max, MinSTD and Add are expected to be dropped; A, B and the time-window helper stay
    // in their order.
    for (const char* n : {"Mean", "A", "Max", "MinSTD", "B", "Add", "TimeWindowEnd"})
        addSeries(chart, n, true);
    view.m_bEraseBeforePlot = true;
    // Plot 2 is updated while plot 1 is active. This checks that UpdatePlot works on the plot it
    // is given and leaves both the active index and the erase option as they were.
    view.Plots().SetActiveIndex(1);
    view.UpdatePlot(2);
    EXPECT_EQ(names(chart), (std::vector<CString>{"A", "B", "TimeWindowEnd"}));
    EXPECT_TRUE(view.m_bEraseBeforePlot);
    EXPECT_EQ(view.Plots().GetActiveIndex(), 1);
    // What was visible is remembered for solo.
    EXPECT_TRUE(view.Plots().GetPlot(2)->WasSeriesVisible("A"));
}

TEST(CurveCommands, SoloOffRestoresExactlyTheCurvesVisibleBefore)
{
    InstallShortWindowResponseHook();
    QueuedPrompts prompts;
    CTaveloDoc doc;
    OpenedView w(doc);
    CTaveloView& view = w.view;
    doc.OpenMeasurementFile(TAVELO_TEST_DATA "/view/impulses3.wav");
    ChartModel& chart = view.Plots().GetPlot(0)->Chart();
    ASSERT_EQ(view.Plots().GetPlot(0)->CountCurves(), 3);
    ASSERT_NE(view.GetActivePlotChannel().measurement, nullptr);
    // Series 1 is off before solo, so turning solo off must keep it off rather than show all
    // curves.
    chart.Series(1)->active = false;   // unchecked in the legend

    // Solo on leaves only the routed channel's curve checked.
    view.OnPlotSoloCurve();
    ASSERT_TRUE(view.m_bSoloCurve);
    const int routed = view.FindActiveCurve();
    ASSERT_GE(routed, 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(chart.Series(i)->active, i == routed) << i;

    // A curve added while solo is on is not among those that were visible.
    addSeries(chart, "Later", true);
    // Solo off restores the flags recorded when solo came on. For example, with routed 0, solo
    // gives {true,false,false} and off gives back {true,false,true}.
    view.OnPlotSoloCurve();
    EXPECT_FALSE(view.m_bSoloCurve);
    // (the curves come first; the time window drawn over them is no curve)
    const std::vector<bool> all = shown(chart);
    // Only the first three entries are compared, because helper series may follow the curves.
    EXPECT_EQ(std::vector<bool>(all.begin(), all.begin() + 3), (std::vector<bool>{true, false, true}));
    const std::vector<CString> listed = names(chart);
    // Later is looked up by name, since helper series make its index unknown. It was added checked
    // and comes back unchecked.
    const auto later = std::find(listed.begin(), listed.end(), CString("Later"));
    ASSERT_NE(later, listed.end());
    EXPECT_FALSE(all[static_cast<size_t>(later - listed.begin())]);
}

TEST(CurveCommands, ClearingTheActiveMeasurementErasesItInEveryWindowAndForgetsItsRoutings)
{
    InstallShortWindowResponseHook();
    QueuedPrompts prompts;
    CTaveloDoc doc;
    // Both views show the file's three curves, so the clear must reach a window other than the one
    // it was issued from.
    OpenedView first(doc), second(doc);
    doc.OpenMeasurementFile(TAVELO_TEST_DATA "/view/impulses3.wav");
    CMeasurement* m = first.view.GetActivePlotChannel().measurement;
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(second.view.Plots().GetPlot(0)->CountCurves(), 3);
    // A frequency reference in the second view must be dropped too when its measurement is
    // cleared.
    second.view.SetFreqReference(CChannelRef(m, 0));

    // Declining the prompt clears nothing; the three curves stay.
    prompts.queue(IDNO);
    first.view.OnMeasurementClearMemoryActiveMeasurement();
    EXPECT_EQ(first.view.Plots().GetPlot(0)->CountCurves(), 3);

    prompts.queue(IDYES);
    first.view.OnMeasurementClearMemoryActiveMeasurement();
    // Two prompts in total, one per call. Find returning 0 means the second prompt's text starts
    // with the question.
    ASSERT_EQ(prompts.asked().size(), 2u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[1].text.Find("Are you sure you want to clear the active measurement from memory?"), 0);
    // Only one measurement was opened, so clearing it leaves the document empty.
    EXPECT_TRUE(doc.GetMeasurements().empty());
    for (CTaveloView* v : {&first.view, &second.view}) {
        EXPECT_EQ(v->Plots().GetPlot(0)->Chart().SeriesCount(), 0);
        EXPECT_EQ(v->GetFreqReference().measurement, nullptr);
        // All of the first eight routing slots must be null, not just plot 0's.
        for (int p = 0; p < 8; ++p)
            EXPECT_EQ(v->PlotTypeSettings().GetRoutingRef(p).measurement, nullptr) << p;
        EXPECT_EQ(v->PlotTypeSettings().GetRoutingCount(), 0);
    }
}

TEST(CurveCommands, ForgottenRoutingStaysEmptyForAMeasurementStillInMemory)
{
    // The routing must not rely on the measurement's address having left the document: another
    // measurement may be given it.
    InstallShortWindowResponseHook();
    QueuedPrompts prompts;
    CTaveloDoc doc;
    OpenedView w(doc);
    doc.OpenMeasurementFile(TAVELO_TEST_DATA "/view/impulses3.wav");
    CMeasurement* m = w.view.GetActivePlotChannel().measurement;
    ASSERT_NE(m, nullptr);
    // Only the settings forget the measurement here, while the document still holds it. The null
    // routing therefore comes from the forget itself.
    w.view.PlotTypeSettings().ForgetMeasurement(m);
    EXPECT_EQ(w.view.PlotTypeSettings().GetRoutingRef(0).measurement, nullptr);
    EXPECT_TRUE(doc.ContainsMeasurement(m));
}

TEST(CurveCommands, ColumnFilesPlotIntoTheActivePlotAndIntoWindowsByName)
{
    QueuedPrompts prompts;
    CTaveloDoc doc;
    OpenedView left(doc, 2), right(doc, 2);
    left.view.m_strSetupName = "Left";
    right.view.m_strSetupName = "Right";
    left.view.Plots().SetActiveIndex(1);

    // A text file plotted as column data ("No" to opening it as a measurement).
    const std::string txt = writeFile("curves_columns.txt", "f\tLeft\tRight\n100\t1\t2\n200\t3\t4\n");
    prompts.queue(IDNO);
    // The header row names the curves, the first column is x, and each further column becomes one
    // curve: Left gets y {1,3} and Right gets y {2,4}.
    doc.OpenMeasurementFile(txt.c_str());
    const ChartModel& active = left.view.Plots().GetPlot(1)->Chart();
    // Both curves go into the left view's active plot 1, and its plot 0 stays empty.
    ASSERT_EQ(active.SeriesCount(), 2);
    EXPECT_EQ(active.Series(0)->title, "Left");
    EXPECT_EQ(active.Series(1)->title, "Right");
    EXPECT_EQ(active.Series(1)->kind, ChartSeries::FastLine);
    EXPECT_EQ(active.Series(1)->YValues(), (std::vector<double>{2, 4}));
    EXPECT_EQ(left.view.Plots().GetPlot(0)->Chart().SeriesCount(), 0);

    // WindowName sends the sections to the window whose setup name is Right, and each PlotNumber
    // section fills that plot: Zero with y {10,20} in plot 0 and One with y {11} in plot 1.
    const std::string multi = writeFile("curves_windows.txt",
                                        "[MultipleWindowsVersion]\t1\n"
                                        "[WindowName]\tRight\n"
                                        "[PlotNumber]\t0\nx\tZero\n1\t10\n2\t20\n"
                                        "[PlotNumber]\t1\nx\tOne\n1\t11\n");
    prompts.queue(IDNO);
    doc.OpenMeasurementFile(multi.c_str());
    const ChartModel& r0 = right.view.Plots().GetPlot(0)->Chart();
    const ChartModel& r1 = right.view.Plots().GetPlot(1)->Chart();
    ASSERT_EQ(r0.SeriesCount(), 1);
    ASSERT_EQ(r1.SeriesCount(), 1);
    EXPECT_EQ(r0.Series(0)->title, "Zero");
    EXPECT_EQ(r0.Series(0)->YValues(), (std::vector<double>{10, 20}));
    EXPECT_EQ(r1.Series(0)->title, "One");
    EXPECT_EQ(left.view.Plots().GetPlot(0)->Chart().SeriesCount(), 0) << "the other window is not named";
    std::remove(txt.c_str());
    std::remove(multi.c_str());
}

TEST(CurveCommands, ColumnFileWithoutHeaderNamesItsCurvesAfterTheFile)
{
    QueuedPrompts prompts;
    CTaveloDoc doc;
    OpenedView w(doc);
    // With the extension included, the generated curve names carry ".txt".
    w.view.m_refreshText.fileExtensionInNames = true;   // "Include file extension in curve name"
    // Without a header row, the first column is x and the other two become two curves.
    const std::string path = writeFile("curves_noheader.txt", "1\t5\t6\n2\t7\t8\n");
    CColumnDataFile file;
    file.SetFileName(path.c_str());
    // Reads straight into the active plot, so no prompt is involved.
    ASSERT_TRUE(w.view.ReadColumnsIntoActivePlot(file));
    const ChartModel& chart = w.view.Plots().GetPlot(0)->Chart();
    ASSERT_EQ(chart.SeriesCount(), 2);
    // The second curve is named after the file and its column number, ", 2". The name begins with
    // "..." in front of the file name.
    const std::string name = chart.Series(1)->title.str();
    EXPECT_NE(name.find("curves_noheader.txt, 2"), std::string::npos) << name;
    EXPECT_EQ(name.rfind("...", 0), 0u) << name;
    std::remove(path.c_str());
}

TEST(CurveCommands, PlotOptionUpdateRules)
{
    CTaveloView view;
    bool enabled = false;
    // Dividing by the reference: a stored 5 reads as on and switches off.
    view.Plots().GetActivePlot()->SetPlotInfo(CPlotInfo::Template(4), false);
    // Any nonzero value reads as checked. Toggling gives 0 and then 1, not the 5 that was stored.
    view.m_settings.freqDomain.divideUsingRefMeasAsDivisor = 5;
    EXPECT_EQ(updateState(view, &CTaveloView::OnUpdateDivideUsingReferenceMeasurementAsDivisor, &enabled), 1);
    EXPECT_TRUE(enabled);
    view.OnDivideUsingReferenceMeasurementAsDivisor();
    EXPECT_EQ(view.m_settings.freqDomain.divideUsingRefMeasAsDivisor, 0);
    view.OnDivideUsingReferenceMeasurementAsDivisor();
    EXPECT_EQ(view.m_settings.freqDomain.divideUsingRefMeasAsDivisor, 1);

    // Smoothing toggles the flag of the active plot's type; on a time-data plot it changes nothing.
    view.OnSmoothingOfActivePlot();
    EXPECT_TRUE(view.m_settings.freqResponse.useSmoothing);
    EXPECT_EQ(updateState(view, &CTaveloView::OnUpdateSmoothingOfActivePlot, &enabled), 1);
    // On template 0, the smoothing toggle changes neither the frequency-response flag nor the
    // phase flag. Smoothing, divide and guidelines all report unchecked and disabled.
    view.Plots().GetActivePlot()->SetPlotInfo(CPlotInfo::Template(0), false);
    view.OnSmoothingOfActivePlot();
    EXPECT_TRUE(view.m_settings.freqResponse.useSmoothing);
    EXPECT_FALSE(view.m_settings.phase.useSmoothing);
    EXPECT_EQ(updateState(view, &CTaveloView::OnUpdateSmoothingOfActivePlot, &enabled), 0);
    EXPECT_FALSE(enabled);
    EXPECT_EQ(updateState(view, &CTaveloView::OnUpdateDivideUsingReferenceMeasurementAsDivisor, &enabled), 0);
    EXPECT_FALSE(enabled);
    EXPECT_EQ(updateState(view, &CTaveloView::OnUpdateGuidelinesForFrequencyResponseMagnitude, &enabled), 0);
    EXPECT_FALSE(enabled);

    // The overlay tool button is off for a waterfall, the menu item keeps its check either way.
    view.Plots().GetActivePlot()->SetPlotInfo(CPlotInfo::Template(7), false);
    view.m_bEraseBeforePlot = false;
    EXPECT_EQ(updateState(view, &CTaveloView::OnUpdateOverlayCurves, &enabled), 1);
    EXPECT_FALSE(enabled);
    EXPECT_EQ(updateState(view, &CTaveloView::OnUpdatePlotOverlayOn, &enabled), 1);
    EXPECT_TRUE(enabled);
    // The menu command still works on a waterfall and switches overlay off by setting erase before
    // plot.
    view.OnPlotOverlayOn();
    EXPECT_TRUE(view.m_bEraseBeforePlot);
}

TEST(CurveCommands, StepResponseDialogSharesTheSpeedOfSoundWithTheTimeData)
{
    CTaveloView view;
    view.m_settings.timeData[0].speedOfSoundInMeterPerSec = 344;
    double offered = 0;
    // Runs for the step-response dialog, kind 1. It reads the speed of sound the view copied into
    // slot 1 and writes 340 there.
    ScopedRunner runner(CTaveloView::TimeDataTemplate(1), [&](CTaveloView& v, int kind) {
        EXPECT_EQ(kind, 1);
        offered = v.m_settings.timeData[1].speedOfSoundInMeterPerSec;
        v.m_settings.timeData[1].speedOfSoundInMeterPerSec = 340;
        return IDOK;
    });
    view.OnPlotTypeSettingsStepResponse();
    // 344 came from slot 0, and the 340 written into slot 1 went back to slot 0, so both plot
    // types use one speed.
    EXPECT_EQ(offered, 344);
    EXPECT_EQ(view.m_settings.timeData[0].speedOfSoundInMeterPerSec, 340);
}

TEST(CurveCommands, CurveStylesLeaveTheActiveViewWhereItWas)
{
    CTaveloDoc doc;
    OpenedView first(doc), second(doc);
    // The host's active view is first; EditCurveStyles must not leave it moved to another window
    // it applied the colors to.
    PlotViewHost::Current().SetActiveView(&first.view);
    first.view.m_bApplyColorsToAllWindows = true;
    ScopedRunner runner(CTaveloView::IDD_CURVE_STYLES, [](CTaveloView& v, int) {
        v.m_curveStyleTable[0].color = 0x123456;
        return IDOK;
    });
    first.view.EditCurveStyles();
    EXPECT_EQ(PlotViewHost::Current().GetActiveView(), &first.view);
    // Apply-to-all copied the edited style table into the second window.
    EXPECT_EQ(second.view.m_curveStyleTable[0].color, 0x123456);
    // Resets the host so it does not keep pointing at a view destroyed when the test ends.
    PlotViewHost::Current().SetActiveView(nullptr);
}

// "Add Curve(s)" (and Alt+2 while the plot holds one curve) plots the routed channel beside the
// curves shown, whatever the erase-before-plot option says, and leaves that option as it was.
TEST(CurveCommands, AddCurvesKeepsTheCurvesShownAndTheEraseOption)
{
    InstallShortWindowResponseHook();
    QueuedPrompts prompts;
    CTaveloDoc doc;
    OpenedView w(doc);
    CTaveloView& view = w.view;
    doc.OpenMeasurementFile(TAVELO_TEST_DATA "/view/impulses3.wav");
    CPlot& plot = *view.Plots().GetPlot(0);
    ChartModel& chart = plot.Chart();
    ASSERT_EQ(plot.CountCurves(), 3);
    // The routed channel's curve was taken away; the two others stay.
    const int routed = view.FindActiveCurve();
    ASSERT_GE(routed, 0);
    ASSERT_TRUE(plot.RemoveSeries(routed));
    // Erase-before-plot is on, yet adding must keep the two curves and leave the option set.
    view.m_bEraseBeforePlot = true;

    bool enabled = false;
    updateState(view, &CTaveloView::OnUpdatePlotAddCurves, &enabled);
    EXPECT_TRUE(enabled);
    // The command is dispatched through the view's message routing and must be handled; afterwards
    // the routed curve is back beside the other two.
    ASSERT_TRUE(view.OnCmdMsg(32843, CN_COMMAND));
    EXPECT_EQ(plot.CountCurves(), 3);
    EXPECT_TRUE(view.m_bEraseBeforePlot);

    // One curve left, not the routed one: Alt+2 asks nothing and adds the routed channel too.
    while (plot.CountCurves() > 1)
        plot.RemoveSeries(view.FindActiveCurve() >= 0 ? view.FindActiveCurve() : chart.SeriesCount() - 1);
    ASSERT_EQ(plot.CountCurves(), 1);
    ASSERT_LT(view.FindActiveCurve(), 0);
    // With a single non-routed curve, this adds the routed channel without any prompt.
    view.OnPlotAddCurves33101();
    EXPECT_GE(plot.CountCurves(), 2);
    EXPECT_GE(view.FindActiveCurve(), 0);
    EXPECT_TRUE(view.m_bEraseBeforePlot);
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
}
