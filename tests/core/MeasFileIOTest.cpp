// The binary and text measurement files through the measurement-file reader and writer: exact
// bytes, older versions, damaged files (their messages, nothing half-loaded) and the C
// locale of the text format.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "core/CMeasFileIO.h"
#include "core/MeasFileTestSupport.h"
#include "mlib/CommaLocale.h"
#include "platform/PromptService.h"

using meastest::F32;
using meastest::ReadBytes;
using meastest::U32;
using meastest::WriteBytes;

extern char** environ;

namespace {

// Serialises the record through ToBytes so records can be compared byte for byte, every field
// included.
std::string recordBytes(const CChannelInfo& r)
{
    uint8_t b[CChannelInfo::kRecordBytes];
    r.ToBytes(b);
    return std::string(reinterpret_cast<char*>(b), sizeof b);
}

// The 928-byte record of a zeroed record that holds only its sampling frequency and what the
// binary writer sets.
std::string writtenHeader(int length)
{
    // The record is 928 bytes long and the stored data offset is 928, so the samples follow
    // directly. The first 872 bytes are what a version-3 file holds (see the version test), and
    // the rest is the extension.
    std::string h(928, '\0');
    h.replace(0, 4, "TAVL");
    h.replace(4, 4, U32(4));
    h.replace(180, 4, F32(48000.0f));
    h.replace(184, 4, U32(static_cast<uint32_t>(length)));
    h.replace(868, 4, U32(928));
    return h;
}

// Concatenates the stored form of each value, giving the sample block that the binary readers
// expect after the header.
std::string floats(std::initializer_list<float> v)
{
    std::string s;
    for (float f : v)
        s += F32(f);
    return s;
}

struct ReadResult {
    bool ok;
    std::vector<float> samples;
    CChannelInfo record;
    CString comment;
};

// The record starts from SetDefaults, so fields that a file does not set keep their default values
// rather than garbage.
ReadResult read(const std::string& path, int channel = 0)
{
    ReadResult r;
    r.record.SetDefaults();
    r.ok = CMeasFileIO::Instance().ReadFile(path.c_str(), r.samples, channel, r.record, r.comment);
    return r;
}

// Writes the bytes as `path` and reads it: the reader must refuse it with one error box,
// `message` with the path in its %s, and leave the caller's samples, record and comment as
// they were (nothing half-loaded).
void expectRefused(const std::string& path, const std::string& bytes, const char* message)
{
    WriteBytes(path, bytes);
    // Collects the error boxes asked for while it lives, so the test can check how many were asked
    // and their text and caption.
    QueuedPrompts prompts;
    // These are values that no file sets: one sentinel sample, and a name and comment of "kept".
    // Any overwrite by a failed read shows up in the comparisons below.
    std::vector<float> samples{42.0f};
    CChannelInfo record;
    record.SetDefaults();
    CChannelInfo::SetText(record.name, "kept");
    const std::string before = recordBytes(record);
    CString comment = "kept";
    EXPECT_FALSE(CMeasFileIO::Instance().ReadFile(path.c_str(), samples, 0, record, comment)) << path;
    EXPECT_EQ(samples, std::vector<float>{42.0f}) << path;
    EXPECT_EQ(recordBytes(record), before) << path;
    EXPECT_EQ(comment, "kept") << path;
    // This is ASSERT rather than EXPECT so that the `[0]` lookups below run only when exactly one
    // box was asked.
    ASSERT_EQ(prompts.asked().size(), 1u) << path << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text, CString::Formatted(message, path.c_str())) << path;
    EXPECT_EQ(prompts.asked()[0].caption, "Tavelo Error") << path;
}

}  // namespace

