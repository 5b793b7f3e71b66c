// The measurement tasks as the setup file keeps them (the section's fifteen lines, read back
// strictly) and as the dialog shows them (the append-to-file entry, Cancel keeping the results
// file); the setup shortcut keys as the profile keeps them; the start-up options in the profile
// and in the setup's section. Offscreen.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "framework/CComboBox.h"
#include "framework/DialogScript.h"
#include "framework/QtTestApp.h"
#include "platform/ProfileStore.h"
#include "platform/PromptService.h"
#include "platform/StoredPath.h"
#include "setups/CMeasBarSettings.h"
#include "setups/CMeasTasksDlg.h"
#include "setups/COptionsDlg.h"
#include "setups/CSetupShortcutsDlg.h"

namespace fs = std::filesystem;

namespace {
namespace TAVELO_UNITY_ID {

// The fifteen lines a fresh settings table writes, each "[key]\tvalue\n". Post_NotUsed appears
// twice and both lines are kept. Post_Executable has an empty value, and Post_SavingOfMeas and
// Post_PerformPlot start at -1.
const std::string kFreshSection =
    "[Post_NotUsed]\t0\n[Post_Average]\t0\n[Post_AverageNo]\t0\n[Post_NotUsed]\t0\n[Post_RunNew]\t0\n"
    "[Post_SavingOfMeas]\t-1\n[Post_MemoryMagagementOfPrevMeas]\t0\n[Post_DelayBefore]\t0\n"
    "[Post_DelayInBetween]\t0\n[Post_RunExecutable]\t0\n[Post_Executable]\t\n[Post_DisplLevelInfo]\t1\n"
    "[Post_CalculateRoomAc]\t0\n[Post_PerformPlot]\t-1\n[Post_ExportData]\t0\n";

// Serializes the dialog's section. A failed Write is recorded as a non-fatal failure, and the text
// produced so far is still returned.
std::string written(const CMeasTasksDlg& dlg)
{
    std::ostringstream os;
    EXPECT_TRUE(dlg.Write(os));
    return os.str();
}

// Besides the scratch folder and its SetupsMeasurement subfolder, every profile section is
// deleted. Each test therefore starts from the defaults GetProfile* returns, and profile values
// written by one test never reach the next.
class MeasTasksDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::path(TAVELO_TEST_SCRATCH) / "tasks" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(root);
        fs::create_directories(root / "SetupsMeasurement");
        setenv("TAVELO_HOME", (root / "home").c_str(), 1);
        StoredPath::SetSetupsRootProvider([this] { return root.string() + "/"; });
        ProfileStore& profile = ProfileStore::instance();
        for (const std::string& section : profile.SectionNames())
            profile.DeleteSection(section.c_str());
    }
    void TearDown() override { StoredPath::SetSetupsRootProvider({}); }
    fs::path root;
    QueuedPrompts prompts;
    DialogScript script;
};

TEST_F(MeasTasksDlgTest, AFreshDialogWritesTheSectionAsTheSetupTableDoes)
{
    CMeasBarSettings settings;
    std::ostringstream table;
    settings.tasks().Write(table);
    EXPECT_EQ(table.str(), kFreshSection);

    CMeasTasksDlg dlg;
    dlg.AttachTo(settings);
    // Once attached, the dialog itself is the settings' Tasks section, so writing the settings
    // writes the dialog's fields.
    EXPECT_EQ(&settings.Section(CMeasBarSettings::Tasks), static_cast<SetupSection*>(&dlg));
    EXPECT_EQ(written(dlg), kFreshSection);
}

