// The channel record: its 928 bytes with every field at its offset, defaults, fixed-width texts,
// and the level questions the plots ask of a channel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/CChannelInfo.h"
#include "core/CMeasFileIO.h"
#include "core/MeasFileTestSupport.h"
#include "core/NameTables.h"
#include "platform/PromptService.h"

using meastest::F32;
using meastest::F64;
using meastest::U32;

namespace {

std::string bytesOf(const CChannelInfo& r)
{
    // The buffer is exactly kRecordBytes (928) long; returning it as a string lets the tests
    // compare fields with substr.
    uint8_t b[CChannelInfo::kRecordBytes];
    r.ToBytes(b);
    return std::string(reinterpret_cast<char*>(b), sizeof b);
}

std::string text(const char* s, size_t width)
{
    // Pads with NUL bytes up to width, and resize cuts longer text. This reproduces a fixed-width
    // text field as stored.
    std::string t(s);
    t.resize(width, '\0');
    return t;
}

CChannelInfo everyFieldSet()
{
    // Each field gets a distinct non-zero value, so a field written at the wrong offset or left
    // out shows up as a mismatch.
    CChannelInfo r;
    r.SetMagic();
    r.version = 4;
    CChannelInfo::SetText(r.name, "name");
    CChannelInfo::SetText(r.comment, "comment");
    CChannelInfo::SetText(r.dateTime, "12:34:56, 12Dec2026");
    r.sourceKind = 3;
    r.channelIndex = 5;
    r.channelCount = 6;
    r.samplingFrequency = 44100.5f;
    r.length = 123456;
    r.loopBack = true;
    r.mixerControlled = true;
    CChannelInfo::SetText(r.inputDevice, "in dev");
    r.maxRecordingLevel = -3.5f;
    r.inputBits = 24;
    r.mixerInputVolume = -1;
    r.mixerInputCalibrated = true;
    r.mixerInputGain = 1.25f;
    r.inputCalibrated = true;
    CChannelInfo::SetText(r.inputUnit, "Pa");
    r.inputConversion = 94.0f;
    CChannelInfo::SetText(r.outputDevice, "out dev");
    r.outputBits = 16;
    r.mixerOutputMasterVolume = 65535;
    r.mixerOutputVolume = 32768;
    r.mixerOutputCalibrated = true;
    r.mixerOutputGain = -6.0f;
    r.outputCalibrated = true;
    CChannelInfo::SetText(r.outputUnit, "V");
    r.outputConversion = 2.5f;
    r.speedOfSound = 343.0f;
    CChannelInfo::SetText(r.measurementMode, "Sine Sweep");
    r.systemCorrection = true;
    r.preEmphasis = true;
    r.deEmphasis = true;
    CChannelInfo::SetText(r.emphasisText, "emp");
    r.sequenceOrder = 16;
    r.averages = 4;
    r.preSends = 2;
    CChannelInfo::SetText(r.mlsType, "A");
    r.dataOffset = 928;
    GUID::FromString("{00112233-4455-6677-8899-AABBCCDDEEFF}", &r.measurementId);
    r.impulseResponse = true;
    r.externalLevelFlag = true;
    r.multipleSweeps = true;
    r.sweepDuration = 1.5;
    r.sweepStart = 20.0;
    r.sweepEnd = 20000.0;
    r.highPassNoiseFilter = true;
    return r;
}

}  // namespace