TEST(MeasFileIO, BinaryFileOfThreeSamplesByteForByte)
{
    const std::string dir = meastest::Folder("binary");
    const std::string path = dir + "/three.tvx";
    CChannelInfo record;
    record.length = 3;
    record.samplingFrequency = 48000.0f;
    const float samples[] = {1.0f, -2.5f, 0.25f};
    ASSERT_TRUE(CMeasFileIO::Instance().WriteFile(path.c_str(), samples, &record, 1, 0, 0, false));

    // The 12 sample bytes are the three samples in the order they were written.
    const std::string expected = writtenHeader(3) + std::string("\x00\x00\x80\x3F\x00\x00\x20\xC0\x00\x00\x80\x3E", 12);
    const std::string bytes = ReadBytes(path);
    // 928 header bytes plus 3 samples of 4 bytes give 940.
    ASSERT_EQ(bytes.size(), 940u);
    EXPECT_EQ(bytes, expected);
    // The caller's record keeps what the writer set.
    EXPECT_TRUE(record.HasMagic());
    EXPECT_EQ(record.version, 4u);
    EXPECT_EQ(record.dataOffset, 928);

    // Reading the file back must return the same samples, with no comment because the record's
    // comment is empty.
    ReadResult r = read(path);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.samples, (std::vector<float>{1.0f, -2.5f, 0.25f}));
    EXPECT_EQ(r.record.length, 3);
    EXPECT_EQ(r.comment, "");

    // Writing the read-back record must give the identical bytes, so the reader keeps every header
    // field the writer puts out.
    const std::string again = dir + "/again.tvx";
    ASSERT_TRUE(CMeasFileIO::Instance().WriteFile(again.c_str(), r.samples.data(), &r.record, 1, 0, 0, false));
    EXPECT_EQ(ReadBytes(again), bytes);
}

TEST(MeasFileIO, ReadAppendsToTheCallersSamples)
{
    const std::string path = meastest::Folder("append") + "/a.tvx";
    // The header says 2 samples, so exactly 8 sample bytes follow.
    WriteBytes(path, writtenHeader(2) + floats({7.0f, 8.0f}));
    std::vector<float> samples{1.0f};
    CChannelInfo record;
    CString comment = "old";
    ASSERT_TRUE(CMeasFileIO::Instance().ReadFile(path.c_str(), samples, 0, record, comment));
    // The reader appends rather than replaces: the caller's 1.0 stays first. The comment is
    // overwritten with the file's empty comment, so it does not keep "old".
    EXPECT_EQ(samples, (std::vector<float>{1.0f, 7.0f, 8.0f}));
    EXPECT_EQ(comment, "");
}

TEST(MeasFileIO, Version3HasNoExtensionAndVersion4MayPlaceItsSamples)
{
    const std::string dir = meastest::Folder("versions");

    // Version 3: 872 bytes of header, samples right after; the extension reads as zero.
    std::string v3 = writtenHeader(2).substr(0, 872);
    v3.replace(4, 4, U32(3));
    v3.replace(180, 4, F32(22050.0f));
    // The 60 bytes of 0x7F after the two samples lie beyond the stored length and must be ignored.
    WriteBytes(dir + "/v3.tvx", v3 + floats({0.5f, -0.5f}) + std::string(60, '\x7F'));
    ReadResult r3 = read(dir + "/v3.tvx");
    ASSERT_TRUE(r3.ok);
    EXPECT_EQ(r3.samples, (std::vector<float>{0.5f, -0.5f}));
    EXPECT_EQ(r3.record.samplingFrequency, 22050.0f);
    // A version-3 file has no extension, so bytes 872 to 927 of the record read as 56 zero bytes.
    EXPECT_EQ(recordBytes(r3.record).substr(872), std::string(56, '\0'));
    EXPECT_TRUE(r3.record.measurementId.IsNull());

    // Version 4 whose data offset is 2000.
    std::string v4 = writtenHeader(2);
    v4.replace(868, 4, U32(2000));
    // 1072 filler bytes push the samples to exactly offset 2000. The filler must not be taken for
    // data.
    v4 += std::string(2000 - 928, '\xAB') + floats({3.0f, 4.0f});
    WriteBytes(dir + "/v4.tvx", v4);
    ReadResult r4 = read(dir + "/v4.tvx");
    ASSERT_TRUE(r4.ok);
    EXPECT_EQ(r4.samples, (std::vector<float>{3.0f, 4.0f}));
}

