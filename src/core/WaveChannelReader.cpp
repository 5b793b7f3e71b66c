/*
 * Reads one channel of a WAV file into doubles, with the samples decoded by libsndfile. The
 * program's own WAV reader runs over the header only, to validate its chunks and to fetch the
 * channel's conversion factor, which then multiplies every sample. That reader stores factors in a
 * program-wide table, so a guard object saves the table before the run and restores it afterwards.
 * Samples are read in blocks of interleaved frames, and the caller's vector is replaced only when
 * the whole read succeeds.
 */
#include "core/WaveChannelReader.h"

#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>

#include "core/ChannelScaleTable.h"
#include "core/EngineErrorSink.h"
#include "core/WaveFileReader.h"
#include "platform/StoredPath.h"

namespace {

// The program's WAV reader leaves the factors of the file it opened in the program-wide table;
// this read must not change what the measurement reader finds there.
class ScaleTableKeeper {
public:
    // Copies every slot at construction and writes each one back at destruction, so any exit from
    // the enclosing scope restores the table.
    ScaleTableKeeper()
    {
        for (int c = 0; c < ChannelScaleTable::kSize; ++c)
            kept_[c] = ChannelScaleTable::Get(c);
    }
    ~ScaleTableKeeper()
    {
        for (int c = 0; c < ChannelScaleTable::kSize; ++c)
            ChannelScaleTable::Set(c, kept_[c]);
    }

private:
    double kept_[ChannelScaleTable::kSize];
};

// WAVEX and RF64 also count as WAV; the other containers libsndfile can open are rejected.
bool isWaveContainer(int format)
{
    const int type = format & SF_FORMAT_TYPEMASK;
    return type == SF_FORMAT_WAV || type == SF_FORMAT_WAVEX || type == SF_FORMAT_RF64;
}

}  // namespace

bool LooksLikeWaveFile(const CString& path)
{
    std::FILE* f = std::fopen(StoredPath::Resolve(path.str()).c_str(), "rb");
    if (!f)
        return false;
    unsigned char head[12] = {};
    const bool read = std::fread(head, 1, sizeof head, f) == sizeof head;
    std::fclose(f);
    return read && (std::memcmp(head, "RIFF", 4) == 0 || std::memcmp(head, "RF64", 4) == 0) &&
           std::memcmp(head + 8, "WAVE", 4) == 0;
}

bool ReadWaveChannel(const CString& path, int channel, size_t maxFrames, std::vector<double>& samples, CString& error)
{
    const std::string native = StoredPath::Resolve(path.str());
    std::error_code ec;
    if (!std::filesystem::is_regular_file(native, ec)) {
        error = "does not exist";
        return false;
    }

    // libsndfile decodes every sample format and says what the file is; its normalised reading
    // gives integer PCM with full scale 1.0 and float samples as they are stored.
    SF_INFO info{};
    SNDFILE* sf = sf_open(native.c_str(), SFM_READ, &info);
    if (!sf || !isWaveContainer(info.format)) {
        if (sf)
            sf_close(sf);
        error = "is not a WAV file";
        return false;
    }
    // Closes the file before storing the reason, so each failure after the open releases the
    // handle.
    auto fail = [&](const char* why) {
        sf_close(sf);
        error = why;
        return false;
    };
    if (info.frames <= 0)
        return fail("holds no samples");
    if (channel < 0 || channel >= info.channels) {
        sf_close(sf);
        // The channel is shown 1-based: asking for index 2 of a stereo file gives "has 2 channels,
        // no channel 3".
        error.Format("has %d channel%s, no channel %d", info.channels, info.channels == 1 ? "" : "s", channel + 1);
        return false;
    }

    // The program's own reader checks the chunks and finds the file's conversion factors (1
    // for a file that carries none).
    double factor = 1.0;
    {
        ScaleTableKeeper keep;
        PcmWaveFormat format;
        const bool headerRead = ReadWaveFile(2, path, &format, nullptr) == 0;
        // Mode 4 closes the header reader at once, because its sample data is not read here.
        ReadWaveFile(4, "", nullptr, nullptr);
        if (!headerRead || format.channels != info.channels) {
            sf_close(sf);
            error.Format("has a damaged header (%s)", headerRead ? "channel count" : EngineErrorSink::Last().c_str());
            return false;
        }
        factor = ChannelScaleTable::Get(channel);
    }

    sf_command(sf, SFC_SET_NORM_DOUBLE, nullptr, SF_TRUE);
    // maxFrames caps the read. A 10-second 48 kHz file has 480000 frames, so with maxFrames 100000
    // it yields 100000 samples.
    const size_t frames = static_cast<size_t>(info.frames) < maxFrames ? static_cast<size_t>(info.frames) : maxFrames;
    const size_t channels = static_cast<size_t>(info.channels);
    std::vector<double> out;
    std::vector<double> block;
    constexpr size_t kBlockFrames = 4096;
    try {
        out.resize(frames);
        block.resize(kBlockFrames * channels);
    } catch (const std::bad_alloc&) {
        return fail("is too large for the memory");
    }
    for (size_t done = 0; done < frames;) {
        const size_t want = frames - done < kBlockFrames ? frames - done : kBlockFrames;
        // A short read from the decoder fails the whole call instead of returning a shortened
        // channel.
        if (sf_readf_double(sf, block.data(), static_cast<sf_count_t>(want)) != static_cast<sf_count_t>(want))
            return fail("cannot be read to its end");
        for (size_t i = 0; i < want; ++i) {
            // In frame i, the channel's sample sits at i * channels + channel. Channel 1 of a
            // stereo file therefore takes every second value, starting at index 1.
            const double v = block[i * channels + static_cast<size_t>(channel)] * factor;
            if (!std::isfinite(v))
                return fail("holds samples that are not finite numbers");
            out[done + i] = v;
        }
        done += want;
    }
    sf_close(sf);
    samples = std::move(out);
    return true;
}
