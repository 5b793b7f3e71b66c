/*
 * Reads and writes measurement setup files as a fixed sequence of bracketed key lines, and keeps
 * the measurement sheet values and the measure bar in step with them. The file is divided into
 * slots, each holding either a built-in SetupKeyTable or a section an owner installed with
 * SetSection. WriteTo and ReadStream visit the slots, together with the inline main,
 * post-processing and line-count rows, in the same order, so the two must be changed together.
 * SyncTablesFromSheet copies sheet values into the tables before a write, and SyncSheetFromTables
 * copies them back after a read. Read snapshots the current state in memory and replays it when
 * neither the file nor the default setup can be read.
 */
#include "setups/CMeasBarSettings.h"
#include "setups/LevelCalibrationRows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/SetupLines.h"
#include "engine/CSoundCardSetup.h"
#include "engine/MeasSheetRules.h"
#include "framework/CButton.h"
#include "framework/CComboBox.h"
#include "framework/CDialogBar.h"
#include "framework/AfxStrings.h"
#include "platform/AtomicFile.h"
#include "platform/ProfileStore.h"
#include "platform/PromptService.h"
#include "platform/StoredPath.h"
#include "setups/COptionsDlg.h"
#include "setups/CPostProcSetupDlg.h"
#include "setups/SetupWindow.h"
#include "setups/SetupsHost.h"
#include "setups/SoundCardSetupSection.h"

namespace {

using Row = SetupKeyTable::Row;
using Kind = SetupKeyTable::Kind;

// Shown with the path for a file that is missing or unreadable, or whose config id does not
// contain "TAVS".
const char* const kInvalidSetup =
    "The setup file:\n%s\ndoes not exist, is not readable, or is not a valid setup file.\n\nIf this is the first "
    "time you run Tavelo, please ignore this message.";
const char* const kSetupError = "There is an error with the setup file.";
// A string resource id, loaded with AfxLoadString when a setup's sound devices do not match.
constexpr unsigned kSoundCardNotFound = 62508;

CString format1(const char* fmt, const CString& s)
{
    // The buffer holds the format, the string and 16 spare characters, which is room for the
    // single %s this helper is used with. The result is cut to the length snprintf reports.
    std::string out(std::strlen(fmt) + s.GetLength() + 16, '\0');
    const int n = std::snprintf(out.data(), out.size(), fmt, s.c_str());
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return CString(out);
}

void stopBox(const CString& text, const char* caption = nullptr)
{
    if (caption)
        MessageBoxWithCaption(text, caption, MB_OK | MB_ICONSTOP);
    else
        AfxMessageBox(text, MB_OK | MB_ICONSTOP);
}

int asInt(const CString& text)
{
    // The value is truncated toward zero and clamped to the int range: 12.9 gives 12, -3.5 gives
    // -3, 1e12 gives 2147483647, and a non-finite value gives 0.
    const double v = SheetNumber(text);
    if (!std::isfinite(v))
        return 0;
    return static_cast<int>(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0));
}

CString intText(long long v) { return CString(std::to_string(v).c_str()); }

// The value of the n-th line holding the key text, as the keyed lookup gives it.
bool lookup(const std::vector<std::string>& lines, const std::string& key, std::string& value)
{
    // The key may appear anywhere in a line and the first match wins. A bracketed key such as
    // "[LoadHardwareSettings]" therefore matches only its own line, while a bare key may also
    // match a longer one.
    for (const std::string& l : lines) {
        if (l.find(key) == std::string::npos)
            continue;
        const size_t close = l.find(']');
        // The value starts two characters after the first "]", skipping the bracket and the
        // separator after it: "[AllToolbarsCount]\t3" gives "3". A line without "]" yields
        // everything but its first character.
        value = close == std::string::npos ? l.substr(std::min<size_t>(1, l.size()))
                                           : (close + 2 <= l.size() ? l.substr(close + 2) : std::string());
        return true;
    }
    return false;
}

bool readRow(std::istream& is, Row& r)
{
    return SetupKeyTable::ReadRow(is, r);
}

// Skips lines up to the one whose first word is the key (letter case ignored); the stream is
// left at that line.
bool skipTo(std::istream& is, const char* key)
{
    const CString wanted(key);
    for (;;) {
        // The position is recorded before each read so that the matching line can be put back and
        // read as a row by the caller.
        const std::streampos at = is.tellg();
        std::string line;
        if (!SetupKeyTable::ReadLine(is, line))
            return false;
        // The first word runs up to the first space or tab; a line with neither is compared whole.
        const size_t end = line.find_first_of(" \t");
        if (CString(line.substr(0, end).c_str()).CompareNoCase(wanted) == 0) {
            is.seekg(at);
            return true;
        }
    }
}