TEST(MeasFileIO, DamagedBinaryFilesAreReportedAndNothingIsLoaded)
{
    const std::string dir = meastest::Folder("damaged");
    const std::string good = writtenHeader(3) + floats({1.0f, -2.5f, 0.25f});
    // The header claims 1000 samples (4000 bytes), but only 400 bytes, or 100 samples, follow.
    std::string thousand = writtenHeader(1000) + std::string(400, '\0');   // 100 of 1000 samples
    std::string offsetPastEnd = good;
    offsetPastEnd.replace(868, 4, U32(5000));
    std::string offsetInHeader = good;
    offsetInHeader.replace(868, 4, U32(100));
    std::string negative = good;
    negative.replace(184, 4, U32(0xFFFFFFFFu));
    std::string huge = good;
    huge.replace(184, 4, U32(0x7FFFFFFFu));
    // The cases are: 936 bytes, one sample short of three; 900 bytes, a cut inside the extension
    // (872 to 928); 500 bytes, a cut inside the header; offsets of 5000 (past the 940-byte file)
    // and 100 (inside the header); a length with the top bit set (-1 as a signed 32-bit value);
    // and 0x7FFFFFFF samples, about 8 GB, far beyond the file.
    const std::pair<const char*, std::string> files[] = {
        {"cut_sample.tvx", good.substr(0, 936)}, {"cut_extension.tvx", good.substr(0, 900)},
        {"cut_header.tvx", good.substr(0, 500)}, {"hundred_of_thousand.tvx", thousand},
        {"offset_past_end.tvx", offsetPastEnd},  {"offset_in_header.tvx", offsetInHeader},
        {"negative_length.tvx", negative},       {"huge_length.tvx", huge},
    };
    for (const auto& [name, bytes] : files)
        expectRefused(dir + "/" + name, bytes, "The file %s is either corrupt or not a Tavelo Binary file");
}

TEST(MeasFileIO, WriteFileRefusesMismatchedRecords)
{
    const std::string dir = meastest::Folder("refuse");
    CChannelInfo records[2];
    records[0].length = 3;
    records[1].length = 4;
    const float samples[8] = {};
    // The two records have lengths 3 and 4, which must be refused.
    EXPECT_FALSE(CMeasFileIO::Instance().WriteFile((dir + "/two.wav").c_str(), samples, records, 2, 0, 0, false));
    records[1].length = 3;
    // The lengths now agree, so this refusal comes from the other arguments.
    EXPECT_FALSE(CMeasFileIO::Instance().WriteFile((dir + "/pair.tvx").c_str(), samples, records, 1, 2, 0, false));
    EXPECT_FALSE(CMeasFileIO::Instance().WriteFile((dir + "/x.mat").c_str(), samples, records, 1, 0, 0, false));
    // No refused write leaves a file, not even an empty one, in the folder.
    EXPECT_TRUE(meastest::fs::is_empty(dir));
}

