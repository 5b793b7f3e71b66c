#include "core/CMeasFileIO.h"

#include <sndfile.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>

#include "core/ChannelScaleTable.h"
#include "core/LittleEndian.h"
#include "core/PlausibleSamplingFrequency.h"
#include "core/ReadOlderMeasurementFile.h"
#include "core/SaturatingInt.h"
#include "core/SaveMeasurementFile.h"
#include "core/WaveFileReader.h"
#include "core/WaveFileWriter.h"
#include "mlib/M.h"
#include "platform/PromptService.h"
#include "platform/StoredPath.h"

namespace {

const char* const kErrorCaption = "Tavelo Error";

void showError(const CString& text)
{
    MessageBoxWithCaption(text, kErrorCaption, MB_OK | MB_ICONERROR);
}

void showErrorWithPath(const char* format, const CString& path)
{
    CString text;
    text.Format(format, path.c_str());
    showError(text);
}

CString extensionOf(const CString& path)
{
    const int dot = path.ReverseFind('.');
    return dot >= 0 ? path.Mid(dot + 1) : CString();
}

uint64_t fileSizeOf(const std::string& nativePath)
{
    struct stat st {};
    if (::stat(nativePath.c_str(), &st) != 0 || st.st_size < 0)
        return 0;
    return static_cast<uint64_t>(st.st_size);
}

// Rounds half away from zero to a 16-bit sample; values beyond the range saturate.
int16_t toSample16(double v)
{
    if (!(v == v))
        return 0;
    const double r = std::round(v);
    if (r >= 32767.0)
        return 32767;
    if (r <= -32768.0)
        return -32768;
    return static_cast<int16_t>(r);
}

// Appends 16-bit samples to the open WAV file in blocks of little-endian bytes.
bool appendShorts(const int16_t* s, size_t n)
{
    constexpr size_t kBlock = 32768;
    std::vector<uint8_t> bytes(kBlock * 2);
    for (size_t i = 0; i < n; i += kBlock) {
        const size_t k = n - i < kBlock ? n - i : kBlock;
        for (size_t j = 0; j < k; ++j)
            le::PutU16(bytes.data() + 2 * j, static_cast<uint16_t>(s[i + j]));
        WaveBlock block{bytes.data(), k * 2};
        if (WriteWaveFile(3, "", &block, nullptr, nullptr, 0) != 0)
            return false;
    }
    return true;
}

}  // namespace

CMeasFileIO& CMeasFileIO::Instance()
{
    static CMeasFileIO io;
    return io;
}

void CMeasFileIO::FreeBuffers()
{
    floats_ = {};
    shorts_ = {};
    ints_ = {};
    doubles_ = {};
    convertedFloats_ = {};
    convertedShorts_ = {};
    comment_.Empty();
    hasComment_ = false;
}

bool CMeasFileIO::GetFileType(const CString& path, int& type) const
{
    const CString ext = extensionOf(path);
    for (int t = 0; t < kFileTypeCount; ++t)
        if (ext.CompareNoCase(FileTypeExtensions[t]) == 0) {
            type = t;
            return true;
        }
    return false;
}

// ---- reading ------------------------------------------------------------------------------------

bool CMeasFileIO::ReadFile(const CString& path, std::vector<float>& samples, int channel,
                           CChannelInfo& record, CString& comment)
{
    FreeBuffers();
    int type = 0;
    if (!GetFileType(path, type))
        return false;

    CChannelInfo read = record;
    double scale = 1.0;
    bool ok = false;
    switch (type) {
    case 0:
    case 1: ok = ReadBinaryFile(path, read); break;
    case 2: ok = ReadSoundFileChannel(path, read, channel, scale); break;
    default: ok = false; break;   // TIM files and text columns are not read here yet
    }
    if (!ok) {
        FreeBuffers();
        return false;
    }
    read.length = count_;

    for (int c = 0; c < ChannelScaleTable::kSize; ++c) {
        const double f = ChannelScaleTable::Get(c);
        if (type != 2 || f == 0.0 || !std::isfinite(f))
            ChannelScaleTable::Set(c, 1.0);
    }
    const double factor = ChannelScaleTable::Get(channel);

    try {
        const size_t first = samples.size();
        samples.resize(first + static_cast<size_t>(count_));
        float* out = samples.data() + first;
        for (int i = 0; i < count_; ++i) {
            double v = 0.0;
            switch (sampleFormat_) {
            case kFloat: v = floats_[static_cast<size_t>(i)]; break;
            case kShort: v = shorts_[static_cast<size_t>(i)]; break;
            case kInt: v = ints_[static_cast<size_t>(i)]; break;
            default: v = doubles_[static_cast<size_t>(i)]; break;
            }
            out[i] = static_cast<float>(v * factor);
        }
    } catch (const std::bad_alloc&) {
        showError("Out of memory.");
        FreeBuffers();
        return false;
    }

    comment = hasComment_ ? comment_ : CString();
    record = read;
    FreeBuffers();
    return true;
}

