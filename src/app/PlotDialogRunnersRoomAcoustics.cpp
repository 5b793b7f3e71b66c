/*
 * Adapts the room-acoustics dialogs to the view's records: each modal runner copies its record's
 * fields into the dialog, runs it, and writes the fields back only on OK, turning the dialogs' int
 * checkboxes back into bools. The calculation, user-defined, speech, strength and plot records all
 * live under view.m_settings. The results window is the exception: it reads the view's last
 * computation, is modeless, and shows, copies or prints according to the calculation options. The
 * instance argument selects a variant of a dialog, never a different record.
 */
#include "app/PlotDialogRunnersRoomAcoustics.h"

#include "rat/ui/CAdvancedCalculationOptionsDlg.h"
#include "rat/ui/CCalculationOptionsDlg.h"
#include "rat/ui/CRoomAcResultsDlg.h"
#include "rat/ui/CRoomAcousticsPlotSettingsDlg.h"
#include "rat/ui/CStrengthCalibrationDlg.h"
#include "rat/ui/CStrengthSettingsDlg.h"
#include "rat/ui/CSpeechSettingsDlg.h"
#include "rat/ui/CUserDefinedSettingsDlg.h"
#include "view/CTaveloView.h"

// The dialog's "Advanced..." button edits the view's record directly; only this dialog's own
// values are written back here, and only on OK.
int RunCalculationOptions(CTaveloView& view, int instance)
{
    // The same record is edited by the advanced options runner, so the two dialogs must not write
    // the same fields.
    CalculationOptions& r = view.m_settings.calculation;
    CCalculationOptionsDlg dlg(&view);
    // Only instance 1 counts as opened from the plot settings; 0 and any other value take the
    // ordinary path.
    dlg.m_bOpenedFromPlotSettings = instance == 1;
    // A plot of the initial time delay has no bands and no second microphone to choose.
    dlg.m_bPlotsInitialTimeDelay = view.m_settings.roomAcPlot.PlotType() == 0;
    dlg.m_nBandwidth = r.bandwidth;
    dlg.m_nMicrophoneType = r.microphoneType;
    dlg.m_bToTextFile = r.toTextFile;
    dlg.m_bToPopup = r.toPopup;
    dlg.m_nParameterSet = r.parameterSet;
    dlg.m_bDisplayBeforeCalculating = r.displayBeforeCalculating;
    dlg.m_bToClipboard = r.toClipboard;
    dlg.m_bToPrinter = r.toPrinter;
    // A cancel skips every write below, so the fields this dialog owns keep their values from
    // before it opened.
    if (dlg.DoModal() != IDOK)
        return IDCANCEL;
    r.bandwidth = dlg.m_nBandwidth;
    r.microphoneType = dlg.m_nMicrophoneType;
    // Any nonzero checkbox value becomes true; the same rule holds for every flag written back in
    // this file.
    r.toTextFile = dlg.m_bToTextFile != 0;
    r.toPopup = dlg.m_bToPopup != 0;
    r.parameterSet = dlg.m_nParameterSet;
    r.displayBeforeCalculating = dlg.m_bDisplayBeforeCalculating != 0;
    r.toClipboard = dlg.m_bToClipboard != 0;
    r.toPrinter = dlg.m_bToPrinter != 0;
    return IDOK;
}

