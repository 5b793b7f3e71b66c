/*
 * Supplies the default bodies of the host's non-pure calls and keeps two process-wide slots: the
 * installed host and the run controller's poster. Current aborts when no host is installed. File,
 * clock, device and mixer calls forward to the measurement-file reader, the stored setups path,
 * the steady clock, the wave engine and the mixer switching functions. The end or abort of a run
 * reaches the controller only through the poster it has set.
 */
#include "engine/CEngineHost.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "core/CChannelInfo.h"
#include "core/CMeasFileIO.h"
#include "dsp/CFFTEngine.h"
#include "engine/CMeasurementEngine.h"
#include "engine/CSoundCardSetup.h"
#include "engine/MixerSwitching.h"
#include "engine/RunTimeline.h"
#include "engine/CWaveEngine.h"
#include "platform/WaveDevices.h"
#include "platform/StoredPath.h"

namespace {

// A function-local static, so the slot exists before any static constructor can call Install. It
// holds the pointer without owning it.
CEngineHost*& installed()
{
    static CEngineHost* host = nullptr;
    return host;
}

}  // namespace

CEngineHost& CEngineHost::Current()
{
    CEngineHost* h = installed();
    if (!h) {
        // A call with nothing installed would be answered by nobody: stop where it happens.
        std::fputs("Tavelo: no CEngineHost is installed\n", stderr);
        std::abort();
    }
    return *h;
}

CEngineHost* CEngineHost::Install(CEngineHost* host)
{
    // Hands back the host installed before, so a test can put it back afterwards. Passing null
    // uninstalls.
    return std::exchange(installed(), host);
}

bool CEngineHost::ReadMeasurementSamples(const CString& path, std::vector<double>& samples)
{
    std::vector<float> data;
    CChannelInfo record;
    CString comment;
    if (!CMeasFileIO::Instance().ReadFile(path, data, 0, record, comment))
        return false;
    // The floats are widened to doubles; the channel record and comment that were read are
    // discarded.
    samples.assign(data.begin(), data.end());
    return true;
}

CString CEngineHost::GetSetupsFolder()
{
    return CString(StoredPath::SetupsRoot());
}

double CEngineHost::Now()
{
    using namespace std::chrono;
    // Only differences between two calls mean anything, because the steady clock's epoch is
    // unspecified.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

namespace {

CEngineHost::RunPoster& runPoster()
{
    // Empty until the controller calls SetRunPoster. While it is empty, both posts below are
    // dropped.
    static CEngineHost::RunPoster poster;
    return poster;
}

}  // namespace

void CEngineHost::SetRunPoster(RunPoster poster)
{
    runPoster() = std::move(poster);
}

void CEngineHost::PostRunFinished()
{
    // The Finished mark is set even when no poster is installed.
    RunTimeline::Instance().Set(RunTimeline::Mark::Finished);
    // The check keeps an empty std::function from being called, which would throw
    // bad_function_call.
    if (runPoster())
        runPoster()(953, 1, 4);
}

void CEngineHost::PostRunAborted()
{
    if (runPoster())
        runPoster()(0x0111 /* WM_COMMAND */, 209, 1);
}

bool CEngineHost::QueryFormat(bool playback, int pair)
{
    const CMeasurementEngine& engine = CMeasurementEngine::Instance();
    const CSoundCardSetup& setup = CSoundCardSetup::Instance();
    if (playback)
        return WaveDevices::QueryFormat(WaveStream::Direction::Output, setup.GetPlayDeviceId(), engine.playbackFormat) ==
               MMSYSERR_NOERROR;
    // Recording checks the given pair's device against the recording format, while playback checks
    // the one play device.
    return WaveDevices::QueryFormat(WaveStream::Direction::Input, setup.GetRecDeviceId(pair), engine.recordingFormat) ==
           MMSYSERR_NOERROR;
}

int CEngineHost::OpenPlayback()
{
    return CWaveEngine::Instance().OpenPlayback(nullptr);
}

int CEngineHost::OpenRecording()
{
    return CWaveEngine::Instance().OpenRecording(CSoundCardSetup::Instance().GetSaveToDiskFileName(), nullptr, 0);
}

int CEngineHost::StartDevices()
{
    return CWaveEngine::Instance().StartDevices();
}

void CEngineHost::ClosePlayback()
{
    CWaveEngine::Instance().ClosePlayback();
}

void CEngineHost::CloseRecordingDevices()
{
    CWaveEngine::Instance().CloseRecordingDevices();
}

int CEngineHost::PrepareMixerForRun()
{
    // Turns the mixer function's success into 0 (ready) and its failure into 1.
    return ::PrepareMixerForRun() ? 0 : 1;
}

void CEngineHost::RestoreMixerAfterRun()
{
    ::RestoreMixerAfterRun();
}

void CEngineHost::SwitchRecordingInput(bool measurement)
{
    if (measurement)
        SwitchToMeasurementInput();
    else
        SwitchToSyncInput();
}
