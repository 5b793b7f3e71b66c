#pragma once
// The stored values of the measurement settings sheet and its five pages: what they hold while
// the sheet's window is closed, with their defaults. The sheet and pages (GUI) exchange their
// controls with these members; setup sections and the engine read them without any window.
#include "core/FilterSettings.h"
#include "platform/CString.h"

struct CMeasurementSettings;

struct MeasSheetValues {
    // The filter choices the measurement setup stores for the Scope page and the user-defined
    // emphasis: a 1000 Hz octave band (1000-2000 Hz for a range), fourth order.
    static FilterSettings DefaultFilter()
    {
        FilterSettings f;
        f.bpBsCenterFreq = "1000";
        f.bpBsCenterFreqEnd = "2000";
        f.cutOff = "1000";
        f.bpBsOrder = "4";
        f.lpHpOrder = "4";
        return f;
    }

    // ---- the sheet ---------------------------------------------------------------------------
    int activePage = 0;        // "MeasSettings_ActivePage"
    int mode = 2;              // "MeasSettings_Type": 0 generator only, 1 scope, 2 imp/freq res, 3 advanced
    int channelIndex = 0;      // "MainChanInOut": channels - 1
    bool showMore = true;

    // ---- Imp/Freq Res page -------------------------------------------------------------------
    struct General {
        CString strMaxRevTime = "1";                 // "MeasSettingsImpRes_strMaxRevTime"
        int externalStimulus = 3;                    // "MeasSettingsImpRes_ExternalStimulus" (output channel)
        int stimulusType = 0;                        // "MeasSettingsImpRes_StimulusType"
        CString strTotalDuration = "3";              // "MeasSettingsImpRes_strTotalDuration"
        int result = 0;                              // "MeasSettingsImpRes_Result": 0 Single, 1 Multi
        int reference = 1;                           // "MeasSettingsImpRes_Reference"
        double startFreq = 16.0;                     // "MeasSettingsImpRes_StartFreq"
        CString strEndFreq = "Max (Fs/2)";           // "MeasSettingsImpRes_strEndFreq"
        int emphasisAt = 0;                          // "MeasSettingsImpRes_EmphasisAt"
        int emphasisType = 0;                        // "MeasSettingsImpRes_EmphasisType"
        bool freqCalibOn = false;                    // "MainFreqCalibOn"
        int deconvolveWhen = 1;                      // "MeasSettingsImpRes_DeconvolveWhen"
        bool dontDisplayBeforeMeas = false;          // "MeasSettingsImpRes_DontDisplayBeforeMeas"
        CString measSysCompFile;                     // "MeasSettings_strMeasSysCompFile"
        bool measSysCompShowAllFiles = false;        // "MeasSettings_bMeasSysCompShowAllFiles"
        bool includeHarmDist = false;                // "MeasSettingsImpRes_IncludeHarmDist"
        CString strFs;                               // "MeasSettingsImpRes_strFs" ("" until set)
        int savingOfMeas = -1;                       // "MeasSettingsImpRes_SavingOfMeas"
        bool computePressureGradient = false;        // "ComputePressureGradient"
        FilterSettings filter = DefaultFilter();     // the "User defined..." emphasis ("Filter_...")
    } general;

    // ---- Sweep page --------------------------------------------------------------------------
    struct Sweep {
        double resamplingMargin = 1.3;
        int type = 1;                                // "MeasSettingsSweep_Type": 0 linear, 1 exponential
        double sweepLenInSec = 2.7;                  // "MeasSettingsSweep_SweepLenInSec"
        double impResLenInSec = 2.0;                 // "MeasSettingsSweep_ImpResLenInSec"
        bool specifyImpLen = false;                  // "MeasSettingsSweep_SpecifyImpLen"
        bool fade = false;                           // memory only
        bool removeHarmonics = false;                // "MeasSettingsSweep_bRemoveHarmonics"
        CString strPreSends = "1";                   // "MeasSettingsSweep_strPreSends"
        CString strAvgNo = "1";                      // "MeasSettingsSweep_strAvgNo"
        bool filter = true;                          // "MeasSettingsSweep_Filter"
        bool resample = true;                        // "MeasSettingsSweep_Resampl"
        bool invert = false;                         // memory only
    } sweep;