int RunAdvancedCalculationOptions(CTaveloView& view, int)
{
    CalculationOptions& r = view.m_settings.calculation;
    // Built with no parent window, unlike the other dialogs in this file.
    CAdvancedCalculationOptionsDlg dlg;
    // Noise margin, ignored samples and search level are copied as text both ways, with no parsing
    // or range check here.
    dlg.m_strNoiseMargin = r.noiseFloorMargin;
    dlg.m_bAutoTruncation = r.autoTruncation;
    dlg.m_bLimitUsingUpperTimeWinLimit = r.limitUsingUpperTimeWinLimit;
    dlg.m_bTruncationCompensation = r.truncationCompensation;
    // The manual start-detection value goes over as a plain number, unchanged in both directions.
    dlg.m_nStart = r.manualDetectionImpResStart;
    dlg.m_bIgnoreFirst = r.ignoreFirstPart;
    dlg.m_strIgnoreSamples = r.ignoreFirstPartSamples;
    dlg.m_strSearchLevel = r.searchAboveLevelDB;
    dlg.m_bSearchAbove = r.searchAboveLevel;
    if (dlg.DoModal() != IDOK)
        return IDCANCEL;
    r.noiseFloorMargin = dlg.m_strNoiseMargin;
    r.autoTruncation = dlg.m_bAutoTruncation != 0;
    r.limitUsingUpperTimeWinLimit = dlg.m_bLimitUsingUpperTimeWinLimit != 0;
    r.truncationCompensation = dlg.m_bTruncationCompensation != 0;
    r.manualDetectionImpResStart = dlg.m_nStart;
    r.ignoreFirstPart = dlg.m_bIgnoreFirst != 0;
    r.ignoreFirstPartSamples = dlg.m_strIgnoreSamples;
    r.searchAboveLevelDB = dlg.m_strSearchLevel;
    r.searchAboveLevel = dlg.m_bSearchAbove != 0;
    return IDOK;
}

// A refused OK leaves the typed texts in the dialog only; the record changes on an accepted OK.
int RunUserDefinedSettings(CTaveloView& view, int instance)
{
    UserDefinedSettings& r = view.m_settings.userDefined;
    CUserDefinedSettingsDlg dlg(&view);
    // Any instance other than kUserDefinedTimesOnly, 0 included, keeps the parameter boxes on.
    dlg.m_bParameterChoice = instance != kUserDefinedTimesOnly;
    // Each entry pairs a record field with a dialog member, so one table drives both the load and
    // the write-back loops; a new field needs just one entry here.
    struct Flag {
        bool* record;
        int* member;
    };
    struct Text {
        CString* record;
        CString* member;
    };
    const Flag flags[] = {{&r.clarity, &dlg.m_bClarity},      {&r.definition, &dlg.m_bDefinition},
                          {&r.edt, &dlg.m_bEdt},              {&r.strength, &dlg.m_bStrength},
                          {&r.iaccEarly, &dlg.m_bIaccEarly},  {&r.iaccLate, &dlg.m_bIaccLate},
                          {&r.iaccTotal, &dlg.m_bIaccTotal},  {&r.lateralFraction, &dlg.m_bLf},
                          {&r.lateralFractionCos, &dlg.m_bLfc}, {&r.lateStrength, &dlg.m_bLg},
                          {&r.txx, &dlg.m_bTxx},              {&r.support, &dlg.m_bSupport},
                          {&r.t30, &dlg.m_bT30},              {&r.centreTime, &dlg.m_bCentreTime},
                          {&r.speechParameters, &dlg.m_bSpeech}};
    const Text texts[] = {{&r.clarityEarly, &dlg.m_strClarityEarly},   {&r.definitionEarly, &dlg.m_strDefinitionEarly},
                          {&r.iaccEarlyTime, &dlg.m_strIaccEarly},     {&r.iaccLateTime, &dlg.m_strIaccLate},
                          {&r.lfDirect, &dlg.m_strLfDirect},           {&r.lfEarly, &dlg.m_strLfEarly},
                          {&r.txxLower, &dlg.m_strTxxLower},           {&r.txxUpper, &dlg.m_strTxxUpper},
                          {&r.supportDirect, &dlg.m_strSupportDirect}, {&r.supportEarly, &dlg.m_strSupportEarly},
                          {&r.supportLate, &dlg.m_strSupportLate},     {&r.lateStrengthLate, &dlg.m_strLgLate}};
    // Bools become 1 or 0 for the checkboxes; on the way back any nonzero member counts as true.
    for (const Flag& f : flags)
        *f.member = *f.record ? 1 : 0;
    for (const Text& t : texts)
        *t.member = *t.record;
    // On cancel neither loop below runs, so the record keeps every flag and every text from
    // before.
    if (dlg.DoModal() != IDOK)
        return IDCANCEL;
    for (const Flag& f : flags)
        *f.record = *f.member != 0;
    for (const Text& t : texts)
        *t.record = *t.member;
    return IDOK;
}