bool CMeasFileIO::ReadBinaryFile(const CString& path, CChannelInfo& record)
{
    const std::string native = StoredPath::Resolve(path.str());
    std::FILE* f = std::fopen(native.c_str(), "rb");
    if (!f)
        return false;
    const uint64_t size = fileSizeOf(native);

    uint8_t head[8];
    const bool current = std::fread(head, 1, 8, f) == 8 && std::memcmp(head, "TAVL", 4) == 0 && le::GetU32(head + 4) >= 3;
    if (!current) {
        std::fclose(f);
        return ReadOlderOrTextFile(path, record);
    }

    auto corrupt = [&]() {
        std::fclose(f);
        showErrorWithPath("The file %s is either corrupt or not a Tavelo Binary file", path);
        return false;
    };
    const uint32_t version = le::GetU32(head + 4);
    uint8_t rec[CChannelInfo::kRecordBytes] = {};
    std::rewind(f);
    if (std::fread(rec, 1, CChannelInfo::kHeaderBytes, f) != CChannelInfo::kHeaderBytes)
        return corrupt();
    if (version >= 4 && std::fread(rec + CChannelInfo::kHeaderBytes, 1, CChannelInfo::kExtensionBytes, f) !=
                            CChannelInfo::kExtensionBytes)
        return corrupt();
    CChannelInfo read;
    read.FromBytes(rec, version >= 4);
    if (!IsPlausibleSamplingFrequency(read.samplingFrequency))
        return corrupt();

    // Where the samples start, and how many the file can hold from there.
    uint64_t dataAt = version >= 4 ? CChannelInfo::kRecordBytes : CChannelInfo::kHeaderBytes;
    if (version >= 4 && read.dataOffset > 0) {
        if (read.dataOffset < CChannelInfo::kRecordBytes || static_cast<uint64_t>(read.dataOffset) > size)
            return corrupt();
        dataAt = static_cast<uint64_t>(read.dataOffset);
        if (::fseeko(f, static_cast<off_t>(dataAt), SEEK_SET) != 0)
            return corrupt();
    }
    if (read.length < 0 || static_cast<uint64_t>(read.length) * 4 > size - dataAt)
        return corrupt();

    std::vector<float> data;
    try {
        data.resize(static_cast<size_t>(read.length));
    } catch (const std::bad_alloc&) {
        std::fclose(f);
        showError("Out of memory.");
        return false;
    }
    if (std::fread(data.data(), 4, data.size(), f) != data.size())
        return corrupt();
    std::fclose(f);
    le::FixF32ArrayInPlace(data.data(), data.size());

    floats_ = std::move(data);
    sampleFormat_ = kFloat;
    count_ = read.length;
    record = read;
    return true;
}

bool CMeasFileIO::ReadOlderOrTextFile(const CString& path, CChannelInfo& record)
{
    mlib::M<double> format;
    mlib::M<double> data;
    CString comment;
    double fs = 0.0;
    const int code = ReadOlderMeasurementFile(path, format, comment, fs, data);
    switch (code) {
    case kOlderFileRead: break;
    case kOlderFileCannotOpen: showErrorWithPath("Could not open the file %s", path); return false;
    case kOlderFileNotBinary: showErrorWithPath("The file %s is not a Tavelo binary file", path); return false;
    case kOlderFileBadBinaryVersion:
        showErrorWithPath("The file %s is not the correct version of a Tavelo binary file", path);
        return false;
    case kOlderFileNotText: showErrorWithPath("The file %s is either corrupt or not a Tavelo Ascii file", path); return false;
    case kOlderFileBadTextVersion:
        showErrorWithPath("The file %s is not the correct version of a Tavelo Ascii file", path);
        return false;
    default: showErrorWithPath("An error occured in reading the file %s", path); return false;
    }

    std::vector<float> samples;
    try {
        samples.resize(static_cast<size_t>(data.numel()));
    } catch (const std::bad_alloc&) {
        showError("Out of memory.");
        return false;
    }
    const double* d = data.re();
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float>(d[i]);

    record.sourceKind = extensionOf(path).CompareNoCase("tvx") == 0 ? 0 : 1;
    record.sequenceOrder = TruncToInt(format(1));
    record.averages = TruncToInt(format(2));
    record.channelIndex = TruncToInt(format(3));
    record.maxRecordingLevel = static_cast<float>(TruncToInt(format(4)));
    record.inputBits = TruncToInt(format(5));
    record.outputBits = TruncToInt(format(6));
    record.samplingFrequency = static_cast<float>(fs);

    floats_ = std::move(samples);
    sampleFormat_ = kFloat;
    count_ = static_cast<int>(floats_.size());
    comment_ = comment.Left(60);
    hasComment_ = true;
    return true;
}