SetupKeyTable makeSelectionBar()
{
    // In each table below, the order of the Add calls is the order of the lines in the file, and
    // the second argument, where given, is the starting value.
    SetupKeyTable t;
    t.AddString("ExcitationSignal", "Not used").AddInt("ShowSameMeasInBothComboboxes", 0).AddInt(
        "ShowReferenceMeasInCombobox", 1);
    return t;
}

SetupKeyTable makeSavingDefaults()
{
    SetupKeyTable t;
    t.AddInt("UseAutoNumbering", 0).AddString("MasterFilename", "Meas").AddString("Multichanneltag", "_ch");
    t.AddInt("FileType", 0).AddInt("NameCountMin", 1).AddInt("NameCountMax", 1000).AddInt("NameCount", 1);
    t.AddString("Folder").AddString("Title");
    t.AddInt("number_of_comments", 24);
    // The count line is followed by 24 raw comment lines, which are carried through unchanged.
    for (int i = 0; i < 24; ++i)
        t.AddRaw();
    return t;
}

SetupKeyTable makeTasks()
{
    SetupKeyTable t;
    // "Post_NotUsed" is added twice and holds two separate lines of the file.
    t.AddInt("Post_NotUsed").AddBool("Post_Average").AddInt("Post_AverageNo").AddInt("Post_NotUsed");
    t.AddBool("Post_RunNew").AddInt("Post_SavingOfMeas", -1).AddInt("Post_MemoryMagagementOfPrevMeas");
    t.AddFloat("Post_DelayBefore").AddFloat("Post_DelayInBetween").AddBool("Post_RunExecutable");
    t.AddString("Post_Executable").AddInt("Post_DisplLevelInfo", 1).AddInt("Post_CalculateRoomAc");
    t.AddInt("Post_PerformPlot", -1).AddInt("Post_ExportData");
    return t;
}

SetupKeyTable makeCalibration()
{
    SetupKeyTable t;
    t.AddDouble("Generator_dLevel", 0).AddDouble("SineSweep_dLevel", -15).AddInt("LevelCal_bInput").AddInt(
        "LevelCal_bOutput");
    t.AddString("LevelCal_strOutputMixerFile").AddString("LevelCal_strInputMixerFile");
    t.AddInt("LevelCal_nDisplayLevelsInput").AddInt("LevelCal_nDisplayLevelsOutput");
    t.AddInt("LevelCal_bMixerInputCalibration").AddInt("LevelCal_bMixerOutputCalibration");
    t.AddString("MeasSettings_strMeasSysCompFile").AddInt("MeasSettings_bMeasSysCompShowAllFiles");
    t.AddInt("LevelCal_InputChannelNr").AddDouble("MeasSettings_dMLSAmpl_dB", -13);
    t.AddDouble("MeasSettings_dPreFilterOffsetLevel").AddDouble("MeasSettings_dPostFilterOffsetLevel");
    t.AddInt("MeasSettings_bInvertOutput").AddInt("LevelCalAdvanced_bEmphasisFilterInTimeDomain", 1);
    t.AddDouble("LevelCalAdvanced_dCalibrationAmpl_dB").AddDouble("LevelCalAdvanced_dMaxInput", -1.5);
    t.AddDouble("LevelCalAdvanced_dMaxOutput", -1.5).AddDouble("LevelCalAdvanced_dMinInput", -10);
    t.AddDouble("LevelCalAdvanced_dMinOutput", -10);
    // Each of the 25 records opens with its channel number, 0 to 24, followed by the same set of
    // input-level lines.
    for (int record = 0; record < 25; ++record) {
        t.AddInt("LevelCal_Input_Channel", record);
        t.AddInt("InputLevelParams_bPreAmpGain", 1).AddInt("InputLevelParams_bTransducerSensitivity", 1);
        t.AddInt("InputLevelParams_bUseTransducer", 1).AddDouble("InputLevelParams_dPreampGain", 0);
        t.AddDouble("InputLevelParams_dTotalConversion", 0.2).AddDouble("InputLevelParams_dTransducerSensitivity", 0.2);
        t.AddString("InputLevelParams_strTransducerUnit").AddInt("InputLevelParams_bCalibrateNotUsingMixer", 0);
        t.AddDouble("InputLevelParams_dMixerLevel0dBMax", 0).AddDouble("InputLevelParams_dSoundCard", 0);
        t.AddString("InputLevelParams_strSoundCardCalDate").AddString("InputLevelParams_strTransducerCalDate");
        t.AddString("InputLevelParams_strTotalCalDate");
        // The calibrator lines are named with a suffix: _dCalibratorFrequency0 to 2 at 1000, then
        // _dCalibratorLevel0 to 2 at 94, then the three external flags at 0.
        for (const auto& [k, value] : {std::pair{"InputLevelParams_dCalibratorFrequency", 1000.0},
                                        std::pair{"InputLevelParams_dCalibratorLevel", 94.0}})
            for (int i = 0; i < 3; ++i)
                t.AddDouble(CString((std::string(k) + std::to_string(i)).c_str()), value);
        for (int i = 0; i < 3; ++i)
            t.AddInt(CString(("InputLevelParams_bCalibratorExternal" + std::to_string(i)).c_str()), 0);
    }
    return t;
}

