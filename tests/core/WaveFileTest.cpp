// The program's WAV files: the chunks it writes (checked byte by byte and by libsndfile as an
// independent reader), 16-bit conversion, the conversion factors, plain WAV files written by
// another program, and the reader's handling of unusual and damaged headers.
#include <gtest/gtest.h>

#include <sndfile.h>

#include <cmath>
#include <cstring>

#include "core/CMeasFileIO.h"
#include "core/ChannelScaleTable.h"
#include "core/MeasFileTestSupport.h"
#include "core/EngineErrorSink.h"
#include "core/WaveFileReader.h"
#include "core/WaveFileWriter.h"
#include "platform/PromptService.h"

using meastest::Chunk;
using meastest::F64;
using meastest::FmtBody;
using meastest::ReadBytes;
using meastest::Riff;
using meastest::U16;
using meastest::U32;
using meastest::WriteBytes;

namespace {

const std::string kData = TAVELO_TEST_DATA "/core/";

struct ParsedChunk {
    std::string id;
    std::string body;
};

// The chunks of a RIFF WAVE file, checking the RIFF size on the way.
std::vector<ParsedChunk> chunksOf(const std::string& bytes)
{
    std::vector<ParsedChunk> out;
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(4, 4), U32(static_cast<uint32_t>(bytes.size() - 8)));
    EXPECT_EQ(bytes.substr(8, 4), "WAVE");
    size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const uint8_t* p = reinterpret_cast<const uint8_t*>(bytes.data() + pos + 4);
        const uint32_t size = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
        out.push_back({bytes.substr(pos, 4), bytes.substr(pos + 8, size)});
        pos += 8 + size + (size & 1);
    }
    EXPECT_EQ(pos, bytes.size());
    return out;
}

CChannelInfo wavRecord(const char* name, int length, int bits = 16, float fs = 48000.0f)
{
    CChannelInfo r;
    r.SetDefaults();
    CChannelInfo::SetText(r.name, name);
    r.length = length;
    r.inputBits = bits;
    r.samplingFrequency = fs;
    return r;
}

std::string recordBytes(const CChannelInfo& r)
{
    uint8_t b[CChannelInfo::kRecordBytes];
    r.ToBytes(b);
    return std::string(reinterpret_cast<char*>(b), sizeof b);
}

// One channel as the program reads a measurement file; false when the reader refuses it.
bool readFile(const std::string& path, int channel, std::vector<float>& samples, CChannelInfo* record = nullptr)
{
    CChannelInfo r;
    r.SetDefaults();
    CString comment;
    const bool ok = CMeasFileIO::Instance().ReadFile(path.c_str(), samples, channel, r, comment);
    if (record)
        *record = r;
    return ok;
}

std::vector<float> readChannel(const std::string& path, int channel, CChannelInfo* record = nullptr)
{
    std::vector<float> samples;
    EXPECT_TRUE(readFile(path, channel, samples, record)) << path;
    return samples;
}

}  // namespace

TEST(WaveFile, TwoChannelFileHoldsFormatRecordsFactorsAndData)
{
    meastest::TestContext ctx;
    const std::string path = meastest::Folder("twochannel") + "/two.wav";
    CChannelInfo records[2] = {wavRecord("left", 4, 8), wavRecord("right", 4, 8)};
    const float samples[8] = {1, -1, 100, -100, 32767, -32768, 0, 7};   // interleaved left, right
    ASSERT_TRUE(CMeasFileIO::Instance().WriteFile(path.c_str(), samples, records, 2, 0, 0, false));

    const std::string bytes = ReadBytes(path);
    const std::vector<ParsedChunk> chunks = chunksOf(bytes);
    ASSERT_EQ(chunks.size(), 5u);
    EXPECT_EQ(chunks[0].id, "fmt ");
    // PCM, 2 channels, 48000 Hz, 192000 bytes/s, block 4, and 16 bits although the records say 8.
    EXPECT_EQ(chunks[0].body, U16(1) + U16(2) + U32(48000) + U32(192000) + U16(4) + U16(16));
    EXPECT_EQ(chunks[1].id, "TAVL");
    EXPECT_EQ(chunks[2].id, "TAVL");
    CChannelInfo first = records[0];
    first.channelIndex = 0;
    EXPECT_EQ(chunks[1].body, recordBytes(first));
    EXPECT_EQ(chunks[2].body, recordBytes(records[1]));
    EXPECT_EQ(chunks[3].id, "TAVC");
    std::string ones;
    for (int i = 0; i < 100; ++i)
        ones += F64(1.0);
    EXPECT_EQ(chunks[3].body, ones);
    EXPECT_EQ(chunks[4].id, "data");
    std::string data;
    for (float s : samples)
        data += U16(static_cast<uint16_t>(static_cast<int16_t>(s)));
    EXPECT_EQ(chunks[4].body, data);

    // libsndfile reads it as an ordinary 16-bit stereo file.
    SF_INFO info{};
    SNDFILE* sf = sf_open(path.c_str(), SFM_READ, &info);
    ASSERT_NE(sf, nullptr) << sf_strerror(nullptr);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.samplerate, 48000);
    EXPECT_EQ(info.frames, 4);
    EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    short frames[8] = {};
    EXPECT_EQ(sf_readf_short(sf, frames, 4), 4);
    sf_close(sf);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(frames[i], static_cast<short>(samples[i]));

    // Our reader gives each channel its own record and samples back.
    CChannelInfo back;
    EXPECT_EQ(readChannel(path, 1, &back), (std::vector<float>{-1, -100, -32768, 7}));
    EXPECT_EQ(back.GetName(), "right");
    EXPECT_EQ(back.sourceKind, 0);
    EXPECT_EQ(back.channelIndex, 1);
    EXPECT_EQ(back.length, 4);
    EXPECT_EQ(back.inputBits, 16);
    EXPECT_EQ(back.sequenceOrder, 2);
    EXPECT_EQ(CMeasFileIO::Instance().GetChannelCountOfFile(path.c_str()), 2);
}