TEST(MeasFileIO, TextFileInTheCLocaleWhateverTheProcessLocale)
{
    const std::string dir = meastest::Folder("text");
    CChannelInfo record;
    record.SetDefaults();
    record.length = 4;
    record.averages = 4;
    record.sequenceOrder = 16;
    record.samplingFrequency = 44100.7f;
    record.inputBits = 24;
    record.outputBits = 16;
    record.maxRecordingLevel = -3.5f;
    CChannelInfo::SetText(record.comment, "hello");
    const float samples[] = {1.0f, -2.5f, 0.25f, 1234.5678f};
    const std::string path = dir + "/meas.tvt";
    // The write and the read each run inside their own locale scope. `comma` records whether a
    // decimal-comma locale was really in force, for the skip at the end.
    bool written = false, comma = false;
    {
        // Written and read under a decimal comma where one can be had, else in C.
        const CommaLocale locale;
        comma = locale.active();
        written = CMeasFileIO::Instance().WriteFile(path.c_str(), samples, &record, 1, 1, 2, false);
    }
    ASSERT_TRUE(written);
    // The text writer stamps version 1 onto the caller's record.
    EXPECT_EQ(record.version, 1u);

    // Header numbers are written as integers that drop the fraction: 44100.7 becomes 44100 and
    // -3.5 becomes -3. Samples get six decimals with a point in any locale. 1234.5678f prints as
    // 1234.567749 because that is the nearest float.
    EXPECT_EQ(ReadBytes(path),
              "#Tavelo datafile\n#Fileformat version\n1\n#No. of averages\n4\n#Sequence order\n16\n"
              "#Sampling frequency\n44100\n#Bits per sample, recording\n24\n#Bits per sample, playing\n16\n"
              "#Maximum recording level\n-3\n#Channel\n5\n#Comments (one line)\n[hello]\n#End of header#\n"
              "1.000000\n-2.500000\n0.250000\n1234.567749\n");

    CChannelInfo back;
    back.SetDefaults();
    CChannelInfo::SetText(back.comment, "caller's");
    std::vector<float> got;
    CString comment;
    bool readOk = false;
    {
        const CommaLocale locale;
        readOk = CMeasFileIO::Instance().ReadFile(path.c_str(), got, 0, back, comment);
    }
    ASSERT_TRUE(readOk);
    ASSERT_EQ(got.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(got[i], samples[i], 5e-7 * (1 + std::fabs(samples[i])));
    EXPECT_EQ(back.averages, 4);
    EXPECT_EQ(back.sequenceOrder, 16);
    EXPECT_EQ(back.channelIndex, 5);
    EXPECT_EQ(back.inputBits, 24);
    EXPECT_EQ(back.outputBits, 16);
    EXPECT_EQ(back.samplingFrequency, 44100.0f);
    EXPECT_EQ(back.maxRecordingLevel, -3.0f);
    EXPECT_EQ(back.sourceKind, 1);
    EXPECT_EQ(back.length, 4);
    EXPECT_EQ(comment, "hello");
    // The file's comment goes only into the CString. The record's own comment field stays as the
    // caller set it.
    EXPECT_EQ(back.GetComment(), "caller's");
    // The skip comes after every check, so the C-locale results are still asserted even when no
    // comma locale exists.
    if (!comma)
        GTEST_SKIP() << "no locale with a decimal comma could be made: only the C locale was checked";
}

TEST(MeasFileIO, TextFilesWithCrLfAndDamagedHeaders)
{
    const std::string dir = meastest::Folder("texthdr");
    const std::string header =
        "#Tavelo datafile\n#Fileformat version\n1\n#No. of averages\n2\n#Sequence order\n10\n#Sampling frequency\n"
        "48000\n#Bits per sample, recording\n16\n#Bits per sample, playing\n16\n#Maximum recording level\n-6\n"
        "#Channel\n0\n#Comments (one line)\n[c]\n#End of header#\n";
    std::string crlf;
    // Every newline becomes CRLF, in the header lines and the data lines alike, and the reader
    // must still parse both.
    for (char c : header + "0.5\n-0.25\n")
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    WriteBytes(dir + "/crlf.tvt", crlf);
    ReadResult r = read(dir + "/crlf.tvt");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.samples, (std::vector<float>{0.5f, -0.25f}));
    EXPECT_EQ(r.comment, "c");
    EXPECT_EQ(r.record.sequenceOrder, 10);

    std::string blank = header;
    // The first 16 characters are exactly the signature line without its newline. The replacement
    // adds a trailing space before the newline, so the signature no longer matches exactly.
    blank.replace(0, 16, "#Tavelo datafile ");
    std::string v2 = header;
    // Changing only the version number gives the version message rather than the corrupt-file
    // message.
    v2.replace(v2.find("version\n1"), 9, "version\n2");
    const std::pair<std::string, std::string> cases[] = {
        {blank, "The file %s is either corrupt or not a Tavelo Ascii file"},
        {"1.0\n2.0\n", "The file %s is either corrupt or not a Tavelo Ascii file"},
        {v2, "The file %s is not the correct version of a Tavelo Ascii file"},
    };
    int i = 0;
    for (const auto& [bytes, message] : cases)
        expectRefused(dir + "/bad" + std::to_string(i++) + ".tvt", bytes, message.c_str());
}

