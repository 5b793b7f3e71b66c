// The splash, the start-up help, the warning dialog with its "do not show again" label, the help
// pages and their topic table, the progress window of a long computation and the run's progress
// timer.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTest>
#include <QWindow>
#include <chrono>
#include <functional>
#include <thread>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "ShellFixture.h"
#include "core/ui/ShowHelpTopic.h"
#include "engine/CEngineHost.h"
#include "EngineHostBase.h"
#include "engine/CMeasurementEngine.h"
#include "framework/CWarningDlg.h"
#include "rat/racparTestSignals.h"
#include "shell/CProgressDlg.h"
#include "shell/CSplashWnd.h"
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
    ASSERT_GE(prompts.asked().size(), 2u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text, "Please click the 'Load' button to load a setup to get started.");
    EXPECT_EQ(prompts.asked()[1].text.Left(52), "This will turn OFF all assisting dialogs shown below");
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
        if (hash != std::string::npos) {
            EXPECT_NE(page.find("id=\"" + target.substr(hash + 1) + "\""), std::string::npos) << target;
        }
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
class RecordingEngineHost : public EngineHostBase {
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
    // The timer counts its ticks, not the time: a busy machine only takes longer to give all
    // hundred, so the bound is only how long such a machine may take.
    const bool stopped = tavelo_test::spinUntil([&] { return !frame()->IsProgressTimerRunning(); }, 60000);
    CEngineHost::Install(&previous);
    ASSERT_TRUE(stopped) << host.values.size() << " ticks given";
    ASSERT_EQ(host.values.size(), 100u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(host.values[static_cast<size_t>(i)], i);
}

namespace {

// Counts the key and mouse-button presses that reach any widget of one window.
class InputCounter : public QObject {
public:
    explicit InputCounter(QWidget* window) : m_window(window) { qApp->installEventFilter(this); }
    ~InputCounter() override { qApp->removeEventFilter(this); }
    int presses = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type t = event->type();
        if (t == QEvent::KeyPress || t == QEvent::MouseButtonPress || t == QEvent::Shortcut)
            if (auto* w = qobject_cast<QWidget*>(watched); w && w->window() == m_window)
                ++presses;
        return false;
    }

private:
    QWidget* m_window;
};

// Shortcuts reach only the active window, as on the desktop.
bool activate(QWidget* window)
{
    window->activateWindow();
    return tavelo_test::spinUntil([window] { return QApplication::activeWindow() == window; }, 2000);
}

}  // namespace

TEST_F(ShellTest, AKeyOrClickDuringTheSplashHidesItAndIsLost)
{
    // F1 is a shortcut: it must not open the help while it only sends the splash away.
    enum class Press { F1, Click };
    for (Press press : {Press::F1, Press::Click}) {
        SCOPED_TRACE(press == Press::F1 ? "F1" : "click");
        std::vector<unsigned> topics;
        SetHelpViewer([&](const CString&, unsigned topic) {
            topics.push_back(topic);
            return true;
        });
        splash = true;
        // Its own clock would send it away after 750 ms, which a busy machine may take to start.
        splashHeld = true;
        ASSERT_TRUE(start());
        ASSERT_NE(CSplashWnd::Current(), nullptr) << "the splash is up while the program starts";
        QWidget* main = frame()->GetMainWindow();
        QWindow* handle = main->windowHandle();
        ASSERT_NE(handle, nullptr);
        ASSERT_TRUE(activate(main));
        ASSERT_NE(CSplashWnd::Current(), nullptr);
        InputCounter input(main);
        if (press == Press::F1)
            QTest::keyClick(handle, Qt::Key_F1);
        else
            QTest::mouseClick(handle, Qt::LeftButton, {}, QPoint(main->width() / 2, main->height() / 2));
        EXPECT_EQ(CSplashWnd::Current(), nullptr);
        QApplication::processEvents();
        EXPECT_TRUE(topics.empty()) << "the press that hid the splash reached the program";
        EXPECT_EQ(input.presses, 0);
        // The next F1 is the program's again.
        QTest::keyClick(handle, Qt::Key_F1);
        EXPECT_EQ(topics, std::vector<unsigned>{11});
        SetHelpViewer(nullptr);
        app.reset();
        QApplication::processEvents();
    }
}

TEST_F(ShellTest, TheSplashGoesByItselfAfterThreeQuartersOfASecond)
{
    splash = true;
    // Its clock held through the start, which a busy machine may take longer than 750 ms for,
    // and measured from when it is let go.
    splashHeld = true;
    ASSERT_TRUE(start());
    ASSERT_NE(CSplashWnd::Current(), nullptr);
    tavelo_test::handlePosted();
    ASSERT_NE(CSplashWnd::Current(), nullptr) << "the splash went with its clock held";
    const auto begin = std::chrono::steady_clock::now();
    CSplashWnd::HoldClock(false);
    // Goes by itself at all: the upper bound is only how long a busy machine may keep it.
    ASSERT_TRUE(tavelo_test::spinUntil([] { return CSplashWnd::Current() == nullptr; }, 20000));
    // The toolkit's coarse timers may fire up to 5% early, to wake up together with others.
    EXPECT_GE(std::chrono::steady_clock::now() - begin, std::chrono::microseconds(750000 * 95 / 100));
}

