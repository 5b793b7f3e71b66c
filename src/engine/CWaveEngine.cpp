/*
 * Owns the playback stream, up to kDevices recording streams and the buffer slot tables they use,
 * and drives them in order. CreateCallbackWindows is called once. OpenRecording and OpenPlayback
 * then allocate slots and open the streams, StartDevices queues every buffer and starts the
 * streams, and the Close and ShutDown functions reset streams before freeing their slots. Each
 * slot pairs a data vector with a header whose user field points at the slot's BufferTag, which
 * holds the plays left and the group flags. Returned output buffers pass through OnOutputDone and
 * RequeueOutputBuffer, which can rewrite a sine excitation before queueing it again.
 */
#include "engine/CWaveEngine.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <new>
#include <thread>

#include "core/EngineErrorSink.h"
#include "core/WaveFileWriter.h"
#include "engine/CAdvancedOptions.h"
#include "dsp/ExcitationGenerators.h"
#include "engine/CMeasurementEngine.h"
#include "engine/CMeasurementSettings.h"
#include "engine/GenerateExcitation.h"
#include "engine/CMixer.h"
#include "engine/CSoundCardSetup.h"
#include "engine/LoopbackProfile.h"
#include "engine/MixerSwitching.h"
#include "engine/PlaybackSequence.h"
#include "engine/WaveDeviceNames.h"
#include "platform/AlsaWaveStream.h"
#include "platform/LoopbackCard.h"
#include "platform/PromptService.h"
#include "platform/WaveDevices.h"
#include "platform/WaveStream.h"

