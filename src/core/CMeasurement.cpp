#include "core/CMeasurement.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <new>
#include <random>

#include "core/CProgramContext.h"
#include "core/SaturatingInt.h"
#include "platform/PromptService.h"
#include "platform/StoredPath.h"

namespace {

int serialCounter = 0;
int sequenceCounter = 0;

// Dates are written with the C locale's month names ("12Dec2026"), so they are read with them.
const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// A random identifier, for when the system cannot make one.
GUID randomGuid()
{
    std::mt19937 gen(static_cast<unsigned>(std::time(nullptr)));
    std::uniform_real_distribution<double> u(0.0, 1.0);
    GUID g;
    g.Data1 = static_cast<uint32_t>(u(gen) * 2147483647.0);
    g.Data2 = static_cast<uint16_t>(static_cast<uint32_t>(u(gen) * 2147483647.0));
    g.Data3 = static_cast<uint16_t>(static_cast<uint32_t>(u(gen) * 2147483647.0));
    for (auto& b : g.Data4)
        b = static_cast<uint8_t>(u(gen) * 255.0);
    return g;
}

CString withoutTrailingSeparator(CString folder)
{
    while (folder.GetLength() > 1 && StoredPath::IsSeparator(folder[folder.GetLength() - 1]))
        folder = folder.Left(folder.GetLength() - 1);
    return folder;
}

}  // namespace

CMeasurement::CMeasurement(CTaveloDoc* document) : document_(document)
{
    for (CChannelInfo& c : channels_)
        ClearGuid(c.measurementId);
    serial_.Format("%d", ++serialCounter);
}

CMeasurement::~CMeasurement() = default;

bool CMeasurement::SetChannels(int count, const float* const* samples, const CChannelInfo* records,
                               bool takeComments, const GUID& identifier)
{
    Clear();
    if (count < 0 || count > kMaxChannels || !document_ || (count > 0 && (!records || !samples)))
        return false;

    for (int c = 0; c < count; ++c) {
        channels_[c] = records[c];
        channels_[c].SetMagic();
    }
    for (int c = 0; c < count; ++c) {
        const int n = channels_[c].length;
        bool built = n >= 0 && (n == 0 || samples[c]);
        if (built) {
            try {
                data_[c] = mlib::M<double>(n, 1);
            } catch (const std::bad_alloc&) {
                built = false;
            }
            built = built && data_[c].rows() == n;
        }
        if (!built) {
            MessageBoxWithCaption("Out of memory or undefined error.", "Tavelo error", MB_OK | MB_ICONERROR);
            Clear();
            return false;
        }
        double* col = data_[c].re();
        const float* src = samples[c];
        for (int i = 0; i < n; ++i)
            col[i] = src[i];
        if (takeComments)
            CChannelInfo::SetText(channels_[c].comment,
                                  CProgramContext::Current().GetSavingDefaultsComment(c).c_str());
    }

    channelCount_ = count;
    hasData_ = true;
    if (count != 0)
        channelMode_ = count == 1 ? 1 : (count == 2 && CProgramContext::Current().SavesTwoChannelsSeparately() ? 2 : 3);
    sequenceNumber_ = ++sequenceCounter;
    modified_ = true;
    saved_ = false;

    GUID id = identifier;
    if (id.IsNull() && CoCreateGuid(&id) != 0)
        id = randomGuid();
    channels_[0].measurementId = id;
    return true;
}

void CMeasurement::Clear()
{
    sequenceNumber_ = 0;
    ClearData();
    channelCount_ = 0;
    channelMode_ = 0;
}

bool CMeasurement::ClearData()
{
    if (!hasData_)
        return false;
    for (int c = 0; c < channelCount_; ++c)
        data_[c] = mlib::M<double>(1, 1);
    hasData_ = false;
    return true;
}

CChannelInfo& CMeasurement::GetChannelInfo(int channel)
{
    return const_cast<CChannelInfo&>(static_cast<const CMeasurement*>(this)->GetChannelInfo(channel));
}

const CChannelInfo& CMeasurement::GetChannelInfo(int channel) const
{
    if (channelCount_ == 0 || channel < 0)
        return channels_[0];
    return channels_[channel > channelCount_ - 1 ? channelCount_ - 1 : channel];
}

CFilePath& CMeasurement::GetFile(int channel)
{
    return files_[Clamp(channel)];
}

const CFilePath& CMeasurement::GetFile(int channel) const
{
    return files_[Clamp(channel)];
}

mlib::M<double>& CMeasurement::GetData(int channel)
{
    return data_[Clamp(channel)];
}

const mlib::M<double>& CMeasurement::GetData(int channel) const
{
    return data_[Clamp(channel)];
}

bool CMeasurement::StartMeasurement()
{
    if (!document_)
        return false;
    return CProgramContext::Current().StartMeasurement(document_);
}

CString CMeasurement::GetDateTimeText(int channel) const
{
    return GetChannelInfo(channel).GetDateTimeText();
}

std::time_t CMeasurement::GetDateTime(int channel) const
{
    const CString text = GetDateTimeText(channel);
    if (text.GetLength() <= 17)
        return 0;
    int hour = 0, minute = 0, second = 0, day = 0, year = 0;
    char month[4] = {};
    if (std::sscanf(text.c_str(), "%2d:%2d:%2d, %2d%3s%4d", &hour, &minute, &second, &day, month, &year) != 6)
        return 0;
    for (int m = 0; m < 12; ++m) {
        if (std::strcmp(month, kMonths[m]) != 0)
            continue;
        std::tm t{};
        t.tm_year = year - 1900;
        t.tm_mon = m;
        t.tm_mday = day;
        t.tm_hour = hour;
        t.tm_min = minute;
        t.tm_sec = second;
        t.tm_isdst = -1;
        const std::time_t v = std::mktime(&t);
        return v == static_cast<std::time_t>(-1) ? 0 : v;
    }
    return 0;
}