TEST(WaveFile, SixteenBitConversionRoundsAndSaturates)
{
    const std::string path = meastest::Folder("saturate") + "/s.wav";
    CChannelInfo record = wavRecord("s", 7);
    const float samples[7] = {40000.0f, -40000.0f, 1.5f, -1.5f, 2.5f, 32767.4f, -32768.6f};
    ASSERT_TRUE(CMeasFileIO::Instance().WriteFile(path.c_str(), samples, &record, 1, 0, 0, false));
    EXPECT_EQ(readChannel(path, 0), (std::vector<float>{32767, -32768, 2, -2, 3, 32767, -32768}));
}

TEST(WaveFile, NormalisedChannelsCarryTheirFactorAndAPlainFileResetsIt)
{
    const std::string path = meastest::Folder("normalise") + "/n.wav";
    CChannelInfo records[2] = {wavRecord("a", 3), wavRecord("b", 3)};
    const float samples[6] = {0.5f, 2000.0f, -0.25f, -4000.0f, 0.125f, 1000.0f};
    ASSERT_TRUE(CMeasFileIO::Instance().WriteFile(path.c_str(), samples, records, 2, 0, 0, true));

    const std::vector<ParsedChunk> chunks = chunksOf(ReadBytes(path));
    ASSERT_EQ(chunks.size(), 5u);
    ASSERT_EQ(chunks[3].id, "TAVC");
    ASSERT_GE(chunks[3].body.size(), 16u);
    double factors[2];
    std::memcpy(factors, chunks[3].body.data(), sizeof factors);
    EXPECT_NEAR(factors[0], 0.5 / 32767.0, 1e-18);
    EXPECT_NEAR(factors[1], 4000.0 / 32767.0, 1e-15);
    // Each channel's peak becomes 32767: 2000 of 4000 is 16383.5, rounded away from zero.
    EXPECT_EQ(chunks[4].body.substr(0, 8), U16(32767) + U16(16384) + U16(static_cast<uint16_t>(-16384)) +
                                               U16(static_cast<uint16_t>(-32767)));

    const std::vector<float> a = readChannel(path, 0);
    const std::vector<float> b = readChannel(path, 1);
    ASSERT_EQ(a.size(), 3u);
    ASSERT_EQ(b.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(a[i], samples[2 * i], 0.5 / 32767.0) << i;
        EXPECT_NEAR(b[i], samples[2 * i + 1], 4000.0 / 32767.0) << i;
    }
    EXPECT_NEAR(ChannelScaleTable::Get(0), 0.5 / 32767.0, 1e-15);

    // The next file has no factors of its own: it must not take these.
    EXPECT_EQ(readChannel(kData + "plain16_stereo.wav", 0), (std::vector<float>{0, 1000, -1000, 32767, -32768}));

    // Written without normalising, the factors of the file are 1 whatever the table held.
    const std::string plain = meastest::Folder("normalise2") + "/p.wav";
    ChannelScaleTable::Set(0, 0.25);
    ASSERT_TRUE(CMeasFileIO::Instance().WriteFile(plain.c_str(), samples, records, 2, 0, 0, false));
    EXPECT_EQ(chunksOf(ReadBytes(plain))[3].body.substr(0, 8), F64(1.0));
}

