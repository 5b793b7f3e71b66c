// The run's initialisation: sequence lengths by mode, the checks in their order with their
// texts, output peaks per sample width, channel layouts, the sync segments and the buffers.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/GenerateExcitation.h"
#include "engine/InitMeasurement.h"

namespace {
namespace TAVELO_UNITY_ID {

// Every test starts from signal type 1 with order 12, 4 averages and 2 pre-sends. Order 12 gives a
// period of 4095 samples, which the buffer sizes checked below rely on.
class InitMeasurementTest : public EngineFixture {
protected:
    InitMeasurementTest()
    {
        // A small MLS run unless a test says otherwise.
        settings().signalType = 1;
        settings().excitationType = 1;
        settings().mlsOrderText = "12";
        settings().mlsAveragesText = "4";
        settings().mlsPreSendsText = "2";
    }

    // The tests read 1 as a run that may start and 0 as a run that a check refused.
    int init() { return InitMeasurement(nullptr, engine()); }

    // The one message asked, "" when none was, or every box asked when several were (so that a
    // box nobody expected names itself).
    std::string onlyText() const { return only(prompts.asked().empty() ? "" : prompts.asked()[0].text.str()); }
    std::string onlyCaption() const
    {
        return only(prompts.asked().empty() ? "" : prompts.asked()[0].caption.str());
    }
    // When more than one box was asked, all their texts are returned instead of the first. A
    // failing EXPECT_EQ then shows every box, including one nobody expected.
    std::string only(const std::string& first) const
    {
        return prompts.asked().size() > 1 ? prompts.askedTexts() : first;
    }
};

TEST_F(InitMeasurementTest, MlsRunTakesItsPageValues)
{
    settings().mlsOrderText = "16";
    ASSERT_EQ(init(), 1);
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
    // Order 16 gives 2^16 - 1 samples.
    EXPECT_EQ(engine().sequenceLength, 65535);
    EXPECT_EQ(engine().averages, 4);
    EXPECT_DOUBLE_EQ(engine().preSends, 2.0);
    // 6 is 4 averages plus 2 pre-sends.
    EXPECT_EQ(engine().totalPeriods, 6);
    // In single mode the counter starts at averages + 1, as AveragesChecks also shows.
    EXPECT_EQ(engine().periodCounter, 5);
    EXPECT_TRUE(engine().discardPreSends);
    EXPECT_DOUBLE_EQ(engine().excitationAmplitude, 1.0);
    EXPECT_EQ(engine().excitation.size(), 65535u);
    EXPECT_EQ(engine().syncBuffer.size(), 16384u);
    // Defaults of the advanced options: 10000 + 4000 + 8000 + 8000, 8000 + 4000 + 8192, and
    // 8000 + 3 x 16384 + n + 66384.
    EXPECT_EQ(engine().pulseSyncBuffer.size(), 30000u);
    EXPECT_EQ(engine().endPulseBuffer.size(), 20192u);
    EXPECT_EQ(engine().sequenceSyncBuffer.size(), static_cast<size_t>(8000 + 3 * 16384 + 65535 + 66384));
    EXPECT_EQ(engine().endSyncLength, 2000);
}

TEST_F(InitMeasurementTest, SequenceLengthByMode)
{
    struct Case {
        const char* name;
        int signal;
        bool irMode, levelCalibration, levelTest, continuousTone, secondPhase;
        int sweepLength;
        int expected;
    };
    // In level test a 131072 sweep becomes 16384, but a 32768 sweep is kept. The noise case rounds
    // 0.5 s x 48000 = 24000 up to 32768. Without impulse-response mode the period is the 8192
    // block length.
    const Case cases[] = {
        {"level calibration", 6, true, true, false, false, false, 65536, 65536},
        {"long sweep in level test", 0, true, false, true, false, false, 131072, 16384},
        {"short sweep in level test", 0, true, false, true, false, false, 32768, 32768},
        {"second phase", 1, true, false, false, false, true, 65536, 16384},
        {"continuous tone", 1, true, false, false, true, false, 65536, 16384},
        {"sweep", 0, true, false, false, false, false, 96000, 96000},
        {"noise: 2^ceil(log2(0.5 s x 48 kHz))", 5, true, false, false, false, false, 0, 32768},
        {"scope block", 6, false, false, false, false, false, 0, 8192},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every field each case relies on is set anew after Reset, so no case inherits the mode
        // flags of the one before.
        engine().Reset();
        settings().signalType = c.signal;
        settings().excitationType = c.signal;
        settings().impulseResponseMode = c.irMode;
        settings().sweepSequenceLength = c.sweepLength;
        settings().maxDecayTime = 0.5;
        settings().blockLength = 8192;
        engine().levelCalibration = c.levelCalibration;
        engine().levelTest = c.levelTest;
        engine().continuousTone = c.continuousTone;
        engine().gainStepSecondPhase = c.secondPhase;
        prompts.clear();
        ASSERT_EQ(init(), 1) << onlyText();
        EXPECT_EQ(engine().sequenceLength, c.expected);
        EXPECT_EQ(engine().excitation.size(), static_cast<size_t>(c.expected));
    }
}

TEST_F(InitMeasurementTest, ListenModeUsesTheTimeWindow)
{
    engine().listen = true;
    settings().timeWindowLength = 3000;
    ASSERT_EQ(init(), 1);
    // A time window of 3000 gives a period of 4096, the next power of two.
    EXPECT_EQ(engine().sequenceLength, 4096);
    EXPECT_EQ(engine().excitationType, 7);
    EXPECT_EQ(engine().signalType, 7);
}

TEST_F(InitMeasurementTest, AveragesChecks)
{
    struct Case {
        const char* averages;
        bool multi;
        int result;
        const char* text;
        int averagesAfter;
    };
    // Text that is not a number is refused like 0. 65536 is the largest count accepted. In multi
    // mode the page value is ignored: 600000 averages, a continuous run, and a period counter of
    // 0.
    const Case cases[] = {
        {"0", false, 0, "The number of averaged sequences cannot be less than 1.", 0},
        {"abc", false, 0, "The number of averaged sequences cannot be less than 1.", 0},
        {"70000", false, 0, "The number of averaged sequences cannot be greater than 65536", 0},
        {"65536", false, 1, "", 65536},
        {"70000", true, 1, "", 600000},
        {"0", true, 1, "", 600000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.averages) + (c.multi ? " multi" : " single"));
        engine().Reset();
        prompts.clear();
        settings().mlsAveragesText = c.averages;
        settings().multiMode = c.multi;
        EXPECT_EQ(init(), c.result);
        EXPECT_EQ(onlyText(), c.text);
        if (c.result == 0) {
            // This caption differs from the "Tavelo Error message" caption that the pre-send check
            // uses.
            EXPECT_EQ(onlyCaption(), "Error message");
        } else {
            EXPECT_EQ(engine().averages, c.averagesAfter);
            EXPECT_EQ(engine().periodCounter, c.multi ? 0 : c.averagesAfter + 1);
            EXPECT_EQ(engine().continuous, c.multi);
        }
    }
}

TEST_F(InitMeasurementTest, AveragesOfSpecialRuns)
{
    engine().levelCalibration = true;
    engine().continuousTone = true;
    settings().multiMode = true;
    ASSERT_EQ(init(), 1);
    // Even with multiMode set, level calibration and a continuous tone give 36000 averages and a
    // run that is not continuous.
    EXPECT_EQ(engine().averages, 36000);
    EXPECT_FALSE(engine().continuous);

    // Only the engine is reset here; settings stay as set, so the level test also runs with
    // multiMode on.
    engine().Reset();
    engine().levelTest = true;
    ASSERT_EQ(init(), 1);
    EXPECT_EQ(engine().averages, 36000);

    engine().Reset();
    settings().multiMode = false;
    settings().impulseResponseMode = false;
    settings().generatorOnlyMode = true;
    ASSERT_EQ(init(), 1);
    // Generator-only mode runs 1000000000 periods with no pre-sends and continuously.
    EXPECT_EQ(engine().averages, 1000000000);
    EXPECT_DOUBLE_EQ(engine().preSends, 0.0);
    EXPECT_TRUE(engine().continuous);
}

TEST_F(InitMeasurementTest, PeriodicSignalsAverageOverTheTotalDuration)
{
    settings().signalType = 4;
    settings().excitationType = 4;
    settings().maxDecayTime = 0.3;   // 14400 samples: a period of 16384
    settings().totalDuration = 10.0; // 10 s / (16384 / 48000 s) = 29.3
    ASSERT_EQ(init(), 1);
    EXPECT_EQ(engine().sequenceLength, 16384);
    // 29.3 periods are cut to 29 averages.
    EXPECT_EQ(engine().averages, 29);
    // One pre-send is used here instead of the 2 on the page.
    EXPECT_DOUBLE_EQ(engine().preSends, 1.0);
}

TEST_F(InitMeasurementTest, PreSendChecks)
{
    // A negative pre-send count refuses the run. Zero only warns, and in level test it passes
    // without any box.
    settings().mlsPreSendsText = "-1";
    EXPECT_EQ(init(), 0);
    EXPECT_EQ(onlyText(), "Number of pre-MLSes must be a positive number\nand should be one or more");
    EXPECT_EQ(onlyCaption(), "Tavelo Error message");

    engine().Reset();
    prompts.clear();
    settings().mlsPreSendsText = "0";
    EXPECT_EQ(init(), 1);   // only a warning
    EXPECT_EQ(onlyText(), "It is recommended to pre-send data.");
    EXPECT_EQ(onlyCaption(), "Tavelo warning");

    engine().Reset();
    prompts.clear();
    engine().levelTest = true;
    EXPECT_EQ(init(), 1);
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
}

TEST_F(InitMeasurementTest, SamplingRateCheck)
{
    // 0.5 Hz is refused with the settings text, and init returns 0.
    settings().samplingRate = 0.5f;
    EXPECT_EQ(init(), 0);
    EXPECT_EQ(onlyText(), "The sampling frequency is not correct. Go to 'Measurement->Settings...' and select a "
                          "valid sampling frequency.");
}

TEST_F(InitMeasurementTest, OutputLevelAndPeaksBySampleWidth)
{
    struct Case {
        int bits;
        double level;
        int result;
        const char* text;
        int negative, positive, pulse;
    };
    // A level above 0 dBFS is refused at any width. The lower bound is -96 dBFS at 16 bits and
    // -144 dBFS at both 24 and 32 bits. At 16 bits and -6 dB, 10^(-6/20) x 32767 = 16422.4 is cut
    // to 16422, and the pulse 0.99 x 32767 = 32439.3 to 32439. At 8 bits the peaks sit around 128:
    // 255 and 1.
    const Case cases[] = {
        {16, 1.0, 0,
         "The output amplitude dBFS-value must be less than or equal to zero dB.\nSet this in "
         "'Measurement->Settings...' under the Levels tag",
         0, 0, 0},
        {16, -100.0, 0,
         "When using 16 bits, the output amplitude must be in the range -96 to 0 dBFS.\nThis can be set in "
         "Measurement->Settings... under the Levels tag",
         0, 0, 0},
        {24, -150.0, 0,
         "When using 24 bits, the output amplitude must be in the range -144 to 0 dBFS.\nThis can be set in "
         "Measurement->Settings... under the Levels tag",
         0, 0, 0},
        {32, -150.0, 0,
         "When using 32 bits, the output amplitude must be in the range -144 to 0 dBFS.\nThis can be set in "
         "Measurement->Settings... under the Levels tag",
         0, 0, 0},
        {24, -100.0, 1, "", -83, 83, 8304720},   // trunc(1e-5 x 8388607) = 83; trunc(0.99 x 8388607)
        {16, -6.0, 1, "", -16422, 16422, 32439},
        {8, 0.0, 1, "", 1, 255, 253},            // trunc(0.99 x 127 + 128)
        {32, 0.0, 1, "", -2147483647, 2147483647, 2126008810},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bits) + " bits at " + std::to_string(c.level));
        engine().Reset();
        prompts.clear();
        settings().playbackBits = c.bits;
        settings().outputLevel[1] = c.level;
        EXPECT_EQ(init(), c.result);
        EXPECT_EQ(onlyText(), c.text);
        if (c.result == 1) {
            EXPECT_EQ(engine().negativePeak, c.negative);
            EXPECT_EQ(engine().positivePeak, c.positive);
            EXPECT_EQ(engine().syncPulsePeak, c.pulse);
            // The chosen width is copied into the playback format only when init succeeds.
            EXPECT_EQ(engine().playbackFormat.bitsPerSample, c.bits);
        }
    }
}

