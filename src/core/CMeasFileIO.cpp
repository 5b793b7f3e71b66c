/*
 * A single shared object that reads and writes measurement channels in the program's file types.
 * Samples are staged in one of four typed buffers, chosen by sampleFormat_ and sized by count_.
 * Readers (current and older binary, WAV through the program's WAV reader and libsndfile, TIM,
 * text columns) fill a buffer and a CChannelInfo. ReadFile then applies the channel factor from
 * ChannelScaleTable and appends the samples to the caller's vector. Writers take samples into
 * floats_, convert them to float or 16-bit buffers, and pass them to the binary saver, the WAV
 * writer or an atomically written TIM image. ChannelScaleTable is shared by WAV reading, WAV
 * writing and ReadFile, and most entry points begin by calling FreeBuffers.
 */
#include "core/CMeasFileIO.h"

#include <sndfile.h>
#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <cstring>
#include <limits>
#include <new>

#include "core/CFilePath.h"
#include "core/CProgramContext.h"
#include "core/ChannelScaleTable.h"
#include "core/FileUtilities.h"
#include "core/LittleEndian.h"
#include "core/PlausibleSamplingFrequency.h"
#include "core/ReadOlderMeasurementFile.h"
#include "core/SaturatingInt.h"
#include "core/SaveMeasurementFile.h"
#include "core/WaveFileReader.h"
#include "core/WaveFileWriter.h"
#include "mlib/M.h"
#include "platform/AppFolders.h"
#include "platform/AtomicFile.h"
#include "platform/PromptService.h"
#include "platform/StoredPath.h"

