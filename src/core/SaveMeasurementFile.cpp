/*
 * Writes a channel through an AtomicFile, whose target is replaced only when Commit succeeds.
 * SaveMeasurementFile stamps the record and checks the sample count first. It then writes either
 * the text header and one six-decimal fixed line per sample, or the record bytes and the samples
 * as little-endian floats. Both sample writers gather their output in chunks before each stream
 * write.
 */
#include "core/SaveMeasurementFile.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "core/LittleEndian.h"
#include "core/SaturatingInt.h"
#include "platform/AtomicFile.h"
#include "platform/PromptService.h"
#include "platform/StoredPath.h"

namespace {

void writeSamplesAsText(std::ostream& out, const float* samples, int n)
{
    // "%f" of each sample; to_chars with a precision gives printf's digits in every locale.
    std::string buf;
    buf.reserve(1 << 16);
    char num[64];
    for (int i = 0; i < n; ++i) {
        const auto r = std::to_chars(num, num + sizeof num, static_cast<double>(samples[i]),
                                     std::chars_format::fixed, 6);
        buf.append(num, r.ptr);
        buf.push_back('\n');
        // The buffer is flushed 128 bytes short of 64 KiB. One sample line is at most about 48
        // bytes even for the largest float, so the buffer stays within its reserved size.
        if (buf.size() > (1 << 16) - 128) {
            out.write(buf.data(), static_cast<std::streamsize>(buf.size()));
            buf.clear();
        }
    }
    out.write(buf.data(), static_cast<std::streamsize>(buf.size()));
}

void writeSamplesAsBinary(std::ostream& out, const float* samples, int n)
{
    std::vector<uint8_t> buf(static_cast<size_t>(16384) * 4);
    for (int i = 0; i < n; i += 16384) {
        // The last chunk is the remainder: n = 40000 is written as 16384, 16384 and 7232 samples.
        const int k = n - i < 16384 ? n - i : 16384;
        le::PutF32Array(buf.data(), samples + i, static_cast<size_t>(k));
        out.write(reinterpret_cast<const char*>(buf.data()), static_cast<std::streamsize>(k) * 4);
    }
}

}  // namespace

void WriteTextHeader(std::ostream& out, const CChannelInfo& info)
{
    // The comment is one line of the file: line breaks in it would end the header early.
    CString comment = info.GetComment();
    comment.Replace('\n', ' ');
    comment.Replace('\r', ' ');
    CString h;
    // Sampling frequency and maximum level are written as truncated ints, so 44100.7 gives 44100
    // and NaN gives 0. The comment is written inside brackets.
    h.Format("#Tavelo datafile\n"
             "#Fileformat version\n%d\n"
             "#No. of averages\n%d\n"
             "#Sequence order\n%d\n"
             "#Sampling frequency\n%d\n"
             "#Bits per sample, recording\n%d\n"
             "#Bits per sample, playing\n%d\n"
             "#Maximum recording level\n%d\n"
             "#Channel\n%d\n"
             "#Comments (one line)\n[%s]\n"
             "#End of header#\n",
             static_cast<int>(info.version), info.averages, info.sequenceOrder,
             TruncToInt(info.samplingFrequency), info.inputBits, info.outputBits,
             TruncToInt(info.maxRecordingLevel), info.channelIndex, comment.c_str());
    out.write(h.c_str(), h.GetLength());
}

int SaveMeasurementFile(const CString& path, const float* samples, bool asText, CChannelInfo& info)
{
    // The record is changed before any check, so the caller's record carries the magic, version
    // and offset even when 1 is returned.
    info.SetMagic();
    info.version = asText ? 1 : 4;
    info.dataOffset = CChannelInfo::kRecordBytes;
    const int n = info.length;
    // A negative length, or missing samples with a positive length, returns 1 without a message.
    // Length 0 writes the header or the record alone.
    if (n < 0 || (n > 0 && !samples))
        return 1;

    AtomicFile file(StoredPath::Resolve(path.str()));
    if (!file.ok()) {
        CString text;
        text.Format("Error!\nCould not open %s for writing", path.c_str());
        MessageBoxWithCaption(text, "Tavelo", MB_OK | MB_ICONERROR);
        return 1;
    }
    std::ofstream& out = file.stream();
    if (asText) {
        WriteTextHeader(out, info);
        writeSamplesAsText(out, samples, n);
    } else {
        uint8_t rec[CChannelInfo::kRecordBytes];
        info.ToBytes(rec);
        out.write(reinterpret_cast<const char*>(rec), sizeof rec);
        writeSamplesAsBinary(out, samples, n);
    }
    // Returns 0 only when Commit reports success; otherwise the target path is not replaced by
    // this call.
    return file.Commit() ? 0 : 1;
}