TEST_F(MeasTasksDlgTest, ReadingTakesOnlyOneAsTrueAndAnEmptyProgramLine)
{
    std::string text = kFreshSection;
    // An ASSERT inside the lambda only leaves the lambda, but the failure is still recorded for
    // the test.
    auto replace = [&](const std::string& from, const std::string& to) {
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    };
    replace("[Post_Average]\t0", "[Post_Average]\t2");
    replace("[Post_RunNew]\t0", "[Post_RunNew]\t1");
    replace("[Post_SavingOfMeas]\t-1", "[Post_SavingOfMeas]\t3");
    replace("[Post_DelayInBetween]\t0", "[Post_DelayInBetween]\t2.5");
    replace("[Post_DisplLevelInfo]\t1", "[Post_DisplLevelInfo]\t0");
    replace("[Post_PerformPlot]\t-1", "[Post_PerformPlot]\t2");

    CMeasBarSettings settings;
    CMeasTasksDlg dlg;
    dlg.AttachTo(settings);
    std::istringstream is(text);
    ASSERT_TRUE(dlg.Read(is));
    EXPECT_EQ(dlg.m_bAverage, 0);           // 2 is not "on"
    EXPECT_EQ(dlg.m_bRunNew, 1);
    EXPECT_FLOAT_EQ(dlg.m_fDelayInBetween, 2.5f);
    EXPECT_EQ(dlg.m_strExecutable, CString());   // and the key after it was read
    EXPECT_EQ(dlg.m_bDisplayLevels, 0);
    EXPECT_EQ(dlg.m_nPlotting, 2);
    // The saving choice is the settings sheet's: the settings keep it, the dialog writes it back.
    EXPECT_EQ(settings.tasks().Int("Post_SavingOfMeas"), 3);
    std::string expected = text;
    // The 16 characters "[Post_Average]\t2" become "[Post_Average]\t0", because the dialog read 2
    // as off and writes 0. Every other changed line comes back exactly as it was read.
    expected.replace(expected.find("[Post_Average]\t2"), 16, "[Post_Average]\t0");
    EXPECT_EQ(written(dlg), expected);

    // A section cut short reads nothing and says so.
    CMeasTasksDlg other;
    // The text stops before Post_CalculateRoomAc, leaving 12 of the 15 lines.
    std::istringstream cut(kFreshSection.substr(0, kFreshSection.find("[Post_CalculateRoomAc]")));
    // Preset to 1, so the check below shows that the failed read leaves the field alone.
    other.m_nPlotting = 1;
    EXPECT_FALSE(other.Read(cut));
    EXPECT_EQ(other.m_nPlotting, 1);
}

TEST_F(MeasTasksDlgTest, DelaysBecomeWholeMillisecondsOfAtMostADay)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double seconds;
        unsigned ms;
    } cases[] = {{0, 0}, {-2, 0}, {nan, 0}, {inf, 0}, {-inf, 0}, {1.5, 1500}, {0.0019, 1},
                 {86400, 86400000u}, {3e9, 86400000u}};
    for (const auto& c : cases)
        EXPECT_EQ(CMeasTasksDlg::DelayMilliseconds(c.seconds), c.ms) << c.seconds;
}

TEST_F(MeasTasksDlgTest, TheAppendEntryNamesTheChosenFileAndCancelKeepsTheOldOne)
{
    CMeasTasksDlg dlg;
    const std::string chosen = (root / "results.txt").string();
    script.on(CMeasTasksDlg::IDD)
        .inspect([&](CDialog& d) {
            auto* box = static_cast<CComboBox*>(d.GetDlgItem(CMeasTasksDlg::IDC_EXPORT));
            EXPECT_EQ(box->GetLBText(2), CString("Append to file - Click browse button to select file."));
            EXPECT_FALSE(d.GetDlgItem(CMeasTasksDlg::IDC_BROWSE_LOG)->IsWindowVisible());
            // No parameter set chosen yet: "User defined", and the list is off until asked for.
            auto* sets = static_cast<CComboBox*>(d.GetDlgItem(CMeasTasksDlg::IDC_PARAMETER_SET));
            EXPECT_EQ(sets->GetCount(), 7);
            EXPECT_EQ(sets->GetLBText(sets->GetCurSel()), CString("User defined"));
            EXPECT_FALSE(sets->IsWindowEnabled());
        })
        .select(CMeasTasksDlg::IDC_EXPORT, 2)
        .inspect([&](CDialog& d) {
            EXPECT_TRUE(d.GetDlgItem(CMeasTasksDlg::IDC_BROWSE_LOG)->IsWindowVisible());
            EXPECT_FALSE(d.GetDlgItem(CMeasTasksDlg::IDC_EXPORT_OPTIONS)->IsWindowVisible());
            // The file-dialog answer is queued inside the step, before Browse is pressed, so the
            // file request finds it waiting.
            prompts.queueFile({IDOK, {CString(chosen.c_str())}});
        })
        .press(CMeasTasksDlg::IDC_BROWSE_LOG)
        .inspect([&](CDialog& d) {
            auto* box = static_cast<CComboBox*>(d.GetDlgItem(CMeasTasksDlg::IDC_EXPORT));
            // Once a file is chosen, entry 2 names it in quotes and stays selected.
            EXPECT_EQ(box->GetLBText(2), CString(("Append to \"" + chosen + "\"").c_str()));
            EXPECT_EQ(box->GetCurSel(), 2);
        })
        .check(CMeasTasksDlg::IDC_RUN_NEW, 1)
        .press(IDOK);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetLogFile(), CString(chosen.c_str()));
    EXPECT_EQ(dlg.m_nExport, 2);
    EXPECT_EQ(dlg.m_nParameterSet, 0);
    EXPECT_NE(written(dlg).find("[Post_RunNew]\t1\n"), std::string::npos);
    ASSERT_EQ(prompts.askedFiles().size(), 1u);
    EXPECT_EQ(prompts.askedFiles()[0].title, CString("Select file to export log to"));

    // Another file chosen, then Cancel: the stored results file stays.
    script.on(CMeasTasksDlg::IDD)
        .inspect([&](CDialog&) { prompts.queueFile({IDOK, {CString((root / "other.txt").c_str())}}); })
        .press(CMeasTasksDlg::IDC_BROWSE_LOG)
        .press(IDCANCEL);
    // The same dialog object opened again: another file is picked, but Cancel leaves the stored
    // file as it was.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.GetLogFile(), CString(chosen.c_str()));
}

