/*
 * Tables of setup-file rows tie each key word to a member of MeasSheetValues, and Write and Read
 * walk one group's table in order, so the lines keep their file order. Each Row carries a key, a
 * value kind, an accessor that returns the member's address, an accepted int range and a condition
 * for keeping the read value. Write emits every row of the group, with unused rows as 0. Read
 * consumes every row's line, kept or not, and falls back to the member's value in a default-built
 * MeasSheetValues when an int is out of range or a double is not finite.
 */
#include "setups/CMeasSheetSetupRows.h"

#include <climits>
#include <cmath>
#include <istream>
#include <ostream>

#include "core/SetupLines.h"

namespace {

// Int: an int member. Flag: a bool member stored as 0 or 1. NotUsed: written 0, read and dropped.
enum class Kind { Int, Flag, Double, String, NotUsed };
// Hardware rows are taken over only when the setup's hardware settings are applied; the reference
// channel only when the setup asks to load hardware settings.
enum class When { Always, LoadHardwareSettings, HardwareApplied };

// One line of a group: member gives the address of the field inside the given values, and the
// caller must cast it to the type that kind names; min and max are checked only for Int rows; when
// decides whether Read keeps the value.
struct Row {
    const char* key;
    Kind kind;
    void* (*member)(MeasSheetValues&);
    int min = INT_MIN;
    int max = INT_MAX;
    When when = When::Always;
};

#define MEMBER(m) [](MeasSheetValues& v) -> void* { return &v.m; }

// No accessor: Write puts 0 on its line and Read reads one int there and drops it, so unused slots
// still take up a line each.
constexpr Row kNotUsed{"MeasSettings_NotUsed", Kind::NotUsed, nullptr};

// Position is what binds a value to its member, because Read skips the key words; adding, removing
// or reordering a row shifts every later value. For example, a stored MeasSettings_Type of 5 lies
// outside 0..3, so it reads as the default's mode.
const Row kSettingsPages[] = {
    {"MeasSettings_Type", Kind::Int, MEMBER(mode), 0, 3},
    {"MeasSettings_ActivePage", Kind::Int, MEMBER(activePage), 0, 4},
    kNotUsed, kNotUsed, kNotUsed,
    {"MeasSettingsSweep_Type", Kind::Int, MEMBER(sweep.type), 0, 1},
    {"MeasSettingsSweep_SweepLenInSec", Kind::Double, MEMBER(sweep.sweepLenInSec)},
    {"MeasSettingsSweep_ImpResLenInSec", Kind::Double, MEMBER(sweep.impResLenInSec)},
    {"MeasSettingsSweep_SpecifyImpLen", Kind::Flag, MEMBER(sweep.specifyImpLen)},
    {"MeasSettingsSweep_bRemoveHarmonics", Kind::Flag, MEMBER(sweep.removeHarmonics)},
    {"MeasSettingsSweep_strPreSends", Kind::String, MEMBER(sweep.strPreSends)},
    {"MeasSettingsSweep_strAvgNo", Kind::String, MEMBER(sweep.strAvgNo)},
    {"MeasSettingsSweep_Filter", Kind::Flag, MEMBER(sweep.filter)},
    {"MeasSettingsSweep_Resampl", Kind::Flag, MEMBER(sweep.resample)},
    kNotUsed, kNotUsed, kNotUsed,
    {"MeasSettingsImpRes_ExternalStimulus", Kind::Int, MEMBER(general.externalStimulus), 0, 5},
    {"MeasSettingsImpRes_StimulusType", Kind::Int, MEMBER(general.stimulusType), 0, 6},
    {"MeasSettingsImpRes_Result", Kind::Int, MEMBER(general.result), 0, 1},
    {"MeasSettingsImpRes_Reference", Kind::Int, MEMBER(general.reference), 0, 2, When::LoadHardwareSettings},
    {"MeasSettingsImpRes_StartFreq", Kind::Double, MEMBER(general.startFreq)},
    {"MeasSettingsImpRes_EmphasisAt", Kind::Int, MEMBER(general.emphasisAt), 0, 3},
    {"MeasSettingsImpRes_EmphasisType", Kind::Int, MEMBER(general.emphasisType), 0, 5},
    {"MeasSettingsImpRes_DeconvolveWhen", Kind::Int, MEMBER(general.deconvolveWhen), 0, 1},
    {"MeasSettingsImpRes_DontDisplayBeforeMeas", Kind::Flag, MEMBER(general.dontDisplayBeforeMeas)},
    {"MeasSettingsImpRes_IncludeHarmDist", Kind::Flag, MEMBER(general.includeHarmDist)},
    {"MeasSettingsImpRes_SavingOfMeas", Kind::Int, MEMBER(general.savingOfMeas), -1, 3},
    {"MeasSettingsImpRes_strMaxRevTime", Kind::String, MEMBER(general.strMaxRevTime)},
    {"MeasSettingsImpRes_strTotalDuration", Kind::String, MEMBER(general.strTotalDuration)},
    {"MeasSettingsImpRes_strEndFreq", Kind::String, MEMBER(general.strEndFreq)},
    {"MeasSettingsImpRes_strFs", Kind::String, MEMBER(general.strFs)},
    kNotUsed, kNotUsed, kNotUsed,
    {"MeasSettingsLevels_Inc", Kind::Double, MEMBER(levels.inc)},
    {"MeasSettingsLevels_IncLevel", Kind::Flag, MEMBER(levels.incLevel)},
    {"MeasSettingsLevels_IncCount", Kind::Int, MEMBER(levels.incCount)},
    {"MeasSettingsLevels_StopInc", Kind::String, MEMBER(levels.stopInc)},
    kNotUsed, kNotUsed, kNotUsed,
    {"MeasSettingsScopeAndGen_UseGenerator", Kind::Flag, MEMBER(scope.useGenerator)},
    {"MeasSettingsScopeAndGen_StimulusType", Kind::Int, MEMBER(scope.stimulusType), 0, 3},
    // The page keeps no value of its own for this line.
    {"MeasSettingsScopeAndGen_ExternalStimulus_NotUsed", Kind::NotUsed, nullptr},
    {"MeasSettingsScopeAndGen_strPresendMilliSec", Kind::String, MEMBER(scope.strPresendMilliSec)},
    {"MeasSettingsScopeAndGen_strCycleTime", Kind::String, MEMBER(scope.strCycleTime)},
    {"MeasSettingsScopeAndGen_strAvgNo", Kind::String, MEMBER(scope.strAvgNo)},
    kNotUsed, kNotUsed, kNotUsed,
};
const Row kScopeTrigger[] = {
    {"MeasSettingsScopeAndGen_nInputOnlyTypeTransient", Kind::Int, MEMBER(scope.inputTransient), 0, 1},
    {"MeasSettingsScopeAndGen_bUseTrigger", Kind::Flag, MEMBER(scope.useTrigger)},
    {"MeasSettingsScopeAndGen_strTriggerMilliSec", Kind::String, MEMBER(scope.strTriggerMilliSec)},
    {"MeasSettingsScopeAndGen_strTriggerLevel", Kind::String, MEMBER(scope.strTriggerLevel)},
};
const Row kScopeSineFrequency[] = {
    {"MeasSettingsScopeAndGen_SineFreqInHz", Kind::String, MEMBER(scope.sineFreqInHz)},
};
const Row kScopeSliderLinear[] = {
    {"MeasSettingsScopeAndGen_bSliderLinear", Kind::Flag, MEMBER(scope.sliderLinear)},
};
// The range -1..2 is checked, and the value is kept only when the setup's hardware settings were
// applied.
const Row kElectricalUnit[] = {
    {"MeasLevel_ElectricalUnit", Kind::Int, MEMBER(levels.electricalUnit), -1, 2, When::HardwareApplied},
};
// min and max are spelled out here only to reach the when field; Read never range-checks a Double
// row.
const Row kFileLevel[] = {
    {"Generator_dFromFileLevel", Kind::Double, MEMBER(levels.fileLevel), INT_MIN, INT_MAX, When::HardwareApplied},
};
const Row kScopeFiltering[] = {
    {"MeasSettingsScopeAndGen_Filtering", Kind::Flag, MEMBER(scope.filtering)},
};
const Row kPressureGradient[] = {
    {"ComputePressureGradient", Kind::Flag, MEMBER(general.computePressureGradient)},
};

#undef MEMBER

// One group's table as a pointer and an element count.
struct GroupRows {
    const Row* rows;
    size_t count;
};

// Taking the array by reference lets N be its element count, e.g. 4 for kScopeTrigger.
template <size_t N>
constexpr GroupRows rowsOf(const Row (&rows)[N])
{
    return {rows, N};
}

GroupRows groupRows(CMeasSheetSetupRows::Group group)
{
    switch (group) {
    case CMeasSheetSetupRows::SettingsPages: return rowsOf(kSettingsPages);
    case CMeasSheetSetupRows::ScopeTrigger: return rowsOf(kScopeTrigger);
    case CMeasSheetSetupRows::ScopeSineFrequency: return rowsOf(kScopeSineFrequency);
    case CMeasSheetSetupRows::ScopeSliderLinear: return rowsOf(kScopeSliderLinear);
    case CMeasSheetSetupRows::ElectricalUnit: return rowsOf(kElectricalUnit);
    case CMeasSheetSetupRows::FileLevel: return rowsOf(kFileLevel);
    case CMeasSheetSetupRows::ScopeFiltering: return rowsOf(kScopeFiltering);
    case CMeasSheetSetupRows::PressureGradient: return rowsOf(kPressureGradient);
    // kGroups is a count, not a group; it and any other value fall through to an empty group, for
    // which Write and Read do nothing.
    case CMeasSheetSetupRows::kGroups: break;
    }
    return {nullptr, 0};
}

bool taken(When when, const CMeasSheetSetupRows::ReadConditions& c)
{
    switch (when) {
    case When::Always: return true;
    case When::LoadHardwareSettings: return c.loadHardwareSettings;
    case When::HardwareApplied: return c.hardwareApplied;
    }
    // Reached only for a value outside the three listed ones, which is then never taken.
    return false;
}

// The member's value in a sheet that nothing has changed.
template <typename T>
T defaultOf(const Row& row)
{
    // Built once on the first call and after that only read through the accessor, so it holds what
    // MeasSheetValues's constructor sets; C++11 makes this first initialization thread-safe.
    static MeasSheetValues defaults;
    return *static_cast<T*>(row.member(defaults));
}

}  // namespace

