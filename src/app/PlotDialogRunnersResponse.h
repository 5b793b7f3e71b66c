#pragma once
// The runners of the response, phase, group-delay, time-data and filter settings.
class CTaveloView;

int RunFreqResponseSettings(CTaveloView& view, int instance);
int RunPhaseSettings(CTaveloView& view, int instance);
int RunGroupDelaySettings(CTaveloView& view, int instance);
// `instance`: the time plot kind 0-3 (time data, step response, energy-time, Schroeder).
int RunTimeDataSettings(CTaveloView& view, int instance);
// The time plots' filter: the time-data plot's record, whichever plot asks.
int RunTimeFilterSettings(CTaveloView& view, int instance);