// Damaged data and sampling frequencies that no measurement has: each file is refused with the
// reader's corrupt-file message and the caller's samples, record and comment stay as they were.
TEST(MeasFileIO, ImplausibleRatesAndDamagedTextDataAreRefused)
{
    const std::string dir = meastest::Folder("rates");
    auto text = [](const std::string& rate, const std::string& data) {
        return "#Tavelo datafile\n#Fileformat version\n1\n#No. of averages\n2\n#Sequence order\n2\n"
               "#Sampling frequency\n" + rate + "\n#Bits per sample, recording\n16\n#Bits per sample, playing\n16\n"
               "#Maximum recording level\n-6\n#Channel\n0\n#Comments (one line)\n[c]\n#End of header#\n" + data;
    };
    // Offset 180 holds the sampling frequency, so only the rate differs from an otherwise valid
    // file.
    auto binary = [](float rate) {
        std::string f = writtenHeader(2) + floats({0.5f, -0.5f});
        f.replace(180, 4, F32(rate));
        return f;
    };
    // This is the older layout: signature, version 1, averages, order, rate, input bits, output
    // bits, level, channel, comment length 0, a nul byte, and one sample.
    auto older = [](uint32_t rate) {
        return "TAVL" + U32(1) + U32(3) + U32(1) + U32(rate) + U32(16) + U32(16) + U32(0) + U32(0) + U32(0) +
               std::string(1, '\0') + F32(0.5f);
    };
    const char* ascii = "The file %s is either corrupt or not a Tavelo Ascii file";
    const char* tvx = "The file %s is either corrupt or not a Tavelo Binary file";
    const char* v1 = "An error occured in reading the file %s";
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    // The text reader parses in the C locale, so "1,5" is damage, as is a word among the numbers.
    // Rates that are NaN, infinite, zero, negative or enormous are refused in all three formats.
    const Case cases[] = {
        {"comma.tvt", text("48000", "0.5\n1,5\n0.25\n"), ascii},
        {"word.tvt", text("48000", "0.5\n-0.25\nend\n"), ascii},
        {"nan.tvt", text("nan", "0.5\n"), ascii},
        {"inf.tvt", text("inf", "0.5\n"), ascii},
        {"zero.tvt", text("0", "0.5\n"), ascii},
        {"negative.tvt", text("-48000", "0.5\n"), ascii},
        {"absurd.tvt", text("1e300", "0.5\n"), ascii},
        {"nan.tvx", binary(std::numeric_limits<float>::quiet_NaN()), tvx},
        {"inf.tvx", binary(inf), tvx},
        {"zero.tvx", binary(0.0f), tvx},
        {"negative.tvx", binary(-48000.0f), tvx},
        {"absurd.tvx", binary(1e30f), tvx},
        {"zero_v1.tvx", older(0), v1},
        {"negative_v1.tvx", older(static_cast<uint32_t>(-48000)), v1},
    };
    for (const Case& c : cases)
        expectRefused(dir + "/" + c.name, c.bytes, c.message);

    // The same files with sound rates and data load; blank lines after the data are no damage.
    struct Good {
        const char* name;
        std::string bytes;
        std::vector<float> samples;
    };
    // Trailing blank lines, including a CRLF one, are accepted after the data. A rate of 1 is
    // still plausible, and so is 10e6 in the binary format.
    const Good good[] = {
        {"good.tvt", text("48000", "0.5\n-0.25\n\n\r\n\n"), {0.5f, -0.25f}},
        {"low.tvt", text("1", "0.5\n-0.25\n"), {0.5f, -0.25f}},
        {"top.tvx", binary(10e6f), {0.5f, -0.5f}},
    };
    for (const Good& g : good) {
        WriteBytes(dir + "/" + g.name, g.bytes);
        ReadResult r = read(dir + "/" + g.name);
        ASSERT_TRUE(r.ok) << g.name;
        EXPECT_EQ(r.samples, g.samples) << g.name;
    }
}

