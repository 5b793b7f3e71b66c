/*
 * Writes a WAV file in three calls through WriteWaveFile: mode 1 writes the RIFF header, the
 * 16-byte format chunk, the optional TAVL and TAVC chunks and an empty data chunk header; mode 3
 * appends sample bytes; mode 4 fills in the sizes and commits. All three modes share one
 * WriterState, so only one file is written at a time, and a new mode 1 drops any unfinished one.
 * Sizes written as zero at creation are patched at the finish, at the data size offset remembered
 * when the file was created.
 */
#include "core/WaveFileWriter.h"

#include <cstring>
#include <memory>
#include <vector>

#include "core/ChannelScaleTable.h"
#include "core/LittleEndian.h"
#include "core/EngineErrorSink.h"
#include "platform/AtomicFile.h"
#include "platform/StoredPath.h"

namespace {

// Lives from mode 1 until mode 4 or a failure; a null file pointer means no file is being written,
// and modes 3 and 4 check that first.
struct WriterState {
    std::unique_ptr<AtomicFile> file;
    std::streamoff dataSizeAt = 0;   // where the data chunk's size goes
    // Sample bytes appended so far, not counting a pad byte; this becomes the data chunk's size.
    uint64_t dataBytes = 0;
    bool failed = false;             // an append failed: the file is discarded at the finish
};

// Function-local static, built on first use and shared by every mode.
WriterState& writer()
{
    static WriterState s;
    return s;
}

void fail(const CString& text)
{
    EngineErrorSink::Report(text);
    writer() = WriterState{};   // drops the temporary file
}

bool put(std::ofstream& out, const uint8_t* bytes, size_t n)
{
    out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(n));
    return out.good();
}

bool putChunkHeader(std::ofstream& out, const char id[4], uint32_t size)
{
    uint8_t h[8];
    std::memcpy(h, id, 4);
    le::PutU32(h + 4, size);
    return put(out, h, 8);
}

int create(const CString& path, const PcmWaveFormat* format, const CChannelInfo* records, int recordCount)
{
    // Resetting first drops any file left by an unfinished write before the new one is opened.
    writer() = WriterState{};
    if (!format) {
        EngineErrorSink::Report("Cannot write wave format data!");
        return 1;
    }
    auto file = std::make_unique<AtomicFile>(StoredPath::Resolve(path.str()));
    if (!file->ok()) {
        CString text;
        text.Format("Couldn't open %s for writing.\nThe path is probably incorrect.", path.c_str());
        EngineErrorSink::Report(text);
        return 1;
    }
    std::ofstream& out = file->stream();
    // The stream reference stays valid after the move, because only the owning pointer moves and
    // the AtomicFile itself does not.
    writer().file = std::move(file);

    uint8_t riff[12];
    std::memcpy(riff, "RIFF", 4);
    le::PutU32(riff + 4, 0);   // set when the file is finished
    std::memcpy(riff + 8, "WAVE", 4);
    if (!put(out, riff, sizeof riff)) {
        fail("Cannot create wave format chunk!");
        return 1;
    }
    if (!putChunkHeader(out, "fmt ", 16)) {
        fail("Cannot create format chunk!");
        return 1;
    }
    uint8_t fmt[16];
    le::PutU16(fmt + 0, format->formatTag);
    le::PutU16(fmt + 2, format->channels);
    le::PutU32(fmt + 4, format->samplesPerSec);
    le::PutU32(fmt + 8, format->avgBytesPerSec);
    le::PutU16(fmt + 12, format->blockAlign);
    le::PutU16(fmt + 14, format->bitsPerSample);
    if (!put(out, fmt, sizeof fmt)) {
        fail("Cannot write wave format data!");
        return 1;
    }

    if (records) {
        // Every channel of the format needs a record: with 2 channels and a recordCount of 1,
        // creation fails before any TAVL chunk is written.
        if (recordCount < format->channels) {
            fail("Cannot create Tavelo Format chunk!");
            return 1;
        }
        uint8_t rec[CChannelInfo::kRecordBytes];
        for (int c = 0; c < format->channels; ++c) {
            if (!putChunkHeader(out, "TAVL", CChannelInfo::kRecordBytes)) {
                fail("Cannot create Tavelo Format chunk!");
                return 1;
            }
            records[c].ToBytes(rec);
            if (!put(out, rec, sizeof rec)) {
                fail("Cannot write Tavelo Format data!");
                return 1;
            }
        }
        if (!putChunkHeader(out, "TAVC", ChannelScaleTable::kSize * 8)) {
            fail("Cannot create Tavelo Conversion Format chunk!");
            return 1;
        }
        // Factors of channels the file does not hold are written as 1, so the file depends
        // only on what it holds.
        uint8_t conv[ChannelScaleTable::kSize * 8];
        for (int c = 0; c < ChannelScaleTable::kSize; ++c)
            le::PutF64(conv + 8 * c, c < format->channels ? ChannelScaleTable::Get(c) : 1.0);
        if (!put(out, conv, sizeof conv)) {
            fail("Cannot write Tavelo Format data!");
            return 1;
        }
    }

    // tellp points at the data chunk's id, and its 4-byte size follows. Without records that is 12
    // + 8 + 16 = 36, so the size goes at offset 40.
    writer().dataSizeAt = static_cast<std::streamoff>(out.tellp()) + 4;
    if (!putChunkHeader(out, "data", 0)) {
        fail("Cannot create data chunk!");
        return 1;
    }
    out.flush();
    if (!out.good()) {
        fail("Unable to write data into file!");
        return 1;
    }
    return 0;
}

