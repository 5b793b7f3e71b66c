// What loading a measurement setup through Setup > Load... does to the engine's channels and to
// the levels window: the engine measures with the setup's channel count at once and an open
// levels window shows it; an open window gets its mixer program started anew and a closed one
// leaves none running; and the window's place is stored in the setup and taken from it. With
// TAVELO_SCREENSHOT_DIR set, the screen after a setup moved the levels window.
#include <QWidget>
#include <QWindow>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "LoopbackFixture.h"
#include "engine/CMeasurementEngine.h"
#include "engine/CMeasurementSettings.h"
#include "engine/ui/CLevelsWindow.h"
#include "engine/ui/CMeasurementDialog.h"
#include "setups/CMeasBarSettings.h"
#include "setups/CMeasSetupDlg.h"
#include "setups/FillSetupTree.h"

namespace {
namespace TAVELO_UNITY_ID {

namespace fs = std::filesystem;

class SetupLoadLevelsWindowTest : public LoopbackShellTest {
protected:
    void TearDown() override
    {
        CLevelsWindow::Instance().Close();
        LoopbackShellTest::TearDown();
    }

    // The setup as the program stores it now, with some rows changed, under that name.
    void writeSetup(const char* name, const std::vector<std::pair<std::string, std::string>>& rows)
    {
        std::ostringstream os;
        ASSERT_TRUE(frame()->WriteMeasSetupTo(os));
        std::string text = os.str();
        for (const auto& [key, value] : rows) {
            const std::string head = "[" + key + "]\t";
            const size_t at = text.find(head);
            ASSERT_NE(at, std::string::npos) << key;
            text.replace(at + head.size(), text.find('\n', at) - at - head.size(), value);
        }
        const fs::path path = frame()->GetMeasSetupPath(name).str();
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    // Setup > Load..., the setup picked in the dialog's tree as the user clicks it.
    void loadFromMenu(const char* name)
    {
        script.on(CSetupDlg::IDD)
            .inspect([&](CDialog& d) {
                auto& dlg = static_cast<CMeasSetupDlg&>(d);
                ASSERT_TRUE(SelectTreeItemByName(dlg.m_tree, name)) << name;
                HTREEITEM item = dlg.m_tree.GetSelectedItem();
                dlg.m_tree.UserSelect(nullptr);
                dlg.m_tree.UserSelect(item);
            })
            .press(IDOK);
        ASSERT_TRUE(frame()->ExecuteCommand(32827));
        for (const auto& p : script.problems())
            ADD_FAILURE() << p.str();
        EXPECT_EQ(frame()->GetMeasSetupName(), CString(name));
        tavelo_test::handlePosted();
    }

    // The value of a row of a stored setup ("" when it holds none).
    std::string storedValue(const char* name, const std::string& key)
    {
        std::ifstream in(frame()->GetMeasSetupPath(name).str(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string head = "[" + key + "]\t";
        const size_t at = text.find(head);
        return at == std::string::npos ? std::string() : text.substr(at + head.size(), text.find('\n', at) - at - head.size());
    }

    // The rows in which the settings now differ from the stored setup, for a failure's message.
    std::string changedRows(const char* name)
    {
        frame()->SaveTempSetup();
        std::ifstream nowFile(CMeasBarSettings::GetTempSetupPath().str(), std::ios::binary);
        std::ifstream storedFile(frame()->GetMeasSetupPath(name).str(), std::ios::binary);
        std::string out;
        for (std::string a, b; std::getline(nowFile, a) && std::getline(storedFile, b);)
            if (a != b)
                out += "\n  now " + a + ", stored " + b;
        return out;
    }

    // The place of the window's inside, which setups store (its frame is the platform's).
    static QPoint levelsPlace() { return CLevelsWindow::Instance().GetSafeHwnd()->geometry().topLeft(); }
    // The user drags the open window so that its inside is at (x, y).
    static void dragLevels(int x, int y)
    {
        QWidget* w = CLevelsWindow::Instance().GetSafeHwnd();
        w->setGeometry(QRect(QPoint(x, y), w->size()));
    }
};

TEST_F(SetupLoadLevelsWindowTest, TheEngineTakesTheSetupsChannelsAndTheOpenLevelsWindowShowsThem)
{
    ASSERT_TRUE(start());
    chooseMls();
    writeSetup("One input", {{"MainChanInOut", "0"}, {"LoadHardwareSettings", "0"}});
    writeSetup("Four inputs", {{"MainChanInOut", "3"}, {"LoadHardwareSettings", "0"}});
    loadFromMenu("One input");
    ASSERT_TRUE(frame()->TranslateAccelerator("Ctrl+L"));
    ASSERT_TRUE(CLevelsWindow::Instance().IsOpen());
    EXPECT_NE(CLevelsWindow::Instance().GetOpenTemplateId(), static_cast<int>(CLevelsWindow::IDD_FOUR));

    // What no setup sets up: the load must put the engine right.
    CMeasurementEngine& engine = CMeasurementEngine::Instance();
    engine.channelCount = 7;
    engine.deviceCount = 9;
    engine.stereoRecording = false;
    loadFromMenu("Four inputs");
    EXPECT_EQ(CMeasurementSettings::Current().channelCount, 4);
    EXPECT_EQ(engine.channelCount, 4);
    EXPECT_EQ(engine.deviceCount, 2) << "two stereo devices carry four channels";
    EXPECT_TRUE(engine.stereoRecording);
    ASSERT_TRUE(CLevelsWindow::Instance().IsOpen()) << "the open levels window stays open";
    EXPECT_EQ(CLevelsWindow::Instance().GetOpenTemplateId(), static_cast<int>(CLevelsWindow::IDD_FOUR))
        << "the levels window shows four inputs";

    // The run window's channel command takes the engine along in the same way.
    CMeasurementSettings::Current().channelCount = 2;
    engine.channelCount = 7;
    engine.deviceCount = 9;
    frame()->GetRunWindow()->SendMessage(WM_COMMAND, MAKEWPARAM(CMeasurementDialog::IDC_CHANNELS, 0), 0);
    EXPECT_EQ(engine.channelCount, 2);
    EXPECT_EQ(engine.deviceCount, 1);
}

TEST_F(SetupLoadLevelsWindowTest, AnOpenLevelsWindowGetsItsMixerProgramAnewAndAClosedOneEndsIt)
{
    ASSERT_TRUE(start());
    const fs::path home = app->GetSetupsFolder().str();
    const fs::path marker = home / "mixer-started";
    const fs::path mixer = home / "mixer.sh";
    fs::create_directories(home);
    std::ofstream(mixer) << "#!/bin/sh\ntouch '" + marker.string() + "'\nexec sleep 30\n";
    fs::permissions(mixer, fs::perms::owner_all);
    CSoundCardSetup::Settings& card = CSoundCardSetup::Instance().Values();
    card.bMixer = false;
    card.mixerMode = 1;
    card.manufacturerMixerPath = mixer.string().c_str();
    writeSetup("Plain", {{"LoadHardwareSettings", "0"}});
    // Another process starts the mixer program: on a busy machine that can take seconds.
    auto started = [&] { return tavelo_test::spinUntil([&] { return fs::exists(marker); }, 20000); };

    ASSERT_TRUE(frame()->TranslateAccelerator("Ctrl+L"));
    ASSERT_TRUE(started());
    ASSERT_EQ(frame()->GetMixerAppCount(), 1);
    fs::remove(marker);
    loadFromMenu("Plain");
    EXPECT_TRUE(CLevelsWindow::Instance().IsOpen());
    EXPECT_TRUE(started()) << "the mixer program was not started anew";
    EXPECT_EQ(frame()->GetMixerAppCount(), 1);

    // Closed with its own Close button, the window leaves the program running until a setup
    // is loaded.
    ASSERT_TRUE(CLevelsWindow::Instance().Close());
    EXPECT_EQ(frame()->GetMixerAppCount(), 1);
    loadFromMenu("Plain");
    EXPECT_FALSE(CLevelsWindow::Instance().IsOpen());
    EXPECT_EQ(frame()->GetMixerAppCount(), 0);
}

TEST_F(SetupLoadLevelsWindowTest, TheLevelsWindowsPlaceIsStoredInTheSetupAndTakenFromIt)
{
    ASSERT_TRUE(start());
    ASSERT_TRUE(frame()->TranslateAccelerator("Ctrl+L"));
    ASSERT_TRUE(CLevelsWindow::Instance().IsOpen());

    // Stored where it is while open, and where it was when it was closed.
    dragLevels(520, 310);
    writeSetup("Levels right", {});
    EXPECT_EQ(storedValue("Levels right", "MeasuringStatus_Left"), "520");
    EXPECT_EQ(storedValue("Levels right", "MeasuringStatus_Top"), "310");
    dragLevels(260, 140);
    ASSERT_TRUE(CLevelsWindow::Instance().Close());
    writeSetup("Levels left", {});
    EXPECT_EQ(storedValue("Levels left", "MeasuringStatus_Left"), "260");
    EXPECT_EQ(storedValue("Levels left", "MeasuringStatus_Top"), "140");
    // A setup that puts it almost off the screen's left edge, where it could not be reached.
    writeSetup("Levels off", {{"MeasuringStatus_Left", "5"}, {"MeasuringStatus_Top", "100"}});

    // An open window moves where the setup puts it.
    ASSERT_TRUE(frame()->TranslateAccelerator("Ctrl+L"));
    ASSERT_EQ(levelsPlace(), QPoint(260, 140));
    loadFromMenu("Levels right");
    ASSERT_TRUE(CLevelsWindow::Instance().IsOpen());
    EXPECT_EQ(levelsPlace(), QPoint(520, 310));
    grabScreen("levels_window_moved_by_setup.png");

    // A closed one opens there.
    ASSERT_TRUE(CLevelsWindow::Instance().Close());
    loadFromMenu("Levels left");
    EXPECT_FALSE(CLevelsWindow::Instance().IsOpen());
    ASSERT_TRUE(frame()->TranslateAccelerator("Ctrl+L"));
    EXPECT_EQ(levelsPlace(), QPoint(260, 140));

    // Kept within reach: 200 pixels from the left edge.
    loadFromMenu("Levels off");
    EXPECT_EQ(levelsPlace(), QPoint(200, 100));
}

// Opening the levels window is no change of the setup: ten openings leave it where the setup put
// it and the setup unmarked, and the show byte nobody touched stays as the setup has it. The
// place is the window's inside: the platform gives the window a frame (2 pixels offscreen, the
// window manager's border on a desktop), and a place read as the frame's but set before the
// window is shown, when a window manager puts the inside there, moved it by the frame at every
// opening (200, 199, 198, ...). At the screen's top edge (the shipped setup's place) the frame
// pushes the window down onto the screen: still the place the setup gave it.
TEST_F(SetupLoadLevelsWindowTest, TenOpeningsLeaveTheWindowWhereTheSetupPutItAndTheSetupUnmarked)
{
    struct Case {
        int left, top;
        bool onScreen;   // the whole frame is on the screen where the inside is at (left, top)
    };
    ASSERT_TRUE(start());
    for (const Case c : {Case{200, 150, true}, Case{200, 0, false}}) {
        const std::string place = std::to_string(c.left) + "," + std::to_string(c.top);
        SCOPED_TRACE(place);
        writeSetup("Levels kept", {{"MeasuringStatus_Left", std::to_string(c.left)},
                                   {"MeasuringStatus_Top", std::to_string(c.top)},
                                   {"ShowLevels_bLinkLeftRight", "0"},
                                   {"LoadHardwareSettings", "0"}});
        loadFromMenu("Levels kept");
        ASSERT_FALSE(frame()->UpdateSetupModified()) << changedRows("Levels kept");
        const std::string title = "Tavelo - Levels kept";
        ASSERT_EQ(frame()->GetMainWindow()->windowTitle().toStdString(), title);

        QPoint first;
        for (int opening = 1; opening <= 10; ++opening) {
            ASSERT_TRUE(frame()->TranslateAccelerator("Ctrl+L"));
            ASSERT_TRUE(CLevelsWindow::Instance().IsOpen());
            const QWidget* w = CLevelsWindow::Instance().GetSafeHwnd();
            // The window system maps the window, frames it and places it in its own time (a
            // window manager reparents it first): wait for the place the check expects, or, at
            // the top edge, for the frame to be on the screen. The frame is read from the native
            // window: the widget's copy of it is refreshed only by a later move.
            tavelo_test::spinUntil(
                [&] {
                    const QWindow* handle = w->windowHandle();
                    if (!handle || !handle->isExposed() || handle->frameMargins().isNull())
                        return false;
                    if (opening > 1)
                        return w->geometry().topLeft() == first;
                    return c.onScreen ? w->geometry().topLeft() == QPoint(c.left, c.top)
                                      : w->geometry().left() == c.left && handle->frameGeometry().top() >= 0;
                },
                20000);
            if (opening == 1) {
                ASSERT_FALSE(w->windowHandle()->frameMargins().isNull()) << "no frame to tell apart";
                first = w->geometry().topLeft();
                if (c.onScreen) {
                    EXPECT_EQ(first, QPoint(c.left, c.top));
                }
            }
            EXPECT_EQ(w->geometry().topLeft(), first) << "opening " << opening;
            EXPECT_FALSE(frame()->UpdateSetupModified()) << "open, opening " << opening << changedRows("Levels kept");
            ASSERT_TRUE(frame()->TranslateAccelerator("Ctrl+L"));
            ASSERT_FALSE(CLevelsWindow::Instance().IsOpen());
            EXPECT_FALSE(frame()->UpdateSetupModified()) << "opening " << opening << changedRows("Levels kept");
        }
        EXPECT_EQ(frame()->GetMainWindow()->windowTitle().toStdString(), title);
        EXPECT_FALSE(CLevelsWindow::Instance().GetShowFlag());
        writeSetup("Levels after", {});
        EXPECT_EQ(storedValue("Levels after", "MeasuringStatus_Left"), std::to_string(c.left));
        EXPECT_EQ(storedValue("Levels after", "MeasuringStatus_Top"), std::to_string(c.top));
        EXPECT_EQ(storedValue("Levels after", "ShowLevels_bLinkLeftRight"), "0");
    }
}

// F2 on the shipped setup: the settings sheet opens, the run shows the levels window; with both
// closed again the setup is as it was stored, and the title says so.
TEST_F(SetupLoadLevelsWindowTest, ARunOnAnUnchangedSetupLeavesItUnmarked)
{
    ASSERT_TRUE(start());
    loadFromMenu("Sound Cards_Default");
    ASSERT_FALSE(frame()->UpdateSetupModified());
    const std::string title = "Tavelo - Sound Cards_Default";
    ASSERT_EQ(frame()->GetMainWindow()->windowTitle().toStdString(), title);

    ASSERT_TRUE(frame()->TranslateAccelerator("F2"));
    tavelo_test::handlePosted();
    ASSERT_TRUE(frame()->GetMeasSheet()->IsOpen()) << "F2 opens the settings sheet";
    ASSERT_TRUE(waitForRunEnd([&] { return document() && document()->GetCurrentMeasurement()->GetChannelCount() > 0; },
                              30000));
    EXPECT_TRUE(CLevelsWindow::Instance().IsOpen()) << "the run shows the levels";
    // The comparison every change of a measurement setting makes (a measure-bar field left, say),
    // with the levels window open and the sheet closed.
    frame()->GetMeasSheet()->OnClose();
    tavelo_test::handlePosted();
    EXPECT_FALSE(frame()->UpdateSetupModified()) << changedRows("Sound Cards_Default");
    EXPECT_EQ(frame()->GetMainWindow()->windowTitle().toStdString(), title);
    CLevelsWindow::Instance().Close();
    tavelo_test::handlePosted();
    EXPECT_FALSE(frame()->UpdateSetupModified()) << changedRows("Sound Cards_Default");
    EXPECT_EQ(frame()->GetMainWindow()->windowTitle().toStdString(), title);
}
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
