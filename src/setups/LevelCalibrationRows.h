#pragma once
// The level-calibration section of a measurement setup is kept as a table of rows (its keys
// repeat: 25 records of the same keys). These move its values between that table and their
// owners: the measurement settings (calibration switches, slider units, the 25 records) and the
// level calibration object (gain-step file names, channel, calibration gain, mixer level text).
#include "platform/CString.h"
#include "setups/SetupKeyTable.h"

namespace LevelCalibrationRows {

// The owners' values into the table, before the table is written; the result is the gain-step
// search's output level text ("MixerCalLevel", written after the section).
CString Fill(SetupKeyTable& table);
// The read table and "MixerCalLevel" into the owners. The limits of the automatic volume stay as
// they are (a setup does not move them). The calibrated sides' gain-step tables are read again;
// a file that cannot be read is reported and leaves that side's table as it was.
void Apply(const SetupKeyTable& table, const CString& mixerCalLevel);

}  // namespace LevelCalibrationRows