namespace {

// The room-acoustic computation seen through the progress window, with bands that each take
// longer than the window's event interval (as on a long response), so that every poll lets the
// window take what the user did. `atBand` acts for the user once the bar shows that band.
class SlowBands : public RoomAcProgress {
public:
    SlowBands(CProgressDlg& dlg, std::function<void(int)> atBand) : m_dlg(dlg), m_atBand(std::move(atBand)) {}
    void Open(const std::string& caption, const std::string& text, int lower, int upper) override
    {
        m_dlg.Open(caption, text, lower, upper);
        bands = upper - lower + 1;
    }
    void SetText(const std::string& text) override { m_dlg.SetText(text); }
    void SetPos(int pos) override
    {
        m_dlg.SetPos(pos);
        shown.push_back(pos);
        if (m_atBand)
            m_atBand(pos);
    }
    bool Cancelled() override
    {
        std::this_thread::sleep_for(CProgressDlg::kEventInterval + std::chrono::milliseconds(15));
        const bool cancelled = m_dlg.Cancelled();
        if (cancelled && cancelSeenAfter < 0) {
            cancelSeenAfter = shown.empty() ? 0 : shown.back() + 1;
            QWidget* window = m_dlg.m_hWnd;
            upAfterCancel = window && window->isVisible() && QApplication::activeModalWidget() == window;
        }
        return cancelled;
    }
    void Close() override { m_dlg.Close(); }

    int bands = 0;
    std::vector<int> shown;
    int cancelSeenAfter = -1;     // the band whose poll saw the cancel
    bool upAfterCancel = false;   // the window was still up and modal then

private:
    CProgressDlg& m_dlg;
    std::function<void(int)> m_atBand;
};

}  // namespace

TEST_F(ShellTest, CancelOrEscDuringTheBandsEndsTheComputationAndTheProgramTakesNoInputMeanwhile)
{
    using namespace racpartest;
    ASSERT_TRUE(start());
    QWidget* main = frame()->GetMainWindow();
    ASSERT_TRUE(activate(main));
    std::vector<unsigned> topics;
    SetHelpViewer([&](const CString&, unsigned topic) {
        topics.push_back(topic);
        return true;
    });
    enum class How { Esc, CancelButton };
    for (How how : {How::Esc, How::CancelButton}) {
        SCOPED_TRACE(how == How::Esc ? "Esc" : "Cancel");
        CProgressDlg dlg(frame());
        InputCounter input(main);
        bool uiBlocked = false;
        SlowBands progress(dlg, [&](int band) {
            if (band != 3)
                return;
            QWidget* window = dlg.m_hWnd;
            ASSERT_NE(window, nullptr);
            uiBlocked = QApplication::activeModalWidget() == window;
            // The user presses Cancel (or Esc) while band 4 is computed; the press waits in the
            // queue until the computation lets the window have it.
            if (how == How::Esc) {
                QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
            } else {
                auto* cancel = qobject_cast<QAbstractButton*>(dlg.GetDlgItem(IDCANCEL)->m_hWnd);
                ASSERT_NE(cancel, nullptr);
                QMetaObject::invokeMethod(cancel, &QAbstractButton::click, Qt::QueuedConnection);
            }
            // ... and tries the main window meanwhile: a shortcut and a click.
            QTest::keyClick(main->windowHandle(), Qt::Key_F1);
            QTest::mouseClick(main->windowHandle(), Qt::LeftButton, {}, QPoint(main->width() / 2, main->height() / 2));
        });
        Call c;
        c.r = column(toneDecay(11, 1.0, -70.0, 48000));
        c.progress = &progress;
        const Result res = run(c);
        EXPECT_EQ(progress.bands, 9) << "the octave bands 62.5 Hz to 16 kHz";
        EXPECT_EQ(res.error(), -1) << "cancelled";
        EXPECT_EQ(progress.cancelSeenAfter, 4) << "the cancel is seen by the poll after band 4";
        EXPECT_EQ(progress.shown, (std::vector<int>{0, 1, 2, 3}));
        EXPECT_TRUE(progress.upAfterCancel) << "Cancel leaves the window up and modal until the computation stops";
        EXPECT_TRUE(dlg.m_bCancelled);
        EXPECT_TRUE(uiBlocked);
        EXPECT_EQ(input.presses, 0) << "input reached the main window during the computation";
        EXPECT_TRUE(topics.empty());
        EXPECT_EQ(dlg.m_hWnd, nullptr) << "the computation closed its window";
    }
    // Once the window is gone the same key is the program's again.
    ASSERT_TRUE(activate(main));
    QTest::keyClick(main->windowHandle(), Qt::Key_F1);
    EXPECT_EQ(topics, std::vector<unsigned>{11});
    SetHelpViewer(nullptr);
}
