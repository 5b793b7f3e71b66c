/*
 * Lays out a run's playback in the wave engine's output slots: sync pulses or sync sequences, a
 * lead-in cut from the period's tail, the excitation period in one or two slots, and a closing
 * sync. Samples are written little-endian at 16, 24 or 32 bits. Most Add helpers allocate through
 * AllocStdWaveOutHdr and return the next slot index or 0; AddPulseSyncBuf returns 0 or 1 instead.
 * LoopSlots then adds plays to the period slots and marks the group. The two Build functions pick
 * a layout and store the slot indices and counts the engine uses while playing.
 */
#include "engine/PlaybackSequence.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/CAdvancedOptions.h"
#include "engine/CMeasurementEngine.h"
#include "engine/CMeasurementSettings.h"
#include "engine/CSoundCardSetup.h"
#include "engine/CWaveEngine.h"
#include "engine/PreSendFrames.h"
#include "engine/WaveDeviceNames.h"
#include "platform/PromptService.h"

namespace {

// Shows the width message under the caller's caption.
bool widthOk(int bits, const char* caption)
{
    if (bits == 16 || bits == 24 || bits == 32)
        return true;
    MessageBoxWithCaption("Wrong # of bits per sample for waveout", caption);
    return false;
}

// Writes the low bits/8 bytes of value, least significant first; negative values go as two's
// complement, e.g. -2 at 16 bits is FE FF.
void putSample(uint8_t* p, int bits, int value)
{
    const uint32_t u = static_cast<uint32_t>(value);
    p[0] = static_cast<uint8_t>(u);
    p[1] = static_cast<uint8_t>(u >> 8);
    if (bits >= 24)
        p[2] = static_cast<uint8_t>(u >> 16);
    if (bits == 32)
        p[3] = static_cast<uint8_t>(u >> 24);
}

// The channel a sync signal goes out on: the right one of a stereo format, else the only one.
uint8_t* syncSample(uint8_t* data, const PcmWaveFormat& f, long long frame)
{
    return data + frame * f.blockAlign + (f.channels == 2 ? f.bitsPerSample / 8 : 0);
}

uint8_t* slotData(CWaveEngine& engine, int slot)
{
    return engine.outputSlots[static_cast<size_t>(slot)].data.data();
}

}  // namespace

// Excitation type 2 writes nothing and reports success. invertOutput negates every sample first,
// so invertRight on top of it gives the right channel the original sign. In stereo a channel not
// chosen is not written.
bool MLS_OutOpen(const int* excitation, int length, bool left, bool right, bool invertRight, uint8_t* dest,
                 const PcmWaveFormat& format)
{
    CMeasurementEngine& run = CMeasurementEngine::Instance();
    if (run.excitationType == 2)
        return true;
    const int bits = format.bitsPerSample;
    if (!widthOk(bits, "Error in MLS_OutOpen"))
        return false;
    const int bytes = bits / 8;
    const int sign = CMeasurementSettings::Current().invertOutput ? -1 : 1;
    for (int i = 0; i < length; ++i) {
        const int v = sign * excitation[i];
        uint8_t* frame = dest + static_cast<size_t>(i) * format.blockAlign;
        if (format.channels == 2) {
            if (left)
                putSample(frame, bits, v);
            if (right)
                putSample(frame + bytes, bits, invertRight ? -v : v);
        } else {
            putSample(frame, bits, v);
        }
    }
    return true;
}

// Uses one slot whatever periods is, and writes the signal only on the sync channel. Example: pre
// 100, post 50, length 255 and 2 periods make 660 frames, with the signal in frames 100..609.
int AddMLSbuf(CWaveEngine& engine, int slot, const int* signal, int length, int periods)
{
    CMeasurementEngine& run = CMeasurementEngine::Instance();
    const PcmWaveFormat& f = run.playbackFormat;
    if (!widthOk(f.bitsPerSample, "Error in AddMLSbuf"))
        return 0;
    const long long pre = run.syncSegments.lengths[0];
    const long long post = run.syncSegments.lengths[1];
    const long long frames = pre + static_cast<long long>(periods) * length + post;
    if (!engine.AllocStdWaveOutHdr(static_cast<int>(frames * f.blockAlign), slot))
        return 0;
    uint8_t* data = slotData(engine, slot);
    for (int p = 0; p < periods; ++p)
        for (int i = 0; i < length; ++i)
            putSample(syncSample(data, f, pre + static_cast<long long>(p) * length + i), f.bitsPerSample, signal[i]);
    return slot + 1;
}

// Unlike its neighbours it returns a status rather than a slot, so callers advance the slot
// themselves; the single pulse sample lands at frame pre on the sync channel.
int AddPulseSyncBuf(CWaveEngine& engine, int pre, int post, int slot)
{
    CMeasurementEngine& run = CMeasurementEngine::Instance();
    const PcmWaveFormat& f = run.playbackFormat;
    if (!widthOk(f.bitsPerSample, "Error in AddPulseSyncBuf()"))
        return 1;
    if (!engine.AllocStdWaveOutHdr((pre + post) * f.blockAlign, slot))
        return 1;
    putSample(syncSample(slotData(engine, slot), f, pre), f.bitsPerSample, run.syncPulsePeak);
    return 0;
}

