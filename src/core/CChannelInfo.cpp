/*
 * Converts the channel record to and from its fixed little-endian layout and answers the plots'
 * questions about level calibration. A single field list, VisitFields, drives both directions:
 * Writer stores each field at its offset by type, and Reader loads it, zeroing fields past a limit
 * so that a header-only record reads with an empty extension. The level methods build on
 * IsTransient, which may prompt the user and rewrite the mode text, so the methods that call it
 * can prompt too and change the record.
 */
#include "core/CChannelInfo.h"

#include <cmath>
#include <cstring>
#include <type_traits>

#include "core/CProgramContext.h"
#include "core/LittleEndian.h"
#include "core/NameTables.h"
#include "platform/PromptService.h"

// Indexed by file type number: the position of each extension is its type.
const char* const FileTypeExtensions[kFileTypeCount] = {"tvx", "tvt", "wav", "tim", "txt"};

// Every field with its record offset, in record order. Padding and the four reserved bytes at
// 888 are no field: they are written as zero.
template <class Self, class V>
void CChannelInfo::VisitFields(Self& s, V&& v)
{
    // Self is const when writing and non-const when reading, so one list serves both ToBytes and
    // FromBytes and their offsets cannot drift apart.
    v(0, s.magic);
    v(4, s.version);
    v(8, s.name);
    v(88, s.comment);
    v(148, s.dateTime);
    v(168, s.sourceKind);
    v(172, s.channelIndex);
    v(176, s.channelCount);
    v(180, s.samplingFrequency);
    v(184, s.length);
    v(188, s.loopBack);
    v(189, s.mixerControlled);
    v(190, s.inputDevice);
    v(220, s.maxRecordingLevel);
    v(224, s.inputBits);
    v(228, s.mixerInputVolume);
    v(232, s.mixerInputCalibrated);
    v(236, s.mixerInputGain);
    v(240, s.inputCalibrated);
    v(241, s.inputUnit);
    v(252, s.inputConversion);
    v(256, s.outputDevice);
    v(288, s.outputBits);
    v(292, s.mixerOutputMasterVolume);
    v(296, s.mixerOutputVolume);
    v(300, s.mixerOutputCalibrated);
    v(304, s.mixerOutputGain);
    v(308, s.outputCalibrated);
    v(309, s.outputUnit);
    v(320, s.outputConversion);
    v(324, s.speedOfSound);
    v(328, s.measurementMode);
    v(585, s.systemCorrection);
    v(586, s.preEmphasis);
    v(587, s.deEmphasis);
    v(588, s.emphasisText);
    v(844, s.sequenceOrder);
    v(848, s.averages);
    v(852, s.preSends);
    v(856, s.mlsType);
    // dataOffset ends at byte 871, the last header byte, so a header-only read still loads it.
    v(868, s.dataOffset);
    v(872, s.measurementId);
    v(892, s.impulseResponse);
    v(893, s.externalLevelFlag);
    v(894, s.multipleSweeps);
    v(896, s.sweepDuration);
    v(904, s.sweepStart);
    v(912, s.sweepEnd);
    v(920, s.highPassNoiseFilter);
}

namespace {

struct Writer {
    uint8_t* out;
    void operator()(int off, uint32_t v) const { le::PutU32(out + off, v); }
    void operator()(int off, int32_t v) const { le::PutI32(out + off, v); }
    void operator()(int off, float v) const { le::PutF32(out + off, v); }
    void operator()(int off, double v) const { le::PutF64(out + off, v); }
    void operator()(int off, bool v) const { out[off] = v ? 1 : 0; }
    void operator()(int off, const GUID& g) const { g.ToBytes(out + off); }
    template <size_t N>
    void operator()(int off, const char (&t)[N]) const { std::memcpy(out + off, t, N); }
};

struct Reader {
    const uint8_t* in;
    int limit;   // fields at or beyond it stay zero
    // With limit 872, every extension field starts at 872 or later and reads as zero; only the
    // start offset is checked.
    bool skip(int off) const { return off >= limit; }
    void operator()(int off, uint32_t& v) const { v = skip(off) ? 0 : le::GetU32(in + off); }
    void operator()(int off, int32_t& v) const { v = skip(off) ? 0 : le::GetI32(in + off); }
    void operator()(int off, float& v) const { v = skip(off) ? 0.0f : le::GetF32(in + off); }
    void operator()(int off, double& v) const { v = skip(off) ? 0.0 : le::GetF64(in + off); }
    void operator()(int off, bool& v) const { v = !skip(off) && in[off] != 0; }
    void operator()(int off, GUID& g) const { g = skip(off) ? GUID{} : GUID::FromBytes(in + off); }
    template <size_t N>
    void operator()(int off, char (&t)[N]) const
    {
        if (skip(off))
            std::memset(t, 0, N);
        else
            std::memcpy(t, in + off, N);
    }
};

}  // namespace

