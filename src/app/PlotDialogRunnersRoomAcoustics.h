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