TEST(WaveFile, ChannelsOfDifferentFormatsAreRefused)
{
    const std::string dir = meastest::Folder("formats");
    QueuedPrompts prompts;
    const float samples[4] = {};
    // Equal depths, even 24 bits, share one (16-bit) file; different depths do not.
    CChannelInfo deep[2] = {wavRecord("a", 2, 24), wavRecord("b", 2, 24)};
    EXPECT_TRUE(CMeasFileIO::Instance().WriteFile((dir + "/deep.wav").c_str(), samples, deep, 2, 0, 0, false));
    CChannelInfo mixed[2] = {wavRecord("a", 2, 24), wavRecord("b", 2, 16)};
    EXPECT_FALSE(CMeasFileIO::Instance().WriteFile((dir + "/mixed.wav").c_str(), samples, mixed, 2, 0, 0, false));
    CChannelInfo rates[2] = {wavRecord("a", 2, 16, 48000), wavRecord("b", 2, 16, 44100)};
    EXPECT_FALSE(CMeasFileIO::Instance().WriteFile((dir + "/rates.wav").c_str(), samples, rates, 2, 0, 0, false));
    ASSERT_EQ(prompts.asked().size(), 2u) << prompts.askedTexts();
    for (const MessageBoxRequest& q : prompts.asked()) {
        EXPECT_EQ(q.text, "The channels have different formats, or the format is illegal.  Anyway, they cannot be saved "
                          "as one single WAV file");
        EXPECT_EQ(q.caption, "Tavelo Error");
    }
    EXPECT_FALSE(meastest::fs::exists(dir + "/mixed.wav"));
    EXPECT_FALSE(meastest::fs::exists(dir + "/rates.wav"));

    // One 24-bit channel alone is written as 16 bits.
    CChannelInfo one = wavRecord("a", 2, 24);
    EXPECT_TRUE(CMeasFileIO::Instance().WriteFile((dir + "/one.wav").c_str(), samples, &one, 1, 0, 0, false));
}

TEST(WaveFile, PlainFilesOfAnotherProgram)
{
    meastest::TestContext ctx;
    // Written by Python's wave module (tools/make_core_wav_fixtures.py).
    CChannelInfo r0;
    EXPECT_EQ(readChannel(kData + "plain16_stereo.wav", 0, &r0), (std::vector<float>{0, 1000, -1000, 32767, -32768}));
    EXPECT_EQ(r0.sourceKind, 2);
    EXPECT_EQ(r0.samplingFrequency, 44100.0f);
    EXPECT_EQ(r0.inputBits, 16);
    EXPECT_EQ(r0.speedOfSound, 340.0f);   // the caller's defaults stay
    CChannelInfo r1;
    EXPECT_EQ(readChannel(kData + "plain16_stereo.wav", 1, &r1), (std::vector<float>{1, 2, 3, -4, -5}));
    EXPECT_EQ(r1.sourceKind, 2);
    EXPECT_EQ(r1.channelIndex, 1);

    // 24-bit samples come back on the 16-bit scale: their integers over 256.
    CChannelInfo r24;
    EXPECT_EQ(readChannel(kData + "plain24_stereo.wav", 1, &r24),
              (std::vector<float>{5 / 256.f, -70000 / 256.f, 4194304 / 256.f, 0, 12 / 256.f}));
    EXPECT_EQ(readChannel(kData + "plain24_stereo.wav", 0),
              (std::vector<float>{0, 8388607 / 256.f, -8388608 / 256.f, 100000 / 256.f, -1 / 256.f}));
    EXPECT_EQ(r24.inputBits, 24);
    EXPECT_EQ(r24.samplingFrequency, 48000.0f);

    EXPECT_EQ(CMeasFileIO::Instance().GetChannelCountOfFile((kData + "plain16_stereo.wav").c_str()), 2);

    // The reader itself touches only the first record of a file without records.
    std::vector<CChannelInfo> records;
    PcmWaveFormat format;
    ASSERT_EQ(ReadWaveFile(2, (kData + "plain16_stereo.wav").c_str(), &format, &records), 0);
    EXPECT_EQ(ReadWaveFile(6, "", nullptr, nullptr), 20);
    ReadWaveFile(4, "", nullptr, nullptr);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].sourceKind, 2);
    EXPECT_EQ(format.channels, 2);
    EXPECT_EQ(format.cbSize, 0);
}