SetupKeyTable makeStartupOptions()
{
    SetupKeyTable t;
    t.AddInt("OpenWindowsOnStartupFlag", 1).AddString("OpenWindowsOnStartup").AddInt("OpenWindowsTiling", -1);
    return t;
}

}  // namespace

CMeasBarSettings::CMeasBarSettings()
    : selectionBar_(makeSelectionBar()),
      savingDefaults_(makeSavingDefaults()),
      tasks_(makeTasks()),
      calibration_(makeCalibration()),
      startupOptions_(makeStartupOptions())
{
    // Passing null points every slot at its built-in table.
    for (int s = 0; s < kSlots; ++s)
        SetSection(static_cast<Slot>(s), nullptr);
}

CMeasBarSettings& CMeasBarSettings::Instance()
{
    // The program's own setups carry the sound-card setup's section, read and applied by it.
    static SoundCardSetupSection soundCard;
    static CMeasBarSettings settings;
    // The comma expression runs SetSection once, on the first call, so the program's sound-card
    // section replaces the built-in one for the lifetime of the instance.
    static const bool installed = (settings.SetSection(SoundCard, &soundCard), true);
    (void)installed;
    return settings;
}

void CMeasBarSettings::SetSection(Slot slot, SetupSection* section)
{
    // A null section puts the slot back on its built-in table. Any slot not listed, such as
    // LayoutAndMainFrame, falls to the shared tail table.
    if (!section) {
        switch (slot) {
        case SelectionBar: section = &selectionBar_; break;
        case SoundCard: section = &soundCard_; break;
        case SavingDefaults: section = &savingDefaults_; break;
        case Tasks: section = &tasks_; break;
        case Calibration: section = &calibration_; break;
        case StartupOptions: section = &startupOptions_; break;
        default: section = &tail_; break;
        }
    }
    sections_[slot] = section;
}

CString CMeasBarSettings::GetTempSetupPath()
{
    return CString((StoredPath::SetupsRoot() + "SetupsMeasurement/temp/temp.tvm").c_str());
}

CString CMeasBarSettings::GetFallbackSetupPath()
{
    return CString((StoredPath::SetupsRoot() + "SetupsMeasurement/Sound Cards_Default.tvm").c_str());
}

void CMeasBarSettings::SyncTablesFromSheet()
{
    const MeasSheetValues& v = *sheet_;
    tasks_.SetInt("Post_SavingOfMeas", v.general.savingOfMeas);
    calibration_.SetDouble("Generator_dLevel", v.levels.generatorLevel);
    calibration_.SetDouble("SineSweep_dLevel", v.levels.sweepLevel);
    calibration_.SetString("MeasSettings_strMeasSysCompFile", v.general.measSysCompFile);
    calibration_.SetInt("MeasSettings_bMeasSysCompShowAllFiles", v.general.measSysCompShowAllFiles ? 1 : 0);
    calibration_.SetDouble("MeasSettings_dMLSAmpl_dB", v.levels.mlsLevel);
    calibration_.SetDouble("MeasSettings_dPreFilterOffsetLevel", v.levels.preOffset);
    calibration_.SetDouble("MeasSettings_dPostFilterOffsetLevel", v.levels.postOffset);
    calibration_.SetInt("MeasSettings_bInvertOutput", v.levels.invertOutput ? 1 : 0);
    // The mixer calibration level text is rebuilt from the calibration rows so that it is written
    // in step with them.
    mixerCalLevel = LevelCalibrationRows::Fill(calibration_);
}