namespace {

// The caption of every box shown through showError.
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

// Samples that are not numbers (NaN, infinities) poison every sum, spectrum and level computed
// from them: a file holding one is damaged, not a measurement.
template <class T>
bool allFinite(const std::vector<T>& samples)
{
    // An empty vector counts as all finite.
    return std::all_of(samples.begin(), samples.end(), [](T v) { return std::isfinite(v); });
}

CString extensionOf(const CString& path)
{
    // The text after the last dot anywhere in the path, so a dot in a folder name counts when the
    // file name has none.
    const int dot = path.ReverseFind('.');
    return dot >= 0 ? path.Mid(dot + 1) : CString();
}

uint64_t fileSizeOf(const std::string& nativePath)
{
    struct stat st {};
    // A failed stat or a negative size gives 0, which makes the later size checks reject any data.
    if (::stat(nativePath.c_str(), &st) != 0 || st.st_size < 0)
        return 0;
    return static_cast<uint64_t>(st.st_size);
}

// Rounds half away from zero to a 16-bit sample; values beyond the range saturate.
int16_t toSample16(double v)
{
    // v == v is false only for NaN, and NaN becomes 0.
    if (!(v == v))
        return 0;
    // 2.5 becomes 3 and -2.5 becomes -3; 40000 saturates to 32767.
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
    // 32768 samples per block, held in one reused byte buffer of 64 KiB.
    constexpr size_t kBlock = 32768;
    std::vector<uint8_t> bytes(kBlock * 2);
    for (size_t i = 0; i < n; i += kBlock) {
        const size_t k = n - i < kBlock ? n - i : kBlock;
        for (size_t j = 0; j < k; ++j)
            le::PutU16(bytes.data() + 2 * j, static_cast<uint16_t>(s[i + j]));
        WaveBlock block{bytes.data(), k * 2};
        // Command 3 appends a block to the file the writer has open; any nonzero result stops the
        // append.
        if (WriteWaveFile(3, "", &block, nullptr, nullptr, 0) != 0)
            return false;
    }
    return true;
}


constexpr uint32_t kTimSignature = 0xFFFFABCDu;     // -21555
constexpr uint32_t kMlssaSignature = 0xFFFFDCBAu;   // -9030
// The TIM header: signature at 0, kind (u16) at 4, sampling interval (float, rate = 1000 /
// interval) at 6, and sample count (u32) at 10.
constexpr size_t kTimHead = 14;
// The setup block follows the samples, the 80-byte title and the 60-byte comment.
constexpr size_t kMlssaBlock = 726;
constexpr size_t kTimTitle = 80;
constexpr size_t kTimComment = 60;
// The offsets of the setup block's one-byte fields, which are always written as 0.
constexpr size_t kMlssaByteFields[] = {71, 91, 135, 151, 167, 545, 603, 693};

// A number at p in the C locale (leading blanks and a "+" skipped); false when there is none.
bool scanNumber(const char* p, const char* end, double& v)
{
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    if (p < end && *p == '+')
        ++p;
    const std::from_chars_result r = std::from_chars(p, end, v);
    // Infinities and NaN are refused, and text after the number is ignored.
    return r.ec == std::errc() && std::isfinite(v);
}

CString fileNameOf(const CString& path)
{
    // The part after the last "/" or "\"; the whole path when there is no separator.
    for (int i = path.GetLength() - 1; i >= 0; --i)
        if (StoredPath::IsSeparator(path[i]))
            return path.Mid(i + 1);
    return path;
}

bool hasTwoChannelMark(const std::vector<std::string>& lines, size_t headerEnd)
{
    // Only the header lines, those before headerEnd, are searched for the mark.
    for (size_t i = 0; i < headerEnd && i < lines.size(); ++i)
        if (lines[i].find("Channel 2:") != std::string::npos)
            return true;
    return false;
}

// The WAV reader's pass over a file: its format, the program's records and the data chunk's size.
bool readWaveHeader(const CString& path, PcmWaveFormat& format, std::vector<CChannelInfo>& records, uint64_t& dataBytes)
{
    // The value of command 6 is asked for only after a good header, and command 4 runs in either
    // case, so the reader is always closed again.
    const bool headerRead = ReadWaveFile(2, path, &format, &records) == 0;
    dataBytes = headerRead ? static_cast<uint64_t>(ReadWaveFile(6, "", nullptr, nullptr)) : 0;
    ReadWaveFile(4, "", nullptr, nullptr);
    return headerRead;
}

// What a WAV file tells of each of its channels.
void setWaveFields(CChannelInfo& record, int frames, const PcmWaveFormat& format)
{
    // sequenceOrder = floor(log2(frames + 1)): 65535 frames give 16, and 48000 give 15.
    record.sequenceOrder = TruncToInt(std::floor(std::log2(static_cast<double>(frames) + 1.0)));
    record.inputBits = format.bitsPerSample;
    record.outputBits = format.bitsPerSample;
    record.samplingFrequency = static_cast<float>(format.samplesPerSec);
}

// Opens a file the WAV reader has accepted with libsndfile, which decodes every sample format.
// The two readers must agree on the file, and the samples must fit what the data chunk holds
// (no codec packs more than eight samples into a byte). Null, with the error shown, otherwise.
SNDFILE* openSoundFile(const CString& path, const PcmWaveFormat& format, uint64_t dataBytes, SF_INFO& info)
{
    SNDFILE* sf = sf_open(StoredPath::Resolve(path.str()).c_str(), SFM_READ, &info);
    // The file is refused if the channel counts differ, if the frame count is negative or above
    // INT_MAX - 1, or if there are more samples than 8 per data byte. For example, 1000 data bytes
    // allow at most 8000 samples.
    if (sf && (info.channels != format.channels || info.frames < 0 || info.frames > std::numeric_limits<int>::max() - 1 ||
               static_cast<uint64_t>(info.frames) * static_cast<uint64_t>(info.channels) > dataBytes * 8)) {
        sf_close(sf);
        sf = nullptr;
    }
    if (!sf) {
        showError("Could not read the audio file");
        return nullptr;
    }
    // With normalisation on, libsndfile returns doubles on a full scale of 1, which sampleUnitOf
    // then scales.
    sf_command(sf, SFC_SET_NORM_DOUBLE, nullptr, SF_TRUE);
    return sf;
}

// Every sample format comes back on the 16-bit PCM scale (full scale 32768), so a 16-bit file
// gives its sample values and the same signal has the same level whether it was saved as 8, 16,
// 24 or 32-bit PCM or as float: libsndfile hands every format over normalised to full scale 1.
double sampleUnitOf(const SF_INFO&) { return 32768.0; }

// Done: all frames read and finite. Failed: a short read. OutOfMemory: no block buffer. NotFinite:
// at least one bad sample.
enum class SoundRead { Done, Failed, OutOfMemory, NotFinite };

// The samples of a float file that are no finite numbers, or too large to stay finite as the
// program holds them: how many, how many of them are finite in the file, and the first of them.
struct NonFiniteSamples {
    long long count = 0;
    long long tooLarge = 0;
    long long frame = 0;
    int channel = 0;
    double value = 0.0;
    double factor = 1.0;   // the first one's channel factor
};

// A sample as the program holds it: on the 16-bit scale, times the channel's factor, as float.
float heldSample(double sample, double unit, double factor)
{
    // The order matters: sample times unit, then times factor, then narrowed to float. Sample 0.5
    // with unit 32768 and factor 2 gives 32768.0f.
    const double scaled = sample * unit;
    return static_cast<float>(scaled * factor);
}

// Reads every frame in blocks, handing each interleaved block and its first frame to `take`.
// A float file with a NaN or an infinite sample is damaged, not a measurement: the file is read
// to its end all the same, so that the user learns how many there are and where the first is.
// A sample is judged as the program will hold it: on the 16-bit scale (`unit`), then times its
// channel's `factor`, and narrowed to float. A finite sample of 1e36 passes a check of the file's
// own value and becomes infinite there, and every transform of its channel NaN. The products are
// taken in that order, as the held value is: unit times factor first can stay finite where the
// sample times unit overflows, or the other way round.
template <class Take>
SoundRead readSoundBlocks(SNDFILE* sf, const SF_INFO& info, double unit, const std::vector<double>& factor,
                          NonFiniteSamples& bad, Take take)
{
    const int frames = static_cast<int>(info.frames);
    // At most 4096 frames per block; a file of 0 frames gets an empty block and the loop never
    // runs.
    const int blockFrames = frames < 4096 ? frames : 4096;
    std::vector<double> block;
    try {
        block.resize(static_cast<size_t>(blockFrames) * static_cast<size_t>(info.channels));
    } catch (const std::bad_alloc&) {
        return SoundRead::OutOfMemory;
    }
    for (int done = 0; done < frames;) {
        const int want = frames - done < blockFrames ? frames - done : blockFrames;
        // A short read returns Failed at once, without counting any further samples.
        if (sf_readf_double(sf, block.data(), want) != want)
            return SoundRead::Failed;
        const size_t values = static_cast<size_t>(want) * static_cast<size_t>(info.channels);
        for (size_t i = 0; i < values; ++i) {
            const size_t channel = i % static_cast<size_t>(info.channels);
            if (std::isfinite(heldSample(block[i], unit, factor[channel])))
                continue;
            // A sample that is finite in the file but not once held is also counted as too large.
            if (std::isfinite(block[i]))
                ++bad.tooLarge;
            if (bad.count++ == 0) {
                // With 2 channels, done 4096 and i 5, the first bad sample is frame 4098 of
                // channel index 1.
                bad.frame = done + static_cast<long long>(i / static_cast<size_t>(info.channels));
                bad.channel = static_cast<int>(i % static_cast<size_t>(info.channels));
                bad.value = block[i];
                bad.factor = factor[channel];
            }
        }
        // Once any bad sample has been seen, no block is handed on, but reading goes on so that
        // the count is complete.
        if (bad.count == 0)
            take(block.data(), done, want);
        done += want;
    }
    return bad.count == 0 ? SoundRead::Done : SoundRead::NotFinite;
}

// What is wrong with a file holding samples that are no finite numbers, and where.
CString nonFiniteMessage(const CString& path, const NonFiniteSamples& bad, int samplingFrequency)
{
    // A sample that is large only with its file's factor is no large number of its own: the
    // factor is named with it.
    const CString what = std::isnan(bad.value)   ? CString("not a number (NaN)")
                         : std::isinf(bad.value) ? CString("infinite")
                         : bad.factor == 1.0
                             ? CString::Formatted("too large a number (%g)", bad.value)
                             : CString::Formatted("too large a number (%g times the file's factor %g)", bad.value,
                                                  bad.factor);
    // Frame 4098 at 48000 Hz is shown as "sample 4098 of channel 2 (at 0.085375 s)"; channels are
    // shown 1-based.
    const CString where =
        samplingFrequency > 0
            ? CString::Formatted("sample %lld of channel %d (at %.6g s)", bad.frame, bad.channel + 1,
                                 static_cast<double>(bad.frame) / samplingFrequency)
            : CString::Formatted("sample %lld of channel %d", bad.frame, bad.channel + 1);
    if (bad.count == 1)
        return CString::Formatted("The audio file '%s' is damaged: %s is %s.", path.c_str(), where.c_str(),
                                  what.c_str());
    // " or too large" is added only when some of the bad samples were finite in the file itself.
    return CString::Formatted("The audio file '%s' is damaged: %lld of its samples are not finite numbers%s; the "
                              "first, %s, is %s.",
                              path.c_str(), bad.count, bad.tooLarge > 0 ? " or too large" : "", where.c_str(),
                              what.c_str());
}

// Closes the file and shows what went wrong; true when the read was complete.
bool closeSoundFile(SNDFILE* sf, SoundRead result, const CString& path = CString(),
                    const NonFiniteSamples& bad = {}, int samplingFrequency = 0)
{
    sf_close(sf);
    // A message is shown only for a failure, and only Done returns true.
    if (result == SoundRead::OutOfMemory)
        showError("Out of memory.");
    else if (result == SoundRead::Failed)
        showError("Could not read the audio file");
    else if (result == SoundRead::NotFinite)
        showError(nonFiniteMessage(path, bad, samplingFrequency));
    return result == SoundRead::Done;
}


}  // namespace

