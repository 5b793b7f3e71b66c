// What the plots read of their window and what they change in it: the frequency-domain settings
// the plot-type dialog edits, the guidelines' value marks, the axis state around chart files,
// the warning about a missing chart file, and the statistics added as a curve.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "chart/ChartFile.h"
#include "charts/CPlot.h"
#include "charts/CPlotCollection.h"
#include "framework/QtTestApp.h"
#include "platform/PromptService.h"
#include "view/CTaveloView.h"

namespace {

std::string scratch(const char* name)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("tavelo-hooks-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

}  // namespace

TEST(PlotHooks, TheFrequencyDomainAnswersComeFromTheWindowsSettings)
{
    CTaveloView view;
    FreqDomainSettings& fd = view.m_settings.freqDomain;
    struct Case {
        bool useTimeConstant;
        const char* seconds;
        int operation;
        int fromFile;
        bool update;
    };
    for (const Case& c : {Case{true, "0.125", 1, 0, true}, Case{false, "1.0 (Slow)", 2, 1, false},
                          Case{true, "2", 0, 0, false}}) {
        fd.useTimeConstant = c.useTimeConstant;
        fd.timeConstantSeconds = c.seconds;
        fd.divideUsingRefMeasAsDivisor = c.operation;
        fd.divisionMeasurementFromFile = c.fromFile;
        fd.updateRefMeasInMemoryOnMeas = c.update;
        const FreqDomainValues v = view.FreqDomain();
        EXPECT_EQ(v.average, c.useTimeConstant) << c.seconds;
        EXPECT_EQ(v.timeConstant, c.seconds);
        EXPECT_EQ(v.referenceMode, c.operation);
        EXPECT_EQ(v.referenceFromFile, c.fromFile == 1);
        EXPECT_EQ(v.updateAfterNew, c.update);
        EXPECT_FALSE(v.referenceSet) << "no reference chosen yet";
    }

    // A reference from a file is set by its name and titled by it.
    fd.divisionMeasurementFromFile = 1;
    fd.referenceMeasFilename = "/data/room/Ref_meas.tvx";
    const FreqDomainValues file = view.FreqDomain();
    EXPECT_TRUE(file.referenceSet);
    EXPECT_EQ(file.referenceTitle, "Ref_meas");

    // What the plot-type dialog writes back lands in the same record.
    view.SetFreqDomainReference(2, true);
    EXPECT_EQ(fd.divideUsingRefMeasAsDivisor, 2);
    EXPECT_TRUE(fd.updateRefMeasInMemoryOnMeas);
}

TEST(PlotHooks, GuidelineValuesAreMarkedAsTheGuidelineSettingsSay)
{
    CTaveloView view;
    CPlotCollection& plots = view.Plots();
    for (bool shown : {true, false})
        for (bool transparent : {true, false}) {
            view.m_settings.guidelines.displayNumVal = shown;
            view.m_settings.guidelines.numValTransparent = transparent;
            plots.AddGuidelineSeries("GuidelineMaxGain", 0, 100.0, 10000.0, 3.0, 0x0000FF, 1, 0, false);
            ChartModel& chart = plots.GetPlot(0)->Chart();
            const ChartSeries* s = nullptr;
            for (int i = 0; i < chart.SeriesCount(); ++i)
                if (chart.Series(i)->name == "GuidelineMaxGain")
                    s = chart.Series(i);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->marksVisible, shown);
            EXPECT_EQ(s->flags.at("30.1013"), transparent ? 1.0 : 0.0);
        }
}

TEST(PlotHooks, ChartFilesHoldTheUsersGridLinesAndTheWindowShowsItsOwn)
{
    CTaveloView view;
    CPlot& plot = *view.Plots().GetPlot(0);
    ChartModel& chart = plot.Chart();
    // The user's grid: bottom and left on, depth off; then the window hides plot 0's grid lines.
    chart.Axis(ChartAxis::Depth)->gridVisible = false;
    view.SaveGridlines(0);
    view.m_gridLines[0] = false;
    view.HideGridlines(0);
    ASSERT_FALSE(chart.Axis(ChartAxis::Left)->gridVisible);

    // Stored: the file has the user's grid lines; the window still shows none.
    const std::string path = scratch("grid.ttx");
    ASSERT_TRUE(plot.SaveChartFile(path.c_str(), false));
    ChartModel stored;
    ASSERT_TRUE(ChartFile::Load(stored, path));
    EXPECT_TRUE(stored.Axis(ChartAxis::Left)->gridVisible);
    EXPECT_TRUE(stored.Axis(ChartAxis::Bottom)->gridVisible);
    EXPECT_FALSE(stored.Axis(ChartAxis::Depth)->gridVisible);
    EXPECT_FALSE(chart.Axis(ChartAxis::Left)->gridVisible);
    EXPECT_FALSE(chart.Axis(ChartAxis::Bottom)->gridVisible);

    // Read back: hidden while the window's flag says so, and the file's grid comes back with it.
    ASSERT_TRUE(plot.LoadChartFile(path.c_str(), false));
    EXPECT_FALSE(chart.Axis(ChartAxis::Left)->gridVisible);
    view.m_gridLines[0] = true;
    view.RestoreGridlines(0);
    EXPECT_TRUE(chart.Axis(ChartAxis::Left)->gridVisible);
    EXPECT_TRUE(chart.Axis(ChartAxis::Bottom)->gridVisible);
    EXPECT_FALSE(chart.Axis(ChartAxis::Depth)->gridVisible);
}

TEST(PlotHooks, AMissingChartFileIsReportedOnceAWindow)
{
    QueuedPrompts prompts;
    CTaveloView view;
    const std::string missing = scratch("no-such-chart.ttx");
    std::filesystem::remove(missing);
    // Nothing read: the plot goes on with an empty chart, and says so only the first time.
    for (int plot : {0, 1, 0})
        EXPECT_TRUE(view.Plots().GetPlot(plot)->LoadChartFile(missing.c_str(), false));
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text.Find("Could not find the chart file:\n" + CString(missing.c_str())), 0);

    // Another window warns for itself.
    CTaveloView other;
    EXPECT_TRUE(other.Plots().GetPlot(0)->LoadChartFile(missing.c_str(), false));
    EXPECT_EQ(prompts.asked().size(), 2u) << prompts.askedTexts();
}
