/*
 * Runs the waterfall, harmonic distortion, parameter plot, guidelines and advanced layout dialogs
 * against the view's settings records. Each runner copies its record's fields into the dialog's
 * members, runs the dialog modally, and writes the fields back only when it returns IDOK, so
 * Cancel leaves the record unchanged. The guidelines colours and the advanced layout's current
 * plot type are the exceptions: both are stored before the result is checked. Where one dialog can
 * open another, the runner hands it a callback that goes through the view, and only when that
 * other dialog's runner is registered.
 */
#include "app/PlotDialogRunnersLayout.h"

#include <algorithm>
#include <filesystem>

#include "plot/CPlotInfo.h"
#include "core/CChannelInfo.h"
#include "core/CMeasurement.h"
#include "platform/StoredPath.h"
#include "plotsettings/CAdvancedLayoutSettingsDlg.h"
#include "plotsettings/CGuidelinesSettingsDlg.h"
#include "plotsettings/CHarmonicDistortionSettingsDlg.h"
#include "plotsettings/CParameterPlotSettingsDlg.h"
#include "plotsettings/CWaterfallSettingsDlg.h"
#include "view/CTaveloView.h"
#include "view/PlotDialogRegistry.h"
#include "view/PlotViewHost.h"
#include "view/ViewTimeWindowSource.h"

namespace {

// Loads the dialog's smoothing page from the record field by field. This overload and the one
// below cover the same nine fields, so a field added in one direction must be added in the other,
// or it will be shown but not saved, or saved but not shown.
void CopySmoothing(const SmoothingSettings& r, CSmoothingSettingsDlg& dlg)
{
    dlg.m_strFraction = r.fraction;
    dlg.m_strPointsPerBandwidth = r.pointsPerBandwidth;
    dlg.m_strStartOctaveHz = r.startOctaveHz;
    dlg.m_strConstantHz = r.constantHz;
    dlg.m_bInterpolate = r.interpolate;
    dlg.m_bPowerSmoothing = r.powerSmoothing;
    dlg.m_bStopAtLowFreq = r.stopAtLowFreq;
    dlg.m_bIntegration = r.integration;
    dlg.m_nBandwidthType = r.bandwidthType;
}

// Stores the dialog's smoothing page back into the record; RunWaterfallSettings calls it only
// after IDOK.
void CopySmoothing(const CSmoothingSettingsDlg& dlg, SmoothingSettings& r)
{
    r.fraction = dlg.m_strFraction;
    r.pointsPerBandwidth = dlg.m_strPointsPerBandwidth;
    r.startOctaveHz = dlg.m_strStartOctaveHz;
    r.constantHz = dlg.m_strConstantHz;
    r.interpolate = dlg.m_bInterpolate;
    r.powerSmoothing = dlg.m_bPowerSmoothing;
    r.stopAtLowFreq = dlg.m_bStopAtLowFreq;
    r.integration = dlg.m_bIntegration;
    r.bandwidthType = dlg.m_nBandwidthType;
}

// The rate the general time window is cut at: the active plot's measurement, or without one the
// measurement settings' rate, so that the FFT sizes show their milliseconds before a run too.
double ActiveSampleRate(CTaveloView& view)
{
    int channel = 0;
    // GetActivePlotChannel fills channel for the measurement it returns, and whether a measurement
    // was found is passed to the source as its third argument.
    const CMeasurement* m = view.GetActivePlotChannel(channel);
    const ViewTimeWindowSource source(m, channel, m != nullptr);
    double fs = 0;
    int length = 0;
    // Only the rate is used; the length the source reports is dropped.
    source.GetSampleRateAndLength(fs, length);
    return fs;
}

}  // namespace