// The same sine of amplitude 0.5 saved by another program in four sample formats
// (tools/make_format_level_wavs.py): one level, that of the 16-bit file's sample values, through
// both the one-channel reader and the document's all-channel reader.
TEST(WaveFile, EverySampleFormatGivesTheSameLevel)
{
    meastest::TestContext ctx;
    const double expectedDb = 20 * std::log10(0.5 * 32768 / std::sqrt(2.0));
    const auto levelDb = [](const std::vector<float>& x) {
        double sum = 0;
        for (float v : x)
            sum += static_cast<double>(v) * v;
        return 10 * std::log10(sum / static_cast<double>(x.size()));
    };
    for (const char* name : {"sine_pcm16.wav", "sine_pcm24.wav", "sine_float32.wav", "sine_float64.wav"}) {
        const std::vector<float> one = readChannel(kData + name, 0);
        ASSERT_EQ(one.size(), 480u) << name;
        EXPECT_NEAR(levelDb(one), expectedDb, 0.01) << name;
        std::vector<std::vector<float>> all;
        std::vector<CChannelInfo> records(1);
        ASSERT_TRUE(CMeasFileIO::Instance().ReadSoundFileChannels((kData + name).c_str(), all, records)) << name;
        EXPECT_EQ(all[0], one) << name;
    }
}

