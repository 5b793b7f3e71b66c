// The mixer wrapper and a run's mixer switching, on virtual mixers that log every write: the
// recording selection with its line offset, saving and restoring, and the loopback card
// recording what the switches select.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

#include "SoundRunFixture.h"
#include "engine/CMixer.h"
#include "engine/MixerSwitching.h"

namespace {

using D = WaveStream::Direction;

// Control named after its hex type, so controls of one line differ by name; items is the number of
// entries a select control offers and 0 otherwise.
VirtualMixerControl ctl(uint32_t type, uint32_t items = 0)
{
    VirtualMixerControl c;
    c.type = type;
    c.name = CString::Formatted("c%x", type);
    c.items = items;
    return c;
}

VirtualMixerLine lineOf(uint32_t type, const char* name, std::vector<VirtualMixerControl> controls)
{
    VirtualMixerLine l;
    l.componentType = type;
    l.name = name;
    l.controls = std::move(controls);
    return l;
}

std::vector<VirtualMixerControl> sourceControls(uint32_t volume)
{
    VirtualMixerControl v = ctl(MIXERCONTROL_CONTROLTYPE_VOLUME);
    // Two unequal channel values, volume and volume - 1000, so a restore that swapped or merged
    // channels would show; 10000 gives {10000, 9000}.
    v.values = {volume, volume - 1000};
    VirtualMixerControl m = ctl(MIXERCONTROL_CONTROLTYPE_MUTE);
    m.uniform = true;
    // The uniform mute starts at volume % 2: odd volumes such as 50001 start muted, even ones such
    // as 40000 unmuted.
    m.values = {volume % 2};
    return {v, m, ctl(MIXERCONTROL_CONTROLTYPE_MONO)};
}

// A sound card's mixer: a playback destination with tone controls and three sources, and a
// recording destination with a select control over its four sources.
std::shared_ptr<VirtualMixer> cardMixer(uint32_t selectType)
{
    VirtualMixerDescription d;
    d.name = "Card";
    VirtualMixerDestination play;
    play.line = lineOf(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, "Speakers",
                       {ctl(MIXERCONTROL_CONTROLTYPE_VOLUME), ctl(MIXERCONTROL_CONTROLTYPE_MUTE), ctl(MIXERCONTROL_CONTROLTYPE_MONO),
                        ctl(MIXERCONTROL_CONTROLTYPE_STEREOENH), ctl(MIXERCONTROL_CONTROLTYPE_BASS), ctl(MIXERCONTROL_CONTROLTYPE_TREBLE),
                        ctl(MIXERCONTROL_CONTROLTYPE_LOUDNESS)});
    // Playback sources 0 to 2 of destination 0; with these volumes Wave and Mic start muted and
    // Line unmuted.
    play.sources = {lineOf(MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT, "Wave", sourceControls(50001)),
                    lineOf(MIXERLINE_COMPONENTTYPE_SRC_LINE, "Line", sourceControls(40000)),
                    lineOf(MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE, "Mic", sourceControls(30001))};
    VirtualMixerDestination rec;
    rec.line = lineOf(MIXERLINE_COMPONENTTYPE_DST_WAVEIN, "Recording",
                      {ctl(MIXERCONTROL_CONTROLTYPE_VOLUME), ctl(selectType, 4), ctl(MIXERCONTROL_CONTROLTYPE_MONO)});
    // Recording sources 0 to 3 of destination 1, in the order of the select control's four items;
    // Line In and Aux start muted, Mic In and Loop unmuted.
    rec.sources = {lineOf(MIXERLINE_COMPONENTTYPE_SRC_LINE, "Line In", sourceControls(20001)),
                   lineOf(MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE, "Mic In", sourceControls(10000)),
                   lineOf(MIXERLINE_COMPONENTTYPE_SRC_AUXILIARY, "Aux", sourceControls(15001)),
                   lineOf(MIXERLINE_COMPONENTTYPE_SRC_ANALOG, "Loop", sourceControls(25000))};
    d.destinations = {play, rec};
    return std::make_shared<VirtualMixer>(d);
}

class MixerTest : public SoundRunFixture {
protected:
    // CMixer::Input and Output are shared between tests, so each test closes them, drops its
    // substituted mixers and switches offset warnings back on, which one test turns off.
    ~MixerTest() override
    {
        CMixer::Input().Close();
        CMixer::Output().Close();
        MixerDevices::Substitute(D::Input, 0, nullptr);
        MixerDevices::Substitute(D::Output, 0, nullptr);
        CMixer::SetOffsetWarningsShown(true);
    }