void CMeasBarSettings::SyncSheetFromTables(bool calibration)
{
    MeasSheetValues& v = *sheet_;
    const long long saving = tasks_.Int("Post_SavingOfMeas", -1);
    // A saving mode outside -1 to 3 is stored as -1: 7 becomes -1, while 2 stays 2.
    v.general.savingOfMeas = saving >= -1 && saving <= 3 ? static_cast<int>(saving) : -1;
    // When the calibration block was not read, the table still holds older values, so only the
    // saving mode is taken.
    if (!calibration)
        return;
    v.levels.generatorLevel = calibration_.Double("Generator_dLevel");
    // A sweep cannot play above full scale.
    v.levels.sweepLevel = calibration_.Double("SineSweep_dLevel");
    // The test is written as "not <= 0" so that a NaN level is replaced as well; a level of 3
    // becomes -20.
    if (!(v.levels.sweepLevel <= 0.0))
        v.levels.sweepLevel = -20.0;
    // The correction file belongs to the measuring system: it comes only with the hardware.
    if (loadHardware)
        v.general.measSysCompFile = calibration_.String("MeasSettings_strMeasSysCompFile");
    v.general.measSysCompShowAllFiles = calibration_.Int("MeasSettings_bMeasSysCompShowAllFiles") != 0;
    v.levels.mlsLevel = calibration_.Double("MeasSettings_dMLSAmpl_dB");
    v.levels.preOffset = calibration_.Double("MeasSettings_dPreFilterOffsetLevel");
    v.levels.postOffset = calibration_.Double("MeasSettings_dPostFilterOffsetLevel");
    v.levels.invertOutput = calibration_.Int("MeasSettings_bInvertOutput") != 0;
}

bool CMeasBarSettings::WriteTo(std::ostream& os)
{
    // The tables are refreshed from the sheet first, so the sections written below hold the
    // current values.
    SyncTablesFromSheet();
    const MeasSheetValues& v = *sheet_;
    // ReadStream checks these two rows first and refuses a file without them.
    os << "[TAVL_ConfigID]\tTAVS\n[TAVL_ConfigVer]\t1\n";
    sections_[SelectionBar]->Write(os);
    WriteSetupInt("MainSeqOrder", asInt(v.mls.order), os);
    WriteSetupInt("MainAvgNo", asInt(v.mls.averages), os);
    WriteSetupInt("MainSeqType", v.mls.type, os);
    const double fs = v.GetSamplingRate();
    // A non-finite sampling rate is written as 0. The reader takes this row back as text.
    WriteSetupFloat("MainSampRate", static_cast<float>(std::isfinite(fs) ? fs : 0.0), os);
    WriteSetupInt("MainFreqCalibOn", v.general.freqCalibOn ? 1 : 0, os);
    WriteSetupInt("MainChanInOut", v.channelIndex, os);
    WriteSetupString("MLS_Emphasis_File", emphasisFile, os);
    WriteSetupInt("MLS_NrOfPreMLS", asInt(v.mls.preSends), os);
    WriteSetupBool("MLS_DeEmphasis", deEmphasis, os);
    WriteSetupBool("MLS_PreEmphasis", preEmphasis, os);
    {
        SetupWindow* window = SetupsHost::Current().ActiveSetupWindow();
        CPostProcSetupDlg store(window);
        // The post-processing setup name comes from the active window when there is one; otherwise
        // the name kept by this object is used.
        store.SetSetupName(window ? window->GetPostProcSetupName() : postProcSetup);
        store.WriteSetupName(os);
    }
    sections_[SoundCard]->Write(os);
    WriteSetupInt("NumberOfLinesToRead", numberOfLinesToRead, os);
    WriteSetupBool("LoadHardwareSettings", loadHardware, os);
    WriteSetupString("SetupDescription", description, os);
    // NumberOfLinesToRead counts the lines that follow it: the hardware flag, the description, and
    // count-2 filler lines. With a count of 5, three "NotUsed" lines follow; with a count below 3,
    // none do. ReadStream skips the same number of lines.
    for (int i = 2; i < numberOfLinesToRead; ++i)
        WriteSetupInt("NotUsed", 0, os);
    sections_[SavingDefaults]->Write(os);
    sections_[Tasks]->Write(os);
    sections_[Calibration]->Write(os);
    WriteSetupBool("LoadPostProcSetupWhenLoadingMeasSetup", loadPostProcWithMeas, os);
    WriteSetupInt("Post_NotUsed", 0, os);
    WriteSetupInt("SoundCardSettingsOutputChannel_NotUsed", outputChannelNotUsed, os);
    WriteSetupString("MixerCalLevel", mixerCalLevel, os);
    WriteSetupInt("Unused", 0, os);
    sections_[StartupOptions]->Write(os);
    sections_[LayoutAndMainFrame]->Write(os);
    return os.good();
}

bool CMeasBarSettings::Write(const CString& path)
{
    SetupsHost& host = SetupsHost::Current();
    const std::filesystem::path p(StoredPath::Resolve(path.str()));
    // For the temporary setup the host's current setup name is kept. Otherwise the file's stem
    // names the setup, so "Hall A.tvm" gives "Hall A".
    setupName = writingTemporary ? host.GetMeasSetupName() : CString(p.stem().string().c_str());
    AtomicFile file(p.string());
    if (!file.ok()) {
        stopBox(format1("Could not open the file %s for writing. Please check that the file is not write protected.",
                        path));
        return false;
    }
    writingFile = true;
    WriteTo(file.stream());
    writingFile = false;
    // The setup counts as written only if Commit succeeds; a failure keeps the previous file, as
    // the message says.
    if (!file.Commit()) {
        stopBox(format1("Could not write the file %s. The disk may be full; the previous file is kept.", path));
        return false;
    }
    // Saving a setup with hardware settings records in the profile that hardware has been
    // configured.
    if (loadHardware)
        ProfileStore::instance().WriteProfileInt("Tavelo", "Has configured hardware", 1);
    return true;
}

