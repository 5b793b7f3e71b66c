// The user's virtual sound card from the profile section "VirtualSoundCard".
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>

#include "core/CChannelInfo.h"
#include "core/CMeasFileIO.h"
#include "engine/LoopbackProfile.h"
#include "platform/ProfileStore.h"

TEST(LoopbackProfileTest, SectionSetsAllChannelsThenSingleOnes)
{
    const std::string path = std::string(TAVELO_TEST_SCRATCH) + "/loopback.ini";
    std::filesystem::create_directories(TAVELO_TEST_SCRATCH);
    {
        std::ofstream f(path);
        f << "[VirtualSoundCard]\nDelay=25\nGain=0.5\nDelay3=7\nSource3=2\nResponse3=1, 0 ,0.25 x 9\nNoise2=0.001\n"
             "Seed2=99\nClip=0.5\nSquare4=0.25\nRealTime=0\n";
    }
    ProfileStore profile(path);
    LoopbackConfig config;
    ASSERT_TRUE(ReadLoopbackProfile(profile, config));
    EXPECT_TRUE(config.fastClock);
    EXPECT_EQ(config.channels[0].delay, 25);
    EXPECT_EQ(config.channels[2].delay, 7);
    EXPECT_EQ(config.channels[2].source, 1);
    EXPECT_EQ(config.channels[0].source, -1);
    EXPECT_EQ(config.channels[2].response, (std::vector<double>{1.0, 0.0, 0.25}));
    EXPECT_DOUBLE_EQ(config.channels[23].gain, 0.5);
    EXPECT_DOUBLE_EQ(config.channels[1].noise, 0.001);
    EXPECT_EQ(config.channels[1].seed, 99u);
    EXPECT_DOUBLE_EQ(config.channels[5].clip, 0.5);
    EXPECT_DOUBLE_EQ(config.channels[3].square, 0.25);
    EXPECT_DOUBLE_EQ(config.channels[0].square, 0.0);

    std::ofstream(path) << "[Other]\nDelay=3\n";
    ProfileStore empty(path);
    LoopbackConfig untouched;
    EXPECT_FALSE(ReadLoopbackProfile(empty, untouched));
    EXPECT_EQ(untouched.channels[0].delay, 40);
}

namespace {

constexpr const char* kData = TAVELO_TEST_DATA "/engine/";

// What tools/make_loopback_response_wavs.sh put in its files, in full-scale units.
std::vector<double> monoResponse()
{
    std::vector<double> h(512, 0.0);
    h[10] = 0.125;
    h[137] = 0.5;
    h[300] = -0.25;
    return h;
}
std::vector<double> rightResponse()
{
    std::vector<double> h(512, 0.0);
    h[20] = 0.75;
    h[64] = -0.125;
    return h;
}

// Each test gets its own folder: the tests run as separate processes side by side, and a
// shared profile.ini would be rewritten under another test's reader.
std::string scratch(const std::string& name)
{
    const std::string dir = std::string(TAVELO_TEST_SCRATCH) + "/loopback_response/" +
                            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(dir);
    return dir + "/" + name;
}

// A profile of the card's section holding these lines; the config read from it and what the
// user is told.
struct ProfileRead {
    bool section = false;
    LoopbackConfig config;
    std::vector<CString> problems;
};
ProfileRead readProfile(const std::string& lines)
{
    const std::string path = scratch("profile.ini");
    std::ofstream(path) << "[VirtualSoundCard]\n" << lines;
    ProfileStore profile(path);
    ProfileRead r;
    r.section = ReadLoopbackProfile(profile, r.config, &r.problems);
    return r;
}

// A WAV file laid out byte by byte: a plain format chunk and the data as given.
void writeWav(const std::string& path, uint16_t tag, uint16_t channels, uint16_t bits, const std::string& data)
{
    auto u16 = [](uint16_t v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; };
    auto u32 = [&](uint32_t v) { return u16(static_cast<uint16_t>(v & 0xFFFF)) + u16(static_cast<uint16_t>(v >> 16)); };
    const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    const std::string fmt = u16(tag) + u16(channels) + u32(48000) + u32(48000u * align) + u16(align) + u16(bits);
    const std::string body = "WAVEfmt " + u32(static_cast<uint32_t>(fmt.size())) + fmt + "data" +
                             u32(static_cast<uint32_t>(data.size())) + data;
    std::ofstream(path, std::ios::binary) << "RIFF" << u32(static_cast<uint32_t>(body.size())) << body;
}

}  // namespace