namespace {

using Direction = WaveStream::Direction;

BufferTag* tagOf(WaveHeader* h)
{
    // allocateSlot stores the address of the slot's BufferTag in the header's user field.
    return reinterpret_cast<BufferTag*>(h->user);
}

// The card part of an ALSA name ("hw:CARD=PCH,DEV=0" gives "PCH"); the name itself otherwise.
CString cardOf(const CString& name)
{
    const int at = name.Find("CARD=");
    if (at < 0)
        return name;
    const int comma = name.Find(',', at);
    // Without a comma the rest of the name after "CARD=" is taken. For example, in
    // "hw:CARD=PCH,DEV=0", at = 3 and comma = 11, so 3 characters are taken starting at 8.
    return name.Mid(at + 5, comma < 0 ? name.GetLength() - at - 5 : comma - at - 5);
}

// Sets up one slot. The table grows to hold it, the data are zero-filled, and the header points at
// the data and at a new tag. A slot already at that index is replaced, and allocation failures
// return false instead of throwing.
bool allocateSlot(std::vector<WaveSlot>& table, int bytes, int slot, int device)
{
    if (slot < 0 || slot >= CWaveEngine::kSlots || bytes <= 0)
        return false;
    try {
        if (static_cast<int>(table.size()) <= slot)
            table.resize(static_cast<size_t>(slot) + 1);
        WaveSlot& s = table[static_cast<size_t>(slot)];
        s.data.assign(static_cast<size_t>(bytes), 0);
        s.header = std::make_unique<WaveHeader>();
        s.tagStorage = std::make_unique<BufferTag>(BufferTag{slot, device, 1, 0, false});
        s.header->data = s.data.data();
        s.header->bufferLength = static_cast<uint32_t>(bytes);
        s.header->user = reinterpret_cast<uintptr_t>(s.tagStorage.get());
        s.header->loops = 1;
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
}

// A frequency text of the settings, read whatever the user's locale.
double frequencyOf(const CString& text)
{
    double f = 0.0;
    const char* first = text.c_str();
    while (*first == ' ')
        ++first;
    // Leading blanks are skipped because from_chars accepts no leading whitespace. A text that is
    // not a number leaves f at 0.
    std::from_chars(first, first + std::strlen(first), f);
    return f;
}

void freeTable(std::vector<WaveSlot>& table)
{
    // Swapping with an empty vector releases the storage, not only the elements.
    std::vector<WaveSlot>().swap(table);
}

}  // namespace

CWaveEngine& CWaveEngine::Instance()
{
    // The card outlives the engine's streams at exit.
    LoopbackCard::Instance();
    static CWaveEngine engine;
    return engine;
}

CWaveEngine::CWaveEngine() = default;

CWaveEngine::~CWaveEngine()
{
    // Streams stop their threads before the tables they fill go away.
    playback.reset();
    for (RecordingDevice& d : devices)
        d.stream.reset();
}

int CWaveEngine::CreateCallbackWindows(CWnd* owner, IWaveEventSink* syncSearch, IWaveEventSink* syncSwitch)
{
    // A second call is refused with a message and returns 1.
    if (initialised) {
        AfxMessageBox("The init function has already been initialised!");
        return 1;
    }
    // Streams left over from earlier are dropped, and every device is marked closed, before the
    // sinks are checked.
    for (RecordingDevice& d : devices) {
        d.stream.reset();
        d.open = false;
        d.started = false;
    }
    if (syncSearch == nullptr || syncSwitch == nullptr) {
        AfxMessageBox("Unable to create Window");
        return 1;
    }
    // The user's virtual sound card, once the program is up.
    ApplyLoopbackProfile();
    owner_ = owner;
    syncSearch_ = syncSearch;
    syncSwitch_ = syncSwitch;
    FreeOutputSlots();
    for (int d = 0; d < kDevices; ++d)
        FreeRecordingSlots(d);
    initialised = true;
    return 0;
}

IWaveEventSink* CWaveEngine::GetCallbackWindow() const
{
    if (!initialised)
        return nullptr;
    // Returns the sync-search sink when sync is searched during measurement and the sync-switch
    // sink otherwise. Returns null before initialisation.
    return CAdvancedOptions::Instance().FindSyncDuringMeasurement() ? syncSearch_ : syncSwitch_;
}

bool CWaveEngine::AllocStdWaveOutHdr(int bytes, int slot)
{
    // One failed output slot frees every output slot, including those allocated earlier.
    if (!allocateSlot(outputSlots, bytes, slot, 0)) {
        FreeOutputSlots();
        MessageBoxWithCaption(CString::Formatted("Could not allocate data memory for buffer no: %d\n Buffer size: %d", slot, bytes),
                              "Tavelo");
        return false;
    }
    // 8-bit PCM data are unsigned, so silence is 128 rather than the 0 the slot was filled with.
    if (CMeasurementEngine::Instance().playbackFormat.bitsPerSample == 8)
        std::fill(outputSlots[static_cast<size_t>(slot)].data.begin(), outputSlots[static_cast<size_t>(slot)].data.end(), 128);
    return true;
}

bool CWaveEngine::AllocStdWaveInHdr(int bytes, int slot, int device)
{
    if (device < 0 || device >= kDevices)
        return false;
    return allocateSlot(devices[static_cast<size_t>(device)].slotTable, bytes, slot, device);
}

void CWaveEngine::FreeOutputSlots()
{
    // The stream is reset before its buffers are freed.
    if (playback)
        playback->Reset();
    freeTable(outputSlots);
}

void CWaveEngine::FreeRecordingSlots(int device)
{
    if (device < 0 || device >= kDevices)
        return;
    RecordingDevice& d = devices[static_cast<size_t>(device)];
    if (d.stream)
        d.stream->Reset();
    freeTable(d.slotTable);
    d.bufferCount = 0;
}

void CWaveEngine::CloseDiagnosis()
{
    if (diagnosisOpen) {
        // The flag drops before the final write, so a failed write is reported once and not tried
        // again.
        diagnosisOpen = false;
        if (WriteWaveFile(4, diagnosisPath, nullptr, nullptr, nullptr, 0) != 0)
            EngineErrorSink::Report(CString::Formatted("Could not write the recording file %s", diagnosisPath.c_str()));
    }
}

void CWaveEngine::AppendDiagnosisBlock(const uint8_t* bytes, int byteCount)
{
    if (!diagnosisOpen || !bytes || byteCount <= 0)
        return;
    WaveBlock block;
    block.data = bytes;
    block.bytesRecorded = static_cast<size_t>(byteCount);
    // A failed block write closes the file, and later blocks are then ignored.
    if (WriteWaveFile(3, diagnosisPath, &block, nullptr, nullptr, 0) != 0)
        CloseDiagnosis();
}

int CWaveEngine::OpenRecording(const CString& path, const CChannelInfo* records, int recordCount)
{
    CMeasurementEngine& run = CMeasurementEngine::Instance();
    CSoundCardSetup& setup = CSoundCardSetup::Instance();
    // Too few recording devices only brings up a message and the settings dialog; the open
    // continues anyway.
    if (run.deviceCount > 1 && setup.CountRecordingDevices() < run.deviceCount) {
        AfxMessageBox("You have not specified enough recording devices for recording this many channels.\nSpecify "
                      "recording devices in 'Measurement->Sound Card...' that will be displayed next.\n\nClick on the "
                      "'Multi-channel Input Devices...' button.");
        if (openSoundCardSettings)
            openSoundCardSettings();
    }
    const bool byPeriod = !CAdvancedOptions::Instance().FindSyncDuringMeasurement();
    for (int d = 0; d < run.deviceCount && d < kDevices; ++d) {
        const int result = OpenRecordingDevice(d, path, byPeriod, records, recordCount);
        // When a device fails, the devices already opened are closed again, so either all devices
        // open or none do.
        if (result != 0) {
            for (int k = 0; k < d; ++k)
                CloseRecordingDevice(k);
            return result;
        }
    }
    return 0;
}

int CWaveEngine::OpenRecordingDevice(int device, const CString& path, bool byPeriod, const CChannelInfo* records,
                                     int recordCount)
{
    CMeasurementEngine& run = CMeasurementEngine::Instance();
    CSoundCardSetup& setup = CSoundCardSetup::Instance();
    RecordingDevice& d = devices[static_cast<size_t>(device)];
    // Returns 1 before initialisation or for a device that is already open.
    if (!initialised || d.open)
        return 1;
    const int align = run.recordingFormat.blockAlign;
    if (!byPeriod) {
        // Sync search records into four buffers of the first block size.
        for (int s = 0; s < 4; ++s)
            if (!AllocStdWaveInHdr(run.firstBlockBytes, s, device)) {
                FreeRecordingSlots(device);
                EngineErrorSink::Report(CString::Formatted("Could not allocate recording buffer %d", s));
                return 1;
            }
        d.bufferCount = 4;
    } else {
        CString error;
        // In period mode one slot is allocated per entry of pieceFrames for each of the
        // periodsPerCycle periods.
        if (!ComputeRecordingSizing(run.sequenceLength, align, sizing, error)) {
            EngineErrorSink::Report(error);
            return 1;
        }
        // The count includes every device, so the slots of all devices together stay under kSlots.
        // For example, 4 periods × 2 devices × 3 pieces needs 24 slots.
        if (static_cast<long long>(sizing.periodsPerCycle) * run.deviceCount * sizing.pieces >= kSlots) {
            EngineErrorSink::Report("The specified format cannot be used: Out of private memory.");
            return 1;
        }
        int slot = 0;
        for (int p = 0; p < sizing.periodsPerCycle; ++p)
            for (int frames : sizing.pieceFrames)
                if (!AllocStdWaveInHdr(frames * align, slot++, device)) {
                    FreeRecordingSlots(device);
                    EngineErrorSink::Report("Could not allocate recording buffers");
                    return 1;
                }
        d.bufferCount = sizing.periodsPerCycle * sizing.pieces;
    }
    // Devices open with state 1 pending. Once open, a sync-search device is changed to
    // kRecWaitFindStartSync.
    d.recState = static_cast<int>(kNextBlockState | 1u);
    // The diagnosis recording holds device 0's blocks.
    if (run.saveRecording && device == 0) {
        diagnosisPath = path;
        // The diagnosis file is created only for device 0, and only when the recording is to be
        // saved.
        if (WriteWaveFile(1, path, nullptr, &run.recordingFormat, records, recordCount) != 0) {
            EngineErrorSink::Report(CString::Formatted("Could not create the recording file %s", path.c_str()));
            FreeRecordingSlots(device);
            return 1;
        }
        diagnosisOpen = true;
    }
    const int result = WaveDevices::Open(Direction::Input, setup.GetRecDeviceId(device), run.recordingFormat,
                                         GetCallbackWindow(), &d.stream);
    if (result == MMSYSERR_NOERROR) {
        // With mixer control on, device 0 also needs its input mixer. If that fails, the stream,
        // the slots and the diagnosis file are all undone.
        if (setup.Values().bMixer && device == 0 && !setup.GetInputMixer()->OpenForWaveIn(setup.GetRecDeviceId(0))) {
            d.stream.reset();
            FreeRecordingSlots(device);
            CloseDiagnosis();
            return 1;
        }
        d.open = true;
        if (!byPeriod)
            d.recState = kRecWaitFindStartSync;
        return 0;
    }
    FreeRecordingSlots(device);
    // When the input device is already allocated, the playback device is opened into a local probe
    // that is dropped at the end of the block; the result of that open is not checked.
    if (result == MMSYSERR_ALLOCATED) {
        std::unique_ptr<WaveStream> probe;
        WaveDevices::Open(Direction::Output, setup.GetPlayDeviceId(), run.playbackFormat, nullptr, &probe);
    }
    CloseDiagnosis();
    EngineErrorSink::Report(WaveDevices::GetLastErrorText());
    // Returns 2 when the device could not be opened, and 1 for the other failures.
    return 2;
}

bool CWaveEngine::PlaybackNameContains(const char* part) const
{
    return WaveOutNameContains(CSoundCardSetup::Instance().GetPlayDeviceId(), part);
}

int CWaveEngine::OpenPlayback(CWnd*)
{
    CMeasurementEngine& run = CMeasurementEngine::Instance();
    CSoundCardSetup& setup = CSoundCardSetup::Instance();
    if (!initialised || playbackOpen)
        return 1;
    const bool syncSearch = CAdvancedOptions::Instance().FindSyncDuringMeasurement();
    runSineText = CMeasurementSettings::Current().sineFrequencyText;
    // The sine frequency at open is kept so that RegenerateTone can tell when the settings text
    // changes.
    lastSineFrequency = frequencyOf(runSineText);
    if ((syncSearch ? BuildSyncSearchSequence(*this) : BuildSyncSwitchSequence(*this)) != 0)
        return 1;
    const bool cardd = PlaybackNameContains("cardd");
    // In sync-search mode with the checked name part, the wave mapper is opened and slot 0 is
    // queued at once. StartDevices then starts queueing from slot 1.
    const int id = syncSearch && cardd ? WAVE_MAPPER : setup.GetPlayDeviceId();
    const int result = WaveDevices::Open(Direction::Output, id, run.playbackFormat, GetCallbackWindow(), &playback);
    if (result != MMSYSERR_NOERROR) {
        FreeOutputSlots();
        EngineErrorSink::Report(WaveDevices::GetLastErrorText());
        if (syncSearch)
            MessageBoxWithCaption(WaveDevices::GetLastErrorText(), WaveErrorText(result), MB_OK);
        return 2;
    }
    if (cardd)
        WriteSlots(0, 1);
    // The output mixer is opened whenever the settings enable it.
    if ((!syncSearch || setup.Values().bMixer) && setup.Values().bMixer)
        setup.GetOutputMixer()->OpenForWaveOut(setup.GetPlayDeviceId());
    playbackOpen = true;
    return 0;
}

bool CWaveEngine::WriteSlots(int from, int to)
{
    if (!playback)
        return false;
    // Queues slots from `from` up to `to - 1`, but only while their tags still have plays left,
    // lowering that count each time. A slot with groupFlags bit 8 ends the run early. A missing or
    // free slot, or a device error, returns false.
    for (int s = from; s < to; ++s) {
        if (s < 0 || s >= static_cast<int>(outputSlots.size()) || outputSlots[static_cast<size_t>(s)].IsFree())
            return false;
        WaveSlot& slot = outputSlots[static_cast<size_t>(s)];
        if (slot.tag().playsLeft > 0) {
            --slot.tag().playsLeft;
            if (!(slot.header->flags & WHDR_PREPARED) && playback->PrepareHeader(slot.header.get()) != MMSYSERR_NOERROR)
                return false;
            if (!(slot.header->flags & WHDR_INQUEUE) && playback->AddBuffer(slot.header.get()) != MMSYSERR_NOERROR)
                return false;
        }
        if (slot.tag().groupFlags & 8)
            break;
    }
    return true;
}

bool CWaveEngine::OnOutputDone(WaveHeader* header)
{
    if (CMeasurementEngine::Instance().engineHalted || header == nullptr || !playback)
        return false;
    // Counts returned output buffers and unprepares their headers. A halted run does neither.
    ++completedCount;
    playback->UnprepareHeader(header);
    return true;
}

int CWaveEngine::StartDevices()
{
    CMeasurementEngine& run = CMeasurementEngine::Instance();
    CSoundCardSetup& setup = CSoundCardSetup::Instance();
    if (!playback)
        return 1;
    // Playback stays paused while buffers are queued, so nothing plays before recording starts.
    playback->Pause();
    completedCount = 0;
    const bool cardd = PlaybackNameContains("cardd");
    if (!WriteSlots(cardd ? 1 : 0, endSlot)) {
        EngineErrorSink::Report("Cannot Start Wave Out device!");
        return 1;
    }
    // Recording on the playback's card starts with it, sample for sample.
    auto* alsaOut = dynamic_cast<AlsaWaveStream*>(playback.get());
    for (int k = 0; k < run.deviceCount && k < kDevices; ++k) {
        RecordingDevice& d = devices[static_cast<size_t>(k)];
        if (!d.stream)
            continue;
        auto* alsaIn = dynamic_cast<AlsaWaveStream*>(d.stream.get());
        // Both streams must be ALSA streams on the same card. For example, hw:CARD=PCH,DEV=0 and
        // hw:CARD=PCH,DEV=1 both give PCH.
        if (alsaOut && alsaIn && cardOf(alsaIn->GetDeviceName()) == cardOf(alsaOut->GetDeviceName()))
            alsaIn->LinkTo(*alsaOut);
        // blocksSeen here counts the buffers queued to the device.
        d.blocksSeen = 0;
        for (int s = 0; s < d.bufferCount; ++s) {
            WaveHeader* h = d.slotTable[static_cast<size_t>(s)].header.get();
            if (d.stream->PrepareHeader(h) != MMSYSERR_NOERROR) {
                EngineErrorSink::Report("WaveInPrepareHeader error");
                CloseDiagnosis();
                return 1;
            }
            if (d.stream->AddBuffer(h) != MMSYSERR_NOERROR) {
                EngineErrorSink::Report("WaveInAddBuffer Error");
                CloseDiagnosis();
                return 1;
            }
            ++d.blocksSeen;
        }
        d.started = true;
        run.engineHalted = false;
    }
    int delay = 0;
    int failed = MMSYSERR_NOERROR;
    // On a synchronised card, playback starts first and then each recording device in order.
    // Otherwise, recording devices start from last to first, then there is a 250 ms wait if any
    // device matches the checked names, and playback starts last.
    if (IsSynchronisedCard(delay)) {
        SyncMixerDevices();
        failed = playback->Start();
        for (int k = 0; k < run.deviceCount && k < kDevices && failed == MMSYSERR_NOERROR; ++k)
            if (devices[static_cast<size_t>(k)].stream)
                failed = devices[static_cast<size_t>(k)].stream->Start();
    } else {
        for (int k = std::min(run.deviceCount, kDevices) - 1; k >= 0 && failed == MMSYSERR_NOERROR; --k)
            if (devices[static_cast<size_t>(k)].stream)
                failed = devices[static_cast<size_t>(k)].stream->Start();
        bool wait = PlaybackNameContains("tbs pro series") || PlaybackNameContains("tahiti") ||
                    PlaybackNameContains("monterey");
        for (int k = 0; k < run.deviceCount && k < kDevices && !wait; ++k)
            wait = WaveInNameContains(setup.GetRecDeviceId(k), "tbs pro series");
        if (!wait)
            wait = WaveInNameContains(setup.GetRecDeviceId(0), "tahiti") || WaveInNameContains(setup.GetRecDeviceId(0), "monterey");
        if (wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        if (failed == MMSYSERR_NOERROR)
            failed = playback->Start();
    }
    if (failed != MMSYSERR_NOERROR) {
        EngineErrorSink::Report(WaveErrorText(failed));
        return 1;
    }
    playbackStarted = true;
    // Success needs initialisation, open playback and every counted device started. A device
    // without a stream is never marked started, so in that case this returns 1 after playback is
    // already running.
    bool all = initialised && playbackOpen;
    for (int k = 0; k < run.deviceCount && k < kDevices; ++k)
        all = all && devices[static_cast<size_t>(k)].started;
    if (!all)
        return 1;
    openSeen = false;
    return 0;
}

int CWaveEngine::ResetPlayback()
{
    if (!initialised || !playbackOpen || !playbackStarted || !playback)
        return 1;
    playback->Reset();
    playbackStarted = false;
    return 0;
}

int CWaveEngine::ClosePlayback()
{
    if (playbackStarted)
        ResetPlayback();
    // Closing halts the run, so later callbacks are ignored. Returns 0 only when playback was
    // open.
    CMeasurementEngine::Instance().engineHalted = true;
    const bool wasOpen = playbackOpen;
    if (playback) {
        playback->Close();
        playback.reset();
    }
    FreeOutputSlots();
    playbackOpen = false;
    return wasOpen ? 0 : 1;
}

int CWaveEngine::ResetRecordingDevice(int device)
{
    if (device < 0 || device >= kDevices)
        return 1;
    RecordingDevice& d = devices[static_cast<size_t>(device)];
    if (!d.open || !d.started || !d.stream)
        return 1;
    d.stream->Reset();
    d.started = false;
    return 0;
}

int CWaveEngine::CloseRecordingDevice(int device)
{
    if (device < 0 || device >= kDevices)
        return 1;
    RecordingDevice& d = devices[static_cast<size_t>(device)];
    // The stream is reset first, then headers that are still prepared are unprepared before Close,
    // and the slots are freed last.
    if (d.started)
        ResetRecordingDevice(device);
    const bool wasOpen = d.open;
    if (d.open && d.stream) {
        CMeasurementEngine::Instance().engineHalted = true;
        for (WaveSlot& s : d.slotTable)
            if (s.header && (s.header->flags & WHDR_PREPARED))
                d.stream->UnprepareHeader(s.header.get());
        d.stream->Close();
        d.stream.reset();
    }
    if (device == 0)
        CloseDiagnosis();
    FreeRecordingSlots(device);
    d.open = false;
    return wasOpen ? 0 : 1;
}

bool CWaveEngine::CloseRecordingDevices()
{
    bool any = false;
    // any becomes true when at least one device returns 1, meaning it was not open.
    for (int d = 0; d < std::min(CMeasurementEngine::Instance().deviceCount, kDevices); ++d)
        any = (CloseRecordingDevice(d) == 1) || any;
    return any;
}

void CWaveEngine::ShutDownEngine()
{
    // Every stream is reset before any of them is closed.
    ResetPlayback();
    for (int d = 0; d < kDevices; ++d)
        ResetRecordingDevice(d);
    ClosePlayback();
    for (int d = 0; d < kDevices; ++d)
        CloseRecordingDevice(d);
    syncSearch_ = nullptr;
    syncSwitch_ = nullptr;
    initialised = false;
}

bool CWaveEngine::IsSynchronisedCard(int& delay)
{
    CSoundCardSetup& setup = CSoundCardSetup::Instance();
    // Sync mode 2 gives synchronised with the configured delay, and modes 1, 3 and 4 give not
    // synchronised. Any other mode probes the recording devices.
    switch (setup.GetEffectiveSyncMode()) {
    case 2:
        delay = setup.Values().iSoundCardDelay;
        return true;
    case 1:
    case 3:
    case 4:
        return false;
    default:
        break;
    }
    // delay stays 1 only when every recording device has a synchronised card name. A sync mixer
    // makes the card count as synchronised with delay 0. A failed caps query shows a message and
    // returns false.
    delay = 1;
    const int count = std::max(1, std::min(CMeasurementEngine::Instance().deviceCount, kDevices));
    for (int k = 0; k < count; ++k) {
        WaveDeviceCaps caps;
        if (WaveDevices::GetDevCaps(Direction::Input, setup.GetRecDeviceId(k), &caps) != MMSYSERR_NOERROR) {
            MessageBoxWithCaption("The function waveInGetDevCaps could not be opened in test for if sound card is Synchronized",
                                  "Tavelo Error Message");
            delay = 0;
            return false;
        }
        if (!IsSynchronisedCardName(caps.name))
            delay = 0;
    }
    if (HasSyncMixer()) {
        delay = 0;
        return true;
    }
    return delay > 0;
}

CString CWaveEngine::WaveErrorText(int code)
{
    // Maps a device error code to a fixed text; every other code gives "Unknown error".
    switch (code) {
    case 2: return "Device identifier is out of range";
    case 4: return "Resource is already allocated";
    case 5: return "Device handle is invalid";
    case 6: return "No device driver is present";
    case 7: return "Unable to allocate or lock memory";
    case 8: return "Function is not supported";
    case 9: return "Error number is out of range";
    case 10: return "One or more flags are invalid";
    case 11: return "One or more parameters are invalid";
    case 32: return "Attempted to open with an unsupported waveform-audio format";
    case 33: return "There are still buffers in the queue";
    case 35: return "The device is synchronous but waveOutOpen was called without using the WAVE_ALLOWSYNC flag";
    case 262: return "Unable to write...";
    case 263: return "Unable to determine offset of the data portion of the chunk";
    case 1024: return "The audio line reference is invalid";
    case 1025: return "The control reference is invalid";
    default: return "Unknown error";
    }
}

void CWaveEngine::ShowWaveErrorText(const char* title, int code)
{
    // Code 0 shows nothing.
    if (code == 0)
        return;
    MessageBoxWithCaption(WaveErrorText(code), title, MB_OK);
}

void CWaveEngine::RegenerateTone(WaveHeader* header)
{
    CMeasurementEngine& run = CMeasurementEngine::Instance();
    const CMeasurementSettings& settings = CMeasurementSettings::Current();
    // Only excitation type 6 is rewritten, and only outside level tests and automatic volume while
    // the settings window is open. The buffer must hold a full period.
    if (run.excitationType != 6 || run.levelTest || run.AutoVolume() || !settings.settingsWindowOpen)
        return;
    const int L = run.sequenceLength;
    const double fs = run.playbackFormat.samplesPerSec;
    if (L <= 0 || fs <= 0.0 || static_cast<int>(run.excitation.size()) < L ||
        header->bufferLength < static_cast<uint32_t>(L) * run.playbackFormat.blockAlign)
        return;
    // A changed frequency text gives one period that sweeps from the last frequency to the new
    // one, which then becomes the last. The level is capped at 0 dB, so -6 dB gives about 0.5 of
    // full scale.
    if (settings.sineFrequencyText != runSineText) {
        // A glide from the last frequency to the new one over one period.
        const double to = frequencyOf(settings.sineFrequencyText);
        const double level = std::min(settings.GetOutputLevel(run.signalType), 0.0);
        const double amplitude = CMeasurementEngine::FullScale(run.playbackFormat.bitsPerSample) * std::pow(10.0, level / 20.0);
        // The sweep is one sample longer than a period, and only L samples are copied.
        std::vector<int> sweep(static_cast<size_t>(L) + 1, 0);
        GenerateSineSweep(sweep.data(), false, lastSineFrequency, to, L / fs, amplitude, fs, false, true);
        std::copy(sweep.begin(), sweep.begin() + L, run.excitation.begin());
        lastSineFrequency = to;
    } else {
        double f = frequencyOf(settings.sineFrequencyText);
        GenerateSinusoid(owner_, &f);
    }
    MLS_OutOpen(run.excitation.data(), L, run.leftOutput, run.rightOutput, run.invertRight, header->data,
                run.playbackFormat);
}

void CWaveEngine::RequeueOutputBuffer(WaveHeader* header)
{
    BufferTag* tag = tagOf(header);
    // Buffers without a tag or with no plays left are not queued again.
    if (tag == nullptr || tag->playsLeft == 0 || !playback)
        return;
    RegenerateTone(header);
    playback->PrepareHeader(header);
    playback->AddBuffer(header);
    // In continuous mode the count never drops, so the buffer keeps being queued.
    if (!CMeasurementEngine::Instance().continuous)
        --tag->playsLeft;
    // When a chained slot has played for the last time, the next group is queued. The scan finds
    // the slot with groupFlags bit 8 and writes from the slot after it up to endSlot. For example,
    // with bit 8 on slot 5, finishing slot 3 queues slots from 6.
    if (tag->playsLeft == 0 && tag->chain) {
        int s = tag->slot;
        while (s < static_cast<int>(outputSlots.size()) && !(outputSlots[static_cast<size_t>(s)].tag().groupFlags & 8))
            ++s;
        WriteSlots(s + 1, endSlot);
    }
}
