#pragma once
// Engine settings meant for diagnosis: the lengths of the parts of the synchronisation signal,
// the sync pulse amplitude, whether the block recorder writes signal files, and whether the sync
// is searched during the measurement. One program-wide instance with fixed defaults; the values
// are deliberately kept neither in setup files nor in the profile, so a restart brings the
// defaults back.
#include <array>
#include <functional>

#include "platform/CString.h"

class CWnd;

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
    // An edit's text read as a whole number of digits only (blanks around allowed); 0 when it
    // holds anything else, a sign included, or a number beyond 2^32 - 1.
    static unsigned ParseLength(const CString& text);
    // The same, accepted only within min..max; otherwise false and `value` untouched, so a typed
    // "-5" keeps what was stored instead of wrapping to 4294967291.
    static bool ParseWholeNumber(const CString& text, unsigned min, unsigned max, unsigned& value);
    // A sync length typed into the dialog: 1 to 2^24 samples, else the stored one stays.
    static constexpr unsigned kMaxSyncLength = 1u << 24;
    void ApplySyncLengthText(SyncLength which, const CString& text)
    {
        ParseWholeNumber(text, 1, kMaxSyncLength, m_values.lengths[which]);
    }
    // "%3.1f" of the clamped value, as the dialog shows a percentage.
    static CString FormatPercentage(double percent);

    // Modal dialog 139 through the runner the window library installs; true.
    using DialogRunner = std::function<void(CAdvancedOptions& options, CWnd* parent)>;
    static void SetDialogRunner(DialogRunner runner);
    bool ShowDialog(CWnd* parent);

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