TEST_F(InitMeasurementTest, MlsTypeAndOrderAreCorrected)
{
    // Type 5 is set back to 0 in both the engine and the settings.
    settings().mlsType = 5;
    ASSERT_EQ(init(), 1);
    EXPECT_EQ(engine().mlsType, 0);
    EXPECT_EQ(settings().mlsType, 0);   // the page shows type A afterwards

    // An order outside the tables is refused before any buffer is sized by it.
    for (const char* order : {"25", "31", "9"}) {
        engine().Reset();
        prompts.clear();
        // Orders 25, 31 and 9 are each refused, while 12 and 16 pass elsewhere. The excitation
        // stays empty, so no buffer was sized from a refused order.
        settings().mlsOrderText = order;
        EXPECT_EQ(init(), 0) << order;
        EXPECT_EQ(onlyText(), "Wrong sequence order length");
        EXPECT_EQ(onlyCaption(), "Error in MLS_ShiftRegCond");
        EXPECT_TRUE(engine().excitation.empty());
    }
}

TEST_F(InitMeasurementTest, ChannelLayouts)
{
    struct Case {
        int channels, oneChannelMode;
        bool loopback;
        int devices;
        bool twoChannel, stereoIn, stereoOut;
        int recordingChannels, modeValue, monoValue, averagingSets;
    };
    // Devices are the channel count over two, rounded up: 3 channels give 2 devices, 24 give 12.
    // One channel with a loopback reference is treated as a two-channel device and gets a second
    // averaging set. oneChannelMode 1 records mono and plays stereo; mode 2 makes both mono and
    // sets monoModeValue to 96000.
    const Case cases[] = {
        {4, 0, false, 2, true, true, true, 2, 3, 0, 2},
        {3, 2, false, 2, true, true, true, 2, 3, 0, 2},
        {24, 0, false, 12, true, true, true, 2, 3, 0, 2},
        {1, 0, false, 1, false, true, true, 2, 3, 0, 1},
        {1, 0, true, 1, true, true, true, 2, 3, 0, 2},
        {1, 1, false, 1, false, false, true, 1, 1, 0, 1},
        {1, 2, false, 1, false, false, false, 1, 1, 96000, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.channels) + " channels, mode " + std::to_string(c.oneChannelMode));
        engine().Reset();
        settings().channelCount = c.channels;
        settings().oneChannelMode = c.oneChannelMode;
        settings().usesLoopbackReference = c.loopback;
        ASSERT_EQ(init(), 1);
        EXPECT_EQ(engine().channelCount, c.channels);
        EXPECT_EQ(engine().deviceCount, c.devices);
        EXPECT_EQ(engine().twoChannelDevices, c.twoChannel);
        EXPECT_EQ(engine().stereoRecording, c.stereoIn);
        EXPECT_EQ(engine().stereoPlayback, c.stereoOut);
        EXPECT_EQ(engine().recordingFormat.channels, c.recordingChannels);
        // 2 bytes per channel and 96000 bytes per second per channel fit 16-bit samples at 48 kHz.
        EXPECT_EQ(engine().recordingFormat.blockAlign, 2 * c.recordingChannels);
        EXPECT_EQ(engine().recordingFormat.avgBytesPerSec, 96000u * static_cast<unsigned>(c.recordingChannels));
        EXPECT_EQ(engine().modeValue, c.modeValue);
        EXPECT_EQ(engine().monoModeValue, c.monoValue);
        // Both buffers of every device, in one set or both.
        for (int set = 0; set < 2; ++set)
            for (int b = 0; b < 2 * CMeasurementEngine::kMaxDevices; ++b)
                EXPECT_EQ(engine().averaging[static_cast<size_t>(set)][static_cast<size_t>(b)].size(),
                          set < c.averagingSets && b < 2 * c.devices ? 4095u : 0u)
                    << set << " " << b;
    }

    engine().Reset();
    prompts.clear();
    // 24 channels pass above, 25 are refused.
    settings().channelCount = 25;
    EXPECT_EQ(init(), 0);
    EXPECT_EQ(onlyText(), "Internal error");
    EXPECT_EQ(onlyCaption(), "InitPeriodAveraging() error");
}