int RunWaterfallSettings(CTaveloView& view, int)
{
    WaterfallSettings& r = view.m_settings.waterfall;
    CWaterfallSettingsDlg dlg(&view);
    dlg.m_nCyclesCSD = r.cyclesCSD;
    dlg.m_nXAxis = r.xAxis;
    dlg.m_nZAxis = r.zAxis;
    dlg.m_nMode = r.mode;
    dlg.m_strFFTSize = r.fftSize;
    dlg.m_dFloor = r.floor;
    dlg.m_strShiftSlices = r.shiftSlices;
    dlg.m_nWindowType = r.windowType;
    dlg.m_bDisplayEachSlice = r.displayEachSlice;
    dlg.m_nFloorType = r.floorType;
    dlg.m_bSmoothing = r.smoothingOn;
    dlg.m_bPerspective = r.perspective;
    dlg.m_bReference = r.reference;
    dlg.m_nRefSliceNr = r.refSliceNr;
    dlg.m_nLayoutMode = r.layoutMode;
    dlg.m_bMicComp = r.micComp;
    dlg.m_nAutoFloorPercentage = r.autoFloorPercentage;
    dlg.m_dShiftMagn = r.shiftMagn;
    dlg.m_nShiftType = r.shiftType;
    dlg.m_bConstantFFTSize = r.constantFFTSize;
    dlg.m_nSlices = r.cyclesCSD;
    CopySmoothing(r.smoothing, dlg.m_smoothing);
    // The sample rate and the frequency-domain window's upper limit in samples are inputs for the
    // dialog only; neither is written back.
    dlg.m_dSampleRate = ActiveSampleRate(view);
    dlg.m_nUpperLimitSamples = view.m_settings.freqDomain.timeWindow.windowUpperLimitSamples;
    // The callback captures the view by reference, which stays valid because the modal dialog ends
    // before this runner returns. The callback is cleared again when no frequency-domain runner is
    // registered, so the dialog gets one only when there is something to run.
    dlg.m_runFreqDomainSettings = [&view] { view.RunDialog(PlotDialogRegistry::kFreqDomainSettings); };
    if (!PlotDialogRegistry::Has(PlotDialogRegistry::kFreqDomainSettings))
        dlg.m_runFreqDomainSettings = nullptr;
    if (dlg.DoModal() != IDOK)
        return IDCANCEL;
    r.cyclesCSD = dlg.m_nCyclesCSD;
    r.xAxis = dlg.m_nXAxis;
    r.zAxis = dlg.m_nZAxis;
    r.mode = dlg.m_nMode;
    r.fftSize = dlg.m_strFFTSize;
    r.floor = dlg.m_dFloor;
    r.shiftSlices = dlg.m_strShiftSlices;
    r.windowType = dlg.m_nWindowType;
    // The dialog keeps its check boxes as integers; comparing with zero turns any nonzero value
    // into true.
    r.displayEachSlice = dlg.m_bDisplayEachSlice != 0;
    r.floorType = dlg.m_nFloorType;
    r.smoothingOn = dlg.m_bSmoothing != 0;
    r.perspective = dlg.m_bPerspective != 0;
    r.reference = dlg.m_bReference != 0;
    r.refSliceNr = dlg.m_nRefSliceNr;
    r.layoutMode = dlg.m_nLayoutMode;
    r.micComp = dlg.m_bMicComp != 0;
    r.autoFloorPercentage = dlg.m_nAutoFloorPercentage;
    r.shiftMagn = dlg.m_dShiftMagn;
    r.shiftType = dlg.m_nShiftType;
    r.constantFFTSize = dlg.m_bConstantFFTSize != 0;
    CopySmoothing(dlg.m_smoothing, r.smoothing);
    return IDOK;
}

int RunHarmonicDistortionSettings(CTaveloView& view, int)
{
    HarmonicDistortionSettings& r = view.m_settings.harmonics;
    CHarmonicDistortionSettingsDlg dlg(&view);
    // The weights matter only for the power sum of the frequency response's distortion.
    dlg.m_bPowerSum = view.m_settings.freqResponse.distortionType == 1;
    // The copy into the dialog runs over the record's arrays, and the copy back after IDOK runs
    // over the dialog's arrays. Record and dialog arrays therefore need the same length, or one of
    // the two copies overruns.
    std::copy(std::begin(r.orderSelected), std::end(r.orderSelected), dlg.m_bOrderSelected);
    std::copy(std::begin(r.weight), std::end(r.weight), dlg.m_nWeight);
    dlg.m_bUseWeights = r.useWeights;
    dlg.m_nWindowType = r.windowType;
    dlg.m_nWinLenPercent = r.winLenPercent;
    dlg.m_bSweepInverted = r.sweepInverted;
    dlg.m_nInterpType = r.interpType;
    dlg.m_bDivWithFundamental = r.divWithFundamental;
    dlg.m_nFreqRangePercent = r.freqRangePercent;
    dlg.m_bPlotFundamental = r.plotFundamental;
    dlg.m_nPlotFundamentalOption = r.plotFundamentalOption;
    if (dlg.DoModal() != IDOK)
        return IDCANCEL;
    std::copy(std::begin(dlg.m_bOrderSelected), std::end(dlg.m_bOrderSelected), r.orderSelected);
    std::copy(std::begin(dlg.m_nWeight), std::end(dlg.m_nWeight), r.weight);
    r.useWeights = dlg.m_bUseWeights != 0;
    r.windowType = dlg.m_nWindowType;
    r.winLenPercent = dlg.m_nWinLenPercent;
    r.sweepInverted = dlg.m_bSweepInverted != 0;
    r.interpType = dlg.m_nInterpType;
    r.divWithFundamental = dlg.m_bDivWithFundamental != 0;
    r.freqRangePercent = dlg.m_nFreqRangePercent;
    r.plotFundamental = dlg.m_bPlotFundamental != 0;
    r.plotFundamentalOption = dlg.m_nPlotFundamentalOption;
    return IDOK;
}