bool CMeasBarSettings::Read(const CString& path, bool keepWizard)
{
    SetupsHost& host = SetupsHost::Current();
    // The settings sheet is closed before any value changes underneath it.
    host.CloseSettingsSheet();
    if (!keepWizard)
        host.ClearWizard();
    // Every section's state as it stands, put back when neither this file nor the fallback reads.
    std::ostringstream before;
    // Replaying the snapshot does not bring these three back: ReadFile changes loadHardware before
    // ReadStream runs, and the replay sets calibrationRead and the line count itself.
    const bool savedHardware = loadHardware;
    const bool savedCalibrationRead = calibrationRead;
    const int savedLines = numberOfLinesToRead;
    WriteTo(before);
    // A failed read goes to OnReadError, which may load the default setup instead. Success from
    // either keeps the newly read values.
    if (ReadFile(path) || OnReadError(path)) {
        // A setup stored before the duration followed the averages runs with the averages it
        // shows.
        FitDurationToAverages();
        ShowEmphasisInBar();
        return true;
    }
    // restoring_ makes ReadStream take the hardware and calibration blocks, suppress its
    // invalid-file message, and skip the window and host calls, so the snapshot returns each
    // section to its earlier state.
    restoring_ = true;
    std::istringstream back(before.str());
    ReadStream(back, CString());
    restoring_ = false;
    loadHardware = savedHardware;
    calibrationRead = savedCalibrationRead;
    numberOfLinesToRead = savedLines;
    ShowEmphasisInBar();
    return false;
}

void CMeasBarSettings::ShowEmphasisInBar()
{
    if (!measureBar_)
        return;
    // The bar's pre- and de-emphasis boxes follow the flags that were just read.
    if (auto* pre = dynamic_cast<CButton*>(measureBar_->GetDlgItem(1013)))
        pre->SetCheck(preEmphasis ? 1 : 0);
    if (auto* de = dynamic_cast<CButton*>(measureBar_->GetDlgItem(1014)))
        de->SetCheck(deEmphasis ? 1 : 0);
}

bool CMeasBarSettings::ReadMainParamsFromBar()
{
    if (!measureBar_)
        return false;
    auto* type = dynamic_cast<CComboBox*>(measureBar_->GetDlgItem(1003));
    const int sequence = type ? type->GetCurSel() : -1;
    // The emphasis fields are read only when the sequence type is 0 or 1. No selection (-1) or any
    // other entry returns false and changes nothing.
    if (sequence != 0 && sequence != 1)
        return false;
    // The emphasis switches live only in the bar.
    if (auto* pre = dynamic_cast<CButton*>(measureBar_->GetDlgItem(1013)))
        preEmphasis = pre->GetCheck() == 1;
    if (auto* de = dynamic_cast<CButton*>(measureBar_->GetDlgItem(1014)))
        deEmphasis = de->GetCheck() == 1;
    return true;
}

bool CMeasBarSettings::TakeSequenceFieldsFromBar()
{
    if (!ReadMainParamsFromBar())
        return false;
    MeasSheetValues& v = *sheet_;
    // The combo is known to exist here, because ReadMainParamsFromBar has just read a selection of
    // 0 or 1 from it.
    v.mls.type = static_cast<CComboBox*>(measureBar_->GetDlgItem(1003))->GetCurSel();
    // A field typed over with something that is no count keeps the value the sheet holds.
    auto take = [this](int id, CString& value) {
        CWnd* field = measureBar_->GetDlgItem(id);
        if (!field)
            return;
        CString text = field->GetWindowText();
        text.Trim();
        const double n = SheetNumber(text);
        // Only whole numbers from 1 to the int maximum are taken: "16" is stored as "16", while
        // "0" or "2.5" leave the sheet's text as it was.
        if (std::isfinite(n) && n >= 1.0 && n <= 2147483647.0 && n == std::trunc(n))
            value = intText(static_cast<long long>(n));
    };
    take(1005, v.mls.order);
    take(1002, v.mls.averages);
    take(1010, v.mls.preSends);
    // The duration is refitted because the averages may have just changed.
    FitDurationToAverages();
    return true;
}

bool CMeasBarSettings::FitDurationToAverages()
{
    MeasSheetValues& v = *sheet_;
    // The fit uses the current sampling rate and the maximum decay time parsed from the sheet's
    // text.
    return FitTotalDurationToAverages(v, v.GetSamplingRate(), ParseMaxDecayText(v.general.strMaxRevTime));
}

