#include "core/WaveFileReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "core/ChannelScaleTable.h"
#include "core/LittleEndian.h"
#include "core/EngineErrorSink.h"
#include "core/PlausibleSamplingFrequency.h"
#include "platform/StoredPath.h"

namespace {

struct Chunk {
    char id[4];
    uint64_t dataAt;      // file offset of the chunk's contents
    uint32_t size;        // as the header says
    uint64_t available;   // bytes of it the file really holds
};

struct ReaderState {
    std::FILE* file = nullptr;
    uint64_t bytesLeft = 0;
};

ReaderState& reader()
{
    static ReaderState s;
    return s;
}

void closeReader()
{
    ReaderState& r = reader();
    if (r.file)
        std::fclose(r.file);
    r = ReaderState{};
}

long long fail(const char* text)
{
    EngineErrorSink::Report(text);
    closeReader();
    return 1;
}

bool readAt(std::FILE* f, uint64_t at, void* out, size_t n)
{
    if (::fseeko(f, static_cast<off_t>(at), SEEK_SET) != 0)
        return false;
    return std::fread(out, 1, n, f) == n;
}

// A real file holds a few dozen chunks; the cap keeps a crafted file of empty chunks from
// making the list several times the file's size.
constexpr size_t kMaxChunks = 131072;

// The chunks of the form, in file order, up to the end of the RIFF chunk or the file,
// whichever comes first.
std::vector<Chunk> listChunks(std::FILE* f, uint64_t formEnd)
{
    std::vector<Chunk> chunks;
    uint64_t pos = 12;
    while (pos + 8 <= formEnd && chunks.size() < kMaxChunks) {
        uint8_t h[8];
        if (!readAt(f, pos, h, 8))
            break;
        Chunk c{};
        std::memcpy(c.id, h, 4);
        c.size = le::GetU32(h + 4);
        c.dataAt = pos + 8;
        c.available = c.dataAt + c.size <= formEnd ? c.size : formEnd - c.dataAt;
        chunks.push_back(c);
        pos = c.dataAt + c.size + (c.size & 1);
    }
    return chunks;
}

// The index of the first chunk with that id at or after from; -1 when none.
int findChunk(const std::vector<Chunk>& chunks, size_t from, const char* id)
{
    for (size_t i = from; i < chunks.size(); ++i)
        if (std::memcmp(chunks[i].id, id, 4) == 0)
            return static_cast<int>(i);
    return -1;
}

long long open(const CString& path, PcmWaveFormat* format, std::vector<CChannelInfo>* records)
{
    closeReader();
    std::FILE* f = std::fopen(StoredPath::Resolve(path.str()).c_str(), "rb");
    if (!f) {
        CString text;
        text.Format("Can't read file '%s'", path.c_str());
        EngineErrorSink::Report(text);
        return 1;
    }
    reader().file = f;

    uint64_t fileSize = 0;
    if (::fseeko(f, 0, SEEK_END) == 0) {
        const off_t end = ::ftello(f);
        fileSize = end > 0 ? static_cast<uint64_t>(end) : 0;
    }
    uint8_t riff[12];
    if (!readAt(f, 0, riff, sizeof riff))
        return fail("Can't read file!");
    if (std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
        return fail("Bad Wave Format!");
    // Chunks end with the RIFF chunk or the file, whichever comes first; a RIFF size too small
    // to hold the form type (left unset by a writer that never finished) means the file.
    const uint64_t riffEnd = 8ull + le::GetU32(riff + 4);
    const std::vector<Chunk> chunks = listChunks(f, riffEnd >= 12 && riffEnd < fileSize ? riffEnd : fileSize);

    // Format: 16 bytes, or 18 with the extra-size field; whatever follows is not needed.
    const int fmtAt = findChunk(chunks, 0, "fmt ");
    if (fmtAt < 0)
        return fail("Bad Riff Format!");
    const Chunk& fc = chunks[static_cast<size_t>(fmtAt)];
    const size_t fmtBytes = fc.size < 18 ? fc.size : 18;
    uint8_t fb[18] = {};
    if (fmtBytes < 16 || fc.available < fmtBytes || !readAt(f, fc.dataAt, fb, fmtBytes))
        return fail("Bad Riff Format!");
    PcmWaveFormat fmt;
    fmt.formatTag = le::GetU16(fb + 0);
    fmt.channels = le::GetU16(fb + 2);
    fmt.samplesPerSec = le::GetU32(fb + 4);
    fmt.avgBytesPerSec = le::GetU32(fb + 8);
    fmt.blockAlign = le::GetU16(fb + 12);
    fmt.bitsPerSample = le::GetU16(fb + 14);
    fmt.cbSize = fmtBytes >= 18 ? le::GetU16(fb + 16) : 0;
    if (fmt.channels == 0 || !IsPlausibleSamplingFrequency(fmt.samplesPerSec))
        return fail("Bad Wave Format!");

    // Records and factors are gathered apart and handed over only when the whole header has
    // been read, so a damaged file leaves the caller's records and the factor table as they were.
    std::vector<CChannelInfo> recs = records ? *records : std::vector<CChannelInfo>();
    size_t searchFrom = static_cast<size_t>(fmtAt) + 1;
    for (int ch = 0; ch < fmt.channels; ++ch) {
        if (recs.size() < static_cast<size_t>(ch) + 1)
            recs.resize(static_cast<size_t>(ch) + 1);   // zero records, null identifier
        const int at = findChunk(chunks, searchFrom, "TAVL");
        if (at < 0) {
            searchFrom = 0;
            recs[static_cast<size_t>(ch)].sourceKind = 2;
            break;
        }
        const Chunk& c = chunks[static_cast<size_t>(at)];
        uint8_t rec[CChannelInfo::kRecordBytes];
        if (c.size < CChannelInfo::kRecordBytes || c.available < CChannelInfo::kRecordBytes ||
            !readAt(f, c.dataAt, rec, sizeof rec))
            return fail("Bad Riff Format - Could not read Tavelo Format Chunk!");
        recs[static_cast<size_t>(ch)].FromBytes(rec);
        if (!IsPlausibleSamplingFrequency(recs[static_cast<size_t>(ch)].samplingFrequency))
            return fail("Bad Riff Format - Could not read Tavelo Format Chunk!");
        recs[static_cast<size_t>(ch)].sourceKind = 0;
        searchFrom = static_cast<size_t>(at) + 1;
    }

    // Factors of a file without its own "TAVC" chunk are 1, never those of the previous file.
    double factors[ChannelScaleTable::kSize];
    std::fill(std::begin(factors), std::end(factors), 1.0);
    const int convAt = findChunk(chunks, searchFrom, "TAVC");
    if (convAt >= 0) {
        const Chunk& c = chunks[static_cast<size_t>(convAt)];
        uint8_t conv[ChannelScaleTable::kSize * 8];
        if (c.size < sizeof conv || c.available < sizeof conv || !readAt(f, c.dataAt, conv, sizeof conv))
            return fail("Cannot read file(TAVC chunk corrupt)");
        // The largest sample any reader hands on is 2^31 - 1: a factor that overflows there
        // would turn a channel into infinities.
        const double fullScale = 2147483647.0;
        for (int i = 0; i < ChannelScaleTable::kSize; ++i) {
            factors[i] = le::GetF64(conv + 8 * i);
            if (!std::isfinite(factors[i] * fullScale))
                return fail("Cannot read file(TAVC chunk corrupt)");
        }
    }

    const int dataAt = findChunk(chunks, 0, "data");
    if (dataAt < 0)
        return fail("Bad Format in Wave file!");
    const Chunk& dc = chunks[static_cast<size_t>(dataAt)];
    if (dc.available == 0)
        return fail("No wave data!");
    if (::fseeko(f, static_cast<off_t>(dc.dataAt), SEEK_SET) != 0)
        return fail("Cannot read file!");
    reader().bytesLeft = dc.available;
    if (format)
        *format = fmt;
    if (records)
        *records = std::move(recs);
    for (int i = 0; i < ChannelScaleTable::kSize; ++i)
        ChannelScaleTable::Set(i, factors[i]);
    return 0;
}

}  // namespace

long long ReadWaveFile(int mode, const CString& path, PcmWaveFormat* format, std::vector<CChannelInfo>* records)
{
    switch (mode) {
    case 2: return open(path, format, records);
    case 4: closeReader(); return 0;
    case 6: return reader().file ? static_cast<long long>(reader().bytesLeft) : 0;
    default: return 0;
    }
}

size_t ReadWaveData(void* buffer, size_t bytes)
{
    ReaderState& r = reader();
    if (!r.file || !buffer)
        return 0;
    const size_t want = bytes < r.bytesLeft ? bytes : static_cast<size_t>(r.bytesLeft);
    const size_t got = std::fread(buffer, 1, want, r.file);
    r.bytesLeft -= got;
    return got;
}
