#pragma once
// The impulse responses of a run: the averaged periods of every recorded channel become one
// calibrated response per channel with its channel record, handed to the target measurement.
// Runs at the end of a run, after every update of a "Multi" run and for offline deconvolution.
class CWnd;

// 1 on success, 0 after a message (nothing handed over). shift is the common rotation used
// when the start detection does not set one.
int TransformChannel(CWnd* owner, int shift);

// Independent channels are transformed on a few threads (every one joined before
// TransformChannel returns), with the responses, messages and failures of one thread. At most
// this many threads from now on (never more than the cores or the channels); 0, the default, as
// many as the channels' working copies allow (256 MB or the recordings' size, whichever is more),
// 1 the calling thread alone.
void SetTransformChannelThreads(int threads);

// The response length a sweep run keeps ("Limit length of measured impulse response", or
// force): min(length, trunc(rate x limit seconds)); otherwise length.
int LimitImpulseResponseLength(int length, bool force);

// The output level (dB) of a signal type with the output chain's calibration.
double GetCalibratedOutputLevel(int type, int option);

// The engine's start detection for the signal-processing library: the first index of the
// largest magnitude goes to *peak; the result is max(peak - start-to-peak distance, 1), or -1
// (no memory), -2 (rotation failed), -3 (detection failed).
int ShiftImpulseToPeak(const double* x, int count, int* peak);

// The recording rate of the responses: the device rate, or rounded rate / factor with
// resampling. Derived from the device format, so repeated updates give the same value.
double ResponseSamplingRate();