CMeasFileIO& CMeasFileIO::Instance()
{
    // A function-local static, so every caller shares the same buffers and state.
    static CMeasFileIO io;
    return io;
}

void CMeasFileIO::FreeBuffers()
{
    // Every sample buffer and the comment are emptied; sampleFormat_ and count_ keep their values.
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
    // The extension is compared without case against the type table, and the first match gives the
    // type index.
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
    // failureExplained_ becomes true only when the WAV path has already shown a message that names
    // the file.
    failureExplained_ = false;
    int type = 0;
    if (!GetFileType(path, type))
        return false;

    // The reader works on a copy, so the caller's record changes only on success.
    CChannelInfo read = record;
    double scale = 1.0;
    bool ok = false;
    // Types 0 and 1 go to the binary reader (which falls back to the older and text formats), 2 to
    // the WAV reader, 3 to the TIM reader, and every other type to the text-column readers.
    switch (type) {
    case 0:
    case 1: ok = ReadBinaryFile(path, read); break;
    case 2: ok = ReadSoundFileChannel(path, read, channel, scale); break;
    case 3: ok = ReadTimFile(path, read); break;
    default: ok = ReadTextColumns(path, read, channel); break;
    }
    if (!ok) {
        FreeBuffers();
        return false;
    }
    // The record's length becomes the number of samples actually read.
    read.length = count_;

    // For every type except WAV, the whole table is reset to 1. For WAV, only entries that are 0
    // or not finite are reset, and the file's other factors stay.
    for (int c = 0; c < ChannelScaleTable::kSize; ++c) {
        const double f = ChannelScaleTable::Get(c);
        if (type != 2 || f == 0.0 || !std::isfinite(f))
            ChannelScaleTable::Set(c, 1.0);
    }
    // The WAV reader has already applied the unit but not this factor, so the factor is applied
    // once, here.
    const double factor = ChannelScaleTable::Get(channel);

    try {
        // The samples are appended after whatever the vector already holds.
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
            // For example, a short of 1000 with a factor of 0.5 is stored as 500.0f.
            out[i] = static_cast<float>(v * factor);
        }
    } catch (const std::bad_alloc&) {
        showError("Out of memory.");
        FreeBuffers();
        return false;
    }

    // Only the older and text reader sets a comment; every other type gives an empty one.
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
    // The current format is "TAVL" followed by a little-endian version of at least 3; anything
    // else goes to the older reader.
    const bool current = std::fread(head, 1, 8, f) == 8 && std::memcmp(head, "TAVL", 4) == 0 && le::GetU32(head + 4) >= 3;
    if (!current) {
        std::fclose(f);
        return ReadOlderOrTextFile(path, record);
    }

    // Closes the file and shows the corrupt-file message; it is used only while the file is open.
    auto corrupt = [&]() {
        std::fclose(f);
        showErrorWithPath("The file %s is either corrupt or not a Tavelo Binary file", path);
        return false;
    };
    const uint32_t version = le::GetU32(head + 4);
    uint8_t rec[CChannelInfo::kRecordBytes] = {};
    // The record is read from the start of the file, so the 8 bytes already checked are read again
    // as part of it.
    std::rewind(f);
    if (std::fread(rec, 1, CChannelInfo::kHeaderBytes, f) != CChannelInfo::kHeaderBytes)
        return corrupt();
    // Version 4 and later carry extension bytes after the header record.
    if (version >= 4 && std::fread(rec + CChannelInfo::kHeaderBytes, 1, CChannelInfo::kExtensionBytes, f) !=
                            CChannelInfo::kExtensionBytes)
        return corrupt();
    CChannelInfo read;
    read.FromBytes(rec, version >= 4);
    if (!IsPlausibleSamplingFrequency(read.samplingFrequency))
        return corrupt();

    // Where the samples start, and how many the file can hold from there.
    uint64_t dataAt = version >= 4 ? CChannelInfo::kRecordBytes : CChannelInfo::kHeaderBytes;
    // A data offset of 0 keeps the default start; otherwise the offset must lie between the end of
    // the record and the file size.
    if (version >= 4 && read.dataOffset > 0) {
        if (read.dataOffset < CChannelInfo::kRecordBytes || static_cast<uint64_t>(read.dataOffset) > size)
            return corrupt();
        dataAt = static_cast<uint64_t>(read.dataOffset);
        if (::fseeko(f, static_cast<off_t>(dataAt), SEEK_SET) != 0)
            return corrupt();
    }
    // The samples must fit the file after dataAt: a length of 1000 needs 4000 bytes there.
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
    // The file stores little-endian floats, which are put into host order in place.
    le::FixF32ArrayInPlace(data.data(), data.size());
    // A non-finite sample gets the same message as a corrupt file; the file has already been
    // closed.
    if (!allFinite(data)) {
        showErrorWithPath("The file %s is either corrupt or not a Tavelo Binary file", path);
        return false;
    }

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
    // The older reader fills the format row, the comment, the sampling frequency and the sample
    // matrix.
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

    // sourceKind is 0 for the "tvx" extension and 1 for any other; format(1) to format(6) are
    // 1-based entries of the format row.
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
    // The comment is cut to 60 characters.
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
    // One record per channel up to the wanted one, each starting as a copy of the caller's record,
    // for the WAV reader to fill.
    std::vector<CChannelInfo> records(static_cast<size_t>(channel) + 1, record);
    for (CChannelInfo& r : records)
        r.sourceKind = 2;
    uint64_t dataBytes = 0;
    // A file the WAV reader refuses is the caller's to name, in its own one box; the reader's
    // reason went to the engine's error sink.
    if (!readWaveHeader(path, format, records, dataBytes))
        return false;

    SF_INFO info{};
    SNDFILE* sf = openSoundFile(path, format, dataBytes, info);
    if (!sf)
        return false;
    // An index beyond the file's own channel count fails without a message of its own.
    if (channel >= info.channels) {
        closeSoundFile(sf, SoundRead::Failed);
        FreeBuffers();
        return false;
    }
    const double unit = sampleUnitOf(info);
    const int frames = static_cast<int>(info.frames);
    const int channels = info.channels;
    std::vector<double> out;
    try {
        out.resize(static_cast<size_t>(frames));
    } catch (const std::bad_alloc&) {
        return closeSoundFile(sf, SoundRead::OutOfMemory);
    }
    // Each channel's factor as ReadFile will apply it: the file's own, or 1 when it has none.
    std::vector<double> factor(static_cast<size_t>(channels), 1.0);
    // Channels beyond the table keep a factor of 1.
    for (int c = 0; c < channels && c < ChannelScaleTable::kSize; ++c) {
        const double f = ChannelScaleTable::Get(c);
        if (f != 0.0 && std::isfinite(f))
            factor[static_cast<size_t>(c)] = f;
    }
    NonFiniteSamples bad;
    // Only the wanted channel is kept, at index i * channels + channel. It is scaled by the unit
    // but not by the factor, which ReadFile applies.
    const SoundRead result = readSoundBlocks(sf, info, unit, factor, bad, [&](const double* block, int first, int count) {
        for (int i = 0; i < count; ++i)
            out[static_cast<size_t>(first + i)] = block[static_cast<size_t>(i) * channels + channel] * unit;
    });
    if (!closeSoundFile(sf, result, path, bad, info.samplerate)) {
        // Only the non-finite case leaves an explanation naming the file; the other failures show
        // generic messages.
        failureExplained_ = result == SoundRead::NotFinite;
        FreeBuffers();
        return false;
    }

    // The file's own record for the channel replaces the caller's defaults.
    CChannelInfo read = records[static_cast<size_t>(channel)];
    read.channelIndex = channel;
    setWaveFields(read, frames, format);

    doubles_ = std::move(out);
    sampleFormat_ = kDouble;
    count_ = frames;
    // scale receives the table's factor for the channel.
    scale = ChannelScaleTable::Get(channel);
    record = read;
    return true;
}