    // A run with the mixer option on two cards' mixers (the input's record lines a mixer, the
    // output's a multiplexer): playback device 0 at volume 1234, record line 0, sync line 3.
    static void setUpTwoCards(std::shared_ptr<VirtualMixer>& in, std::shared_ptr<VirtualMixer>& out)
    {
        in = cardMixer(MIXERCONTROL_CONTROLTYPE_MIXER);
        // The input card allows several selected lines (MIXER), the output card a single one
        // (MUX); both sit at device 0.
        out = cardMixer(MIXERCONTROL_CONTROLTYPE_MUX);
        MixerDevices::Substitute(D::Input, 0, in);
        MixerDevices::Substitute(D::Output, 0, out);
        CSoundCardSetup& s = CSoundCardSetup::Instance();
        s.SetMixers(&CMixer::Input(), &CMixer::Output());
        s.Values().bMixer = true;
        s.Values().iPlayDev = 0;
        s.DeviceMap().SetDeviceId(0, 0);
        s.Values().iVolMLSOut = 1234;
        // Lines are collected only after the mixer option and device id are set; four record lines
        // are expected, one per recording source.
        s.CollectPlayLines();
        s.CollectRecordLines();
        ASSERT_EQ(s.RecordLines().size(), 4u);
        s.Values().iRecLine = 0;
        s.Values().iSyncLine = 3;
    }

