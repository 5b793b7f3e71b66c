// The settings sheet's rows of the main frame's section of a measurement setup: what the sheet
// holds is what a stored setup says, and a loaded setup is what the sheet, the measure bar and
// the next run measure with.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <cstdlib>

#include "LoopbackFixture.h"
#include "core/CChannelInfo.h"
#include "core/CMeasFileIO.h"
#include "core/CMeasurement.h"
#include "core/ui/CTaveloDoc.h"
#include "engine/CMeasurementEngine.h"
#include "framework/CComboBox.h"
#include "setups/CMeasBarSettings.h"
#include "setups/CMeasSheet.h"

namespace fs = std::filesystem;

namespace {
namespace TAVELO_UNITY_ID {

// The value of the first line of a key.
std::string valueOf(const std::string& text, const std::string& key)
{
    for (const std::string& l : textLines(text))
        if (l.rfind("[" + key + "]\t", 0) == 0)
            return l.substr(key.size() + 3);
    ADD_FAILURE() << "no line " << key;
    return {};
}

// The section without its bar block, window rectangle and dock state, which follow the screen.
std::string withoutWindowLines(const std::string& text)
{
    std::string out;
    bool dock = false;
    for (const std::string& l : textLines(text)) {
        if (l.rfind("[MainWindowRect]", 0) == 0 || l.rfind("[ToolbarProfileName]", 0) == 0)
            dock = true;
        if (l.rfind("[CounterWidth]", 0) == 0)
            dock = false;
        const bool bar = l.find("_Top]") != std::string::npos || l.find("_Left]") != std::string::npos ||
                         l.find("_IsFloating]") != std::string::npos || l.find("_IsVisible]") != std::string::npos ||
                         l.rfind("[ToolbarCount]", 0) == 0;
        if (!dock && !bar)
            out += l + "\n";
    }
    return out;
}

std::string replaceLine(std::string text, const std::string& key, const std::string& value)
{
    const size_t at = text.find("[" + key + "]\t");
    EXPECT_NE(at, std::string::npos) << key;
    if (at == std::string::npos)
        return text;
    const size_t end = text.find('\n', at);
    return text.replace(at, end - at, "[" + key + "]\t" + value);
}

class MeasSheetSetupTest : public ShellTest {
protected:
    MeasSheetValues& sheet() { return frame()->GetMeasSheet()->Values(); }
    std::string section()
    {
        std::ostringstream os;
        EXPECT_TRUE(frame()->WriteMeasSetup(os));
        return os.str();
    }
    std::string bar(int id) { return frame()->GetMeasureBar()->GetDlgItem(id)->GetWindowText().str(); }
};

// One row of each kind the sheet keeps, set away from its default.
struct RowCase {
    const char* key;
    const char* text;                                  // as the section writes it
    void (*set)(MeasSheetValues&);
    bool (*holds)(const MeasSheetValues&);
};

const RowCase kRows[] = {
    {"MeasSettings_Type", "3", [](MeasSheetValues& v) { v.mode = 3; }, [](const MeasSheetValues& v) { return v.mode == 3; }},
    {"MeasSettingsImpRes_StimulusType", "2", [](MeasSheetValues& v) { v.general.stimulusType = 2; },
     [](const MeasSheetValues& v) { return v.general.stimulusType == 2; }},
    {"MeasSettingsImpRes_SavingOfMeas", "2", [](MeasSheetValues& v) { v.general.savingOfMeas = 2; },
     [](const MeasSheetValues& v) { return v.general.savingOfMeas == 2; }},
    {"MeasSettingsLevels_IncCount", "7", [](MeasSheetValues& v) { v.levels.incCount = 7; },
     [](const MeasSheetValues& v) { return v.levels.incCount == 7; }},
    {"MeasSettingsSweep_SweepLenInSec", "1.25", [](MeasSheetValues& v) { v.sweep.sweepLenInSec = 1.25; },
     [](const MeasSheetValues& v) { return v.sweep.sweepLenInSec == 1.25; }},
    {"MeasSettingsImpRes_StartFreq", "31.5", [](MeasSheetValues& v) { v.general.startFreq = 31.5; },
     [](const MeasSheetValues& v) { return v.general.startFreq == 31.5; }},
    {"Generator_dFromFileLevel", "-12.5", [](MeasSheetValues& v) { v.levels.fileLevel = -12.5; },
     [](const MeasSheetValues& v) { return v.levels.fileLevel == -12.5; }},
    {"MeasSettingsImpRes_strMaxRevTime", "0.7        (living room)",
     [](MeasSheetValues& v) { v.general.strMaxRevTime = "0.7        (living room)"; },
     [](const MeasSheetValues& v) { return v.general.strMaxRevTime == "0.7        (living room)"; }},
    {"MeasSettingsScopeAndGen_strTriggerLevel", "-40 dB", [](MeasSheetValues& v) { v.scope.strTriggerLevel = "-40 dB"; },
     [](const MeasSheetValues& v) { return v.scope.strTriggerLevel == "-40 dB"; }},
    {"MeasSettingsImpRes_strEndFreq", "", [](MeasSheetValues& v) { v.general.strEndFreq = ""; },
     [](const MeasSheetValues& v) { return v.general.strEndFreq.IsEmpty(); }},
    {"MeasSettingsScopeAndGen_SineFreqInHz", "", [](MeasSheetValues& v) { v.scope.sineFreqInHz = ""; },
     [](const MeasSheetValues& v) { return v.scope.sineFreqInHz.IsEmpty(); }},
    {"MeasSettingsImpRes_IncludeHarmDist", "1", [](MeasSheetValues& v) { v.general.includeHarmDist = true; },
     [](const MeasSheetValues& v) { return v.general.includeHarmDist; }},
    {"MeasSettingsScopeAndGen_Filtering", "1", [](MeasSheetValues& v) { v.scope.filtering = true; },
     [](const MeasSheetValues& v) { return v.scope.filtering; }},
    {"ComputePressureGradient", "1", [](MeasSheetValues& v) { v.general.computePressureGradient = true; },
     [](const MeasSheetValues& v) { return v.general.computePressureGradient; }},
    {"MeasLevel_ElectricalUnit", "2", [](MeasSheetValues& v) { v.levels.electricalUnit = 2; },
     [](const MeasSheetValues& v) { return v.levels.electricalUnit == 2; }},
};

TEST_F(MeasSheetSetupTest, EverySheetRowWrittenIsWhatTheSheetHeldAndReadsBack)
{
    ASSERT_TRUE(start());
    for (const RowCase& r : kRows)
        r.set(sheet());
    const std::string written = section();
    for (const RowCase& r : kRows)
        EXPECT_EQ(valueOf(written, r.key), r.text) << r.key;
    // The rows stand where the file's order puts them, among the lines of the other owners.
    const std::vector<std::string> l = textLines(written);
    const auto at = [&](const char* key) {
        return std::find_if(l.begin(), l.end(), [&](const std::string& s) { return s.rfind(std::string("[") + key + "]", 0) == 0; }) -
               l.begin();
    };
    EXPECT_EQ(at("MeasSettings_Type"), at("Calibration_GainstepInputFile") + 1);
    EXPECT_EQ(at("SaveDefaults_bAddToFilename"), at("MeasSettingsScopeAndGen_strAvgNo") + 4);
    EXPECT_EQ(at("MeasSettingsScopeAndGen_SineFreqInHz"), at("Excitation_FromFileName") + 1);
    EXPECT_EQ(at("MeasLevel_ElectricalUnit"), at("Level_VoltageRef") + 1);
    EXPECT_EQ(at("ComputePressureGradient"), at("PreRunExe") + 1);

    // Back into a sheet that holds its defaults: every row as it was.
    sheet() = MeasSheetValues();
    std::istringstream in(written);
    EXPECT_TRUE(frame()->ReadMeasSetup(in, false, true, true));
    for (const RowCase& r : kRows)
        EXPECT_TRUE(r.holds(sheet())) << r.key;
    EXPECT_EQ(withoutWindowLines(section()), withoutWindowLines(written));
}

// A section as an older version wrote it, with a wizard, linked measurements and lines of owners
// this program does not have yet: read and written again, every line comes back.
TEST_F(MeasSheetSetupTest, AnOlderFilesLinesReadBackTheSame)
{
    ASSERT_TRUE(start());
    std::string older = section();
    // One wizard step record (its texts live in language files, which this setup does not ask for).
    older = replaceLine(older, "Guides_Count",
                        "1\n[Guide_SettingsCount]\t10\n[Guide_MeasurementsCount]\t2\n[Guide_EnabledFlag]\t1\n"
                        "[Guide_AfterNext]\t0\n[Guide_Title]\t<Untitled>\n[Guide_Text]\t<No text>\n"
                        "[Guide_Picture]\troom.png\n[Guide_PictureMode]\tStretch\n[Guide_ShowAsModal]\t1\n"
                        "[Guide_HelpID]\tIDH_Levels");
    CMeasBarSettings::Instance().wizardFilesFlag = false;
    older = replaceLine(older, "LinkMeasurementsToMeasSetup", "1\n[SavedMeasurementsNo]\t2\n[SavedMeasurements]\tdata\\m1.tvx\n"
                                                              "[SavedMeasurements]\tD:\\m 2.tvx");
    older = replaceLine(older, "SCardExternalMixerPath", "/usr/bin/mixer --card 1");
    older = replaceLine(older, "Legend_strInitCurveTitle", "");
    older = replaceLine(older, "Snapshots_CaptionCount", "3\n[Snapshots_Caption]\ta\n[Snapshots_Caption]\tb\n[Snapshots_Caption]\tc");
    older = replaceLine(older, "Snapshots_Caption", "x");   // the first of the three
    older = replaceLine(older, "MeasSettingsImpRes_strTotalDuration", "10");
    older = replaceLine(older, "MeasSettingsLevels_Inc", "2.5");
    older = replaceLine(older, "PreRunExe", "/bin/true");
    // The default captions after the three new ones are gone from this file.
    {
        std::string trimmed;
        int dropped = 0;
        for (const std::string& l : textLines(older)) {
            const bool defaultCaption = l.rfind("[Snapshots_Caption]\t", 0) == 0 && l.size() > 20 &&
                                        std::isdigit(static_cast<unsigned char>(l[20]));
            if (defaultCaption && dropped < 10) {
                ++dropped;
                continue;
            }
            trimmed += l + "\n";
        }
        ASSERT_EQ(dropped, 10);
        older = trimmed;
    }
    std::istringstream in(older);
    EXPECT_TRUE(frame()->ReadMeasSetup(in, false, false));
    EXPECT_EQ(sheet().general.strTotalDuration, "10");
    EXPECT_EQ(sheet().levels.inc, 2.5);
    // The measurement panel writes its ten captions whatever count the file had: the three read,
    // then the captions the panel held before (a shorter list leaves the rest as they were).
    std::string expected = older;
    const std::string three = "[Snapshots_CaptionCount]\t3\n[Snapshots_Caption]\tx\n[Snapshots_Caption]\tb\n"
                              "[Snapshots_Caption]\tc\n";
    std::string ten = "[Snapshots_CaptionCount]\t10\n[Snapshots_Caption]\tx\n[Snapshots_Caption]\tb\n"
                      "[Snapshots_Caption]\tc\n";
    for (int n = 4; n <= 10; ++n)
        ten += "[Snapshots_Caption]\t" + std::to_string(n) + "\n";
    ASSERT_NE(expected.find(three), std::string::npos);
    expected.replace(expected.find(three), three.size(), ten);
    // The hardware rows belong to the sound card, whose settings this read did not take: the
    // section writes the card's mixer program.
    const std::string mixer = "[SCardExternalMixerPath]\t/usr/bin/mixer --card 1\n";
    ASSERT_NE(expected.find(mixer), std::string::npos);
    expected.replace(expected.find(mixer), mixer.size(), "[SCardExternalMixerPath]\t\n");
    EXPECT_EQ(withoutWindowLines(section()), withoutWindowLines(expected));
}

// A section cut short or damaged: the reader says so, keeps what it read, and the next store
// writes a whole section again.
TEST_F(MeasSheetSetupTest, ACutOrDamagedSectionFailsCleanlyAndTheNextStoreIsWhole)
{
    ASSERT_TRUE(start());
    sheet().mode = 3;
    sheet().general.stimulusType = 2;
    sheet().general.computePressureGradient = true;
    sheet().scope.filtering = true;
    const std::string full = replaceLine(section(), "PreRunExeFlag", "1");
    const size_t fullLines = textLines(full).size();

    struct Cut {
        const char* name;
        std::string text;
        bool modeRead;        // the rows before the cut were taken
        bool filteringRead;
    };
    const auto upTo = [&](const char* key) { return full.substr(0, full.find(std::string("[") + key + "]")); };
    const Cut cuts[] = {
        {"after the Fs", upTo("MeasSettings_NotUsed]\t0\n[MeasSettingsLevels_Inc"), true, false},
        {"inside a number line", upTo("MeasSettingsImpRes_EmphasisAt") + "[MeasSettingsImpRes_EmphasisAt]\t", true, false},
        {"a word for a number", replaceLine(full, "MeasSettingsImpRes_Result", "Single"), true, false},
        {"inside the captions", upTo("SnapshotsBar_FilenameCount").substr(0, upTo("SnapshotsBar_FilenameCount").size() - 24), true, false},
        {"an older end", upTo("PreRunExeFlag"), true, true},
        {"after the tasks' program", upTo("ComputePressureGradient"), true, true},
        {"before the sheet", upTo("MeasSettings_Type"), false, false},
    };
    for (const Cut& c : cuts) {
        sheet() = MeasSheetValues();
        sheet().general.computePressureGradient = true;
        std::istringstream in(c.text);
        EXPECT_FALSE(frame()->ReadMeasSetup(in, false, true, true)) << c.name;
        EXPECT_EQ(sheet().mode, c.modeRead ? 3 : 2) << c.name;
        EXPECT_EQ(sheet().scope.filtering, c.filteringRead) << c.name;
        EXPECT_FALSE(sheet().general.computePressureGradient) << c.name;
        const std::string again = section();
        EXPECT_EQ(textLines(again).size(), fullLines) << c.name;
        EXPECT_EQ(valueOf(again, "PreRunExeFlag"), "0") << c.name;
        EXPECT_EQ(textLines(again).back().rfind("[ReportMeasurementWindow]", 0), 0u) << c.name;
    }
    // An index no list holds reads as the sheet's default; the lines after it still count.
    std::istringstream odd(replaceLine(replaceLine(full, "MeasSettings_Type", "9"), "MeasSettingsImpRes_StimulusType", "-4"));
    EXPECT_TRUE(frame()->ReadMeasSetup(odd, false, true, true));
    EXPECT_EQ(sheet().mode, 2);
    EXPECT_EQ(sheet().general.stimulusType, 0);
    EXPECT_TRUE(sheet().scope.filtering);
}

// The reference channel follows a setup only when it loads its hardware settings; the other
// hardware rows only when the hardware settings were taken over. Their lines are read whole either
// way.
TEST_F(MeasSheetSetupTest, TheReferenceFollowsOnlyASetupThatLoadsItsHardware)
{
    ASSERT_TRUE(start());
    // A setup as this program stores it, without hardware settings, some sheet rows changed.
    const fs::path folder = fs::path(AppFolders::dataDir()) / "SetupsMeasurement";
    fs::create_directories(folder);
    ASSERT_TRUE(frame()->WriteMeasSetupFile(frame()->GetMeasSetupPath("Stored")));
    {
        const std::map<std::string, std::string> changed = {
            {"[LoadHardwareSettings]", "0"}, {"[MeasSettingsImpRes_Reference]", "0"}, {"[MeasLevel_ElectricalUnit]", "2"},
            {"[Generator_dFromFileLevel]", "-12.5"}, {"[MeasSettingsScopeAndGen_Filtering]", "1"},
            {"[MeasSettingsImpRes_strTotalDuration]", "7"}};
        std::ifstream in(folder / "Stored.tvm");
        std::ofstream out(folder / "WithoutHardware.tvm");
        for (std::string line; std::getline(in, line);) {
            const std::string key = line.substr(0, line.find('\t'));
            const auto it = changed.find(key);
            out << (it != changed.end() ? key + "\t" + it->second : line) << "\n";
        }
    }
    sheet().general.reference = 2;
    sheet().levels.electricalUnit = 1;
    sheet().levels.fileLevel = -3.0;
    sheet().scope.filtering = false;
    sheet().general.strTotalDuration = "1";
    ASSERT_TRUE(frame()->LoadMeasSetup("WithoutHardware", false, false, false));
    EXPECT_EQ(sheet().general.reference, 2);
    EXPECT_EQ(sheet().levels.electricalUnit, 1);
    EXPECT_EQ(sheet().levels.fileLevel, -3.0);
    EXPECT_TRUE(sheet().scope.filtering);   // the line after the dropped level
    EXPECT_EQ(sheet().general.strTotalDuration, "7");
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();

    // The setup file's reader hands its hardware decision to the section (window layout and
    // main-frame section, as the file holds them).
    CMeasBarSettings& settings = CMeasBarSettings::Instance();
    SetupSection& layoutAndFrame = settings.Section(CMeasBarSettings::LayoutAndMainFrame);
    sheet().general.reference = 0;
    sheet().levels.electricalUnit = 2;
    std::ostringstream os;
    layoutAndFrame.Write(os);
    const bool savedLoad = settings.loadHardware, savedCalibration = settings.calibrationRead;
    struct Case {
        bool load, calibration;
        int reference, unit;
    };
    for (const Case c : {Case{false, false, 2, 1}, Case{false, true, 2, 2}, Case{true, true, 0, 2}}) {
        settings.loadHardware = c.load;
        settings.calibrationRead = c.calibration;
        sheet().general.reference = 2;
        sheet().levels.electricalUnit = 1;
        std::istringstream in(os.str());
        EXPECT_TRUE(layoutAndFrame.Read(in));
        EXPECT_EQ(sheet().general.reference, c.reference) << c.load << c.calibration;
        EXPECT_EQ(sheet().levels.electricalUnit, c.unit) << c.load << c.calibration;
    }
    settings.loadHardware = savedLoad;
    settings.calibrationRead = savedCalibration;

    // The section reader alone: the two conditions apart.
    sheet().general.reference = 2;
    const std::string written = replaceLine(section(), "MeasSettingsImpRes_Reference", "0");
    {
        std::istringstream in(written);
        EXPECT_TRUE(frame()->ReadMeasSetup(in, false, true, false));
        EXPECT_EQ(sheet().general.reference, 2);
    }
    {
        std::istringstream in(written);
        EXPECT_TRUE(frame()->ReadMeasSetup(in, false, false, true));
        EXPECT_EQ(sheet().general.reference, 0);
    }
}

// A setup loaded while the sheet is open: its controls and the measure bar show the setup.
TEST_F(MeasSheetSetupTest, AnOpenSheetAndTheMeasureBarShowTheReadSetup)
{
    ASSERT_TRUE(start());
    CMeasSheet* s = frame()->GetMeasSheet();
    sheet().mode = 3;
    sheet().general.stimulusType = 2;
    sheet().mls.order = "17";
    sheet().mls.averages = "8";
    sheet().general.strMaxRevTime = "2.5";
    const std::string written = section();
    sheet() = MeasSheetValues();
    ASSERT_TRUE(frame()->ExecuteCommand(33158));
    ASSERT_TRUE(s->IsOpen());
    EXPECT_EQ(s->GetModeCombo()->GetCurSel(), 2);

    std::istringstream in(written);
    // The MLS values are the measure-bar settings' lines, before this section; here they are set
    // as that reader sets them.
    sheet().mls.order = "17";
    sheet().mls.averages = "8";
    EXPECT_TRUE(frame()->ReadMeasSetup(in, false, true));
    EXPECT_EQ(s->GetModeCombo()->GetCurSel(), 3);
    EXPECT_EQ(s->GetMeasurementMode(), 3);
    EXPECT_EQ(s->GetPageCount(), 3);   // Imp/Freq Res, Levels, MLS
    EXPECT_EQ(s->m_pageGeneral.GetDlgItem(CMeasGeneral::IDC_MAX_DECAY)->GetWindowText(), "2.5");
    ASSERT_TRUE(s->SetActivePage(2));
    EXPECT_EQ(s->m_pageMLS.GetDlgItem(CMeasMLS::IDC_ORDER)->GetWindowText(), "17");
    EXPECT_EQ(bar(1005), "17");
    EXPECT_EQ(bar(1002), "8");
    // Storing the open sheet keeps the setup's values.
    EXPECT_TRUE(s->SaveSettings());
    EXPECT_EQ(sheet().mode, 3);
    EXPECT_EQ(sheet().general.strMaxRevTime, "2.5");
}

// A run measures through the virtual card: input 1 the left output delayed and halved.
class MeasSheetSetupRunTest : public LoopbackShellTest {
protected:
    MeasSheetSetupRunTest()
        : LoopbackShellTest({{"Delay1", std::to_string(kCardDelay)}, {"Gain1", "0.5"}, {"Source1", "1"}, {"RealTime", "0"}})
    {
    }
    MeasSheetValues& sheet() { return frame()->GetMeasSheet()->Values(); }
    std::string bar(int id) { return frame()->GetMeasureBar()->GetDlgItem(id)->GetWindowText().str(); }
};

void chooseCombo(CWnd* owner, int id, int index)
{
    static_cast<CComboBox*>(owner->GetDlgItem(id))->SetCurSel(index);
    owner->SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), 0);
}