// The damaged files made by scipy (tools/make_format_level_wavs.py): a NaN at sample 100 of a
// float32 file, an infinity at sample 7 of a float64 file, at 48 kHz. The reader says which sample
// and what is wrong with it, in one box; the caller need not add its own.
//
// A finite sample too large to stay finite once scaled to the 16-bit scale (times 32768) and
// narrowed to float (at most 3.4e38) is refused the same way: 1e36 and 3e38 in 32-bit float
// files, 1e300 in a 64-bit one, at sample 5 or 7 of a hand-made mono file at 48 kHz. Held, any
// of them made every transform of its channel NaN. 1e33 stays finite (3.3e37) and reads.
TEST(WaveFile, NonFiniteSamplesAreRefusedNamingTheSample)
{
    meastest::TestContext ctx;
    const std::string dir = meastest::Folder("huge-samples");
    // A mono IEEE-float file at 48 kHz: twenty samples of 0.25 and `value` at `at`.
    auto floatWav = [&](const char* name, int bits, int at, double value) {
        std::string data;
        for (int i = 0; i < 20; ++i)
            data += bits == 32 ? meastest::F32(static_cast<float>(i == at ? value : 0.25))
                               : meastest::F64(i == at ? value : 0.25);
        const uint16_t align = static_cast<uint16_t>(bits / 8);
        const std::string fmt = meastest::U16(3) + meastest::U16(1) + meastest::U32(48000) +
                                meastest::U32(48000u * align) + meastest::U16(align) + meastest::U16(static_cast<uint16_t>(bits));
        const std::string path = dir + "/" + name;
        meastest::WriteBytes(path, Riff(Chunk("fmt ", fmt) + Chunk("data", data)));
        return path;
    };
    const struct {
        std::string path;
        const char* damage;
    } cases[] = {
        {kData + "sine_float32_nan.wav", "sample 100 of channel 1 (at 0.00208333 s) is not a number (NaN)."},
        {kData + "sine_float64_inf.wav", "sample 7 of channel 1 (at 0.000145833 s) is infinite."},
        {floatWav("float32_1e36.wav", 32, 5, 1e36), "sample 5 of channel 1 (at 0.000104167 s) is too large a number (1e+36)."},
        {floatWav("float32_3e38.wav", 32, 5, 3e38), "sample 5 of channel 1 (at 0.000104167 s) is too large a number (3e+38)."},
        {floatWav("float64_1e300.wav", 64, 7, 1e300),
         "sample 7 of channel 1 (at 0.000145833 s) is too large a number (1e+300)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string& path = c.path;
        const std::string message = "The audio file '" + path + "' is damaged: " + c.damage;
        QueuedPrompts prompts;
        std::vector<float> samples;
        EXPECT_FALSE(readFile(path, 0, samples));
        EXPECT_TRUE(CMeasFileIO::Instance().FailureExplained());
        ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
        EXPECT_EQ(prompts.asked()[0].text, message);
        std::vector<std::vector<float>> all;
        std::vector<CChannelInfo> records(1);
        EXPECT_FALSE(CMeasFileIO::Instance().ReadSoundFileChannels(path.c_str(), all, records));
        EXPECT_TRUE(CMeasFileIO::Instance().FailureExplained());
        ASSERT_EQ(prompts.asked().size(), 2u) << prompts.askedTexts();
        EXPECT_EQ(prompts.asked()[1].text, message);
    }
    // A sound file that reads whole leaves nothing explained for the next failure.
    std::vector<float> samples;
    CChannelInfo r;
    r.SetDefaults();
    CString comment;
    EXPECT_TRUE(CMeasFileIO::Instance().ReadFile((kData + "sine_float32.wav").c_str(), samples, 0, r, comment));
    EXPECT_FALSE(CMeasFileIO::Instance().FailureExplained());
    // Large but within what a float holds after scaling: read, and held as 1e33 * 32768.
    QueuedPrompts prompts;
    std::vector<float> large;
    ASSERT_TRUE(CMeasFileIO::Instance().ReadFile(floatWav("float32_1e33.wav", 32, 5, 1e33).c_str(), large, 0, r, comment))
        << prompts.askedTexts();
    ASSERT_EQ(large.size(), 20u);
    EXPECT_FLOAT_EQ(large[5], static_cast<float>(static_cast<double>(1e33f) * 32768.0));
    EXPECT_FLOAT_EQ(large[4], 0.25f * 32768.0f);
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
}

// A sample is checked as it is held: on the 16-bit scale first (times 32768), then times its
// file's factor, then narrowed to float. Checked in the other order, 1.7e308 with a factor of
// 1e-275 passed (1.7e308 x 3.3e-271 = 5.6e37) and was held infinite (1.7e308 x 32768 overflows
// a double first). A sample of 0.25 with a factor of 1e200 is no large number of its own: the
// refusal names the factor. 1e300 with 1e-275 stays finite both ways and reads
// (1e300 x 32768 x 1e-275 = 3.2768e29).
TEST(WaveFile, TheHugeSampleCheckTestsTheSampleAsItIsHeld)
{
    meastest::TestContext ctx;
    const std::string dir = meastest::Folder("held-samples");
    // A mono 64-bit float file at 48 kHz: twenty samples of 0.25 with `value` at sample 7, and
    // a conversion chunk giving channel 1 `factor`.
    auto file = [&](const char* name, double value, double factor) {
        std::string data;
        for (int i = 0; i < 20; ++i)
            data += meastest::F64(i == 7 ? value : 0.25);
        std::string factors = meastest::F64(factor);
        for (int i = 1; i < ChannelScaleTable::kSize; ++i)
            factors += meastest::F64(1.0);
        const std::string fmt = meastest::U16(3) + meastest::U16(1) + meastest::U32(48000) + meastest::U32(48000u * 8) +
                                meastest::U16(8) + meastest::U16(64);
        const std::string path = dir + "/" + name;
        meastest::WriteBytes(path, Riff(Chunk("fmt ", fmt) + Chunk("TAVC", factors) + Chunk("data", data)));
        return path;
    };
    const struct {
        std::string path;
        const char* damage;
    } refused[] = {
        {file("tiny_factor.wav", 1.7e308, 1e-275),
         "sample 7 of channel 1 (at 0.000145833 s) is too large a number (1.7e+308 times the file's factor 1e-275)."},
        {file("huge_factor.wav", 0.25, 1e200),
         "20 of its samples are not finite numbers or too large; the first, sample 0 of channel 1 (at 0 s), is too "
         "large a number (0.25 times the file's factor 1e+200)."},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.path);
        const std::string message = "The audio file '" + c.path + "' is damaged: " + c.damage;
        QueuedPrompts prompts;
        std::vector<float> samples;
        EXPECT_FALSE(readFile(c.path, 0, samples));
        EXPECT_TRUE(samples.empty());
        ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
        EXPECT_EQ(prompts.asked()[0].text, message);
        std::vector<std::vector<float>> all;
        std::vector<CChannelInfo> records(1);
        EXPECT_FALSE(CMeasFileIO::Instance().ReadSoundFileChannels(c.path.c_str(), all, records));
        ASSERT_EQ(prompts.asked().size(), 2u) << prompts.askedTexts();
        EXPECT_EQ(prompts.asked()[1].text, message);
    }

    QueuedPrompts prompts;
    const std::string finite = file("finite.wav", 1e300, 1e-275);
    const std::vector<float> samples = readChannel(finite, 0);
    ASSERT_EQ(samples.size(), 20u);
    EXPECT_FLOAT_EQ(samples[7], 3.2768e29f);
    std::vector<std::vector<float>> all;
    std::vector<CChannelInfo> records(1);
    ASSERT_TRUE(CMeasFileIO::Instance().ReadSoundFileChannels(finite.c_str(), all, records));
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], samples);
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
    ChannelScaleTable::Reset();
}