TEST(ChannelInfo, RecordIs928BytesWithEveryFieldAtItsOffset)
{
    const std::string b = bytesOf(everyFieldSet());
    ASSERT_EQ(b.size(), 928u);
    struct Field {
        size_t offset;
        std::string bytes;
    };
    // The offsets add up to 928 bytes. Booleans take one byte each (188, 585), except that some
    // are padded to four bytes (232, 300) or eight (920). The 30-byte output device has two NUL
    // padding bytes after it. A mixer input volume of -1 is stored as 0xFFFFFFFF.
    const Field fields[] = {
        {0, "TAVL"},
        {4, U32(4)},
        {8, text("name", 80)},
        {88, text("comment", 60)},
        {148, text("12:34:56, 12Dec2026", 20)},
        {168, U32(3)},
        {172, U32(5)},
        {176, U32(6)},
        {180, F32(44100.5f)},
        {184, U32(123456)},
        {188, "\x01\x01"},
        {190, text("in dev", 30)},
        {220, F32(-3.5f)},
        {224, U32(24)},
        {228, U32(0xFFFFFFFFu)},
        {232, std::string("\x01\0\0\0", 4)},
        {236, F32(1.25f)},
        {240, std::string("\x01") + text("Pa", 11)},
        {252, F32(94.0f)},
        {256, text("out dev", 30) + std::string(2, '\0')},
        {288, U32(16)},
        {292, U32(65535)},
        {296, U32(32768)},
        {300, std::string("\x01\0\0\0", 4)},
        {304, F32(-6.0f)},
        {308, std::string("\x01") + text("V", 11)},
        {320, F32(2.5f)},
        {324, F32(343.0f)},
        {328, text("Sine Sweep", 257)},
        {585, "\x01\x01\x01"},
        {588, text("emp", 256)},
        {844, U32(16)},
        {848, U32(4)},
        {852, U32(2)},
        {856, text("A", 12)},
        {868, U32(928)},
        // The identifier in the Windows layout: Data1..3 little-endian, then Data4 as it stands.
        {872, std::string("\x33\x22\x11\x00\x55\x44\x77\x66\x88\x99\xAA\xBB\xCC\xDD\xEE\xFF", 16)},
        {888, std::string(4, '\0')},
        {892, std::string("\x01\x01\x01\0", 4)},
        {896, F64(1.5)},
        {904, F64(20.0)},
        {912, F64(20000.0)},
        {920, std::string("\x01\0\0\0\0\0\0\0", 8)},
    };
    for (const Field& f : fields)
        EXPECT_EQ(b.substr(f.offset, f.bytes.size()), f.bytes) << "at offset " << f.offset;

    // Reading the bytes back gives the same record.
    CChannelInfo back;
    // Writing the record read from these bytes must reproduce them byte for byte.
    back.FromBytes(reinterpret_cast<const uint8_t*>(b.data()));
    EXPECT_EQ(bytesOf(back), b);
}

TEST(ChannelInfo, FreshRecordIsAllZeroAndHeaderOnlyReadClearsTheExtension)
{
    // A record that was only constructed serialises as 928 zero bytes.
    EXPECT_EQ(bytesOf(CChannelInfo()), std::string(928, '\0'));

    const std::string full = bytesOf(everyFieldSet());
    CChannelInfo r = everyFieldSet();
    // With false, FromBytes reads only the first 872 bytes and zeroes the last 56 (928 - 872),
    // identifier included, even though r held values there before.
    r.FromBytes(reinterpret_cast<const uint8_t*>(full.data()), false);
    const std::string b = bytesOf(r);
    EXPECT_EQ(b.substr(0, 872), full.substr(0, 872));
    EXPECT_EQ(b.substr(872), std::string(56, '\0'));
    EXPECT_TRUE(r.measurementId.IsNull());
}

TEST(ChannelInfo, TextsAreCutToTheirFieldAndAlwaysReadTerminated)
{
    CChannelInfo r;
    // The 80-byte name field keeps 79 characters followed by a terminator.
    CChannelInfo::SetText(r.name, std::string(100, 'x').c_str());
    EXPECT_EQ(r.GetName(), CString(std::string(79, 'x')));
    EXPECT_EQ(r.name[79], '\0');

    // Setting a shorter text clears what was there before.
    CChannelInfo::SetText(r.name, "ab");
    EXPECT_EQ(std::string(r.name, 80), text("ab", 80));

    // A field that fills its array in a file has no terminator: the last byte is never read.
    std::string b(928, '\0');
    // The 60-byte comment field at offset 88 is filled with no terminator. Reading it stops at 59
    // characters.
    b.replace(88, 60, std::string(60, 'c'));
    r.FromBytes(reinterpret_cast<const uint8_t*>(b.data()));
    EXPECT_EQ(r.GetComment(), CString(std::string(59, 'c')));
}

