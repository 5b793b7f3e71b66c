// The plot layout store: channel lists, the two setup sections, routing, and the dialog run by a
// script.
#include <gtest/gtest.h>

#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <sstream>

#include "FakePlotHooks.h"
#include "charts/CPlotTypeDlg.h"
#include "framework/CComboBox.h"
#include "framework/DialogScript.h"
#include "framework/QtTestApp.h"
#include "platform/PromptService.h"

using namespace charts_test;

namespace {

TEST(CPlotTypeDlg, ChannelListsBothWays)
{
    FakePlotHooks hooks;
    CPlotTypeDlg dlg(nullptr, &hooks);
    struct Case {
        const char* typed;
        std::vector<int> channels;
    } cases[] = {{" 2 , 5 , 30", {1, 4}}, {"0", {-2}}, {"", {-2}}, {"3,x,24", {2, 23}}, {"25,-1", {-2}}};
    for (const Case& c : cases) {
        // An index of -1 makes GetChartChannels use the typed list, which is what each case sets.
        dlg.m_nChannelIndex[3] = -1;
        dlg.m_strChannelList[3] = c.typed;
        EXPECT_EQ(dlg.GetChartChannels(3), c.channels) << c.typed;
    }
    // Storing a list writes the index -1 and the typed, one-based text "1,3".
    dlg.SetChartChannels(2, {0, 2});
    EXPECT_EQ(dlg.m_nChannelIndex[2], -1);
    EXPECT_EQ(dlg.m_strChannelList[2], "1,3");
    dlg.SetChartChannel(2, 3);
    // A single channel 3 is stored as index 5, and reading it back still gives {3}.
    EXPECT_EQ(dlg.m_nChannelIndex[2], 5);
    EXPECT_EQ(dlg.GetChartChannels(2), std::vector<int>{3});
    dlg.SetChartChannels(2, {});
    EXPECT_EQ(dlg.GetChartChannels(2), std::vector<int>{-2});
    // Setting -1 reads back as -1; that differs from the -2 that an empty list gives.
    dlg.SetChartChannel(2, -1);
    EXPECT_EQ(dlg.GetChartChannels(2), std::vector<int>{-1});
    dlg.SetChartChannel(9, 1);   // no such chart: ignored
}

TEST(CPlotTypeDlg, PlotTypeSection)
{
    FakePlotHooks hooks;
    CPlotTypeDlg dlg(nullptr, &hooks);
    // The stored choice is one less than the plot count, so a choice of 2 writes 3.
    dlg.m_nPlotCountChoice = 2;
    for (int i = 0; i < 8; ++i)
        dlg.m_nPlotType[i] = i;
    std::ostringstream os;
    ASSERT_TRUE(dlg.WritePlotTypes(os));
    // The first 47 characters are exactly the two count lines: the plot count of 3 and the chart
    // count of 8.
    EXPECT_EQ(os.str().substr(0, 47), "[PlotTypeDlg_PlotNo]\t3\n[PlotTypeDlg_ChartNo]\t8\n");
    CPlotTypeDlg back(nullptr, &hooks);
    std::istringstream is(os.str());
    ASSERT_TRUE(back.ReadSettings(is));
    EXPECT_EQ(back.GetPlotCount(), 3);
    EXPECT_EQ(back.GetPlotType(7), 7);
    EXPECT_EQ(back.GetPlotTypeInfo(4)->GetName(), "Frequency Response - Spectrum");

    // Two charts listed: the others take chart 0's type.
    std::istringstream two("[PlotTypeDlg_PlotNo]\t2\n[PlotTypeDlg_ChartNo]\t2\n[PlotTypeDlg_SelectedPlotType]\t4\n"
                           "[PlotTypeDlg_SelectedPlotType]\t5\n");
    ASSERT_TRUE(back.ReadSettings(two));
    EXPECT_EQ(back.GetPlotType(1), 5);
    for (int i = 2; i < 8; ++i)
        EXPECT_EQ(back.GetPlotType(i), 4);
    // Bad counts and types make the section unreadable.
    for (const char* bad : {"[A]\t9\n[B]\t8\n", "[A]\t0\n[B]\t8\n", "[A]\t2\n[B]\t-1\n", "[A]\t2\n[B]\t1\n[C]\t11\n",
                            "[A]\t2\n[B]\t3\n[C]\t1\n"}) {
        std::istringstream in(bad);
        EXPECT_FALSE(back.ReadSettings(in)) << bad;
    }
}

TEST(CPlotTypeDlg, LimitAndRoutingSection)
{
    FakePlotHooks hooks;
    CPlotTypeDlg dlg(nullptr, &hooks);
    dlg.m_nLimitFlag[1] = 1;
    dlg.m_strLimitFile[1] = "Speakers/limit.txt";
    // Channels {0, 2} are written one-based in the typed list but stored zero-based as "0,2" in
    // the Routing line.
    dlg.SetChartChannels(1, {0, 2});
    dlg.SetChartChannel(2, 3);
    dlg.SetChartChannel(3, -2);
    dlg.m_nStack = 1;
    dlg.m_nUpdateChannel = 5;
    std::ostringstream os;
    ASSERT_TRUE(dlg.WriteLimitSettings(os));
    const std::string text = os.str();
    EXPECT_NE(text.find("[PlotTypeDlg_RoutingID]\t1\n[PlotTypeDlg_LimitFlag]\t1\n"
                        "[PlotTypeDlg_LimitFile]\tSpeakers/limit.txt\n[PlotTypeDlg_Routing]\t0,2\n"),
              std::string::npos);
    EXPECT_NE(text.find("[PlotTypeDlg_Routing]\t-1\n"), std::string::npos);
    EXPECT_NE(text.find("[PlotTypeDlg_Div_Update_Type]\t1\n[PlotTypeDlg_Div_Update_Channel]\t5\n"), std::string::npos);
    CPlotTypeDlg back(nullptr, &hooks);
    std::istringstream is(text);
    ASSERT_TRUE(back.ReadLimitSettings(is));
    EXPECT_TRUE(back.IsLimitTestOn(1));
    EXPECT_EQ(back.m_strLimitFile[1], "Speakers/limit.txt");
    EXPECT_EQ(back.m_strChannelList[1], "1,3");
    EXPECT_EQ(back.GetChartChannels(2), std::vector<int>{3});
    EXPECT_EQ(back.GetChartChannels(3), std::vector<int>{-2});
    EXPECT_EQ(back.GetChartChannels(0), std::vector<int>{-1});
    EXPECT_TRUE(back.IsStacked());
    EXPECT_EQ(back.GetDivUpdateChannel(), 5);
    std::ostringstream again;
    back.WriteLimitSettings(again);
    // Reading the section back and writing it again must give exactly the same text.
    EXPECT_EQ(again.str(), text);
    // The path joins the fake hooks' default setups folder with LimitCurves and the stored
    // relative name.
    EXPECT_EQ(back.GetLimitFilePath(1), "/nonexistent/LimitCurves/Speakers/limit.txt");

    // Routing values that name no channel are dropped; a stored 3 picks the fourth channel.
    std::string odd = text;
    // 25 is the length of "[PlotTypeDlg_Routing]\t0,2"; of 7, 40, -5 and 3, the values 40 and -5
    // are dropped.
    odd.replace(odd.find("[PlotTypeDlg_Routing]\t0,2"), 25, "[PlotTypeDlg_Routing]\t7,40,-5,3");
    std::istringstream in(odd);
    ASSERT_TRUE(back.ReadLimitSettings(in));
    EXPECT_EQ(back.GetChartChannels(1), (std::vector<int>{7, 3}));
    // Cut short: false.
    std::istringstream cut(text.substr(0, text.size() / 2));
    // Half the text ends partway through the section, so reading it must fail.
    EXPECT_FALSE(back.ReadLimitSettings(cut));
}

TEST(CPlotTypeDlg, RoutingFollowsTheDocument)
{
    PlotFixture f;
    auto a = MakeMeasurement(2, GUID::Create());
    auto b = MakeMeasurement(1, GUID::Create());
    f.hooks.measurements = {a.get(), b.get()};
    CPlotTypeDlg dlg(nullptr, &f.hooks);
    ASSERT_TRUE(f.Plot(0).AddCurve(mlib::M<double>::fromCol({1, 2}), mlib::M<double>::fromCol({1, 2}), a.get(), 1, 0, -1));
    // The routing candidates are rebuilt from the plot's curves and from the open measurements in
    // the hooks.
    dlg.UpdateRoutings();
    // The plot's curves first, then the newest measurement's channels.
    EXPECT_EQ(dlg.GetRoutingCount(), 3);
    EXPECT_EQ(dlg.GetRoutingRef(0), CChannelRef(a.get(), 1));
    EXPECT_TRUE(dlg.SetRouting(0, CChannelRef(b.get(), 0)));
    EXPECT_EQ(dlg.GetRoutingRef(0), CChannelRef(b.get(), 0));
    // A channel that is not a candidate sets the routing to the first candidate, and the call
    // still returns true.
    EXPECT_TRUE(dlg.SetRouting(0, CChannelRef(b.get(), 5)));   // not a candidate: the first
    EXPECT_EQ(dlg.GetRoutingRef(0), CChannelRef(a.get(), 1));
    // A closed measurement is no longer routed.
    f.hooks.measurements = {b.get()};
    EXPECT_EQ(dlg.GetRoutingRef(0), CChannelRef());
    // A second read also gives an empty reference, so the first read did not bring the old one
    // back.
    EXPECT_EQ(dlg.GetRoutingRef(0), CChannelRef());
}

TEST(CPlotTypeDlg, OkStoresTheControlsCancelNothing)
{
    FakePlotHooks hooks;
    CPlotTypeDlg dlg(nullptr, &hooks);
    DialogScript script;
    // Choice 1 means two plots, so row 2 is hidden and the stack option shows; row 0's edit button
    // is disabled because its limit test is off.
    script.on(CPlotTypeDlg::IDD).select(CPlotTypeDlg::IDC_PLOT_COUNT, 1)
        .inspect([](CDialog& d) {
            // Stacking shows for two plots only; rows past the count are hidden.
            EXPECT_TRUE(d.GetDlgItem(CPlotTypeDlg::IDC_STACK)->IsWindowVisible());
            EXPECT_FALSE(d.GetDlgItem(CPlotTypeDlg::IDC_ROW_TYPE + 2)->IsWindowVisible());
            EXPECT_TRUE(d.GetDlgItem(CPlotTypeDlg::IDC_ROW_TYPE + 1)->IsWindowVisible());
            EXPECT_FALSE(d.GetDlgItem(CPlotTypeDlg::IDC_ROW_EDIT)->IsWindowEnabled());
        })
        .select(CPlotTypeDlg::IDC_ROW_TYPE + 1, 4)
        .set(CPlotTypeDlg::IDC_ROW_ROUTING + 1, "1,3")
        .check(CPlotTypeDlg::IDC_ROW_LIMIT + 1)
        .inspect([](CDialog& d) { EXPECT_TRUE(d.GetDlgItem(CPlotTypeDlg::IDC_ROW_EDIT + 1)->IsWindowEnabled()); })
        .set(CPlotTypeDlg::IDC_RATIO, "40")
        .inspect([](CDialog& d) {
            // A picture to look at: TAVELO_CHART_PNG=folder.
            if (const char* dir = std::getenv("TAVELO_CHART_PNG"))
                d.m_hWnd->grab().save(QString(dir) + "/PlotTypeDlg.png");
        })
        .press(IDOK);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(script.problems().empty()) << (script.problems().empty() ? "" : script.problems()[0].c_str());
    EXPECT_EQ(dlg.GetPlotCount(), 2);
    EXPECT_EQ(dlg.GetPlotType(1), 4);
    EXPECT_EQ(dlg.m_strChannelList[1], "1,3");
    // The typed "1,3" is stored as it is and read back as zero-based channels {0, 2}.
    EXPECT_EQ(dlg.GetChartChannels(1), (std::vector<int>{0, 2}));
    EXPECT_TRUE(dlg.IsLimitTestOn(1));
    EXPECT_EQ(dlg.GetRatio(), 40);

    // Cancel must leave the six-plot choice and type 7 unapplied.
    script.on(CPlotTypeDlg::IDD).select(CPlotTypeDlg::IDC_PLOT_COUNT, 6).select(CPlotTypeDlg::IDC_ROW_TYPE + 1, 7)
        .press(IDCANCEL);
    ASSERT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.GetPlotCount(), 2);
    EXPECT_EQ(dlg.GetPlotType(1), 4);
    // The typed list shows again when the dialog reopens.
    script.on(CPlotTypeDlg::IDD)
        .inspect([](CDialog& d) {
            EXPECT_EQ(d.GetDlgItem(CPlotTypeDlg::IDC_ROW_ROUTING + 1)->GetWindowText(), "1,3");
            // On reopening, row 1's edit box shows "1,3" again and row 0's routing list is at its
            // first entry.
            EXPECT_EQ(static_cast<CComboBox*>(d.GetDlgItem(CPlotTypeDlg::IDC_ROW_ROUTING))->GetCurSel(), 0);
        })
        .press(IDOK);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strChannelList[1], "1,3");
    EXPECT_EQ(dlg.m_nChannelIndex[0], 0);
}