int CMeasFileIO::GetChannelCountOfFile(const CString& path)
{
    const CString ext = extensionOf(path);
    // For a WAV file the count comes from its header; the reader is closed either way, and a
    // failure counts as 1.
    if (ext.CompareNoCase("wav") == 0) {
        PcmWaveFormat format;
        const bool ok = ReadWaveFile(2, path, &format, nullptr) == 0;
        ReadWaveFile(4, "", nullptr, nullptr);
        return ok ? format.channels : 1;
    }
    // Only an export that names a second channel holds two: a number list is one channel.
    if (ext.CompareNoCase("txt") == 0 && IsNorsonicTextFile(path)) {
        std::vector<std::string> lines;
        if (ReadTextFileLines(path, lines)) {
            size_t headerEnd = 0;
            // The header ends at the first line that starts with a double quote.
            while (headerEnd < lines.size() && (lines[headerEnd].empty() || lines[headerEnd][0] != '"'))
                ++headerEnd;
            return hasTwoChannelMark(lines, headerEnd) ? 2 : 1;
        }
    }
    return 1;
}

// ---- writing ------------------------------------------------------------------------------------

bool CMeasFileIO::WriteFile(const CString& path, const float* samples, CChannelInfo* records, int recordCount,
                            int channelInPair, int pairIndex, bool normalise)
{
    FreeBuffers();
    // The total is the record count times the first record's length, and 0 when no records are
    // given.
    const long long total = records && recordCount >= 1 ? static_cast<long long>(recordCount) * records[0].length : 0;
    if (!samples || total <= 0 || total > std::numeric_limits<int>::max())
        return false;
    std::vector<float> copy;
    try {
        // The samples are copied so that the move overload can own and convert them.
        copy.assign(samples, samples + total);
    } catch (const std::bad_alloc&) {
        showError("Out of memory.");
        return false;
    }
    return WriteFile(path, std::move(copy), records, recordCount, channelInPair, pairIndex, normalise);
}

bool CMeasFileIO::WriteFile(const CString& path, std::vector<float>&& samples, CChannelInfo* records, int recordCount,
                            int channelInPair, int pairIndex, bool normalise)
{
    FreeBuffers();
    // Only channelInPair of 2 or more is refused; every record must have the first one's length.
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
    // The sample count must equal records times length exactly.
    if (length <= 0 || total > std::numeric_limits<int>::max() || samples.size() != static_cast<size_t>(total))
        return false;
    floats_ = std::move(samples);
    sampleFormat_ = kFloat;
    count_ = static_cast<int>(total);
    // channelIndex = channelInPair + 2 * pairIndex: channel 1 of pair 3 becomes 7. Only the first
    // record is updated.
    records[0].channelIndex = channelInPair + 2 * pairIndex;

    bool ok = false;
    switch (type) {
    case 0: ok = WriteChannelFile(path, false, records[0]); break;
    case 1: ok = WriteChannelFile(path, true, records[0]); break;
    case 2: ok = SaveMultiChannelWav(path, normalise, records, recordCount); break;
    // A TIM file holds one channel, so several records fail.
    default: ok = recordCount == 1 && WriteTimFile(path, nullptr, records[0]); break;
    }
    FreeBuffers();
    return ok;
}

bool CMeasFileIO::WriteChannelFile(const CString& path, bool asText, CChannelInfo& record)
{
    // The record may not claim more samples than were converted.
    if (!ToFloat() || record.length < 0 || static_cast<size_t>(record.length) > convertedFloats_.size())
        return false;
    return SaveMeasurementFile(path, convertedFloats_.data(), asText, record) == 0;
}