CString CMeasurement::GetChannelTitleEx(int channel, bool useDefaultDisplay, bool addChannelSuffix) const
{
    if (channelCount_ == 0)
        return "";
    CString suffix;
    if (addChannelSuffix && (channelMode_ == 2 || channelMode_ == 3))
        suffix.Format(", ch. %u", static_cast<unsigned>(channel + 1));
    const CFilePath& file = GetFile(channel);
    if (saved_ && !file.GetPath().IsEmpty()) {
        int depth = 1;
        bool withExtension = true;
        if (!useDefaultDisplay && !CProgramContext::Current().GetCurrentViewTitleDisplay(depth, withExtension)) {
            depth = 1;
            withExtension = true;
        }
        return file.GetShortDisplayPath(depth, withExtension);
    }
    CString title;
    title.Format("%s%u", CProgramContext::Current().GetInitialCurveTitle().c_str(),
                 static_cast<unsigned>(sequenceNumber_));
    return title + suffix;
}

bool CMeasurement::GetValueFromComment(int channel, const char* key, double& value) const
{
    if (channel < 0 || channel >= channelCount_ || !key)
        return false;
    const CString text = channels_[channel].GetComment();
    const int at = text.Find(key);
    if (at < 0)
        return false;
    const char* p = text.c_str() + at + std::strlen(key);
    const char* end = text.c_str() + text.GetLength();
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f'))
        ++p;
    if (p < end && *p == '+')
        ++p;
    float v = 0;
    const auto r = std::from_chars(p, end, v);
    if (r.ec != std::errc())
        return false;
    value = v;
    return true;
}

void CMeasurement::SetSystemCorrectionPaths(const CString& name)
{
    const CString folder = CString(StoredPath::SetupsRoot()) + "Measurement System Correction/";
    for (int c = 0; c < kMaxChannels; ++c) {
        CString file;
        file.Format("%s_ch%d_Fs%d.tvx", name.c_str(), c + 1, RoundToInt(GetChannelInfo(c).samplingFrequency));
        files_[c].SetPath(folder + file);
    }
}

CString CMeasurement::GetRoomAcFileName(int channel) const
{
    if (saved_)
        return GetFile(channel).GetPath();
    CString name;
    name.Format("%s/RoomAcMeasFromMem%d",
                withoutTrailingSeparator(CProgramContext::Current().GetSavingDefaultsFolder()).c_str(),
                sequenceNumber_);
    return name;
}

CString CMeasurement::GetPlotTextFileName() const
{
    if (saved_) {
        CFilePath path = files_[0];
        path.SetExtension("txt");
        return path.GetPath();
    }
    CString name;
    name.Format("%s/PlotMeasFromMem%d.txt",
                withoutTrailingSeparator(CProgramContext::Current().GetSavingDefaultsFolder()).c_str(),
                sequenceNumber_);
    return name;
}

bool CMeasurement::AverageWith(const CMeasurement* other)
{
    if (!other || other->channelCount_ != channelCount_)
        return false;
    for (int c = 0; c < channelCount_; ++c) {
        if (data_[c].rows() != other->data_[c].rows() || data_[c].numel() != other->data_[c].numel() ||
            !channels_[c].IsCompatible(other->channels_[c]))
            return false;
    }
    for (int c = 0; c < channelCount_; ++c) {
        double* a = data_[c].re();
        const double* b = other->data_[c].re();
        const int n = data_[c].numel();
        for (int i = 0; i < n; ++i)
            a[i] = (b[i] + a[i]) / 2.0;
    }
    return true;
}

bool CMeasurement::AveragePeriods(int period, int periods)
{
    if (period < 1 || periods < 1)
        return false;
    // A channel that cannot hold one period fails the whole call before any channel is changed,
    // so a failure never leaves the measurement half averaged.
    for (int c = 0; c < channelCount_; ++c)
        if (data_[c].numel() < period)
            return false;
    bool answer = true;
    for (int c = 0; c < channelCount_; ++c) {
        const long long len = data_[c].numel();
        int p = periods;
        while (static_cast<long long>(period) * p > len) {
            answer = false;
            if (--p < 1)
                return false;
        }
        double* x = data_[c].re();
        for (int i = 0; i < period; ++i) {
            double sum = 0.0;
            for (int k = 0; k < p; ++k)
                sum += x[static_cast<size_t>(k) * period + i];
            x[i] = sum / p;
        }
    }
    return answer;
}

void CMeasurement::SetLength(int n)
{
    if (n < 0)
        n = 0;
    for (int c = 0; c < channelCount_; ++c) {
        data_[c].resize(n, 1);
        channels_[c].length = n;
    }
}

double CMeasurement::GetChannelScale(int channel) const
{
    const CChannelInfo& info = GetChannelInfo(channel);
    if (info.version >= 4 && info.multipleSweeps) {
        const double sweeps = CProgramContext::Current().GetSweepCount();
        if (sweeps != 0.0)
            return 1.0 / sweeps;
    }
    return 1.0;
}

float CMeasurement::GetChannelCalibration(const CScopeSettings& view, int channel)
{
    return GetChannelInfo(channel).GetCalibrationFactor(view);
}