int RunParameterPlotSettings(CTaveloView& view, int)
{
    ParameterPlotSettings& r = view.m_settings.parameterPlot;
    CParameterPlotSettingsDlg dlg(&view);
    dlg.m_dMarkerFrequency = r.markerFrequency;
    dlg.m_nType = r.type;
    dlg.m_strOctStart = r.octStart;
    dlg.m_strOctEnd = r.octEnd;
    dlg.m_bUseTimeDataProcessing = r.useTimeDataProcessing;
    dlg.m_bSeveralSlices = r.severalSlices;
    dlg.m_bChannelToSameCurve = r.channelToSameCurve;
    dlg.m_nMarkDecimals = r.markDecimals;
    dlg.m_bAddMarks = r.addMarks;
    dlg.m_nPolarityLimit = r.polarityLimit;
    // Each cross-dialog callback is assigned only when its target runner is registered; otherwise
    // it is left unset here.
    if (PlotDialogRegistry::Has(CTaveloView::kTimeDataSettingsDlg))
        dlg.m_runTimeDataSettings = [&view] { view.EditTimeDataFromOtherDialog(); };
    if (PlotDialogRegistry::Has(PlotDialogRegistry::kFreqDomainSettings))
        dlg.m_runFreqDomainSettings = [&view] { view.RunDialog(PlotDialogRegistry::kFreqDomainSettings); };
    if (PlotDialogRegistry::Has(CTaveloView::IDD_TIME_WINDOW))
        dlg.m_runTimeWindowSettings = [&view] { view.RunDialog(CTaveloView::IDD_TIME_WINDOW, 0); };
    if (dlg.DoModal() != IDOK)
        return IDCANCEL;
    r.type = dlg.m_nType;
    r.octStart = dlg.m_strOctStart;
    r.octEnd = dlg.m_strOctEnd;
    r.useTimeDataProcessing = dlg.m_bUseTimeDataProcessing != 0;
    r.severalSlices = dlg.m_bSeveralSlices != 0;
    r.channelToSameCurve = dlg.m_bChannelToSameCurve != 0;
    r.markDecimals = dlg.m_nMarkDecimals;
    r.addMarks = dlg.m_bAddMarks != 0;
    r.polarityLimit = dlg.m_nPolarityLimit;
    return IDOK;
}

int RunGuidelinesSettings(CTaveloView& view, int)
{
    GuidelinesSettings& r = view.m_settings.guidelines;
    CGuidelinesSettingsDlg dlg(&view);
    dlg.m_dFreqMax = r.freqMax;
    dlg.m_dFreqMin = r.freqMin;
    // Each row's check box, line style, width and colour come from the same index of the record's
    // arrays. Colours go through SetColor, keyed by kColorIds[row], and are cast from the record's
    // int to COLORREF and back.
    for (int row = 0; row < CGuidelinesSettingsDlg::kRows; ++row) {
        dlg.m_bGain[row] = r.enabled[row];
        dlg.m_nLineStyle[row] = r.lineStyle[row];
        dlg.m_nLineWidth[row] = r.lineWidth[row];
        dlg.SetColor(CGuidelinesSettingsDlg::kColorIds[row], static_cast<COLORREF>(r.color[row]));
    }
    std::copy(std::begin(r.userVal), std::end(r.userVal), dlg.m_dUserVal);
    dlg.m_bDisplayNumVal = r.displayNumVal;
    dlg.m_bNumValTransparent = r.numValTransparent;
    const int result = dlg.DoModal();
    // A colour picked with the chooser is kept, whichever way the dialog closes.
    for (int row = 0; row < CGuidelinesSettingsDlg::kRows; ++row)
        r.color[row] = static_cast<int>(dlg.GetColor(CGuidelinesSettingsDlg::kColorIds[row]));
    if (result != IDOK)
        return IDCANCEL;
    r.freqMax = dlg.m_dFreqMax;
    r.freqMin = dlg.m_dFreqMin;
    for (int row = 0; row < CGuidelinesSettingsDlg::kRows; ++row) {
        r.enabled[row] = dlg.m_bGain[row] != 0;
        r.lineStyle[row] = dlg.m_nLineStyle[row];
        r.lineWidth[row] = dlg.m_nLineWidth[row];
    }
    std::copy(std::begin(dlg.m_dUserVal), std::end(dlg.m_dUserVal), r.userVal);
    r.displayNumVal = dlg.m_bDisplayNumVal != 0;
    r.numValTransparent = dlg.m_bNumValTransparent != 0;
    return IDOK;
}

