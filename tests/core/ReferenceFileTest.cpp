// The reference measurement from a file: read once for each path and modification time, its
// failure told once, and read again when the file changes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/ReferenceFile.h"
#include "core/ScopeSettings.h"
#include "platform/PromptService.h"

namespace fs = std::filesystem;

namespace {
namespace TAVELO_UNITY_ID {

// A 16-bit mono PCM WAV file written byte by byte.
void WriteWav(const fs::path& path, int rate, const std::vector<int16_t>& samples)
{
    std::ofstream out(path, std::ios::binary);
    const auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t bytes = static_cast<uint32_t>(2 * samples.size());
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(2 * rate));
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    out.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(bytes));
}

class ReferenceFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("tavelo-reffile-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
    CScopeSettings scope;
};

TEST_F(ReferenceFileTest, ReadOnceForEachModificationTime)
{
    const fs::path wav = dir / "ref.wav";
    WriteWav(wav, 48000, {0, 1000, 2000, -1000});
    ReferenceFile ref;
    QueuedPrompts prompts;
    mlib::M<double> a, b;
    CChannelInfo record;
    ASSERT_TRUE(ref.Get(CString(wav.c_str()), scope, a, record));
    ASSERT_EQ(a.numel(), 4);
    EXPECT_EQ(record.samplingFrequency, 48000.0);
    EXPECT_EQ(a(1), 0.0);
    EXPECT_GT(a(2), 0.0);
    EXPECT_NEAR(a(3), 2 * a(2), 1e-9);
    EXPECT_NEAR(a(4), -a(2), 1e-9);

    // Other samples under the same modification time: the first reading serves.
    const auto stamp = fs::last_write_time(wav);
    WriteWav(wav, 48000, {0, 3000, 6000, -3000, 0, 0});
    fs::last_write_time(wav, stamp);
    ASSERT_TRUE(ref.Get(CString(wav.c_str()), scope, b, record));
    EXPECT_EQ(b.numel(), 4);
    // A new modification time: read again.
    fs::last_write_time(wav, stamp + std::chrono::seconds(5));
    ASSERT_TRUE(ref.Get(CString(wav.c_str()), scope, b, record));
    ASSERT_EQ(b.numel(), 6);
    EXPECT_NEAR(b(2), 3 * a(2), 1e-9);
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
}

TEST_F(ReferenceFileTest, AMissingFileIsToldOnceUntilItChanges)
{
    const fs::path wav = dir / "missing.wav";
    const CString path(wav.c_str());
    ReferenceFile ref;
    QueuedPrompts prompts;
    mlib::M<double> data;
    CChannelInfo record;
    for (int k = 0; k < 3; ++k)
        EXPECT_FALSE(ref.Get(path, scope, data, record)) << k;
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text, "Could not open the reference measurement file: '" + path +
                                           "'.\nPlease select a valid reference file in Plot->Plot Type "
                                           "Settings->General Frequency Domain...");
    // The file appears: read; it goes again: told again, once.
    WriteWav(wav, 44100, {100, 200});
    EXPECT_TRUE(ref.Get(path, scope, data, record));
    EXPECT_EQ(data.numel(), 2);
    fs::remove(wav);
    EXPECT_FALSE(ref.Get(path, scope, data, record));
    EXPECT_FALSE(ref.Get(path, scope, data, record));
    EXPECT_EQ(prompts.asked().size(), 2u) << prompts.askedTexts();
    // A file that is there but no measurement is told as well, in the reference's one box: the
    // WAV reader shows nothing of its own.
    std::ofstream(dir / "junk.wav") << "not a sound";
    EXPECT_FALSE(ref.Get(CString((dir / "junk.wav").c_str()), scope, data, record));
    ASSERT_EQ(prompts.asked().size(), 3u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[2].text.Left(46), "Could not open the reference measurement file:");
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
