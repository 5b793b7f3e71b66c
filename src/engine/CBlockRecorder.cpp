/*
 * Keeps byte-for-byte copies of recorded blocks, each with an integer value, but only while
 * recording is on between Start and Clear. Start fixes the PCM format that WriteChannelAsText
 * later uses to split a stored block into frames and pick out one channel's 16-bit samples.
 */
#include "engine/CBlockRecorder.h"

#include <cstdint>
#include <cstring>

CBlockRecorder::CBlockRecorder()
{
    // Room for 10000 entries up front, so a long run can add blocks without the vector moving its
    // entries; more than that still fits, with reallocation.
    entries_.reserve(10000);
}

void CBlockRecorder::Start(const PcmWaveFormat& format)
{
    Clear();
    format_ = format;
    recording_ = true;
}

void CBlockRecorder::Clear()
{
    for (Entry& e : entries_)
        std::vector<unsigned char>().swap(e.data);
    entries_.clear();
    recording_ = false;
}

bool CBlockRecorder::Add(const void* data, int byteCount, int value)
{
    // A zero-byte block may come with null data and is kept as an empty entry, but a negative
    // count is refused.
    if (!recording_ || byteCount < 0 || (byteCount > 0 && !data))
        return false;
    Entry e;
    const auto* bytes = static_cast<const unsigned char*>(data);
    e.data.assign(bytes, bytes + byteCount);
    e.value = value;
    entries_.push_back(std::move(e));
    return true;
}

int CBlockRecorder::GetValue(int index) const
{
    if (index < 0 || index >= Count())
        return 0;
    return entries_[static_cast<size_t>(index)].value;
}

bool CBlockRecorder::WriteChannelAsText(std::FILE* file, int index, int channel) const
{
    if (!recording_ || !file || index < 0 || index >= Count() || channel < 0 || channel >= format_.channels)
        return false;
    const Entry& e = entries_[static_cast<size_t>(index)];
    if (format_.bitsPerSample == 16) {
        // Two bytes per channel: with 2 channels a frame is 4 bytes, so channel 1 of frame 3
        // starts at byte 3*4+2 = 14. A partial frame at the end is dropped by the division below.
        const size_t frameBytes = 2u * format_.channels;
        const size_t frames = e.data.size() / frameBytes;
        for (size_t f = 0; f < frames; ++f) {
            int16_t v;
            // memcpy reads the sample even at an unaligned address, in host byte order.
            std::memcpy(&v, e.data.data() + f * frameBytes + 2u * static_cast<size_t>(channel), 2);
            std::fprintf(file, "%d\n", static_cast<int>(v));
        }
    } else if (format_.bitsPerSample == 24) {
        std::fputs("Does not support 24 bit file saving\n", file);
    }
    // A depth other than 16 or 24 writes nothing and still returns true unless the stream had an
    // error.
    return std::ferror(file) == 0;
}