    // Every control's values by id.
    static std::map<uint32_t, std::vector<uint32_t>> snapshot(const VirtualMixer& m)
    {
        // Ids are read from 1 upward and the loop stops at the first id without values, so every
        // control up to that gap is captured.
        std::map<uint32_t, std::vector<uint32_t>> s;
        for (uint32_t id = 1; !m.Values(id).empty(); ++id)
            s[id] = m.Values(id);
        return s;
    }
};

TEST_F(MixerTest, RecordLinesSelectItemsByOffsetAndOrderWrappingIntoRange)
{
    struct Case {
        uint32_t selectType;
        int mode, offset;
        std::vector<int> sources;
        std::vector<uint32_t> items;
        const char* warning;
    };
    // Mode 2 adds the offset and wraps modulo the four items: source 2 + 1 gives item 3, source 3
    // + 1 = 4 wraps to 0, 1 - 4 = -3 wraps to 1 with a too-low warning, 1 + 4 = 5 wraps to 1 with
    // a too-high one. Mode 3 with offset 0 puts source 0 at 0 - 0 + 4 - 1 = 3.
    const Case cases[] = {
        {MIXERCONTROL_CONTROLTYPE_MIXER, 2, 1, {2}, {0, 0, 0, 1}, nullptr},
        {MIXERCONTROL_CONTROLTYPE_MIXER, 2, 1, {3}, {1, 0, 0, 0}, nullptr},
        {MIXERCONTROL_CONTROLTYPE_MIXER, 2, 1, {2, 3}, {1, 0, 0, 1}, nullptr},
        {MIXERCONTROL_CONTROLTYPE_MIXER, 2, -4, {1}, {0, 1, 0, 0}, "too low"},
        {MIXERCONTROL_CONTROLTYPE_MIXER, 2, 4, {1}, {0, 1, 0, 0}, "too high"},
        // Reverse order: o - s + n - 1.
        {MIXERCONTROL_CONTROLTYPE_MIXER, 3, 0, {0}, {0, 0, 0, 1}, nullptr},
        // Mode 1 is forward here (never the system version that lists items in reverse).
        {MIXERCONTROL_CONTROLTYPE_MIXER, 1, 0, {1}, {0, 1, 0, 0}, nullptr},
        // Single select: the first line only.
        {MIXERCONTROL_CONTROLTYPE_MUX, 2, 0, {2, 0}, {0, 0, 1, 0}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " offset " << c.offset);
        // A fresh card mixer per case, so an earlier case's selection never leaks into the
        // expected items.
        auto mixer = cardMixer(c.selectType);
        MixerDevices::Substitute(D::Input, 0, mixer);
        ASSERT_TRUE(CMixer::Input().OpenForWaveIn(0));
        CSoundCardSetup::Instance().SetMixerLineSelection(c.mode);
        CSoundCardSetup::Instance().Values().nMixerLineOffset = c.offset;
        std::vector<uint32_t> lines;
        for (int s : c.sources)
            lines.push_back(VirtualMixer::LineIdOf(1, s));
        // Prompt count taken before the call so only prompts raised by this selection are counted.
        const size_t asked = prompts.asked().size();
        ASSERT_TRUE(CMixer::Input().SelectRecordLines(lines));
        // Source -1 addresses the recording destination line itself, which carries the select
        // control.
        EXPECT_EQ(mixer->Values(mixer->ControlId(1, -1, c.selectType)), c.items);
        if (c.warning) {
            // A warning case expects one prompt per requested line, the last one carrying the
            // warning text.
            ASSERT_EQ(prompts.asked().size(), asked + lines.size()) << prompts.askedTexts();
            EXPECT_NE(prompts.asked().back().text.Find(c.warning), -1);
        } else {
            EXPECT_EQ(prompts.asked().size(), asked) << prompts.askedTexts();
        }
    }
    // During a run the warning gives way to a silent wrap.
    CMixer::SetOffsetWarningsShown(false);
    const size_t asked = prompts.asked().size();
    EXPECT_TRUE(CMixer::Input().SelectRecordLines({VirtualMixer::LineIdOf(1, 1)}));
    EXPECT_EQ(prompts.asked().size(), asked) << prompts.askedTexts();
}

TEST_F(MixerTest, ClosedMixerOrOneWithoutRecordingDestinationDoesNothing)
{
    VirtualMixerDescription d;
    d.destinations.resize(1);
    d.destinations[0].line = lineOf(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, "Speakers", {ctl(MIXERCONTROL_CONTROLTYPE_VOLUME)});
    auto mixer = std::make_shared<VirtualMixer>(d);
    MixerDevices::Substitute(D::Input, 0, mixer);
    // Without a recording destination the mixer does not open, and calls on it then fail:
    // SetVolume returns false, GetLineInfo returns 2, and nothing reaches the virtual mixer.
    EXPECT_FALSE(CMixer::Input().OpenForWaveIn(0));
    EXPECT_FALSE(CMixer::Input().SetVolume(VirtualMixer::LineIdOf(0, -1), 5));
    MixerLine line;
    EXPECT_EQ(CMixer::Input().GetLineInfo(line, MIXER_GETLINEINFOF_DESTINATION), 2);
    EXPECT_TRUE(mixer->Writes().empty());

    auto card = cardMixer(MIXERCONTROL_CONTROLTYPE_MIXER);
    MixerDevices::Substitute(D::Input, 0, card);
    ASSERT_TRUE(CMixer::Input().OpenForWaveIn(0));
    // A channel index equal to the channel count writes nothing.
    EXPECT_FALSE(CMixer::Input().SetVolumeChannel(VirtualMixer::LineIdOf(1, 0), 2, 5));
    EXPECT_TRUE(card->Writes().empty());
}

TEST_F(MixerTest, SavedControlsComeBackNewestFirstAndUnreadableOnesAreSkipped)
{
    auto mixer = cardMixer(MIXERCONTROL_CONTROLTYPE_MIXER);
    MixerDevices::Substitute(D::Input, 0, mixer);
    ASSERT_TRUE(CMixer::Input().OpenForWaveIn(0));
    CMixer& m = CMixer::Input();
    const uint32_t line = VirtualMixer::LineIdOf(1, 1);
    const uint32_t volume = mixer->ControlId(1, 1, MIXERCONTROL_CONTROLTYPE_VOLUME);
    const uint32_t mute = mixer->ControlId(1, 1, MIXERCONTROL_CONTROLTYPE_MUTE);
    // Mute is saved before volume, so restoring from the top of the stack writes the volume first,
    // then the mute.
    SavedMixerControlStack stack;
    ASSERT_TRUE(m.SaveMuteControls(line, stack));
    ASSERT_TRUE(m.SaveVolumeControls(line, stack));
    mixer->ClearWrites();
    // Writes logged while saving are cleared so only the restore's writes are checked; the restore
    // also empties the stack.
    ASSERT_TRUE(m.RestoreControls(stack));
    EXPECT_TRUE(stack.empty());
    const auto writes = mixer->Writes();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].controlId, volume);
    // Mic In started at volume 10000, so its channels were 10000 and 9000.
    EXPECT_EQ(writes[0].values, (std::vector<uint32_t>{10000, 9000}));
    EXPECT_EQ(writes[1].controlId, mute);

    // A control whose values cannot be read is not saved, so nothing made up is written back.
    mixer->FailCall(VirtualMixer::Call::GetControlDetails, mute);
    ASSERT_TRUE(m.SaveMuteControls(line, stack));
    ASSERT_TRUE(m.SaveVolumeControls(line, stack));
    // Saving still reports success for the unreadable mute, but only the volume entry is pushed
    // onto the stack the previous restore emptied.
    EXPECT_EQ(stack.size(), 1u);
    mixer->ClearWrites();
    m.RestoreControls(stack);
    ASSERT_EQ(mixer->Writes().size(), 1u);
    EXPECT_EQ(mixer->Writes()[0].controlId, volume);
}

