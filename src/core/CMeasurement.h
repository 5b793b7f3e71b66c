#pragma once
// One measurement of the main document: up to 24 channels, each a channel record, its samples
// as one column of doubles and its file path. Filled only by SetChannels; everything that
// shows, saves or processes a measurement reads it through the accessors.
//
// The owning document is only named here (forward declaration): the measurement keeps the
// pointer and hands it on, but never calls the document itself.
#include <ctime>
#include <vector>

#include "core/CChannelInfo.h"
#include "core/CFilePath.h"
#include "core/ScopeSettings.h"
#include "mlib/M.h"
#include "platform/CString.h"
#include "platform/GUID.h"

class CTaveloDoc;
class CFileNameManager;
class PlotDataView;

class CMeasurement {
public:
    static constexpr int kMaxChannels = 24;

    explicit CMeasurement(CTaveloDoc* document);
    virtual ~CMeasurement();
    CMeasurement(const CMeasurement&) = delete;
    CMeasurement& operator=(const CMeasurement&) = delete;

    // ---- content ------------------------------------------------------------------------------
    // Takes count records and count float sample arrays (each of its record's length). With
    // takeComments each channel's comment comes from the saving defaults. A null identifier is
    // replaced by a new one. False (measurement left empty) for more than 24 channels, no
    // document, or samples that cannot be stored.
    bool SetChannels(int count, const float* const* samples, const CChannelInfo* records,
                     bool takeComments, const GUID& identifier);
    void Clear();
    bool ClearData();
    int GetChannelCount() const { return channelCount_; }
    // The record of a channel; an index past the last channel gives the last one, and a
    // measurement without channels gives the first record.
    CChannelInfo& GetChannelInfo(int channel);
    const CChannelInfo& GetChannelInfo(int channel) const;
    CFilePath& GetFile(int channel);
    const CFilePath& GetFile(int channel) const;
    // The samples of a channel (a column; empty for an unused channel).
    mlib::M<double>& GetData(int channel);
    const mlib::M<double>& GetData(int channel) const;

    void SetModified(bool modified) { modified_ = modified; }
    void SetSaved(bool saved) { saved_ = modified_ = saved; }
    bool IsModified() const { return modified_; }
    bool IsSaved() const { return saved_; }
    bool HasData() const { return hasData_; }
    int GetChannelMode() const { return channelMode_; }
    int GetSequenceNumber() const { return sequenceNumber_; }
    const CString& GetSerial() const { return serial_; }
    CTaveloDoc* GetDocument() const { return document_; }
    bool StartMeasurement();
    // Restarts the numbering of measurements (when the document holds none that is shown).
    static void ResetSequenceCounter();

    // ---- texts and times ------------------------------------------------------------------
    CString GetDateTimeText(int channel) const;
    // The local time of the channel's date text; 0 when it cannot be read.
    std::time_t GetDateTime(int channel) const;
    CString GetChannelTitle(int channel) const { return GetChannelTitleEx(channel, false, true); }
    CString GetChannelTitleEx(int channel, bool useDefaultDisplay, bool addChannelSuffix) const;
    // The same title with the file shown as a plot window's curve-name options ask: `depth`
    // folders kept, the extension or not.
    CString GetChannelTitleShown(int channel, int depth, bool withExtension, bool addChannelSuffix) const;
    bool GetValueFromComment(int channel, const char* key, double& value) const;

    // ---- files ------------------------------------------------------------------------------
    // Writes the channels the manager names to their paths (or all into one WAV file when the
    // manager asks for it); true when every channel was saved as the measurement it is.
    bool Save(CFileNameManager* manager, bool askOverwrite);
    bool AskOverwrite();
    // One flag per channel (1 when its file exists); true when any exists.
    bool FindExistingFiles(std::vector<int>& flags) const;
    // Fills the measurement from up to 23 files, each giving one channel or (a WAV file) several;
    // the measurement is unchanged when any file cannot be read.
    bool Load(const CString* paths, int count);
    void SetNumberedFileNames(const CString& baseName, CFileNameManager& manager);
    bool SetFileNames(int channelMode, CFileNameManager& manager);
    bool SetMultiChannelFileNames(CFileNameManager& manager);

    // ---- data for plots ---------------------------------------------------------------------
    // The calibrated samples of a channel (with the view's time-domain reference stored or
    // subtracted); false for a channel without data or of zeros only.
    bool GetTimeData(PlotDataView* view, mlib::M<double>& data, int channel);
    // A channel with data whose every sample is 0 (a silent recording): the time data refuse it
    // with their own message, or without one while a measurement runs.
    bool HoldsOnlyZeros(int channel) const;
    int GetTimeDataLength(PlotDataView* view, int channel);
    bool GetPlotTimeData(PlotDataView* view, mlib::M<double>& data, int channel);
    bool GetProcessedTimeData(PlotDataView* view, mlib::M<double>& data, int channel);
    // The data cut to the view's time window and windowed, ready for a Fourier transform.
    bool ComputeSpectrum(PlotDataView* view, mlib::M<double>& data, int channel, bool processed, bool windowed);
    bool GetSpectrum(PlotDataView* view, mlib::M<double>& data, int channel, bool processed)
    {
        return ComputeSpectrum(view, data, channel, processed, true);
    }
    // The channel's frequency response with the view's reference measurement and stored
    // frequency-domain reference.
    bool DivideByFreqReference(mlib::M<double>& f, mlib::M<double>& H, int channel, PlotDataView* view,
                               int levelOption, bool flag);
    CString GetRatioUnitLabel(PlotDataView* view, int plotType, bool appendComma, int channel);

    // ---- file names ---------------------------------------------------------------------------
    void SetSystemCorrectionPaths(const CString& name);
    CString GetRoomAcFileName(int channel) const;
    CString GetPlotTextFileName() const;

    // ---- processing ---------------------------------------------------------------------------
    // Averages each channel with the other's; nothing changes unless every channel matches.
    bool AverageWith(const CMeasurement* other);
    bool AveragePeriods(int period, int periods);
    void SetLength(int n);
    double GetChannelScale(int channel) const;
    float GetChannelCalibration(const CScopeSettings& view, int channel);

    // Chart bookkeeping: the charts assign the slot when they first plot the measurement, and
    // the snapshot number and curve width when they add its curves.
    int curveSlot = -1;
    int snapshotNumber = -1;
    int curveWidth = 0;

private:
    static int Clamp(int channel) { return channel < 0 ? 0 : (channel >= kMaxChannels ? kMaxChannels - 1 : channel); }

    CChannelInfo channels_[kMaxChannels];
    int sequenceNumber_ = 0;
    bool saved_ = false;
    CString serial_;
    int channelMode_ = 0;
    CTaveloDoc* document_ = nullptr;
    int channelCount_ = 0;
    bool hasData_ = false;
    bool modified_ = false;
    mlib::M<double> data_[kMaxChannels];
    CFilePath files_[kMaxChannels];
};