// A file the WAV reader refuses (a text file named .wav, an empty data chunk, a missing file)
// is refused without a box: the caller names the file in its own one box. The reader's reason goes
// to the engine's error sink, and from there to standard error where the program asks for it.
TEST(WaveFile, AFileTheWavReaderRefusesIsRefusedWithoutABox)
{
    meastest::TestContext ctx;
    const std::string dir = meastest::Folder("not-wav");
    const std::string text = dir + "/notes.wav";
    meastest::WriteBytes(text, "Room 4, loudspeaker at 1 m, take 2\n0.5\n-0.25\n");
    const std::string empty = dir + "/empty-data.wav";
    meastest::WriteBytes(empty, Riff(Chunk("fmt ", FmtBody(1, 8000, 16)) + Chunk("data", "")));
    const std::string missing = dir + "/missing.wav";
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {text, "Bad Wave Format!"},
        {empty, "No wave data!"},
        {missing, "Can't read file '" + missing + "'"},
    };
    for (const bool logged : {false, true}) {
        EngineErrorSink::WriteToStandardError(logged);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.path + (logged ? ", logged" : ""));
            QueuedPrompts prompts;
            testing::internal::CaptureStderr();
            std::vector<float> samples;
            CChannelInfo r;
            r.SetDefaults();
            CString comment;
            EngineErrorSink::Clear();
            EXPECT_FALSE(CMeasFileIO::Instance().ReadFile(c.path.c_str(), samples, 0, r, comment));
            EXPECT_EQ(EngineErrorSink::Last(), CString(c.reason));
            EXPECT_FALSE(CMeasFileIO::Instance().FailureExplained()) << "the caller's box tells it";
            std::vector<std::vector<float>> all;
            std::vector<CChannelInfo> records(2);
            EngineErrorSink::Clear();
            EXPECT_FALSE(CMeasFileIO::Instance().ReadSoundFileChannels(c.path.c_str(), all, records));
            EXPECT_EQ(EngineErrorSink::Last(), CString(c.reason));
            EXPECT_FALSE(CMeasFileIO::Instance().FailureExplained()) << "the caller's box tells it";
            const std::string err = testing::internal::GetCapturedStderr();
            EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
            const std::string line = "Tavelo: " + c.reason + "\n";
            EXPECT_EQ(err, logged ? line + line : std::string());
        }
    }
    EngineErrorSink::WriteToStandardError(false);
}

