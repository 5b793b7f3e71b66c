#include "shell/CMainFrame.h"
#include "charts/CReportSettingsDlg.h"
#include "shell/CStartupHelpDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string>

#include "core/SaturatingInt.h"
#include "core/SetupLines.h"
#include "core/CFilePath.h"
#include "core/ui/ComboUtilities.h"
#include "core/ui/MeasurementCombo.h"
#include "engine/CLevelCalibration.h"
#include "engine/CMeasurementEngine.h"
#include "engine/CMeasurementSettings.h"
#include "engine/CSoundCardSetup.h"
#include "engine/InitMeasurement.h"
#include "engine/MixerSwitching.h"
#include "engine/ui/CLevelsWindow.h"
#include "engine/ui/CMeasurementDialog.h"
#include "framework/CCmdUI.h"
#include "framework/CComboBox.h"
#include "framework/CDialogTemplate.h"
#include "framework/CDockState.h"
#include "framework/CInitDialogBar.h"
#include "framework/CFileDialog.h"
#include "framework/CMDIChildWnd.h"
#include "platform/AppFolders.h"
#include "platform/AtomicFile.h"
#include "platform/ProfileStore.h"
#include "platform/RegistryKey.h"
#include "platform/StoredPath.h"
#include "core/RegistryUtilities.h"
#include "setups/CMeasBarSettings.h"
#include "setups/CMeasSetupDlg.h"
#include "setups/CMeasTasksDlg.h"
#include "setups/COptionsDlg.h"
#include "setups/CSinusoidSettingsDlg.h"
#include "setups/CSetupShortcutsDlg.h"
#include "setups/CMeasSequencer.h"
#include "setups/CMeasSheet.h"
#include "setups/CMeasSheetSetupRows.h"
#include "core/CSavingDefaults.h"
#include "core/ui/CSavingDefaultsDlg.h"
#include "core/ui/CTaveloDoc.h"
#include "core/ui/CMeasurementInfoDlg.h"
#include "plot/PlotViewServices.h"
#include "view/PostProcSetupFile.h"
#include "view/CTaveloView.h"
#include "framework/AfxStrings.h"
#include "shell/CMainFrameSetupSection.h"
#include "shell/COpenPlotDlg.h"
#include "shell/CSavingDefaultsSection.h"
#include "shell/ClampRectToScreen.h"
#include "shell/CLinkedMeasurements.h"
#include "shell/CSetupWindows.h"
#include "shell/CShellPlotViewHost.h"
#include "shell/CTaveloApp.h"
#include "shell/IMainDocument.h"
#include "shell/IPlotView.h"

// Update handlers for a range of commands (the axis-range keys share one).
#ifndef ON_UPDATE_COMMAND_UI_RANGE
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, fn) \
    {WM_COMMAND, CN_UPDATE_COMMAND_UI, (id), (idLast), &afx::callUpdateUI<&ThisClass::fn>, false},
#endif

