// Chart files of plots: the shipped defaults load, a plot takes its type's file, a missing or bad
// file is reported and changes nothing, saving writes the file (or the window's temporary copy).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "FakePlotHooks.h"
#include "chart/ChartFile.h"
#include "charts/CPlotTypeDlg.h"
#include "charts/CReadout.h"
#include "platform/AppFolders.h"
#include "platform/PromptService.h"

using namespace charts_test;
namespace fs = std::filesystem;

namespace {

struct MissingFileHooks : FakePlotHooks {
    bool armed = true;
    int layoutDialogs = 0;
    bool TakeMissingChartFileWarning() override
    {
        const bool was = armed;
        armed = false;
        return was;
    }
    void RunAdvancedLayoutDialog() override { ++layoutDialogs; }
};

struct ChartFiles : ::testing::Test {
    fs::path setups;
    void SetUp() override
    {
        // One folder per test: ctest runs them side by side.
        setups = fs::path(TAVELO_TEST_SCRATCH) / (std::string("setups_") +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(setups);
        fs::create_directories(setups);
        fs::copy(fs::path(AppFolders::resourceDir()) / "Chart", setups / "Chart", fs::copy_options::recursive);
    }
};

TEST_F(ChartFiles, EveryPlotTypeHasADefaultThatLoads)
{
    for (int t = 0; t < CPlotInfo::kPlotTypes; ++t) {
        const fs::path file = setups / "Chart" / CPlotInfo::TypeName(t) / "Standard.tee";
        ChartModel m;
        EXPECT_TRUE(ChartFile::Load(m, file.string())) << file;
        EXPECT_EQ(m.Axis(ChartAxis::Bottom)->logarithmic, t >= 4 && t != 8) << t;
    }
}

TEST_F(ChartFiles, APlotTakesItsTypesChartFile)
{
    PlotFixture f;
    f.hooks.setups = setups.string();
    // With units in the axis titles, clearing the chart empties them for the curves to refill.
    f.hooks.refresh.units = false;
    CPlotInfo info = *CPlotInfo::Template(4);
    info.SetSelectedFile("Standard");
    CPlot& p = f.Plot();
    p.Chart().AddSeries(0);
    ASSERT_TRUE(p.SetPlotInfo(&info, true));
    EXPECT_TRUE(p.Chart().Axis(ChartAxis::Bottom)->logarithmic);
    EXPECT_EQ(p.Chart().Axis(ChartAxis::Left)->title, "Level [dB]");
    EXPECT_EQ(p.Chart().SeriesCount(), 0);
    EXPECT_TRUE(p.GetReadout() && p.GetReadout()->IsFrequencyReadout());
    EXPECT_TRUE(p.m_panelState.valid);
}

TEST_F(ChartFiles, MissingAndBrokenFilesAreReported)
{
    QueuedPrompts prompts;
    MissingFileHooks hooks;
    CPlotCollection plots(nullptr, &hooks);
    hooks.collection = &plots;
    CPlot& p = *plots.GetPlot(0);
    p.SetPlotInfo(CPlotInfo::Template(0), false);
    // Missing: the message once, the layout dialog, and loading goes on with a fresh chart.
    EXPECT_TRUE(p.LoadChartFile((setups / "Chart" / "none.tee").string().c_str(), false));
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text.Left(29), "Could not find the chart file");
    EXPECT_EQ(hooks.layoutDialogs, 1);
    EXPECT_TRUE(p.LoadChartFile((setups / "Chart" / "none.tee").string().c_str(), false));
    EXPECT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();   // shown once
    // Broken: its own message, false, the chart as it was.
    const fs::path bad = setups / "bad.tee";
    std::ofstream(bad) << "TaveloChart 1\n[Series]\t3\n";
    p.Chart().Axis(ChartAxis::Left)->title = "kept";
    EXPECT_FALSE(p.LoadChartFile(bad.string().c_str(), false));
    ASSERT_EQ(prompts.asked().size(), 2u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[1].text, "Could not properly read the file:\n" + CString(bad.string()) +
                                           "\nused when plotting.\nPlease try to delete this file. Afterwards you may "
                                           "save the setup.");
    EXPECT_EQ(p.Chart().Axis(ChartAxis::Left)->title, "kept");
    EXPECT_FALSE(p.LoadChartFile("", false));
}

TEST_F(ChartFiles, SavingWritesTheFileOrTheWindowsTemporaryCopy)
{
    struct AutoHooks : FakePlotHooks {
        bool automatic = false;
        bool IsSavingChartFilesAutomatically() override { return automatic; }
        CString TemporarySetupName() override { return "temp_3"; }
    } hooks;
    QueuedPrompts prompts;
    CPlotCollection plots(nullptr, &hooks);
    hooks.collection = &plots;
    CPlot& p = *plots.GetPlot(0);
    p.Chart().Axis(ChartAxis::Left)->title = "Saved";
    const CString path = (setups / "Chart" / "Group Delay" / "Mine.tee").string();
    ASSERT_TRUE(p.SaveChartFile(path, false));
    EXPECT_EQ(p.GetLastSavedChartFile(), path);
    ChartModel back;
    ASSERT_TRUE(ChartFile::Load(back, path.str()));
    EXPECT_EQ(back.Axis(ChartAxis::Left)->title, "Saved");
    // Automatic saving writes the temporary copy, and only with the layout option on.
    hooks.layout.saveChartFile = false;
    hooks.automatic = true;
    p.Chart().Axis(ChartAxis::Left)->title = "Temporary";
    ASSERT_TRUE(p.SaveChartFile(path, false));
    EXPECT_FALSE(fs::exists(setups / "Chart" / "Group Delay" / "temp"));
    hooks.layout.saveChartFile = true;
    ASSERT_TRUE(p.SaveChartFile(path, false));
    const fs::path temp = setups / "Chart" / "Group Delay" / "temp" / "temptemp_3.tee";
    ASSERT_TRUE(fs::exists(temp));
    ASSERT_TRUE(ChartFile::Load(back, path.str()));
    EXPECT_EQ(back.Axis(ChartAxis::Left)->title, "Saved");
    // Loading with the temporary copy preferred finds it.
    hooks.automatic = false;
    p.Chart().Axis(ChartAxis::Left)->title = "x";
    ASSERT_TRUE(p.LoadChartFileEx(path, true, false));
    EXPECT_EQ(p.Chart().Axis(ChartAxis::Left)->title, "Temporary");
    EXPECT_TRUE(DeleteTempChartFiles(setups.string()));
    EXPECT_FALSE(fs::exists(temp));
    // A missing folder is made; a file that cannot be written (a file stands where its folder
    // would go) is reported and nothing is left behind.
    EXPECT_TRUE(p.SaveChartFile((setups / "new" / "folder" / "x.tee").string(), false));
    EXPECT_TRUE(fs::exists(setups / "new" / "folder" / "x.tee"));
    std::ofstream(setups / "blocked") << "a file";
    EXPECT_FALSE(p.SaveChartFile((setups / "blocked" / "x.tee").string(), false));
    ASSERT_FALSE(prompts.asked().empty());
    EXPECT_EQ(prompts.asked().back().text.Left(9), "The file ");
    EXPECT_TRUE(fs::is_regular_file(setups / "blocked"));
}

}  // namespace