// A plotting choice never made shows as what the program then does ("Plot in all windows"), and
// OK without another pick keeps the setup's -1; a pick is stored as its index.
TEST_F(MeasTasksDlgTest, APlottingChoiceNeverMadeShowsAllWindowsAndStaysUnsetUntilPicked)
{
    CMeasTasksDlg dlg;
    ASSERT_EQ(dlg.m_nPlotting, -1);
    // Returns an empty string when nothing is selected, so a missing selection fails the
    // comparison instead of reading a bad index.
    auto shown = [](CDialog& d) {
        auto* box = static_cast<CComboBox*>(d.GetDlgItem(CMeasTasksDlg::IDC_PLOTTING));
        return box->GetCurSel() < 0 ? CString() : box->GetLBText(box->GetCurSel());
    };
    script.on(CMeasTasksDlg::IDD)
        .inspect([&](CDialog& d) { EXPECT_EQ(shown(d), CString("Plot in all windows")); })
        .press(IDOK);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nPlotting, -1);
    EXPECT_NE(written(dlg).find("[Post_PerformPlot]\t-1\n"), std::string::npos);

    script.on(CMeasTasksDlg::IDD).select(CMeasTasksDlg::IDC_PLOTTING, 1).press(IDOK);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // The pick is stored as its index. On the next opening the box shows index 1, "Plot in active
    // window".
    EXPECT_EQ(dlg.m_nPlotting, 1);
    script.on(CMeasTasksDlg::IDD)
        .inspect([&](CDialog& d) { EXPECT_EQ(shown(d), CString("Plot in active window")); })
        .select(CMeasTasksDlg::IDC_PLOTTING, 0)
        .press(IDOK);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nPlotting, 0);
}

TEST_F(MeasTasksDlgTest, ShortcutKeysStartUnassignedAndKeepTheirSetupsInTheProfile)
{
    std::ofstream(root / "SetupsMeasurement" / "Sound Cards_Default.tvm") << "[SetupDescription]\tstored\n";
    std::ofstream(root / "SetupsMeasurement" / "Room_A.tvm") << "[SetupDescription]\tstored\n";
    ProfileStore& profile = ProfileStore::instance();

    CSetupShortcutsDlg dlg;
    script.on(CSetupShortcutsDlg::IDD)
        .inspect([&](CDialog& d) {
            for (int k = 0; k < CSetupShortcutsDlg::kKeys; ++k) {
                auto* box = static_cast<CComboBox*>(d.GetDlgItem(CSetupShortcutsDlg::kComboIds[k]));
                EXPECT_EQ(box->GetCount(), 3) << k;
                EXPECT_EQ(box->GetLBText(box->GetCurSel()), CString("<none assigned>")) << k;
                EXPECT_EQ(d.IsDlgButtonChecked(CSetupShortcutsDlg::kCheckIds[k]), 0) << k;
            }
        })
        .press(IDOK);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    for (int k = 0; k < CSetupShortcutsDlg::kKeys; ++k) {
        const std::string n = std::to_string(k);
        // The defaults "unwritten" and 7 differ from the expected values, so these checks prove OK
        // wrote an empty name and a 0 flag for every key.
        EXPECT_EQ(profile.GetProfileString("Tavelo", ("Setup_key_" + n).c_str(), "unwritten"), CString()) << k;
        EXPECT_EQ(profile.GetProfileInt("Tavelo", ("Startflag_key_" + n).c_str(), 7), 0) << k;
    }

    // Alt+F10 is key 5; a changed choice ended with Cancel is dropped when the dialog opens again.
    EXPECT_EQ(CSetupShortcutsDlg::KeyOfCommand(33067), 5);
    // A command that is no shortcut key maps to -1.
    EXPECT_EQ(CSetupShortcutsDlg::KeyOfCommand(32814), -1);
    script.on(CSetupShortcutsDlg::IDD)
        .inspect([&](CDialog& d) {
            // The box selected here and the box ticked below become Setup_key_5 and
            // Startflag_key_5 in the profile.
            static_cast<CComboBox*>(d.GetDlgItem(1483))->SelectString(-1, "Sound Cards_Default");
        })
        .check(1484, 1)
        .press(IDOK);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(profile.GetProfileString("Tavelo", "Setup_key_5", ""), CString("Sound Cards_Default"));
    EXPECT_EQ(profile.GetProfileInt("Tavelo", "Startflag_key_5", 0), 1);
    // m_names[5] is changed directly. On opening, the dialog shows the profile's name instead, and
    // after Cancel the field holds the profile's name again.
    dlg.m_names[5] = "changed";
    script.on(CSetupShortcutsDlg::IDD)
        .inspect([&](CDialog& d) {
            auto* box = static_cast<CComboBox*>(d.GetDlgItem(1483));
            EXPECT_EQ(box->GetLBText(box->GetCurSel()), CString("Sound Cards_Default"));
        })
        .press(IDCANCEL);
    dlg.DoModal();
    EXPECT_EQ(dlg.m_names[5], CString("Sound Cards_Default"));
}