TEST(WaveFile, ReaderFormatChunksDataSizesAndDamage)
{
    const std::string dir = meastest::Folder("reader");
    const std::string data4 = Chunk("data", U16(1) + U16(2));
    CChannelInfo named = wavRecord("named", 2);
    const std::string tavl = Chunk("TAVL", recordBytes(named));
    auto rated = [](double fs) { return Chunk("TAVL", recordBytes(wavRecord("rated", 2, 16, static_cast<float>(fs)))); };
    auto factors = [](double first) {
        std::string body = F64(first);
        for (int i = 1; i < 100; ++i)
            body += F64(1.0);
        return Chunk("TAVC", body);
    };
    const char* kBadRecord = "Bad Riff Format - Could not read Tavelo Format Chunk!";
    struct Case {
        const char* name;
        std::string bytes;
        long long result;
        const char* error;   // what the engine's error sink holds after a failure
        long long dataBytes;
        uint16_t cbSize;
    };
    const Case cases[] = {
        {"fmt16", Riff(Chunk("fmt ", FmtBody(1, 8000, 16)) + data4), 0, "", 4, 0},
        {"fmt18", Riff(Chunk("fmt ", FmtBody(1, 8000, 16) + U16(22)) + data4), 0, "", 4, 22},
        {"fmt40", Riff(Chunk("fmt ", FmtBody(1, 8000, 16) + U16(22) + std::string(22, 'x')) + data4), 0, "", 4, 22},
        {"list_first", Riff(Chunk("LIST", "abc") + Chunk("fmt ", FmtBody(1, 8000, 16)) + data4), 0, "", 4, 0},
        // A data chunk that claims more than the file holds: only what is there counts.
        {"data_claims_more", Riff(Chunk("fmt ", FmtBody(1, 8000, 16)) + "data" + U32(1000000) + "abcdef"), 0, "", 6, 0},
        {"with_record", Riff(Chunk("fmt ", FmtBody(1, 8000, 16)) + tavl + data4), 0, "", 4, 0},
        {"empty_data", Riff(Chunk("fmt ", FmtBody(1, 8000, 16)) + Chunk("data", "")), 1, "No wave data!", 0, 0},
        {"no_data", Riff(Chunk("fmt ", FmtBody(1, 8000, 16))), 1, "Bad Format in Wave file!", 0, 0},
        {"no_fmt", Riff(data4), 1, "Bad Riff Format!", 0, 0},
        {"short_fmt", Riff(Chunk("fmt ", std::string(12, '\1')) + data4), 1, "Bad Riff Format!", 0, 0},
        {"not_wave", "RIFF" + U32(8) + "AVI " + data4, 1, "Bad Wave Format!", 0, 0},
        {"short_record", Riff(Chunk("fmt ", FmtBody(1, 8000, 16)) + Chunk("TAVL", std::string(500, 'r')) + data4), 1,
         "Bad Riff Format - Could not read Tavelo Format Chunk!", 0, 0},
        {"short_factors", Riff(Chunk("fmt ", FmtBody(1, 8000, 16)) + tavl + Chunk("TAVC", std::string(400, 'c')) + data4),
         1, "Cannot read file(TAVC chunk corrupt)", 0, 0},
        {"tiny", "RIFF", 1, "Can't read file!", 0, 0},
        // Sampling frequencies no measurement has, and a factor that would make samples infinite.
        {"rate_zero", Riff(Chunk("fmt ", FmtBody(1, 0, 16)) + data4), 1, "Bad Wave Format!", 0, 0},
        {"rate_absurd", Riff(Chunk("fmt ", FmtBody(1, 4000000000u, 16)) + data4), 1, "Bad Wave Format!", 0, 0},
        {"record_rate_nan", Riff(Chunk("fmt ", FmtBody(1, 8000, 16)) + rated(NAN) + data4), 1, kBadRecord, 0, 0},
        {"record_rate_inf", Riff(Chunk("fmt ", FmtBody(1, 8000, 16)) + rated(INFINITY) + data4), 1, kBadRecord, 0, 0},
        {"record_rate_zero", Riff(Chunk("fmt ", FmtBody(1, 8000, 16)) + rated(0) + data4), 1, kBadRecord, 0, 0},
        {"record_rate_negative", Riff(Chunk("fmt ", FmtBody(1, 8000, 16)) + rated(-48000) + data4), 1, kBadRecord, 0, 0},
        {"record_rate_absurd", Riff(Chunk("fmt ", FmtBody(1, 8000, 16)) + rated(3e38) + data4), 1, kBadRecord, 0, 0},
        {"huge_factor", Riff(Chunk("fmt ", FmtBody(1, 8000, 16)) + tavl + factors(1e308) + data4), 1,
         "Cannot read file(TAVC chunk corrupt)", 0, 0},
        {"large_factor", Riff(Chunk("fmt ", FmtBody(1, 8000, 16)) + tavl + factors(1e290) + data4), 0, "", 4, 0},
    };
    for (const Case& c : cases) {
        const std::string path = dir + "/" + c.name + ".wav";
        WriteBytes(path, c.bytes);
        EngineErrorSink::Clear();
        PcmWaveFormat format;
        std::vector<CChannelInfo> records;
        EXPECT_EQ(ReadWaveFile(2, path.c_str(), &format, &records), c.result) << c.name;
        EXPECT_EQ(EngineErrorSink::Last(), c.error) << c.name;
        EXPECT_EQ(ReadWaveFile(6, "", nullptr, nullptr), c.dataBytes) << c.name;
        if (c.result == 0) {
            EXPECT_EQ(format.cbSize, c.cbSize) << c.name;
            EXPECT_EQ(format.samplesPerSec, 8000u) << c.name;
            char buf[16] = {};
            EXPECT_EQ(ReadWaveData(buf, sizeof buf), static_cast<size_t>(c.dataBytes)) << c.name;
            EXPECT_EQ(ReadWaveFile(6, "", nullptr, nullptr), 0) << c.name;
        }
        ReadWaveFile(4, "", nullptr, nullptr);
        if (std::string(c.name) == "with_record") {
            ASSERT_EQ(records.size(), 1u);
            EXPECT_EQ(records[0].GetName(), "named");
            EXPECT_EQ(records[0].sourceKind, 0);
        }
    }

    EngineErrorSink::Clear();
    EXPECT_EQ(ReadWaveFile(2, (dir + "/missing.wav").c_str(), nullptr, nullptr), 1);
    EXPECT_EQ(EngineErrorSink::Last(), CString("Can't read file '" + dir + "/missing.wav'"));
}