TEST(CPlotTypeDlg, LimitFilesComeFromTheLimitCurveFolder)
{
    FakePlotHooks hooks;
    hooks.setups = "/data/setups";
    CPlotTypeDlg dlg(nullptr, &hooks);
    dlg.m_nLimitFlag[0] = 1;
    dlg.m_strLimitFile[0] = "old.txt";
    QueuedPrompts prompts;
    FileDialogAnswer outside;
    outside.result = IDOK;
    outside.paths = {"/home/me/limit.txt"};
    // Answers are used in the order they are queued: the first "New..." gets the path outside the
    // folder, the second gets the one inside.
    prompts.queueFile(outside);
    FileDialogAnswer inside;
    inside.result = IDOK;
    inside.paths = {"/data/setups/LimitCurves/Mics/m1.txt"};
    prompts.queueFile(inside);
    DialogScript script;
    script.on(CPlotTypeDlg::IDD).press(CPlotTypeDlg::IDC_ROW_NEW).inspect([&](CDialog&) {
        ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
        EXPECT_EQ(prompts.asked()[0].text,
                  "Error. The limit curve /home/me/limit.txt has to be opened from the Tavelo folder "
                  "'/data/setups/LimitCurves/', or a sub-folder in order to be correctly saved.");
        ASSERT_EQ(prompts.askedFiles().size(), 1u);
        EXPECT_EQ(prompts.askedFiles()[0].title, "Select Limit curve");
        EXPECT_EQ(prompts.askedFiles()[0].filter, "Column Text Files (*.txt)|*.txt||");
    })
        .press(IDOK);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strLimitFile[0], "old.txt");
    // The file inside the folder is stored relative to LimitCurves, as "Mics/m1.txt"; Edit then
    // finds no such file on disk.
    script.on(CPlotTypeDlg::IDD).press(CPlotTypeDlg::IDC_ROW_NEW).press(CPlotTypeDlg::IDC_ROW_EDIT).press(IDOK);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strLimitFile[0], "Mics/m1.txt");
    // The file does not exist: the editor is not started, the user is told.
    ASSERT_EQ(prompts.asked().size(), 2u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[1].text, "No file is selected.\nClick the 'New...' button to select a file before you can "
                                       "modify it using this button.");
}

