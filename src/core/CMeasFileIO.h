#pragma once
// Reads and writes one channel's worth of measurement data in the program's file types, chosen
// by the path's extension: the binary measurement file (".tvx"), the text measurement file
// (".tvt", and version 1 of the binary file) and WAV files (the program's own, with a record per
// channel, or any other sound file through libsndfile). One program-wide instance; readers leave
// the caller's record and samples untouched when they fail.
#include <cstdint>
#include <vector>

#include "core/CChannelInfo.h"
#include "platform/CString.h"

class CMeasFileIO {
public:
    // Representations of the buffered samples.
    enum SampleFormat : int { kFloat = 0, kShort = 1, kInt = 2, kDouble = 4 };

    static CMeasFileIO& Instance();

    CMeasFileIO() = default;
    CMeasFileIO(const CMeasFileIO&) = delete;
    CMeasFileIO& operator=(const CMeasFileIO&) = delete;

    // The type of the text after the last "." of the path, without regard to case.
    bool GetFileType(const CString& path, int& type) const;

    // Appends the channel's samples (as floats, scaled by the channel's WAV conversion factor)
    // to samples, fills the record (its length becomes the sample count) and the comment.
    bool ReadFile(const CString& path, std::vector<float>& samples, int channel, CChannelInfo& record,
                  CString& comment);
    // Writes recordCount channels of records[0].length samples each (interleaved when more
    // than one): binary or text files take the first record, WAV files all of them. The first
    // record's channel index becomes channelInPair + 2 * pairIndex.
    bool WriteFile(const CString& path, const float* samples, CChannelInfo* records, int recordCount,
                   int channelInPair, int pairIndex, bool normalise);
    // The same, taking the samples over (no copy of a large interleaved block).
    bool WriteFile(const CString& path, std::vector<float>&& samples, CChannelInfo* records, int recordCount,
                   int channelInPair, int pairIndex, bool normalise);

    bool ReadBinaryFile(const CString& path, CChannelInfo& record);
    bool WriteChannelFile(const CString& path, bool asText, CChannelInfo& record);
    // One 16-bit WAV file of the buffered samples, interleaved by record.
    bool SaveMultiChannelWav(const CString& path, bool normalise, const CChannelInfo* records, int recordCount);
    // A two-channel 16-bit file with each sample in both channels, the block written repeats times.
    bool SaveStereoWav(const int16_t* samples, int count, int repeats, const CString& path,
                       int samplingFrequency, int bits);
    // Foreign formats: MLSSA TIM files, text exports of Norsonic instruments and plain number
    // lists, and 16-bit mono WAV files for conversion.
    bool ReadTimFile(const CString& path, CChannelInfo& record);
    // The buffered samples as a TIM file; the source's file name goes into the setup block.
    bool WriteTimFile(const CString& path, const CString* source, CChannelInfo& record);
    bool ReadTextColumns(const CString& path, CChannelInfo& record, int channel);
    bool ReadNorsonicText(const CString& path, CChannelInfo& record, int channel);
    bool ReadPlainColumn(const CString& path, CChannelInfo& record);
    bool ReadMonoWav16(const CString& path, CChannelInfo& record);
    // Converts one file between the types 0 to 3; false after telling the user why.
    bool ConvertFile(const CString& source, const CString& target, int sourceType, int targetType);
    // True when the conversion must not go on (the user declined, or the paths are equal).
    bool ConfirmConversionTarget(const CString& source, const CString& target);
    bool ReadSoundFileChannel(const CString& path, CChannelInfo& record, int channel, double& scale);
    // Every channel of a sound file in one decoding pass, each as ReadFile gives it (scaled by
    // its conversion factor). records come in as the caller's defaults, one per channel wanted
    // (the file's own count); false (after a message where the reader gives one) on failure.
    bool ReadSoundFileChannels(const CString& path, std::vector<std::vector<float>>& samples,
                               std::vector<CChannelInfo>& records);

    // After a failed read: true when the reader's own message already said what is wrong with
    // the file (a damaged sample and where), so a caller's general "could not read" adds nothing.
    bool FailureExplained() const { return failureExplained_; }

    // A WAV file's own count; 2 for a two-channel Norsonic export; otherwise 1.
    int GetChannelCountOfFile(const CString& path);
    bool HandleCommand() { return true; }

    // Conversions of the buffered samples into the write buffer (any buffered format).
    bool ToFloat();
    bool ToShort(bool normalise, int channels, double& gain);
    // Scales the samples at 0, stride, 2 stride... below count to the peak; false when the
    // peak is not above 0. An all-zero channel keeps its samples and gets gain 1.
    static bool NormalisePeak(float* samples, double peak, int count, int stride, double& gain);

    void FreeBuffers();

    // The buffer (for callers that hand samples in through WriteFile's path, and tests).
    int GetSampleFormat() const { return sampleFormat_; }
    int GetCount() const { return count_; }

private:
    bool ReadOlderOrTextFile(const CString& path, CChannelInfo& record);

    void* owner_ = nullptr;   // message boxes have no owner window
    int sampleFormat_ = kFloat;
    int sourceType_ = 0;
    int targetType_ = 0;
    int count_ = 0;
    std::vector<float> floats_;
    std::vector<int16_t> shorts_;
    std::vector<int32_t> ints_;
    std::vector<double> doubles_;
    std::vector<float> convertedFloats_;
    std::vector<int16_t> convertedShorts_;
    CString comment_;
    bool hasComment_ = false;
    bool failureExplained_ = false;
};

// A text file whose first line begins with "Norsonic"; false when it cannot be opened.
bool IsNorsonicTextFile(const CString& path);
// The times and channel values of a Norsonic text export (channel 2 only for a two-channel
// export); false with all three emptied when the file cannot be read or a data line is bad.
bool ReadNorsonicTextExport(const CString& path, std::vector<double>& times, std::vector<double>& channel1,
                            std::vector<double>& channel2);