// The pulse is frame 0 of the second slot, so it directly follows the first slot's prePulseLength
// frames.
int AddPulsePair(CWaveEngine& engine, int slot)
{
    CMeasurementEngine& run = CMeasurementEngine::Instance();
    const PcmWaveFormat& f = run.playbackFormat;
    if (!widthOk(f.bitsPerSample, "Error in AddPulseSyncBuf"))
        return 0;
    if (!engine.AllocStdWaveOutHdr(run.prePulseLength * f.blockAlign, slot) ||
        !engine.AllocStdWaveOutHdr(run.postPulseLength * f.blockAlign, slot + 1))
        return 0;
    putSample(syncSample(slotData(engine, slot + 1), f, 0), f.bitsPerSample, run.syncPulsePeak);
    return slot + 2;
}

// Renders the period once through MLS_OutOpen with the run's channel flags, then byte-copies it
// into each further slot. A failed later allocation returns 0, leaving earlier slots allocated.
int AddRepeatedPeriods(CWaveEngine& engine, int slot, const int* source, int length, int copies)
{
    CMeasurementEngine& run = CMeasurementEngine::Instance();
    const PcmWaveFormat& f = run.playbackFormat;
    const int bytes = length * f.blockAlign;
    if (!engine.AllocStdWaveOutHdr(bytes, slot))
        return 0;
    if (!MLS_OutOpen(source, length, run.leftOutput, run.rightOutput, run.invertRight, slotData(engine, slot), f))
        return 0;
    for (int c = 1; c < copies; ++c) {
        if (!engine.AllocStdWaveOutHdr(bytes, slot + c))
            return 0;
        std::memcpy(slotData(engine, slot + c), slotData(engine, slot), static_cast<size_t>(bytes));
    }
    return slot + copies;
}

// Hands out the extra plays round-robin from first, and marks the slot that received the last one
// as chain. Example: first 3, last 4, 5 extra plays: slot 3 gets 3, slot 4 gets 2, and slot 3 is
// the chain slot. Flags 4 and 8 mark the group's first and last slot.
bool LoopSlots(CWaveEngine& engine, int first, int last, int extraPlays)
{
    if (first > last || extraPlays <= 0)
        return false;
    int s = first;
    int receivedLast = first;
    for (int k = 0; k < extraPlays; ++k) {
        ++engine.outputSlots[static_cast<size_t>(s)].tag().playsLeft;
        receivedLast = s;
        s = s == last ? first : s + 1;
    }
    engine.outputSlots[static_cast<size_t>(receivedLast)].tag().chain = true;
    engine.outputSlots[static_cast<size_t>(first)].tag().groupFlags |= 4;
    engine.outputSlots[static_cast<size_t>(last)].tag().groupFlags |= 8;
    return true;
}

