// The main frame's rows of a measurement setup that other parts own reach those owners when a
// setup is loaded and come back from them when one is stored; the manufacturer mixer a setup names
// starts with the levels window; the levels window follows the sheet's channel count; the
// measurement panel's keys and the start-up help's "&Load..." act.
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "FileBytes.h"
#include "LoopbackFixture.h"
#include "SetupLineValue.h"
#include "core/CSavingDefaults.h"
#include "engine/CLevelCalibration.h"
#include "engine/CMeasurementSettings.h"
#include "engine/ui/CLevelsWindow.h"
#include "framework/CComboBox.h"
#include "setups/CMeasBarSettings.h"
#include "setups/CMeasurementPanelOptionsDlg.h"
#include "setups/CResetButtonsDlg.h"
#include "setups/CStoreSetupDlg.h"
#include "shell/CStartupHelpDlg.h"

namespace {
namespace TAVELO_UNITY_ID {

namespace fs = std::filesystem;

void writeFile(const fs::path& p, const std::string& text)
{
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

std::string lineOf(const std::string& text, const std::string& key)
{
    const size_t at = text.find("[" + key + "]\t");
    return at == std::string::npos ? std::string() : text.substr(at, text.find('\n', at) - at);
}

// The first line in which two setup texts differ, for a failure's message.
std::string firstDifference(const std::string& now, const std::string& before)
{
    std::istringstream a(now), b(before);
    for (;;) {
        std::string x, y;
        const bool moreNow = static_cast<bool>(std::getline(a, x));
        const bool moreBefore = static_cast<bool>(std::getline(b, y));
        if (!moreNow && !moreBefore)
            return "the same lines";
        if (x != y || moreNow != moreBefore)
            return "now \"" + x + "\", before \"" + y + "\"";
    }
}

class MainFrameSetupRowsTest : public LoopbackShellTest {};

// A setup whose every owned row differs from the defaults (hardware included): the owners show
// the values after loading, the stored setup carries them again (normalising is switched on by
// every load), and Ctrl+L starts the manufacturer mixer the setup names.
TEST_F(MainFrameSetupRowsTest, OwnedRowsReachTheirOwnersAndComeBackWhenStored)
{
    ASSERT_TRUE(start());
    const fs::path home = app->GetSetupsFolder().str();
    const fs::path marker = home / "mixer-started";
    const fs::path mixer = home / "mixer.sh";
    writeFile(mixer, "#!/bin/sh\ntouch '" + marker.string() + "'\nexec sleep 30\n");
    fs::permissions(mixer, fs::perms::owner_all);
    const fs::path excitation = home / "loop.wav";

    std::ostringstream os;
    ASSERT_TRUE(frame()->WriteMeasSetupTo(os));
    const std::pair<const char*, std::string> rows[] = {
        {"LoadHardwareSettings", "1"},
        {"SCardExternalMixer", "1"},
        {"SCardExternalMixerPath", mixer.string()},
        {"MixerEnableLineSelection", "0"},
        {"SCardEnableLineSelection", "0"},
        {"SaveDefaults_bAddToFilename", "1"},
        {"SaveDefaults_AddToFilenameIndex", "2"},
        {"SavingDefaults_bNormalizeWAV", "0"},
        {"ShowLevels_bLinkLeftRight", "1"},
        {"Legend_strInitCurveTitle", "Run"},
        {"Excitation_FromFileName", excitation.string()},
        {"Level_VoltageRef", "1"},
        {"SoundCard_Phantom", "3"},
        {"SaveMeasDefault_bSave2chWithSeparateFNames", "1"},
        {"CounterWidth", "3"},
        {"DisplayLevelsAndMixer", "1"},
        {"UpdateMarkerXPosInAllViews", "1"},
    };
    std::string fixture = os.str();
    for (const auto& [key, value] : rows)
        fixture = withValue(fixture, key, value);
    const fs::path path = frame()->GetMeasSetupPath("All rows").str();
    writeFile(path, fixture);
    frame()->LoadMeasSetupByName("All rows", false, false);
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();

    const CSoundCardSetup::Settings& card = CSoundCardSetup::Instance().Values();
    EXPECT_EQ(card.mixerMode, 1);
    EXPECT_EQ(card.manufacturerMixerPath.str(), mixer.string());
    EXPECT_EQ(CSoundCardSetup::Instance().GetMixerLineSelection(), 0);
    EXPECT_EQ(card.phantom, 3);
    EXPECT_EQ(CLevelCalibration::Instance().GetVoltageReferenceUnit(), "[dBu]");
    const CSavingDefaults& saving = *frame()->GetSavingDefaults();
    EXPECT_TRUE(saving.addWord);
    EXPECT_EQ(saving.addWordIndex, 2);
    EXPECT_TRUE(saving.normaliseWav) << "a load switches normalising on";
    EXPECT_TRUE(saving.twoChannelsSeparately);
    EXPECT_EQ(saving.counterWidth, 3);
    EXPECT_TRUE(CLevelsWindow::Instance().GetShowFlag());
    EXPECT_EQ(frame()->GetInitialCurveTitle(), "Run");
    EXPECT_EQ(frame()->GetMarkerLink(), 1);
    EXPECT_EQ(CMeasurementSettings::Current().excitationFilePath.str(), excitation.string());

    // Stored again: every row as the fixture has it, normalising as the load left it.
    const fs::path again = frame()->GetMeasSetupPath("All rows again").str();
    ASSERT_TRUE(frame()->WriteMeasSetupFile(again.c_str()));
    const std::string stored = readAll(again);
    for (const auto& [key, value] : rows) {
        const std::string expected = std::string(key) == "SavingDefaults_bNormalizeWAV"
                                         ? "[SavingDefaults_bNormalizeWAV]\t1"
                                         : "[" + std::string(key) + "]\t" + value;
        EXPECT_EQ(lineOf(stored, key), expected);
    }
    EXPECT_EQ(stored, withValue(fixture, "SavingDefaults_bNormalizeWAV", "1"));

    // The levels window brings the setup's mixer program; closing it asks the program to quit.
    ASSERT_TRUE(frame()->TranslateAccelerator("Ctrl+L"));
    EXPECT_TRUE(CLevelsWindow::Instance().IsOpen());
    EXPECT_EQ(frame()->GetMixerAppCount(), 1);
    // Another process starts it: on a busy machine that can take seconds.
    EXPECT_TRUE(tavelo_test::spinUntil([&] { return fs::exists(marker); }, 20000)) << "the mixer program did not run";
    ASSERT_TRUE(frame()->TranslateAccelerator("Ctrl+L"));
    EXPECT_FALSE(CLevelsWindow::Instance().IsOpen());
    EXPECT_EQ(frame()->GetMixerAppCount(), 0);
}

// A setup written by a Windows program holds its texts in Latin-1: "B\xFCro" for "Büro". Loaded,
// it used to be held as UTF-8 with a replacement character, so the title showed " *" at once and
// Setup > Store wrote the damaged name. Every text row the frame owns is held as read: the setup
// loads unmarked and Store writes the file back byte for byte.
TEST_F(MainFrameSetupRowsTest, Latin1TextRowsLoadUnmarkedAndAreStoredByteForByte)
{
    ASSERT_TRUE(start());
    std::ostringstream os;
    ASSERT_TRUE(frame()->WriteMeasSetupTo(os));
    const std::pair<const char*, std::string> rows[] = {
        {"LoadHardwareSettings", "1"},
        {"SCardExternalMixerPath", "/opt/B\xFCro/mixer"},
        {"Legend_strInitCurveTitle", "B\xFCro"},
        // An empty file name stays empty: no name of the program's is put in its place.
        {"Excitation_FromFileName", ""},
        {"SaveMeasDefault_AddFilenamesFile", "W\xF6rter.txt"},
    };
    std::string fixture = os.str();
    for (const auto& [key, value] : rows)
        fixture = withValue(fixture, key, value);
    const fs::path path = frame()->GetMeasSetupPath("Office").str();
    writeFile(path, fixture);
    frame()->LoadMeasSetupByName("Office", false, false);
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
    prompts.clear();
    EXPECT_EQ(frame()->GetInitialCurveTitle().str(), "B\xFCro");
    EXPECT_EQ(CSoundCardSetup::Instance().Values().manufacturerMixerPath.str(), "/opt/B\xFCro/mixer");
    EXPECT_EQ(frame()->GetSavingDefaults()->wordListFile.str(), "W\xF6rter.txt");
    EXPECT_EQ(CMeasurementSettings::Current().excitationFilePath.str(), "");
    EXPECT_FALSE(frame()->UpdateSetupModified());
    EXPECT_EQ(frame()->GetMainWindow()->windowTitle().toStdString(), "Tavelo - Office");

    // Setup > Store under the same name, the file gone meanwhile: what is written is what the
    // program holds.
    fs::remove(path);
    script.on(CStoreSetupDlg::IDD).set(CStoreSetupDlg::IDC_NAME, "Office").press(IDOK);
    frame()->OnStoreSetup();
    for (const auto& p : script.problems())
        ADD_FAILURE() << p.str();
    ASSERT_EQ(script.opened(CStoreSetupDlg::IDD), 1);
    ASSERT_TRUE(fs::exists(path));
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
    const std::string stored = readAll(path);
    for (const auto& [key, value] : rows)
        EXPECT_EQ(lineOf(stored, key), "[" + std::string(key) + "]\t" + value);
    EXPECT_TRUE(stored == fixture) << firstDifference(stored, fixture);
    EXPECT_EQ(frame()->GetMainWindow()->windowTitle().toStdString(), "Tavelo - Office");
}

// The initial curve name holds fifty characters, as Text Refreshing's field counts them: a
// longer one is cut at a character of what was read (a character beyond the basic plane counts
// two there, and is never split), and a name within the limit is held as read.
TEST_F(MainFrameSetupRowsTest, ALongInitialCurveNameIsCutAtACharacterOfWhatWasRead)
{
    ASSERT_TRUE(start());
    std::ostringstream os;
    ASSERT_TRUE(frame()->WriteMeasSetupTo(os));
    const std::string a48(48, 'a');
    const std::string face = "\xF0\x9F\x98\x80";   // U+1F600, four bytes
    auto times = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += s;
        return out;
    };
    const struct {
        const char* what;
        std::string name;
        std::string held;
    } cases[] = {
        {"ASCII", "Meas.", "Meas."},
        {"Latin-1 within", "B\xFCro", "B\xFCro"},
        {"UTF-8 within", times("\xC3\xBC", 50), times("\xC3\xBC", 50)},
        {"UTF-8 over", times("\xC3\xBC", 60), times("\xC3\xBC", 50)},
        {"UTF-8 over, three bytes", a48 + "x\xE2\x82\xAC" + "yz", a48 + "x\xE2\x82\xAC"},
        {"UTF-8, a pair at the limit", a48 + face + "b", a48 + face},
        {"UTF-8, a pair across the limit", a48 + "b" + face, a48 + "b"},
        {"Latin-1 over", times("\xFC", 60), times("\xFC", 50)},
        {"Latin-1 over, bytes that begin UTF-8 sequences", times("\xE9t\xE9", 20), times("\xE9t\xE9", 20).substr(0, 50)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(frame()->GetMeasSetupPath("Names").str(), withValue(os.str(), "Legend_strInitCurveTitle", c.name));
        frame()->LoadMeasSetupByName("Names", false, false);
        EXPECT_EQ(frame()->GetInitialCurveTitle().str(), c.held);
        std::ostringstream stored;
        ASSERT_TRUE(frame()->WriteMeasSetupTo(stored));
        EXPECT_EQ(lineOf(stored.str(), "Legend_strInitCurveTitle"), "[Legend_strInitCurveTitle]\t" + c.held);
    }
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
}

// The levels window shows one layout per channel count: a count chosen in the open sheet reopens
// it with the layout of the new count.
TEST_F(MainFrameSetupRowsTest, TheLevelsWindowFollowsTheSheetsChannelCount)
{
    ASSERT_TRUE(start());
    ASSERT_TRUE(frame()->ApplyMeasSheet());
    CMeasSheet* sheet = frame()->GetMeasSheet();
    auto channels = [&](int count) {
        sheet->GetChannelCombo()->SetCurSel(count - 1);
        sheet->SendMessage(WM_COMMAND, MAKEWPARAM(CMeasSheet::IDC_CHANNEL_COMBO, CBN_SELCHANGE), 0);
        QApplication::processEvents();
    };
    channels(1);
    ASSERT_TRUE(frame()->TranslateAccelerator("Ctrl+L"));
    ASSERT_TRUE(CLevelsWindow::Instance().IsOpen());
    const int oneOrTwo = CLevelsWindow::Instance().GetOpenTemplateId();
    channels(3);
    EXPECT_TRUE(CLevelsWindow::Instance().IsOpen());
    EXPECT_EQ(CLevelsWindow::Instance().GetOpenTemplateId(), CLevelsWindow::IDD_FOUR);
    channels(2);
    EXPECT_EQ(CLevelsWindow::Instance().GetOpenTemplateId(), oneOrTwo);
    CWnd* second = CLevelsWindow::Instance().GetDlgItem(CLevelsWindow::IDC_CHANNEL2_GROUP);
    if (second) {
        EXPECT_TRUE(second->IsWindowVisible()) << "the second channel's meter shows";
    }
    sheet->OnClose();
}

// Ctrl+Shift+D and Ctrl+Shift+S open the measurement panel's remove and options dialogs.
TEST_F(MainFrameSetupRowsTest, TheMeasurementPanelKeysOpenItsDialogs)
{
    ASSERT_TRUE(start());
    const struct {
        const char* key;
        int dialog;
    } keys[] = {{"Ctrl+Shift+D", CResetButtonsDlg::IDD}, {"Ctrl+Shift+S", CMeasurementPanelOptionsDlg::IDD}};
    for (const auto& k : keys) {
        script.on(k.dialog).press(IDCANCEL);
        EXPECT_TRUE(frame()->TranslateAccelerator(k.key)) << k.key;
        EXPECT_EQ(script.opened(k.dialog), 1) << k.key;
    }
    for (const auto& p : script.problems())
        ADD_FAILURE() << p.str();
}

// A new user with an empty home leaves the start-up help with "&Load...": the program asks
// whether the sound card measures, as the help promised.
TEST_F(MainFrameSetupRowsTest, LoadInTheStartupHelpAsksAboutTheSoundCard)
{
    startupHelp = true;
    script.on(CStartupHelpDlg::IDD).press(IDOK);
    prompts.queue(IDNO);
    ASSERT_TRUE(start());
    EXPECT_EQ(script.opened(CStartupHelpDlg::IDD), 1);
    bool asked = false;
    for (const MessageBoxRequest& r : prompts.asked())
        asked = asked || r.text.Find("Do you want to perform measurements (with your sound card)?") == 0;
    EXPECT_TRUE(asked);
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
