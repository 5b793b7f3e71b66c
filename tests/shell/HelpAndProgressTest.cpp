// The start-up help, the warning dialog with its "do not show again" label, the help pages and
// their topic table, and the run's progress timer.
#include <QLabel>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "ShellFixture.h"
#include "core/ui/ShowHelpTopic.h"
#include "engine/CEngineHost.h"
#include "engine/CMeasurementEngine.h"
#include "framework/CWarningDlg.h"
#include "shell/CStartupHelpDlg.h"

namespace {

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST_F(ShellTest, WarningLabelClickTicksTheBoxAndNoEndsWithSeven)
{
    CWarningDlg dlg(CWarningDlg::IDD_ASK, CWarningDlg::IDC_MESSAGE, "Overwrite the report?");
    script.on(CWarningDlg::IDD_ASK)
        .inspect([](CDialog& d) {
            auto* label = qobject_cast<QLabel*>(d.GetDlgItem(CWarningDlg::IDC_LABEL)->m_hWnd);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text(), "Do not ask again");
            QTest::mouseClick(label, Qt::LeftButton);
        })
        .press(CWarningDlg::IDC_BUTTON_NO);
    EXPECT_EQ(dlg.DoModal(), 7);
    EXPECT_EQ(dlg.m_nCheck, 1) << "the label's click reached the check box";
    EXPECT_FALSE(dlg.m_bOk);
    EXPECT_TRUE(script.problems().empty());
}

TEST_F(ShellTest, StartupHelpCloseNeedsConfiguredHardwareAndAssistingBoxesTurnOff)
{
    std::vector<unsigned> topics;
    SetHelpViewer([&](const CString&, unsigned topic) {
        topics.push_back(topic);
        return true;
    });
    CStartupHelpDlg dlg;
    prompts.queue(IDYES);   // "No, turn off all ..." asked
    script.on(CStartupHelpDlg::IDD)
        .press(IDCANCEL)                        // refused: no sound card set up yet
        .select(CStartupHelpDlg::IDC_TOPICS, 6)   // "Shortcut keys"
        .select(CStartupHelpDlg::IDC_ASSIST, 2)
        .press(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(script.problems().empty());
    ASSERT_GE(prompts.asked().size(), 2u);
    EXPECT_EQ(prompts.asked()[0].text, "Please click the 'Load' button to load a setup to get started.");
    EXPECT_EQ(prompts.asked()[1].text.Left(51), "This will turn OFF all assisting dialogs shown below");
    EXPECT_EQ(topics, std::vector<unsigned>{1066});
    ProfileStore& profile = ProfileStore::instance();
    EXPECT_EQ(profile.GetProfileInt("Tavelo", "DontDisplayStartupDialogBox", -1), 1);
    EXPECT_EQ(profile.GetProfileInt("Tavelo", "AskToRefreshPlot", -1), 0);
    EXPECT_EQ(dlg.m_nDontShow, 1);
    SetHelpViewer(nullptr);

    // Once the hardware is configured, Close closes.
    profile.WriteProfileInt("Tavelo", "Has configured hardware", 1);
    CStartupHelpDlg again;
    script.on(CStartupHelpDlg::IDD).press(IDCANCEL);
    EXPECT_EQ(again.DoModal(), IDCANCEL);
}

TEST_F(ShellTest, StartupShowsTheHelpUnlessTurnedOffAndHelpMenuShowsItAgain)
{
    startupHelp = true;
    ProfileStore::instance().WriteProfileInt("Tavelo", "Has configured hardware", 1);
    script.on(CStartupHelpDlg::IDD).check(CStartupHelpDlg::IDC_DONT_SHOW).press(IDCANCEL);
    ASSERT_TRUE(start());
    EXPECT_EQ(script.opened(CStartupHelpDlg::IDD), 1);
    EXPECT_EQ(ProfileStore::instance().GetProfileInt("Tavelo", "DontDisplayStartupDialogBox", -1), 1);
    script.on(CStartupHelpDlg::IDD).inspect([](CDialog& d) {
        CString hint;
        d.GetDlgItem(CStartupHelpDlg::IDC_HINT)->GetWindowText(hint);
        EXPECT_EQ(hint, "Click the 'Load' button below to load a setup for the type of measurement you wish to perform.");
    }).press(IDCANCEL);
    frame()->SendMessage(WM_COMMAND, 33007, 0);
    EXPECT_EQ(script.opened(CStartupHelpDlg::IDD), 2);
    EXPECT_TRUE(script.problems().empty());
}

TEST(HelpPages, EveryListedTopicNamesAnExistingPageAndAnchor)
{
    const std::string folder = std::string(TAVELO_TEST_DATA) + "/../../res/help";
    std::ifstream in(folder + "/topics.tsv");
    ASSERT_TRUE(in.good());
    std::set<unsigned> listed;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        listed.insert(static_cast<unsigned>(std::stoul(line.substr(0, tab))));
        const std::string target = line.substr(tab + 1);
        const size_t hash = target.find('#');
        const std::string page = readFile(folder + "/" + target.substr(0, hash));
        ASSERT_FALSE(page.empty()) << target;
        if (hash != std::string::npos)
            EXPECT_NE(page.find("id=\"" + target.substr(hash + 1) + "\""), std::string::npos) << target;
    }
    // The topics the start-up help, the About box and the Help menu open.
    for (unsigned t : {11u, 12u, 13u, 19u, 100u, 174u, 264u, 297u, 1066u, 1068u})
        EXPECT_TRUE(listed.count(t)) << t;
}

TEST(ProgressTimer, StepIsAHundredthOfTheRunInWholeMilliseconds)
{
    struct Case {
        double length, cycles, fs;
        unsigned step;
    };
    for (const Case& c : {Case{24000, 1, 48000, 5}, Case{2000, 1, 48000, 10}, Case{48000, 3, 48000, 30},
                          Case{65535, 2, 44100, 29}, Case{4799, 1, 48000, 10}})
        EXPECT_EQ(CMainFrame::ProgressTimerInterval(c.length, c.cycles, c.fs), c.step)
            << c.length << " x " << c.cycles << " at " << c.fs;
}

namespace {
class RecordingEngineHost : public CEngineHost {
public:
    void SetProgress(int percent) override { values.push_back(percent); }
    std::vector<int> values;
};
}  // namespace

TEST_F(ShellTest, ProgressTimerGivesTheLevelsWindowZeroToNinetyNineThenStops)
{
    ASSERT_TRUE(start());
    RecordingEngineHost host;
    CEngineHost& previous = CEngineHost::Current();
    CEngineHost::Install(&host);
    CMeasurementEngine& engine = CMeasurementEngine::Instance();
    engine.sequenceLength = 24000;
    engine.recordingFormat.samplesPerSec = 48000;
    frame()->StartProgressTimer(1);
    EXPECT_EQ(frame()->GetProgressTimerInterval(), 5u);
    tavelo_test::spinUntil([&] { return !frame()->IsProgressTimerRunning(); }, 5000);
    CEngineHost::Install(&previous);
    ASSERT_EQ(host.values.size(), 100u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(host.values[static_cast<size_t>(i)], i);
}