TEST(ChannelInfo, SetDefaultsFillsTheTableAndKeepsTheRest)
{
    meastest::TestContext ctx;
    // SetDefaults takes the sampling frequency from the context's samplingRate, so the test sets
    // 96000 here.
    ctx.samplingRate = 96000.0f;
    CChannelInfo r = everyFieldSet();
    r.SetDefaults();
    EXPECT_EQ(r.GetName(), "");
    EXPECT_EQ(r.GetComment(), "");
    EXPECT_EQ(r.GetDateTimeText(), "Unknown");
    EXPECT_EQ(r.channelIndex, 0);
    EXPECT_EQ(r.channelCount, 1);
    EXPECT_EQ(r.samplingFrequency, 96000.0f);
    EXPECT_FALSE(r.loopBack);
    EXPECT_FALSE(r.mixerControlled);
    EXPECT_EQ(CChannelInfo::GetText(r.inputDevice), "Unknown");
    // Level and conversion fields that are not known default to -200.
    EXPECT_EQ(r.maxRecordingLevel, -200.0f);
    EXPECT_EQ(r.mixerInputVolume, 0);
    EXPECT_EQ(r.mixerInputGain, -200.0f);
    EXPECT_EQ(r.inputConversion, -200.0f);
    EXPECT_EQ(CChannelInfo::GetText(r.outputDevice), "Unknown");
    EXPECT_EQ(r.mixerOutputMasterVolume, 0);
    EXPECT_EQ(r.mixerOutputVolume, 0);
    EXPECT_EQ(r.mixerOutputGain, -200.0f);
    EXPECT_EQ(r.outputConversion, -200.0f);
    EXPECT_EQ(r.speedOfSound, 340.0f);
    EXPECT_EQ(r.GetMeasurementMode(), "Unknown");
    EXPECT_EQ(CChannelInfo::GetText(r.emphasisText), "Unused");
    EXPECT_EQ(r.sequenceOrder, 0);
    EXPECT_EQ(r.averages, 0);
    EXPECT_EQ(r.preSends, 1);
    EXPECT_EQ(CChannelInfo::GetText(r.mlsType), "Unknown");
    EXPECT_FALSE(r.inputCalibrated || r.outputCalibrated || r.mixerInputCalibrated || r.mixerOutputCalibrated);
    EXPECT_FALSE(r.systemCorrection || r.preEmphasis || r.deEmphasis);
    // Not in the defaults: stays as it was.
    EXPECT_TRUE(r.HasMagic());
    EXPECT_EQ(r.version, 4u);
    EXPECT_EQ(r.sourceKind, 3);
    EXPECT_EQ(r.length, 123456);
    EXPECT_EQ(r.inputBits, 24);
    EXPECT_EQ(r.dataOffset, 928);
    EXPECT_TRUE(r.impulseResponse);
    EXPECT_EQ(r.sweepEnd, 20000.0);
}

// Records are compatible when any of length, sampling rate or sequence order matches; only the
// last case, where all three differ, is incompatible.
TEST(ChannelInfo, CompatibleUnlessLengthRateAndSequenceAllDiffer)
{
    CChannelInfo a;
    a.length = 100;
    a.samplingFrequency = 48000;
    a.sequenceOrder = 16;
    struct Case {
        int length;
        float fs;
        int order;
        bool compatible;
    };
    const Case cases[] = {
        {100, 48000, 16, true}, {100, 44100, 12, true}, {200, 48000, 12, true},
        {200, 44100, 16, true}, {200, 44100, 12, false},
    };
    for (const Case& c : cases) {
        CChannelInfo b;
        b.length = c.length;
        b.samplingFrequency = c.fs;
        b.sequenceOrder = c.order;
        EXPECT_EQ(a.IsCompatible(b), c.compatible) << c.length << " " << c.fs << " " << c.order;
    }
}