bool CMeasFileIO::ToFloat()
{
    try {
        // A negative count gives an empty result.
        convertedFloats_.resize(static_cast<size_t>(count_ < 0 ? 0 : count_));
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (size_t i = 0; i < convertedFloats_.size(); ++i) {
        switch (sampleFormat_) {
        // Shorts and ints keep their values as they are; no factor is applied.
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
    // 16-bit samples are copied as they are, with no normalisation and no change to the table.
    if (sampleFormat_ == kShort) {
        if (shorts_.size() < n)
            return false;
        convertedShorts_.assign(shorts_.begin(), shorts_.begin() + static_cast<std::ptrdiff_t>(n));
        return true;
    }
    if (sampleFormat_ != kFloat) {
        // Integer and double buffers take the float form first, in the same units.
        if (!ToFloat())
            return false;
        // The converted floats become the working buffer, so normalisation below scales them in
        // place.
        floats_ = std::move(convertedFloats_);
        convertedFloats_ = {};
        sampleFormat_ = kFloat;
    }
    if (floats_.size() < n)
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
    // A peak that is not above 0 (NaN included), a null pointer or a stride below 1 is refused.
    if (!(peak > 0.0) || !samples || stride < 1)
        return false;
    double largest = 0.0;
    // count is the number of floats from the pointer; non-finite samples are left out of the peak.
    for (int i = 0; i < count; i += stride) {
        const double a = std::fabs(static_cast<double>(samples[i]));
        if (std::isfinite(a) && a > largest)
            largest = a;
    }
    // An all-zero channel keeps gain 1 and is left untouched.
    if (largest == 0.0) {
        gain = 1.0;
        return true;
    }
    // A largest magnitude of 0.5 with a peak of 32767 gives a gain of 65534.
    gain = peak / largest;
    for (int i = 0; i < count; i += stride)
        samples[i] = static_cast<float>(samples[i] * gain);
    return true;
}

bool CMeasFileIO::SaveMultiChannelWav(const CString& path, bool normalise, const CChannelInfo* records, int recordCount)
{
    if (floats_.empty() || count_ <= 0 || !records || recordCount < 1)
        return false;
    // The channels must share the first one's depth and rate; the file itself is always 16-bit.
    const int bits = records[0].inputBits;
    const float fs = records[0].samplingFrequency;
    // At most 24 channels, a rate of at least 1 that fits in 32 bits, and a sample count that
    // divides evenly into frames.
    bool legal = recordCount <= 24 && fs >= 1.0f && fs < 4294967296.0f && count_ % recordCount == 0;
    for (int r = 1; r < recordCount && legal; ++r)
        legal = records[r].inputBits == bits && records[r].samplingFrequency == fs;
    if (!legal) {
        showError("The channels have different formats, or the format is illegal.  Anyway, they cannot be saved as one "
                  "single WAV file");
        return false;
    }
    double gain = 1.0;
    // With normalisation on, this step writes each channel's factor into ChannelScaleTable.
    if (!ToShort(normalise, recordCount, gain))
        return false;

    // The samples are always 16-bit, so the header says 16 whatever the records' depth.
    PcmWaveFormat format;
    format.formatTag = PcmWaveFormat::kPcm;
    format.channels = static_cast<uint16_t>(recordCount);
    // The rate is truncated to an integer: 44100.7 becomes 44100.
    format.samplesPerSec = static_cast<uint32_t>(fs);
    format.bitsPerSample = 16;
    format.blockAlign = static_cast<uint16_t>(2 * recordCount);
    format.avgBytesPerSec = format.samplesPerSec * format.blockAlign;

    // Command 1 opens the file with the header and the records. Command 4 below runs even after a
    // failed append, so the writer is always closed.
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
    // Every size and the rate must be at least 1; bits is ignored.
    if (!samples || count < 1 || repeats < 1 || samplingFrequency < 1)
        return false;
    std::vector<uint8_t> block;
    try {
        block.resize(static_cast<size_t>(count) * 4);
    } catch (const std::bad_alloc&) {
        showError("Out of memory.");
        return false;
    }
    // Each sample goes into both channels, so one frame takes 4 bytes and the stereo signal is the
    // mono one twice.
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
    // The same block is written repeats times, giving count times repeats frames.
    for (int r = 0; r < repeats && ok; ++r)
        ok = WriteWaveFile(3, "", &wb, nullptr, nullptr, 0) == 0;
    if (WriteWaveFile(4, "", nullptr, nullptr, nullptr, 0) != 0 || !ok) {
        showError("Couldn't save file");
        return false;
    }
    return true;
}

// ---- foreign formats ------------------------------------------------------------------------------


bool IsNorsonicTextFile(const CString& path)
{
    std::FILE* f = std::fopen(StoredPath::Resolve(path.str()).c_str(), "rb");
    if (!f)
        return false;
    char head[8];
    // A Norsonic export is recognised by its first 8 bytes alone.
    const bool yes = std::fread(head, 1, 8, f) == 8 && std::memcmp(head, "Norsonic", 8) == 0;
    std::fclose(f);
    return yes;
}

bool ReadNorsonicTextExport(const CString& path, std::vector<double>& times, std::vector<double>& channel1,
                            std::vector<double>& channel2)
{
    times.clear();
    channel1.clear();
    channel2.clear();
    std::vector<std::string> lines;
    if (!ReadTextFileLines(path, lines))
        return false;
    size_t headerEnd = 0;
    // The header is every line before the first one that starts with a double quote.
    while (headerEnd < lines.size() && (lines[headerEnd].empty() || lines[headerEnd][0] != '"'))
        ++headerEnd;
    const bool twoChannels = hasTwoChannelMark(lines, headerEnd);
    auto fail = [&]() {
        times.clear();
        channel1.clear();
        channel2.clear();
        return false;
    };
    // The data start three lines after the header end and stop at the first empty line or at the
    // end of the file.
    for (size_t i = headerEnd + 3; i < lines.size() && !lines[i].empty(); ++i) {
        const std::string& line = lines[i];
        const char* end = line.data() + line.size();
        const size_t comma1 = line.find(',');
        if (comma1 == std::string::npos)
            return fail();
        double t = 0.0;
        double a = 0.0;
        // The time is parsed from the second character, channel 1 after the first comma, and
        // channel 2 (below) after the third comma; any line that fails aborts the whole read with
        // empty vectors.
        if (!scanNumber(line.data() + 1, end, t) || !scanNumber(line.data() + comma1 + 1, end, a))
            return fail();
        times.push_back(t);
        channel1.push_back(a);
        if (twoChannels) {
            const size_t comma2 = line.find(',', comma1 + 1);
            const size_t comma3 = comma2 == std::string::npos ? comma2 : line.find(',', comma2 + 1);
            double b = 0.0;
            if (comma3 == std::string::npos || !scanNumber(line.data() + comma3 + 1, end, b))
                return fail();
            channel2.push_back(b);
        }
    }
    if (times.size() != channel1.size())
        return fail();
    return true;
}

bool CMeasFileIO::ReadTimFile(const CString& path, CChannelInfo& record)
{
    record.sourceKind = 3;
    FreeBuffers();
    const std::string native = StoredPath::Resolve(path.str());
    std::FILE* f = std::fopen(native.c_str(), "rb");
    if (!f) {
        showError("Couldn't open source file");
        return false;
    }
    const uint64_t size = fileSizeOf(native);
    uint8_t head[kTimHead];
    // Too short a header, or a different signature, is refused before anything else is read.
    if (std::fread(head, 1, kTimHead, f) != kTimHead || le::GetU32(head) != kTimSignature) {
        std::fclose(f);
        showError("Not a valid TIM file");
        return false;
    }
    // Kind 1 marks an impulse response; the count is checked against the file size before anything
    // is sized by it.
    const int kind = le::GetU16(head + 4);
    const float interval = le::GetF32(head + 6);
    const int32_t n = static_cast<int32_t>(le::GetU32(head + 10));
    // The count is checked against the file before anything is sized by it.
    if (n < 0 || static_cast<uint64_t>(n) * 4 > size - kTimHead) {
        std::fclose(f);
        showError("File error");
        return false;
    }
    CChannelInfo read = record;
    // A rate no measurement has (0, negative, beyond 10 MHz, not a number) would reach every
    // time and frequency axis derived from it: the file is refused, the document keeps its state.
    if (interval == 0.0f) {
        std::fclose(f);
        showError("Warning: TIM file sampling frequency is 0.");
        return false;
    }
    // The rate is 1000 / interval: an interval of 0.02 gives 50000.
    const double rate = 1000.0 / static_cast<double>(interval);
    if (!IsPlausibleSamplingFrequency(rate)) {
        std::fclose(f);
        showError("File error");
        return false;
    }
    read.samplingFrequency = static_cast<float>(rate);
    // The sequence order is derived from the sample count, as for WAV files.
    read.sequenceOrder = TruncToInt(std::floor(std::log2(static_cast<double>(n) + 1.0)));
    std::vector<float> data;
    try {
        data.resize(static_cast<size_t>(n));
    } catch (const std::bad_alloc&) {
        std::fclose(f);
        showError("Out of memory.");
        return false;
    }
    if (std::fread(data.data(), 4, data.size(), f) != data.size()) {
        std::fclose(f);
        showError("File error");
        FreeBuffers();
        return false;
    }
    le::FixF32ArrayInPlace(data.data(), data.size());
    if (!allFinite(data)) {
        std::fclose(f);
        showError("File error");
        return false;
    }
    char title[kTimTitle] = {};
    char comment[kTimComment] = {};
    uint8_t block[kMlssaBlock];
    // Title and comment are optional: only a complete read sets them, and the last byte is forced
    // to zero, so they keep at most 79 and 59 characters.
    const size_t titleRead = std::fread(title, 1, kTimTitle, f);
    const size_t commentRead = std::fread(comment, 1, kTimComment, f);
    (void)std::fread(block, 1, kMlssaBlock, f);   // the analyser's setup is not used
    std::fclose(f);
    title[kTimTitle - 1] = 0;
    comment[kTimComment - 1] = 0;
    if (titleRead == kTimTitle)
        CChannelInfo::SetText(read.name, title);
    if (commentRead == kTimComment)
        CChannelInfo::SetText(read.comment, comment);
    read.length = n;
    // Kind 1 marks an impulse response and names the MLS mode; any other kind means no excitation.
    read.impulseResponse = kind == 1;
    CChannelInfo::SetText(read.measurementMode, kind == 1 ? "MLS (scope)" : "No excitation (scope)");
    read.inputBits = 16;
    read.outputBits = 16;

    floats_ = std::move(data);
    sampleFormat_ = kFloat;
    count_ = n;
    record = read;
    return true;
}

bool CMeasFileIO::WriteTimFile(const CString& path, const CString* source, CChannelInfo& record)
{
    // An empty buffer or a failed conversion writes nothing.
    if (count_ <= 0 || !ToFloat())
        return false;
    // The setup block comes first: a missing setup file must leave no TIM file behind.
    CString setupPath;
    setupPath.Format("%s/MLSSAsetupFile.set", AppFolders::resourceDir().c_str());
    std::string setup;
    if (!ReadFileBytes(StoredPath::ToNative(setupPath.str()), setup)) {
        showErrorWithPath("Couldn't open MLSSA setup file <%s>. Make sure the file exists. It has to be in the same path "
                          "as Tavelo is installed in.",
                          setupPath);
        return false;
    }
    // The setup file must hold its 4-byte signature followed by at least the 726-byte block, which
    // is copied from just after the signature.
    if (setup.size() < 4 + kMlssaBlock || le::GetU32(reinterpret_cast<const uint8_t*>(setup.data())) != kMlssaSignature) {
        showErrorWithPath("The file <%s> is not a valid MLSSA setup file.", setupPath);
        return false;
    }
    const size_t n = static_cast<size_t>(count_);
    std::string bytes;
    try {
        // The image is 14 + 4n + 80 + 60 + 726 bytes, so 1000 samples make 4880 bytes; zero
        // filling supplies the text terminators.
        bytes.assign(kTimHead + 4 * n + kTimTitle + kTimComment + kMlssaBlock, '\0');
    } catch (const std::bad_alloc&) {
        showError("Out of memory.");
        return false;
    }
    uint8_t* out = reinterpret_cast<uint8_t*>(bytes.data());
    const float fs = record.samplingFrequency;
    le::PutU32(out, kTimSignature);
    // Kind 1 when the record is transient, 0 otherwise; the interval is 1000 / fs, and 0 when fs
    // is 0.
    le::PutU16(out + 4, record.IsTransient() ? 1 : 0);
    le::PutF32(out + 6, fs != 0.0f ? 1000.0f / fs : 0.0f);
    le::PutU32(out + 10, static_cast<uint32_t>(n));
    for (size_t i = 0; i < n; ++i)
        le::PutF32(out + kTimHead + 4 * i, convertedFloats_[i]);
    uint8_t* text = out + kTimHead + 4 * n;
    const CString title = record.GetName().IsEmpty() ? CString("Measured with Tavelo") : record.GetName();
    // The title and comment are cut to 79 and 59 bytes, so the zero fill always leaves a
    // terminator.
    std::memcpy(text, title.c_str(), std::min<size_t>(title.GetLength(), kTimTitle - 1));
    const CString comment = record.GetComment();
    std::memcpy(text + kTimTitle, comment.c_str(), std::min<size_t>(comment.GetLength(), kTimComment - 1));

    uint8_t* block = text + kTimTitle + kTimComment;
    std::memcpy(block, setup.data() + 4, kMlssaBlock);
    for (size_t at : kMlssaByteFields)
        block[at] = 0;
    // fs / 1000 goes at offset 6 and half of it at 10 (48000 gives 48 and 24); the count goes at
    // 28 and 40 and the sequence order at 32.
    le::PutF32(block + 6, fs * 0.001f);
    le::PutF32(block + 10, fs * 0.001f * 0.5f);
    le::PutU32(block + 28, static_cast<uint32_t>(n));
    le::PutU16(block + 32, static_cast<uint16_t>(record.sequenceOrder));
    le::PutU32(block + 40, static_cast<uint32_t>(n));
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char date[64] = {};
    // A day/month/year time stamp of 17 characters, which fits the zeroed 20-byte field.
    std::snprintf(date, sizeof date, "%2.2d/%2.2d/%2.2d %2.2d:%2.2d:%2.2d", local.tm_mday, local.tm_mon + 1,
                  local.tm_year % 100, local.tm_hour, local.tm_min, local.tm_sec);
    std::memset(block + 412, 0, 20);
    std::memcpy(block + 412, date, std::min<size_t>(std::strlen(date), 19));
    std::memset(block + 440, 0, 35);
    if (source) {
        const CString name = fileNameOf(*source);
        // At most 34 characters of the source file name, so the 35-byte field keeps a zero.
        std::memcpy(block + 440, name.c_str(), std::min<size_t>(name.GetLength(), 34));
    }
    // A file that cannot be created and one that cannot be written whole (a full disk) are told
    // apart; either way the previous file stays.
    AtomicFile file(StoredPath::Resolve(path.str()));
    // AtomicFile replaces the target only when Commit succeeds.
    if (!file.ok()) {
        showErrorWithPath("Couldn't open destination file %s for writing", path);
        return false;
    }
    file.stream().write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file.Commit()) {
        showError("Couldn't write TIM file");
        return false;
    }
    return true;
}

bool CMeasFileIO::ReadTextColumns(const CString& path, CChannelInfo& record, int channel)
{
    // A Norsonic export is chosen by its 8-byte mark; any other text is read as a plain list of
    // numbers.
    return IsNorsonicTextFile(path) ? ReadNorsonicText(path, record, channel) : ReadPlainColumn(path, record);
}

bool CMeasFileIO::ReadNorsonicText(const CString& path, CChannelInfo& record, int channel)
{
    record.sourceKind = 1;
    FreeBuffers();
    std::vector<double> times;
    std::vector<double> first;
    std::vector<double> second;
    // At least three times are needed, and the count must fit in an int.
    if (!ReadNorsonicTextExport(path, times, first, second) || times.size() < 3 ||
        times.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
        return false;
    // A time step that does not grow gives no sampling frequency.
    const double step = times[1] - times[0];
    // The step comes from the first two times only: a step of 0.0001 gives 10000 Hz.
    if (!(step > 0.0) || !std::isfinite(1.0 / step))
        return false;
    if (!IsPlausibleSamplingFrequency(1.0 / step))
        return false;
    const bool two = second.size() == times.size();
    // Channel 1 reads the second column and needs one; any other index reads the first.
    if (channel == 1 && !two)
        return false;
    const std::vector<double>& values = channel == 1 ? second : first;
    record.channelCount = two ? 2 : 1;
    record.samplingFrequency = static_cast<float>(1.0 / step);
    floats_.assign(values.begin(), values.end());
    sampleFormat_ = kFloat;
    count_ = static_cast<int>(floats_.size());
    return true;
}

bool CMeasFileIO::ReadPlainColumn(const CString& path, CChannelInfo& record)
{
    record.sourceKind = 1;
    FreeBuffers();
    std::vector<double> words;
    // A file that cannot be read, or holds no number, is not a channel; nor is one whose list
    // stops at text or at a value that is not a finite number: the numbers before it are only
    // part of the measurement.
    bool wholeFile = false;
    // wholeFile must show that the list ran to the end of the file without stopping at text.
    if (!ReadTextFileWords(path, words, &wholeFile) || !wholeFile || words.empty() || !allFinite(words) ||
        words.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
        return false;
    floats_.assign(words.begin(), words.end());
    sampleFormat_ = kFloat;
    count_ = static_cast<int>(floats_.size());
    // A plain list carries no rate, so the program's current sampling rate is used.
    record.samplingFrequency = CProgramContext::Current().GetSamplingRate();
    return true;
}

bool CMeasFileIO::ReadMonoWav16(const CString& path, CChannelInfo& record)
{
    FreeBuffers();
    PcmWaveFormat format;
    std::vector<CChannelInfo> records(1, record);
    records[0].sourceKind = 2;
    uint64_t dataBytes = 0;
    const bool headerRead = readWaveHeader(path, format, records, dataBytes);
    // Only 16-bit mono passes; any other file gets the same message.
    if (!headerRead || format.channels != 1 || format.bitsPerSample != 16) {
        showError("Only 16 bit mono wav files are supported");
        return false;
    }
    // 2 bytes per sample, and the count must fit an int.
    const uint64_t count = dataBytes / 2;
    if (count > static_cast<uint64_t>(std::numeric_limits<int>::max() - 1)) {
        showError("Could not read the audio file");
        return false;
    }
    SF_INFO info{};
    SNDFILE* sf = sf_open(StoredPath::Resolve(path.str()).c_str(), SFM_READ, &info);
    if (!sf) {
        showError("Could not read the audio file");
        return false;
    }
    std::vector<short> shorts;
    try {
        shorts.resize(static_cast<size_t>(count));
    } catch (const std::bad_alloc&) {
        sf_close(sf);
        showError("Out of memory.");
        return false;
    }
    const sf_count_t got = sf_read_short(sf, shorts.data(), static_cast<sf_count_t>(count));
    sf_close(sf);
    // libsndfile must agree with the header: one channel, and every counted sample read.
    if (info.channels != 1 || got != static_cast<sf_count_t>(count)) {
        showError("Could not read the audio file");
        return false;
    }
    // The units of loading: 16-bit values times the file's conversion factor of channel 0.
    double factor = ChannelScaleTable::Get(0);
    // A missing (0) or non-finite factor counts as 1.
    if (!(factor != 0.0 && std::isfinite(factor)))
        factor = 1.0;
    floats_.resize(shorts.size());
    // libsndfile's shorts are the raw 16-bit values, so only the factor is applied here.
    for (size_t i = 0; i < shorts.size(); ++i)
        floats_[i] = static_cast<float>(shorts[i] * factor);
    sampleFormat_ = kFloat;
    count_ = static_cast<int>(count);
    CChannelInfo read = records[0];
    read.channelIndex = 0;
    setWaveFields(read, static_cast<int>(count), format);
    read.length = count_;
    record = read;
    return true;
}

bool CMeasFileIO::ConfirmConversionTarget(const CString& source, const CString& target)
{
    // True means stop: either the user cancelled the overwrite or both names are the same. False
    // means go ahead.
    if (FileExists(target)) {
        CString text;
        text.Format("%s already exists,\nDo you want to overwrite?", target.c_str());
        if (MessageBoxWithCaption(text, "Tavelo Message", MB_OKCANCEL | MB_ICONWARNING) == IDCANCEL)
            return true;
    }
    if (source.CompareNoCase(target) == 0) {
        showError("The filenames are equal. Change one of the names");
        return true;
    }
    return false;
}

bool CMeasFileIO::ConvertFile(const CString& source, const CString& target, int sourceType, int targetType)
{
    // The types are stored even when they are then refused.
    sourceType_ = sourceType;
    targetType_ = targetType;
    if (sourceType < 0 || sourceType >= kFileTypeCount || targetType < 0 || targetType >= kFileTypeCount)
        return false;
    CFilePath from(source.c_str());
    CFilePath to(target.c_str());
    // Each path gets its type's extension, replacing any it had.
    from.SetExtension(FileTypeExtensions[sourceType]);
    to.SetExtension(FileTypeExtensions[targetType]);
    const CString src = from.GetPath();
    const CString dst = to.GetPath();
    if (ConfirmConversionTarget(src, dst))
        return false;

    FreeBuffers();
    CChannelInfo record;
    bool read = false;
    switch (sourceType) {
    case 0:
    case 1: read = ReadBinaryFile(src, record); break;
    // A WAV source must be 16-bit mono.
    case 2: read = ReadMonoWav16(src, record); break;
    case 3: read = ReadTimFile(src, record); break;
    default: break;
    }
    if (!read) {
        showError("Could not read the file");
        FreeBuffers();
        return false;
    }
    // Text, version-1 and WAV sources leave the record's length unset: the count is the truth.
    record.length = count_;
    bool written = false;
    switch (targetType) {
    case 0: written = WriteChannelFile(dst, false, record); break;
    case 1: written = WriteChannelFile(dst, true, record); break;
    // Normalisation follows the program's current WAV setting.
    case 2: written = SaveMultiChannelWav(dst, CProgramContext::Current().IsNormaliseWavOn(), &record, 1); break;
    case 3: written = WriteTimFile(dst, &src, record); break;
    default: break;
    }
    FreeBuffers();
    if (!written) {
        showError("Could not write the file");
        return false;
    }
    return true;
}

bool CMeasFileIO::ReadSoundFileChannels(const CString& path, std::vector<std::vector<float>>& samples,
                                        std::vector<CChannelInfo>& records)
{
    FreeBuffers();
    failureExplained_ = false;
    // The records set the channel count the file must have, at most 65535.
    if (records.empty() || records.size() > 0xFFFF)
        return false;
    PcmWaveFormat format;
    std::vector<CChannelInfo> read = records;
    for (size_t c = 0; c < read.size(); ++c) {
        read[c].sourceKind = 2;
        read[c].channelIndex = static_cast<int>(c);
    }
    uint64_t dataBytes = 0;
    if (!readWaveHeader(path, format, read, dataBytes))
        return false;

    SF_INFO info{};
    SNDFILE* sf = openSoundFile(path, format, dataBytes, info);
    if (!sf)
        return false;
    const size_t channels = read.size();
    // The file must have exactly as many channels as there are records.
    if (static_cast<size_t>(info.channels) != channels) {
        closeSoundFile(sf, SoundRead::Failed);
        return false;
    }
    const double unit = sampleUnitOf(info);
    // Each channel's factor as ReadFile applies it: the file's own, or 1 when it has none.
    std::vector<double> factor(channels, 1.0);
    for (size_t c = 0; c < channels && c < static_cast<size_t>(ChannelScaleTable::kSize); ++c) {
        const double f = ChannelScaleTable::Get(static_cast<int>(c));
        factor[c] = f == 0.0 || !std::isfinite(f) ? 1.0 : f;
    }
    const int frames = static_cast<int>(info.frames);
    std::vector<std::vector<float>> out(channels);
    try {
        for (auto& o : out)
            o.resize(static_cast<size_t>(frames));
    } catch (const std::bad_alloc&) {
        return closeSoundFile(sf, SoundRead::OutOfMemory);
    }
    NonFiniteSamples bad;
    // Every channel is kept with its factor already applied, unlike the single-channel reader,
    // which leaves the factor to ReadFile.
    const SoundRead result = readSoundBlocks(sf, info, unit, factor, bad, [&](const double* block, int first, int count) {
        for (int i = 0; i < count; ++i)
            for (size_t c = 0; c < channels; ++c)
                out[c][static_cast<size_t>(first + i)] =
                    heldSample(block[static_cast<size_t>(i) * channels + c], unit, factor[c]);
    });
    if (!closeSoundFile(sf, result, path, bad, info.samplerate)) {
        failureExplained_ = result == SoundRead::NotFinite;
        return false;
    }
    for (size_t c = 0; c < channels; ++c) {
        read[c].channelIndex = static_cast<int>(c);
        setWaveFields(read[c], frames, format);
        read[c].length = frames;
    }
    // The caller's samples and records are replaced only on success.
    samples = std::move(out);
    records = std::move(read);
    return true;
}
