// Damaged input for every measurement-file reader: each valid seed file cut at every length and
// mutated at random (fixed seeds, so failures repeat), plus random bytes behind valid magics.
// Every read must end without a crash, allocate nothing out of proportion to the file, and
// either succeed with a consistent result or fail with a report and the caller's data intact.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <random>

#include "core/CColumnDataFile.h"
#include "core/CMeasFileIO.h"
#include "core/MeasFileTestSupport.h"
#include "core/ReadOlderMeasurementFile.h"
#include "core/EngineErrorSink.h"
#include "core/WaveFileReader.h"
#include "platform/PromptService.h"

// The largest single allocation while tracking is on.
namespace {
// Only allocations made between turning this on and off count, which keeps gtest's own allocations
// out of the measurement.
std::atomic<bool> tracking{false};
std::atomic<size_t> largest{0};
void note(size_t n)
{
    if (tracking.load(std::memory_order_relaxed)) {
        size_t seen = largest.load(std::memory_order_relaxed);
        // compare_exchange_weak reloads `seen` on failure. The loop ends once this size is stored
        // or a larger one already is, so `largest` only ever grows.
        while (n > seen && !largest.compare_exchange_weak(seen, n)) {
        }
    }
}
void* allocate(size_t n)
{
    note(n);
    // malloc(0) may return null. Asking for 1 byte keeps a null result meaning out of memory only.
    void* p = std::malloc(n ? n : 1);
    if (!p)
        throw std::bad_alloc();
    return p;
}
}  // namespace