// A new user's setups folder has no limit curves yet: "New..." opens in the folder the file has
// to come from, made for it, not in some other folder where the choice would be refused.
TEST(CPlotTypeDlg, NewOpensInTheLimitCurveFolderEvenBeforeItHoldsAFile)
{
    // The process id keeps this folder apart from other runs; it starts empty, with no LimitCurves
    // sub-folder.
    const std::filesystem::path setups =
        std::filesystem::temp_directory_path() / ("tavelo-limit-new-" + std::to_string(::getpid()));
    std::filesystem::remove_all(setups);
    std::filesystem::create_directories(setups);
    FakePlotHooks hooks;
    hooks.setups = setups.string().c_str();
    CPlotTypeDlg dlg(nullptr, &hooks);
    dlg.m_nLimitFlag[0] = 1;   // "New..." acts for a row with its limit test on
    QueuedPrompts prompts;
    DialogScript script;
    script.on(CPlotTypeDlg::IDD).press(CPlotTypeDlg::IDC_ROW_NEW).press(IDCANCEL);
    dlg.DoModal();
    EXPECT_TRUE(script.problems().empty());
    ASSERT_EQ(prompts.askedFiles().size(), 1u);
    // The file dialog opens in LimitCurves with a trailing slash, and the folder exists afterwards
    // even though the dialog was cancelled.
    EXPECT_EQ(prompts.askedFiles()[0].initialFolder, (setups.string() + "/LimitCurves/").c_str());
    EXPECT_TRUE(std::filesystem::is_directory(setups / "LimitCurves"));
    std::filesystem::remove_all(setups);
}

}  // namespace