bool CMeasFileIO::ReadSoundFileChannel(const CString& path, CChannelInfo& record, int channel, double& scale)
{
    FreeBuffers();
    // A WAV file holds at most 65535 channels: a larger index is refused before any record is sized.
    if (channel < 0 || channel > 0xFFFE)
        return false;
    record.channelIndex = channel;

    // The header and the program's records through the WAV reader. A record the file does not
    // carry keeps the caller's values and is marked as coming from a plain WAV file.
    PcmWaveFormat format;
    std::vector<CChannelInfo> records(static_cast<size_t>(channel) + 1, record);
    for (CChannelInfo& r : records)
        r.sourceKind = 2;
    const bool headerRead = ReadWaveFile(2, path, &format, &records) == 0;
    const uint64_t dataBytes = headerRead ? static_cast<uint64_t>(ReadWaveFile(6, "", nullptr, nullptr)) : 0;
    ReadWaveFile(4, "", nullptr, nullptr);
    if (!headerRead)
        return false;

    const std::string native = StoredPath::Resolve(path.str());
    SF_INFO info{};
    SNDFILE* sf = sf_open(native.c_str(), SFM_READ, &info);
    if (!sf) {
        showError("Could not read the audio file");
        return false;
    }
    auto failRead = [&]() {
        sf_close(sf);
        showError("Could not read the audio file");
        FreeBuffers();
        return false;
    };
    // The two readers must agree on the file, and the samples must fit what the data chunk
    // holds (no codec packs more than eight samples into a byte).
    if (info.channels != format.channels || channel >= info.channels || info.frames < 0 ||
        info.frames > std::numeric_limits<int>::max() - 1 ||
        static_cast<uint64_t>(info.frames) * static_cast<uint64_t>(info.channels) > dataBytes * 8)
        return failRead();

    // Integer PCM comes back in the file's own integer units, so a 16-bit file gives its sample
    // values; float files keep the 32-bit full scale.
    double unit = 32768.0;
    switch (info.format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8: unit = 128.0; break;
    case SF_FORMAT_PCM_16: unit = 32768.0; break;
    case SF_FORMAT_PCM_24: unit = 8388608.0; break;
    case SF_FORMAT_PCM_32: unit = 2147483648.0; break;
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_DOUBLE: unit = 2147483647.0; break;
    default: unit = 32768.0; break;   // companded and ADPCM data decode to 16 bits
    }
    sf_command(sf, SFC_SET_NORM_DOUBLE, nullptr, SF_TRUE);

    const int frames = static_cast<int>(info.frames);
    const int channels = info.channels;
    const int blockFrames = frames < 4096 ? frames : 4096;
    std::vector<double> out;
    std::vector<double> block;
    try {
        out.resize(static_cast<size_t>(frames));
        block.resize(static_cast<size_t>(blockFrames) * static_cast<size_t>(channels));
    } catch (const std::bad_alloc&) {
        sf_close(sf);
        showError("Out of memory.");
        return false;
    }
    for (int done = 0; done < frames;) {
        const int want = frames - done < blockFrames ? frames - done : blockFrames;
        if (sf_readf_double(sf, block.data(), want) != want)
            return failRead();
        for (int i = 0; i < want; ++i)
            out[static_cast<size_t>(done + i)] = block[static_cast<size_t>(i) * channels + channel] * unit;
        done += want;
    }
    sf_close(sf);

    CChannelInfo read = records[static_cast<size_t>(channel)];
    read.channelIndex = channel;
    read.sequenceOrder = TruncToInt(std::floor(std::log2(static_cast<double>(frames) + 1.0)));
    read.inputBits = format.bitsPerSample;
    read.outputBits = format.bitsPerSample;
    read.samplingFrequency = static_cast<float>(format.samplesPerSec);

    doubles_ = std::move(out);
    sampleFormat_ = kDouble;
    count_ = frames;
    scale = ChannelScaleTable::Get(channel);
    record = read;
    return true;
}

