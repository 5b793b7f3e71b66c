// The first start as a new user meets it: the box that warns of the tuning comes first, the
// windows fit the screen they open on, and "&Load..." of the start-up help leads through the
// sound-card setup to a measurement setup and then ends, whatever the user answers on the way.
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QScreen>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "LoopbackFixture.h"
#include "TuningWarning.h"
#include "dsp/CFFTEngine.h"
#include "engine/ui/CLoadSoundCardSetupDlg.h"
#include "framework/CStatusBar.h"
#include "setups/CMeasSetupDlg.h"
#include "setups/FillSetupTree.h"
#include "shell/CStartupHelpDlg.h"

namespace {
namespace TAVELO_UNITY_ID {

namespace fs = std::filesystem;

// The screen the parent test gives the child process, "<width>x<height>".
constexpr const char* kScreenVariable = "TAVELO_FIRST_START_SCREEN";

class FirstStartTest : public LoopbackShellTest {};

std::string place(const QRect& r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

// Message boxes answered by the start of their text, every box kept; a box no rule names gets
// its default button. For this thread, ahead of the fixture's queue, while it lives.
class AnswersByText : public PromptService {
public:
    explicit AnswersByText(std::vector<std::pair<std::string, int>> rules) : rules_(std::move(rules))
    {
        previous_ = PromptService::installForThisThread(this);
    }
    ~AnswersByText() override { PromptService::installForThisThread(previous_); }
    AnswersByText(const AnswersByText&) = delete;
    AnswersByText& operator=(const AnswersByText&) = delete;

    int messageBox(const MessageBoxRequest& request) override
    {
        asked.push_back(request.text.str());
        for (const auto& [start, answer] : rules_)
            if (request.text.str().rfind(start, 0) == 0)
                return answer;
        return defaultAnswer(request.type);
    }
    int count(const std::string& start) const
    {
        int n = 0;
        for (const std::string& text : asked)
            n += text.rfind(start, 0) == 0 ? 1 : 0;
        return n;
    }
    std::vector<std::string> asked;

private:
    std::vector<std::pair<std::string, int>> rules_;
    PromptService* previous_ = nullptr;
};

const char kMeasureQuestion[] = "Do you want to perform measurements (with your sound card)?";
const char kRecommendedQuestion[] = "After loading a sound card setup, it is strongly recommended";
const char kStoreQuestion[] = "If you have made changes to the sound card settings";

// The setups folder of a new user, with the shipped setup and, when given, one more measurement
// setup of another kind (a copy of the shipped one under that name).
void prepareSetupsFolder(const std::string& other)
{
    const fs::path folder = fs::path(AppFolders::dataDir()) / "SetupsMeasurement";
    fs::create_directories(folder);
    const fs::path shipped =
        fs::path(AppFolders::resourceDir()) / "setups" / "SetupsMeasurement" / "Sound Cards_Default.tvm";
    fs::copy_file(shipped, folder / "Sound Cards_Default.tvm", fs::copy_options::overwrite_existing);
    if (!other.empty())
        fs::copy_file(shipped, folder / (other + ".tvm"), fs::copy_options::overwrite_existing);
}

void pick(CDialog& d, const CString& name)
{
    auto& dlg = static_cast<CMeasSetupDlg&>(d);
    ASSERT_TRUE(SelectTreeItemByName(dlg.m_tree, name)) << name.str();
    HTREEITEM item = dlg.m_tree.GetSelectedItem();
    dlg.m_tree.UserSelect(nullptr);
    dlg.m_tree.UserSelect(item);
}

std::vector<std::string> listed(CDialog& d)
{
    auto& dlg = static_cast<CMeasSetupDlg&>(d);
    std::vector<std::string> names;
    for (int i = 0; i < dlg.m_list.GetCount(); ++i)
        names.push_back(dlg.m_list.GetLBText(i).str());
    return names;
}

// The first start on a 1,600 x 1,000 screen, in a process of its own whose offscreen platform
// has that screen: the child test below does the start and checks the places.
TEST(FirstStartScreen, TheFirstWindowsFitA1600By1000Screen)
{
    const QString dir = QDir::tempPath() + "/tavelo-first-screen-" + QString::number(QCoreApplication::applicationPid());
    QDir(dir).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(dir + "/home"));
    QFile config(dir + "/screen.json");
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write(R"({"screens":[{"name":"Laptop","x":0,"y":0,"width":1600,"height":1000,"logicalDpi":96,"dpr":1}]})");
    config.close();

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + dir + "/screen.json");
    env.insert("TAVELO_HOME", dir + "/home");
    env.insert(kScreenVariable, "1600x1000");
    // The child runs its one test whatever shard of the tests this process runs.
    env.remove("GTEST_TOTAL_SHARDS");
    env.remove("GTEST_SHARD_INDEX");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=FirstStartTest.TheWindowsFitTheScreenTheyOpenOn"});
    ASSERT_TRUE(child.waitForStarted(10000));
    const bool finished = child.waitForFinished(180000);
    if (!finished)
        child.kill(), child.waitForFinished(5000);
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_TRUE(finished);
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // The child ran the test (it skips itself where no parent named the screen).
    EXPECT_TRUE(output.contains("[       OK ] FirstStartTest.TheWindowsFitTheScreenTheyOpenOn")) << output.toStdString();
    QDir(dir).removeRecursively();
}

// A new home: no FFT wisdom, so a box warns first that the program tunes itself (the note once
// went to the status line, a line far wider than any screen, and widened the main window to
// 2,7xx px, the help at its right edge and the plot window's legend off-screen); the start-up
// help opens over the main window, and the first plot window opens inside it. Each fits the
// screen.
TEST_F(FirstStartTest, TheWindowsFitTheScreenTheyOpenOn)
{
    const char* wanted = std::getenv(kScreenVariable);
    if (!wanted)
        GTEST_SKIP() << "runs in the process that FirstStartScreen.TheFirstWindowsFitA1600By1000Screen starts";
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(std::to_string(screen.width()) + "x" + std::to_string(screen.height()), std::string(wanted));

    startupHelp = true;
    fftTuning = true;
    QRect helpPlace;
    size_t boxesBeforeHelp = 0;
    script.on(CStartupHelpDlg::IDD)
        .inspect([&](CDialog& dlg) {
            boxesBeforeHelp = prompts.asked().size();
            helpPlace = dlg.m_hWnd->frameGeometry();
            grabScreen("first_start_help_1600x1000.png");
        })
        .press(IDOK);
    prompts.queue(IDOK);   // the tuning's warning
    prompts.queue(IDNO);   // "Do you want to perform measurements ...?": analysis only
    script.on(CMeasSetupDlg::IDD).press(IDCANCEL);
    std::error_code ec;
    fs::remove(wisdomPath(), ec);
    app = std::make_unique<CTaveloApp>();
    app->GetFFTEngine().SetTuningExponents(10, 11);   // a tuning the test can wait for
    ASSERT_TRUE(app->InitInstance({}));
    tavelo_test::handlePosted();

    ASSERT_EQ(prompts.asked().size(), 2u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text.str(), kTuningWarning);
    EXPECT_EQ(prompts.asked()[0].type & MB_TYPEMASK, static_cast<unsigned>(MB_OK));
    EXPECT_EQ(prompts.asked()[1].text.str().rfind("Do you want to perform measurements", 0), 0u);
    EXPECT_EQ(boxesBeforeHelp, 1u) << "the warning comes before the start-up help";
    EXPECT_EQ(frame()->GetStatusBar()->GetPaneText(0).str().find("Warning!"), std::string::npos);
    QMainWindow* main = frame()->GetMainWindow();
    const QRect mainPlace = main->frameGeometry();
    EXPECT_TRUE(screen.contains(mainPlace)) << "main " << place(mainPlace) << ", screen " << place(screen);
    EXPECT_EQ(script.opened(CStartupHelpDlg::IDD), 1);
    EXPECT_TRUE(screen.contains(helpPlace)) << "help " << place(helpPlace) << ", screen " << place(screen);

    auto* area = main->findChild<QMdiArea*>();
    ASSERT_NE(area, nullptr);
    const QList<QMdiSubWindow*> windows = area->subWindowList();
    ASSERT_EQ(windows.size(), 1);
    const QRect room(area->viewport()->mapToGlobal(QPoint(0, 0)), area->viewport()->size());
    const QRect plotPlace(windows[0]->mapToGlobal(QPoint(0, 0)), windows[0]->size());
    EXPECT_TRUE(room.contains(plotPlace)) << "plot window " << place(plotPlace) << ", room " << place(room);
    EXPECT_TRUE(screen.contains(plotPlace)) << "plot window " << place(plotPlace) << ", screen " << place(screen);
    grabScreen("first_start_1600x1000.png");
    EXPECT_TRUE(tavelo_test::spinUntil([] { return !CFFTEngine::IsTuning(); }, 120000));
}

// With nothing but the shipped sound-card setup in the folder, the question that leads on to a
// measurement setup is not asked: it could only offer the setup just loaded, and loading that
// again asked it again, round and round.
TEST_F(FirstStartTest, LoadEndsAfterTheSoundCardSetupWhenNothingElseCanBeLoaded)
{
    prepareSetupsFolder("");
    startupHelp = true;
    AnswersByText answers({{kMeasureQuestion, IDYES}, {kRecommendedQuestion, IDYES}, {kStoreQuestion, IDNO}});
    script.on(CStartupHelpDlg::IDD).press(IDOK);
    script.on(CLoadSoundCardSetupDlg::IDD).press(IDOK);
    // No setup names the loopback card: the user picks one by hand, the shipped one.
    std::vector<std::string> offered;
    script.on(CMeasSetupDlg::IDD)
        .inspect([&](CDialog& d) {
            offered = listed(d);
            pick(d, "Sound Cards_Default");
        })
        .press(IDOK);
    ASSERT_TRUE(start());
    EXPECT_EQ(offered, std::vector<std::string>{"Sound Cards_Default"});
    EXPECT_EQ(answers.count(kMeasureQuestion), 1);
    EXPECT_EQ(answers.count(kRecommendedQuestion), 0);
    EXPECT_EQ(script.opened(CMeasSetupDlg::IDD), 1);
    EXPECT_TRUE(script.problems().empty()) << (script.problems().empty() ? "" : script.problems()[0].str());
    EXPECT_EQ(frame()->GetMeasSetupName(), CString("Sound Cards_Default"));
}

// With a measurement setup of another kind in the folder, the question is asked once and its
// dialog offers every setup; whatever the user then does there (load the sound-card setup again,
// load the other one, or cancel) ends the walk: the question does not come back.
struct QuestionCase {
    const char* what;
    const char* loaded;    // picked and loaded in the question's dialog; null: Cancel
    const char* current;   // the setup in use at the end
};

class MeasurementSetupQuestionTest : public LoopbackShellTest, public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(MeasurementSetupQuestionTest, IsAskedOnceWhateverTheUserDoesInItsDialog)
{
    const QuestionCase& c = GetParam();
    prepareSetupsFolder("Room acoustics");
    startupHelp = true;
    AnswersByText answers({{kMeasureQuestion, IDYES}, {kRecommendedQuestion, IDYES}, {kStoreQuestion, IDNO}});
    script.on(CStartupHelpDlg::IDD).press(IDOK);
    script.on(CLoadSoundCardSetupDlg::IDD).press(IDOK);
    script.on(CMeasSetupDlg::IDD).inspect([](CDialog& d) { pick(d, "Sound Cards_Default"); }).press(IDOK);
    std::vector<std::string> offered;
    script.on(CMeasSetupDlg::IDD)
        .inspect([&](CDialog& d) {
            offered = listed(d);
            if (c.loaded)
                pick(d, c.loaded);
        })
        .press(c.loaded ? IDOK : IDCANCEL);
    ASSERT_TRUE(start());
    EXPECT_EQ(answers.count(kRecommendedQuestion), 1);
    EXPECT_EQ(offered, (std::vector<std::string>{"Room acoustics", "Sound Cards_Default"}));
    EXPECT_EQ(script.opened(CMeasSetupDlg::IDD), 2);
    EXPECT_TRUE(script.problems().empty()) << (script.problems().empty() ? "" : script.problems()[0].str());
    EXPECT_EQ(frame()->GetMeasSetupName(), CString(c.current));
}

INSTANTIATE_TEST_SUITE_P(FirstStart, MeasurementSetupQuestionTest,
                         ::testing::Values(QuestionCase{"LoadTheSoundCardSetupAgain", "Sound Cards_Default",
                                                        "Sound Cards_Default"},
                                           QuestionCase{"LoadTheOtherSetup", "Room acoustics", "Room acoustics"},
                                           QuestionCase{"Cancel", nullptr, "Sound Cards_Default"}),
                         [](const ::testing::TestParamInfo<QuestionCase>& info) { return std::string(info.param.what); });

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
