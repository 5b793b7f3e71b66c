#pragma once
// Engine settings meant for diagnosis: the lengths of the parts of the synchronisation signal,
// the sync pulse amplitude, whether the block recorder writes signal files, and whether the sync
// is searched during the measurement. One program-wide instance with fixed defaults; the values
// are deliberately kept neither in setup files nor in the profile, so a restart brings the
// defaults back.
#include <array>

#include "platform/CString.h"

class CAdvancedOptions {
public:
    // The five sync lengths in the order the run state copies them.
    enum SyncLength { kPrePrePulse = 0, kPrePulse, kPostPulse, kPostPostPulse, kEndSync, kSyncLengths };

    static CAdvancedOptions& Instance();

    CAdvancedOptions() = default;

    const std::array<unsigned, kSyncLengths>& GetSyncLengths() const { return m_values.lengths; }
    unsigned GetSyncLength(SyncLength which) const { return m_values.lengths[which]; }
    void SetSyncLength(SyncLength which, unsigned samples) { m_values.lengths[which] = samples; }

    // Percentages (0..100): "MLS Sync. level limit", "MLS amplitude:", "Sync pulse amplitude:".
    float GetMlsSyncLevelLimit() const { return m_values.mlsSyncLevelLimit; }
    float GetMlsAmplitude() const { return m_values.mlsAmplitude; }
    float GetSyncPulseAmplitude() const { return m_values.syncPulseAmplitude; }
    void SetMlsSyncLevelLimit(double percent) { m_values.mlsSyncLevelLimit = ClampPercentage(percent); }
    void SetMlsAmplitude(double percent) { m_values.mlsAmplitude = ClampPercentage(percent); }
    void SetSyncPulseAmplitude(double percent) { m_values.syncPulseAmplitude = ClampPercentage(percent); }

    bool WriteSignalFiles() const { return m_values.writeSignalFiles; }
    bool FindSyncDuringMeasurement() const { return m_values.findSyncDuringMeasurement; }
    void SetWriteSignalFiles(bool on) { m_values.writeSignalFiles = on; }
    void SetFindSyncDuringMeasurement(bool on) { m_values.findSyncDuringMeasurement = on; }

    // A percentage as the dialog stores it: negative or not a number gives 21, above 100 gives 100.
    static float ClampPercentage(double percent);
    // An edit's text read as "%f" and clamped (text that is no number counts as not a number).
    static float ParsePercentage(const CString& text);
    // An edit's text read as an unsigned integer (0 when it holds none).
    static unsigned ParseLength(const CString& text);
    // "%3.1f" of the clamped value, as the dialog shows a percentage.
    static CString FormatPercentage(double percent);

    // The dialog takes a backup when it opens and restores it when it is cancelled.
    void Backup();
    void RestoreBackup();

private:
    struct Values {
        std::array<unsigned, kSyncLengths> lengths{10000, 4000, 8000, 8000, 2000};
        float mlsSyncLevelLimit = 15.0f;
        float mlsAmplitude = 21.0f;
        float syncPulseAmplitude = 99.0f;
        bool writeSignalFiles = false;
        bool findSyncDuringMeasurement = true;
    };
    Values m_values;
    Values m_backup;
};