void CMeasSheetSetupRows::Write(Group group, const MeasSheetValues& values, std::ostream& os)
{
    // The accessors take a non-const reference; Write only reads through the pointers they return.
    auto& v = const_cast<MeasSheetValues&>(values);   // the member accessors serve reading too
    const GroupRows g = groupRows(group);
    for (size_t i = 0; i < g.count; ++i) {
        const Row& r = g.rows[i];
        switch (r.kind) {
        case Kind::Int: WriteSetupInt(r.key, *static_cast<const int*>(r.member(v)), os); break;
        // A flag is written as 1 or 0; on reading, any nonzero int counts as true.
        case Kind::Flag: WriteSetupInt(r.key, *static_cast<const bool*>(r.member(v)) ? 1 : 0, os); break;
        case Kind::Double: WriteSetupDouble(r.key, *static_cast<const double*>(r.member(v)), os); break;
        case Kind::String: WriteSetupString(r.key, *static_cast<const CString*>(r.member(v)), os); break;
        case Kind::NotUsed: WriteSetupInt(r.key, 0, os); break;
        }
    }
}

void CMeasSheetSetupRows::Read(Group group, MeasSheetValues& values, std::istream& is, const ReadConditions& conditions)
{
    const GroupRows g = groupRows(group);
    for (size_t i = 0; i < g.count; ++i) {
        const Row& r = g.rows[i];
        // Every line is consumed whole, also when its value is dropped.
        const bool take = r.member && taken(r.when, conditions);
        switch (r.kind) {
        case Kind::Int: {
            const int value = ReadNextSetupInt(is);
            if (take)
                *static_cast<int*>(r.member(values)) = value >= r.min && value <= r.max ? value : defaultOf<int>(r);
            break;
        }
        case Kind::Flag: {
            const int value = ReadNextSetupInt(is);
            if (take)
                *static_cast<bool*>(r.member(values)) = value != 0;
            break;
        }
        case Kind::Double: {
            const double value = ReadNextSetupDouble(is);
            if (take)
                *static_cast<double*>(r.member(values)) = std::isfinite(value) ? value : defaultOf<double>(r);
            break;
        }
        case Kind::String: {
            const CString value = ReadNextSetupString(is);
            if (take)
                *static_cast<CString*>(r.member(values)) = value;
            break;
        }
        case Kind::NotUsed:
            ReadNextSetupInt(is);
            break;
        }
    }
}

void CMeasSheetSetupRows::SetDefaultsBeforeRead(MeasSheetValues& values, const ReadConditions& conditions)
{
    // Reset here so that a section without the ScopeSliderLinear row leaves the flag false rather
    // than the previous setup's value.
    values.scope.sliderLinear = false;
    // A setup that leaves the hardware alone leaves its unit too.
    if (conditions.hardwareApplied)
        values.levels.electricalUnit = 0;
}

// Only this member is reset; every other member keeps what was read before the failure.
void CMeasSheetSetupRows::OnReadFailed(MeasSheetValues& values) { values.general.computePressureGradient = false; }