TEST_F(InitMeasurementTest, ConfigureWithoutForceWaitsForTheRun)
{
    settings().channelCount = 6;
    settings().measurementRunning = true;
    // While a run is flagged as running, the update returns false and the engine keeps its single
    // channel. Once the run stops, the 6 channels become 3 devices.
    EXPECT_FALSE(UpdateChannelsAndSync());
    EXPECT_EQ(engine().channelCount, 1);
    settings().measurementRunning = false;
    EXPECT_TRUE(UpdateChannelsAndSync());
    EXPECT_EQ(engine().deviceCount, 3);
}

TEST_F(InitMeasurementTest, OutputChannelsBySelection)
{
    struct Case {
        int selection;
        bool left, right, invert;
    };
    const Case cases[] = {{0, false, false, false}, {1, true, false, false}, {2, false, true, false},
                          {3, true, true, false},   {4, true, true, true}};
    for (const Case& c : cases) {
        engine().Reset();
        settings().externalStimulus = c.selection;
        ASSERT_EQ(init(), 1);
        EXPECT_EQ(engine().leftOutput, c.left) << c.selection;
        EXPECT_EQ(engine().rightOutput, c.right) << c.selection;
        EXPECT_EQ(engine().invertRight, c.invert) << c.selection;
    }
    // 5 toggles both output flags from their previous values.
    settings().externalStimulus = 5;
    ASSERT_EQ(init(), 1);
    EXPECT_FALSE(engine().leftOutput);
    EXPECT_FALSE(engine().rightOutput);
    ASSERT_EQ(init(), 1);
    EXPECT_TRUE(engine().leftOutput);
}

