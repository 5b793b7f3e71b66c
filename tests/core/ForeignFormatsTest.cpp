// TIM files, Norsonic text exports, plain number lists and the conversion between file types,
// checked against fixtures made from the documented layouts (tools/make_document_fixtures.py).
#include <gtest/gtest.h>

#include <sndfile.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "core/CMeasFileIO.h"
#include "core/ChannelScaleTable.h"
#include "core/LittleEndian.h"
#include "core/MeasFileTestSupport.h"
#include "platform/AppFolders.h"
#include "platform/PromptService.h"

namespace {

// Folder of the committed fixtures. It ends in a slash so file names can be appended directly.
const std::string kDocs = TAVELO_TEST_DATA "/core/document/";

// Each test that needs the program's resources gets its own TAVELO_HOME (ctest runs tests in
// parallel processes), and none touches the source tree's resources.
std::string shareDir(const char* test)
{
    const std::string home = meastest::Folder(test);
    // The last argument 1 overwrites any earlier TAVELO_HOME in this process, so the most recent
    // call decides the home.
    setenv("TAVELO_HOME", home.c_str(), 1);
    std::filesystem::create_directories(home + "/share");
    return home + "/share";
}

void installMlssaSetup(const char* test)
{
    namespace fs = std::filesystem;
    // Copies the repository's MLSSA setup file into the test's share folder. overwrite_existing
    // keeps copy_file from throwing when a rerun finds the file left behind.
    fs::copy_file(TAVELO_TEST_DATA "/../../res/MLSSAsetupFile.set", shareDir(test) + "/MLSSAsetupFile.set",
                  fs::copy_options::overwrite_existing);
}

// Result of reading one channel. The record starts from SetDefaults, so any field the reader does
// not set keeps its default.
struct Read {
    bool ok = false;
    std::vector<float> samples;
    CChannelInfo record;
};

Read readChannel(const std::string& path, int channel = 0)
{
    Read r;
    r.record.SetDefaults();
    CString comment;
    // The comment is filled by the reader but never checked here.
    r.ok = CMeasFileIO::Instance().ReadFile(path.c_str(), r.samples, channel, r.record, comment);
    return r;
}

// Turns prompt texts into std::string so whole lists compare with EXPECT_EQ and print readably
// when they differ.
std::vector<std::string> texts(const QueuedPrompts& p)
{
    std::vector<std::string> t;
    for (const auto& r : p.asked())
        t.push_back(r.text.str());
    return t;
}

}  // namespace

TEST(TimFile, FixtureReadsItsSamplesRateOrderAndTexts)
{
    QueuedPrompts prompts;
    // The fixture holds 1023 = 2^10 − 1 samples, alongside the sequence order of 10 checked below.
    const Read r = readChannel(kDocs + "tone1023.tim");
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.samples.size(), 1023u);
    EXPECT_EQ(r.record.sequenceOrder, 10);
    // The TIM block stores the rate as 48.0 for 48000 (see the written block below). The value
    // therefore passes through float scaling, and a relative tolerance of 1e-6 is allowed.
    EXPECT_NEAR(r.record.samplingFrequency, 48000.0f, 48000.0f * 1e-6f);
    EXPECT_EQ(r.record.GetName(), "Room 1");
    EXPECT_EQ(r.record.GetComment(), "speaker A");
    EXPECT_TRUE(r.record.impulseResponse);
    EXPECT_EQ(r.record.sourceKind, 3);
    // The expected signal is a 1 kHz sine at 48 kHz, decaying as 0.5^(i/100). At i = 12 the phase
    // is 2π·0.25, so the sine is 1 and the sample is 0.5^0.12 ≈ 0.920.
    for (int i : {0, 1, 12, 500, 1022})
        EXPECT_NEAR(r.samples[i], std::pow(0.5, i / 100.0) * std::sin(2 * M_PI * 1000 * i / 48000.0), 1e-6) << i;
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
}