int CMeasFileIO::GetChannelCountOfFile(const CString& path)
{
    const CString ext = extensionOf(path);
    if (ext.CompareNoCase("wav") == 0) {
        PcmWaveFormat format;
        const bool ok = ReadWaveFile(2, path, &format, nullptr) == 0;
        ReadWaveFile(4, "", nullptr, nullptr);
        return ok ? format.channels : 1;
    }
    if (ext.CompareNoCase("txt") == 0)
        return 2;
    return 1;
}

// ---- writing ------------------------------------------------------------------------------------

bool CMeasFileIO::WriteFile(const CString& path, const float* samples, CChannelInfo* records, int recordCount,
                            int channelInPair, int pairIndex, bool normalise)
{
    FreeBuffers();
    if (channelInPair >= 2 || !records || recordCount < 1)
        return false;
    const int length = records[0].length;
    for (int r = 1; r < recordCount; ++r)
        if (records[r].length != length)
            return false;
    int type = 0;
    if (!GetFileType(path, type))
        return false;

    const long long total = static_cast<long long>(recordCount) * length;
    if (!samples || length <= 0 || total > std::numeric_limits<int>::max())
        return false;
    try {
        floats_.assign(samples, samples + total);
    } catch (const std::bad_alloc&) {
        showError("Out of memory.");
        return false;
    }
    sampleFormat_ = kFloat;
    count_ = static_cast<int>(total);
    records[0].channelIndex = channelInPair + 2 * pairIndex;

    bool ok = false;
    switch (type) {
    case 0: ok = WriteChannelFile(path, false, records[0]); break;
    case 1: ok = WriteChannelFile(path, true, records[0]); break;
    case 2: ok = SaveMultiChannelWav(path, normalise, records, recordCount); break;
    default: ok = false; break;   // TIM files are not written here yet
    }
    FreeBuffers();
    return ok;
}

bool CMeasFileIO::WriteChannelFile(const CString& path, bool asText, CChannelInfo& record)
{
    if (!ToFloat() || record.length < 0 || static_cast<size_t>(record.length) > convertedFloats_.size())
        return false;
    return SaveMeasurementFile(path, convertedFloats_.data(), asText, record) == 0;
}