// A header that breaks part-way must leave nothing half-read: the caller's records and the
// factors of the file read before stay as they were.
TEST(WaveFile, DamagedHeaderLeavesRecordsAndFactorsAlone)
{
    const std::string dir = meastest::Folder("damaged");
    ChannelScaleTable::Reset();
    ChannelScaleTable::Set(0, 0.5);
    CChannelInfo named = wavRecord("kept", 2);
    const std::string fmt = Chunk("fmt ", FmtBody(1, 8000, 16));
    const std::string data4 = Chunk("data", U16(1) + U16(2));
    const std::string cases[] = {
        Riff(fmt + Chunk("TAVL", recordBytes(wavRecord("new", 2))) + Chunk("TAVC", std::string(400, 'c')) + data4),
        Riff(fmt + Chunk("TAVL", std::string(500, 'r')) + data4),
        Riff(fmt + Chunk("TAVL", recordBytes(wavRecord("new", 2))) + Chunk("TAVC", std::string(800, '\0'))),
    };
    int k = 0;
    for (const std::string& bytes : cases) {
        const std::string path = dir + "/d" + std::to_string(k++) + ".wav";
        WriteBytes(path, bytes);
        std::vector<CChannelInfo> records{named};
        EXPECT_EQ(ReadWaveFile(2, path.c_str(), nullptr, &records), 1) << k;
        ReadWaveFile(4, "", nullptr, nullptr);
        ASSERT_EQ(records.size(), 1u) << k;
        EXPECT_EQ(records[0].GetName(), "kept") << k;
        EXPECT_EQ(ChannelScaleTable::Get(0), 0.5) << k;
        EXPECT_EQ(ChannelScaleTable::Get(1), 1.0) << k;
    }
    ChannelScaleTable::Reset();
}

TEST(WaveFile, WriterWithoutRecordsAppendsBlocksAndPadsOddData)
{
    const std::string dir = meastest::Folder("writer");
    const std::string path = dir + "/diag.wav";
    PcmWaveFormat format;
    format.channels = 1;
    format.samplesPerSec = 8000;
    format.bitsPerSample = 8;
    format.blockAlign = 1;
    format.avgBytesPerSec = 8000;
    ASSERT_EQ(WriteWaveFile(1, path.c_str(), nullptr, &format, nullptr, 0), 0);
    const WaveBlock a{"abc", 3};
    const WaveBlock b{"de", 2};
    EXPECT_EQ(WriteWaveFile(3, "", &a, nullptr, nullptr, 0), 0);
    EXPECT_EQ(WriteWaveFile(3, "", &b, nullptr, nullptr, 0), 0);
    EXPECT_FALSE(meastest::fs::exists(path));   // the file appears only when it is finished
    EXPECT_EQ(WriteWaveFile(4, "", nullptr, nullptr, nullptr, 0), 0);
    const std::vector<ParsedChunk> chunks = chunksOf(ReadBytes(path));
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks[0].id, "fmt ");
    EXPECT_EQ(chunks[1].id, "data");
    EXPECT_EQ(chunks[1].body, "abcde");

    // Appending or finishing with no file open fails; other modes do nothing.
    EXPECT_EQ(WriteWaveFile(3, "", &a, nullptr, nullptr, 0), 4);
    EXPECT_EQ(WriteWaveFile(4, "", nullptr, nullptr, nullptr, 0), 1);
    EXPECT_EQ(WriteWaveFile(7, "", nullptr, nullptr, nullptr, 0), 0);

    // A file whose records are fewer than its channels is not made.
    format.channels = 2;
    CChannelInfo one;
    EXPECT_EQ(WriteWaveFile(1, (dir + "/bad.wav").c_str(), nullptr, &format, &one, 1), 1);
    EXPECT_EQ(WriteWaveFile(1, (dir + "/missing/x.wav").c_str(), nullptr, &format, nullptr, 0), 1);
    EXPECT_EQ(EngineErrorSink::Last(),
              CString("Couldn't open " + dir + "/missing/x.wav for writing.\nThe path is probably incorrect."));
    EXPECT_FALSE(meastest::fs::exists(dir + "/bad.wav"));
}

TEST(WaveFile, StereoFileRepeatsItsBlockInBothChannels)
{
    const std::string path = meastest::Folder("stereo") + "/sweep.wav";
    const int16_t samples[3] = {1, -2, 32767};
    ASSERT_TRUE(CMeasFileIO::Instance().SaveStereoWav(samples, 3, 2, path.c_str(), 44100, 16));
    SF_INFO info{};
    SNDFILE* sf = sf_open(path.c_str(), SFM_READ, &info);
    ASSERT_NE(sf, nullptr);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.frames, 6);
    short frames[12] = {};
    EXPECT_EQ(sf_readf_short(sf, frames, 6), 6);
    sf_close(sf);
    const short expected[12] = {1, 1, -2, -2, 32767, 32767, 1, 1, -2, -2, 32767, 32767};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(frames[i], expected[i]) << i;
}