TEST(TimFile, WrittenFileCarriesTheLayoutAndReadsBack)
{
    QueuedPrompts prompts;
    // Writing TIM needs the MLSSA setup file in the share folder; the test after this one shows
    // the failure without it.
    installMlssaSetup("timwritehome");
    const std::string dir = meastest::Folder("timwrite");
    // A binary source converted to TIM: the source's name goes into the setup block.
    CChannelInfo rec;
    rec.SetDefaults();
    rec.samplingFrequency = 48000.0f;
    rec.sequenceOrder = 10;
    rec.impulseResponse = true;
    CChannelInfo::SetText(rec.comment, "kept comment");
    std::vector<float> s(1023);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<float>(i % 7) - 3.0f;
    rec.length = 1023;
    const std::string src = dir + "/source_measurement.tvx";
    ASSERT_TRUE(CMeasFileIO::Instance().WriteFile(src.c_str(), s.data(), &rec, 1, 0, 0, false));
    // File types as used in this file: 0 binary .tvx, 1 text .tvt, 2 WAV, 3 TIM.
    ASSERT_TRUE(CMeasFileIO::Instance().ConvertFile(src.c_str(), (dir + "/out.tim").c_str(), 0, 3));

    const std::string bytes = meastest::ReadBytes(dir + "/out.tim");
    // A 14-byte header, 4 bytes per sample, then blocks of 80, 60 and 726 bytes: 14 + 4092 + 866 =
    // 4972 bytes.
    ASSERT_EQ(bytes.size(), 14u + 4 * 1023 + 80 + 60 + 726);
    const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
    // These are the same four signature bytes that head() builds from −21555 below, written
    // little-endian.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\xCD\xAB\xFF\xFF"));
    // Skips the samples and the 80- and 60-byte blocks (140 bytes) to reach the 726-byte setup
    // block.
    const uint8_t* block = b + 14 + 4 * 1023 + 140;
    // The rate is stored divided by 1000, so 48000 Hz becomes 48.0; the next field holds half of
    // that.
    EXPECT_FLOAT_EQ(le::GetF32(block + 6), 48.0f);
    EXPECT_FLOAT_EQ(le::GetF32(block + 10), 24.0f);
    // The length 1023 appears at two offsets, and the order 10 is a 16-bit field at offset 32.
    EXPECT_EQ(le::GetU32(block + 28), 1023u);
    EXPECT_EQ(le::GetU32(block + 40), 1023u);
    EXPECT_EQ(le::GetU16(block + 32), 10u);
    // Only the source's file name, without its folder, is stored at offset 440.
    EXPECT_STREQ(reinterpret_cast<const char*>(block + 440), "source_measurement.tvx");
    // The 80-byte block right after the samples begins with this zero-terminated text.
    EXPECT_STREQ(reinterpret_cast<const char*>(b + 14 + 4 * 1023), "Measured with Tavelo");

    const Read back = readChannel(dir + "/out.tim");
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.samples, s);
    EXPECT_EQ(back.record.GetComment(), "kept comment");
    EXPECT_NEAR(back.record.samplingFrequency, 48000.0f, 48000.0f * 1e-6f);
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
}

TEST(TimFile, MissingSetupFileLeavesNoFile)
{
    QueuedPrompts prompts;
    // The home and an empty share folder exist, but no setup file is installed, so the TIM writer
    // cannot open it.
    shareDir("timnosetuphome");
    const std::string dir = meastest::Folder("timnosetup");
    CChannelInfo rec;
    rec.SetDefaults();
    rec.samplingFrequency = 8000.0f;
    rec.length = 3;
    const float s[3] = {1, 2, 3};
    EXPECT_FALSE(CMeasFileIO::Instance().WriteFile((dir + "/x.tim").c_str(), s, &rec, 1, 0, 0, false));
    // The failed write must not leave a file behind.
    EXPECT_FALSE(std::filesystem::exists(dir + "/x.tim"));
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_NE(texts(prompts)[0].find("Couldn't open MLSSA setup file"), std::string::npos);
}

TEST(TimFile, BadCountsAndSignaturesFailWithTheirMessages)
{
    const std::string dir = meastest::Folder("timbad");
    // Builds a 14-byte header from a 4-byte signature, a 16-bit 1, a 4-byte float and a 4-byte
    // sample count (4 + 2 + 4 + 4 = 14).
    auto head = [](int32_t sig, int32_t n) {
        return meastest::U32(static_cast<uint32_t>(sig)) + meastest::U16(1) + meastest::F32(0.02f) +
               meastest::U32(static_cast<uint32_t>(n));
    };
    // The traced failures: a count of −5; a count of 2^30 against a 30-byte file; 5 samples
    // needing 20 bytes where only 8 follow; an unknown signature; and a file of 5 bytes, shorter
    // than the 14-byte header.
    const struct {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"negative count", head(-21555, -5) + std::string(16, '\0'), "File error"},
        {"count beyond the file", head(-21555, 1 << 30) + std::string(16, '\0'), "File error"},
        {"short samples", head(-21555, 5) + std::string(8, '\0'), "File error"},
        {"wrong signature", head(-9030, 1) + std::string(4, '\0'), "Not a valid TIM file"},
        {"cut header", std::string("\xCD\xAB\xFF\xFF\x01", 5), "Not a valid TIM file"},
    };
    for (const auto& c : cases) {
        QueuedPrompts prompts;
        const std::string path = dir + "/bad.tim";
        meastest::WriteBytes(path, c.bytes);
        const Read r = readChannel(path);
        EXPECT_FALSE(r.ok) << c.name;
        ASSERT_FALSE(prompts.asked().empty()) << c.name;
        // The last prompt is checked, since one read may show more than one message.
        EXPECT_EQ(prompts.asked().back().text, c.message) << c.name;
    }
}

