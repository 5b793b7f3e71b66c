/*
 * Fill and Apply copy level-calibration values between a SetupKeyTable and the two owners,
 * CMeasurementSettings::Current() and CLevelCalibration::Instance(). The table must already hold
 * the section's rows. Single keys are set or read by name. Each of the 25 records moves as text:
 * its CInputLevelParams writes or reads the 22 lines after its LevelCal_Input_Channel row, and
 * those lines are parsed row by row against the table. In both directions, a record whose rows are
 * not all in the table is skipped.
 */
#include "setups/LevelCalibrationRows.h"

#include <cmath>
#include <sstream>

#include "engine/CInputLevelParams.h"
#include "engine/CLevelCalibration.h"
#include "engine/CMeasurementSettings.h"
#include "framework/CWinApp.h"

namespace {

using Row = SetupKeyTable::Row;
constexpr int kRecords = 25;
constexpr int kRecordRows = 22;   // a record's own lines after its index line

// The first of record r's own rows, or -1 when the table does not hold all of them.
int recordStart(const SetupKeyTable& table, int record)
{
    // Record r's index row is the (r+1)-th LevelCal_Input_Channel row. With that row at position
    // 40, the record's rows are 41 to 62, so the table needs at least 63 rows.
    const Row* index = table.Find("LevelCal_Input_Channel", record + 1);
    if (!index)
        return -1;
    const auto& rows = table.rows();
    const int at = static_cast<int>(index - rows.data()) + 1;
    return at + kRecordRows <= static_cast<int>(rows.size()) ? at : -1;
}

// Full precision between the table and a record: the file's own precision applies only when the
// table is written.
std::stringstream precise()
{
    std::stringstream ss;
    ss.precision(17);
    return ss;
}

void recordIntoRows(const CInputLevelParams& record, SetupKeyTable& table, int start)
{
    std::stringstream ss = precise();
    record.WriteSetup(ss);
    auto& rows = table.rows();
    // Row i is matched with line i, because ReadRow takes a line even when it fails. A line with
    // another key or a bad value therefore leaves only that row unchanged, since the parse goes
    // into the copy r.
    for (int i = 0; i < kRecordRows; ++i) {
        Row r = rows[static_cast<size_t>(start + i)];
        if (SetupKeyTable::ReadRow(ss, r))
            rows[static_cast<size_t>(start + i)] = r;
    }
}

bool rowsIntoRecord(const SetupKeyTable& table, int start, CInputLevelParams& record)
{
    std::stringstream ss = precise();
    for (int i = 0; i < kRecordRows; ++i)
        SetupKeyTable::WriteRow(ss, table.rows()[static_cast<size_t>(start + i)]);
    // A record that cannot take its lines keeps what it had.
    CInputLevelParams read = record;
    if (!read.ReadSetup(ss))
        return false;
    record = read;
    return true;
}

}  // namespace

namespace LevelCalibrationRows {

CString Fill(SetupKeyTable& table)
{
    const CMeasurementSettings& s = CMeasurementSettings::Current();
    const CLevelCalibration& cal = CLevelCalibration::Instance();
    // The Set calls change only rows that are already present; a key the table lacks is dropped
    // without notice.
    table.SetInt("LevelCal_bInput", s.inputCalibrationOn ? 1 : 0);
    table.SetInt("LevelCal_bOutput", s.outputCalibrationOn ? 1 : 0);
    table.SetString("LevelCal_strOutputMixerFile", cal.outputMixerFile);
    table.SetString("LevelCal_strInputMixerFile", cal.inputMixerFile);
    table.SetInt("LevelCal_nDisplayLevelsInput", cal.displayLevelsInput);
    table.SetInt("LevelCal_nDisplayLevelsOutput", cal.displayLevelsOutput);
    table.SetInt("LevelCal_bMixerInputCalibration", s.mixerInputCalibrated ? 1 : 0);
    table.SetInt("LevelCal_bMixerOutputCalibration", s.mixerOutputCalibrated ? 1 : 0);
    table.SetInt("LevelCal_InputChannelNr", cal.selectedChannel);
    table.SetInt("LevelCalAdvanced_bEmphasisFilterInTimeDomain", cal.emphasisFilterInTimeDomain);
    table.SetDouble("LevelCalAdvanced_dCalibrationAmpl_dB", s.calibratorOutputLevel);
    table.SetDouble("LevelCalAdvanced_dMaxInput", s.inputHighLimit);
    table.SetDouble("LevelCalAdvanced_dMaxOutput", s.outputHighLimit);
    table.SetDouble("LevelCalAdvanced_dMinInput", s.inputLowLimit);
    table.SetDouble("LevelCalAdvanced_dMinOutput", s.outputLowLimit);
    for (int r = 0; r < kRecords; ++r)
        if (const int start = recordStart(table, r); start >= 0)
            recordIntoRows(s.levelParams[static_cast<size_t>(r)], table, start);
    return cal.gainStepOutputLevelText;
}

void Apply(const SetupKeyTable& table, const CString& mixerCalLevel)
{
    CMeasurementSettings& s = CMeasurementSettings::Current();
    CLevelCalibration& cal = CLevelCalibration::Instance();
    s.inputCalibrationOn = table.Int("LevelCal_bInput") != 0;
    s.outputCalibrationOn = table.Int("LevelCal_bOutput") != 0;
    cal.outputMixerFile = table.String("LevelCal_strOutputMixerFile");
    cal.inputMixerFile = table.String("LevelCal_strInputMixerFile");
    // One display choice exists; whatever a file holds, it is that one.
    cal.displayLevelsInput = 0;
    cal.displayLevelsOutput = 0;
    s.mixerInputCalibrated = table.Int("LevelCal_bMixerInputCalibration") != 0;
    s.mixerOutputCalibrated = table.Int("LevelCal_bMixerOutputCalibration") != 0;
    // The list offers channels 1 to 24; another number keeps the channel chosen so far.
    const long long channel = table.Int("LevelCal_InputChannelNr", cal.selectedChannel);
    if (channel >= 0 && channel < 24)
        cal.selectedChannel = static_cast<int>(channel);
    // An absent key means 1, and any nonzero value is stored as 1.
    cal.emphasisFilterInTimeDomain = table.Int("LevelCalAdvanced_bEmphasisFilterInTimeDomain", 1) != 0 ? 1 : 0;
    // An absent key yields the current level, and a non-finite value also keeps the current level.
    const double gain = table.Double("LevelCalAdvanced_dCalibrationAmpl_dB", s.calibratorOutputLevel);
    if (std::isfinite(gain))
        s.calibratorOutputLevel = gain;
    for (int r = 0; r < kRecords; ++r)
        if (const int start = recordStart(table, r); start >= 0)
            rowsIntoRecord(table, start, s.levelParams[static_cast<size_t>(r)]);
    // The text and the file names are set before the gain-step files are loaded. A load failure is
    // shown with the message the loader returns.
    cal.gainStepOutputLevelText = mixerCalLevel;
    CString message;
    if (!cal.LoadMixerCalibrationFiles(message))
        AfxMessageBox(message);
}

}  // namespace LevelCalibrationRows
