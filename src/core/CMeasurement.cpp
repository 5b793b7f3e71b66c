/*
 * Holds one measurement of up to kMaxChannels channels: a record per channel, the channel's
 * samples as a one-column double matrix and a file path per channel. It serves these to saving,
 * loading and plotting. SetChannels takes data in, and Load also goes through it; SetChannels
 * stamps a sequence number, marks the measurement modified and unsaved, and gives channel 0 an
 * identifier, while Clear and ClearData drop the data again. Save writes through the program-wide
 * CMeasFileIO instance, either as one interleaved WAV file or as one file per channel. The
 * plotting methods copy a channel, apply calibration and stored time- or frequency-domain
 * references kept as files under the setups root, cut and weight a window, and pass the spectrum
 * work to the short-window response hook.
 */
#include "core/CMeasurement.h"

#include <charconv>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <new>
#include <random>

#include "core/CFileNameManager.h"
#include "core/CMeasFileIO.h"
#include "core/CProgramContext.h"
#include "core/FileUtilities.h"
#include "core/PlotDataView.h"
#include "core/ShortWindowResponseHook.h"
#include "mlib/File.h"
#include "mlib/Ops.h"
#include "core/SaturatingInt.h"
#include "platform/PromptService.h"
#include "platform/StoredPath.h"

namespace {

// Counts every CMeasurement that is constructed; the constructor formats the new value into
// serial_, so each instance's serial text differs.
int serialCounter = 0;
// Numbers each successful SetChannels. ResetSequenceCounter sets it back to 0. The number appears
// in the titles and memory file names of unsaved measurements.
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
    // Each field is filled from one uniform draw in [0, 1), scaled and cut down to the field's
    // width.
    g.Data1 = static_cast<uint32_t>(u(gen) * 2147483647.0);
    g.Data2 = static_cast<uint16_t>(static_cast<uint32_t>(u(gen) * 2147483647.0));
    g.Data3 = static_cast<uint16_t>(static_cast<uint32_t>(u(gen) * 2147483647.0));
    for (auto& b : g.Data4)
        b = static_cast<uint8_t>(u(gen) * 255.0);
    return g;
}

CString withoutTrailingSeparator(CString folder)
{
    // Trailing separators are removed one at a time, but at least one character is always kept, so
    // a folder that is only a separator survives.
    while (folder.GetLength() > 1 && StoredPath::IsSeparator(folder[folder.GetLength() - 1]))
        folder = folder.Left(folder.GetLength() - 1);
    return folder;
}

}  // namespace

CMeasurement::CMeasurement(CTaveloDoc* document) : document_(document)
{
    // Channel identifiers start out cleared; SetChannels later gives channel 0 the measurement's
    // identifier.
    for (CChannelInfo& c : channels_)
        ClearGuid(c.measurementId);
    serial_.Format("%d", ++serialCounter);
}

CMeasurement::~CMeasurement() = default;

bool CMeasurement::SetChannels(int count, const float* const* samples, const CChannelInfo* records,
                               bool takeComments, const GUID& identifier)
{
    // Clear runs first, so every rejected call below also leaves the measurement empty, with no
    // data and no channels.
    Clear();
    // With count 0, null pointers are accepted and nothing is copied: channelMode_ stays 0 from
    // Clear, but hasData_ becomes true.
    if (count < 0 || count > kMaxChannels || !document_ || (count > 0 && (!records || !samples)))
        return false;

    // All records are copied before any matrix is built, and SetMagic is called on the copies, not
    // on the caller's records.
    for (int c = 0; c < count; ++c) {
        channels_[c] = records[c];
        channels_[c].SetMagic();
    }
    for (int c = 0; c < count; ++c) {
        const int n = channels_[c].length;
        // A negative length fails the whole call, and so does a null sample pointer for a
        // non-empty channel; an empty channel may have a null pointer.
        bool built = n >= 0 && (n == 0 || samples[c]);
        if (built) {
            try {
                data_[c] = mlib::M<double>(n, 1);
            } catch (const std::bad_alloc&) {
                built = false;
            }
            // The row check also rejects a matrix that came back without the requested size.
            built = built && data_[c].rows() == n;
        }
        if (!built) {
            MessageBoxWithCaption("Out of memory or undefined error.", "Tavelo error", MB_OK | MB_ICONERROR);
            // Clear drops the channels already built, so a failure part-way never leaves a partly
            // filled measurement.
            Clear();
            return false;
        }
        double* col = data_[c].re();
        const float* src = samples[c];
        for (int i = 0; i < n; ++i)
            col[i] = src[i];
        // With takeComments, each channel's comment is replaced by the saving defaults' comment
        // for that channel index.
        if (takeComments)
            CChannelInfo::SetText(channels_[c].comment,
                                  CProgramContext::Current().GetSavingDefaultsComment(c).c_str());
    }

    channelCount_ = count;
    hasData_ = true;
    // The mode is 1 for one channel, 2 for two channels when the program saves them separately,
    // and 3 otherwise. For example, two channels with that setting off give 3.
    if (count != 0)
        channelMode_ = count == 1 ? 1 : (count == 2 && CProgramContext::Current().SavesTwoChannelsSeparately() ? 2 : 3);
    sequenceNumber_ = ++sequenceCounter;
    modified_ = true;
    saved_ = false;

    // A null identifier is replaced by a system-made GUID, or by a random one when CoCreateGuid
    // does not return 0; only channel 0's record carries it.
    GUID id = identifier;
    if (id.IsNull() && CoCreateGuid(&id) != 0)
        id = randomGuid();
    channels_[0].measurementId = id;
    return true;
}