void CChannelInfo::ToBytes(uint8_t out[kRecordBytes]) const
{
    // Zeroing first leaves padding and the reserved bytes at 888 zero, since no field writes them;
    // out must hold kRecordBytes bytes.
    std::memset(out, 0, kRecordBytes);
    VisitFields(*this, Writer{out});
}

void CChannelInfo::FromBytes(const uint8_t* in, bool withExtension)
{
    // in must hold at least 872 bytes, or 928 with the extension.
    VisitFields(*this, Reader{in, withExtension ? kRecordBytes : kHeaderBytes});
}

void CChannelInfo::SetMagic()
{
    std::memcpy(magic, "TAVL", 4);
}

bool CChannelInfo::HasMagic() const
{
    return std::memcmp(magic, "TAVL", 4) == 0;
}

void CChannelInfo::SetDefaults()
{
    // magic, version, sourceKind, length, both bit depths, dataOffset and every extension field
    // are left unchanged.
    SetText(name, "");
    SetText(comment, "");
    SetText(dateTime, "Unknown");
    channelIndex = 0;
    channelCount = 1;
    // The sampling rate comes from the current program context.
    samplingFrequency = CProgramContext::Current().GetSamplingRate();
    loopBack = false;
    mixerControlled = false;
    SetText(inputDevice, "Unknown");
    maxRecordingLevel = -200;
    mixerInputVolume = 0;
    mixerInputCalibrated = false;
    mixerInputGain = -200;
    inputCalibrated = false;
    SetText(inputUnit, "");
    inputConversion = -200;
    SetText(outputDevice, "Unknown");
    mixerOutputMasterVolume = 0;
    mixerOutputVolume = 0;
    mixerOutputCalibrated = false;
    mixerOutputGain = -200;
    outputCalibrated = false;
    SetText(outputUnit, "");
    outputConversion = -200;
    speedOfSound = 340;
    SetText(measurementMode, "Unknown");
    systemCorrection = false;
    preEmphasis = false;
    deEmphasis = false;
    SetText(emphasisText, "Unused");
    sequenceOrder = 0;
    averages = 0;
    preSends = 1;
    SetText(mlsType, "Unknown");
}

bool CChannelInfo::IsCompatible(const CChannelInfo& other) const
{
    // Example: equal sampling frequencies make two records compatible even when their lengths and
    // sequence values differ.
    const bool allDiffer = length != other.length && samplingFrequency != other.samplingFrequency &&
                           sequenceOrder != other.sequenceOrder;
    return !allDiffer;
}

bool CChannelInfo::IsTransient()
{
    const CProgramContext& ctx = CProgramContext::Current();
    // The checks run in order: calibration test, text source, an unanswered mode, then format
    // version.
    if (ctx.IsCalibrationTestOn())
        return false;
    if (sourceKind == 1)
        return false;
    const CString mode = GetMeasurementMode();
    // Only an unknown mode under view scope mode 2 asks. The answer replaces the mode text, so a
    // later call does not ask again.
    if (mode == "Unknown" && ctx.GetCurrentViewScopeMode() == 2) {
        CString text;
        text.Format(
            "To compute the level, you must specify the type of the measurement named '%s'.\n"
            "Click 'Yes' if it is a stationary signal (e.g. noise).\n"
            "Click 'No' if it is a transient measurement (e.g. pistol shot, impulse response)?\n\n"
            "(To avoid this question to appear for each new file, you can go to "
            "'Plot->Plot Type Settings->Frequency Domain Settings...' and select another scope "
            "mode than 'automatic'.)",
            ctx.GetActiveViewChannelTitle(channelIndex).c_str());
        if (MessageBoxWithCaption(text, "Tavelo Message", MB_YESNO | MB_ICONQUESTION) == IDYES) {
            SetText(measurementMode, "Stationary");
            impulseResponse = false;
            return false;
        }
        SetText(measurementMode, "Transient");
        impulseResponse = true;
        return true;
    }
    // From format version 4 the stored impulse flag decides; older records are judged by their
    // mode text.
    if (version >= 4)
        return impulseResponse;
    return mode == MeasModeNames[1] || mode == MeasModeNames[3] || mode == MeasModeNames[0];
}