    // ---- MLS page ----------------------------------------------------------------------------
    struct Mls {
        CString averages;      // "MainAvgNo"
        CString preSends;      // "MLS_NrOfPreMLS"
        CString order;         // "MainSeqOrder"
        int type = -1;         // "MainSeqType": 0 "A", 1 "B"
    } mls;

    // ---- Scope page --------------------------------------------------------------------------
    struct Scope {
        int sliderPosition = 100;
        int stimulusType = 0;                        // "MeasSettingsScopeAndGen_StimulusType"
        int inputTransient = 0;                      // "MeasSettingsScopeAndGen_nInputOnlyTypeTransient"
        CString strCycleTime = "50";                 // "MeasSettingsScopeAndGen_strCycleTime" (ms)
        CString strAvgNo = "1";                      // "MeasSettingsScopeAndGen_strAvgNo"
        CString sineFreqInHz = "1000";               // "MeasSettingsScopeAndGen_SineFreqInHz"
        CString strTriggerMilliSec = "10";           // "MeasSettingsScopeAndGen_strTriggerMilliSec"
        CString strTriggerLevel = "-30";             // "MeasSettingsScopeAndGen_strTriggerLevel"
        CString strPresendMilliSec = "300";          // "MeasSettingsScopeAndGen_strPresendMilliSec"
        bool useGenerator = false;                   // "MeasSettingsScopeAndGen_UseGenerator"
        bool useTrigger = false;                     // "MeasSettingsScopeAndGen_bUseTrigger"
        bool sliderLinear = false;                   // "MeasSettingsScopeAndGen_bSliderLinear"
        bool filtering = false;                      // "MeasSettingsScopeAndGen_Filtering"
        FilterSettings filter = DefaultFilter();     // "&Filtering" ("Filter_...")
    } scope;

    // ---- Levels page -------------------------------------------------------------------------
    struct Levels {
        bool vrmsDisplay = false;
        double lastCalibratedValue = 0.0;
        int counter = 1;
        double generatorLevel = 0.0;                 // "Generator_dLevel"
        double mlsLevel = -13.0;                     // "MeasSettings_dMLSAmpl_dB"
        double noiseLevel = 0.0;
        double sweepLevel = -15.0;                   // "SineSweep_dLevel"
        double fileLevel = 0.0;                      // "Generator_dFromFileLevel"
        bool normalize = false;
        double preOffset = 0.0;                      // "MeasSettings_dPreFilterOffsetLevel"
        double postOffset = 0.0;                     // "MeasSettings_dPostFilterOffsetLevel"
        CString stopInc = "0";                       // "MeasSettingsLevels_StopInc"
        double inc = 5.0;                            // "MeasSettingsLevels_Inc"
        bool incLevel = false;                       // "MeasSettingsLevels_IncLevel"
        int incCount = 1;                            // "MeasSettingsLevels_IncCount"
        bool invertOutput = false;                   // "MeasSettings_bInvertOutput"
        CString currentLevel;                        // shown after "Current [dBFS]:"
        int electricalUnit = -1;                     // "MeasLevel_ElectricalUnit"
    } levels;

    // ---- what the sheet's accessors answer from the stored values ---------------------------
    bool IsImpulseResponseMode() const { return mode > 1; }
    bool IsGeneratorOnlyMode() const { return mode == 0; }
    int GetChannelCount() const { return channelIndex + 1; }
    double GetSamplingRate() const;     // the Fs text as a number, 0 when it holds none
    int GetSignalType() const;          // of the stimulus (impulse-response modes) or scope signal
    int GetExcitationType() const;
    bool IsImpulseResponseComputed() const { return IsImpulseResponseMode() && general.reference < 2; }
    bool IsSingleMode() const { return general.result == 0; }
    bool IsTriggeredRecording() const;

    // Copies everything the engine reads into its record. Values that need a usable sampling
    // rate (sequence lengths, block length) keep their previous value when the Fs is not usable.
    // lastRunExcitation: the engine's excitation type of the current or last run.
    void FillMeasurementSettings(CMeasurementSettings& settings, int lastRunExcitation) const;
};