TEST(MeasFileIO, OlderBinaryVersion)
{
    const std::string dir = meastest::Folder("older");
    auto v1 = [](uint32_t version, uint32_t order, uint32_t commentLength, const std::string& comment, size_t samples) {
        // The level of -12 is stored as its two's-complement 32-bit pattern. The comment is
        // followed by one nul byte and then the samples.
        std::string f = "TAVL" + U32(version) + U32(3) + U32(order) + U32(44100) + U32(16) + U32(24) +
                        U32(static_cast<uint32_t>(-12)) + U32(1) + U32(commentLength) + comment + std::string(1, '\0');
        for (size_t i = 0; i < samples; ++i)
            f += F32(static_cast<float>(i) * 0.5f);
        return f;
    };
    // Order 10 with 1023 samples loads; the same file with 1000 samples is refused below. The last
    // sample is 1022 × 0.5 = 511.
    WriteBytes(dir + "/order10.tvx", v1(1, 10, 3, "abc", 1023));
    ReadResult r = read(dir + "/order10.tvx");
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.samples.size(), 1023u);
    EXPECT_EQ(r.samples[1022], 511.0f);
    EXPECT_EQ(r.record.sourceKind, 0);
    EXPECT_EQ(r.record.averages, 3);
    EXPECT_EQ(r.record.sequenceOrder, 10);
    EXPECT_EQ(r.record.samplingFrequency, 44100.0f);
    EXPECT_EQ(r.record.inputBits, 16);
    EXPECT_EQ(r.record.outputBits, 24);
    EXPECT_EQ(r.record.maxRecordingLevel, -12.0f);
    EXPECT_EQ(r.record.channelIndex, 1);
    EXPECT_EQ(r.record.length, 1023);
    EXPECT_EQ(r.comment, "abc");

    // The refused cases are: version 2; a file without the signature; a sample count that does not
    // fit the order; a comment length of 0x7FFFFFF0, far past the file; and order 40 with only 10
    // samples.
    const std::pair<std::string, const char*> bad[] = {
        {v1(2, 10, 3, "abc", 1023), "The file %s is not the correct version of a Tavelo binary file"},
        {"RIFF" + std::string(60, 'x'), "The file %s is not a Tavelo binary file"},
        {v1(1, 10, 3, "abc", 1000), "An error occured in reading the file %s"},
        {v1(1, 10, 0x7FFFFFF0u, "abc", 1023), "An error occured in reading the file %s"},
        {v1(1, 40, 3, "abc", 10), "An error occured in reading the file %s"},
    };
    int i = 0;
    for (const auto& [bytes, message] : bad)
        expectRefused(dir + "/bad" + std::to_string(i++) + ".tvx", bytes, message);
}

TEST(MeasFileIO, ChannelCountOfFilesOtherThanWav)
{
    // Only a Norsonic export naming a second channel counts two (see the foreign-format tests).
    EXPECT_EQ(CMeasFileIO::Instance().GetChannelCountOfFile("/x/a.txt"), 1);
    EXPECT_EQ(CMeasFileIO::Instance().GetChannelCountOfFile("/x/a.tvx"), 1);
    // A wav file that does not exist still counts one channel rather than reporting an error.
    EXPECT_EQ(CMeasFileIO::Instance().GetChannelCountOfFile("/x/missing.wav"), 1);
}