// A whole run: preparing, switching both ways, restoring (also a second time after later
// changes) leaves every control of both mixers as it was, volumes put back before mutes.
TEST_F(MixerTest, RunLeavesEveryControlAsBefore)
{
    std::shared_ptr<VirtualMixer> in, out;
    ASSERT_NO_FATAL_FAILURE(setUpTwoCards(in, out));
    CSoundCardSetup& s = CSoundCardSetup::Instance();
    ASSERT_EQ(s.PlayLines().size(), 1u);
    s.Values().iVolCh1In = 2345;
    s.Values().iVolSyncIn = 3456;
    s.Values().iTreble = 10;
    s.RefreshSpecificSwitches();
    ASSERT_EQ(s.SwitchCount(), 1);   // the loudness of the playback destination
    s.SwitchSlots()[0].value = true;
    // Snapshots are taken before any run, so they hold the mixers' starting control values that
    // every restore must reproduce.
    const auto beforeIn = snapshot(*in);
    const auto beforeOut = snapshot(*out);

    ASSERT_TRUE(PrepareMixerForRun());
    // The run's state: the record line selected, the other playback sources muted.
    EXPECT_EQ(in->Values(in->ControlId(1, -1, MIXERCONTROL_CONTROLTYPE_MIXER)), (std::vector<uint32_t>{1, 0, 0, 1}));
    EXPECT_EQ(out->Values(out->ControlId(0, 1, MIXERCONTROL_CONTROLTYPE_MUTE)), (std::vector<uint32_t>{1}));
    EXPECT_EQ(out->Values(out->ControlId(0, 0, MIXERCONTROL_CONTROLTYPE_VOLUME)), (std::vector<uint32_t>{1234, 1234}));
    EXPECT_EQ(in->Values(in->ControlId(1, 3, MIXERCONTROL_CONTROLTYPE_MUTE)), (std::vector<uint32_t>{1}));
    SwitchToSyncInput();
    // Switching to the sync input unmutes Loop; switching back comes before the restore.
    EXPECT_EQ(in->Values(in->ControlId(1, 3, MIXERCONTROL_CONTROLTYPE_MUTE)), (std::vector<uint32_t>{0}));
    SwitchToMeasurementInput();
    // Logs are cleared so the order check below sees only the restore's writes.
    in->ClearWrites();
    out->ClearWrites();
    ASSERT_TRUE(RestoreMixerAfterRun());
    EXPECT_EQ(snapshot(*in), beforeIn);
    EXPECT_EQ(snapshot(*out), beforeOut);
    // Volume ids of both destinations and of sources -1 to 3 are gathered; at least one volume
    // write must happen, and the last must come before the first write to any other control.
    for (const auto& m : {in, out}) {
        std::set<uint32_t> volumes;
        for (int d = 0; d < 2; ++d)
            for (int src = -1; src < 4; ++src)
                volumes.insert(m->ControlId(d, src, MIXERCONTROL_CONTROLTYPE_VOLUME));
        const auto log = m->Writes();
        long lastVolume = -1;
        long firstOther = static_cast<long>(log.size());
        for (size_t i = 0; i < log.size(); ++i) {
            if (volumes.count(log[i].controlId))
                lastVolume = static_cast<long>(i);
            else
                firstOther = std::min(firstOther, static_cast<long>(i));
        }
        EXPECT_GE(lastVolume, 0);
        EXPECT_LT(lastVolume, firstOther);
    }
    // Changes after a restore are put back by the next one: the saved state stays.
    SwitchToSyncInput();
    ASSERT_TRUE(RestoreMixerAfterRun());
    EXPECT_EQ(snapshot(*in), beforeIn);
    EXPECT_EQ(snapshot(*out), beforeOut);
}