namespace {

struct TypeHooks : FakePlotHooks {
    CPlotTypeDlg* dialog = nullptr;
    std::vector<std::vector<CChannelRef>> replotted;
    int activePlotted = 0;
    CPlotTypeDlg* PlotTypeDialog() override { return dialog; }
    void ReplotCurves(const std::vector<CChannelRef>& curves) override { replotted.push_back(curves); }
    void PlotActiveChannel() override { ++activePlotted; }
};

TEST_F(ChartFiles, ChangingThePlotTypeReplotsTheCurvesOnTheNewChart)
{
    TypeHooks hooks;
    hooks.setups = setups.string();
    CPlotCollection plots(nullptr, &hooks);
    hooks.collection = &plots;
    CPlotTypeDlg dlg(nullptr, &hooks);
    hooks.dialog = &dlg;
    dlg.m_nPlotCountChoice = 1;   // two plots in use
    auto m = MakeMeasurement(2, GUID::Create());
    hooks.measurements = {m.get()};
    CPlot& p = *plots.GetPlot(1);
    p.SetPlotInfo(CPlotInfo::Template(0), false);
    ASSERT_TRUE(p.AddCurve(mlib::M<double>::fromCol({1, 2}), mlib::M<double>::fromCol({1, 2}), m.get(), 1, 0, -1));
    plots.SetActiveIndex(1);
    p.ChangePlotType(5);
    EXPECT_EQ(CPlotInfo::GetPlotType(p.GetPlotInfo()), 5);
    EXPECT_EQ(dlg.GetPlotType(1), 5);
    EXPECT_EQ(p.Chart().SeriesCount(), 0);
    ASSERT_EQ(hooks.replotted.size(), 1u);
    EXPECT_EQ(hooks.replotted[0], std::vector<CChannelRef>{CChannelRef(m.get(), 1)});
    // A waterfall plots the active channel only.
    p.ChangePlotType(7);
    EXPECT_EQ(hooks.activePlotted, 1);
    // A plot beyond those in use only resets the active index.
    CPlot& spare = *plots.GetPlot(4);
    plots.SetActiveIndex(4);
    spare.ChangePlotType(2);
    EXPECT_EQ(plots.GetActiveIndex(), 0);
    EXPECT_EQ(hooks.replotted.size(), 1u);
}

}  // namespace
