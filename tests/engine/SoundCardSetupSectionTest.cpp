// The sound-card section of measurement setups: the exact lines, reading them back, device
// names that no longer exist, and files whose counts do not fit what follows them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "SoundRunFixture.h"
#include "engine/CMixer.h"

namespace {

// Builds on the sound-run fixture; setup() reaches the shared setup singleton, and section() turns
// any setup's section into a string for exact comparison.
class SoundCardSetupSectionTest : public SoundRunFixture {
protected:
    static CSoundCardSetup& setup() { return CSoundCardSetup::Instance(); }

    static std::string section(CSoundCardSetup& s)
    {
        // The write goes to a string stream so the text can be compared byte for byte; a failed
        // write marks the test failed but still returns what was written.
        std::ostringstream os;
        EXPECT_TRUE(s.WriteToSetup(os));
        return os.str();
    }
};

// The recording devices' lines: pair 0 on the loopback card, the rest not used.
std::string deviceLines()
{
    // Pair 0 names the loopback card's channels 1-2, and pairs 1 to 11 are written as <NotUsed>,
    // so the device part always holds twelve GetRecDevID lines.
    std::string s = "[iPlayDev]\tVirtual loopback\n[iPlayLine]\t1\n[iPlayMasterVol]\t3\n[GetRecDevID_0]\tVirtual loopback 1-2\n";
    for (int p = 1; p < 12; ++p)
        s += "[GetRecDevID_" + std::to_string(p) + "]\t<NotUsed>\n";
    return s;
}

// The lines between the devices and the switches, in the order the writer emits them; the values
// match fill(), and the lines fill() does not set must equal what the setup already holds.
const char* const kMiddle =
    "[iRecLine]\t1\n[iSyncLine]\t0\n[iVolMLSOut]\t40000\n[iVolSyncOut]\t30000\n[iVolSyncIn]\t20000\n"
    "[iVolCh1In]\t10000\n[iVolCh2In]\t5000\n[iTreble]\t50\n[iBass]\t25\n[bMixer]\t0\n[bSyncInputCh]\t1\n"
    "[bMuteFeedbackOutputLines]\t1\n[bSaveToDisk]\t0\n[nSyncMode]\t3\n[bUseMLSAsSync]\t1\n[nMixerLineOffset]\t-2\n"
    "[i1chMode]\t0\n[iSoundCardDelay]\t40\n[iPlayBits]\t24\n[iRecBits]\t32\n[RecordFilename]\t_SaveDurMeas.wav\n";

// Each switch takes seven lines in a fixed order; type and lineid are the decimal forms of the hex
// values fill() stores, e.g. 0xFFFF0000 is 4294901760 and 0x00010001 is 65537, and namelen 10
// counts the trailing blank of "Mic Boost ".
const char* const kSwitches =
    "[#_of_Boolean_controls]\t2\n"
    "[mixerWaveOut0]\t2\n[BoolControl_idc0]\t1002\n[BoolControl_value0]\t1\n[BoolControl_type0]\t536936449\n"
    "[BoolControl_lineid0]\t4294901760\n[BoolControl_namelen0]\t8\n[BoolControl_name0]\tLoudness\n"
    "[mixerWaveIn1]\t1\n[BoolControl_idc1]\t1003\n[BoolControl_value1]\t0\n[BoolControl_type1]\t553713664\n"
    "[BoolControl_lineid1]\t65537\n[BoolControl_namelen1]\t10\n[BoolControl_name1]\tMic Boost \n";

// Product id 0x7A11 of the loopback card, written as a decimal.
const char* const kTail =
    "[WaveOutCaps_Pid]\t31249\n[WaveInCaps_Pid]\t31249\n[PlayLineNo]\t2\n[PlayLineID0]\t65536\n[PlayLineID1]\t131072\n"
    "[RecSyncLineNo]\t1\n[RecSyncLineID0]\t1\n";

// Sets every value the expected text depends on; each switch slot's fields follow the order of its
// block lines, and namelen comes from the name.
void fill(CSoundCardSetup& s)
{
    CSoundCardSetup::Settings& v = s.Values();
    v.iPlayDev = 0;
    v.iPlayLine = 1;
    v.iPlayMasterVol = 3;
    // Record pair 0 maps to device 0, which the writer names "Virtual loopback 1-2".
    s.DeviceMap().SetDeviceId(0, 0);
    v.iRecLine = 1;
    v.iVolMLSOut = 40000;
    v.iVolSyncOut = 30000;
    v.iVolSyncIn = 20000;
    v.iVolCh1In = 10000;
    v.iVolCh2In = 5000;
    v.iTreble = 50;
    v.iBass = 25;
    v.bSyncInputCh = 1;
    v.nSyncMode = 3;
    v.bUseMLSAsSync = true;
    v.nMixerLineOffset = -2;
    v.iPlayBits = 24;
    v.iRecBits = 32;
    s.SwitchSlots()[0] = {2, 1002, true, 0x20010001u, 0xFFFF0000u, CString("Loudness")};
    s.SwitchSlots()[1] = {1, 1003, false, 0x21010000u, 0x00010001u, CString("Mic Boost ")};
    s.SwitchCount() = 2;
    // 0x10000 and 0x20000 are written as 65536 and 131072, under a PlayLineNo of 2.
    s.PlayLines() = {0x10000, 0x20000};
    s.RecordLines() = {1};
}

TEST_F(SoundCardSetupSectionTest, WritesTheExactLinesAndReadsThemBack)
{
    fill(setup());
    const std::string expected = deviceLines() + kMiddle + kSwitches + kTail;
    // Any change to key order, tabs or number format breaks this equality.
    ASSERT_EQ(section(setup()), expected);

    CSoundCardSetup other;
    std::istringstream is(expected);
    // A fresh setup must read the text back into the same section; pair 1, read from <NotUsed>,
    // maps to -1.
    ASSERT_TRUE(other.ReadFromSetup(is, true));
    EXPECT_EQ(other.GetPendingError(), 0);
    EXPECT_EQ(section(other), expected);
    EXPECT_EQ(other.DeviceMap().GetDeviceId(0), 0);
    EXPECT_EQ(other.DeviceMap().GetDeviceId(1), -1);
    EXPECT_EQ(other.Values().nMixerLineOffset, -2);
}

TEST_F(SoundCardSetupSectionTest, StoredDevicesAreFoundByNameOrTakenAsOlderNumbers)
{
    struct Case {
        const char* play;
        const char* rec0;
        int playId, recId;
    };
    // "Virtual loopback 5-6" is the third pair after 1-2 (id 0) and 3-4 (id 1), so it resolves to
    // 2; a plain number is taken as the id itself, and a name no device carries gives -1.
    const Case cases[] = {
        {"Virtual loopback", "Virtual loopback 5-6", 0, 2},
        {"1", "3", 1, 3},   // older numeric ids, not searched
        {"Virtual loopback (renamed)", "<NotUsed>", -1, -1},
    };
    for (const Case& c : cases) {
        std::string text = std::string("[iPlayDev]\t") + c.play + "\n[iPlayLine]\t0\n[iPlayMasterVol]\t0\n[GetRecDevID_0]\t" +
                           c.rec0 + "\n";
        for (int p = 1; p < 12; ++p)
            text += "[GetRecDevID_" + std::to_string(p) + "]\t<NotUsed>\n";
        // With zero switches, the product-id lines follow directly.
        text += std::string(kMiddle) + "[#_of_Boolean_controls]\t0\n" + kTail;
        CSoundCardSetup s;
        std::istringstream is(text);
        ASSERT_TRUE(s.ReadFromSetup(is, false)) << c.play;
        EXPECT_EQ(s.GetPlayDeviceId(), c.playId) << c.play;
        EXPECT_EQ(s.GetRecDeviceId(0), c.recId) << c.rec0;
    }
}

TEST_F(SoundCardSetupSectionTest, RenamedDeviceDoesNotMatchTheSetup)
{
    fill(setup());
    const std::string path = std::string(TAVELO_TEST_SCRATCH) + "_soundcard.tvs";
    std::filesystem::create_directories(TAVELO_TEST_SCRATCH);
    {
        std::ofstream f(path);
        f << section(setup());
    }
    // With another file current, DevicesMatchSetup must read the file at path and compare its
    // device names with the present ones.
    setup().SetCurrentSetup(CString("other.tvs"), false);
    EXPECT_TRUE(setup().DevicesMatchSetup(CString(path.c_str())));
    {
        std::ofstream f(path);
        std::string text = section(setup());
        // 20 is the length of "Virtual loopback 1-2", so exactly that name is replaced.
        text.replace(text.find("Virtual loopback 1-2"), 20, "USB Audio CODEC 1-2");
        f << text;
    }
    EXPECT_FALSE(setup().DevicesMatchSetup(CString(path.c_str())));
    // The current setup outside start-up matches without being read.
    setup().SetCurrentSetup(CString(path.c_str()), false);
    EXPECT_TRUE(setup().DevicesMatchSetup(CString(path.c_str())));
}

TEST_F(SoundCardSetupSectionTest, LineListsKeepTwentyIds)
{
    fill(setup());
    setup().RecordLines().clear();
    // Writes 25 ids, 100 to 124; the writer keeps 20, so the count reads 20 and the last id line
    // is RecSyncLineID19.
    for (uint32_t i = 0; i < 25; ++i)
        setup().RecordLines().push_back(i + 100);
    const std::string text = section(setup());
    EXPECT_NE(text.find("[RecSyncLineNo]\t20\n"), std::string::npos);
    EXPECT_EQ(text.find("[RecSyncLineID20]"), std::string::npos);

    // A hand-made list of 25 reads as its first 20.
    std::string edited = text.substr(0, text.find("[RecSyncLineNo]")) + "[RecSyncLineNo]\t25\n";
    for (int i = 0; i < 25; ++i)
        edited += "[RecSyncLineID" + std::to_string(i) + "]\t" + std::to_string(200 + i) + "\n";
    CSoundCardSetup s;
    std::istringstream is(edited);
    ASSERT_TRUE(s.ReadFromSetup(is, true));
    ASSERT_EQ(s.RecordLines().size(), 20u);
    EXPECT_EQ(s.RecordLines()[19], 219u);
}

// Counts that do not fit what follows: extra switch blocks are read and dropped, so the
// product ids after them still read; huge, negative or missing line counts end at the data.
TEST_F(SoundCardSetupSectionTest, CountsThatDoNotFitTheFileNeitherMisalignNorHang)
{
    // Seven switch blocks, each with namelen 2 for the names S0 to S6.
    std::string switches = "[#_of_Boolean_controls]\t7\n";
    for (int i = 0; i < 7; ++i)
        switches += "[mixerWaveOut" + std::to_string(i) + "]\t2\n[BoolControl_idc" + std::to_string(i) + "]\t" +
                    std::to_string(1002 + i) + "\n[BoolControl_value" + std::to_string(i) + "]\t1\n[BoolControl_type" +
                    std::to_string(i) + "]\t536936449\n[BoolControl_lineid" + std::to_string(i) + "]\t7\n[BoolControl_namelen" +
                    std::to_string(i) + "]\t2\n[BoolControl_name" + std::to_string(i) + "]\tS" + std::to_string(i) + "\n";
    {
        CSoundCardSetup s;
        // The playback product id 4660 is 0x1234, while the recording one is the loopback card's.
        std::istringstream is(deviceLines() + kMiddle + switches + "[WaveOutCaps_Pid]\t4660\n[WaveInCaps_Pid]\t31249\n");
        ASSERT_TRUE(s.ReadFromSetup(is, true));
        const CSoundCardSetup::Switch* slots = nullptr;
        // Only four slots are kept, yet blocks 4 to 6 are consumed, so the product ids after them
        // still parse.
        ASSERT_EQ(s.GetSpecificSwitches(&slots), 4);
        EXPECT_EQ(slots[3].name, CString("S3"));
        // 0x1234 is not the loopback card's product id: the playback device "has changed".
        EXPECT_EQ(s.GetPendingError(), 34453);
    }
    // A count of four billion, a negative count, a count above the lines present, and no line
    // lists at all: each load still succeeds and keeps at most the one PlayLineID given.
    for (const char* tail : {"[PlayLineNo]\t4000000000\n[PlayLineID0]\t5\n", "[PlayLineNo]\t-3\n[RecSyncLineNo]\t1\n[RecSyncLineID0]\t9\n",
                             "[PlayLineNo]\t3\n[PlayLineID0]\t5\n", ""}) {
        SCOPED_TRACE(tail);
        CSoundCardSetup s;
        std::istringstream is(deviceLines() + kMiddle + "[#_of_Boolean_controls]\t0\n[WaveOutCaps_Pid]\t31249\n[WaveInCaps_Pid]\t31249\n" + tail);
        ASSERT_TRUE(s.ReadFromSetup(is, true));
        EXPECT_LE(s.PlayLines().size(), 1u);
    }
    // A failed stream inside the settings fails the load.
    CSoundCardSetup s;
    // "x" cannot be read as a number, so the stream fails and the load returns false.
    std::istringstream is(deviceLines() + "[iRecLine]\tx\n");
    EXPECT_FALSE(s.ReadFromSetup(is, true));
}

// The section hands the file on at the line after it, however it ends: the setup's next reader
// takes whole lines. A section that ends early leaves the next key lines alone.
TEST_F(SoundCardSetupSectionTest, TheNextReaderStartsOnTheLineAfterTheSection)
{
    const std::string start = deviceLines() + kMiddle + "[#_of_Boolean_controls]\t0\n";
    const std::string pids = "[WaveOutCaps_Pid]\t31249\n[WaveInCaps_Pid]\t31249\n";
    struct Case {
        const char* what;
        std::string section;
        size_t playLines;
    };
    // Copies start + kTail with a CR before each LF, so CR LF files must hand over at the same
    // line.
    std::string crlf;
    for (char c : start + kTail) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    const Case cases[] = {
        {"whole", start + kTail, 2},
        {"with switches", deviceLines() + kMiddle + kSwitches + kTail, 2},
        {"CR LF", crlf, 2},
        {"blanks after the last value", start + pids + "[PlayLineNo]\t0\n[RecSyncLineNo]\t0 \t\n", 0},
        {"list shorter than its count", start + pids + "[PlayLineNo]\t3\n[PlayLineID0]\t5\n", 1},
        {"without line lists", start + pids, 0},
        {"without product ids", start, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CSoundCardSetup s;
        // Two key lines follow each section; after the read, the stream must sit at the first of
        // them.
        std::istringstream is(c.section + "[NumberOfLinesToRead]\t2\n[LoadHardwareSettings]\t1\n");
        ASSERT_TRUE(s.ReadFromSetup(is, true));
        EXPECT_EQ(s.PlayLines().size(), c.playLines);
        std::string next;
        ASSERT_TRUE(std::getline(is, next));
        // Drops the CR left over from CR LF input before comparing.
        if (!next.empty() && next.back() == '\r')
            next.pop_back();
        EXPECT_EQ(next, "[NumberOfLinesToRead]\t2");
    }
}

// Volume holds and the mixer option, on the loopback card's mixer.
TEST_F(SoundCardSetupSectionTest, HeldVolumesAreStoredAndWrittenOnRelease)
{
    CSoundCardSetup& s = setup();
    s.SetMixers(&CMixer::Input(), &CMixer::Output());
    // With bMixer off, the set is refused and the volume stays 0.
    EXPECT_FALSE(s.SetCh1InputVolume(20000));
    EXPECT_EQ(s.GetCh1InputVolume(), 0);
    s.Values().bMixer = true;
    s.DeviceMap().SetDeviceId(0, 0);
    // With bMixer on and pair 0 on the loopback card, collecting finds the two record lines of its
    // mixer.
    s.CollectRecordLines();
    ASSERT_EQ(s.RecordLines().size(), 2u);
    auto mixer = MixerDevices::LoopbackMixer();
    mixer->ClearWrites();
    // While the hold is on, the value is stored but nothing reaches the mixer.
    s.SetHoldCh1InputVolume(true);
    EXPECT_TRUE(s.SetCh1InputVolume(20000));
    EXPECT_EQ(s.GetCh1InputVolume(), 20000);
    EXPECT_TRUE(mixer->Writes().empty());
    s.SetHoldCh1InputVolume(false);
    // After the hold is released, setting -1 writes the stored 20000 to both channels of that
    // line's volume control.
    EXPECT_TRUE(s.SetCh1InputVolume(-1));
    const uint32_t volume = mixer->ControlId(1, 0, MIXERCONTROL_CONTROLTYPE_VOLUME);
    EXPECT_EQ(mixer->Values(volume), (std::vector<uint32_t>{20000, 20000}));
    // Closes both mixers so later tests do not find them open.
    CMixer::Input().Close();
    CMixer::Output().Close();
}

}  // namespace