TEST_F(InitMeasurementTest, SyncSegmentsAndFormats)
{
    settings().samplingRate = 44100.0f;
    settings().recordingBits = 24;
    ASSERT_EQ(init(), 1);
    // At 44.1 kHz, 0.5 x 44100 + 5000 = 27050.
    const int b = static_cast<int>(44100.0f * 0.5f + 5000.0f);   // 27050
    EXPECT_EQ(engine().syncSegments.lengths, (std::array<int, 6>{b, 44100, b + 10000, 11025, 100, b + 44100}));
    EXPECT_FLOAT_EQ(engine().syncSegments.factor, 3.0f);
    EXPECT_EQ(engine().firstBlockLength, 4095);   // min(n, b)
    // Each frame takes 6 bytes: 3 bytes of 24-bit sample for each of two channels.
    EXPECT_EQ(engine().firstBlockBytes, 4095 * 6);
    EXPECT_EQ(engine().inputFullScale, 8388607);
    // 41943 is 8388607 / 200 with the fraction dropped.
    EXPECT_EQ(engine().syncThreshold, 41943);
    EXPECT_FLOAT_EQ(engine().maxLevels[11][1], -300.0f);
    // Without loopback sync the sync sequence lasts 0 s.
    EXPECT_DOUBLE_EQ(GetSyncSequenceDuration(), 0.0);

    settings().loopbackSync = true;
    settings().useMlsAsSync = true;
    EXPECT_DOUBLE_EQ(GetSyncSequenceDuration(), (16384.0 + 44100 + 26384 + 11025 + 100) / 44100.0);
    // No new init is run; the duration call alone moves the first block length to 16384.
    EXPECT_EQ(engine().firstBlockLength, 16384);
}

