#pragma once
// The runners of the time-window and frequency-domain dialogs of the plot window.
class CTaveloView;

// The time window: instance 0 the general window (cut from the active plot's channel), 1 the
// window the reference measurement is cut with.
int RunTimeWindowSettings(CTaveloView& view, int instance);
// The general frequency-domain settings.
int RunFreqDomainSettings(CTaveloView& view, int instance);
