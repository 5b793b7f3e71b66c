#pragma once
// The lowest layer of the audio engine: the playback and recording buffer tables (slots), the
// wave devices of a run (open, start, reset, close) and the sound cards that need special
// treatment. Buffer messages go to one of the two callback windows (set by the GUI side); the
// engine has no thread of its own. One program-wide instance beside the run state. GUI thread
// only.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/RecordingSizing.h"
#include "platform/CString.h"
#include "platform/WaveHeader.h"

class CChannelInfo;
class CWnd;
class IWaveEventSink;
class WaveStream;

// The tag of one buffer, carried in its header's user field.
struct BufferTag {
    int slot = 0;
    int device = 0;        // 0 for playback slots
    int playsLeft = 1;
    int groupFlags = 0;    // 4 first slot of a looped group, 8 its last
    bool chain = false;    // when this slot's plays run out the slots after the group follow
};

struct WaveSlot {
    std::vector<uint8_t> data;
    std::unique_ptr<WaveHeader> header;   // null: the slot is free
    // On the heap, so that the header's pointer to it survives the table growing.
    std::unique_ptr<BufferTag> tagStorage;
    BufferTag& tag() { return *tagStorage; }
    bool IsFree() const { return header == nullptr; }
};

class CWaveEngine {
public:
    static constexpr int kSlots = 16000;
    static constexpr int kDevices = 12;
    static constexpr int kLeadBufferBytes = 100;
    static constexpr int kRecWaitFindStartSync = 7;
    static constexpr unsigned kNextBlockState = 0x80000000u;

    struct RecordingDevice {
        std::vector<WaveSlot> slotTable;   // not "slots": a keyword macro of Qt
        int recState = 0;
        int blocksSeen = 0;
        int bufferCount = 0;
        std::unique_ptr<WaveStream> stream;
        bool open = false;
        bool started = false;
    };

    static CWaveEngine& Instance();
    CWaveEngine();
    ~CWaveEngine();

    // The GUI side's two callback windows: messages of runs with sync search go to the first.
    // 1 with "The init function has already been initialised!" on a second call.
    int CreateCallbackWindows(CWnd* owner, IWaveEventSink* syncSearch, IWaveEventSink* syncSwitch);
    // Null before initialisation; otherwise the window the advanced options choose.
    IWaveEventSink* GetCallbackWindow() const;
    CWnd* GetOwner() const { return owner_; }

    bool AllocStdWaveOutHdr(int bytes, int slot);
    bool AllocStdWaveInHdr(int bytes, int slot, int device);
    void FreeOutputSlots();
    void FreeRecordingSlots(int device);

    int OpenRecording(const CString& path, const CChannelInfo* records, int recordCount);
    int OpenPlayback(CWnd* owner);
    int StartDevices();
    int ResetPlayback();
    int ClosePlayback();
    int ResetRecordingDevice(int device);
    int CloseRecordingDevice(int device);
    bool CloseRecordingDevices();
    void ShutDownEngine();

    bool IsSynchronisedCard(int& delay);
    static void ShowWaveErrorText(const char* title, int code);
    static CString WaveErrorText(int code);

    // Queues output slots from `from` while below `to`, up to the end of the first looped group.
    bool WriteSlots(int from, int to);
    // A returned playback buffer (both callback windows): ignored while the run is halted
    // (CMeasurementEngine::engineHalted, which closing a device sets); otherwise counted,
    // unprepared and handed on (the sync-switch window acts on the count in between).
    bool OnOutputDone(WaveHeader* header);
    void RequeueOutputBuffer(WaveHeader* header);
    // A continuous tone follows the settings sheet's frequency: the period is made again before
    // the buffer goes back, gliding to a new frequency over one period.
    void RegenerateTone(WaveHeader* header);

    // ---- tables and flags ---------------------------------------------------------------------
    std::vector<WaveSlot> outputSlots;
    std::array<RecordingDevice, kDevices> devices;
    std::unique_ptr<WaveStream> playback;
    bool initialised = false;
    bool playbackOpen = false;
    bool playbackStarted = false;
    bool openSeen = false;           // the recording's open message was handled
    bool diagnosisOpen = false;      // the save-to-disk file is being written
    CString diagnosisPath;

    // ---- sizing by period -----------------------------------------------------------------------
    RecordingSizing sizing;

    // ---- the playback sequence --------------------------------------------------------------------
    int endSlot = 0;
    int completedCount = 0;
    int switchCount = 0;
    int ringStartCount = 0;
    int switchBackCount = 0;
    int endSyncCount = 0;
    // The sinusoid's frequency text at the start of the run and the last frequency played.
    CString runSineText;
    double lastSineFrequency = 0.0;

    // The sound-card settings dialog, opened when a run names too few recording devices (set by
    // the GUI side).
    std::function<void()> openSoundCardSettings;

    // Appends a recorded block to the diagnosis recording while it is open; a failed append is
    // reported and ends the recording (the earlier file of that name stays as it was).
    void AppendDiagnosisBlock(const uint8_t* bytes, int byteCount);

private:
    int OpenRecordingDevice(int device, const CString& path, bool byPeriod, const CChannelInfo* records,
                            int recordCount);
    void CloseDiagnosis();
    bool PlaybackNameContains(const char* part) const;

    CWnd* owner_ = nullptr;
    IWaveEventSink* syncSearch_ = nullptr;
    IWaveEventSink* syncSwitch_ = nullptr;
};