double CChannelInfo::GetLevelOffset(bool outputOnly)
{
    // in and out are in dB, and the result is the amplitude ratio of their difference: in 0 and
    // out 20 give 10^(-1) = 0.1.
    double in = 0.0;
    double out = 0.0;
    bool withOutput = true;
    if (!outputOnly) {
        if (inputCalibrated)
            in = static_cast<double>(inputConversion) - 20.0 * std::log10(32767.0);
        if (mixerInputCalibrated && mixerControlled)
            in -= mixerInputGain;
        // For a stationary channel, the output terms are left out of an input-side offset.
        if (!IsTransient())
            withOutput = false;
    }
    // With outputOnly, the input terms stay 0 and IsTransient is not consulted here.
    if (withOutput) {
        if (outputCalibrated)
            out = outputConversion;
        if (mixerOutputCalibrated && mixerControlled)
            out += mixerOutputGain;
    }
    if (outputOnly) {
        const CString mode = GetMeasurementMode();
        // From version 4 the test is ExcitationShortNames[0] found in the mode text; before that
        // it is an exact match with MeasModeNames[0]. A match lowers out by about 3.01 dB.
        const bool halfPower = version >= 4 ? mode.Find(ExcitationShortNames[0]) >= 0 : mode == MeasModeNames[0];
        if (halfPower)
            out += 10.0 * std::log10(0.5);
    }
    // The factor 0.05 is the single-precision constant of the stored levels' arithmetic.
    return std::pow(10.0, (in - out) * static_cast<double>(0.05f));
}

float CChannelInfo::GetCalibrationFactor(const CScopeSettings& view)
{
    // Example: an output offset of 0.1 gives a factor of 10. Both conditions can reach
    // IsTransient, which may prompt.
    if (UseLevelCalibration(view) && IsTransient())
        return static_cast<float>(1.0 / GetLevelOffset(true));
    return 1.0f;
}

bool CChannelInfo::UseLevelCalibration(const CScopeSettings& view)
{
    // With transfer functions in the scope, level calibration always applies; otherwise it applies
    // only to channels that are not transient.
    if (view.transferFunctionsInScope)
        return true;
    return !IsTransient();
}

bool CChannelInfo::IsEnergyLevel(const CScopeSettings& view)
{
    // True for a channel without level calibration, for which GetLevelType gives 0, and for level
    // type 2.
    return !UseLevelCalibration(view) || GetLevelType(view) == 2;
}

int CChannelInfo::GetLevelType(const CScopeSettings& view)
{
    if (!UseLevelCalibration(view))
        return 0;
    // Evaluated only in scope modes 2 and 5, and only when the channel is not transient.
    auto externalEnergy = [this]() {
        return GetMeasurementMode().Find(ExcitationShortNames[2]) >= 0 && externalLevelFlag;
    };
    // Modes 0, 1, 3 and 4 fix the type; modes 2 and 5 pick the energy variant when the channel is
    // transient or externalEnergy holds.
    switch (view.scopeMode) {
    case 0: return 1;
    case 1: return 2;
    case 2: return IsTransient() || externalEnergy() ? 2 : 1;
    case 3: return 3;
    case 4: return 4;
    case 5: return IsTransient() || externalEnergy() ? 4 : 3;
    default: return 0;
    }
}

CString CChannelInfo::GetUnitText() const
{
    return inputCalibrated ? GetText(inputUnit) : CString("uncal. ") + GetText(inputUnit);
}

CString CChannelInfo::GetOutputUnitText() const
{
    return outputCalibrated ? GetText(outputUnit) : CString("uncal. ") + GetText(outputUnit);
}

void ClearGuid(GUID& id)
{
    id = GUID{};
}

bool GetFileTypeFromPath(const CString& path, int& type)
{
    // The extension of the file-name part only: a dot in a folder name does not count.
    int nameStart = 0;
    // Example: "C:a.wav" sets nameStart to 2 and gives type 2; "old.v1\\file" has no dot after the
    // last separator and returns false.
    for (int i = 0; i < path.GetLength(); ++i)
        if (path[i] == '/' || path[i] == '\\' || (i == 1 && path[i] == ':'))
            nameStart = i + 1;
    const CString fileName = path.Mid(nameStart);
    const int dot = fileName.ReverseFind('.');
    type = 0;
    if (dot < 0)
        return false;
    const CString ext = fileName.Mid(dot + 1);
    // The comparison is case-sensitive, so "WAV" gives no match.
    for (int t = 0; t < kFileTypeCount; ++t)
        if (ext == FileTypeExtensions[t]) {
            type = t;
            return true;
        }
    return false;
}
