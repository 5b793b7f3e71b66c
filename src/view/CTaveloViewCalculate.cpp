// The plot window's Calculate commands: room-acoustic parameters of the impulse responses routed
// to the first two plots, the speech and strength settings, and the standard toolbar's rightmost
// button, which either repeats the last calculation or tunes an equaliser against the curves of
// the window's first frequency-response plot.
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "charts/CPlot.h"
#include "plot/CPlotInfo.h"
#include "core/CChannelRef.h"
#include "core/CFilePath.h"
#include "framework/AfxConstants.h"
#include "framework/AfxStrings.h"
#include "framework/CCmdUI.h"
#include "platform/StoredPath.h"
#include "view/CTaveloView.h"
#include "view/PlotDialogRegistry.h"
#include "view/PlotViewHost.h"

namespace {

enum : int {
    kSetUserDefined = 0,
    kSetSpeech = 1,
    kSetReverbTimes = 2,
    kSetIso3382 = 3,
    kSetStage = 4,
    kSetStrength = 5,
    kSetSpaciousness = 6,
};
enum : int { kMicSingleOmni = 0, kMicDualOmni = 1, kMicOmniFig8 = 2 };
enum : int { kBandOctave = 0, kBandThirdOctave = 3 };
enum : unsigned { kCmdSoloCurve = 32997, kCmdEraseCurves = 32961 };
constexpr int kFrequencyResponsePlot = 4;

const char* const kBandwidthToOctave =
    "Warning. The bandwidth will be set to octave band according to the standard. You can change this from the "
    "Calculation Options dialog box (open from Calculate->Calculation Options...).";
const char* const kBandwidthToOctaveIso =
    "Warning. The bandwidth will be set to octave band (which is according to ISO 3382). You can change this from "
    "the Calculation Options dialog box (open from Calculate->Calculation Options...).";
const char* const kSpaciousnessMicrophone =
    "It is not possible to calculate spaciousness using the selected microphone type. Select another microphone "
    "type in the Calculation Options dialog that will be displayed next.\n As default, the mic type "
    "'Omni-directional and fig-8' is selected";
const char* const kSpaciousnessThirdOctave =
    "It is not possible to calculate spaciousness in 1/3 octave bands. Select another octave band selection in "
    "the Calculation Options dialog that will be displayed next.";
const char* const kNoFrequencyPlot =
    "Error: To use automatic tuning of EQ, a magnitude frequency plot is needed. You can set this from "
    "'Plot->Plot Type/Routing/Test...'.\n\n If you want to calculate room acoustics, go to "
    "'Toolbars->Advanced/Customization...' and select this.";
const char* const kTuneLastPosition =
    "Don' move the microphone. Measure with the microphone in the last measurement position. Set the EQ until "
    "you obtain a flat (or other desired) curve. Continue measuring until you are happy with the result.";
const char* const kTuneLoopback =
    "Connect a cable from the EQ input to the EQ output. Adjust the EQ until you obtain a flat (or other "
    "desired) curve. Continue measuring until you are happy with the result.";

// The file's name without its folder and extension: the compensation looks the name up in the
// setups' "Tune EQ" folder.
CString FileTitle(const CString& path)
{
    const int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    CString name = slash >= 0 ? path.Mid(slash + 1) : path;
    const int dot = name.ReverseFind('.');
    return dot > 0 ? name.Left(dot) : name;
}

}  // namespace

// ---- room acoustics ----------------------------------------------------------------------------

bool CTaveloView::CalculateRoomAcoustics(int set)
{
    CalculationOptions& options = m_settings.calculation;
    options.parameterSet = set;
    PlotViewHost& host = PlotViewHost::Current();

    // The bar would otherwise route the options dialog's channel choice to both plots.
    const bool sameMeasurement = host.SameMeasurementInBothPlots();
    host.SetSameMeasurementInBothPlots(false);
    if (options.displayBeforeCalculating && RunDialog(PlotDialogRegistry::kCalculationOptions) != IDOK) {
        host.SetSameMeasurementInBothPlots(sameMeasurement);
        return false;
    }
    host.SetSameMeasurementInBothPlots(sameMeasurement);

    host.SetStatusText("Computing room acoustics parameters");
    host.BeginWaitCursor();
    const bool show = options.toPopup || options.toClipboard || options.toPrinter;
    RoomAcResults results;
    auto sendResults = [&] {
        if (show)
            ShowRoomAcResults(results);
        if (options.toTextFile && !results.fileName.IsEmpty() && ConfirmOverwriteAndCreate(results.fileName))
            host.WriteRoomAcResultsText(results, results.fileName);
    };
    if (host.ComputeRoomAcParameters(*this, false, results))
        sendResults();
    // A dual omni pair has its second response in plot 1; it reuses the primary run's matrices.
    if (options.microphoneType == kMicDualOmni && host.ComputeRoomAcParameters(*this, true, results))
        sendResults();
    host.EndWaitCursor();
    host.SetStatusText("Finished computing room acoustics parameters");
    return true;
}

