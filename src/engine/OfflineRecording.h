#pragma once
// A recording made elsewhere, turned into impulse responses by the engine's own transform as if
// the engine had just recorded it: the run state is put where a finished single run leaves it.
#include <vector>

class CMeasurementEngine;

// After InitMeasurement: marks the run as a finished single run that deconvolves at its end, of
// one channel deconvolved with the excitation (a file brings no loop-back channel). Before the
// excitation spectra are prepared, which depend on these flags.
void PrepareRecordedRun(CMeasurementEngine& engine);

// Puts the recording's averaged period (sequence-length samples; a shorter period is padded with
// zeros, a longer one cut), on the 16-bit scale as the file reader gives every format, into the
// first channel's averaging buffer. The transform divides that buffer by the number of averages
// and the run's recording width, so it holds their sum in the run's recording units. False,
// with the buffer freed, when it cannot be allocated.
bool LoadRecordedPeriod(CMeasurementEngine& engine, const std::vector<double>& period);
