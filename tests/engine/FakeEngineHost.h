/*
 * Plays the engine's host in tests by installing itself through CEngineHost on construction and
 * putting a neutral host back on destruction. Queries are answered from public fields a test fills
 * in: files, hasTarget and tick. The other public fields keep what the engine sent, such as
 * lookups, hand-overs, channel data, view hints, status texts and level item texts. Device and
 * mixer calls return fixed values and open nothing. The clock advances by tick each time it is
 * read.
 */
#pragma once
// The rest of the program as the engine sees it, for tests: correction files from a map, the
// measurement hand-over kept, the views' hints, the status texts and a scripted clock.
#include <map>
#include <string>
#include <vector>

#include "core/CChannelInfo.h"
#include "engine/CEngineHost.h"
#include "EngineHostBase.h"

class FakeEngineHost : public EngineHostBase {
public:
    FakeEngineHost() { CEngineHost::Install(this); }
    ~FakeEngineHost() override { EngineHostBase::InstallNeutral(); }
    // The object registers its own address as the host. A copy's destructor would uninstall the
    // host while the original was still alive.
    FakeEngineHost(const FakeEngineHost&) = delete;
    FakeEngineHost& operator=(const FakeEngineHost&) = delete;

    CString GetSystemCorrectionFileName(int channelNumber, int rate) override
    {
        // For example, channel 2 at 48000 looks up "corr_ch2_Fs48000.tvx". Every lookup is
        // recorded, and the name is returned only when files holds it; otherwise the result is an
        // empty CString.
        const std::string name = "corr_ch" + std::to_string(channelNumber) + "_Fs" + std::to_string(rate) + ".tvx";
        lookedUp.push_back(name);
        return files.count(name) ? CString(name) : CString();
    }
    bool ReadMeasurementSamples(const CString& path, std::vector<double>& samples) override
    {
        // Paths are matched as exact strings against the keys of files.
        auto it = files.find(path.str());
        if (it == files.end())
            return false;
        samples = it->second;
        return true;
    }
    bool SetMeasurementChannels(int count, const float* const* samples, const CChannelInfo* recs) override
    {
        // Every hand-over is counted, including those refused when hasTarget is false.
        ++handOvers;
        if (!hasTarget)
            return false;
        channels.assign(static_cast<size_t>(count), {});
        records.assign(recs, recs + count);
        // Copies recs[c].length samples per channel, so samples and recs must each hold count
        // entries.
        for (int c = 0; c < count; ++c)
            channels[static_cast<size_t>(c)].assign(samples[c], samples[c] + recs[c].length);
        return true;
    }
    void UpdateViews(int hint) override { hints.push_back(hint); }
    // No devices or mixers unless a test gives them.
    bool QueryFormat(bool, int) override { return true; }
    int OpenPlayback() override { return 1; }
    int OpenRecording() override { return 1; }
    int StartDevices() override { return 1; }
    void ClosePlayback() override {}
    void CloseRecordingDevices() override {}
    int PrepareMixerForRun() override { return 0; }
    void RestoreMixerAfterRun() override {}
    void SwitchRecordingInput(bool) override {}
    void OnMeasurementFinished() override { ++finished; }
    void CancelMeasurement() override { ++cancels; }
    // Only the latest text of each pane is kept.
    void SetStatusText(int pane, const CString& text) override { status[pane] = text.str(); }
    void OnCalibrationMeasured(const std::vector<double>& samples, int channel, double, double) override
    {
        calibrationSamples = samples;
        calibrationChannel = channel;
    }
    void RedoCalibration() override { ++redos; }
    void SetLevelsItemText(int id, const CString& text) override { items[id] = text.str(); }
    double Now() override
    {
        // Returns the current time and then advances it. With tick 0.5, successive reads give 0,
        // 0.5 and 1.0; with the default tick of 0 the clock stands still.
        const double t = clock;
        clock += tick;
        return t;
    }

    std::map<std::string, std::vector<double>> files;
    std::vector<std::string> lookedUp;
    bool hasTarget = true;
    int handOvers = 0;
    std::vector<std::vector<float>> channels;
    std::vector<CChannelInfo> records;
    std::vector<int> hints;
    int finished = 0;
    int cancels = 0;
    std::map<int, std::string> status;
    std::map<int, std::string> items;
    std::vector<double> calibrationSamples;
    // Stays -1 until OnCalibrationMeasured is called.
    int calibrationChannel = -1;
    int redos = 0;
    double clock = 0.0;
    double tick = 0.0;   // seconds each reading of the clock advances
};