bool CMeasFileIO::ToFloat()
{
    try {
        convertedFloats_.resize(static_cast<size_t>(count_ < 0 ? 0 : count_));
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (size_t i = 0; i < convertedFloats_.size(); ++i) {
        switch (sampleFormat_) {
        case kFloat: convertedFloats_[i] = i < floats_.size() ? floats_[i] : 0.0f; break;
        case kShort: convertedFloats_[i] = i < shorts_.size() ? shorts_[i] : 0; break;
        case kInt: convertedFloats_[i] = i < ints_.size() ? static_cast<float>(ints_[i]) : 0.0f; break;
        default: convertedFloats_[i] = i < doubles_.size() ? static_cast<float>(doubles_[i]) : 0.0f; break;
        }
    }
    return true;
}

bool CMeasFileIO::ToShort(bool normalise, int channels, double& gain)
{
    if (channels < 1 || count_ < 0)
        return false;
    const size_t n = static_cast<size_t>(count_);
    if (sampleFormat_ == kShort) {
        if (shorts_.size() < n)
            return false;
        convertedShorts_.assign(shorts_.begin(), shorts_.begin() + static_cast<std::ptrdiff_t>(n));
        return true;
    }
    if (sampleFormat_ != kFloat || floats_.size() < n)
        return false;
    // Each channel's factor is what reading the file back must multiply by: the reciprocal of
    // its normalisation gain, and 1 when the samples are stored as they are.
    for (int c = 0; c < channels && c < count_; ++c) {
        double g = 1.0;
        if (normalise)
            NormalisePeak(floats_.data() + c, 32767.0, count_ - c, channels, g);
        ChannelScaleTable::Set(c, 1.0 / g);
        gain = g;
    }
    try {
        convertedShorts_.resize(n);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (size_t i = 0; i < n; ++i)
        convertedShorts_[i] = toSample16(floats_[i]);
    return true;
}

bool CMeasFileIO::NormalisePeak(float* samples, double peak, int count, int stride, double& gain)
{
    if (!(peak > 0.0) || !samples || stride < 1)
        return false;
    double largest = 0.0;
    for (int i = 0; i < count; i += stride) {
        const double a = std::fabs(static_cast<double>(samples[i]));
        if (std::isfinite(a) && a > largest)
            largest = a;
    }
    if (largest == 0.0) {
        gain = 1.0;
        return true;
    }
    gain = peak / largest;
    for (int i = 0; i < count; i += stride)
        samples[i] = static_cast<float>(samples[i] * gain);
    return true;
}

bool CMeasFileIO::SaveMultiChannelWav(const CString& path, bool normalise, const CChannelInfo* records, int recordCount)
{
    if (floats_.empty() || count_ <= 0 || !records || recordCount < 1)
        return false;
    const int bits = records[0].inputBits < 16 ? records[0].inputBits : 16;
    const float fs = records[0].samplingFrequency;
    bool legal = recordCount <= 24 && fs >= 1.0f && fs < 4294967296.0f && count_ % recordCount == 0;
    for (int r = 1; r < recordCount && legal; ++r)
        legal = records[r].inputBits == bits && records[r].samplingFrequency == fs;
    if (!legal) {
        showError("The channels have different formats, or the format is illegal.  Anyway, they cannot be saved as one "
                  "single WAV file");
        return false;
    }
    double gain = 1.0;
    if (!ToShort(normalise, recordCount, gain))
        return false;

    // The samples are always 16-bit, so the header says 16 whatever the records' depth.
    PcmWaveFormat format;
    format.formatTag = PcmWaveFormat::kPcm;
    format.channels = static_cast<uint16_t>(recordCount);
    format.samplesPerSec = static_cast<uint32_t>(fs);
    format.bitsPerSample = 16;
    format.blockAlign = static_cast<uint16_t>(2 * recordCount);
    format.avgBytesPerSec = format.samplesPerSec * format.blockAlign;

    if (WriteWaveFile(1, path, nullptr, &format, records, recordCount) != 0) {
        showError("Couldn't save file");
        return false;
    }
    const bool appended = appendShorts(convertedShorts_.data(), convertedShorts_.size());
    if (WriteWaveFile(4, "", nullptr, nullptr, nullptr, 0) != 0 || !appended) {
        showError("Couldn't save file");
        return false;
    }
    return true;
}

bool CMeasFileIO::SaveStereoWav(const int16_t* samples, int count, int repeats, const CString& path,
                                int samplingFrequency, int bits)
{
    (void)bits;   // the samples are 16-bit: the header always says so
    if (!samples || count < 1 || repeats < 1 || samplingFrequency < 1)
        return false;
    std::vector<uint8_t> block;
    try {
        block.resize(static_cast<size_t>(count) * 4);
    } catch (const std::bad_alloc&) {
        showError("Out of memory.");
        return false;
    }
    for (int i = 0; i < count; ++i) {
        le::PutU16(block.data() + 4 * i, static_cast<uint16_t>(samples[i]));
        le::PutU16(block.data() + 4 * i + 2, static_cast<uint16_t>(samples[i]));
    }
    PcmWaveFormat format;
    format.channels = 2;
    format.samplesPerSec = static_cast<uint32_t>(samplingFrequency);
    format.bitsPerSample = 16;
    format.blockAlign = 4;
    format.avgBytesPerSec = format.samplesPerSec * 4;
    if (WriteWaveFile(1, path, nullptr, &format, nullptr, 0) != 0) {
        showError("Couldn't save file");
        return false;
    }
    const WaveBlock wb{block.data(), block.size()};
    bool ok = true;
    for (int r = 0; r < repeats && ok; ++r)
        ok = WriteWaveFile(3, "", &wb, nullptr, nullptr, 0) == 0;
    if (WriteWaveFile(4, "", nullptr, nullptr, nullptr, 0) != 0 || !ok) {
        showError("Couldn't save file");
        return false;
    }
    return true;
}
