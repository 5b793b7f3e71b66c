/*
 * Keeps one program-wide reading of a reference measurement file. Get and Peek both go through
 * Load, which reads the file again only when the path or its modification stamp differs from the
 * last attempt. Otherwise Load returns the stored outcome, so a failed read shows its message
 * once. Get copies the stored float samples into a one-column matrix, scaled by the record's
 * calibration factor for the given scope settings.
 */
#include "core/ReferenceFile.h"

#include <filesystem>
#include <system_error>

#include "core/CMeasFileIO.h"
#include "core/ScopeSettings.h"
#include "platform/PromptService.h"

namespace {

// Gives the last write time in the clock's ticks, or 0 when it cannot be had. A real time of 0
// becomes 1, so that 0 means only that the time could not be read.
long long Stamp(const CString& path)
{
    std::error_code ec;
    const auto t = std::filesystem::last_write_time(std::filesystem::path(path.c_str()), ec);
    if (ec)
        return 0;
    const long long stamp = static_cast<long long>(t.time_since_epoch().count());
    return stamp == 0 ? 1 : stamp;
}

}  // namespace

ReferenceFile& ReferenceFile::Instance()
{
    static ReferenceFile instance;
    return instance;
}

bool ReferenceFile::Load(const CString& path)
{
    const long long stamp = Stamp(path);
    // A missing file keeps stamp 0, so repeated calls for it return the stored false without a new
    // message.
    if (m_loaded && path == m_path && stamp == m_stamp)
        return m_ok;
    // Path and stamp are stored before reading, so a failure is remembered as well and is not
    // tried again.
    m_path = path;
    m_stamp = stamp;
    m_loaded = true;
    m_samples.clear();
    m_record = CChannelInfo();
    CString comment;
    m_ok = stamp != 0 && CMeasFileIO::Instance().ReadFile(path, m_samples, 0, m_record, comment) && !m_samples.empty();
    if (!m_ok) {
        m_samples.clear();
        AfxMessageBox(CString::Formatted("Could not open the reference measurement file: '%s'.\nPlease select a valid "
                                         "reference file in Plot->Plot Type Settings->General Frequency Domain...",
                                         path.c_str()));
    }
    return m_ok;
}

bool ReferenceFile::Get(const CString& path, const CScopeSettings& scope, mlib::M<double>& data, CChannelInfo& record)
{
    if (!Load(path))
        return false;
    record = m_record;
    const double factor = record.GetCalibrationFactor(scope);
    data = mlib::M<double>(static_cast<int>(m_samples.size()), 1);
    for (size_t i = 0; i < m_samples.size(); ++i)
        data(static_cast<int>(i) + 1) = static_cast<double>(m_samples[i]) * factor;
    return true;
}

bool ReferenceFile::Peek(const CString& path, CChannelInfo& record)
{
    if (!Load(path))
        return false;
    // The stored record is returned unscaled; on failure record is left as the caller passed it.
    record = m_record;
    return true;
}