int RunAdvancedLayoutSettings(CTaveloView& view, int)
{
    AdvancedLayoutSettings& r = view.m_settings.layout;
    CAdvancedLayoutSettingsDlg dlg(&view);
    // Names are added in type order, so entry t of the list names plot type t and matches
    // m_nPlotType.
    for (int t = 0; t < CPlotInfo::kPlotTypes; ++t)
        dlg.m_plotTypeNames.emplace_back(CPlotInfo::TypeName(t));
    // The dialog works on the record of the active plot's type.
    const int type = std::clamp(view.GetPlotType(view.GetActivePlotIndex()), 0, CPlotInfo::kPlotTypes - 1);
    // currentType is set before the dialog runs, so it holds the active plot's type even on
    // Cancel. The clamp keeps the index in range for records: a type of -1 becomes 0, and
    // kPlotTypes or more becomes kPlotTypes - 1.
    r.currentType = type;
    dlg.m_nPlotType = type;
    // Without plot info for the type, the chart-file members and both file callbacks keep their
    // defaults.
    if (const CPlotInfo* info = view.AdvancedLayoutPlotInfo(type)) {
        // Chart files are offered only when m_nAxesNumber is 1.
        dlg.m_bChartFiles = info->m_nAxesNumber == 1;
        // The folder is built by plain concatenation with no separator inserted after
        // SetupsFolder; for a setups name Foo it ends in Chart/Foo/, and file names are appended
        // to it directly.
        dlg.m_strChartFolder = view.SetupsFolder() + "Chart/" + info->m_strSetupsName + "/";
        dlg.m_strSelectedChartFile = info->GetSelectedFile();
        // The folder is copied into a local so that both callbacks capture it by value, while the
        // view is captured by reference for the length of the modal dialog.
        const CString folder = dlg.m_strChartFolder;
        dlg.m_saveChartFile = [&view, folder](const CString& name) {
            // The error_code overloads keep the filesystem calls from throwing. A directory that
            // cannot be created is not reported here; the result is whatever StoreChartFile
            // returns.
            std::error_code ec;
            std::filesystem::create_directories(StoredPath::Resolve(folder.str()), ec);
            return view.StoreChartFile(folder + name + ".tee");
        };
        dlg.m_deleteChartFile = [folder](const CString& name) {
            // remove returns false both when the file does not exist and when the removal fails,
            // so the caller cannot tell the two cases apart.
            std::error_code ec;
            return std::filesystem::remove(StoredPath::Resolve((folder + name + ".tee").str()), ec);
        };
    }
    dlg.m_bAskUserSavePlot = r.askUserSavePlot;
    dlg.m_bSaveTeeOnSavePlotSetup = r.saveChartFile;
    dlg.m_bThinOut = r.plotOnlyEach;
    dlg.m_nSeparation = r.plotEachStep;
    dlg.m_nSpeedLimit = r.plotEachThreshold;
    dlg.m_bLimitRange = r.plotRange;
    dlg.m_nLimitStart = r.rangeStart;
    dlg.m_nLimitEnd = r.rangeEnd;
    dlg.m_bCursorToMax = r.cursorToMax;
    // The name-only title flag lives on the view itself, not in the layout record.
    dlg.m_bNameOnlyTitle = view.m_bNameOnlyTitle;
    // Marker linking belongs to the current PlotViewHost, not to this view's record. A stored
    // value of 1 shows as checked and any other value as unchecked; it is written back as 1 or 0.
    PlotViewHost& host = PlotViewHost::Current();
    dlg.m_bLinkMarkers = host.GetMarkerLink() == 1 ? 1 : 0;
    if (dlg.DoModal() != IDOK)
        return IDCANCEL;
    r.askUserSavePlot = dlg.m_bAskUserSavePlot != 0;
    r.saveChartFile = dlg.m_bSaveTeeOnSavePlotSetup != 0;
    r.plotOnlyEach = dlg.m_bThinOut != 0;
    r.plotEachStep = dlg.m_nSeparation;
    r.plotEachThreshold = dlg.m_nSpeedLimit;
    r.plotRange = dlg.m_bLimitRange != 0;
    r.rangeStart = dlg.m_nLimitStart;
    r.rangeEnd = dlg.m_nLimitEnd;
    r.cursorToMax = dlg.m_bCursorToMax != 0;
    view.m_bNameOnlyTitle = dlg.m_bNameOnlyTitle != 0;
    host.SetMarkerLink(dlg.m_bLinkMarkers != 0 ? 1 : 0);
    // The chart file chosen (or stored under a new name) becomes the plot type's.
    if (dlg.m_bChartFiles)
        r.records[static_cast<size_t>(type)].SetSelectedFile(
            CAdvancedLayoutSettingsDlg::FileTitle(dlg.m_strSelectedChartFile));
    return IDOK;
}