int append(const WaveBlock* block)
{
    WriterState& w = writer();
    if (!w.file)
        return 4;
    // A block with a byte count but no data is refused; a block of zero bytes is accepted and
    // writes nothing.
    if (!block || (!block->data && block->bytesRecorded))
        return 4;
    // A RIFF file cannot grow past 4 GiB.
    if (w.dataBytes + block->bytesRecorded > 0xFFFFFFFFull - 4096) {
        // The flag stays set, so finish reports a failure and discards the file even if later
        // appends succeed.
        w.failed = true;
        return 4;
    }
    if (!put(w.file->stream(), static_cast<const uint8_t*>(block->data), block->bytesRecorded)) {
        w.failed = true;
        return 4;
    }
    w.dataBytes += block->bytesRecorded;
    return 0;
}

int finish()
{
    WriterState& w = writer();
    if (!w.file)
        return 1;
    if (w.failed) {
        fail("Cannot ascent out of the data chunk!");
        return 1;
    }
    std::ofstream& out = w.file->stream();
    // RIFF chunks must have an even length. The pad byte is not counted: 1001 sample bytes are
    // stored as 1002 bytes with a data size of 1001.
    if (w.dataBytes & 1) {
        const uint8_t pad = 0;
        if (!put(out, &pad, 1)) {
            fail("Cannot ascent out of the data chunk!");
            return 1;
        }
    }
    const std::streamoff end = out.tellp();
    uint8_t size[4];
    le::PutU32(size, static_cast<uint32_t>(w.dataBytes));
    out.seekp(w.dataSizeAt);
    if (!put(out, size, 4)) {
        fail("Cannot ascent out of the data chunk!");
        return 1;
    }
    // The RIFF size counts everything after its own 8-byte header: a file ending at 1078 gets a
    // size of 1070.
    le::PutU32(size, static_cast<uint32_t>(end - 8));
    out.seekp(4);
    if (!put(out, size, 4)) {
        fail("Cannot ascent out of the RIFF chunk!");
        return 1;
    }
    // Seeks back to the end so the file is committed at its full length.
    out.seekp(end);
    const bool ok = w.file->Commit();
    // The state is reset whether or not the commit succeeded, so a new create can follow either
    // way.
    w = WriterState{};
    if (!ok) {
        EngineErrorSink::Report("Cannot ascent out of the RIFF chunk!");
        return 1;
    }
    return 0;
}

}  // namespace

// The path is used only by mode 1 and the block only by mode 3.
int WriteWaveFile(int mode, const CString& path, const WaveBlock* block, const PcmWaveFormat* format,
                  const CChannelInfo* records, int recordCount)
{
    switch (mode) {
    case 1: return create(path, format, records, recordCount);
    case 3: return append(block);
    case 4: return finish();
    default: return 0;
    }
}