int BuildSyncSearchSequence(CWaveEngine& engine)
{
    CMeasurementEngine& run = CMeasurementEngine::Instance();
    const CMeasurementSettings& settings = CMeasurementSettings::Current();
    CSoundCardSetup& setup = CSoundCardSetup::Instance();
    const int L = run.sequenceLength;
    const int fs = static_cast<int>(run.playbackFormat.samplesPerSec);
    const bool loopback = settings.loopbackSync;
    const bool synchronised = settings.synchronisedCard;
    const bool sweep = run.excitationType == 0;
    engine.FreeOutputSlots();
    engine.endSlot = 0;
    int slot = 0;
    run.leadBuffer = false;
    // A lead buffer takes slot 0 and moves every later slot up by one; run.leadBuffer records it.
    if (WaveOutNameContains(setup.GetPlayDeviceId(), "cardd")) {
        if (!engine.AllocStdWaveOutHdr(CWaveEngine::kLeadBufferBytes, 0))
            return 1;
        run.leadBuffer = true;
        slot = 1;
    }
    const bool sequenceSync = setup.IsSequenceSync();
    if (loopback) {
        if (sequenceSync) {
            AddMLSbuf(engine, slot, run.syncBuffer.data(), run.syncLength, run.syncPeriods);
        } else if (AddPulseSyncBuf(engine, run.syncSegments.lengths[0], run.syncSegments.lengths[1], slot) != 0) {
            return 1;
        }
        ++slot;
    }
    // Lead-in for a fractional pre-send: the period's tail, so that it ends where the period
    // begins. The recording skips the same frames (PreSendFrames).
    const long long leadIn = PreSendLeadInFrames(run.preSends, fs);
    if (leadIn > 0 && L > 0) {
        std::vector<int> tail(static_cast<size_t>(leadIn));
        for (long long i = 0; i < leadIn; ++i)
            tail[static_cast<size_t>(i)] = run.excitation[static_cast<size_t>(((L - leadIn % L) + i) % L)];
        if (AddRepeatedPeriods(engine, slot, tail.data(), static_cast<int>(leadIn), 1) == 0)
            return 1;
        ++slot;
    }
    // While a pre-send time is recorded and skipped (outside the impulse-response modes, whatever
    // plays, silence included) the group is played for many blocks: a single buffer, queued
    // again only after it has played, leaves the output empty in between, and that underrun
    // aborts the run as a gap, attempt after attempt.
    const bool preSendPlays = settings.presendMilliseconds > 0 &&
                              (settings.excitationType == 6 || !settings.impulseResponseMode);
    // One period slot only when every condition holds; otherwise two, so that a slot is still
    // queued while the other plays.
    const bool single = run.averages == 1 && run.preSends < 1.0 && (loopback || synchronised || sweep) && !preSendPlays;
    const int copies = single ? 1 : 2;
    const int first = slot;
    slot = AddRepeatedPeriods(engine, slot, run.excitation.data(), L, copies);
    if (slot == 0)
        return 1;
    const int last = slot - 1;
    int trailing = 0;
    // Example: fs 48000 and L 16384 give 1 + 72000 / 16384 = 1 + 4 = 5 trailing periods.
    if (!(loopback || (sweep && (synchronised || run.averages == 1))))
        trailing = 1 + static_cast<int>(1.5 * fs) / L;
    const int plays = run.continuous ? 6 : trailing + run.totalPeriods;
    if (loopback) {
        const int overlap = run.syncSegments.lengths[4];
        const PcmWaveFormat& f = run.playbackFormat;
        if (sequenceSync) {
            AddMLSbuf(engine, slot, run.syncBuffer.data(), run.syncLength, run.syncPeriods);
        } else if (AddPulseSyncBuf(engine, run.syncSegments.lengths[2] + overlap, run.syncSegments.lengths[3], slot) != 0) {
            return 1;
        }
        // The end sync continues the last period seamlessly.
        if (!engine.outputSlots[static_cast<size_t>(slot)].IsFree())
            std::memcpy(engine.outputSlots[static_cast<size_t>(slot)].data.data(),
                        engine.outputSlots[static_cast<size_t>(first)].data.data(),
                        static_cast<size_t>(std::min(overlap, L)) * f.blockAlign);
        ++slot;
    }
    engine.endSlot = slot;
    // Plays of 2 or fewer give LoopSlots nothing to add, and it returns false without touching the
    // slots.
    LoopSlots(engine, first, last, plays - 2);
    return 0;
}

// Fixed start: slot 0 is the lead buffer, 1 pre-pre silence, 2 and 3 the pulse pair, 4 post-post
// silence, and syncPeriods + 1 sync slots from 5. Then come an optional pause, two excitation
// slots, a silent period, another optional pause and a closing pulse pair. Example: syncPeriods 3,
// a pause and 4 averages give switchCount 10, ringStartCount 11, switchBackCount 17, endSyncCount
// 18 and endSlot 16.
int BuildSyncSwitchSequence(CWaveEngine& engine)
{
    CMeasurementEngine& run = CMeasurementEngine::Instance();
    const PcmWaveFormat& f = run.playbackFormat;
    const int L = run.sequenceLength;
    engine.FreeOutputSlots();
    run.leadBuffer = true;
    if (!engine.AllocStdWaveOutHdr(CWaveEngine::kLeadBufferBytes, 0) ||
        !engine.AllocStdWaveOutHdr(run.prePrePulseLength * f.blockAlign, 1) || AddPulsePair(engine, 2) == 0 ||
        !engine.AllocStdWaveOutHdr(run.postPostPulseLength * f.blockAlign, 4))
        return 1;
    int slot = AddRepeatedPeriods(engine, 5, run.syncBuffer.data(), run.syncLength, run.syncPeriods + 1);
    if (slot == 0)
        return 1;
    const int pause = run.monoModeValue;
    engine.switchCount = slot + 1;
    if (pause > 0 && !engine.AllocStdWaveOutHdr(pause * f.blockAlign, slot++))
        return 1;
    engine.ringStartCount = slot + 1;
    const int first = slot;
    slot = AddRepeatedPeriods(engine, slot, run.excitation.data(), L, 2);
    if (slot == 0)
        return 1;
    const int last = slot - 1;
    if (!engine.AllocStdWaveOutHdr(L * f.blockAlign, slot))
        return 1;
    // The group plays averages + 2 periods (see LoopSlots below), so the silent slot after it
    // comes back at slot + averages + 1.
    engine.switchBackCount = slot + run.averages + 1;
    ++slot;
    if (pause > 0 && !engine.AllocStdWaveOutHdr(pause * f.blockAlign, slot++))
        return 1;
    engine.endSyncCount = run.averages + slot;
    slot = AddPulsePair(engine, slot);
    if (slot == 0)
        return 1;
    engine.endSlot = slot;
    // Our devices report a buffer done once it has been played, so the averaging waits for the
    // first period to have been played and then for the next period boundary of the recording:
    // it starts one to two periods into the group. One period more than averages + 1 keeps the
    // last averaged period inside the group.
    LoopSlots(engine, first, last, run.averages);
    return 0;
}