TEST(ChannelInfo, TransientByCalibrationSourceVersionAndMode)
{
    // The context supplies the calibrationTest flag that IsTransient consults.
    meastest::TestContext ctx;
    struct Case {
        bool calibrationTest;
        int sourceKind;
        uint32_t version;
        const char* mode;
        bool impulse;
        bool transient;
    };
    // Before version 4 the measurement mode name decides; from version 4, including 0xFFFFFFFF,
    // the impulseResponse flag decides.
    const Case cases[] = {
        {false, 0, 3, "MLS", false, true},
        {false, 0, 3, "MLS (scope)", false, true},
        {false, 0, 3, "Triggered, no excitation (scope)", false, true},
        {false, 0, 3, "Sine Sweep", true, false},
        {false, 0, 3, "mls (scope)", false, false},   // mode names compare exactly
        {false, 1, 3, "MLS", true, false},            // text files are stationary
        {false, 0, 4, "MLS", false, false},           // from version 4 the flag decides
        {false, 0, 4, "Sine Sweep", true, true},
        {true, 0, 4, "Sine Sweep", true, false},      // never during the calibration test
        {false, 0, 0xFFFFFFFFu, "Sine Sweep", true, true},
    };
    for (const Case& c : cases) {
        ctx.calibrationTest = c.calibrationTest;
        CChannelInfo r;
        r.sourceKind = c.sourceKind;
        r.version = c.version;
        CChannelInfo::SetText(r.measurementMode, c.mode);
        r.impulseResponse = c.impulse;
        EXPECT_EQ(r.IsTransient(), c.transient) << c.mode << " v" << c.version;
    }
}

TEST(ChannelInfo, UnknownModeInAutomaticScopeAsksOnceAndRecordsTheAnswer)
{
    meastest::TestContext ctx;
    // SetDefaults leaves the mode "Unknown". With scope mode 2, IsTransient asks the user. The
    // queued answers are Yes for the first record and No for the second.
    ctx.viewScopeMode = 2;
    ctx.activeTitle = "Hall";
    QueuedPrompts prompts;
    prompts.queue(IDYES);
    prompts.queue(IDNO);

    CChannelInfo stationary;
    stationary.SetDefaults();
    stationary.channelIndex = 1;
    stationary.impulseResponse = true;
    EXPECT_FALSE(stationary.IsTransient());
    // A Yes answer writes "Stationary" into the record and clears impulseResponse, even though it
    // was set to true above.
    EXPECT_EQ(stationary.GetMeasurementMode(), "Stationary");
    EXPECT_FALSE(stationary.impulseResponse);

    CChannelInfo transient;
    transient.SetDefaults();
    EXPECT_TRUE(transient.IsTransient());
    EXPECT_EQ(transient.GetMeasurementMode(), "Transient");
    EXPECT_TRUE(transient.impulseResponse);

    ASSERT_EQ(prompts.asked().size(), 2u) << prompts.askedTexts();
    const MessageBoxRequest& q = prompts.asked()[0];
    EXPECT_EQ(q.caption, "Tavelo Message");
    EXPECT_EQ(q.type & MB_TYPEMASK, static_cast<unsigned>(MB_YESNO));
    EXPECT_EQ(q.text.Find("To compute the level, you must specify the type of the measurement named 'Hall#1'.\n"
                          "Click 'Yes' if it is a stationary signal (e.g. noise).\n"),
              0);
    EXPECT_GE(q.text.Find("select another scope mode than 'automatic'.)"), 0);

    // Once answered, the record no longer asks.
    EXPECT_FALSE(stationary.IsTransient());
    // The answer now stored as the mode settles the question, so no third prompt is shown.
    EXPECT_EQ(prompts.asked().size(), 2u) << prompts.askedTexts();
}