// Samples that are not finite numbers, at the start, in the middle and at the end of each kind
// of file: every one is refused with its reader's corrupt-file message and nothing is loaded.
// A number list has no message of its own (the loading measurement reports it); it is refused
// as well, also when text follows its numbers.
TEST(MeasFileIO, SamplesThatAreNotFiniteNumbersRefuseTheFile)
{
    const std::string dir = meastest::Folder("nonfinite");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* name;
        float value;
        const char* text;
    } values[] = {{"nan", nan, "nan"}, {"inf", inf, "inf"}, {"minusinf", -inf, "-inf"}};

    auto tvt = [](const std::string& data) {
        return "#Tavelo datafile\n#Fileformat version\n1\n#No. of averages\n1\n#Sequence order\n2\n"
               "#Sampling frequency\n48000\n#Bits per sample, recording\n16\n#Bits per sample, playing\n16\n"
               "#Maximum recording level\n0\n#Channel\n0\n#Comments (one line)\n[c]\n#End of header#\n" + data;
    };
    auto older = [](const std::string& samples) {
        return "TAVL" + U32(1) + U32(1) + U32(2) + U32(48000) + U32(16) + U32(16) + U32(0) + U32(0) + U32(0) +
               std::string(1, '\0') + samples;
    };
    // The layout is signature, kind 1, interval 1000/48000, count 3, the samples, and then 80 + 60
    // + 726 zero bytes after them.
    auto tim = [](const std::string& samples) {
        return U32(0xFFFFABCDu) + meastest::U16(1) + F32(1000.0f / 48000.0f) + U32(3) + samples +
               std::string(80 + 60 + 726, '\0');
    };
    const char* ascii = "The file %s is either corrupt or not a Tavelo Ascii file";
    const char* tvx = "The file %s is either corrupt or not a Tavelo Binary file";
    const char* v1 = "An error occured in reading the file %s";

    for (const auto& v : values) {
        for (int at = 0; at < 3; ++at) {
            // Position `at` (0, 1 or 2) takes the bad value. The same three values are written in
            // every format, as binary floats and as text words.
            std::vector<float> s = {0.5f, -0.25f, 0.125f};
            std::vector<std::string> words = {"0.5", "-0.25", "0.125"};
            s[static_cast<size_t>(at)] = v.value;
            words[static_cast<size_t>(at)] = v.text;
            std::string bin;
            for (float x : s)
                bin += F32(x);
            const std::string lines = words[0] + "\n" + words[1] + "\n" + words[2] + "\n";
            const std::string stem = dir + "/" + v.name + std::to_string(at);
            expectRefused(stem + ".tvt", tvt(lines), ascii);
            expectRefused(stem + ".tvx", writtenHeader(3) + bin, tvx);
            expectRefused(stem + "_v1.tvx", older(bin), v1);
            // The last two samples of this layout lie in bytes that writtenHeader-style headers
            // never use. Its reader reports only "File error" and does not name the path.
            expectRefused(stem + ".tim", tim(bin), "File error");

            WriteBytes(stem + ".txt", words[0] + " " + words[1] + " " + words[2] + "\n");
            // This absorbs any box the number-list reader might ask for. No count is checked,
            // because such a list has no message of its own.
            QueuedPrompts prompts;
            EXPECT_FALSE(read(stem + ".txt").ok) << stem;
        }
    }

    // A list that stops at text is only part of a measurement; one that runs to the end loads.
    WriteBytes(dir + "/text.txt", "1 2 3 x\n");
    EXPECT_FALSE(read(dir + "/text.txt").ok);
    // 1e999 overflows the float range, so the list is refused rather than taken as infinity.
    WriteBytes(dir + "/overflow.txt", "1 2 1e999\n");
    EXPECT_FALSE(read(dir + "/overflow.txt").ok);
    // A trailing empty line after the numbers is not damage, so the list loads all three values.
    WriteBytes(dir + "/three.txt", "1 2 3\n\n");
    const ReadResult three = read(dir + "/three.txt");
    ASSERT_TRUE(three.ok);
    EXPECT_EQ(three.samples, (std::vector<float>{1, 2, 3}));
}