TEST(TextColumns, NorsonicExportsAndNumberLists)
{
    QueuedPrompts prompts;
    meastest::TestContext ctx;
    // numbers.txt carries no rate and takes this context rate, as checked on the numbers read
    // below.
    ctx.samplingRate = 22050.0f;
    CMeasFileIO& io = CMeasFileIO::Instance();

    EXPECT_EQ(io.GetChannelCountOfFile((kDocs + "norsonic1.txt").c_str()), 1);
    Read one = readChannel(kDocs + "norsonic1.txt");
    ASSERT_TRUE(one.ok);
    EXPECT_EQ(one.samples, (std::vector<float>{0, 1, 2, 3, 4}));
    // The rate is computed from the file's time step, so it is compared with a tolerance.
    EXPECT_NEAR(one.record.samplingFrequency, 10000.0f, 1e-2f);
    // Asking for channel 1 of a one-channel export fails.
    EXPECT_FALSE(readChannel(kDocs + "norsonic1.txt", 1).ok);

    EXPECT_EQ(io.GetChannelCountOfFile((kDocs + "norsonic2.txt").c_str()), 2);
    Read second = readChannel(kDocs + "norsonic2.txt", 1);
    ASSERT_TRUE(second.ok);
    EXPECT_EQ(second.samples, (std::vector<float>{0, -0.5f, -1, -1.5f, -2}));

    // A time step that does not grow gives no rate: the file is refused, not loaded at Inf.
    EXPECT_FALSE(readChannel(kDocs + "norsonic_backwards.txt").ok);

    EXPECT_EQ(io.GetChannelCountOfFile((kDocs + "numbers.txt").c_str()), 1);
    Read numbers = readChannel(kDocs + "numbers.txt");
    ASSERT_TRUE(numbers.ok);
    EXPECT_EQ(numbers.samples, (std::vector<float>{0.5f, -0.25f, 1e-3f, 2.0f}));
    EXPECT_EQ(numbers.record.samplingFrequency, 22050.0f);

    // Text that holds no numbers is refused, and so is a file that does not exist.
    EXPECT_FALSE(readChannel(kDocs + "words.txt").ok);
    EXPECT_FALSE(readChannel(kDocs + "missing.txt").ok);
}

TEST(Conversion, BinaryToTextAndBackKeepsHeaderAndSamples)
{
    QueuedPrompts prompts;
    const std::string dir = meastest::Folder("convert");
    CChannelInfo rec;
    rec.SetDefaults();
    rec.samplingFrequency = 44100.0f;
    rec.averages = 4;
    rec.sequenceOrder = 16;
    rec.inputBits = 24;
    rec.channelIndex = 1;
    // A small fraction, a large negative, a tiny and a large value test how well the text form
    // keeps precision.
    std::vector<float> s = {0.123456f, -1234.5f, 3.0e-4f, 32767.0f};
    rec.length = static_cast<int>(s.size());
    ASSERT_TRUE(CMeasFileIO::Instance().WriteFile((dir + "/a.tvx").c_str(), s.data(), &rec, 1, 1, 0, false));
    // a.tvx is converted to text (0 to 1), then that text back to binary (1 to 0).
    ASSERT_TRUE(CMeasFileIO::Instance().ConvertFile((dir + "/a.tvx").c_str(), (dir + "/b.tvt").c_str(), 0, 1));
    ASSERT_TRUE(CMeasFileIO::Instance().ConvertFile((dir + "/b.tvt").c_str(), (dir + "/c.tvx").c_str(), 1, 0));
    const Read a = readChannel(dir + "/a.tvx");
    const Read b = readChannel(dir + "/b.tvt");
    const Read c = readChannel(dir + "/c.tvx");
    ASSERT_TRUE(a.ok && b.ok && c.ok);
    ASSERT_EQ(c.samples.size(), s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        // The tolerance scales with magnitude: −1234.5 may differ by 1.2345e-3, and values below 1
        // by 1e-6.
        EXPECT_NEAR(c.samples[i], s[i], 1e-6 * std::max(1.0f, std::fabs(s[i])));
        EXPECT_EQ(b.samples[i], c.samples[i]);   // tvt to tvx equals loading the tvt
    }
    // The header fields must survive both conversions, not just the samples.
    for (const Read* r : {&b, &c}) {
        EXPECT_EQ(r->record.samplingFrequency, 44100.0f);
        EXPECT_EQ(r->record.averages, 4);
        EXPECT_EQ(r->record.sequenceOrder, 16);
        EXPECT_EQ(r->record.inputBits, 24);
        EXPECT_EQ(r->record.channelIndex, 1);
        EXPECT_EQ(r->record.length, 4);
    }
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
}