void CTaveloView::ShowRoomAcResults(const RoomAcResults& results)
{
    m_lastRoomAcResults = results;
    PlotViewHost::Current().ShowRoomAcResults(*this, results);
}

void CTaveloView::CalculateWithMicrophone(int set, bool singleOmniOnly)
{
    int& microphone = m_settings.calculation.microphoneType;
    const int found = microphone;
    // These sets are computed from omni-directional responses only.
    if (singleOmniOnly && microphone > kMicDualOmni)
        microphone = kMicSingleOmni;
    if (!CalculateRoomAcoustics(set))
        microphone = found;
}

void CTaveloView::OnCalculateSpeech()
{
    CalculationOptions& options = m_settings.calculation;
    const int found = options.microphoneType;
    if (options.microphoneType > kMicDualOmni)
        options.microphoneType = kMicSingleOmni;
    if (options.bandwidth != kBandOctave) {
        AfxMessageBox(CString(kBandwidthToOctave));
        options.bandwidth = kBandOctave;
    }
    if (!CalculateRoomAcoustics(kSetSpeech))
        options.microphoneType = found;
}

void CTaveloView::OnCalculateSpaciousness()
{
    CalculationOptions& options = m_settings.calculation;
    const int found = options.microphoneType;
    // The user has to choose a pair and octave bands, so the options dialog is shown.
    if (options.microphoneType == kMicSingleOmni) {
        AfxMessageBox(CString(kSpaciousnessMicrophone));
        options.microphoneType = kMicOmniFig8;
        options.displayBeforeCalculating = true;
    }
    if (options.bandwidth == kBandThirdOctave) {
        AfxMessageBox(CString(kSpaciousnessThirdOctave));
        options.displayBeforeCalculating = true;
    }
    if (!CalculateRoomAcoustics(kSetSpaciousness))
        options.microphoneType = found;
}

void CTaveloView::OnCalculateReverbTimesRT60() { CalculateWithMicrophone(kSetReverbTimes, true); }

void CTaveloView::OnCalculateISO3382()
{
    CalculationOptions& options = m_settings.calculation;
    if (options.bandwidth != kBandOctave) {
        AfxMessageBox(CString(kBandwidthToOctaveIso));
        options.bandwidth = kBandOctave;
    }
    CalculateRoomAcoustics(kSetIso3382);
}

void CTaveloView::OnCalculateStrength() { CalculateWithMicrophone(kSetStrength, true); }

void CTaveloView::OnCalculateStage() { CalculateWithMicrophone(kSetStage, true); }

void CTaveloView::OnCalculateUserDefined() { CalculateRoomAcoustics(kSetUserDefined); }

void CTaveloView::OnUpdateCalculate(CCmdUI* ui)
{
    // A calculation starts with the options dialog unless the user switched it off there.
    if (m_settings.calculation.displayBeforeCalculating)
        EnableIfDialog(ui, PlotDialogRegistry::kCalculationOptions);
}

void CTaveloView::OnCalculateSpeechSettings()
{
    if (RunDialog(PlotDialogRegistry::kSpeechSettings) == IDOK)
        CheckSetupModified();
}

void CTaveloView::OnUpdateCalculateSpeechSettings(CCmdUI* ui)
{
    EnableIfDialog(ui, PlotDialogRegistry::kSpeechSettings);
}

void CTaveloView::OnStrengthOptions()
{
    if (RunDialog(PlotDialogRegistry::kStrengthSettings) == IDOK)
        CheckSetupModified();
}

void CTaveloView::OnUpdateStrengthOptions(CCmdUI* ui) { EnableIfDialog(ui, PlotDialogRegistry::kStrengthSettings); }

// ---- the standard toolbar's rightmost button -----------------------------------------------------

void CTaveloView::OnCalculateLastChoiceAgain()
{
    if (m_nCustomButtonOperation == 0) {
        m_bEqTuningActive = false;
        CalculateRoomAcoustics(m_settings.calculation.parameterSet);
        return;
    }
    TuneEqualizer(m_nCustomButtonOperation);
}

void CTaveloView::OnUpdateCalculateLastChoiceAgain(CCmdUI* ui)
{
    if (m_nCustomButtonOperation == 0)
        OnUpdateCalculate(ui);
    ui->SetCheck(m_nCustomButtonOperation != 0 && m_bEqTuningActive ? 1 : 0);
}

void CTaveloView::OnToolbarsAdvancedCustomization()
{
    if (RunDialog(PlotDialogRegistry::kStandardToolbar) == IDOK && m_nCustomButtonOperation == 0)
        m_bEqTuningActive = false;
}

