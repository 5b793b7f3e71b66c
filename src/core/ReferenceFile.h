#pragma once
// The frequency-domain reference measurement taken from a file: read once for each path and
// modification time, as every curve of every plot asks for it again. A file that cannot be read
// is reported once, until its path or its modification time changes. One program-wide instance:
// plot windows dividing by the same file share its one reading.
#include <vector>

#include "core/CChannelInfo.h"
#include "mlib/M.h"
#include "platform/CString.h"

struct CScopeSettings;

class ReferenceFile {
public:
    static ReferenceFile& Instance();

    // The reference's samples, scaled by the channel's calibration factor, and its record; false
    // (after the message, the first time) when the file cannot be read.
    bool Get(const CString& path, const CScopeSettings& scope, mlib::M<double>& data, CChannelInfo& record);
    // The record of the last file read (its sampling frequency and length), whether it was read.
    bool Peek(const CString& path, CChannelInfo& record);

private:
    bool Load(const CString& path);

    CString m_path;
    long long m_stamp = 0;   // modification time; 0 while the file is missing
    bool m_loaded = false;   // something was tried for m_path and m_stamp
    bool m_ok = false;
    std::vector<float> m_samples;
    CChannelInfo m_record;
};