bool CMeasBarSettings::ReadFile(const CString& path)
{
    // The whole file is read into memory once. A line scan picks up the flags below, and then the
    // same content is parsed as a stream.
    std::ifstream in(StoredPath::Resolve(path.str()), std::ios::binary);
    std::stringstream content;
    if (in)
        content << in.rdbuf();
    // A missing or unreadable file gets the same message as a file with a wrong id.
    if (!in || in.bad()) {
        stopBox(format1(kInvalidSetup, path));
        return false;
    }
    std::vector<std::string> lines;
    {
        std::istringstream split(content.str());
        std::string l;
        while (SetupKeyTable::ReadLine(split, l))
            lines.push_back(l);
    }
    std::string value;
    // These flags are taken before the sequential parse. loadHardware in particular must be known
    // by ReadStream, which uses it to decide which blocks to read. A toolbar profile named
    // "ToolbarTemp_" counts as none.
    toolbarProfile = lookup(lines, "[ToolbarProfileName]", value) && value != "ToolbarTemp_";
    wizardFilesFlag = lookup(lines, "Ensure_WizardSteps_Files_Exist", value) && asInt(value.c_str()) == 1;
    toolbarCount = lookup(lines, "[AllToolbarsCount]", value) ? asInt(value.c_str()) : 0;
    loadHardware = lookup(lines, "[LoadHardwareSettings]", value) && asInt(value.c_str()) != 0;
    // The config id only has to contain "TAVS" here; ReadStream then checks the first two rows
    // exactly.
    if (!lookup(lines, "[TAVL_ConfigID]", value) || value.find("TAVS") == std::string::npos) {
        stopBox(format1(kInvalidSetup, path));
        return false;
    }
    std::istringstream is(content.str());
    return ReadStream(is, path);
}