// Files written by sox and by Python (16, 24 and 32-bit PCM, 32-bit float in sox's and in
// scipy's layout) come in with full scale 1.0: every tap as written. A stereo file gives the
// channel that "ResponseChannel<n>" names, its first by default.
TEST(LoopbackProfileTest, ResponseWavFilesOfEveryFormatComeInAtFullScaleOne)
{
    struct Case {
        const char* lines;
        std::vector<double> want;
    };
    const std::string stereo = std::string(kData) + "loopback_response_stereo_s16_sox.wav";
    const Case cases[] = {
        {"loopback_response_s16_sox.wav", monoResponse()},
        {"loopback_response_s16_pywave.wav", monoResponse()},
        {"loopback_response_s24_sox.wav", monoResponse()},
        {"loopback_response_s32_sox.wav", monoResponse()},
        {"loopback_response_f32_sox.wav", monoResponse()},
        {"loopback_response_f32_scipy.wav", monoResponse()},
        {"loopback_response_stereo_s16_sox.wav", monoResponse()},
        {"loopback_response_stereo_s16_sox.wav\nResponseChannel1=1", monoResponse()},
        {"loopback_response_stereo_s16_sox.wav\nResponseChannel1=2", rightResponse()},
    };
    for (const Case& c : cases) {
        const ProfileRead r = readProfile("Delay1=0\nResponseFile1=" + std::string(kData) + c.lines + "\n");
        ASSERT_TRUE(r.section);
        EXPECT_TRUE(r.problems.empty()) << c.lines << ": " << (r.problems.empty() ? "" : r.problems[0].str());
        EXPECT_EQ(r.config.channels[0].response, c.want) << c.lines;
        EXPECT_TRUE(r.config.channels[1].response.empty()) << c.lines;
    }
    // The ends of the scale, in files laid out by hand: 16-bit -32768 and 32767, and 64-bit float.
    const std::string ends16 = scratch("ends16.wav");
    const int16_t pcm[] = {-32768, 32767, 16384};
    writeWav(ends16, 1, 1, 16, std::string(reinterpret_cast<const char*>(pcm), sizeof pcm));
    const std::string float64 = scratch("float64.wav");
    const double wide[] = {0.5, -1.0, 1.5};
    writeWav(float64, 3, 1, 64, std::string(reinterpret_cast<const char*>(wide), sizeof wide));
    const ProfileRead ends = readProfile("ResponseFile1=" + ends16 + "\nResponseFile2=" + float64 + "\n");
    EXPECT_TRUE(ends.problems.empty()) << (ends.problems.empty() ? "" : ends.problems[0].str());
    EXPECT_EQ(ends.config.channels[0].response, (std::vector<double>{-1.0, 32767.0 / 32768.0, 0.5}));
    EXPECT_EQ(ends.config.channels[1].response, (std::vector<double>{0.5, -1.0, 1.5}));

    // Two inputs from the two sides of one file.
    const ProfileRead both = readProfile("ResponseFile1=" + stereo + "\nResponseFile2=" + stereo + "\nResponseChannel2=2\n");
    EXPECT_EQ(both.config.channels[0].response, monoResponse());
    EXPECT_EQ(both.config.channels[1].response, rightResponse());
}