TEST_F(MeasTasksDlgTest, StartupOptionsMapTheirRadiosByIdAndKeepTheSetupsWindows)
{
    std::ofstream(root / "SetupsMeasurement" / "Sound Cards_Default.tvm") << "[SetupDescription]\tstored\n";
    std::ofstream(root / "SetupsMeasurement" / "Room_A.tvm") << "[SetupDescription]\tstored\n";
    ProfileStore& profile = ProfileStore::instance();

    COptionsDlg dlg;
    script.on(COptionsDlg::IDD)
        .inspect([&](CDialog& d) {
            // On an empty profile, "load temporary" and the popup menu are on, and the startup box
            // shows the default master setup.
            EXPECT_EQ(d.IsDlgButtonChecked(COptionsDlg::IDC_LOAD_TEMPORARY), 1);
            EXPECT_EQ(d.IsDlgButtonChecked(COptionsDlg::IDC_LOAD_SETUP), 0);
            EXPECT_EQ(d.IsDlgButtonChecked(COptionsDlg::IDC_FREEZE_TOOLBARS), 0);
            EXPECT_EQ(d.IsDlgButtonChecked(COptionsDlg::IDC_POPUP), 1);
            auto* box = static_cast<CComboBox*>(d.GetDlgItem(COptionsDlg::IDC_STARTUP_SETUP));
            EXPECT_EQ(box->GetLBText(box->GetCurSel()), CString("Sound Cards_Default"));
        })
        // The third button on screen, "Load the last used setup", is the value 3.
        .check(COptionsDlg::IDC_LOAD_LAST, 1)
        .check(COptionsDlg::IDC_POPUP, 0)
        .press(IDOK);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // The default -5 matches no value the dialog writes, so reading 3 proves InitType was written.
    EXPECT_EQ(profile.GetProfileInt("Tavelo", "InitType", -5), 3);
    EXPECT_EQ(profile.GetProfileInt("Tavelo", "DisplayPopupMenu", -5), 0);
    EXPECT_EQ(profile.GetProfileString("Tavelo", "Initialization Measurement setup", ""), CString("Sound Cards_Default"));
    // With a choice other than "Load setup:" a stored or loaded setup is the next start's.
    dlg.StoreStartupSetupName("Room_A");
    EXPECT_EQ(profile.GetProfileString("Tavelo", "MasterSetup", ""), CString("Room_A"));

    // The section lists the windows of the document, in view order.
    CMeasBarSettings settings;
    dlg.AttachTo(settings);
    // The window titles come from this callback. The section joins them with "|" and writes tiling
    // -1 when none has been read.
    dlg.windowTitles = [] { return std::vector<CString>{"A", "B", "C"}; };
    std::ostringstream os;
    ASSERT_TRUE(settings.Section(CMeasBarSettings::StartupOptions).Write(os));
    EXPECT_EQ(os.str(), "[OpenWindowsOnStartupFlag]\t1\n[OpenWindowsOnStartup]\tA|B|C\n[OpenWindowsTiling]\t-1\n");
    EXPECT_EQ(dlg.GetStartupWindows(), (std::vector<CString>{"A", "B", "C"}));

    // Read back: a flag of 0 chooses the single window, the list and the tiling are taken.
    std::istringstream is("[OpenWindowsOnStartupFlag]\t0\n[OpenWindowsOnStartup]\tLeft|Right\n[OpenWindowsTiling]\t2\n");
    ASSERT_TRUE(dlg.Read(is));
    // A flag of 0 sets m_nWindowList to 0, and the list is split at "|" into its names.
    EXPECT_EQ(dlg.m_nWindowList, 0);
    EXPECT_EQ(dlg.GetWindowTiling(), 2);
    EXPECT_EQ(dlg.GetStartupWindows(), (std::vector<CString>{"Left", "Right"}));
    // The program's start-up reads the windows the setup named.
    EXPECT_EQ(settings.startupOptions().String("OpenWindowsOnStartup"), CString("Left|Right"));
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