// A run prepared before the measurement dialog has handed its mixers to the sound-card setup
// works on the program's own two mixers, the ones the dialog would hand over.
TEST_F(MixerTest, RunWithoutHandedOverMixersUsesTheProgramsOwn)
{
    std::shared_ptr<VirtualMixer> in, out;
    ASSERT_NO_FATAL_FAILURE(setUpTwoCards(in, out));
    CSoundCardSetup& s = CSoundCardSetup::Instance();
    const auto beforeIn = snapshot(*in);
    const auto beforeOut = snapshot(*out);
    // With no mixers handed over, the run must work on CMixer::Input and Output, the objects the
    // substitutes feed, so the same state and restore are expected.
    s.SetMixers(nullptr, nullptr);

    ASSERT_TRUE(PrepareMixerForRun());
    EXPECT_EQ(in->Values(in->ControlId(1, -1, MIXERCONTROL_CONTROLTYPE_MIXER)), (std::vector<uint32_t>{1, 0, 0, 1}));
    EXPECT_EQ(out->Values(out->ControlId(0, 0, MIXERCONTROL_CONTROLTYPE_VOLUME)), (std::vector<uint32_t>{1234, 1234}));
    SwitchToSyncInput();
    SwitchToMeasurementInput();
    // ApplySpecificSwitches runs between the switches and the restore; the restore must still
    // bring back the snapshot.
    ApplySpecificSwitches();
    ASSERT_TRUE(RestoreMixerAfterRun());
    EXPECT_EQ(snapshot(*in), beforeIn);
    EXPECT_EQ(snapshot(*out), beforeOut);
    // The hand-over is put back as setUpTwoCards left it.
    s.SetMixers(&CMixer::Input(), &CMixer::Output());
}