int RunSpeechSettings(CTaveloView& view, int instance)
{
    SpeechSettings& r = view.m_settings.userDefined.speech;
    CSpeechSettingsDlg dlg(&view);
    // Only the one instance named by kSpeechWithoutEdtAndDefinition hides the two boxes; any other
    // instance shows them.
    dlg.m_bShowEdtAndDefinition = instance != CUserDefinedSettingsDlg::kSpeechWithoutEdtAndDefinition;
    struct Flag {
        bool* record;
        int* member;
    };
    const Flag flags[] = {{&r.sti, &dlg.m_bSTI},           {&r.rasti, &dlg.m_bRasti}, {&r.stirMale, &dlg.m_bSTIrMale},
                          {&r.stirFemale, &dlg.m_bSTIrFem}, {&r.alcons, &dlg.m_bAlcons}, {&r.mti, &dlg.m_bMTI},
                          {&r.mtf, &dlg.m_bMTF},           {&r.edt, &dlg.m_bEDT},     {&r.definition, &dlg.m_bDefinition}};
    for (const Flag& f : flags)
        *f.member = *f.record ? 1 : 0;
    // The MTF compensation, noise and speech standards, and revised MTI/MTF choice are copied as
    // the dialog's int values, unchecked.
    dlg.m_nMTFComp = r.mtfComp;
    dlg.m_nStandardNoise = r.standardNoise;
    dlg.m_nStandardSpeech = r.standardSpeech;
    dlg.m_nRevisedMTIandMTF = r.revisedMtiAndMtf;
    dlg.m_strSpeech_dBA = r.speechDBA;
    // Both correction arrays are copied over kBands entries, so the record's noiseOctCorr and
    // speechOctCorr must each hold at least that many.
    for (int i = 0; i < CSpeechSettingsDlg::kBands; ++i) {
        dlg.m_dMTFNoiseOctCorr[i] = r.noiseOctCorr[i];
        dlg.m_dMTFSpeechOctCorr[i] = r.speechOctCorr[i];
    }
    if (dlg.DoModal() != IDOK)
        return IDCANCEL;
    for (const Flag& f : flags)
        *f.record = *f.member != 0;
    r.mtfComp = dlg.m_nMTFComp;
    r.standardNoise = dlg.m_nStandardNoise;
    r.standardSpeech = dlg.m_nStandardSpeech;
    r.revisedMtiAndMtf = dlg.m_nRevisedMTIandMTF;
    r.speechDBA = dlg.m_strSpeech_dBA;
    for (int i = 0; i < CSpeechSettingsDlg::kBands; ++i) {
        r.noiseOctCorr[i] = dlg.m_dMTFNoiseOctCorr[i];
        r.speechOctCorr[i] = dlg.m_dMTFSpeechOctCorr[i];
    }
    return IDOK;
}

int RunRoomAcResults(CTaveloView& view, int)
{
    // The results and options are read before the window exists, so the window shows the last
    // computation as it stood at this call.
    const RoomAcResults& results = view.LastRoomAcResults();
    const CalculationOptions& options = view.m_settings.calculation;
    // Heap-allocated because a modeless window outlives this call; the only delete here is when
    // creation fails and no window was made.
    auto* dlg = new CRoomAcResultsDlg;
    dlg->SetResults(results.pars, results.irname);
    // The copy and print choices are set before CreateModeless, so they are in place when the
    // window is created.
    dlg->m_bCopyOnFill = options.toClipboard;
    dlg->m_bPrintOnFill = options.toPrinter;
    if (!dlg->CreateModeless(&view)) {
        delete dlg;
        return IDCANCEL;
    }
    // With the popup option off, the window is still created, so any copying or printing it does
    // on creation still happens, and is then destroyed straight away while the call returns IDOK.
    if (!options.toPopup) {
        dlg->DestroyWindow();   // the window deletes itself
        return IDOK;
    }
    // Shown only after creation succeeded; from here the window owns itself and this pointer is
    // not kept.
    dlg->ShowWindow(SW_SHOW);
    return IDOK;
}