// These replacements route every plain new and new[] in the test program through note(). Every
// delete form, sized ones included, must free with std::free because the memory comes from malloc.
void* operator new(size_t n) { return allocate(n); }
void* operator new[](size_t n) { return allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

using meastest::F32;
using meastest::U16;
using meastest::U32;

namespace {

// Readers hold fixed buffers of their own (text blocks, conversion blocks) besides what a file
// needs; anything beyond this plus a multiple of the file comes from trusting a stored size.
constexpr size_t kFixedAllowance = 1 << 20;
// Bound example: a 940-byte file may cause a single allocation of at most 1,048,576 + 64 × 940 =
// 1,108,736 bytes.
constexpr size_t kPerFileByte = 64;

struct Seed {
    std::string name;   // with the extension that picks the reader
    std::string bytes;
    // Mutation overwrites 4 bytes at these offsets with hostile 32-bit values, but only where the
    // whole 4 bytes fit in the file.
    std::vector<size_t> fields;   // offsets of stored sizes, counts and offsets worth hitting
};

std::string recordBytes(const CChannelInfo& r)
{
    uint8_t b[CChannelInfo::kRecordBytes];
    r.ToBytes(b);
    return std::string(reinterpret_cast<char*>(b), sizeof b);
}

std::vector<Seed> seeds()
{
    std::vector<Seed> s;
    CChannelInfo r;
    r.SetMagic();
    r.version = 4;
    r.length = 16;
    r.dataOffset = 928;
    std::string samples;
    for (int i = 0; i < 16; ++i)
        samples += F32(static_cast<float>(i) - 7.5f);
    // The fields are version (4), length (184) and data offset (868). The 16 samples run from -7.5
    // to 7.5.
    s.push_back({"v4.tvx", recordBytes(r) + samples, {4, 184, 868}});

    std::string v3 = recordBytes(r).substr(0, 872);
    v3.replace(4, 4, U32(3));
    s.push_back({"v3.tvx", v3 + samples, {4, 184}});

    std::string v1 = "TAVL" + U32(1) + U32(2) + U32(4) + U32(48000) + U32(16) + U32(16) + U32(0) + U32(0) + U32(2) +
                     std::string("ab\0", 3) + samples.substr(0, 60);
    // The offsets are version (4), order (12) and comment length (36). Order 4 goes with 15
    // samples (60 bytes), after the comment "ab" and its nul byte.
    s.push_back({"v1.tvx", v1, {4, 12, 36}});

    std::string text = "#Tavelo datafile\n#Fileformat version\n1\n#No. of averages\n1\n#Sequence order\n4\n"
                       "#Sampling frequency\n48000\n#Bits per sample, recording\n16\n#Bits per sample, playing\n16\n"
                       "#Maximum recording level\n0\n#Channel\n0\n#Comments (one line)\n[x]\n#End of header#\n";
    for (int i = 0; i < 10; ++i)
        text += std::to_string(i * 0.25 - 1) + "\n";
    s.push_back({"text.tvt", text, {}});

    CChannelInfo left = r;
    CChannelInfo right = r;
    right.channelIndex = 1;
    std::string conv;
    for (int i = 0; i < 100; ++i)
        conv += meastest::F64(1.0);
    std::string data;
    for (int i = 0; i < 16; ++i)
        data += U16(static_cast<uint16_t>(i * 1000));
    const std::string wav =
        meastest::Riff(meastest::Chunk("fmt ", meastest::FmtBody(2, 48000, 16)) +
                       meastest::Chunk("TAVL", recordBytes(left)) + meastest::Chunk("TAVL", recordBytes(right)) +
                       meastest::Chunk("TAVC", conv) + meastest::Chunk("data", data));
    // RIFF size, fmt size, channels, block align, bits, chunk sizes, data size.
    const size_t tavc = 12 + 24 + 2 * 936;
    s.push_back({"program.wav", wav, {4, 16, 22, 32, 34, 40, 40 + 936, tavc + 4, tavc + 808}});
    // TIM: signature, kind, interval, N, samples, title, comment, setup block.
    std::string tim = U32(0xFFFFABCDu) + U16(1) + F32(0.02f) + U32(16) + samples + std::string(80 + 60 + 726, '\0');
    // The offsets are signature (0), interval (6) and sample count (10).
    s.push_back({"analyser.tim", tim, {0, 6, 10}});
    // This is a CRLF export naming a second channel, with rows of a time followed by three values.
    std::string norsonic = "Norsonic export\r\nChannel 2: Pa\r\n\"Time\",\"Ch1\"\r\nu\r\nv\r\n";
    for (int i = 0; i < 8; ++i)
        norsonic += " " + std::to_string(i * 1e-4) + "," + std::to_string(i) + ",0," + std::to_string(-i) + "\r\n";
    s.push_back({"export.txt", norsonic, {}});
    s.push_back({"numbers.txt", "1 2 3.5 -4e2\n5\t6\n", {}});
    s.push_back({"plain16.wav", meastest::ReadBytes(TAVELO_TEST_DATA "/core/plain16_stereo.wav"), {4, 16, 22, 32, 34, 40}});
    s.push_back({"plain24.wav", meastest::ReadBytes(TAVELO_TEST_DATA "/core/plain24_stereo.wav"), {4, 16, 22, 32, 34, 40}});
    return s;
}

class Fuzz {
public:
    // Each instance writes its files into its own folder, so the cut, mutation and random runs do
    // not overwrite one another.
    explicit Fuzz(const char* folder) : dir_(meastest::Folder(folder)) {}

    // Reads the bytes through every reader that takes them and checks the outcome.
    void run(const std::string& name, const std::string& bytes)
    {
        const std::string path = dir_ + "/" + name;
        meastest::WriteBytes(path, bytes);
        // The bound scales with the file, so trusting a stored size instead of the real file size
        // is what breaks it.
        const size_t bound = kFixedAllowance + kPerFileByte * bytes.size();

        // Both channels are read, so second-channel paths such as the stereo wav seeds are
        // exercised as well.
        for (int channel : {0, 1}) {
            QueuedPrompts prompts;
            EngineErrorSink::Clear();
            std::vector<float> samples{123.0f};
            CChannelInfo record;
            record.SetDefaults();
            const std::string before = recordBytes(record);
            CString comment = "unchanged";
            // This is reset before tracking turns on, so each read is measured alone.
            largest = 0;
            tracking = true;
            const bool ok = CMeasFileIO::Instance().ReadFile(path.c_str(), samples, channel, record, comment);
            tracking = false;
            ++runs_;
            EXPECT_LE(largest.load(), bound) << name << " (" << bytes.size() << " bytes), channel " << channel;
            if (ok) {
                ++successes_;
                // The 123.0f sentinel stays in front of the appended samples, so a consistent read
                // has exactly one more sample than the record's length.
                EXPECT_EQ(samples.size(), static_cast<size_t>(record.length) + 1) << name;
                // At most 8 samples per file byte are allowed, plus the sentinel.
                EXPECT_LE(samples.size(), 8 * bytes.size() + 1) << name;
            } else {
                // Text columns fail quietly: the loading that asked for them reports.
                if (name.size() < 4 || name.compare(name.size() - 4, 4, ".txt") != 0) {
                    EXPECT_TRUE(!prompts.asked().empty() || !EngineErrorSink::Last().IsEmpty())
                        << name << ": a failure without any report";
                }
                EXPECT_EQ(samples, std::vector<float>{123.0f}) << name;
                EXPECT_EQ(recordBytes(record), before) << name;
                EXPECT_EQ(comment, "unchanged") << name;
            }
        }

        // The lower readers on their own.
        QueuedPrompts quiet;
        tracking = true;
        largest = 0;
        PcmWaveFormat format;
        std::vector<CChannelInfo> records;
        // A 0 result means success here. Only then are the size from the second call and the count
        // of records checked against what the file can hold.
        if (ReadWaveFile(2, path.c_str(), &format, &records) == 0) {
            EXPECT_LE(static_cast<uint64_t>(ReadWaveFile(6, "", nullptr, nullptr)), bytes.size()) << name;
            EXPECT_LE(records.size() * CChannelInfo::kRecordBytes, bytes.size() + CChannelInfo::kRecordBytes) << name;
        }
        ReadWaveFile(4, "", nullptr, nullptr);
        mlib::M<double> fmt, data;
        CString text;
        double fs = 0;
        if (ReadOlderMeasurementFile(path.c_str(), fmt, text, fs, data) == kOlderFileRead) {
            // Older-format data may have at most one value per two file bytes, plus one.
            EXPECT_LE(static_cast<size_t>(data.numel()), bytes.size() / 2 + 1) << name;
        }
        const int channels = CMeasFileIO::Instance().GetChannelCountOfFile(path.c_str());
        CChannelInfo mono;
        CMeasFileIO::Instance().ReadMonoWav16(path.c_str(), mono);
        // Multi-channel reading is tried only for plausible counts, so a damaged count cannot
        // request thousands of channel buffers.
        if (channels > 1 && channels <= 24) {
            std::vector<std::vector<float>> all;
            std::vector<CChannelInfo> allRecords(static_cast<size_t>(channels));
            if (CMeasFileIO::Instance().ReadSoundFileChannels(path.c_str(), all, allRecords)) {
                for (const auto& c : all)
                    EXPECT_LE(c.size(), 8 * bytes.size()) << name;
            }
        }
        // Column data into a plot without a chart, and as a multiple-window file.
        CColumnDataFile columns;
        columns.SetFileName(path.c_str());
        // A null view and window exercise the column parser without any chart.
        columns.ReadIntoView(nullptr, "x");
        columns.SetFileName(path.c_str());
        if (columns.IsMultipleWindowsFile())
            columns.ReadMultipleWindows({{"W", {nullptr}}}, "x");
        CMeasFileIO::Instance().FreeBuffers();
        tracking = false;
        EXPECT_LE(largest.load(), bound) << name << " (" << bytes.size() << " bytes), lower readers";
    }

    int runs() const { return runs_; }
    int successes() const { return successes_; }

private:
    std::string dir_;
    int runs_ = 0;
    int successes_ = 0;
};

}  // namespace

TEST(MeasFileReadersFuzz, EveryCutOfEveryValidFile)
{
    Fuzz fuzz("fuzz_cut");
    for (const Seed& seed : seeds()) {
        const size_t n = seed.bytes.size();
        // Every length up to 1100 covers every header cut. Past that, a step of 7 keeps the long
        // wav seeds affordable.
        for (size_t len = 0; len <= n; len += (len < 1100 ? 1 : 7))
            fuzz.run("cut" + std::to_string(len) + seed.name, seed.bytes.substr(0, len));
        // The whole seed is read even when stepping by 7 jumps over its exact length.
        fuzz.run("whole" + seed.name, seed.bytes);
        // Stops at the first seed with a failure, so one broken reader does not flood the output.
        if (HasFailure())
            return;
    }
    // There are more successes than the whole valid seeds before 7; each of these must load.
    EXPECT_GT(fuzz.successes(), 7);   // the whole seeds, at least, read
    std::printf("%d reads, %d succeeded\n", fuzz.runs(), fuzz.successes());
}

TEST(MeasFileReadersFuzz, RandomMutationsOfStoredSizesAndBytes)
{
    Fuzz fuzz("fuzz_mutate");
    // A fixed seed makes every mutation repeat from run to run.
    std::mt19937 gen(20261212);
    const uint32_t interesting[] = {0, 1, 2, 3, 4, 16, 18, 31, 32, 40, 100, 800, 871, 872, 928, 929, 2000,
                                    65535, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 0xFFFFFFF0u, 1000000000u};
    for (const Seed& seed : seeds()) {
        for (int k = 0; k < 150; ++k) {
            std::string bytes = seed.bytes;
            const int edits = 1 + static_cast<int>(gen() % 4);
            for (int e = 0; e < edits; ++e) {
                if (!seed.fields.empty() && gen() % 2) {
                    const size_t at = seed.fields[gen() % seed.fields.size()];
                    // Two thirds of field edits use a boundary value, including the header sizes
                    // 872 and 928. The rest use the file size shifted by -32 to +31.
                    const uint32_t v = gen() % 3 ? interesting[gen() % std::size(interesting)]
                                                 : static_cast<uint32_t>(bytes.size() + gen() % 64 - 32);
                    if (at + 4 <= bytes.size())
                        bytes.replace(at, 4, U32(v));
                } else if (!bytes.empty()) {
                    bytes[gen() % bytes.size()] = static_cast<char>(gen());
                }
            }
            // One run in four also truncates the mutated bytes at a random length.
            if (gen() % 4 == 0 && !bytes.empty())
                bytes.resize(gen() % bytes.size());
            fuzz.run("m" + std::to_string(k) + seed.name, bytes);
        }
        if (HasFailure())
            return;
    }
}

TEST(MeasFileReadersFuzz, RandomBytesBehindValidMagics)
{
    Fuzz fuzz("fuzz_random");
    std::mt19937 gen(7);
    // Each prefix passes a reader's first check, so the random tail reaches deeper parsing. The
    // empty prefix with a wav name tests pure noise.
    const std::string prefixes[] = {"TAVL" + U32(4), "TAVL" + U32(3), "TAVL" + U32(1), "#Tavelo datafile\n",
                                    "RIFF" + U32(5000) + "WAVEfmt " + U32(16), "", U32(0xFFFFABCDu),
                                    "Norsonic\n", "[MultipleWindowsVersion]\t1\n"};
    const char* names[] = {"r.tvx", "r.tvx", "r.tvx", "r.tvt", "r.wav", "r.wav", "r.tim", "r.txt", "r.txt"};
    for (size_t p = 0; p < std::size(prefixes); ++p) {
        for (int k = 0; k < 60; ++k) {
            std::string bytes = prefixes[p];
            const size_t n = gen() % 3000;
            for (size_t i = 0; i < n; ++i)
                bytes.push_back(static_cast<char>(gen()));
            fuzz.run(std::to_string(k) + names[p], bytes);
        }
    }
}