void CMeasurement::Clear()
{
    sequenceNumber_ = 0;
    // ClearData must run while channelCount_ still holds the old count, because it only resets the
    // first channelCount_ matrices.
    ClearData();
    channelCount_ = 0;
    channelMode_ = 0;
}

bool CMeasurement::ClearData()
{
    // Returns false when there was no data. The live channels' matrices shrink to 1x1 rather than
    // to empty.
    if (!hasData_)
        return false;
    for (int c = 0; c < channelCount_; ++c)
        data_[c] = mlib::M<double>(1, 1);
    hasData_ = false;
    return true;
}

CChannelInfo& CMeasurement::GetChannelInfo(int channel)
{
    // The non-const overload forwards to the const one, so both use the same index rule.
    return const_cast<CChannelInfo&>(static_cast<const CMeasurement*>(this)->GetChannelInfo(channel));
}

const CChannelInfo& CMeasurement::GetChannelInfo(int channel) const
{
    // No channels, or a negative index, gives channel 0's record, which exists even when empty. An
    // index past the end gives the last channel: with 3 channels, channel 7 returns channels_[2].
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
    // The text is expected as "hh:mm:ss, ddMonyyyy"; a text of 17 characters or fewer cannot hold
    // that and gives 0, as does any text that does not yield all six fields.
    if (text.GetLength() <= 17)
        return 0;
    int hour = 0, minute = 0, second = 0, day = 0, year = 0;
    char month[4] = {};
    if (std::sscanf(text.c_str(), "%2d:%2d:%2d, %2d%3s%4d", &hour, &minute, &second, &day, month, &year) != 6)
        return 0;
    // Only the English three-letter month names match, and an unknown month gives 0. tm_isdst -1
    // lets mktime settle daylight saving, and mktime's failure value -1 is also reported as 0.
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
    int depth = 1;
    bool withExtension = true;
    // The view's title settings are used unless the default display is asked for; when the context
    // gives none, the title uses depth 1 with the extension.
    if (!useDefaultDisplay && !CProgramContext::Current().GetCurrentViewTitleDisplay(depth, withExtension)) {
        depth = 1;
        withExtension = true;
    }
    return GetChannelTitleShown(channel, depth, withExtension, addChannelSuffix);
}

CString CMeasurement::GetChannelTitleShown(int channel, int depth, bool withExtension, bool addChannelSuffix) const
{
    if (channelCount_ == 0)
        return "";
    CString suffix;
    // The suffix is 1-based and only used in modes 2 and 3, and only on the memory title: a saved
    // file's display path below is returned without it.
    if (addChannelSuffix && (channelMode_ == 2 || channelMode_ == 3))
        suffix.Format(", ch. %u", static_cast<unsigned>(channel + 1));
    const CFilePath& file = GetFile(channel);
    if (saved_ && !file.GetPath().IsEmpty())
        return file.GetShortDisplayPath(depth, withExtension);
    CString title;
    // For an unsaved measurement the title is the initial curve title followed by the sequence
    // number; for example, "Meas" and sequence 3 give "Meas3".
    title.Format("%s%u", CProgramContext::Current().GetInitialCurveTitle().c_str(),
                 static_cast<unsigned>(sequenceNumber_));
    return title + suffix;
}

bool CMeasurement::GetValueFromComment(int channel, const char* key, double& value) const
{
    if (channel < 0 || channel >= channelCount_ || !key)
        return false;
    // The first occurrence of key anywhere in the comment is used. Whitespace and one '+' after it
    // are skipped before parsing, since from_chars does not take a leading '+'. The number is
    // parsed as a float, so it has float precision. For example, "Gain= +2.5 dB" with key "Gain="
    // gives 2.5.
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
    // Every channel slot gets a path, including slots past channelCount_. Those take the last
    // channel's sampling frequency through GetChannelInfo's index rule. For example, name "Sys"
    // with channel 1 at 48000 Hz gives "Sys_ch1_Fs48000.tvx".
    for (int c = 0; c < kMaxChannels; ++c) {
        CString file;
        file.Format("%s_ch%d_Fs%d.tvx", name.c_str(), c + 1, RoundToInt(GetChannelInfo(c).samplingFrequency));
        files_[c].SetPath(folder + file);
    }
}

