// Damaged setup files: truncated at every byte and overwritten with random bytes, every reader
// either reads or reports the failure the documented way, and never crashes or reads past the
// stream.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "core/SetupLines.h"
#include "platform/PromptService.h"

namespace {

std::string sampleSetup()
{
    std::ostringstream o;
    WriteSetupInt("MainSeqOrder", 16, o);
    WriteSetupBool("MLS_PreEmphasis", true, o);
    WriteSetupFloat("Gain", -3.25f, o);
    WriteSetupDouble("Fs", 48000, o);
    WriteSetupString("Name", "front\nleft", o);
    WriteSetupString("Empty", "", o);
    o << "[Text]\tline one\nline two\n";
    WriteSetupInt("After", 3, o);
    return o.str();
}

// What a settings object's section reader does; the result tells whether it read to the end.
bool readSection(std::istream& in)
{
    // The reads must follow the order in which sampleSetup writes its values. Only
    // InvalidConfigFileException counts as a reported failure; any other exception escapes and
    // fails the test.
    try {
        ReadNextSetupInt(in);
        ReadNextSetupBool(in);
        ReadNextSetupFloat(in);
        ReadNextSetupDouble(in);
        ReadNextSetupString(in);
        ReadNextSetupString(in);
        CString text;
        ReadSetupTextEntry(text, in);
        // This closing int is what lets a truncation be noticed: a prefix that cuts anywhere
        // before its end leaves this read without a complete value.
        ReadNextSetupInt(in);
        return true;
    } catch (const InvalidConfigFileException&) {
        return false;
    }
}

// Returns every prefix of good, from length 0 to size-1 (the full text is never among them). Then,
// for each k, it adds one copy with 1 to 8 bytes overwritten (the count cycles with k % 8) and one
// buffer of 0 to 299 random bytes. So randomCount 1500 adds 3000 inputs after the prefixes.
std::vector<std::string> damaged(const std::string& good, int randomCount)
{
    std::vector<std::string> out;
    for (size_t n = 0; n < good.size(); ++n)
        out.push_back(good.substr(0, n));
    // With a fixed seed the damaged inputs are the same on every run, so a failing case can be
    // reproduced.
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int k = 0; k < randomCount; ++k) {
        std::string s = good;
        const int flips = 1 + k % 8;
        for (int f = 0; f < flips; ++f)
            s[static_cast<size_t>(rng()) % s.size()] = static_cast<char>(byte(rng));
        out.push_back(s);
        std::string noise(static_cast<size_t>(rng() % 300), '\0');
        for (char& c : noise)
            c = static_cast<char>(byte(rng));
        out.push_back(noise);
    }
    return out;
}

}  // namespace

TEST(SetupReadersFuzz, SectionReaderReadsOrThrows)
{
    const std::string good = sampleSetup();
    {
        std::istringstream in(good);
        ASSERT_TRUE(readSection(in));
    }
    // failures counts random inputs as well as prefixes. Random inputs can only raise the count,
    // so the bound below mostly limits how many of the good.size() prefixes may still read through
    // (at most two).
    int failures = 0;
    for (const std::string& bytes : damaged(good, 1500)) {
        std::istringstream in(bytes);
        if (!readSection(in))
            ++failures;
        // tellg gives -1 once the stream has failed. Clamping it to 0 means only positions the
        // stream actually reports are checked against the input size.
        EXPECT_LE(static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0)), bytes.size());
    }
    // Every truncation that loses the final number has to be noticed.
    EXPECT_GE(failures, static_cast<int>(good.size()) - 2);
}

TEST(SetupReadersFuzz, LineAndValueReadersStayWithinTheStream)
{
    for (const std::string& bytes : damaged(sampleSetup(), 800)) {
        std::istringstream a(bytes);
        try {
            CString v;
            // Twenty reads go well past the single matching line. The loop ends at the first
            // InvalidConfigFileException, so any other outcome must come back without reading
            // beyond the bytes.
            for (int k = 0; k < 20; ++k)
                ReadSetupLineValue(a, "MainSeqOrder", v);
        } catch (const InvalidConfigFileException&) {
        }
        std::istringstream b(bytes);
        size_t total = 0;
        // The summed length of 50 values must not exceed the input size. This catches a reader
        // that returns the same bytes again or invents text after the end.
        for (int k = 0; k < 50; ++k)
            total += static_cast<size_t>(ReadSetupValue(b).GetLength());
        EXPECT_LE(total, bytes.size());
        std::istringstream c(bytes);
        EXPECT_LE(static_cast<size_t>(ReadSetupTextBlock(c, '[').GetLength()), bytes.size());
    }
}

TEST(SetupReadersFuzz, KeyLookupInDamagedFiles)
{
    // Prompts are recorded here, and the last line requires that none were asked: damaged files
    // must fail quietly.
    QueuedPrompts prompts;
    const std::filesystem::path dir = std::filesystem::path(TAVELO_TEST_SCRATCH) / "setupfuzz";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "f.tvm").string();
    int k = 0;
    for (const std::string& bytes : damaged(sampleSetup(), 100)) {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before it is read.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        CString v;
        // The last argument alternates between 1 and 2 (k = 0 gives 1, k = 1 gives 2). When the
        // key is not found, v must come back empty.
        if (ReadSetupKeyValue(path.c_str(), "[Fs]", v, 1 + k++ % 2))
            EXPECT_LE(static_cast<size_t>(v.GetLength()), bytes.size());
        else
            EXPECT_EQ(v, "");
    }
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
}