// The program's own WAV file, saved normalised to 16-bit full scale, comes back through the
// factors it carries: its values over 16-bit full scale, whatever the normalisation was.
// The program's other files keep their values as they stand.
TEST(LoopbackProfileTest, TheProgramsOwnFilesKeepTheirScale)
{
    CChannelInfo record;
    record.length = 400;
    record.samplingFrequency = 48000.0f;
    record.inputBits = 16;
    std::vector<float> values(400, 0.0f);
    values[137] = 8192.0f;
    values[300] = -4096.0f;
    const std::string wav = scratch("own.wav");
    ASSERT_TRUE(CMeasFileIO::Instance().WriteFile(wav.c_str(), values.data(), &record, 1, 0, 0, true));
    const std::string tvx = scratch("own.tvx");
    ASSERT_TRUE(CMeasFileIO::Instance().WriteFile(tvx.c_str(), values.data(), &record, 1, 0, 0, false));
    const std::string txt = scratch("taps.txt");
    std::ofstream(txt) << "1\n0\n-0.5\n0.25\n";

    const ProfileRead r = readProfile("ResponseFile1=" + wav + "\nResponseFile2=" + tvx + "\nResponseFile3=" + txt + "\n");
    EXPECT_TRUE(r.problems.empty()) << (r.problems.empty() ? "" : r.problems[0].str());
    const std::vector<double>& fromWav = r.config.channels[0].response;
    ASSERT_EQ(fromWav.size(), 400u);
    EXPECT_NEAR(fromWav[137], 0.25, 1e-6);
    EXPECT_NEAR(fromWav[300], -0.125, 2e-5);   // one 16-bit step of the normalised file
    EXPECT_EQ(fromWav[0], 0.0);
    const std::vector<double>& fromTvx = r.config.channels[1].response;
    ASSERT_EQ(fromTvx.size(), 400u);
    EXPECT_EQ(fromTvx[137], 8192.0);
    EXPECT_EQ(fromTvx[300], -4096.0);
    EXPECT_EQ(r.config.channels[2].response, (std::vector<double>{1.0, 0.0, -0.5, 0.25}));
}

// A response file that cannot be used leaves its input as it was (here a unit impulse) and
// tells the user which key, which file and why.
TEST(LoopbackProfileTest, AResponseFileThatCannotBeUsedIsReported)
{
    const std::string notWav = scratch("notes.wav");
    std::ofstream(notWav) << "These are not samples.\n";
    const std::string empty = scratch("empty.wav");
    writeWav(empty, 1, 1, 16, "");
    const std::string nan = scratch("nan.wav");
    const float nanSamples[] = {0.5f, std::numeric_limits<float>::quiet_NaN()};
    writeWav(nan, 3, 1, 32, std::string(reinterpret_cast<const char*>(nanSamples), sizeof nanSamples));
    const std::string raw = scratch("taps.raw");
    std::ofstream(raw) << "0.5 0.25\n";
    const std::string stereo = std::string(kData) + "loopback_response_stereo_s16_sox.wav";

    struct Case {
        std::string file;
        std::string more;
        std::string why;
    };
    const Case cases[] = {
        {scratch("missing.wav"), "", "does not exist"},
        {scratch("missing.tvx"), "", "does not exist"},
        {notWav, "", "is not a WAV file"},
        {empty, "", "holds no samples"},
        {nan, "", "holds samples that are not finite numbers"},
        {stereo, "ResponseChannel1=3\n", "has 2 channels, no channel 3"},
        {raw, "", "cannot be read as a WAV or measurement file"},
    };
    for (const Case& c : cases) {
        const ProfileRead r = readProfile("Gain1=0.5\nResponseFile1=" + c.file + "\n" + c.more);
        ASSERT_TRUE(r.section);
        EXPECT_TRUE(r.config.channels[0].response.empty()) << c.file;
        EXPECT_DOUBLE_EQ(r.config.channels[0].gain, 0.5) << c.file;
        ASSERT_EQ(r.problems.size(), 1u) << c.file;
        EXPECT_EQ(r.problems[0].str(), "The virtual sound card cannot use ResponseFile1 \"" + c.file + "\": the file " +
                                           c.why + ". Input 1 goes on without it.");
    }
}