int RunRoomAcousticsPlotSettings(CTaveloView& view, int)
{
    RoomAcPlotSettings& r = view.m_settings.roomAcPlot;
    CRoomAcousticsPlotSettingsDlg dlg(&view);
    dlg.m_bDisplaySNR = r.displaySnr;
    // Loaded through PlotType() but written back to the plotType field directly.
    dlg.m_nPlotType = r.PlotType();
    dlg.m_bDisplaySNRTransparent = r.displaySnrTransparent;
    dlg.m_dDontPlotSNRLimit = r.dontPlotSnrLimit;
    dlg.m_bDontPlot = r.dontPlot;
    dlg.m_bDisplayMark = r.displayMark;
    dlg.m_bOctaveLabels = r.octaveLabels;
    if (dlg.DoModal() != IDOK)
        return IDCANCEL;
    r.displaySnr = dlg.m_bDisplaySNR != 0;
    // Stored as the dialog gives it, with no range check on the plot type.
    r.plotType = dlg.m_nPlotType;
    r.displaySnrTransparent = dlg.m_bDisplaySNRTransparent != 0;
    r.dontPlotSnrLimit = dlg.m_dDontPlotSNRLimit;
    r.dontPlot = dlg.m_bDontPlot != 0;
    r.displayMark = dlg.m_bDisplayMark != 0;
    r.octaveLabels = dlg.m_bOctaveLabels != 0;
    return IDOK;
}

int RunStrengthSettings(CTaveloView& view, int)
{
    StrengthSettings& r = view.m_settings.userDefined.strengthSettings;
    CStrengthSettingsDlg dlg(&view);
    // Type, direct-window length in milliseconds and temperature are each copied across as they
    // stand.
    dlg.m_nType = r.type;
    dlg.m_fDirWindowLength = r.directWindowMs;
    dlg.m_fTemperature = r.temperature;
    if (dlg.DoModal() != IDOK)
        return IDCANCEL;
    r.type = dlg.m_nType;
    r.directWindowMs = dlg.m_fDirWindowLength;
    r.temperature = dlg.m_fTemperature;
    return IDOK;
}

int RunStrengthCalibration(CTaveloView& view, int)
{
    // The calibration sits inside the strength settings but is edited by its own dialog and
    // written back on its own OK.
    StrengthCalibration& r = view.m_settings.userDefined.strengthSettings.calibration;
    CStrengthCalibrationDlg dlg(&view);
    dlg.m_nManualSourceDist = r.sourceDistanceMode;
    dlg.m_fTemperature = r.temperature;
    dlg.m_nWindowType = r.windowType;
    dlg.m_dSourceDist = r.sourceDistance;
    // Nine correction values are copied both ways by the same fixed count, so dialog and record
    // must each hold at least nine.
    for (int k = 0; k < 9; ++k)
        dlg.m_dOctCorr[k] = r.octCorr[k];
    if (dlg.DoModal() != IDOK)
        return IDCANCEL;
    r.sourceDistanceMode = dlg.m_nManualSourceDist;
    r.temperature = dlg.m_fTemperature;
    r.windowType = dlg.m_nWindowType;
    r.sourceDistance = dlg.m_dSourceDist;
    for (int k = 0; k < 9; ++k)
        r.octCorr[k] = dlg.m_dOctCorr[k];
    return IDOK;
}