namespace {
namespace TAVELO_UNITY_ID {

// ---- dialog-bar templates -------------------------------------------------------------------------
// Two rows: the fields whose long texts send the user to the settings sheet, then the MLS
// sequence's lists (order, type, averages, pre-sends: the MLS page's values, shown whatever the
// stimulus) and the switches, so that the bar shows every text whole and is still no wider than a
// common screen.
const CDialogTemplate::Registrar kMeasureBar(CDialogTemplate(110, "Measurement Settings", {
    rc::ROW({
        rc::LTEXT(IDC_STATIC, "Channels:"), rc::COMBOBOX(1028, CBS_DROPDOWNLIST, {"Not used, see Measurement->Settings"}, 12),
        rc::LTEXT(IDC_STATIC, "Fs [Hz]:"), rc::COMBOBOX(1007, CBS_DROPDOWN, {}, 12),
        rc::STRETCH(),
    }),
    rc::ROW({
        rc::LTEXT(IDC_STATIC, "Order:"), rc::COMBOBOX(1005, CBS_DROPDOWN, {}, 4),
        rc::LTEXT(IDC_STATIC, "MLS:"), rc::COMBOBOX(1003, CBS_DROPDOWNLIST, {}, 3),
        rc::LTEXT(IDC_STATIC, "Averages:"), rc::COMBOBOX(1002, CBS_DROPDOWN, {}, 5),
        rc::LTEXT(IDC_STATIC, "Pre-sends:"),
        rc::COMBOBOX(1010, CBS_DROPDOWN, {"1", "2", "3", "5", "10", "20", "40", "100"}, 4),
        rc::AUTOCHECKBOX(1011, "Correction"),
        rc::AUTOCHECKBOX(1013, "Pre-emphasis"),
        rc::AUTOCHECKBOX(1014, "De-emphasis"),
        rc::COMBOBOX(1029, CBS_DROPDOWNLIST, {}, 10),
        rc::STRETCH(),
    }),
}, DS_CHILD));

// ---- the section lines that belong to parts not in this frame ---------------------------------
// Written as they stand until those parts write them; a setup read keeps what it read. The
// settings sheet's rows stand between them (kMiddleParts).
const char* const kDefaultMiddle[] = {
    "[Guides_EnabledFlag]\t0", "[Guides_Count]\t0",
    "[SCardExternalMixer]\t0", "[SCardExternalMixerPath]\t",
    "[LinkMeasurementsToMeasSetup]\t0",
    "[MixerEnableLineSelection]\t0",
    "[Calibration_GainstepOutputFile]\ttest.txt", "[Calibration_GainstepInputFile]\ttest.txt",
    "[SaveDefaults_bAddToFilename]\t0", "[SaveDefaults_strAddToFilename]\t1", "[SaveDefaults_AddToFilenameIndex]\t0",
    "[SCardEnableLineSelection]\t0",
    "[SavingDefaults_bNormalizeWAV]\t1", "[ShowLevels_bLinkLeftRight]\t0",
    "[Legend_strInitCurveTitle]\tMeas.", "[Excitation_FromFileName]\tTaveloexcitation.wav",
    "[IncludeHeader]\t1", "[ExportAllWindows]\t0", "[MultipleXAxis]\t0", "[MergeWindows]\t0",
    "[Snapshots_Dir]\t", "[Snapshots_CaptionCount]\t10",
    "[Snapshots_Caption]\t1", "[Snapshots_Caption]\t2", "[Snapshots_Caption]\t3", "[Snapshots_Caption]\t4",
    "[Snapshots_Caption]\t5", "[Snapshots_Caption]\t6", "[Snapshots_Caption]\t7", "[Snapshots_Caption]\t8",
    "[Snapshots_Caption]\t9", "[Snapshots_Caption]\t10",
    "[SnapshotsBar_FilenameCount]\t10",
    "[SnapshotsBar_Filename]\t", "[SnapshotsBar_Filename]\t", "[SnapshotsBar_Filename]\t", "[SnapshotsBar_Filename]\t",
    "[SnapshotsBar_Filename]\t", "[SnapshotsBar_Filename]\t", "[SnapshotsBar_Filename]\t", "[SnapshotsBar_Filename]\t",
    "[SnapshotsBar_Filename]\t", "[SnapshotsBar_Filename]\t",
    "[Post_LogFile]\t", "[DisplayFullMenu]\t1",
    "[Level_VoltageRef]\t0", "[SoundCard_Phantom]\t1",
    "[SaveMeasDefault_AddFilenamesFile]\t", "[SaveMeasDefault_bSave2chWithSeparateFNames]\t0",
    "[Filter_Octave]\t1", "[Filter_BP_BS_CenterFreq]\t1000", "[Filter_BP_BS_CenterFreqEnd]\t2000",
    "[Filter_MultipleBands]\t0", "[Filter_CutOff]\t1000", "[Filter_BP_BS_Order]\t4", "[Filter_LP_HP_Order]\t4",
    "[Filter_Type]\t0", "[Filter_BP_BS_Type]\t0", "[Filter_LP_HP_Type]\t0",
    "[Filter_Octave]\t1", "[Filter_BP_BS_CenterFreq]\t1000", "[Filter_BP_BS_CenterFreqEnd]\t2000",
    "[Filter_MultipleBands]\t0", "[Filter_CutOff]\t1000", "[Filter_BP_BS_Order]\t4", "[Filter_LP_HP_Order]\t4",
    "[Filter_Type]\t0", "[Filter_BP_BS_Type]\t0", "[Filter_LP_HP_Type]\t0",
};
// Exported data keep the precision of the samples they come from (seven significant digits,
// as many as a 32-bit float holds): fewer would merge neighbouring frequencies and times.
const char* const kDefaultTail[] = {
    "[CounterWidth]\t0", "[ExportPrecision]\t7", "[Report_UseOriginalTemplate]\t1",
    "[Report_StaticTemplateFileName]\t", "[Report_DynamicTemplateFileName]\t", "[Report_OpenDlgBeforeCreating]\t1",
    "[DisplayLevelsAndMixer]\t0", "[PreRunExeFlag]\t0", "[PreRunExe]\t",
    "[Ensure_WizardSteps_Files_Exist]\t1", "[UpdateMarkerXPosInAllViews]\t0", "[ReportMeasurementWindow]\t",
};

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

namespace {
namespace TAVELO_UNITY_ID {
// The kept run of the line selection and the amplifier gain-step files; the calibration chooses
// the files and the setup carries them.
constexpr size_t kGainStepFilesRun = 3;
constexpr const char* kAmpGainStepKeys[] = {"[Calibration_GainstepOutputFile]\t", "[Calibration_GainstepInputFile]\t"};

void keptLinesToAmpGainSteps(const std::vector<std::string>& run)
{
    CLevelCalibration& cal = CLevelCalibration::Instance();
    CString* names[] = {&cal.outputAmpGainStepFile, &cal.inputAmpGainStepFile};
    for (int side = 0; side < 2; ++side) {
        *names[side] = "test.txt";
        const std::string key = kAmpGainStepKeys[side];
        for (const std::string& line : run) {
            std::string value = line.rfind(key, 0) == 0 ? line.substr(key.size()) : std::string();
            while (!value.empty() && value.back() == '\r')
                value.pop_back();
            // A name only: the file lies in its chain's folder.
            if (!value.empty() && value.find_first_of("/\\") == std::string::npos && value != "." && value != "..")
                *names[side] = CString(value.c_str());
        }
    }
}

void ampGainStepsToKeptLines(std::vector<std::string>& run)
{
    const CLevelCalibration& cal = CLevelCalibration::Instance();
    const CString* names[] = {&cal.outputAmpGainStepFile, &cal.inputAmpGainStepFile};
    for (int side = 0; side < 2; ++side)
        for (std::string& line : run)
            if (line.rfind(kAmpGainStepKeys[side], 0) == 0)
                line = kAmpGainStepKeys[side] + names[side]->str();
}
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

namespace {
namespace TAVELO_UNITY_ID {

// The parts of the section in file order: runs of kept lines (taking their defaults in turn from
// kDefaultMiddle or kDefaultTail) and the settings sheet's row groups.
enum class Kept {
    None,      // a group of the sheet's rows
    Lines,     // that many lines
    Wizard,    // the wizard's lines, up to the external-mixer line
    Linked,    // the link flag, and when it is set the count of saved measurements and their paths
    Counted,   // a count line and that many lines
};
struct SectionPart {
    Kept kept;
    int defaults;   // default lines of a kept run
    CMeasSheetSetupRows::Group group;
};
using Rows = CMeasSheetSetupRows;
constexpr SectionPart kMiddleParts[] = {
    {Kept::Wizard, 2, Rows::kGroups},
    {Kept::Lines, 2, Rows::kGroups},                    // external mixer
    {Kept::Linked, 1, Rows::kGroups},
    {Kept::Lines, 3, Rows::kGroups},                    // line selection, gain-step calibration files
    {Kept::None, 0, Rows::SettingsPages},
    {Kept::Lines, 4, Rows::kGroups},                    // saving defaults, line selection
    {Kept::None, 0, Rows::ScopeTrigger},
    {Kept::Lines, 4, Rows::kGroups},                    // normalise WAV, levels link, legend title, excitation file
    {Kept::None, 0, Rows::ScopeSineFrequency},
    {Kept::Lines, 5, Rows::kGroups},                    // data export options, measurement panel folder
    {Kept::Counted, 11, Rows::kGroups},                 // measurement panel captions
    {Kept::Counted, 11, Rows::kGroups},                 // measurement panel files
    {Kept::Lines, 1, Rows::kGroups},                    // results file of the tasks
    {Kept::None, 0, Rows::ScopeSliderLinear},
    {Kept::Lines, 2, Rows::kGroups},                    // full menu, voltage reference
    {Kept::None, 0, Rows::ElectricalUnit},
    {Kept::Lines, 3, Rows::kGroups},                    // interface mode, saving defaults
    {Kept::None, 0, Rows::FileLevel},
    {Kept::Lines, 10, Rows::kGroups},                   // filter settings of the scope page
    {Kept::None, 0, Rows::ScopeFiltering},
    {Kept::Lines, 10, Rows::kGroups},                   // filter settings of the general page
};
static_assert(kMiddleParts[CLinkedMeasurements::kRun].kept == Kept::Linked, "the linked measurements' run");
constexpr SectionPart kTailParts[] = {
    {Kept::Lines, 9, Rows::kGroups},                    // counter, export precision, reports, levels display, tasks
    {Kept::None, 0, Rows::PressureGradient},
    {Kept::Lines, 3, Rows::kGroups},
};

template <size_t N, size_t L>
std::vector<std::vector<std::string>> defaultKeptLines(const SectionPart (&parts)[N], const char* const (&lines)[L])
{
    std::vector<std::vector<std::string>> kept(N);
    size_t at = 0;
    for (size_t i = 0; i < N; ++i)
        for (int k = 0; k < parts[i].defaults && at < L; ++k)
            kept[i].push_back(lines[at++]);
    return kept;
}

// A saved count or path list longer than this is a damaged file, not a list.
constexpr long long kMaxKeptCount = 100000;

constexpr const char* kDockProfile = "ToolbarReg_";
constexpr const char* kTempSetup = "temp\\temp";

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// One raw line (line end removed, CR too); false at the end of the stream.
bool readRawLine(std::istream& is, std::string& line)
{
    if (!std::getline(is, line))
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

// After a number the rest of its line (its line end) is still in the stream: positional raw
// reading starts on the next line.
void skipRestOfLine(std::istream& is)
{
    while (is.good()) {
        const int ch = is.peek();
        if (ch == '\n') {
            is.get();
            return;
        }
        if (ch != ' ' && ch != '\t' && ch != '\r')
            return;
        is.get();
    }
}

// The value of a kept line ("[key]", one separator, the value) as an integer; false when it holds
// none.
bool keptLineInt(const std::string& line, long long& value)
{
    const size_t close = line.find(']');
    if (close == std::string::npos)
        return false;
    const std::string text = close + 2 <= line.size() ? line.substr(close + 2) : std::string();
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(text.c_str(), &end, 10);
    return end != text.c_str() && errno == 0;
}

// One kept line, the rest of a number line before it skipped; the section ends at the stream's end.
std::string readKeptLine(std::istream& is)
{
    skipRestOfLine(is);
    std::string line;
    if (!readRawLine(is, line))
        throw InvalidConfigFileException();
    return line;
}

// A count line followed by that many lines.
void readCountedLines(std::istream& is, std::vector<std::string>& lines)
{
    lines.push_back(readKeptLine(is));
    long long count = 0;
    if (!keptLineInt(lines.back(), count) || count < 0 || count > kMaxKeptCount)
        throw InvalidConfigFileException();
    for (long long i = 0; i < count; ++i)
        lines.push_back(readKeptLine(is));
}

// The lines of one kept run into `kept`: fixed lines one by one (what was read before a failure
// stays), a run of its own length only whole.
void readKeptRun(std::istream& is, const SectionPart& part, std::vector<std::string>& kept)
{
    std::vector<std::string> lines;
    switch (part.kept) {
    case Kept::None:
        return;
    case Kept::Lines:
        kept.resize(static_cast<size_t>(part.defaults));
        for (std::string& line : kept)
            line = readKeptLine(is);
        return;
    case Kept::Wizard:
        // Its steps hold texts of several lines: it ends where the sound-card lines begin.
        skipRestOfLine(is);
        for (;;) {
            const std::streampos at = is.tellg();
            std::string line;
            if (!readRawLine(is, line))
                throw InvalidConfigFileException();
            if (startsWith(line, "[SCardExternalMixer]")) {
                is.seekg(at);
                break;
            }
            lines.push_back(std::move(line));
        }
        break;
    case Kept::Linked: {
        lines.push_back(readKeptLine(is));
        long long linked = 0;
        if (!keptLineInt(lines.back(), linked))
            throw InvalidConfigFileException();
        if (linked != 0)
            readCountedLines(is, lines);
        break;
    }
    case Kept::Counted:
        readCountedLines(is, lines);
        break;
    }
    kept = std::move(lines);
}

// The one setup-file writer the dock-state block needs beyond SetupLines: a value line whose key
// is a bracketed registry value name.
void writeValueLine(std::ostream& os, const std::string& name, uint32_t value)
{
    os << '[' << name << "]\t" << value << '\n';
}

// A floating bar placed over the main window's menu bar would hide the menus: it goes just below
// them instead, at the same left edge.
CRect belowMenuBar(const CRect& r, QMainWindow* main)
{
    const QWidget* menu = main ? main->menuBar() : nullptr;
    if (!menu || !main->isVisible())
        return r;
    const QPoint topLeft = menu->mapToGlobal(QPoint(0, 0));
    const QRect bar(topLeft, menu->size());
    const QRect placed(r.left, r.top, r.Width(), r.Height());
    if (!placed.intersects(bar))
        return r;
    const int down = bar.bottom() + 1 - r.top;
    return CRect(r.left, r.top + down, r.right, r.bottom + down);
}

// A floating bar over a docked bar or the menus would hide them: it goes down, at the same left
// edge, below each one it covers, as long as it stays inside the main window.
CRect clearOfBars(CRect r, QMainWindow* main, const std::vector<CControlBar*>& bars, const CControlBar* self)
{
    r = belowMenuBar(r, main);
    if (!main || !main->isVisible())
        return r;
    const QRect inside = main->frameGeometry();
    for (size_t pass = 0; pass <= bars.size(); ++pass) {
        bool moved = false;
        for (const CControlBar* other : bars) {
            if (other == self || !other->IsBarVisible() || other->IsFloating())
                continue;
            const CRect o = other->GetBarRect();
            if (!QRect(r.left, r.top, r.Width(), r.Height()).intersects(QRect(o.left, o.top, o.Width(), o.Height())))
                continue;
            CRect below = r;
            below.OffsetRect(0, o.bottom - r.top);
            if (below.bottom > inside.bottom())
                return r;
            r = below;
            moved = true;
        }
        if (!moved)
            break;
    }
    return r;
}

// A visible floating bar that covers a docked bar or the menus is moved clear of them.
void moveClearOfBars(CFrameWnd& frame, CControlBar* bar)
{
    if (!bar || !bar->IsBarVisible() || !bar->IsFloating())
        return;
    const CRect now = bar->GetBarRect();
    const CRect clear = clearOfBars(now, frame.GetMainWindow(), frame.GetControlBars(), bar);
    if (clear.top != now.top || clear.left != now.left)
        bar->GetDockWidget()->move(clear.left, clear.top);
}

CRect screenRect()
{
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect g = s->geometry();
        return CRect(0, 0, g.width(), g.height());
    }
    return CRect(0, 0, 1280, 1024);
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
    ON_COMMAND(32791, OnStartMeasurement)
    ON_COMMAND(32801, OnCancelMeasurement)
    ON_COMMAND(32982, OnTestLevels)
    ON_COMMAND(32789, OnSavingDefaults)
    ON_COMMAND(32846, OnImportMeasurement)
    ON_COMMAND(32806, OnToggleDeletePrevious)
    ON_UPDATE_COMMAND_UI(32806, OnUpdateToggleDeletePrevious)
    ON_COMMAND(32977, OnTogglePlotTypeToolbar)
    ON_UPDATE_COMMAND_UI(32977, OnUpdateTogglePlotTypeToolbar)
    ON_COMMAND(59392, OnToggleStandardToolbar)
    ON_COMMAND(33014, OnToggleLayoutBar)
    ON_UPDATE_COMMAND_UI(33014, OnUpdateLayoutBar)
    ON_COMMAND(33121, OnSaveAllUnsaved)
    ON_UPDATE_COMMAND_UI(59392, OnUpdateToggleStandardToolbar)
    ON_CBN_SELCHANGE(1028, OnChannelsChange)
    ON_CBN_SELCHANGE(1005, OnMeasureBarChange)
    ON_CBN_SELCHANGE(1007, OnMeasureBarChange)
    ON_CBN_SELCHANGE(1002, OnMeasureBarChange)
    ON_CBN_KILLFOCUS(1005, OnSettingChange)
    ON_CBN_KILLFOCUS(1002, OnSettingChange)
    ON_CBN_EDITCHANGE(1005, TakeMeasureBarValues)
    ON_CBN_EDITCHANGE(1002, TakeMeasureBarValues)
    ON_CBN_EDITCHANGE(1010, TakeMeasureBarValues)
    ON_CBN_SELCHANGE(1010, OnPreSendsChange)
    ON_CBN_SELCHANGE(1003, OnSettingChange)
    ON_BN_CLICKED(1011, OnSettingChange)
    ON_BN_CLICKED(1013, OnSettingChange)
    ON_BN_CLICKED(1014, OnSettingChange)
    ON_CBN_SELCHANGE(1029, OnEmphasisChange)
    ON_COMMAND(32779, OnSaveSetupFile)
    ON_COMMAND(33261, OnMeasPanelRemoveMeasurements)
    ON_COMMAND(33262, OnMeasPanelOptions)
    ON_COMMAND(33158, OnMeasurementSettings)
    ON_COMMAND(32781, OnSoundCardSettings)
    ON_COMMAND(33240, OnSystemDelay)
    ON_COMMAND(32803, OnLevels)
    ON_UPDATE_COMMAND_UI(32803, OnUpdateLevels)
    ON_COMMAND(32882, OnHardwareCalibration)
    ON_COMMAND(1200, OnCalibrateInput)
    ON_COMMAND(32989, OnAutoOutputVolume)
    ON_COMMAND(32990, OnAutoInputVolume)
    ON_COMMAND(33003, OnAdvancedSettings)
    ON_UPDATE_COMMAND_UI(33158, OnUpdateMeasurementSettings)
    ON_WM_CLOSE()

    // help, About, progress and warnings
    ON_COMMAND(32995, OnHelpTopics)
    ON_COMMAND(33007, OnStartupHelp)
    ON_WM_TIMER()

    // setup export and import, reports
    ON_COMMAND(33112, OnExportSetup)
    ON_COMMAND(33167, OnImportSetup)
    ON_COMMAND(32827, OnLoadSetup)
    ON_COMMAND(33009, OnStoreSetup)
    ON_COMMAND(33272, CreateReport)
    ON_COMMAND(33151, OnAirborneSettings)
    ON_UPDATE_COMMAND_UI(33151, OnUpdateAirborneSettings)
    ON_COMMAND(33268, OnImpactSettings)
    ON_UPDATE_COMMAND_UI(33268, OnUpdateImpactSettings)

    // the measurement wizard
    ON_COMMAND(33153, OnWizardStart)
    ON_COMMAND(33102, OnWizardEditor)
    ON_COMMAND(33283, OnConvertWizards)

    // conversion
    ON_COMMAND(32782, OnConvertMeasurements)

    // dialog bars
    ON_COMMAND_RANGE(33131, 33143, OnAxisRangeCommand)
    ON_UPDATE_COMMAND_UI_RANGE(33131, 33143, OnUpdateAxisRangeCommand)
    ON_COMMAND_RANGE(IDW_ZOOM, IDW_ZOOM, OnBarCheck)
    ON_UPDATE_COMMAND_UI(IDW_ZOOM, OnUpdateBarCheck)
    ON_COMMAND_RANGE(IDW_FREQRES, IDW_FREQRES, OnBarCheck)
    ON_UPDATE_COMMAND_UI(IDW_FREQRES, OnUpdateBarCheck)
    ON_COMMAND_RANGE(IDW_IMPSELECT, IDW_IMPSELECT, OnBarCheck)
    ON_UPDATE_COMMAND_UI(IDW_IMPSELECT, OnUpdateBarCheck)
    ON_COMMAND_RANGE(IDW_SETUP, IDW_SETUP, OnBarCheck)
    ON_UPDATE_COMMAND_UI(IDW_SETUP, OnUpdateBarCheck)
    ON_COMMAND_RANGE(IDW_MEASPANEL, IDW_MEASPANEL, OnBarCheck)
    ON_UPDATE_COMMAND_UI(IDW_MEASPANEL, OnUpdateBarCheck)
    ON_COMMAND_RANGE(IDW_TEELIST, IDW_TEELIST, OnBarCheck)
    ON_UPDATE_COMMAND_UI(IDW_TEELIST, OnUpdateBarCheck)
    ON_COMMAND(IDW_TEECOMMANDER, OnToggle3DPlotToolbar)
    ON_UPDATE_COMMAND_UI(IDW_TEECOMMANDER, OnUpdate3DPlotToolbar)

    // measurement tasks and setup shortcut keys
    ON_COMMAND(32814, OnMeasTasks)
    ON_COMMAND(33064, OnSetupShortcuts)
    ON_COMMAND(33073, OnSetupOptions)
    ON_COMMAND(33008, OnSetupsFolder)
    ON_COMMAND(33280, OnRestoreSetups)
    ON_COMMAND(33279, OnLoadSoundCard)
    ON_COMMAND(33029, OnFullMenu)
    ON_UPDATE_COMMAND_UI(33029, OnUpdateFullMenu)
    ON_COMMAND(33147, OnExportStimulus)
    ON_COMMAND(33169, OnToggleRefreshWithoutAsking)
    ON_UPDATE_COMMAND_UI(33169, OnUpdateToggleRefreshWithoutAsking)
    ON_COMMAND(32999, OnSinusoidSettings)
    ON_COMMAND_RANGE(33066, 33069, OnSetupKey)
    ON_COMMAND_RANGE(33071, 33071, OnSetupKey)
    ON_COMMAND_RANGE(34067, 34069, OnSetupKey)
    ON_COMMAND(33274, OnReportSettings)
    ON_COMMAND(33099, OnPrintAll)
    ON_COMMAND(33100, OnPrintPreviewAll)

    // measurement panel keys
    ON_COMMAND_RANGE(33213, 33222, OnMeasPanelToggleButton)
    ON_COMMAND_RANGE(33230, 33239, OnMeasPanelAssign)

END_MESSAGE_MAP()

CMainFrame::CMainFrame() : m_wndLog(this)
{
    m_nDisplayOverlaySettingsBeforePlot = ProfileStore::instance().GetProfileInt("Tavelo", "DisplayOverlaySettingsBeforePlot", 1);
    m_nAskToRefreshPlot = ProfileStore::instance().GetProfileInt("Tavelo", "AskToRefreshPlot", 1);
}

CMainFrame::~CMainFrame()
{
    // The MDI area may outlive the frame for a moment: its resizes no longer reach the frame.
    delete m_pAreaWatch.data();
    // Step windows close before the frame they belong to.
    m_wizard.Clear();
    if (CMeasBarSettings::Instance().GetMeasureBar() == &m_wndMeasureBar)
        CMeasBarSettings::Instance().SetMeasureBar(nullptr);
    if (s_barsOwner == this) {
        s_barsOwner = nullptr;
        CMeasBarSettings::Instance().SetSection(CMeasBarSettings::SelectionBar, nullptr);
    }
    // A run still going is cancelled before its window goes.
    if (m_pSequencer)
        m_pSequencer->StopMeasurement();
    m_pSequencer.reset();
    if (m_pRunWindow) {
        m_pRunWindow->DestroyWindow();
        m_pRunWindow.reset();
    }
    if (m_pSheet) {
        if (m_pSheet->IsOpen())
            m_pSheet->DestroyWindow();
        CMeasBarSettings::Instance().AttachSheet(nullptr);
        m_pSheet.reset();
    }
    if (m_setupSection)
        CMeasBarSettings::Instance().SetSection(CMeasBarSettings::LayoutAndMainFrame, nullptr);
    if (m_savingDefaultsSection)
        CMeasBarSettings::Instance().SetSection(CMeasBarSettings::SavingDefaults, nullptr);
    CloseMixerApps();
    m_placements.clear();
}

bool CMainFrame::Create()
{
    // The caption is the program's own; no document title is ever added to it.
    if (!LoadFrame(128, "Tavelo"))
        return false;
    // The setup files' reader and writer reach the window layout and this frame's section here.
    m_setupSection = std::make_unique<CMainFrameSetupSection>(*this);
    CMeasBarSettings::Instance().SetSection(CMeasBarSettings::LayoutAndMainFrame, m_setupSection.get());
    m_savingDefaults = std::make_unique<CSavingDefaults>();
    // The user's static or dynamic choice for folder and name outlives the program: the dialog
    // stores both modes in the profile, and every setup read below depends on them.
    m_savingDefaults->folderMode =
        ProfileStore::instance().GetProfileInt("Tavelo", "SaveMeasurementsFolderMode", 0) == 1 ? 1 : 0;
    m_savingDefaults->fileNameMode =
        ProfileStore::instance().GetProfileInt("Tavelo", "SaveMeasurementsFilenameMode", 1) == 0 ? 0 : 1;
    // A folder that cannot be made, or a counter past its stop, shows the dialog to the user.
    m_savingDefaults->showDialog = [this] {
        CSavingDefaultsDlg dlg(*m_savingDefaults, this);
        return dlg.DoModal() == IDOK;
    };
    m_savingDefaultsSection = std::make_unique<CSavingDefaultsSection>(*m_savingDefaults);
    CMeasBarSettings::Instance().SetSection(CMeasBarSettings::SavingDefaults, m_savingDefaultsSection.get());
    GetMeasTasksDlg();
    GetOptionsDlg();
    SetChildMenuResource(129);
    GetMainWindow()->resize(1024, 768);
    return OnCreate();
}

bool CMainFrame::OnCreate()
{
    // 2. status bar: six separators, then caps, num and scroll lock.
    static const unsigned indicators[] = {ID_SEPARATOR, ID_SEPARATOR, ID_SEPARATOR, ID_SEPARATOR, ID_SEPARATOR,
                                          ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
    if (!m_wndStatusBar.Create(this, AFX_IDW_STATUS_BAR) || !m_wndStatusBar.SetIndicators(indicators, 9))
        return false;
    // Panes 1 to 5 show the cursor readouts, a value and its unit ("x=12.900 Bark", "y=-243.67 dB"):
    // 80 pixels cut the unit. Panes 4 and 5 also show levels, "-100.00 dBFS" at the longest.
    for (int i = 1; i <= 5; ++i)
        m_wndStatusBar.SetPaneInfo(i, ID_SEPARATOR, SBPS_NOBORDERS,
                                   std::max(CShellPlotViewHost::ReadoutPaneWidth(m_wndStatusBar),
                                            m_wndStatusBar.GetTextWidth(i, "-100.00 dBFS")));
    // 3. docking on every side.
    EnableDocking(CBRS_ALIGN_ANY);
    const unsigned toolStyle = CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;
    // The toolbars' standard pictures come from Debian's Breeze theme, whatever the desktop uses.
    CToolBar::UseIconTheme("breeze");
    // 5. the five standard toolbars; the fourth is the one in use.
    for (int i = 0; i < 5; ++i)
        if (!m_wndStandard[i].CreateEx(this, toolStyle, IDW_STANDARD_FIRST + i) || !m_wndStandard[i].LoadToolBar(273 + i))
            return false;
    m_pCurStandardToolbar = &m_wndStandard[3];
    // 6. the plot-type toolbars: time, frequency, phase, waterfall.
    static const int plotTypeResources[] = {269, 270, 271, 566};
    for (int i = 0; i < 4; ++i)
        if (!m_wndPlotType[i].CreateEx(this, toolStyle, IDW_PLOTTYPE_FIRST + i) ||
            !m_wndPlotType[i].LoadToolBar(plotTypeResources[i]))
            return false;
    // 7. the layout toolbar.
    if (!m_wndLayoutBar.CreateEx(this, toolStyle, IDW_LAYOUT) || !m_wndLayoutBar.LoadToolBar(266))
        return false;
    RecalcLayout();
    // 8. titles, all hidden.
    for (CToolBar& bar : m_wndStandard)
        bar.SetBarTitle("Standard Toolbar");
    m_wndLayoutBar.SetBarTitle("Layout Toolbar");
    static const char* const plotTypeTitles[] = {"Plot Type Toolbar (Time)", "Plot Type Toolbar (Frequency)",
                                                 "Plot Type Toolbar (Phase)", "Plot Type Toolbar (Waterfall)"};
    for (int i = 0; i < 4; ++i)
        m_wndPlotType[i].SetBarTitle(plotTypeTitles[i]);
    for (CControlBar* bar : GetControlBars())
        ShowControlBar(bar, false, true);
    // 9. dockable and floated.
    for (CComboToolBar& bar : m_wndPlotType) {
        bar.EnableDocking(CBRS_ALIGN_ANY);
        FloatBarAtRandomPoint(&bar, CBRS_ALIGN_TOP);
    }
    for (CToolBar& bar : m_wndStandard) {
        bar.EnableDocking(CBRS_ALIGN_ANY);
        FloatBarAtRandomPoint(&bar, CBRS_ALIGN_TOP);
    }
    m_wndLayoutBar.EnableDocking(CBRS_ALIGN_ANY);
    FloatBarAtRandomPoint(&m_wndLayoutBar, CBRS_ALIGN_TOP);
    RecalcLayout();
    // 10. the reference combo box of the frequency, phase and waterfall toolbars.
    for (int i = 1; i < 4; ++i)
        m_wndPlotType[i].CreateCombo(33104, 100);
    // 11. the dialog bars.
    struct BarDef {
        CDialogBar* bar;
        int templateId;
        int barId;
        unsigned docking;
        const char* title;
    };
    const BarDef bars[] = {
        {&m_wndZoomBar, 256, IDW_ZOOM, CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM, "Plot Toolbar"},
        {&m_wndMeasPanel, 546, IDW_MEASPANEL, CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM, "Measurement Panel"},
        {&m_wndSetupBar, 258, IDW_SETUP, CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM, "Setups"},
        {&m_wndTeeListBar, 289, IDW_TEELIST, 0, "List of Curves in Active Plot"},
        {&m_wndTeeCommanderBar, 474, IDW_TEECOMMANDER, 0, "3D Plot Toolbar"},
        {&m_wndFreqResBar, 270, IDW_FREQRES, CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM, "Time Window Toolbar"},
        {&m_wndImpSelectBar, 272, IDW_IMPSELECT, CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM, "Measurement Selection"},
        {&m_wndMeasureBar, 110, IDW_MEASUREBAR, CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM, "Measurement Settings"},
    };
    // A plot window's bars belong to its setup: made or closed, they change its " *".
    CInitDialogBar::SetupModifiedCheck() = [](CView* view) {
        if (auto* plot = dynamic_cast<PlotViewServices*>(view))
            plot->CheckSetupModified();
    };
    for (const BarDef& d : bars) {
        const bool made = d.bar->Create(this, d.templateId, CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_HIDE_INPLACE, d.barId);
        if (!made && d.barId != IDW_TEECOMMANDER)
            return false;
        if (!made)
            continue;
        d.bar->SetBarTitle(d.title);
        d.bar->EnableDocking(d.docking);
        if (d.barId != IDW_MEASUREBAR)
            ShowControlBar(d.bar, false, true);
    }
    m_bMeasureBarCreated = true;
    s_barsOwner = this;
    // The selection bar writes and reads its own lines of the measurement setup.
    CMeasBarSettings::Instance().SetSection(CMeasBarSettings::SelectionBar, &m_wndImpSelectBar);
    m_wndZoomBar.onMaximised = [this] { m_wndImpSelectBar.UpdateCombos(); };
    // The selection bar's same-measurement and mode switches are part of the measurement setup.
    m_wndImpSelectBar.onSetupChanged = [this] { UpdateSetupModified(); };
    WireSetupBar();
    WireMeasPanel();
    // 12. floated at random places; the chart bars at fixed points.
    const CRect main = GetMainWindowRect();
    for (CDialogBar* bar : {&m_wndMeasureBar, static_cast<CDialogBar*>(&m_wndZoomBar), static_cast<CDialogBar*>(&m_wndImpSelectBar),
                            static_cast<CDialogBar*>(&m_wndFreqResBar), static_cast<CDialogBar*>(&m_wndSetupBar),
                            static_cast<CDialogBar*>(&m_wndTeeListBar), static_cast<CDialogBar*>(&m_wndMeasPanel)}) {
        FloatBarAtRandomPoint(bar, CBRS_ALIGN_TOP);
        RecalcLayout();
    }
    FloatControlBar(&m_wndTeeCommanderBar, CPoint{main.left + 100, main.top + 100}, CBRS_ALIGN_TOP);
    RecalcLayout();
    FloatControlBar(&m_wndTeeListBar, CPoint{main.left + 100, main.top + 150}, CBRS_ALIGN_TOP);
    RecalcLayout();
    // 13. the measure bar's lists.
    auto combo = [this](int id) { return static_cast<CComboBox*>(m_wndMeasureBar.GetDlgItem(id)); };
    if (CComboBox* c = combo(1010))
        c->SetCurSel(0);
    if (CComboBox* c = combo(1005)) {
        for (int order = 11; order <= 20; ++order)
            c->AddString(std::to_string(order).c_str());
        c->SetCurSel(c->FindStringExact(-1, "14"));
    }
    if (CComboBox* c = combo(1002)) {
        for (int n = 1; n <= 1024; n *= 2)
            c->AddString(std::to_string(n).c_str());
        c->SetCurSel(8);
    }
    // Like the channels below, the field shows its one entry: a blank Fs would read as none.
    if (CComboBox* c = combo(1007)) {
        c->AddString("Not used, see Measurement->Settings...");
        c->SetCurSel(0);
    }
    if (CComboBox* c = combo(1003)) {
        c->AddString("A");
        c->AddString("B");
        c->SelectString(-1, "A");
    }
    // The template holds one entry: it shows, so the field is not blank.
    if (CComboBox* c = combo(1028))
        c->SetCurSel(0);
    // The switches carry words where pictures would stand; the prompts say what they switch.
    const std::pair<int, const char*> prompts[] = {{1011, "Measurement System Correction"},
                                                   {1013, "Use Pre-emphasis (pre-filtering)"},
                                                   {1014, "Use De-emphasis (post-filtering)"},
                                                   {1029, "Type of emphasis (filtering)"}};
    for (const auto& [id, prompt] : prompts)
        if (CWnd* w = m_wndMeasureBar.GetDlgItem(id); w && w->GetSafeHwnd())
            w->GetSafeHwnd()->setToolTip(QString::fromUtf8(prompt));
    CMeasBarSettings::Instance().SetMeasureBar(&m_wndMeasureBar);
    ShowControlBar(&m_wndMeasureBar, false, true);
    FillEmphasisFilterCombo();
    // 14. drop-down widths follow the widest entry. The fields do too, so that no entry shows
    // cut off; the fields a count is typed into keep room for a few digits more than their
    // entries, and the emphasis list room for a name before the folder holds any.
    const std::pair<int, int> typedRoom[] = {{1028, 0}, {1007, 0}, {1005, 4}, {1003, 0}, {1002, 5}, {1010, 4}, {1029, 10}};
    for (const auto& [id, characters] : typedRoom) {
        if (CComboBox* c = combo(id)) {
            c->SetDroppedWidth(GetComboMaxTextWidth(c));
            if (auto* box = qobject_cast<QComboBox*>(c->GetSafeHwnd())) {
                box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
                box->setMinimumContentsLength(characters);
            }
        }
    }
    // 17. the measure bar stays hidden until a setup shows it.
    ShowControlBar(&m_wndMeasureBar, false, false);
    return true;
}

void CMainFrame::OnChildDestroyed(CMDIChildWnd*)
{
    // A document whose last window closed closes too; checked once the closing has finished.
    QTimer::singleShot(0, m_hWnd, [] {
        if (CTaveloApp* app = CTaveloApp::Get())
            app->CloseMainDocumentWithoutWindows();
    });
}

// ---- bars ---------------------------------------------------------------------------------------

CToolBar* CMainFrame::GetPlotTypeToolbar()
{
    return m_pCurPlotTypeToolbar ? m_pCurPlotTypeToolbar : &m_wndPlotType[0];
}

void CMainFrame::ShowPlotTypeToolbar()
{
    CTaveloApp* app = CTaveloApp::Get();
    auto* view = app ? dynamic_cast<CTaveloView*>(app->GetActiveView()) : nullptr;
    if (!view || !m_hWnd)
        return;
    const int type = view->GetPlotType(view->Plots().GetActiveIndex());
    const int index = type == 4 ? 1 : (type == 5 || type == 6) ? 2 : type == 7 ? 3 : 0;
    CToolBar* next = &m_wndPlotType[index];
    CToolBar* last = m_pCurPlotTypeToolbar ? m_pCurPlotTypeToolbar : &m_wndPlotType[1];
    // The toolbar the user sees is the one whose place and state the next one takes.
    for (CComboToolBar& bar : m_wndPlotType)
        if (bar.IsBarVisible())
            last = &bar;
    const bool lastVisible = last->IsBarVisible();
    if (next != last) {
        const bool visible = last->IsBarVisible();
        const bool floating = last->IsFloating();
        const CRect where = last->GetBarRect();
        const CRect main = GetMainWindowRect();
        for (CComboToolBar& bar : m_wndPlotType)
            ShowControlBar(&bar, false, false);
        // The user finds the buttons where the last toolbar was. A hidden one covers nothing: it
        // takes that very place, which the setup records, instead of one clear of the bars.
        if (floating) {
            const CRect placed = visible ? clearOfBars(where, GetMainWindow(), GetControlBars(), last) : where;
            FloatControlBar(next, CPoint(placed.left, placed.top), CBRS_ALIGN_TOP);
        } else if (next->GetDockWidget()) {
            const bool lower = where.top > main.top + main.Height() / 2;
            DockControlBar(next, lower ? AFX_IDW_DOCKBAR_BOTTOM : AFX_IDW_DOCKBAR_TOP, &where);
        }
        ShowControlBar(next, visible, false);
        // The toolbars were floated at start, before they had their reference lists: shown now,
        // the new one takes the room its buttons need, none of them hidden behind the overflow.
        if (visible && next->IsFloating())
            next->GetDockWidget()->adjustSize();
        // Wider than the last one, it may reach a docked bar the last one left free.
        moveClearOfBars(*this, next);
    }
    // The reference combo of a frequency toolbar shows the window's reference among the channels.
    if (type >= 4 && type <= 7 && lastVisible)
        FillReferenceCombo(*view, m_wndPlotType[index]);
    m_pCurPlotTypeToolbar = next;
}

void CMainFrame::KeepPlotTypeToolbarsTogether()
{
    // The four plot-type toolbars take turns as one bar, and the setup records one place for it;
    // the dock state records each. The ones not in use wait hidden where the one in use is, so
    // that whichever the next start reads the place into, and whichever the plot type then
    // brings, every toolbar comes back where it was.
    CToolBar* current = GetPlotTypeToolbar();
    if (!current->GetDockWidget())
        return;
    const CRect where = current->GetBarRect();
    for (CComboToolBar& bar : m_wndPlotType) {
        if (&bar == current || bar.IsBarVisible() || !bar.GetDockWidget())
            continue;
        const CRect now = bar.GetBarRect();
        if (!bar.IsFloating() || now.left != where.left || now.top != where.top)
            FloatControlBar(&bar, CPoint(where.left, where.top), CBRS_ALIGN_TOP);
    }
}

void CMainFrame::FillReferenceCombo(CTaveloView& view, CComboToolBar& bar)
{
    CComboBox* combo = bar.GetComboBox();
    if (!combo)
        return;
    const FreqDomainSettings& fd = view.m_settings.freqDomain;
    if (fd.divisionMeasurementFromFile != 0) {
        FreeMeasurementComboItems(combo);
        combo->ResetContent();
        const CString shown = CFilePath(fd.referenceMeasFilename.c_str()).GetShortDisplayPath(1, true) + " (file)";
        combo->SetCurSel(combo->AddString(shown.c_str()));
    } else {
        FillMeasurementCombo(combo, view.GetTaveloDoc());
        const CChannelRef ref = view.GetFreqReference();
        SelectMeasurementInCombo(combo, const_cast<CMeasurement*>(view.DataAccess().GetReferenceMeasurement()),
                                 ref.channel);
    }
    combo->SetDroppedWidth(GetComboMaxTextWidth(combo));
}

CChannelRef* CMainFrame::GetSelectedReferenceItem()
{
    for (CComboToolBar& bar : m_wndPlotType)
        if (&bar == m_pCurPlotTypeToolbar)
            return GetSelectedMeasurementItem(bar.GetComboBox());
    return nullptr;
}

void CMainFrame::FloatBarAtRandomPoint(CControlBar* bar, unsigned style)
{
    if (!bar || !bar->GetDockWidget())
        return;
    // Any point inside the window serves until a setup places the bar. Drawn from the bar's own
    // sequence, a bar comes to the same point at every start whatever was floated before it,
    // so a setup stored with the bar hidden reads back unchanged after a restart.
    std::mt19937 random(12345u + static_cast<unsigned>(bar->GetBarID()));
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    CRect r = GetMainWindowRect();
    r.DeflateRect(20, 20);
    const QSize size = bar->GetDockWidget()->sizeHint();
    // Kept inside the main window: the bar's size is taken off the range of the corner.
    const int spanX = std::max(0, r.Width() - size.width());
    const int spanY = std::max(0, r.Height() - size.height());
    const int x = r.left + TruncToInt(unit(random) * spanX);
    const int y = r.top + TruncToInt(unit(random) * spanY);
    FloatControlBar(bar, CPoint{x, y}, style);
}

void CMainFrame::ShowStandardToolbar(bool fifth)
{
    bool anyVisible = false;
    if (m_pCurStandardToolbar)
        for (CToolBar& bar : m_wndStandard)
            anyVisible = anyVisible || bar.IsBarVisible();
    m_pCurStandardToolbar = &m_wndStandard[fifth ? 4 : 3];
    for (CToolBar& bar : m_wndStandard) {
        if (&bar == m_pCurStandardToolbar)
            continue;
        FloatBarAtRandomPoint(&bar, CBRS_ALIGN_TOP);
        ShowControlBar(&bar, false, false);
        RecalcLayout();
    }
    ShowControlBar(m_pCurStandardToolbar, anyVisible, false);
}

void CMainFrame::EnableMeasureBar(bool enable)
{
    m_wndMeasureBar.EnableWindow(enable);
    for (int id : {1028, 1005, 1007, 1002, 1010, 1003, 1011, 1013, 1014, 1029})
        if (CWnd* w = m_wndMeasureBar.GetDlgItem(id))
            w->EnableWindow(enable);
}

bool CMainFrame::SelectMeasurementFiles(std::vector<CString>& paths, bool& deconvolve)
{
    COpenPlotDlg dlg(true, nullptr, nullptr,
                     OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER | OFN_ENABLETEMPLATE,
                     "Supported Files (*.tvx,*.tvt,*.wav,*.tim,*.txt)|*.tvx;*.tvt;*.wav;*.tim;*.txt;*.sdf|"
                     "Tavelo Binary Files (*.tvx)|*.tvx|Tavelo Text Files (*.tvt)|*.tvt|16-bit WAV Files (*.wav)|*.wav|"
                     "MLSSA Files (*.tim)|*.tim|Text Files (*.txt)|*.txt||",
                     this);
    dlg.m_ofn.nMaxFile = 100000;
    dlg.m_ofn.lpTemplateName = COpenPlotDlg::IDD;
    dlg.m_bPerformDeconvolution = deconvolve;
    CTaveloApp* app = CTaveloApp::Get();
    // A stored Windows drive root (the old default) names no folder here: the last open folder
    // serves instead.
    CString folder = ProfileStore::instance().GetProfileString("Tavelo", "FileOpenDirectory", "");
    if (folder.IsEmpty() || folder.CompareNoCase("c:\\") == 0)
        folder = app ? app->m_strLastOpenFolder : CString();
    dlg.m_ofn.lpstrInitialDir = app ? app->ExpandSetupsMacro(folder) : folder;
    if (dlg.DoModal() != IDOK)
        return false;
    deconvolve = dlg.m_bPerformDeconvolution;
    const std::vector<CString>& chosen = dlg.GetPathNames();
    paths.insert(paths.end(), chosen.begin(), chosen.end());
    if (!chosen.empty()) {
        const CString& first = chosen.front();
        const int slash = first.ReverseFind('/');
        const CString firstFolder = slash >= 0 ? first.Left(slash + 1) : CString();
        ProfileStore::instance().WriteProfileString("Tavelo", "FileOpenDirectory", firstFolder.c_str());
        if (app)
            app->m_strLastOpenFolder = firstFolder;
    }
    return true;
}

void CMainFrame::ShowSheetValuesInMeasureBar()
{
    if (!m_bMeasureBarCreated)
        return;
    ShowMlsInMeasureBar(CMeasBarSettings::Instance().Sheet().mls);
    // The setup's filter among the ones the folder holds now.
    FillEmphasisFilterCombo();
    // A docked bar keeps the width it docked with: it takes the width of its lists as they are
    // filled now.
    m_wndMeasureBar.FitToContents();
}

void CMainFrame::ShowMlsInMeasureBar(const MeasSheetValues::Mls& mls)
{
    if (!m_bMeasureBarCreated)
        return;
    auto combo = [this](int id) { return static_cast<CComboBox*>(m_wndMeasureBar.GetDlgItem(id)); };
    auto show = [&](int id, const CString& text) {
        CComboBox* c = combo(id);
        if (!c || text.IsEmpty())
            return;
        const int index = c->FindStringExact(-1, text.c_str());
        if (index >= 0)
            c->SetCurSel(index);
        else
            c->SetWindowText(text.c_str());
    };
    show(1005, mls.order);
    show(1002, mls.averages);
    show(1010, mls.preSends);
    // The sequence stays chosen (a setup is written only with A or B selected).
    if (CComboBox* c = combo(1003); c && (mls.type == 0 || mls.type == 1))
        c->SetCurSel(mls.type);
}

void CMainFrame::EnableMeasureBarControls(bool enable)
{
    if (!m_bMeasureBarCreated)
        return;
    // The correction and emphasis controls keep their state when enabling: the settings decide.
    static const int disableIds[] = {1028, 1005, 1007, 1002, 1010, 1003, 1011, 1013, 1014, 1029, 1008, 1012, 1006};
    static const int enableIds[] = {1028, 1005, 1007, 1002, 1010, 1003, 1008, 1006, 1012};
    if (enable) {
        for (int id : enableIds)
            if (CWnd* w = m_wndMeasureBar.GetDlgItem(id))
                w->EnableWindow(true);
    } else {
        for (int id : disableIds)
            if (CWnd* w = m_wndMeasureBar.GetDlgItem(id))
                w->EnableWindow(false);
    }
}

CRect CMainFrame::GetMainWindowRect() const
{
    if (!m_hWnd)
        return {};
    const QRect g = m_hWnd->frameGeometry();
    return CRect(g.left(), g.top(), g.left() + g.width(), g.top() + g.height());
}

// ---- the main-frame section ---------------------------------------------------------------------------

void CMainFrame::WriteBarPosition(std::ostream& os, CControlBar* bar, const char* prefix, const CRect& mainRect)
{
    CRect r;
    bool floating = false, visible = false;
    if (bar) {
        r = bar->GetBarRect();
        floating = bar->IsFloating();
        visible = bar->IsBarVisible();
    }
    const std::string p(prefix);
    os << '[' << p << "_Top]\t" << SaturatingSub(r.top, mainRect.top) << '\n' << std::flush;
    os << '[' << p << "_Left]\t" << SaturatingSub(r.left, mainRect.left) << '\n' << std::flush;
    os << '[' << p << "_IsFloating]\t" << (floating ? 1 : 0) << '\n' << std::flush;
    os << '[' << p << "_IsVisible]\t" << (visible ? 1 : 0) << '\n' << std::flush;
}

bool CMainFrame::WriteMeasSetup(std::ostream& os)
{
    WriteSetupInt("ToolbarCount", 11, os);
    KeepPlotTypeToolbarsTogether();
    const CRect main = GetMainWindowRect();
    WriteBarPosition(os, m_pCurStandardToolbar, "ToolBar", main);
    WriteBarPosition(os, &m_wndFreqResBar, "FreqResDlgBar", main);
    WriteBarPosition(os, GetPlotTypeToolbar(), "PlotTypeToolBar", main);
    WriteBarPosition(os, &m_wndImpSelectBar, "ImpSelDlgBar", main);
    WriteBarPosition(os, &m_wndMeasureBar, "MeasuringBar", main);
    WriteBarPosition(os, &m_wndSetupBar, "SetupDlgBar", main);
    WriteBarPosition(os, &m_wndZoomBar, "ZoomDlgBar", main);
    WriteBarPosition(os, &m_wndTeeListBar, "TeeListBoxDlgBar", main);
    // The levels window's place: where it is, or where it was when it was last closed.
    int levelsLeft = 0, levelsTop = 0;
    CLevelsWindow::Instance().GetScreenPlace(levelsLeft, levelsTop);
    os << "[MeasuringStatus_Top]\t" << levelsTop << '\n' << std::flush;
    os << "[MeasuringStatus_Left]\t" << levelsLeft << '\n' << std::flush;
    WriteBarPosition(os, &m_wndTeeCommanderBar, "TeeCommanderDlgBar", main);
    WriteBarPosition(os, &m_wndLayoutBar, "LayoutBar", main);
    WriteBarPosition(os, &m_wndMeasPanel, "SnapshotsDlgBar", main);
    EnsureKeptLines();
    FiltersToKeptLines();
    // Only a file lists the measurements: a copy of the state kept in memory asks nothing.
    if (CMeasBarSettings::Instance().writingFile) {
        CTaveloApp* app = CTaveloApp::Get();
        CLinkedMeasurements::Fill(m_keptMiddle[CLinkedMeasurements::kRun], app ? app->GetMainDocument() : nullptr);
    }
    ampGainStepsToKeptLines(m_keptMiddle[kGainStepFilesRun]);
    OwnersToKeptLines();
    const MeasSheetValues& sheet = CMeasBarSettings::Instance().Sheet();
    auto writeParts = [&](const auto& parts, const std::vector<std::vector<std::string>>& kept) {
        for (size_t i = 0; i < std::size(parts); ++i) {
            if (parts[i].kept == Kept::None)
                CMeasSheetSetupRows::Write(parts[i].group, sheet, os);
            else
                for (const std::string& line : kept[i])
                    os << line << '\n';
        }
    };
    {
        // The wizard's section stands first among the kept runs; it writes its own lines.
        CMeasBarSettings& settings = CMeasBarSettings::Instance();
        std::ostringstream wizard;
        WizardFiles files;
        files.setupName = settings.setupName;
        files.temporary = settings.writingTemporary;
        files.writeFiles = settings.writingFile;
        const bool wizardOk = m_wizard.Write(wizard, files);
        std::vector<std::string> lines;
        std::istringstream split(wizard.str());
        for (std::string l; std::getline(split, l);)
            lines.push_back(l);
        m_keptMiddle[0] = std::move(lines);
        // A language file that failed keeps the old setup file: the two must stay a pair.
        if (!wizardOk)
            os.setstate(std::ios::failbit);
    }
    StoreMeasPanelLines();
    writeParts(kMiddleParts, m_keptMiddle);
    WriteSetupInt("UseSequenceWindowPos", 1, os);
    const CRect client = GetClientAreaRect();
    WriteSetupString("MainWindowRect",
                     CString::Formatted("%d\t%d\t%d\t%d", client.left, client.top, client.right, client.bottom), os);
    WriteDockState(os);
    writeParts(kTailParts, m_keptTail);
    // The temporary copies of the open windows' post-processing setups, for the next start; a
    // copy of the state kept in memory (before a read) leaves the record of the last file alone.
    if (!CMeasBarSettings::Instance().writingFile)
        return !os.bad();
    CString names;
    if (CTaveloApp* app = CTaveloApp::Get()) {
        for (CMDIChildWnd* frame : app->GetMainDocumentFrames()) {
            if (const auto* view = dynamic_cast<const CTaveloView*>(frame->GetActiveView())) {
                if (!names.IsEmpty())
                    names += "|";
                names += view->m_strTempSetupName;
            }
        }
    }
    ProfileStore::instance().WriteProfileString("Tavelo", "OpenTempOnStartup", names.c_str());
    return !os.bad();
}

namespace {
namespace TAVELO_UNITY_ID {
// The kept run that starts with the four export lines ("IncludeHeader" ... "MergeWindows").
constexpr size_t kExportRun = 9;
// The tail run whose second line is "ExportPrecision".
constexpr size_t kPrecisionRun = 0, kPrecisionLine = 1;
// The runs of the sheet's two filter choices: the Scope page's and the user-defined emphasis'.
constexpr size_t kScopeFilterRun = 18;
constexpr size_t kGeneralFilterRun = 20;
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

void CMainFrame::KeptLinesToFilters()
{
    MeasSheetValues& sheet = CMeasBarSettings::Instance().Sheet();
    for (const auto& [run, filter] : {std::pair{kScopeFilterRun, &sheet.scope.filter},
                                      std::pair{kGeneralFilterRun, &sheet.general.filter}}) {
        std::string text;
        for (const std::string& line : m_keptMiddle[run])
            text += line + "\n";
        std::istringstream is(text);
        // A block that does not read whole leaves the choice at the setup's defaults.
        *filter = MeasSheetValues::DefaultFilter();
        PostProcSetupFile::FilterTable(*filter).Read(is);
    }
}


void CMainFrame::FiltersToKeptLines()
{
    MeasSheetValues& sheet = CMeasBarSettings::Instance().Sheet();
    for (const auto& [run, filter] : {std::pair{kScopeFilterRun, &sheet.scope.filter},
                                      std::pair{kGeneralFilterRun, &sheet.general.filter}}) {
        std::ostringstream os;
        PostProcSetupFile::FilterTable(*filter).Write(os);
        std::istringstream lines(os.str());
        std::vector<std::string>& kept = m_keptMiddle[run];
        kept.clear();
        for (std::string line; std::getline(lines, line);)
            kept.push_back(line);
    }
}

CDataExportOptions CMainFrame::GetExportOptions()
{
    EnsureKeptLines();
    CDataExportOptions options;
    std::string text;
    for (size_t i = 0; i < 4 && i < m_keptMiddle[kExportRun].size(); ++i)
        text += m_keptMiddle[kExportRun][i] + "\n";
    std::istringstream is(text);
    options.ReadSetup(is);
    // The digits travel apart from the four choices, on their own line near the end.
    const std::vector<std::string>& tail = m_keptTail[kPrecisionRun];
    if (kPrecisionLine < tail.size() && startsWith(tail[kPrecisionLine], "[ExportPrecision]\t"))
        options.digits = CDataExportOptions::DigitsFromText(CString(tail[kPrecisionLine].substr(18)));
    options.numberFormat = m_nExportNumberFormat;
    return options;
}

void CMainFrame::SetExportOptions(const CDataExportOptions& options)
{
    EnsureKeptLines();
    std::ostringstream os;
    options.WriteSetup(os);
    std::istringstream lines(os.str());
    std::vector<std::string>& run = m_keptMiddle[kExportRun];
    std::string line;
    for (size_t i = 0; i < run.size() && i < 4 && std::getline(lines, line); ++i)
        run[i] = line;
    std::vector<std::string>& tail = m_keptTail[kPrecisionRun];
    if (kPrecisionLine < tail.size() && startsWith(tail[kPrecisionLine], "[ExportPrecision]\t"))
        tail[kPrecisionLine] = "[ExportPrecision]\t" + std::to_string(CDataExportOptions::DigitsFromText(CString::Formatted("%d", options.digits)));
    m_nExportNumberFormat = options.numberFormat >= 0 && options.numberFormat <= 2 ? options.numberFormat : 0;
}

void CMainFrame::EnsureKeptLines()
{
    static_assert(std::size(kDefaultMiddle) == 69 && std::size(kDefaultTail) == 12, "kept runs and their defaults differ");
    if (m_keptMiddle.empty())
        m_keptMiddle = defaultKeptLines(kMiddleParts, kDefaultMiddle);
    if (m_keptTail.empty())
        m_keptTail = defaultKeptLines(kTailParts, kDefaultTail);
}

bool CMainFrame::ReadMeasSetup(std::istream& is, bool applyBars, bool hardwareApplied, bool loadHardwareSettings)
{
    m_strClientRect = "";
    m_nWindowLayoutMode = 0;
    // What an older file lacks takes the defaults, not what the setup before it held.
    m_keptMiddle.clear();
    m_keptTail.clear();
    EnsureKeptLines();
    MeasSheetValues& sheet = CMeasBarSettings::Instance().Sheet();
    CMeasSheetSetupRows::ReadConditions conditions;
    conditions.loadHardwareSettings = loadHardwareSettings;
    conditions.hardwareApplied = hardwareApplied;
    CMeasSheetSetupRows::SetDefaultsBeforeRead(sheet, conditions);
    auto readParts = [&](const auto& parts, std::vector<std::vector<std::string>>& kept) {
        for (size_t i = 0; i < std::size(parts); ++i) {
            if (parts[i].kept == Kept::None)
                CMeasSheetSetupRows::Read(parts[i].group, sheet, is, conditions);
            else
                readKeptRun(is, parts[i], kept[i]);
        }
    };
    bool ok = true;
    try {
        ReadBarPositions(is, applyBars, applyBars);
        readParts(kMiddleParts, m_keptMiddle);
        LoadMeasPanelLines();
        m_nWindowLayoutMode = ReadNextSetupInt(is);
        m_strClientRect = ReadNextSetupString(is);
        ReadDockState(is, false);
        readParts(kTailParts, m_keptTail);
        is.clear(is.rdstate() & ~std::ios::failbit & ~std::ios::eofbit);
    } catch (const InvalidConfigFileException&) {
        // What was read stays; the tasks do not run their program before measuring.
        for (std::string& line : m_keptTail.front())
            if (startsWith(line, "[PreRunExeFlag]"))
                line = "[PreRunExeFlag]\t0";
        CMeasSheetSetupRows::OnReadFailed(sheet);
        ok = false;
    }
    // The wizard reads its own lines (a restored snapshot leaves the emptied wizard as it is).
    if (!CMeasBarSettings::Instance().IsRestoring()) {
        std::string section;
        for (std::string line : m_keptMiddle[0]) {
            while (!line.empty() && line.back() == '\r')
                line.pop_back();
            section += line + "\n";
        }
        std::istringstream wizard(section);
        WizardFiles files;
        files.setupName = CMeasBarSettings::Instance().loadingName;
        files.temporary = m_bTempSetupRead;
        files.ensureFiles = CMeasBarSettings::Instance().wizardFilesFlag;
        m_wizard.Read(wizard, files);
    }
    KeptLinesToFilters();
    {
        // The setup's measurements come back, but not while a window brings its own setup, nor
        // for the setup the start reads before it knows which one it loads.
        const std::vector<std::string>& linked = m_keptMiddle[CLinkedMeasurements::kRun];
        CTaveloApp* app = CTaveloApp::Get();
        if (!CMeasBarSettings::Instance().activating && !m_bStartupSetup && app)
            CLinkedMeasurements::Reopen(linked, app->GetMainDocument());
    }
    keptLinesToAmpGainSteps(m_keptMiddle[kGainStepFilesRun]);
    KeptLinesToOwners(hardwareApplied);
    // The sheet and the measure bar show what the setup measures with.
    if (m_pSheet && m_pSheet->IsOpen())
        m_pSheet->ShowStoredValues();
    ShowSheetValuesInMeasureBar();
    return ok;
}

void CMainFrame::ReadBarPositions(std::istream& is, bool apply, bool redock)
{
    TidyDockBars();
    const CRect main = GetMainWindowRect();
    const CRect screen = screenRect();
    m_layout.Reset();
    const int count = ReadNextSetupInt(is);
    ReadBarPosition(is, m_pCurStandardToolbar, main, screen, apply);
    ReadBarPosition(is, &m_wndFreqResBar, main, screen, apply);
    CToolBar* plotType = GetPlotTypeToolbar();
    ReadBarPosition(is, plotType, main, screen, apply);
    m_pCurPlotTypeToolbar = plotType;
    ReadBarPosition(is, &m_wndImpSelectBar, main, screen, apply);
    ReadBarPosition(is, &m_wndMeasureBar, main, screen, apply);
    ReadBarPosition(is, &m_wndSetupBar, main, screen, apply);
    ReadBarPosition(is, &m_wndZoomBar, main, screen, apply);
    ReadBarPosition(is, &m_wndTeeListBar, main, screen, apply);
    const int levelsTop = ReadNextSetupInt(is);
    const int levelsLeft = ReadNextSetupInt(is);
    // Older files hold 8, 9 or 10 bars; any other count reads all eleven, then drops extras.
    if (count != 8)
        ReadBarPosition(is, &m_wndTeeCommanderBar, main, screen, apply);
    if (count != 8 && count != 9)
        ReadBarPosition(is, &m_wndLayoutBar, main, screen, apply);
    if (count != 8 && count != 9 && count != 10)
        ReadBarPosition(is, &m_wndMeasPanel, main, screen, apply);
    // Extra records are read and dropped; a huge count ends with the stream.
    for (long long i = 11; i < count; ++i)
        ReadBarPosition(is, nullptr, main, screen, false);
    if (redock) {
        m_layout.SortByLeft();
        if (apply) {
            TidyDockBars();
            for (const CControlBarLayout::Entry& e : m_layout.Entries()) {
                ShowControlBar(e.bar, true, true);
                DockControlBar(e.bar, e.dockBarId, &e.rect);
                ShowControlBar(e.bar, e.visible, true);
                RecalcLayout();
                TidyDockBars();
            }
            // The docked bars have their rows now: the floating plot-type toolbar leaves them free.
            moveClearOfBars(*this, plotType);
        }
    }
    // The levels window goes where the setup puts it (an open one moves there at once), within
    // reach on the screen.
    if (apply) {
        const CRect at = redock ? ClampRectToScreen(CRect(levelsLeft, levelsTop, levelsLeft, levelsTop), screen, 200)
                                : CRect(levelsLeft, levelsTop, levelsLeft, levelsTop);
        CLevelsWindow::Instance().SetScreenPlace(at.left, at.top);
    }
}

void CMainFrame::ReadBarPosition(std::istream& is, CControlBar* bar, const CRect& mainRect, const CRect& screen, bool apply)
{
    const CRect current = bar ? bar->GetBarRect() : CRect();
    const int top = ReadNextSetupInt(is);
    const int left = ReadNextSetupInt(is);
    const bool floating = ReadNextSetupInt(is) != 0;
    const bool visible = ReadNextSetupInt(is) != 0;
    if (!bar)
        return;
    const int absLeft = SaturatingAdd(mainRect.left, left);
    const int absTop = SaturatingAdd(mainRect.top, top);
    CRect r(absLeft, absTop, SaturatingAdd(absLeft, current.Width()), SaturatingAdd(absTop, current.Height()));
    if (floating && apply) {
        r = belowMenuBar(ClampRectToScreen(r, screen, 100), GetMainWindow());
        TidyDockBars();
        // Our bar rectangle is the floating window's frame, caption included: the corner is
        // where the window goes.
        FloatControlBar(bar, CPoint{r.left, r.top}, CBRS_ALIGN_TOP);
        TidyDockBars();
        ShowControlBar(bar, visible, false);
        TidyDockBars();
        return;
    }
    CControlBarLayout::Entry e;
    e.bar = bar;
    e.dockBarId = absTop > SaturatingAdd(mainRect.top, mainRect.Height() / 2) ? AFX_IDW_DOCKBAR_BOTTOM : AFX_IDW_DOCKBAR_TOP;
    e.rect = r;
    e.left = r.left;
    e.visible = visible;
    m_layout.Add(e);
}

void CMainFrame::TidyDockBars()
{
    // Hidden bars hold no place in the dock rows; Qt keeps no placeholders to clean.
    FloatHiddenDockedBars();
}

void CMainFrame::FloatHiddenDockedBars()
{
    for (CControlBar* bar : GetControlBars())
        if (bar->IsToolBarOrDialogBar() && !bar->IsBarVisible() && !bar->IsFloating())
            FloatBarAtRandomPoint(bar, CBRS_ALIGN_TOP);
}

// ---- dock state through the profile ---------------------------------------------------------------

void CMainFrame::WriteDockState(std::ostream& os)
{
    TidyDockBars();
    ProfileStore& store = RegistryKey::Application().store();
    // One file write for the whole passage: the keys are made, copied and deleted in memory.
    store.BeginBatch();
    CDockState state;
    GetDockState(state);
    state.SaveState(kDockProfile);
    std::vector<CString> keys;
    for (const CString& name : EnumRegistrySubkeys(RegistryKey::Application()))
        if (startsWith(name.c_str(), kDockProfile))
            keys.push_back(name);
    WriteSetupString("ToolbarProfileName", kDockProfile, os);
    WriteSetupInt("AllToolbarsCount", static_cast<int>(keys.size()), os);
    for (const CString& key : keys) {
        WriteSetupString("ToolbarKey", key, os);
        const auto values = EnumRegistryDwordValues(RegistryKey::Application().Subkey(key.c_str()));
        WriteSetupInt("ValueCount", static_cast<int>(values.size()), os);
        for (const auto& [name, value] : values)
            writeValueLine(os, name.c_str(), value);
    }
    for (const std::string& name : store.SectionNames())
        if (startsWith(name, kDockProfile))
            store.DeleteSection(name.c_str());
    store.EndBatch();
}

bool CMainFrame::ReadDockState(std::istream& is, bool apply)
{
    ProfileStore& store = RegistryKey::Application().store();
    std::vector<std::string> made;
    bool ok = true;
    store.BeginBatch();
    try {
        const std::string profile = ReadNextSetupString(is).c_str();
        if (profile == "ToolbarTemp_")
            apply = false;
        const int count = ReadNextSetupInt(is);
        if (count > 50 && apply) {
            AfxMessageBox("Warning: The toolbar positions in the setup file you are reading are likely to be corrupt.\n"
                          "Please store this setup again to fix this.");
            apply = false;
        }
        // Only the block's own keys are written: a key named otherwise (the program's own
        // profile section, say) is read and dropped, never overwritten or deleted.
        const bool ownProfile = startsWith(profile, "Toolbar") && profile.size() > 7;
        for (int i = 0; i < count; ++i) {
            const std::string key = ReadNextSetupString(is).c_str();
            const int values = ReadNextSetupInt(is);
            const bool accept = apply && ownProfile && startsWith(key, profile.c_str()) &&
                                std::find(made.begin(), made.end(), key) == made.end();
            if (accept)
                made.push_back(key);
            for (int v = 0; v < values; ++v) {
                std::string token;
                is >> token;
                long long value = 0;
                is >> value;
                CheckSetupStream(is);
                if (accept && token.size() >= 2)
                    store.WriteProfileInt(key.c_str(), token.substr(1, token.size() - 2).c_str(),
                                          static_cast<int>(static_cast<uint32_t>(value)));
            }
        }
        if (apply && startsWith(profile, kDockProfile)) {
            CDockState state;
            state.LoadState(profile.c_str());
            SetDockState(state);
            RecalcLayout();
        }
    } catch (const InvalidConfigFileException&) {
        ok = false;
    }
    for (const std::string& key : made)
        store.DeleteSection(key.c_str());
    store.EndBatch();
    return ok;
}

// ---- setups ------------------------------------------------------------------------------------------

CString CMainFrame::GetMeasSetupPath(const CString& name) const
{
    CTaveloApp* app = CTaveloApp::Get();
    CString folder = app ? app->GetSetupsFolder() : CString();
    CString n = name;
    n.Replace("\\", "/");
    return folder + "SetupsMeasurement/" + n + ".tvm";
}

bool CMainFrame::WriteMeasSetupTo(std::ostream& os)
{
    StoreOpenMeasSheet();
    CMeasBarSettings& settings = CMeasBarSettings::Instance();
    return settings.ReadMainParamsFromBar() && settings.WriteTo(os);
}

bool CMainFrame::WriteMeasSetupFile(const CString& path)
{
    StoreOpenMeasSheet();
    CMeasBarSettings& settings = CMeasBarSettings::Instance();
    return settings.ReadMainParamsFromBar() && settings.Write(path);
}

bool CMainFrame::WriteMeasSetupFileWithoutCommandLine(const CString& path)
{
    const std::optional<CSavingDefaults>& setupAlone = m_savingDefaultsSection->BeforeCommandLine();
    if (!setupAlone)
        return WriteMeasSetupFile(path);
    // Only what the command line decided: the rest (read later in the same setup, or changed
    // since) is the setup's as it stands.
    const CSavingDefaults session = *m_savingDefaults;
    m_savingDefaults->TakeCommandLineValuesFrom(*setupAlone);
    const bool written = WriteMeasSetupFile(path);
    *m_savingDefaults = session;
    return written;
}

void CMainFrame::StoreOpenMeasSheet()
{
    // A stored setup holds what the open sheet shows, not what it held when it was opened.
    if (m_pSheet && m_pSheet->IsOpen())
        m_pSheet->SaveSettings();
}

bool CMainFrame::LoadMeasSetup(const CString& name, bool keepWindowChoice, bool openWindows, bool askToStore)
{
    // Whether the setup's windows open: the setup dialog's "Load post-processing setup(s)" as the
    // user last left it (a setup picked there brings its own), unless the caller keeps the
    // window choice, which nothing sets; a caller that opens windows always does.
    const bool dialogOpensWindows = m_pMeasSetupDlg && m_pMeasSetupDlg->m_bLoadPostProc != 0;
    ++m_nLoadingMeasSetup;
    struct LoadingEnds {
        int& depth;
        ~LoadingEnds() { --depth; }
    } loadingEnds{m_nLoadingMeasSetup};
    const bool openChoice = openWindows || (!keepWindowChoice && dialogOpensWindows);
    const bool temp = name.CompareNoCase(kTempSetup) == 0;
    CString current = name;
    if (temp) {
        // The temporary setup carries the name of the setup it came from.
        CString master = ProfileStore::instance().GetProfileString("Tavelo", "MasterSetup", "Sound Cards_Default");
        master.Replace("\\", "/");
        const int slash = master.ReverseFind('/');
        current = slash >= 0 ? master.Mid(slash + 1) : master;
        const int dot = current.ReverseFind('.');
        if (dot >= 0)
            current = current.Left(dot);
    }
    m_bTempSetupRead = temp;
    m_strCurrentSetup = current;
    CMeasBarSettings& settings = CMeasBarSettings::Instance();
    settings.loadingName = current;
    // The reader reports its own errors and falls back to the default setup.
    const CString requested = current;
    const bool read = settings.Read(GetMeasSetupPath(name));
    m_bTempSetupRead = false;
    current = m_strCurrentSetup;
    // The default setup read in place of a broken one is not the setup asked for.
    const bool readAsked = read && current == requested;
    // The engine's channels and synchronisation follow the channel count the setup measures
    // with, and an open levels window shows them (its layout depends on that count).
    if (!CMeasurementSettings::Current().measurementRunning)
        CMeasurementSettings::Current().channelCount = settings.Sheet().GetChannelCount();
    UpdateChannelsAndSync();
    CLevelsWindow::Instance().Refresh();
    CTaveloApp* app = CTaveloApp::Get();
    if (app && app->GetMainDocument())
        app->GetMainDocument()->SetSetupModified(false);
    RefreshCurrentSetupName(current);
    ShowSheetValuesInMeasureBar();
    bool reopened = false;
    const bool windows = read && openChoice && app && app->GetMainDocument();
    if (windows) {
        if (!temp && !GetOptionsDlg().GetStartupWindows().empty()) {
            app->OpenStartupWindows();
        } else {
            reopened = CSetupWindows::Reopen(*app);
            // The placements were stored in the order the windows were made.
            std::reverse(m_placements.begin(), m_placements.end());
        }
        // A window activating its own setup keeps the arrangement the user has.
        if (!settings.activating)
            ArrangeSetupWindows(GetOptionsDlg().GetWindowTiling());
    }
    if (app && app->GetMainDocument())
        app->GetMainDocument()->UpdateWindowTitles(true);
    // The last settings brought back by a start may differ from the setups they name (the user
    // changed them and did not store): each window and the frame compare and say so in their
    // titles. Other windows were just loaded from their setups and start unmarked.
    if (reopened && temp) {
        for (CMDIChildWnd* child : app->GetMainDocumentFrames())
            if (auto* view = dynamic_cast<CTaveloView*>(child->GetActiveView()))
                view->CheckSetupModifiedNow();
        UpdateSetupModified();
    } else if (windows) {
        SaveTempSetup();
        for (CMDIChildWnd* child : app->GetMainDocumentFrames())
            if (auto* view = dynamic_cast<IPlotView*>(child->GetActiveView()))
                view->SaveTemporaryCopy();
    }
    // The menus, toolbars and keys follow the mode the setup stores (menu 129 full, 354 reduced).
    if (const bool full = IsFullMenu(); m_nChildMenuId != (full ? 129 : 354))
        ApplyMenuMode(full ? 1 : 0);
    RestartLevelsAndMixer();
    StartWizardAfterLoad(askToStore, temp);
    return readAsked;
}

bool CMainFrame::LoadMeasSetupByName(const CString& name, bool keepWindowChoice, bool openWindows)
{
    return LoadMeasSetup(name, keepWindowChoice, openWindows, true);
}

void CMainFrame::RefreshCurrentSetupName(const CString& name)
{
    m_strCurrentSetup = name;
    ProfileStore::instance().WriteProfileString("Tavelo", "MasterSetup", GetMeasSetupPath(name).c_str());
}

bool CMainFrame::SaveTempSetup()
{
    if (m_bClosedForNextStart)
        return true;
    CMeasBarSettings& settings = CMeasBarSettings::Instance();
    return settings.ReadMainParamsFromBar() && settings.StoreTemporarySetup();
}

// ---- commands -------------------------------------------------------------------------------------

void CMainFrame::OnStartMeasurement()
{
    if (CTaveloApp* app = CTaveloApp::Get())
        app->OnStartMeasurement();
}

void CMainFrame::OnCancelMeasurement()
{
    // Also ends a series that goes on. Esc with nothing under way cancels nothing, and the
    // status line does not claim it did.
    const bool running = (m_pRunWindow && m_pRunWindow->IsRunActive()) || CMeasSequencer::GetTargetDocument() != nullptr ||
                         CMeasurementEngine::Instance().levelTest;
    if (m_pSequencer)
        m_pSequencer->StopMeasurement();
    EndLevelTest();
    if (running)
        SetMessageText("Measurement canceled");
}

void CMainFrame::OnSavingDefaults()
{
    CSavingDefaultsDlg dlg(*m_savingDefaults, this);
    if (dlg.DoModal() != IDOK)
        return;
    CTaveloApp* app = CTaveloApp::Get();
    if (auto* document = app ? dynamic_cast<CTaveloDoc*>(app->GetMainDocument()) : nullptr)
        document->GetFileNameManager().SetSavingDefaults(m_savingDefaults.get());
    UpdateSetupModified();
}

void CMainFrame::OnImportMeasurement()
{
    std::vector<CString> paths;
    bool deconvolve = false;
    if (!SelectMeasurementFiles(paths, deconvolve) || paths.empty())
        return;
    if (CTaveloApp* app = CTaveloApp::Get())
        app->OpenDocumentFile(paths.front());
}

int CMainFrame::ShowMeasurementInfo(const CChannelRef& channel)
{
    if (!channel.measurement) {
        AfxMessageBox(34532);
        return 0;
    }
    CTaveloApp* app = CTaveloApp::Get();
    auto* view = app ? dynamic_cast<CTaveloView*>(app->GetActiveView()) : nullptr;
    CTaveloDoc* document = view ? view->GetTaveloDoc() : nullptr;
    if (!document && app)
        document = dynamic_cast<CTaveloDoc*>(app->GetMainDocument());
    CMeasurementInfoDlg dlg(document, this);
    // The dialog may have routed another channel to the plots: they show it now.
    if (dlg.DoModal() == IDOK && view)
        view->AutoRefresh();
    return 1;
}

void CMainFrame::OnToggleDeletePrevious() { m_bDeletePrevious = !m_bDeletePrevious; }

void CMainFrame::OnUpdateToggleDeletePrevious(CCmdUI* ui) { ui->SetCheck(m_bDeletePrevious ? 1 : 0); }

void CMainFrame::OnTogglePlotTypeToolbar()
{
    if (!m_pCurPlotTypeToolbar)
        m_pCurPlotTypeToolbar = GetPlotTypeToolbar();
    ShowControlBar(m_pCurPlotTypeToolbar, !m_pCurPlotTypeToolbar->IsBarVisible(), false);
    moveClearOfBars(*this, m_pCurPlotTypeToolbar);
}

void CMainFrame::OnUpdateTogglePlotTypeToolbar(CCmdUI* ui)
{
    ui->SetCheck(m_pCurPlotTypeToolbar && m_pCurPlotTypeToolbar->IsBarVisible() ? 1 : 0);
}

void CMainFrame::OnToggleStandardToolbar()
{
    if (m_pCurStandardToolbar)
        ShowControlBar(m_pCurStandardToolbar, !m_pCurStandardToolbar->IsBarVisible(), false);
}

void CMainFrame::OnUpdateToggleStandardToolbar(CCmdUI* ui)
{
    ui->SetCheck(m_pCurStandardToolbar && m_pCurStandardToolbar->IsBarVisible() ? 1 : 0);
}

void CMainFrame::OnChannelsChange()
{
    // The channel count is the sheet's; the levels window's layout depends on it, so an open one
    // is made anew.
    const bool levelsOpen = CLevelsWindow::Instance().IsOpen();
    SetMessageText(
        CString::Formatted("Ready for %d channel measurement.", CMeasurementSettings::Current().channelCount).c_str());
    UpdateChannelsAndSync();
    if (levelsOpen) {
        ShowLevelsWindow(false);
        ShowLevelsWindow(true);
    }
    CLevelsWindow::Instance().UpdateControls();
    UpdateSetupModified();
}

void CMainFrame::OnMeasureBarChange()
{
    // The chosen entry goes into the edit field of whichever list changed.
    for (int id : {1005, 1007, 1002}) {
        auto* c = static_cast<CComboBox*>(m_wndMeasureBar.GetDlgItem(id));
        if (c && c->GetCurSel() >= 0)
            c->SetWindowText(c->GetLBText(c->GetCurSel()).c_str());
    }
    OnSettingChange();
}

void CMainFrame::OnPreSendsChange()
{
    OnSettingChange();
    if (m_wndSetupBar.GetSafeHwnd())
        m_wndSetupBar.OnInitDialogBar();
}

void CMainFrame::OnEmphasisChange()
{
    auto* c = static_cast<CComboBox*>(m_wndMeasureBar.GetDlgItem(1029));
    if (c && c->GetCurSel() >= 0)
        CMeasBarSettings::Instance().emphasisFile = c->GetLBText(c->GetCurSel());
    OnSettingChange();
    if (m_wndSetupBar.GetSafeHwnd())
        m_wndSetupBar.OnInitDialogBar();
}

void CMainFrame::TakeMeasureBarValues()
{
    // What the bar shows is what a run measures with and a store writes, also when it is typed
    // and the run starts before the field loses the focus.
    if (!CMeasBarSettings::Instance().TakeSequenceFieldsFromBar())
        return;
    // The open sheet's MLS page shows the same fields, and its first page the duration that
    // follows the averages, as its mode and stimulus stand: storing or closing it keeps them.
    if (m_pSheet)
        m_pSheet->ShowMlsValues();
}

void CMainFrame::OnSettingChange()
{
    TakeMeasureBarValues();
    UpdateSetupModified();
}

CString CMainFrame::GetFilterFilePath() const
{
    CTaveloApp* app = CTaveloApp::Get();
    const CString folder = app ? app->GetSetupsFolder() : CString();
    return folder + "Filters/" + CMeasBarSettings::Instance().emphasisFile + "." + m_strEmphasisExt;
}

void CMainFrame::FillEmphasisFilterCombo()
{
    m_strEmphasisExt = "emp";
    if (!m_bMeasureBarCreated)
        return;
    FillComboWithFileNames(&m_wndMeasureBar, 1029, 0, "$(Setups)Filters/", m_strEmphasisExt, CString());
    auto* c = static_cast<CComboBox*>(m_wndMeasureBar.GetDlgItem(1029));
    if (c)
        c->SetCurSel(c->FindStringExact(-1, CMeasBarSettings::Instance().emphasisFile.c_str()));
}

int CMainFrame::FillComboWithFileNames(CWnd* dialog, int comboId, int enableId, const CString& folder,
                                       const CString& extension, const CString& current)
{
    auto* c = dialog ? dynamic_cast<CComboBox*>(dialog->GetDlgItem(comboId)) : nullptr;
    if (!c)
        return 0;
    CTaveloApp* app = CTaveloApp::Get();
    const CString expanded = app ? app->ExpandSetupsMacro(folder) : folder;
    // Only regular files of exactly that extension (the case as the folder holds it).
    std::vector<std::string> names;
    std::error_code ec;
    const std::string wanted = "." + extension.str();
    for (const auto& entry : std::filesystem::directory_iterator(StoredPath::Resolve(expanded.str()), ec)) {
        std::error_code typeError;
        if (!entry.is_regular_file(typeError))
            continue;
        const std::filesystem::path& p = entry.path();
        if (p.extension().string() == wanted && !p.stem().string().empty())
            names.push_back(p.stem().string());
    }
    std::sort(names.begin(), names.end());
    c->ResetContent();
    for (const std::string& name : names)
        c->AddString(name.c_str());
    c->SetCurSel(current.IsEmpty() ? -1 : c->FindStringExact(-1, current.c_str()));
    if (enableId != 0)
        if (CWnd* enable = dialog->GetDlgItem(enableId))
            enable->EnableWindow(names.size() > 1);
    return static_cast<int>(names.size());
}

void CMainFrame::OnSaveSetupFile()
{
    CFileDialog dlg(false, "tvm", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "Tavelo setup files(*.tvm)|*.tvm||",
                    this);
    dlg.m_ofn.lpstrTitle = "Save setup";
    if (dlg.DoModal() != IDOK)
        return;
    StoreOpenMeasSheet();
    CMeasBarSettings& settings = CMeasBarSettings::Instance();
    if (settings.ReadMainParamsFromBar())
        settings.Write(dlg.GetPathName());
}

void CMainFrame::OnShowWindow(bool show)
{
    if (!show)
        return;
    SaveInputMixerState();
    CSoundCardSetup::Instance().MuteFeedbackLines();
    ResetEngineModeFlags();
}

void CMainFrame::CreateMeasSheet()
{
    if (m_pSheet)
        return;
    m_pSheet = std::make_unique<CMeasSheet>(this);
    // The setup files read and write the sheet's own values.
    CMeasBarSettings::Instance().AttachSheet(&m_pSheet->Values());
    // A stored sheet is a changed setup: the bar shows its values, the titles their " *".
    m_pSheet->onStored = [this] {
        ShowSheetValuesInMeasureBar();
        UpdateSetupModified();
    };
    // While both are open, an edit in the sheet shows in the bar at once, as the store will
    // make it.
    m_pSheet->onMlsEdited = [this] { ShowMlsInMeasureBar(m_pSheet->LiveMlsValues()); };
    // The levels window's layout depends on the channel count: an open one is made anew.
    m_pSheet->onChannelsChanged = [this] {
        if (CLevelsWindow::Instance().IsOpen()) {
            ShowLevelsWindow(false);
            ShowLevelsWindow(true);
        }
        CLevelsWindow::Instance().UpdateControls();
    };
    m_pRunWindow = std::make_unique<CMeasurementDialog>();
    if (!m_pRunWindow->CreateHidden())
        m_pRunWindow.reset();
    m_pSequencer = std::make_unique<CMeasSequencer>(m_pRunWindow.get());
    m_pSequencer->SetBeforeRun([this] {
        if (!m_pSheet->PrepareForRun())
            return false;
        FillViewRunSettings();
        // While the run is on, the sync mode is the run's copy, taken as it starts; a level test
        // that plays a tone of its own (calibration, automatic volume) stays unsynchronised.
        SetLevelTestMode(CMeasurementEngine::Instance().levelTest);
        // A program started to measure once ("/R") ends with its run.
        const CTaveloApp* app = CTaveloApp::Get();
        CMeasurementSettings::Current().closeAfterRun = app && app->GetCommandLine().m_bRunAndExit;
        return true;
    });
}

bool CMainFrame::ApplyMeasSheet()
{
    if (!m_pSheet)
        return false;
    if (!m_pSheet->IsOpen())
        return m_pSheet->Open();
    m_pSheet->SaveSettings();
    return true;
}

void CMainFrame::OnMeasurementSettings()
{
    if (m_pSheet && m_pSheet->IsOpen())
        m_pSheet->OnClose();
    else
        ApplyMeasSheet();
}

void CMainFrame::OnUpdateMeasurementSettings(CCmdUI* ui) { ui->SetCheck(m_pSheet && m_pSheet->IsOpen() ? 1 : 0); }

void CMainFrame::OnClose()
{
    if (m_pSheet && m_pSheet->IsOpen())
        m_pSheet->SaveSettings();
    ProfileStore& profile = ProfileStore::instance();
    profile.WriteProfileInt("Tavelo", "DisplayOverlaySettingsBeforePlot", m_nDisplayOverlaySettingsBeforePlot);
    profile.WriteProfileInt("Tavelo", "AskToRefreshPlot", m_nAskToRefreshPlot);
    SaveTempSetup();
    CTaveloApp* app = CTaveloApp::Get();
    // Cancel in the save question keeps the program and all its windows.
    if (app && !app->SaveAllModified())
        return;
    m_bClosedForNextStart = true;
    if (app)
        CSetupWindows::CloseAll(*app);
    DestroyWindow();
}

// ---- external mixer programs -----------------------------------------------------------------------

bool CMainFrame::OpenMixerApp()
{
    CloseMixerApps();
    const CSoundCardSetup::Settings& card = CSoundCardSetup::Instance().Values();
    // The program sets the mixer itself: no other mixer is needed.
    if (card.bMixer)
        return true;
    if (card.mixerMode != 1)
        return false;
    const CString& program = card.manufacturerMixerPath;
    if (program.IsEmpty())
        return false;
    // The program path is one argument: blanks in it never split it into a command line.
    auto* process = new QProcess(m_hWnd);
    process->setProgram(QString::fromUtf8(program.c_str()));
    process->setArguments({});
    process->start();
    if (!process->waitForStarted(5000)) {
        delete process;
        return false;
    }
    m_mixerApps.emplace_back(process);
    return true;
}

void CMainFrame::CloseMixerApps()
{
    for (QPointer<QProcess>& p : m_mixerApps) {
        if (!p)
            continue;
        if (p->state() != QProcess::NotRunning) {
            p->terminate();   // SIGTERM: the program may tidy up
            if (!p->waitForFinished(3000)) {
                p->kill();
                p->waitForFinished(1000);
            }
        }
        delete p.data();
    }
    m_mixerApps.clear();
}
