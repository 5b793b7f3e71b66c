#pragma once
// The settings sheet's rows of the main frame's section of a measurement setup: the sheet and its
// pages are the one owner of these lines. They stand in groups between the lines of other owners,
// so the section's reader and writer call one group at a time, in file order.
//
// Reading is positional: each line's key word is skipped (not compared) and its value read; a
// missing line or a value that does not parse throws InvalidConfigFileException, and what was
// read before stays. A value that parses but lies outside what its control can hold takes the
// member's default, so the sheet and the engine never see an impossible index.
#include <iosfwd>

#include "engine/MeasSheetValues.h"

class CMeasSheetSetupRows {
public:
    enum Group {
        SettingsPages,        // "MeasSettings_Type" ... "MeasSettingsScopeAndGen_strAvgNo" and the unused rows
        ScopeTrigger,         // "MeasSettingsScopeAndGen_nInputOnlyTypeTransient" ... "_strTriggerLevel"
        ScopeSineFrequency,   // "MeasSettingsScopeAndGen_SineFreqInHz"
        ScopeSliderLinear,    // "MeasSettingsScopeAndGen_bSliderLinear"
        ElectricalUnit,       // "MeasLevel_ElectricalUnit" (hardware)
        FileLevel,            // "Generator_dFromFileLevel" (hardware)
        ScopeFiltering,       // "MeasSettingsScopeAndGen_Filtering"
        PressureGradient,     // "ComputePressureGradient"
        kGroups
    };

    // What the setup being read lets through.
    struct ReadConditions {
        bool loadHardwareSettings = false;   // the setup asks to load hardware settings
        bool hardwareApplied = false;        // ... and its calibration section was read
    };

    static void Write(Group group, const MeasSheetValues& values, std::ostream& os);
    static void Read(Group group, MeasSheetValues& values, std::istream& is, const ReadConditions& conditions);

    // Before a section is read: the values that older files lack.
    static void SetDefaultsBeforeRead(MeasSheetValues& values, const ReadConditions& conditions);
    // After a failed read.
    static void OnReadFailed(MeasSheetValues& values);
};
