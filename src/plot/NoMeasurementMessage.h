#pragma once
// What a plot says when a channel gives it no time data.
class CMeasurement;

// "Could not find any measurement.", unless the channel is a silent recording: that measurement
// is there, and its time data have said why they refuse it (while a run goes on they refuse it
// without a word, and a box claiming that no measurement exists would contradict the run that
// just made one).
void ShowNoMeasurement(const CMeasurement* measurement, int channel);