TEST_F(MixerTest, WithoutTheMixerOptionTheRunChangesNothing)
{
    auto in = cardMixer(MIXERCONTROL_CONTROLTYPE_MIXER);
    MixerDevices::Substitute(D::Input, 0, in);
    CSoundCardSetup& s = CSoundCardSetup::Instance();
    s.SetMixers(&CMixer::Input(), &CMixer::Output());
    // With the mixer option off both setup calls must succeed and write nothing to the input
    // mixer, even though it was substituted and handed over.
    s.Values().bMixer = false;
    EXPECT_TRUE(SetupOutputMixerForRun());
    EXPECT_TRUE(PrepareRecordLines());
    EXPECT_TRUE(in->Writes().empty());
}

// The loopback card's own mixer acts on what it records: the sync line hears the playback
// directly, the record line the simulated system (here at half gain).
TEST_F(MixerTest, LoopbackRecordsWhatTheSwitchesSelect)
{
    LoopbackConfig config;
    config.fastClock = true;
    // Channel 0 of the simulated system has gain 0.5, so the measurement line records half of the
    // played constant.
    config.channels[0].gain = 0.5;
    LoopbackCard::Instance().Configure(config);
    CSoundCardSetup& s = CSoundCardSetup::Instance();
    s.SetMixers(&CMixer::Input(), &CMixer::Output());
    s.Values().bMixer = true;
    s.DeviceMap().SetDeviceId(0, 0);
    s.CollectRecordLines();
    s.CollectPlayLines();
    // The loopback card offers two record lines: 0 is used as the measurement line, 1 as the sync
    // line.
    ASSERT_EQ(s.RecordLines().size(), 2u);
    s.Values().iRecLine = 0;
    s.Values().iSyncLine = 1;
    // Every volume is set to 65535, the largest 16-bit value; the checks below expect the played
    // level itself and exactly half of it.
    s.Values().iVolSyncIn = 65535;
    s.Values().iVolSyncOut = 65535;
    s.Values().iVolCh1In = 65535;
    s.Values().iVolMLSOut = 65535;
    s.Values().iPlayMasterVol = 65535;
    SetFormats(48000, 16, 1, 16, 1);

    auto recordConstant = [&]() {
        WaveTestSink sink2;
        std::unique_ptr<WaveStream> out, in;
        EXPECT_EQ(WaveDevices::Open(D::Output, 0, engine().playbackFormat, &sink2, &out), 0);
        EXPECT_EQ(WaveDevices::Open(D::Input, 0, engine().recordingFormat, &sink2, &in), 0);
        // 4096 samples of the constant 8000 are played; 8192 bytes is 4096 16-bit samples, the
        // same length recorded into got.
        std::vector<int16_t> tone(4096, 8000);
        WaveHeader h;
        h.data = reinterpret_cast<uint8_t*>(tone.data());
        h.bufferLength = 8192;
        std::vector<int16_t> got(4096);
        WaveHeader r;
        r.data = reinterpret_cast<uint8_t*>(got.data());
        r.bufferLength = 8192;
        // Output is paused before its buffer is queued and started only after the input has
        // started, so recording is running when playback begins.
        out->Pause();
        out->PrepareHeader(&h);
        out->AddBuffer(&h);
        in->PrepareHeader(&r);
        in->AddBuffer(&r);
        in->Start();
        out->Start();
        bool data = false;
        // Pumps the sink's messages until the first recorded-data message arrives; the pump must
        // report success.
        EXPECT_TRUE(sink2.Pump([&](const WaveMessage& m) { data = data || m.message == MM_WIM_DATA; }, [&] { return data; }));
        in->Close();
        out->Close();
        // Sample 1000 is read, away from the start of the buffer.
        return static_cast<int>(got[1000]);
    };
    PrepareMixerForRun();
    SwitchToSyncInput();
    // The sync input hears the playback directly (8000); the measurement input hears it through
    // the 0.5 gain (4000).
    EXPECT_EQ(recordConstant(), 8000);
    SwitchToMeasurementInput();
    EXPECT_EQ(recordConstant(), 4000);
    RestoreMixerAfterRun();
}

}  // namespace