TEST(Conversion, MonoWavToBinaryEqualsLoadingTheWav)
{
    QueuedPrompts prompts;
    const std::string dir = meastest::Folder("convertwav");
    // A plain 16-bit mono WAV written by libsndfile.
    SF_INFO info{};
    info.samplerate = 8000;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    const std::string wav = dir + "/mono.wav";
    SNDFILE* sf = sf_open(wav.c_str(), SFM_WRITE, &info);
    ASSERT_NE(sf, nullptr);
    const short pcm[6] = {0, 1000, -2000, 32767, -32768, 7};
    sf_write_short(sf, pcm, 6);
    sf_close(sf);

    ASSERT_TRUE(CMeasFileIO::Instance().ConvertFile(wav.c_str(), (dir + "/mono.tvx").c_str(), 2, 0));
    const Read loaded = readChannel(wav);
    const Read converted = readChannel(dir + "/mono.tvx");
    ASSERT_TRUE(loaded.ok && converted.ok);
    EXPECT_EQ(converted.samples, loaded.samples);
    // The 16-bit values come back as their integer values rather than being scaled to the range
    // ±1.
    EXPECT_EQ(converted.samples, (std::vector<float>{0, 1000, -2000, 32767, -32768, 7}));
    EXPECT_EQ(converted.record.samplingFrequency, 8000.0f);
    EXPECT_EQ(converted.record.length, 6);

    // A stereo file is refused with both messages; converting onto itself stops at once.
    info.channels = 2;
    sf = sf_open((dir + "/stereo.wav").c_str(), SFM_WRITE, &info);
    sf_write_short(sf, pcm, 6);
    sf_close(sf);
    prompts.clear();
    EXPECT_FALSE(CMeasFileIO::Instance().ConvertFile((dir + "/stereo.wav").c_str(), (dir + "/s.tvx").c_str(), 2, 0));
    EXPECT_EQ(texts(prompts), (std::vector<std::string>{"Only 16 bit mono wav files are supported", "Could not read the file"}));
    prompts.clear();
    // The queued OK answers one prompt. The two paths differ only in letter case and are still
    // reported as equal, before any reading.
    prompts.queue(IDOK);
    EXPECT_FALSE(CMeasFileIO::Instance().ConvertFile((dir + "/mono.tvx").c_str(), (dir + "/MONO.tvx").c_str(), 0, 0));
    EXPECT_EQ(prompts.asked().back().text, "The filenames are equal. Change one of the names");
}

// A destination that cannot be created and one that cannot be written whole (here a file-size
// limit stands in for a full disk) each give their own message, and the previous file stays.
TEST(TimFile, OpenAndWriteFailuresAreToldApart)
{
    QueuedPrompts prompts;
    installMlssaSetup("timfailhome");
    const std::string dir = meastest::Folder("timfail");
    CChannelInfo rec;
    rec.SetDefaults();
    rec.samplingFrequency = 48000.0f;
    // 65536 floats make 256 KiB of samples, well past the 64 KiB file-size limit set in the child.
    std::vector<float> big(1 << 16, 0.25f);
    rec.length = static_cast<int>(big.size());

    const std::string missing = dir + "/no/such/folder/x.tim";
    EXPECT_FALSE(CMeasFileIO::Instance().WriteFile(missing.c_str(), big.data(), &rec, 1, 0, 0, false));
    // A missing folder fails at open, with the full destination path in the message.
    EXPECT_EQ(texts(prompts), std::vector<std::string>{"Couldn't open destination file " + missing + " for writing"});

    const std::string path = dir + "/keep.tim";
    meastest::WriteBytes(path, "previous");
    // Forking applies the file-size limit and the ignored signal only in the child, so the parent
    // and the later tests are unaffected.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // With SIGXFSZ ignored, writing past the limit makes the write call fail instead of
        // killing the process.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit lim{64 * 1024, 64 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &lim);
        QueuedPrompts childPrompts;
        const bool written = CMeasFileIO::Instance().WriteFile(path.c_str(), big.data(), &rec, 1, 0, 0, false);
        const bool told = texts(childPrompts) == std::vector<std::string>{"Couldn't write TIM file"};
        ::_exit(!written && told ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The child must have exited normally with status 0, meaning the write failed and gave exactly
    // the write-failure message.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The earlier contents are still in place, so the failed write did not replace the existing
    // file.
    EXPECT_EQ(meastest::ReadBytes(path), "previous");
}