TEST(ChannelInfo, LevelOffsetFromCalibrationFields)
{
    meastest::TestContext ctx;
    // fullScale is 20·log10(32767), about 90.31 dB. sixDb is 20·log10(2), about 6.02 dB, which is
    // a factor of 2.
    const float fullScale = static_cast<float>(20.0 * std::log10(32767.0));
    const float sixDb = static_cast<float>(20.0 * std::log10(2.0));

    CChannelInfo plain;
    plain.version = 4;
    plain.impulseResponse = true;
    // With nothing calibrated the offset is 1, and the calibration factor is also 1.
    EXPECT_DOUBLE_EQ(plain.GetLevelOffset(false), 1.0);
    EXPECT_FLOAT_EQ(plain.GetCalibrationFactor(CScopeSettings{0, true}), 1.0f);

    // The half-power term of a sweep: 10^(3.0103 * 0.05) = sqrt(2).
    CChannelInfo sweep = plain;
    CChannelInfo::SetText(sweep.measurementMode, "Sine Sweep");
    EXPECT_NEAR(sweep.GetLevelOffset(true), std::sqrt(2.0), 1e-7);
    // Before version 4 only "MLS" takes it.
    sweep.version = 3;
    EXPECT_DOUBLE_EQ(sweep.GetLevelOffset(true), 1.0);
    CChannelInfo::SetText(sweep.measurementMode, "MLS");
    EXPECT_NEAR(sweep.GetLevelOffset(true), std::sqrt(2.0), 1e-7);

    // Input 20 dB above full scale: factor 10; the calibrated mixer gain of 6 dB halves it.
    CChannelInfo in = plain;
    in.inputCalibrated = true;
    in.inputConversion = fullScale + 20.0f;
    // A conversion 20 dB above full scale gives 10^(20/20) = 10. A calibrated mixer gain of 6.02
    // dB divides that by 2, giving 5.
    EXPECT_NEAR(in.GetLevelOffset(false), 10.0, 1e-4);
    in.mixerControlled = true;
    in.mixerInputCalibrated = true;
    in.mixerInputGain = sixDb;
    EXPECT_NEAR(in.GetLevelOffset(false), 5.0, 1e-4);

    // The output term applies to transient channels only.
    CChannelInfo out = plain;
    out.outputCalibrated = true;
    out.outputConversion = sixDb;
    // A 6.02 dB output conversion gives 1/2 while the channel is transient. Clearing
    // impulseResponse drops the output term, and the offset returns to 1.
    EXPECT_NEAR(out.GetLevelOffset(false), 0.5, 1e-6);
    EXPECT_NEAR(out.GetLevelOffset(true), 0.5, 1e-6);
    out.impulseResponse = false;
    EXPECT_NEAR(out.GetLevelOffset(false), 1.0, 1e-6);
}