void CTaveloView::OnUpdateToolbarsAdvancedCustomization(CCmdUI* ui)
{
    EnableIfDialog(ui, PlotDialogRegistry::kStandardToolbar);
}

// ---- equaliser tuning --------------------------------------------------------------------------

bool CTaveloView::RunViewCommand(unsigned id)
{
    // Only this view's own handlers: the command must act on this window, not be routed on.
    AFX_CMDHANDLERINFO info;
    if (!CCmdTarget::OnCmdMsg(id, CN_COMMAND, nullptr, &info))
        return false;
    return CCmdTarget::OnCmdMsg(id, CN_COMMAND);
}

void CTaveloView::SwitchSoloCurve(bool on)
{
    if (m_bSoloCurve == on)
        return;
    // The solo command keeps the visible set it hides; without it the flag and the newest curve do.
    if (RunViewCommand(kCmdSoloCurve) && m_bSoloCurve == on)
        return;
    m_bSoloCurve = on;
    ApplySoloCurve();
}

void CTaveloView::SetTuningCompensation(bool on, const CString& file)
{
    m_settings.freqResponse.tuneEQ = on;
    m_settings.freqResponse.tuneEQFile = file;
}

void CTaveloView::UpdatePlotStatistics(int n)
{
    // The statistics series follow the auto-update flag when the plot is drawn again.
    if (CPlot* plot = m_plots->GetPlot(n)) {
        RaiseAuxiliarySeries(n);
        plot->Chart().Invalidate();
    }
}

void CTaveloView::StopEqTuning(bool eraseCurves)
{
    m_bEqTuningActive = false;
    SwitchSoloCurve(false);
    m_bEraseBeforePlot = false;
    SetTuningCompensation(false, m_settings.freqResponse.tuneEQFile);
    m_settings.freqDomain.divideUsingRefMeasAsDivisor = 0;
    if (eraseCurves)
        RunViewCommand(kCmdEraseCurves);
}

void CTaveloView::TuneEqualizer(int option)
{
    int p = -1;
    for (int i = 0; i < m_plots->GetCount() && p < 0; ++i)
        if (IsPlotShown(i) && GetPlotType(i) == kFrequencyResponsePlot)
            p = i;
    if (p < 0) {
        AfxMessageBox(CString(kNoFrequencyPlot));
        return;
    }
    CPlot* plot = m_plots->GetPlot(p);
    m_nFreqStatisticsType = 0;
    if (m_bEqTuningActive) {
        StopEqTuning(true);
        return;
    }

    // The curves measured so far are shown without the compensation of an earlier tuning.
    if (m_settings.freqResponse.tuneEQ) {
        SetTuningCompensation(false, m_settings.freqResponse.tuneEQFile);
        const bool eraseAdded = m_bEraseAddedManual;
        m_bManualRefresh = true;
        m_bEraseAddedManual = false;
        RefreshAllPlots(true);
        m_bEraseAddedManual = eraseAdded;
        m_bManualRefresh = false;
    }

    const bool soloBefore = m_bSoloCurve;
    const bool statisticsBefore = m_bFreqStatisticsAutoUpdate;
    // A start that cannot finish leaves the window as the user had it, uncompensated.
    auto abandon = [&] {
        m_bEqTuningActive = false;
        SwitchSoloCurve(soloBefore);
        m_bFreqStatisticsAutoUpdate = statisticsBefore;
        UpdatePlotStatistics(p);
        SetTuningCompensation(false, CString());
    };

    m_bFreqStatisticsAutoUpdate = true;
    UpdatePlotStatistics(p);
    m_bEqTuningActive = true;
    SwitchSoloCurve(true);

    // The exported curve (the mean of p's curves) becomes the compensation of the next ones.
    CString folder = SetupsFolder();
    if (!folder.IsEmpty() && folder.Right(1) != "/" && folder.Right(1) != "\\")
        folder += "/";
    folder += "Tune EQ/";
    std::error_code ec;
    std::filesystem::create_directories(StoredPath::Resolve(folder.c_str()), ec);
    const CString path = ExportActivePlotData("AutoTune", folder, plot);
    if (path.IsEmpty()) {
        abandon();
        return;
    }
    SetTuningCompensation(true, FileTitle(path));

    if (option == 2) {
        // The last measurement at the microphone position is the reference the next ones divide by.
        const CChannelRef last = plot->GetLastCurve();
        if (!last.measurement) {
            abandon();
            return;
        }
        m_settings.freqDomain.divideUsingRefMeasAsDivisor = 1;
        m_settings.freqDomain.divisionMeasurementFromFile = 0;
        SetFreqReference(last);
    }

    m_bFreqStatisticsAutoUpdate = false;
    UpdatePlotStatistics(p);
    SwitchSoloCurve(false);
    RunViewCommand(kCmdEraseCurves);
    AfxMessageBox(CString(option == 2 ? kTuneLastPosition : kTuneLoopback));
}