TEST_F(InitMeasurementTest, BuffersAreReleasedRepeatedly)
{
    CAdvancedOptions::Instance().SetWriteSignalFiles(true);
    ASSERT_EQ(init(), 1);
    EXPECT_TRUE(engine().diagnostic);
    EXPECT_TRUE(engine().blockRecorder.IsRecording());
    engine().list.SetFromString("a b");
    // The second call runs on buffers the first one emptied and must leave them empty, not fail.
    FreeMeasurementBuffers(engine());
    FreeMeasurementBuffers(engine());
    EXPECT_TRUE(engine().excitation.empty());
    EXPECT_TRUE(engine().syncBuffer.empty());
    EXPECT_TRUE(engine().sequenceSyncBuffer.empty());
    EXPECT_TRUE(engine().averaging[0][0].empty());
    EXPECT_EQ(engine().list.GetCount(), 0);
}

TEST_F(InitMeasurementTest, FilteringAndCorrectionDecisions)
{
    ASSERT_EQ(init(), 1);
    settings().preEmphasisOn = true;
    EXPECT_TRUE(IsPreFilteringUsed());
    engine().listen = true;
    // Listen mode turns pre-filtering off even with pre-emphasis on.
    EXPECT_FALSE(IsPreFilteringUsed());
    engine().listen = false;

    settings().deEmphasisOn = true;
    EXPECT_TRUE(IsPostFilteringUsed());
    engine().signalType = 0;   // a sweep with pre-emphasis on keeps the emphasis in its response
    EXPECT_FALSE(IsPostFilteringUsed());

    settings().systemCorrection = true;
    // System correction is used only without a loopback reference, and level calibration turns it
    // off.
    settings().usesLoopbackReference = false;
    ASSERT_EQ(init(), 1);
    EXPECT_TRUE(IsSystemCorrectionUsed());
    engine().levelCalibration = true;
    EXPECT_FALSE(IsSystemCorrectionUsed());

    // The decision goes by the playback device name alone.
    settings().playbackDeviceName = "Speakers (TBS Pro Series 2)";
    EXPECT_TRUE(IsTbsProSeriesCard());
    settings().playbackDeviceName = "hw:0,0";
    EXPECT_FALSE(IsTbsProSeriesCard());
}

// Initialisation and generation together, as a run starts.
TEST_F(InitMeasurementTest, InitialisedRunGeneratesItsSequence)
{
    settings().outputLevel[1] = -6.0;
    ASSERT_EQ(init(), 1);
    ASSERT_EQ(GenerateExcitation(nullptr), 0);
    // Every sample must be one of the two peaks. A one bit plays the negative peak, and an
    // order-12 sequence of 4095 bits holds 2^11 = 2048 ones.
    int ones = 0;
    for (int v : engine().excitation) {
        ASSERT_TRUE(v == engine().positivePeak || v == engine().negativePeak);
        ones += v == engine().negativePeak;
    }
    EXPECT_EQ(ones, 2048);
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