TEST(ChannelInfo, LevelTypeByScopeModeAndSignal)
{
    meastest::TestContext ctx;
    struct Case {
        int scopeMode;
        bool transferInScope;
        bool transient;
        const char* mode;
        bool externalFlag;
        int levelType;
        bool energy;
    };
    const Case cases[] = {
        {0, false, true, "Sine Sweep", false, 0, true},   // transient without the scope option: transfer function
        {0, false, false, "Sine Sweep", false, 1, false},
        {1, false, false, "Sine Sweep", false, 2, true},
        {2, true, true, "Sine Sweep", false, 2, true},
        {2, false, false, "Sine Sweep", false, 1, false},
        {2, false, false, "External", true, 2, true},
        {2, false, false, "External", false, 1, false},
        {3, false, false, "Sine Sweep", false, 3, false},
        {4, false, false, "Sine Sweep", false, 4, false},
        {5, true, true, "Sine Sweep", false, 4, false},
        {5, false, false, "External source", true, 4, false},
        {5, false, false, "Sine Sweep", true, 3, false},
        {6, false, false, "Sine Sweep", false, 0, false},   // unknown scope mode, calibrated level
    };
    // Each case sets version 4, so the impulseResponse flag alone decides whether the channel is
    // transient.
    for (const Case& c : cases) {
        CChannelInfo r;
        r.version = 4;
        r.impulseResponse = c.transient;
        CChannelInfo::SetText(r.measurementMode, c.mode);
        r.externalLevelFlag = c.externalFlag;
        const CScopeSettings view{c.scopeMode, c.transferInScope};
        EXPECT_EQ(r.GetLevelType(view), c.levelType) << c.scopeMode << " " << c.mode;
        EXPECT_EQ(r.IsEnergyLevel(view), c.energy) << c.scopeMode << " " << c.mode;
    }
}

TEST(ChannelInfo, UnitTextsSayWhenUncalibrated)
{
    CChannelInfo r;
    CChannelInfo::SetText(r.inputUnit, "Pa");
    CChannelInfo::SetText(r.outputUnit, "V");
    EXPECT_EQ(r.GetUnitText(), "uncal. Pa");
    EXPECT_EQ(r.GetOutputUnitText(), "uncal. V");
    r.inputCalibrated = r.outputCalibrated = true;
    EXPECT_EQ(r.GetUnitText(), "Pa");
    EXPECT_EQ(r.GetOutputUnitText(), "V");
}

TEST(ChannelInfo, FileTypeByExtension)
{
    struct Case {
        const char* path;
        // byPath and byReader differ for "a.WAV" (case) and agree on false for a dot in a
        // directory name.
        bool byPath;   // GetFileTypeFromPath: the file name's extension, with case
        int pathType;
        bool byReader;   // CMeasFileIO::GetFileType: after the last dot, without case
        int readerType;
    };
    const Case cases[] = {
        {"/m/a.tvx", true, 0, true, 0},  {"/m/a.tvt", true, 1, true, 1}, {"a.wav", true, 2, true, 2},
        {"C:\\m\\a.tim", true, 3, true, 3}, {"a.txt", true, 4, true, 4}, {"/m/a.WAV", false, 0, true, 2},
        {"/m/a.mat", false, 0, false, 0}, {"/m.tvx/a", false, 0, false, 0}, {"/m/a", false, 0, false, 0},
    };
    for (const Case& c : cases) {
        int type = -1;
        // GetFileTypeFromPath sets type to 0 even when it fails, as the failing cases expect.
        EXPECT_EQ(GetFileTypeFromPath(c.path, type), c.byPath) << c.path;
        EXPECT_EQ(type, c.pathType) << c.path;
        int readerType = -1;
        EXPECT_EQ(CMeasFileIO::Instance().GetFileType(c.path, readerType), c.byReader) << c.path;
        // readerType is compared only on success; its value after a failure is not checked.
        if (c.byReader) {
            EXPECT_EQ(readerType, c.readerType) << c.path;
        }
    }
}

TEST(NameTables, FixedOrderAndTransducersOfDisplacementAreEmpty)
{
    // The tests depend on the position of each name in these tables, and the displacement entries
    // of both transducer tables are empty strings.
    EXPECT_STREQ(MeasModeNames[0], "MLS");
    EXPECT_STREQ(MeasModeNames[6], "Sine Sweep");
    EXPECT_STREQ(ExcitationShortNames[2], "External");
    EXPECT_STREQ(QuantityNames[1], "Displ. [m]");
    EXPECT_STREQ(InputTransducerNames[1], "");
    EXPECT_STREQ(OutputTransducerNames[1], "");
    EXPECT_STREQ(OutputTransducerNames[4], "Shaker, Impulse Hammer");
}
