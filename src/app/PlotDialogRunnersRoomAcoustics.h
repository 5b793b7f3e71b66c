#pragma once
// The room-acoustics dialogs of a plot window, adapted to the view's calculation records.
class CTaveloView;

// Instance 0: from the Calculate menu or a calculation; 1: from the room-acoustics plot settings,
// where the results go nowhere.
int RunCalculationOptions(CTaveloView& view, int instance);
int RunAdvancedCalculationOptions(CTaveloView& view, int instance);
// Instance kUserDefinedTimesOnly: shown for its times and limits only, the parameter boxes off.
enum : int { kUserDefinedTimesOnly = 1 };
int RunUserDefinedSettings(CTaveloView& view, int instance);
// Instance 1: opened from the user-defined settings, which hide EDT and Definition.
int RunSpeechSettings(CTaveloView& view, int instance);
// The results window of the view's last computation, modeless; it copies or prints the table
// at once when the calculation options send the results there, and closes again at once when
// they do not ask for the window itself.
int RunRoomAcResults(CTaveloView& view, int instance);
// The room-acoustics plot settings of the view: the plotted parameter and its marks, written
// back on OK only.
int RunRoomAcousticsPlotSettings(CTaveloView& view, int instance);
// The strength reference and the calibrated strength's corrections, each written back on OK.
int RunStrengthSettings(CTaveloView& view, int instance);
int RunStrengthCalibration(CTaveloView& view, int instance);