bool CMeasBarSettings::ReadStream(std::istream& is, const CString& path)
{
    SetupsHost& host = SetupsHost::Current();
    MeasSheetValues& v = *sheet_;
    // A restore always takes the hardware blocks, because the snapshot holds them.
    const bool hardware = loadHardware || restoring_;

    Row id{"TAVL_ConfigID", Kind::String, 0, 0, {}};
    Row version{"TAVL_ConfigVer", Kind::Int, 0, 0, {}};
    // A file is refused unless its first two rows are exactly "TAVS" and version 1.
    if (!readRow(is, id) || id.s != "TAVS" || !readRow(is, version) || version.i != 1) {
        if (!restoring_)
            stopBox(format1(kInvalidSetup, path));
        return false;
    }
    if (loadHardware && !restoring_)
        host.CloseLevelsWindow();
    // The sound-card setup asks which setup it reads and whether the program is starting.
    if (!restoring_)
        CSoundCardSetup::Instance().SetCurrentSetup(path, host.IsStartingUp());
    if (!sections_[SelectionBar]->Read(is))
        return false;

    // In a hardware-only pass the rest of the main block is passed over. The reader jumps to the
    // post-processing row, reads it to step past it, and reads only the sound-card section; if
    // that row is missing, the setup error is shown.
    if (hardwareOnlyPass && !restoring_) {
        Row post{"PostProcessingSetup", Kind::String, 0, 0, {}};
        if (!skipTo(is, "[PostProcessingSetup]"))
            stopBox(kSetupError);
        return readRow(is, post) && sections_[SoundCard]->Read(is);
    }

    SetupKeyTable main;
    // MainSampRate is read as text even though WriteTo writes it as a float, so the sheet keeps
    // the rate exactly as the file spells it.
    main.AddInt("MainSeqOrder").AddInt("MainAvgNo").AddInt("MainSeqType").AddString("MainSampRate");
    main.AddInt("MainFreqCalibOn").AddInt("MainChanInOut").AddString("MLS_Emphasis_File").AddInt("MLS_NrOfPreMLS");
    main.AddInt("MLS_DeEmphasis").AddInt("MLS_PreEmphasis");
    if (!main.Read(is))
        return false;
    v.mls.order = intText(main.Int("MainSeqOrder"));
    v.mls.averages = intText(main.Int("MainAvgNo"));
    const long long type = main.Int("MainSeqType");
    // A sequence type other than 0 or 1 becomes -1.
    v.mls.type = type == 0 || type == 1 ? static_cast<int>(type) : -1;
    v.general.strFs = main.String("MainSampRate");
    if (hardware)
        v.general.freqCalibOn = main.Int("MainFreqCalibOn") != 0;
    // A channel count outside the list falls back to one channel.
    const long long channel = main.Int("MainChanInOut");
    // For example, 30 or -1 becomes 0.
    v.channelIndex = channel >= 0 && channel < 24 ? static_cast<int>(channel) : 0;
    emphasisFile = main.String("MLS_Emphasis_File");
    v.mls.preSends = intText(main.Int("MLS_NrOfPreMLS"));
    // Only a stored 1 turns an emphasis on; a 2 counts as off.
    deEmphasis = main.Int("MLS_DeEmphasis") == 1;
    preEmphasis = main.Int("MLS_PreEmphasis") == 1;
    // The linked post-processing setup belongs to the current plot window; without one this
    // object keeps it for the next write. A window loading the measurement setup it names for
    // its focus stays the post-processing setup it is: that setup's link points back to
    // whichever window was current when it was stored.
    {
        // While restoring or activating, no window is touched, so the name read goes into
        // postProcSetup instead.
        SetupWindow* window = restoring_ || activating ? nullptr : host.ActiveSetupWindow();
        CPostProcSetupDlg store(window);
        store.SetSetupName(window ? window->GetPostProcSetupName() : postProcSetup);
        if (!store.ReadSetupName(is))
            return false;
        if (window)
            window->SetPostProcSetupName(store.GetSetupName());
        else
            postProcSetup = store.GetSetupName();
        // The start-up options take that post-processing setup as the window to open: a file
        // that ends before its own window list opens the window it is linked to.
        if (!restoring_) {
            startupOptions_.SetString("OpenWindowsOnStartup", store.GetSetupName());
            if (auto* options = dynamic_cast<COptionsDlg*>(sections_[StartupOptions]))
                options->SetStartupWindows(store.GetSetupName());
        }
    }

    if (hardware) {
        // Without hardware, the sound-card section is skipped unread, up to the line-count row.
        if (!sections_[SoundCard]->Read(is))
            return false;
    } else if (!skipTo(is, "[NumberOfLinesToRead]")) {
        stopBox(kSetupError);
        return false;
    }
    // A setup made with other sound cards: the user picks the devices here.
    if (!restoring_ && !host.IsStartingUp() && loadHardware && !host.SoundDevicesMatch(path)) {
        // The default setup gets its own guidance message, and any other setup gets the string
        // resource.
        const bool isDefault =
            std::filesystem::path(StoredPath::ToNative(path.str())).stem().string() == "Sound Cards_Default";
        AfxMessageBox(isDefault ? CString("The default setup is being loaded.\nPlease select the appropriate settings in "
                                          "step 1, 2 and 3 in the dialog box displayed when you close this message "
                                          "('Measurement->Sound Card...').\n\nClick the 'Help' button for "
                                          "instructions.")
                                : AfxLoadString(kSoundCardNotFound),
                      MB_OK);
        // The device message is answered here; the dialog works on a copy of the lines.
        CSoundCardSetup& card = CSoundCardSetup::Instance();
        card.SetPendingError(0);
        card.BackupLines(true);
        host.ShowSoundCardSettings();
        card.BackupLines(false);
    }
    Row count{"NumberOfLinesToRead", Kind::Int, 0, 0, {}};
    Row hardwareLine{"LoadHardwareSettings", Kind::Int, 0, 0, {}};
    Row descriptionLine{{}, Kind::Raw, 0, 0, {}};
    // A negative line count is refused. The description line is read raw so that whatever line
    // stands in that place is accepted.
    if (!readRow(is, count) || count.i < 0 || !readRow(is, hardwareLine) || !readRow(is, descriptionLine))
        return false;
    const std::string& d = descriptionLine.s.str();
    if (d.find("[SetupDescription]") != std::string::npos) {
        const size_t close = d.find(']');
        // The text after "] " becomes the description. A line without the key leaves description
        // unchanged.
        description = CString(close + 2 <= d.size() ? d.substr(close + 2).c_str() : "");
    }
    // count-2 lines are dropped here, matching the filler lines WriteTo puts after the
    // description. A file that ends early fails at this point.
    for (long long i = 2; i < count.i; ++i) {
        std::string dropped;
        if (!SetupKeyTable::ReadLine(is, dropped))
            return false;
    }
    numberOfLinesToRead = static_cast<int>(count.i);

    if (!sections_[SavingDefaults]->Read(is) || !sections_[Tasks]->Read(is))
        return false;
    // The calibration block is read on a restore, at start-up, or when hardware settings are
    // loaded; otherwise the reader jumps over it to the tail.
    const bool takeCalibration = restoring_ || host.IsStartingUp() || loadHardware;
    if (takeCalibration) {
        if (!sections_[Calibration]->Read(is))
            return false;
        calibrationRead = true;
    } else {
        calibrationRead = false;
        if (!skipTo(is, "[LoadPostProcSetupWhenLoadingMeasSetup]"))
            stopBox(kSetupError);
    }
    // calibrationRead decides whether the sheet takes the calibration values or only the saving
    // mode.
    SyncSheetFromTables(calibrationRead);

    // The tail: files may end anywhere in it; what is missing keeps these defaults.
    loadPostProcWithMeas = true;
    outputChannelNotUsed = 0;
    // Each return in the lambda stops at the first missing row, leaving the defaults set just
    // above for everything after it.
    [&] {
        Row link{"LoadPostProcSetupWhenLoadingMeasSetup", Kind::Int, 0, 0, {}};
        if (!readRow(is, link))
            return;
        loadPostProcWithMeas = link.i != 0;
        Row unused{"Post_NotUsed", Kind::Int, 0, 0, {}};
        Row output{"SoundCardSettingsOutputChannel_NotUsed", Kind::Int, 0, 0, {}};
        if (!readRow(is, unused) || !readRow(is, output))
            return;
        outputChannelNotUsed = static_cast<int>(output.i);
        Row mixer{"MixerCalLevel", Kind::String, 0, 0, {}};
        Row unused2{"Unused", Kind::Int, 0, 0, {}};
        if (!readRow(is, mixer))
            return;
        // The mixer level is taken only together with the calibration block, so it stays in step
        // with the rows it belongs to.
        if (calibrationRead)
            mixerCalLevel = mixer.s;
        if (!readRow(is, unused2) || !sections_[StartupOptions]->Read(is))
            return;
        sections_[LayoutAndMainFrame]->Read(is);
    }();
    // An owner that installed a section of its own has applied it.
    if (calibrationRead && sections_[Calibration] == &calibration_)
        LevelCalibrationRows::Apply(calibration_, mixerCalLevel);

    // A restore stops here: the snapshot is back in place and no host state has changed.
    if (restoring_)
        return true;
    if (loadHardware)
        host.RefreshLevelsWindow();
    // The temporary setup is never remembered as the start-up setup.
    if (path != GetTempSetupPath())
        host.RememberStartupSetup(path);
    if (loadHardware)
        ProfileStore::instance().WriteProfileInt("Tavelo", "Has configured hardware", 1);
    return true;
}

