#pragma once
// Filling the run state from the measurement settings before a run, checking the settings in a
// fixed order and allocating the run's buffers; and releasing them afterwards.
struct PcmWaveFormat;
class CMeasurementEngine;
class CWnd;

// 1 when the run may start; 0 after a message. Buffers allocated before a failing step stay
// until FreeMeasurementBuffers.
int InitMeasurement(CWnd* owner, CMeasurementEngine& engine);

// Channel and device counts, two-channel devices and stereo recording and playback from the
// channel count and the sound card's 1-channel mode. Without force nothing happens while a
// measurement runs (false). False for a channel count outside 1..24.
bool ConfigureChannelsAndSync(bool force, CMeasurementEngine& engine);
// ConfigureChannelsAndSync without force on the program-wide run state.
bool UpdateChannelsAndSync();

// The sync segment lengths and the first recording block length of the program-wide run state.
void ComputeSyncSegmentLengths();
// Seconds of the sync sequence played before a run with the loop-back sync, else 0.
double GetSyncSequenceDuration();

// Releases every buffer of the run state and empties its list; safe to call repeatedly.
void FreeMeasurementBuffers(CMeasurementEngine& engine);

// Derived decisions of the program-wide run state and settings.
bool IsSystemCorrectionUsed();
bool IsPreFilteringUsed();
bool IsPostFilteringUsed();
bool IsTbsProSeriesCard();

// Whether a device takes the format (0), without opening it for use: the wave layer's result
// (32 for a refused format).
int QueryOutputFormat(const PcmWaveFormat& format, int deviceId);
int QueryInputFormat(const PcmWaveFormat& format, int deviceId);