CString CMeasurement::GetRoomAcFileName(int channel) const
{
    // A saved measurement uses the channel's file. Otherwise the name is built in the saving
    // defaults folder from the sequence number, with no extension; sequence 4 gives
    // ".../RoomAcMeasFromMem4".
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
        // A saved measurement uses channel 0's path with its extension changed to txt, on a copy
        // so that files_ keeps its own extension.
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
    // Channel counts, sizes and record compatibility are all checked before any sample changes, so
    // a refusal leaves this measurement untouched. The result is the pairwise mean, and other is
    // only read.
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
    // A channel shorter than period * periods averages fewer periods; the call then returns false
    // even though the data has changed. For example, 1000 samples, period 300 and 4 periods: 1200
    // > 1000, so p drops to 3. The check above keeps p at 1 or more. The product is taken as long
    // long so it cannot overflow int.
    for (int c = 0; c < channelCount_; ++c) {
        const long long len = data_[c].numel();
        int p = periods;
        while (static_cast<long long>(period) * p > len) {
            answer = false;
            if (--p < 1)
                return false;
        }
        double* x = data_[c].re();
        // The averages are written in place into the first period, and samples after it keep their
        // old values. x[i] is only overwritten after its own sum, which read it as k = 0.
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
    // A negative length becomes 0, and each record's length is kept equal to its matrix's rows.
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
    // Only records of version 4 or newer flagged with multiple sweeps are scaled by 1 / sweep
    // count; a sweep count of 0 gives 1.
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

void CMeasurement::ResetSequenceCounter()
{
    sequenceCounter = 0;
}

// ---- saving and loading ---------------------------------------------------------------------------

namespace {

const char* const kSingleWavRefused =
    "The channels have different formats, or the format is illegal.  Anyway, they cannot be saved as one single WAV "
    "file";

void showLoadError(const CString& path)
{
    CString text;
    text.Format("Could not read the measurement file: '%s'.", path.c_str());
    AfxMessageBox(text);
}

// After a failed read: one box, the reader's own when it said what is wrong with the file.
void showLoadError(const CString& path, const CMeasFileIO& io)
{
    // The general box appears only when the reader has not already shown its own explanation, so
    // the user sees one message.
    if (!io.FailureExplained())
        showLoadError(path);
}

}  // namespace

bool CMeasurement::Save(CFileNameManager* manager, bool askOverwrite)
{
    if (!manager) {
        AfxMessageBox("No save options set.");
        return false;
    }
    if (channelMode_ == 0) {
        AfxMessageBox("There is no measurement to save.");
        return false;
    }
    if (!hasData_) {
        AfxMessageBox("There are no channels to save.");
        return false;
    }
    // selected is the channel to save, negative for all channels; an index past the channels fails
    // without a message.
    const int selected = manager->channelToSave;
    if (selected >= channelCount_)
        return false;
    if (askOverwrite && !AskOverwrite())
        return false;

    int type = 0;
    GetFileTypeFromPath(manager->fileName1, type);
    CMeasFileIO& io = CMeasFileIO::Instance();
    const bool normalise = manager->normaliseWav;
    int saved = 0;

    bool equalLengths = true;
    for (int c = 1; c < channelCount_; ++c)
        equalLengths = equalLengths && data_[c].rows() == data_[0].rows();
    // One WAV file for all channels needs the option set, a WAV path (type 2) and all channels
    // selected, plus either more than two channels or two of equal length. Two channels of unequal
    // length fall through to one file per channel, while three or more of unequal length are
    // refused below.
    const bool oneWav = manager->multiChannelWavInOneFile && type == 2 && selected < 0 &&
                        (channelCount_ > 2 || (channelCount_ == 2 && equalLengths));
    if (oneWav) {
        // Checked before interleaving: channels of different lengths cannot share one file.
        if (!equalLengths) {
            MessageBoxWithCaption(kSingleWavRefused, "Tavelo Error", MB_OK | MB_ICONERROR);
            return false;
        }
        // Sample i of channel c goes to index i * k + c; with 3 channels, sample 2 of channel 1
        // lands at index 7.
        const size_t n = static_cast<size_t>(data_[0].rows());
        const size_t k = static_cast<size_t>(channelCount_);
        std::vector<float> interleaved;
        std::vector<CChannelInfo> records(channels_, channels_ + channelCount_);
        try {
            interleaved.resize(n * k);
        } catch (const std::bad_alloc&) {
            AfxMessageBox("Out of memory.");
            return false;
        }
        for (size_t c = 0; c < k; ++c) {
            const double* col = data_[c].re();
            for (size_t i = 0; i < n; ++i)
                interleaved[i * k + c] = static_cast<float>(col[i]);
            records[c].length = static_cast<int>(n);
        }
        // The block is moved into the writer. channelInPair and pairIndex are 0, so the first
        // record's channel index becomes 0.
        if (io.WriteFile(files_[0].GetPath(), std::move(interleaved), records.data(), channelCount_, 0, 0, normalise))
            saved = channelCount_;
    } else {
        const bool processed = manager->saveProcessedCopy;
        // A negative selection covers every channel; otherwise the loop runs once, for the
        // selected channel.
        for (int c = selected < 0 ? 0 : selected; c < (selected < 0 ? channelCount_ : selected + 1); ++c) {
            std::vector<float> samples;
            // When a processed copy is asked for but the context cannot give one, the raw samples
            // are written instead.
            if (!processed || !CProgramContext::Current().GetProcessedTimeData(*this, c, samples)) {
                const double* col = data_[c].re();
                samples.assign(col, col + data_[c].rows());
            }
            CChannelInfo record = channels_[c];
            CChannelInfo::SetText(record.name, manager->title.c_str());
            // The length comes from the samples actually written, because a processed copy may
            // differ in length from the stored data.
            record.length = static_cast<int>(samples.size());
            // c % 2 and c / 2 make the written channel index equal to c, because c % 2 + 2 * (c /
            // 2) = c; for example, c = 5 gives 1 + 2 * 2.
            if (!io.WriteFile(files_[c].GetPath(), samples.data(), &record, 1, c % 2, c / 2, normalise)) {
                AfxMessageBox("Error. The program was not able to write the file. Please check if the disk is full.",
                              MB_OK | MB_ICONEXCLAMATION);
                // Writing stops at the first failure; channels before it keep their new names and
                // indices.
                break;
            }
            CChannelInfo::SetText(channels_[c].name, manager->title.c_str());
            channels_[c].channelIndex = c;
            ++saved;
        }
        // The files hold processed data, not this measurement: it stays unsaved and modified. The
        // write itself succeeded, though, and a caller (an automatic series, a scripted run) must
        // not take it for a failure.
        if (processed)
            return saved == channelCount_;
    }
    // Saving one chosen channel of several leaves saved below channelCount_, so in that case the
    // measurement stays modified and false is returned.
    if (saved == channelCount_) {
        modified_ = false;
        saved_ = true;
        return true;
    }
    modified_ = true;
    return false;
}

bool CMeasurement::FindExistingFiles(std::vector<int>& flags) const
{
    // One flag per channel: 1 where that channel's file already exists.
    flags.assign(static_cast<size_t>(channelCount_), 0);
    bool any = false;
    for (int c = 0; c < channelCount_; ++c)
        if (FileExists(files_[c].GetPath())) {
            flags[static_cast<size_t>(c)] = 1;
            any = true;
        }
    return any;
}

bool CMeasurement::AskOverwrite()
{
    CString text;
    // With one channel the user is asked only when the file exists, and any answer other than No
    // goes on.
    if (channelCount_ == 1) {
        const CString path = files_[0].GetPath();
        if (!FileExists(path))
            return true;
        text.Format("%s already exists,\ndo you want to overwrite it?", path.c_str());
        return AfxMessageBox(text, MB_YESNO | MB_ICONEXCLAMATION) != IDNO;
    }
    if (channelCount_ == 2) {
        const CString a = files_[0].GetPath();
        const CString b = files_[1].GetPath();
        // Equal paths are refused before anything is written, since the second channel's file
        // would replace the first. An empty second path is not checked for existence.
        if (a == b) {
            AfxMessageBox("The filenames of the impulse response of the two channels are equal.\nChange one of the names.");
            return false;
        }
        const bool aExists = FileExists(a);
        const bool bExists = !b.IsEmpty() && FileExists(b);
        if (aExists && bExists)
            text.Format("%s and \n%s already exist,\nDo you want to overwrite?", a.c_str(), b.c_str());
        else if (aExists || bExists)
            text.Format("%s already exists.\nDo you want to overwrite?", (aExists ? a : b).c_str());
        else
            return true;
        return AfxMessageBox(text, MB_YESNO | MB_ICONEXCLAMATION) != IDNO;
    }
    std::vector<int> flags;
    // With no channels, or when no file exists, nothing is asked. Three or more channels get one
    // OK/Cancel box listing each existing file by its resolved path.
    if (channelCount_ < 3 || !FindExistingFiles(flags))
        return true;
    text = "Do you want to overwrite the following file(s)?";
    for (int c = 0; c < channelCount_; ++c)
        if (flags[static_cast<size_t>(c)]) {
            text += "\n";
            text += StoredPath::Resolve(files_[c].GetPath().str()).c_str();
        }
    return AfxMessageBox(text, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDCANCEL;
}

bool CMeasurement::Load(const CString* paths, int count)
{
    // Between 1 and kMaxChannels - 1 paths are taken. Each path may give several channels, and a
    // total above kMaxChannels fails with the general message.
    if (!paths || count < 1 || count > kMaxChannels - 1)
        return false;
    CMeasFileIO& io = CMeasFileIO::Instance();
    std::vector<CChannelInfo> records;
    std::vector<std::vector<float>> samples;
    std::vector<CString> channelPaths;
    for (int f = 0; f < count; ++f) {
        const CString& path = paths[f];
        const int n = io.GetChannelCountOfFile(path);
        int type = 0;
        // Only WAV-type paths with more than one channel take the single-pass branch; every other
        // file is read channel by channel below.
        const bool soundFile = GetFileTypeFromPath(path, type) && type == 2;
        if (soundFile && n > 1) {
            // A multi-channel sound file is decoded once for all its channels.
            if (records.size() + static_cast<size_t>(n) > static_cast<size_t>(kMaxChannels)) {
                showLoadError(path);
                return false;
            }
            // Each wanted channel's record starts from the defaults before the reader fills it in.
            std::vector<CChannelInfo> fileRecords(static_cast<size_t>(n));
            for (CChannelInfo& r : fileRecords)
                r.SetDefaults();
            std::vector<std::vector<float>> fileSamples;
            if (!io.ReadSoundFileChannels(path, fileSamples, fileRecords)) {
                showLoadError(path, io);
                return false;
            }
            CFilePath file(path.c_str());
            for (int ch = 0; ch < n; ++ch) {
                records.push_back(fileRecords[static_cast<size_t>(ch)]);
                samples.push_back(std::move(fileSamples[static_cast<size_t>(ch)]));
                // Each channel of a multi-channel sound file gets its own path from the file's
                // title and extension; title room and extension wav give room_ch1.wav,
                // room_ch2.wav and so on.
                channelPaths.push_back(CString::Formatted("%s%s%d.%s", file.GetTitle().c_str(), "_ch", ch + 1,
                                                          file.GetExtension().c_str()));
            }
            continue;
        }
        // Other files are read channel by channel through ReadFile, and every channel keeps the
        // file's own path.
        for (int ch = 0; ch < n; ++ch) {
            if (records.size() >= static_cast<size_t>(kMaxChannels)) {
                showLoadError(path);
                return false;
            }
            CChannelInfo record;
            record.SetDefaults();
            std::vector<float> data;
            CString comment;
            if (!io.ReadFile(path, data, ch, record, comment)) {
                showLoadError(path, io);
                return false;
            }
            // A comment read from the file replaces the record's comment only when it is not
            // empty.
            if (!comment.IsEmpty())
                CChannelInfo::SetText(record.comment, comment.c_str());
            records.push_back(record);
            samples.push_back(std::move(data));
            channelPaths.push_back(path);
        }
    }
    std::vector<const float*> pointers;
    for (size_t c = 0; c < samples.size(); ++c) {
        // Each record's length is set to the number of samples actually read, which is the length
        // SetChannels relies on.
        records[c].length = static_cast<int>(samples[c].size());
        pointers.push_back(samples[c].data());
    }
    // The first channel's identifier is passed on so the loaded measurement keeps it; a null one
    // gets a fresh GUID in SetChannels.
    const GUID id = records.empty() ? GUID() : records[0].measurementId;
    const bool ok = SetChannels(static_cast<int>(records.size()), pointers.data(), records.data(), false, id);
    // The paths are set after SetChannels, and only when it succeeded.
    for (size_t c = 0; ok && c < channelPaths.size(); ++c)
        files_[c].SetPath(channelPaths[c].c_str());
    modified_ = false;
    saved_ = true;
    return ok;
}

void CMeasurement::SetNumberedFileNames(const CString& baseName, CFileNameManager& manager)
{
    for (int c = 0; c < kMaxChannels; ++c) {
        CString path = baseName;
        // Channel 0 gets the base name, and later channels get the base name followed by their
        // 1-based number ("meas", "meas2", "meas3"), before the type extension is added.
        if (c > 0)
            path.Format("%s%d", baseName.c_str(), c + 1);
        manager.AppendFileTypeExtension(path);
        files_[c].SetPath(path.c_str());
    }
}

bool CMeasurement::SetFileNames(int channelMode, CFileNameManager& manager)
{
    // Mode 3 builds names for all slots. Modes 1 and 2 set the first one or two slots from the
    // manager's names. Any other mode changes nothing and still returns true.
    if (channelMode == 3)
        return SetMultiChannelFileNames(manager);
    if (channelMode == 1 || channelMode == 2) {
        CString a = manager.fileName1;
        manager.AppendFileTypeExtension(a);
        files_[0].SetPath(a.c_str());
        if (channelMode == 2) {
            CString b = manager.fileName2;
            manager.AppendFileTypeExtension(b);
            files_[1].SetPath(b.c_str());
        }
    }
    return true;
}

bool CMeasurement::SetMultiChannelFileNames(CFileNameManager& manager)
{
    for (int c = 0; c < kMaxChannels; ++c) {
        CString path;
        // Names are built with this measurement's channelMode_, not a parameter. A failure returns
        // false at once, and the slots already set keep their new paths.
        if (!manager.BuildMultiChannelFileName(channelMode_, c, manager.folder, path))
            return false;
        files_[c].SetPath(path.c_str());
    }
    // The first two names are copied back, so the manager's fileName1 and fileName2 show the paths
    // that were chosen.
    manager.fileName1 = files_[0].GetPath();
    manager.fileName2 = files_[1].GetPath();
    return true;
}

// ---- data for plots ---------------------------------------------------------------------------------

namespace {

CString referenceFile(const char* name)
{
    // Reference files sit directly under the setups root, so all measurements and views share
    // them.
    return CString(StoredPath::SetupsRoot()) + name;
}

// Loads a stored reference; false (nothing loaded) when the file is missing or unreadable.
bool loadReference(const CString& path, mlib::M<double>& out)
{
    // A missing file gives false. A file that exists but cannot be loaded leaves out empty and
    // still gives true, so the caller's size check rejects it.
    if (!FileExists(path))
        return false;
    try {
        out = mlib::load(StoredPath::Resolve(path.str()));
    } catch (const std::exception&) {
        out = mlib::M<double>();
    }
    return true;
}

void saveReference(const CString& path, const mlib::M<double>& x)
{
    // A failed store is shown to the user, not thrown, so plotting carries on.
    try {
        mlib::save(StoredPath::Resolve(path.str()), x);
    } catch (const std::exception& e) {
        AfxMessageBox(CString("Could not store the reference measurement: ") + e.what());
    }
}

// A reference of another orientation is turned round; then it must match element by element.
bool alignReference(mlib::M<double>& ref, const mlib::M<double>& data)
{
    // A reference whose rows differ from the data's is transposed; after that, both the rows and
    // the element counts must match.
    if (ref.rows() != data.rows())
        ref = mlib::transpose(ref);
    return ref.rows() == data.rows() && ref.numel() == data.numel();
}

void meanRemoved(mlib::M<double>& x, bool firstHalf)
{
    // Subtracts from every sample the mean of either the first half or all samples. A single
    // sample uses n, since n / 2 is 0. For example, 2, 4, 6, 8 with firstHalf: the mean is 3, and
    // the result is -1, 1, 3, 5.
    const int n = x.numel();
    int count = firstHalf ? n / 2 : n;
    if (count < 1)
        count = n;
    if (count < 1)
        return;
    double sum = 0.0;
    for (int i = 0; i < count; ++i)
        sum += x.re()[i];
    const double m = sum / count;
    for (int i = 0; i < n; ++i)
        x.re()[i] -= m;
}

}  // namespace

bool CMeasurement::GetTimeData(PlotDataView* view, mlib::M<double>& data, int channel)
{
    // On failure data is left as a 1x1 matrix, not as the caller's old contents.
    if (!hasData_ || channel < 0 || channel >= channelCount_) {
        data = mlib::M<double>(1, 1);
        return false;
    }
    const mlib::M<double>& samples = data_[channel];
    const int n = samples.numel();
    // An all-zero channel is copied out but reported as false; the message is held back while a
    // measurement is running.
    if (HoldsOnlyZeros(channel)) {
        data = samples;
        if (!CProgramContext::Current().IsMeasurementRunning())
            AfxMessageBox("Error! The time data consists of only zeros and cannot be plotted.\nThis may be because the "
                          "input volume is set to minimum. Try to increase the input volume if you are going to redo the "
                          "measurement.");
        return false;
    }
    // Calibration applies only with a view and only to channels whose sourceKind is 0.
    const double factor =
        view && channels_[channel].sourceKind == 0 ? channels_[channel].GetCalibrationFactor(view->Scope()) : 1.0;
    data = samples;
    if (factor != 1.0)
        for (int i = 0; i < n; ++i)
            data.re()[i] *= factor;
    if (!view)
        return true;

    // Storing comes before subtracting, so a stored reference is this call's calibrated data. The
    // store flag is cleared so that only one plot stores it.
    const CString timeRef = referenceFile("TimeDomainRefMeas.mat");
    if (view->StoreTimeReference()) {
        saveReference(timeRef, data);
        view->StoreTimeReference() = false;
    }
    // The view's own reference measurement never subtracts from itself. A missing reference file
    // turns the option off, so the message is shown once.
    if (view->SubtractTimeReference() && view->GetReferenceMeasurement() != this) {
        mlib::M<double> ref;
        if (loadReference(timeRef, ref)) {
            if (alignReference(ref, data)) {
                for (int i = 0; i < n; ++i)
                    data.re()[i] -= ref.re()[i];
            } else {
                AfxMessageBox("Could not subtract with time domain reference measurement. The size must be the same. Go "
                              "to 'Plot->Plot Type Settings->Time Data...' to change the settings.");
            }
        } else {
            AfxMessageBox("Could not find time domain reference measurement. This option is now turned off. Go to "
                          "'Plot->Plot Type Settings->Time Data...' to change the settings.");
            view->SubtractTimeReference() = false;
        }
    }
    return true;
}

bool CMeasurement::HoldsOnlyZeros(int channel) const
{
    if (!hasData_ || channel < 0 || channel >= channelCount_)
        return false;
    const mlib::M<double>& samples = data_[channel];
    const double* x = samples.re();
    return std::all_of(x, x + samples.numel(), [](double v) { return v == 0.0; });
}

int CMeasurement::GetTimeDataLength(PlotDataView* view, int channel)
{
    mlib::M<double> data;
    // A failed read gives a length of 1, matching the 1x1 matrix GetTimeData leaves behind.
    return GetTimeData(view, data, channel) ? data.numel() : 1;
}

bool CMeasurement::GetPlotTimeData(PlotDataView* view, mlib::M<double>& data, int channel)
{
    if (view && view->FreqDomain().useTimeDataProcessing)
        return GetProcessedTimeData(view, data, channel);
    return GetTimeData(view, data, channel);
}

bool CMeasurement::GetProcessedTimeData(PlotDataView* view, mlib::M<double>& data, int channel)
{
    if (!GetTimeData(view, data, channel))
        return false;
    // Without a view no processing is applied, and the plain time data counts as success.
    return !view || view->ProcessTimeData(data, channels_[channel].samplingFrequency);
}

bool CMeasurement::ComputeSpectrum(PlotDataView* view, mlib::M<double>& data, int channel, bool processed,
                                   bool windowed)
{
    if (!(processed ? GetPlotTimeData(view, data, channel) : GetTimeData(view, data, channel)))
        return false;
    if (!view)
        return false;
    const FreqDomainSettings& fd = view->FreqDomain();
    const TimeWindowSettings& tw = fd.timeWindow;
    const int n = data.numel();
    // lower is clamped into 0..n and upper to at most n - 1; an empty window fails. For example, n
    // = 1000 with limits 200 and 5000 gives 200..999.
    const int lower = std::max(0, std::min(tw.windowLowerLimitSamples, n));
    const int upper = std::min(tw.windowUpperLimitSamples, n - 1);
    if (upper < lower)
        return false;
    const int type = tw.WindowShape();
    const bool half = tw.IsHalfWindow();
    // The mean is removed unless time-data processing is on and NoProcessingOrDCRemoved is false.
    // For half windows and shape 0, only the first half sets the mean.
    if (!(fd.useTimeDataProcessing && !view->NoProcessingOrDCRemoved()))
        meanRemoved(data, half || type == 0);
    if (!windowed)
        return true;
    mlib::M<double> w;
    // The window must have exactly one weight per sample in lower..upper.
    if (!view->MakeFFTWindow(w, type, lower, upper, half) || w.numel() != upper - lower + 1)
        return false;
    mlib::M<double> cut(upper - lower + 1, 1);
    // Only the window's samples are kept, each multiplied by its weight, so data shrinks to upper
    // - lower + 1 samples.
    for (int i = lower; i <= upper; ++i)
        cut.re()[i - lower] = data.re()[i] * w.re()[i - lower];
    data = std::move(cut);
    return true;
}

bool CMeasurement::DivideByFreqReference(mlib::M<double>& f, mlib::M<double>& H, int channel, PlotDataView* view,
                                         int levelOption, bool flag)
{
    mlib::M<double> data;
    if (!view || !GetPlotTimeData(view, data, channel))
        return false;
    FreqDomainSettings& fd = view->FreqDomain();
    const int n = data.numel();
    // An FFT size of 2 or less makes the window span the whole signal, and the time plots are
    // refreshed to show that window.
    if (fd.fftSize <= 2) {
        fd.timeWindow.windowLowerLimitSamples = 0;
        fd.timeWindow.windowUpperLimitSamples = n - 1;
        view->RefreshTimeDataPlots();
    }
    const TimeWindowSettings& tw = fd.timeWindow;
    const int lower = std::max(0, std::min(tw.windowLowerLimitSamples, n));
    const int upper = std::min(tw.windowUpperLimitSamples, n - 1);
    if (upper < lower)
        return false;

    mlib::M<double> refData;
    CChannelInfo refRecord;
    const bool hasRef = view->GetReferenceData(refData, refRecord);
    int divMode = fd.divideUsingRefMeasAsDivisor;
    const TimeWindowSettings& rw = fd.RefTimeWindow();
    // Without a reference, only divMode 0 goes on. A reference at another sampling frequency,
    // compared as whole numbers, is reported and then left out. A reference window outside the
    // reference data fails.
    if (hasRef || divMode == 0) {
        if (divMode != 0 && static_cast<long long>(refRecord.samplingFrequency) !=
                                static_cast<long long>(channels_[channel].samplingFrequency)) {
            AfxMessageBox("The sampling frequency for the reference measurement\nmust be equal to the main "
                          "measurement.\nThe selected operation involving the reference measurement was not performed. "
                          "The reference measurement can be set from 'Plot->Plot Type Settings->Frequency Domain'.");
            divMode = 0;   // as the message says: the reference is left out
        }
        if (hasRef && (rw.windowLowerLimitSamples < 0 || rw.windowUpperLimitSamples < rw.windowLowerLimitSamples ||
                       rw.windowUpperLimitSamples >= refData.numel()))
            return false;
    } else {
        AfxMessageBox("Warning! An operation has been selected, but the reference\nmeasurement is not available. Thus the "
                      "operation will not be performed.\n\nThe operation can be turned off, or the reference measurement "
                      "can be set in 'Plot->Plot Type Settings->General Frequency Domain...'.");
        return false;
    }

    // Without a registered response hook no spectrum can be made.
    const ShortWindowResponseFunction response = GetShortWindowResponseHook();
    if (!response)
        return false;
    CChannelInfo& info = channels_[channel];
    // Removing DC follows the same rule as in ComputeSpectrum.
    const bool removeDC = !(fd.useTimeDataProcessing && !view->NoProcessingOrDCRemoved());
    // An empty matrix stands in when there is no reference, and levelOption only takes effect with
    // one.
    if (!response(H, f, data, hasRef ? refData : mlib::M<double>(), mlib::M<double>(info.samplingFrequency), divMode,
                  fd.fftSize, tw.WindowShape(), lower, upper, rw.WindowShape(), rw.windowLowerLimitSamples,
                  rw.windowUpperLimitSamples, fd.invertFrequencyResponse, removeDC, tw.IsHalfWindow(),
                  rw.IsHalfWindow(), flag, info.GetLevelType(view->Scope()), GetChannelScale(channel),
                  levelOption != 0 && hasRef, tw, rw))
        return false;

    // With a plain y axis and level calibration, H is divided by the unit's reference value, and
    // volts only when the voltage reference is 1. Other units leave H unchanged.
    if (view->IsActivePlotYAxisPlain() && info.UseLevelCalibration(view->Scope())) {
        const CString unit = info.GetUnitText();
        double ref = 0.0;
        if (unit == "Pres. [Pa]")
            ref = 0.00002;
        else if (unit == "Vel. [m/s]")
            ref = 1e-9;
        else if (unit == "Acc[m/s^2]" || unit == "Force [N]")
            ref = 1e-6;
        else if (unit == "[Volts]" && view->GetVoltageReference() == 1)
            ref = 0.775;
        if (ref != 0.0) {
            for (double& v : H.reVec())
                v /= ref;
            for (double& v : H.imVec())
                v /= ref;
        }
    }

    const CString freqRef = referenceFile("FreqDomainRefMeas.mat");
    // As in the time domain, the store comes first, so a reference stored in this call divides
    // this same H to 1 when division is on.
    if (view->StoreFreqReference()) {
        saveReference(freqRef, H);
        view->StoreFreqReference() = false;
    }
    if (fd.divideFreqRefMeas) {
        mlib::M<double> ref;
        if (loadReference(freqRef, ref)) {
            if (alignReference(ref, H)) {
                // H is made complex first when the reference is, so the imaginary part of the
                // quotient has somewhere to go. The loop computes (a + ib)(c - id) / (c² + d²);
                // for example, H = 1 and ref = i give 0 - 1i.
                if (ref.iscomplex() && !H.iscomplex())
                    H.makeComplex();
                for (int i = 0; i < H.numel(); ++i) {
                    const double a = H.re()[i], b = H.im() ? H.im()[i] : 0.0;
                    const double c = ref.re()[i], d = ref.im() ? ref.im()[i] : 0.0;
                    const double den = c * c + d * d;
                    H.re()[i] = (a * c + b * d) / den;
                    if (H.im())
                        H.im()[i] = (b * c - a * d) / den;
                }
            } else {
                AfxMessageBox("Could not divide by frequency domain reference measurement. The size must be the same. Go "
                              "to 'Plot->Plot Type Settings->Frequency Domain Settings...' to change the settings.");
            }
        } else {
            AfxMessageBox("Could not find frequency domain reference measurement. This option is now turned off. Go to "
                          "'Plot->Plot Type Settings->Frequency Domain Settings...' to change the settings.");
            // A missing reference turns the option off, so the message appears once.
            fd.divideFreqRefMeas = false;
        }
    }
    return true;
}

CString CMeasurement::GetRatioUnitLabel(PlotDataView* view, int plotType, bool appendComma, int channel)
{
    CChannelInfo& info = GetChannelInfo(channel);
    const CString in = info.GetUnitText();
    const CString out = info.GetOutputUnitText();
    const bool scope = view && info.UseLevelCalibration(view->Scope());
    // With level calibration the label is the input unit alone; otherwise it is "input / output".
    CString label = scope ? in : in + " / " + out;
    // Plot types 4, 7 and 10 on a plain y axis get level labels. For example, Pa input with
    // calibration gives "[SPL]", and a Pa/Pa pair without it gives "[SPL] / [SPL]". A Pa/V pair
    // keeps "Pres. [Pa] / [Volts]".
    if (view && view->IsActivePlotYAxisPlain() && (plotType == 4 || plotType == 7 || plotType == 10)) {
        struct Level {
            const char* unit;
            const char* scope;
            const char* ratio;
        };
        static const Level levels[] = {{"Pres. [Pa]", "[SPL]", "[SPL] / [SPL]"},
                                       {"Vel. [m/s]", "Lv", "Lv [dB] / Lv [dB]"},
                                       {"Acc[m/s^2]", "La", "La [dB] / La [dB]"},
                                       {"Force [N]", "LF", "LF [dB] / LF [dB]"}};
        for (const Level& l : levels)
            if (in == l.unit) {
                if (scope)
                    label = l.scope;
                else if (out == l.unit)
                    label = l.ratio;
            }
        if (in == "[Volts]") {
            const bool dBu = view->GetVoltageReference() == 1;
            // Volt labels return at once, so appendComma is never applied to them.
            if (scope)
                return dBu ? "[dBu]" : "[dBV]";
            if (out == "[Volts]")
                return dBu ? "[dBu / dBu]" : "[dBV / dBV]";
        }
    }
    if (!label.IsEmpty() && appendComma)
        label += ", ";
    return label;
}