// The user's road: MLS of order 14 with 2 averages chosen in the sheet, the setup stored, the
// program started again with it: sheet and measure bar show it, Start measures it, and so does a
// scripted run.
TEST_F(MeasSheetSetupRunTest, AStoredMlsSetupIsWhatTheProgramMeasuresWithAfterARestart)
{
    ASSERT_TRUE(start());
    ASSERT_TRUE(frame()->ExecuteCommand(33158));   // Measurement > Settings
    CMeasSheet* s = frame()->GetMeasSheet();
    ASSERT_TRUE(s->IsOpen());
    s->GetModeCombo()->SetCurSel(3);                // Impulse/Frequency Response Advanced
    s->SendMessage(WM_COMMAND, MAKEWPARAM(CMeasSheet::IDC_MODE_COMBO, CBN_SELCHANGE), 0);
    chooseCombo(&s->m_pageGeneral, CMeasGeneral::IDC_STIMULUS, 2);   // MLS
    ASSERT_EQ(s->GetPageCount(), 3);
    ASSERT_TRUE(s->SetActivePage(2));
    CMeasMLS& mls = s->m_pageMLS;
    mls.GetDlgItem(CMeasMLS::IDC_ORDER)->SetWindowText("14");
    mls.GetDlgItem(CMeasMLS::IDC_AVERAGES)->SetWindowText("2");
    mls.GetDlgItem(CMeasMLS::IDC_PRESENDS)->SetWindowText("1");
    chooseCombo(&mls, CMeasMLS::IDC_TYPE, 0);
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
    // Setup > Store, as the frame stores: the open sheet's values go into the file.
    fs::create_directories(fs::path(frame()->GetMeasSetupPath("Mls Fourteen").str()).parent_path());
    ASSERT_TRUE(frame()->WriteMeasSetupFile(frame()->GetMeasSetupPath("Mls Fourteen")));

    app.reset();
    ASSERT_TRUE(start({"/M", "Mls Fourteen"}));
    EXPECT_EQ(frame()->GetMeasSetupName(), "Mls Fourteen");
    EXPECT_EQ(sheet().mode, 3);
    EXPECT_EQ(sheet().GetExcitationType(), 1);   // MLS
    EXPECT_EQ(sheet().mls.order, "14");
    EXPECT_EQ(sheet().mls.averages, "2");
    EXPECT_EQ(bar(1005), "14");
    EXPECT_EQ(bar(1002), "2");
    EXPECT_EQ(bar(1003), "A");
    ASSERT_TRUE(frame()->ExecuteCommand(33158));
    s = frame()->GetMeasSheet();
    EXPECT_EQ(s->GetModeCombo()->GetCurSel(), 3);
    ASSERT_TRUE(s->SetActivePage(2));
    EXPECT_EQ(s->m_pageMLS.GetDlgItem(CMeasMLS::IDC_ORDER)->GetWindowText(), "14");
    EXPECT_EQ(s->m_pageMLS.GetDlgItem(CMeasMLS::IDC_AVERAGES)->GetWindowText(), "2");
    // With TAVELO_SCREENSHOT set (under Xvfb) the screen shows the sheet's MLS page beside the
    // measure bar.
    if (const char* path = std::getenv("TAVELO_SCREENSHOT"); path && *path) {
        frame()->ShowControlBar(frame()->GetMeasureBar(), true, false);
        tavelo_test::letTheScreenDraw();
        EXPECT_TRUE(screenPicture().save(QString::fromUtf8(path)));
    }

    // Measurement > Start.
    CTaveloDoc* doc = document();
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(frame()->ExecuteCommand(32791));
    ASSERT_TRUE(waitForRun(doc)) << "the run did not end";
    ASSERT_TRUE(CMeasurementEngine::Instance().abortText.IsEmpty()) << CMeasurementEngine::Instance().abortText.str();
    EXPECT_EQ(CMeasurementEngine::Instance().sequenceLength, 16383);
    const CMeasurement* m = doc->GetCurrentMeasurement();
    ASSERT_GE(m->GetChannelCount(), 1);
    const auto& h = m->GetData(0);
    ASSERT_EQ(h.numel(), 16383);
    int peak = 1;
    for (int i = 1; i <= h.numel(); ++i)
        if (std::fabs(h(i)) > std::fabs(h(peak)))
            peak = i;
    EXPECT_EQ(peak - 1, kCardDelay);
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();

    // A script runs the same setup once ("/M ... /F ... /R"): the saved response is one period
    // of the order-14 sequence with the card's delay.
    app.reset();
    const fs::path result = fs::path(AppFolders::dataDir()) / "scripted" / "mls14.tvx";
    fs::create_directories(result.parent_path());
    CTaveloApp::SetDocumentFactory(nullptr);
    app = std::make_unique<CTaveloApp>();
    ASSERT_TRUE(app->InitInstance({"/M", "Mls Fourteen", "/F", result.c_str(), "/R"}));
    ASSERT_TRUE(tavelo_test::spinUntil([&] { return !frame()->IsWindow(); }, 30000)) << "the program did not close";
    EXPECT_EQ(app->ExitInstance(), 0);
    std::vector<float> saved;
    CChannelInfo record;
    CString comment;
    ASSERT_TRUE(CMeasFileIO::Instance().ReadFile(result.c_str(), saved, 0, record, comment));
    ASSERT_EQ(saved.size(), 16383u);
    EXPECT_EQ(peakIndex(std::vector<double>(saved.begin(), saved.end())), static_cast<size_t>(kCardDelay));
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
