#pragma once
// Diagnosis: keeps copies of raw recorded blocks, each with the recorder state it was taken in,
// so that the measurement dialog can write them as text files after a run. Records only between
// Start and Clear.
#include <cstdio>
#include <vector>

#include "platform/PcmWaveFormat.h"

class CBlockRecorder {
public:
    CBlockRecorder();
    virtual ~CBlockRecorder() = default;
    CBlockRecorder(const CBlockRecorder&) = delete;
    CBlockRecorder& operator=(const CBlockRecorder&) = delete;
    CBlockRecorder(CBlockRecorder&&) = default;
    CBlockRecorder& operator=(CBlockRecorder&&) = default;

    // Drops a previous recording, keeps the recording format and starts recording.
    void Start(const PcmWaveFormat& format);
    // Frees every block and stops recording.
    void Clear();
    int Count() const { return static_cast<int>(entries_.size()); }
    bool IsRecording() const { return recording_; }
    const PcmWaveFormat& GetFormat() const { return format_; }

    // Keeps a copy of byteCount bytes with the value; false (nothing kept) when not recording.
    bool Add(const void* data, int byteCount, int value);
    // The value of an entry; 0 for a missing one.
    int GetValue(int index) const;

    // One sample per line ("%d\n") of the channel in each frame of a 16-bit block; a 24-bit
    // block writes "Does not support 24 bit file saving\n". Only while recording, for an
    // existing entry, a channel below the channel count and an open file; true when the file
    // shows no error afterwards.
    bool WriteChannelAsText(std::FILE* file, int index, int channel) const;

private:
    struct Entry {
        std::vector<unsigned char> data;
        int value = 0;
    };
    std::vector<Entry> entries_;
    bool recording_ = false;
    PcmWaveFormat format_{};
};