bool CMeasBarSettings::OnReadError(const CString& path)
{
    SetupsHost& host = SetupsHost::Current();
    // A failure while the fallback is active means the default setup itself could not be read, so
    // reading stops here rather than trying again.
    if (fallback_) {
        stopBox(format1("There was an error reading the MASTER SETUP file %s.\nReinstall this file from the "
                        "installation medium.\n\nTavelo will not run properly without a valid setup file.\nPlease "
                        "save all changes and exit the program.",
                        path),
                "Tavelo Error");
        return false;
    }
    stopBox(format1("There was an error reading the setup file:\n%s.\nA valid setup file will be read instead.\n"
                    "Please ignore this message if it is the first time you run the software",
                    path),
            "Tavelo");
    // fallback_ is set before the default setup is read, so that if that read also fails, the
    // nested OnReadError takes the branch above instead of recursing.
    fallback_ = true;
    const bool ok = Read(GetFallbackSetupPath(), false);
    // A failed fallback has put every value back; a temporary setup of them would change nothing.
    if (ok)
        StoreTemporarySetup();
    // During start-up fallback_ stays set, so any later failed read at start-up reports the master
    // setup error directly.
    if (!host.IsStartingUp())
        fallback_ = false;
    // The setup name is set to the default even when the fallback read failed.
    host.SetMeasSetupName("Sound Cards_Default");
    return ok;
}

bool CMeasBarSettings::StoreTemporarySetup()
{
    const CString path = GetTempSetupPath();
    std::error_code ec;
    // Errors while creating the folder are not reported here.
    std::filesystem::create_directories(std::filesystem::path(path.str()).parent_path(), ec);
    writingTemporary = true;
    const bool ok = Write(path);
    // The profile records the temporary path after the write, whether or not the write succeeded.
    ProfileStore::instance().WriteProfileString("Tavelo", "TempMeasSetupPath", path.c_str());
    writingTemporary = false;

    const std::vector<CString> keep = SetupsHost::Current().TemporaryPostProcSetupNames();
    const std::filesystem::path temp(StoredPath::SetupsRoot() + "SetupsPostProcessing/temp");
    // Temporary post-processing setups (.tvq) whose file names the host no longer lists are
    // deleted. Because errors go to ec, a missing folder simply yields no entries.
    for (const auto& entry : std::filesystem::directory_iterator(temp, ec)) {
        if (entry.path().extension() != ".tvq")
            continue;
        const std::string name = entry.path().filename().string();
        bool used = false;
        for (const CString& k : keep)
            used = used || k.str() == name;
        if (!used)
            std::filesystem::remove(entry.path(), ec);
    }
    return ok;
}
