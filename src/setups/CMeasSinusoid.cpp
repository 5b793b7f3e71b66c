/*
 * Runs the "Scope" property page, which sets up what the sound card plays and how input is
 * recorded; a dialog template is registered at static start-up and the message map sends control
 * notifications to the handlers. DoDataExchange moves control contents to and from v.scope and
 * v.general. The getters read the live controls while the window exists (m_hWnd) and fall back to
 * the stored values otherwise. Changes cascade in a fixed order: OnFsChanged refills the block
 * list and calls OnBlockChanged, which shows the sample count and calls SliderRangeAndPosition.
 * That sets m_nSliderCount, which OnHScroll, OnFrequencyTyped and OnSpin then use. Visibility
 * handlers chain OnResultMode → OnGeneratorStates → OnTriggerStates, and the sheet's measurement
 * mode 0 selects the generator-only layout.
 */
#include "setups/CMeasSinusoid.h"

#include <cmath>

#include "engine/CMeasurementSettings.h"
#include "engine/MeasSheetRules.h"
#include "framework/CComboBox.h"
#include "framework/CDialogTemplate.h"
#include "framework/CSliderCtrl.h"
#include "framework/MessageMap.h"
#include "platform/PromptService.h"
#include "setups/CMeasSheet.h"
#include "setups/ComboEditText.h"
#include "setups/SetupsHost.h"

namespace {
namespace TAVELO_UNITY_ID {
using P = CMeasSinusoid;

// The order of entries in each list matters because DoDataExchange stores indices. Index 0 of
// IDC_SIGNAL is the sine and index 3 is the file loop, and index 1 of IDC_INPUT_TYPE is transient
// input; the handlers test these indices. IDC_BLOCK starts empty and FillBlockList fills it from
// the sampling rate.
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(P::IDD, "Scope", {
    rc::FORM({
        rc::FIELD(rc::LTEXT(P::IDC_SIGNAL_LABEL, "Signal type:"),
                  rc::ROW({rc::AUTOCHECKBOX(P::IDC_GENERATOR_ON, "&Generator on"), rc::LTEXT(P::IDC_TYPE_LABEL, ", type:"),
                           rc::COMBOBOX(P::IDC_SIGNAL, CBS_DROPDOWNLIST,
                                        {"Sine, freq. [Hz]:", "PinkNoise", "WhiteNoise", "FileLoop..."}, 14),
                           rc::EDITTEXT(P::IDC_SINE_FREQ, ES_AUTOHSCROLL, 8), rc::SPIN(P::IDC_SPIN)})),
        rc::FIELD(rc::AUTOCHECKBOX(P::IDC_LINEAR, "&Linear"), rc::SLIDER(P::IDC_SLIDER)),
        rc::FIELD(rc::LTEXT(P::IDC_SOURCE_LABEL, "Source:"),
                  rc::COMBOBOX(P::IDC_OUTPUT, CBS_DROPDOWNLIST,
                               {"External                 (Tavelo stimulus recorded/exported on DAT, CD)",
                                "Left channel          (sound card output)", "Right channel        (sound card output)",
                                "Left & right ch.        (sound card output)", "L&R Phaseshift       (sound card output)",
                                "Alternate L&R         (sound card output)"}, 30)),
        rc::FIELD(rc::LTEXT(P::IDC_INPUT_LABEL, "Input signal type:"),
                  rc::COMBOBOX(P::IDC_INPUT_TYPE, CBS_DROPDOWNLIST,
                               {"Stationary   (e.g. sine, noise)", "Transient    (e.g. pistol shot)"}, 24)),
        rc::FIELD(rc::AUTOCHECKBOX(P::IDC_TRIGGER, "&Trigger, level [dBFS]:"), rc::EDITTEXT(P::IDC_TRIGGER_LEVEL, ES_AUTOHSCROLL, 6)),
        rc::FIELD(rc::LTEXT(IDC_STATIC, "Fs [Hz]:"),
                  rc::COMBOBOX(P::IDC_FS, CBS_DROPDOWN,
                               {"4000", "8000", "11025", "22050", "44100", "48000", "96000", "192000", "Type in value"}, 12)),
        rc::FIELD(rc::LTEXT(P::IDC_BLOCK_LABEL, "Length of recorded data [ms]:"),
                  rc::ROW({rc::COMBOBOX(P::IDC_BLOCK, CBS_DROPDOWN, {}, 12), rc::LTEXT(P::IDC_BLOCK_SAMPLES, "")})),
        // One label for two fields, never shown together: "Averages:" of a played sine, or
        // "Pre-trigger duration [ms]:" of input-only recording.
        rc::FIELD(rc::LTEXT(P::IDC_AVERAGES_LABEL, "Averages:"),
                  rc::ROW({rc::COMBOBOX(P::IDC_AVERAGES, CBS_DROPDOWN, CMeasPage::PowersOfTwo(1024), 8),
                           rc::EDITTEXT(P::IDC_TRIGGER_MS, ES_AUTOHSCROLL, 8)})),
        rc::FIELD(rc::LTEXT(P::IDC_PRESEND_LABEL, "Pre-send duration [ms]:"), rc::EDITTEXT(P::IDC_PRESEND, ES_AUTOHSCROLL, 8)),
    }),
    rc::GROUPBOX("", {rc::FORM({
        rc::FIELD(rc::LTEXT(IDC_STATIC, "Mode:"),
                  rc::ROW({rc::COMBOBOX(P::IDC_MODE, CBS_DROPDOWNLIST,
                                        {"Single             (one measurement)", "Multi               (multiple continuous measurements)"}, 22),
                           rc::COMBOBOX(P::IDC_SAVING, CBS_DROPDOWNLIST,
                                        {"Manual save", "Ask before meas.", "Ask after meas.", "Automatic...              (recommended)"}, 18),
                           rc::PUSHBUTTON(P::IDC_SAVING_DEFAULTS, "&D..."), rc::PUSHBUTTON(P::IDC_TASKS, "&T...")})),
        rc::FIELD(rc::PUSHBUTTON(P::IDC_FILTER_SETTINGS, "&Filtering"), rc::AUTOCHECKBOX(P::IDC_FILTERING_ON, "On")),
    })}, CMeasPage::IDC_MORE_PART),
    CMeasPage::DontOpenCheck("&Don't open this dialog when measuring"),
    CMeasPage::PageButtons(),
}, DS_CHILD));

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

// Fs and block each have a SELCHANGE and an EDITCHANGE entry, so both a picked entry and typed
// text reach the same handler.
BEGIN_MESSAGE_MAP(CMeasSinusoid, CMeasPage)
    ON_MESSAGE(WM_HSCROLL, OnHScroll)
    ON_EN_KILLFOCUS(IDC_SINE_FREQ, OnFrequencyTyped)
    ON_NOTIFY(UDN_DELTAPOS, IDC_SPIN, OnSpin)
    ON_BN_CLICKED(IDC_LINEAR, OnLinear)
    ON_BN_CLICKED(IDC_FILTER_SETTINGS, OnFilterSettings)
    ON_BN_CLICKED(IDC_GENERATOR_ON, OnGeneratorStates)
    ON_BN_CLICKED(IDC_TRIGGER, OnTriggerStates)
    ON_CBN_SELCHANGE(IDC_INPUT_TYPE, OnTriggerStates)
    ON_CBN_SELCHANGE(IDC_SIGNAL, OnSignalChanged)
    ON_CBN_SELCHANGE(IDC_MODE, OnResultMode)
    ON_BN_CLICKED(IDC_SAVING_DEFAULTS, OnSavingDefaults)
    ON_BN_CLICKED(IDC_TASKS, OnTasks)
    ON_CBN_SELCHANGE(IDC_FS, OnFsChanged)
    ON_CBN_EDITCHANGE(IDC_FS, OnFsChanged)
    ON_CBN_SELCHANGE(IDC_BLOCK, OnBlockChanged)
    ON_CBN_EDITCHANGE(IDC_BLOCK, OnBlockChanged)
END_MESSAGE_MAP()

CMeasSinusoid::CMeasSinusoid(CMeasSheet* sheet, MeasSheetValues* values) : CMeasPage(IDD, "Scope", sheet, values) {}

// The block text is exchanged before the check below, so on save v.scope.strCycleTime already
// holds the new text when it is validated.
void CMeasSinusoid::DoDataExchange(CDataExchange* pDX)
{
    CMeasPage::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_SIGNAL, v.scope.stimulusType);
    DDX_CBIndex(pDX, IDC_INPUT_TYPE, v.scope.inputTransient);
    DDX_CBEditText(pDX, IDC_BLOCK, v.scope.strCycleTime);
    DDV_MaxChars(pDX, v.scope.strCycleTime, 20);
    if (pDX->m_bSaveAndValidate) {
        // Shorter blocks leave the slider no frequency bins.
        const double fs = GetSamplingRate();
        // The count is truncated. At 48000 Hz, 10 ms gives 480 samples and passes, while 5 ms
        // gives 240 and is rejected.
        const double samples = std::trunc(SheetNumber(v.scope.strCycleTime) * fs * 0.001);
        // Written as a negated >= so that a NaN count (non-numeric text) also fails. The check is
        // skipped entirely when the Fs field holds no usable rate.
        if (IsUsableSamplingRate(fs) && !(samples >= kMinBlockLength)) {
            // Marks the block combo as the control that the following Fail reports on.
            pDX->PrepareCtrl(IDC_BLOCK);
            AfxMessageBox("The block must hold at least 256 samples.");
            pDX->Fail();
        }
    }
    DDX_CBEditText(pDX, IDC_AVERAGES, v.scope.strAvgNo);
    DDV_MaxChars(pDX, v.scope.strAvgNo, 20);
    DDX_Text(pDX, IDC_SINE_FREQ, v.scope.sineFreqInHz);
    DDX_Text(pDX, IDC_TRIGGER_MS, v.scope.strTriggerMilliSec);
    DDV_MaxChars(pDX, v.scope.strTriggerMilliSec, 20);
    DDX_Text(pDX, IDC_TRIGGER_LEVEL, v.scope.strTriggerLevel);
    DDX_Text(pDX, IDC_PRESEND, v.scope.strPresendMilliSec);
    DDX_Check(pDX, IDC_GENERATOR_ON, v.scope.useGenerator);
    DDX_Check(pDX, IDC_TRIGGER, v.scope.useTrigger);
    DDX_Check(pDX, IDC_LINEAR, v.scope.sliderLinear);
    DDX_Check(pDX, IDC_FILTERING_ON, v.scope.filtering);
    // The slider position is also written by OnHScroll and SliderRangeAndPosition outside the
    // exchange.
    DDX_Slider(pDX, IDC_SLIDER, v.scope.sliderPosition);
    DDX_CBIndex(pDX, IDC_MODE, v.general.result);
    DDX_CBIndex(pDX, IDC_SAVING, v.general.savingOfMeas);
    DDX_CBIndex(pDX, IDC_OUTPUT, v.general.externalStimulus);
    DDX_CBEditText(pDX, IDC_FS, v.general.strFs);
    DDV_MaxChars(pDX, v.general.strFs, 20);
}

// Combo widths are fitted before the base initialisation fills the controls.
bool CMeasSinusoid::OnInitDialog()
{
    for (int id : {IDC_OUTPUT, IDC_INPUT_TYPE, IDC_MODE, IDC_SAVING})
        FitCombo(id, 24);
    CMeasPage::OnInitDialog();
    m_pMeasSheet->m_pageLevels.UpdateOutputLevel();
    // FillBlockList clears the block combo, so the saved block text is put back afterwards.
    // OnBlockChanged then derives the sample count and the slider range from it.
    FillBlockList();
    SetButtonIcon(IDC_SAVING_DEFAULTS, 350);
    SetButtonIcon(IDC_TASKS, 351);
    SetDlgItemText(IDC_BLOCK, v.scope.strCycleTime);
    OnBlockChanged();
    // Mode 0 is generator-only: the block label names a block size rather than recorded length,
    // and the recording, trigger, averaging and saving controls are hidden.
    const bool generatorOnly = m_pMeasSheet->GetMeasurementMode() == 0;
    SetDlgItemText(IDC_BLOCK_LABEL, generatorOnly ? "Block size [ms]:" : "Length of recorded data [ms]:");
    ShowItem(IDC_SIGNAL_LABEL, generatorOnly);
    for (int id : {IDC_PRESEND, IDC_PRESEND_LABEL, IDC_GENERATOR_ON, IDC_AVERAGES, IDC_AVERAGES_LABEL, IDC_MODE,
                   IDC_SAVING, IDC_TRIGGER, IDC_TRIGGER_MS, IDC_TRIGGER_LEVEL, IDC_INPUT_TYPE, IDC_TYPE_LABEL})
        ShowItem(id, !generatorOnly);
    for (int id : {IDC_SAVING_DEFAULTS, IDC_TASKS})
        ShowItem(id, !generatorOnly);
    // The recording layout goes through OnResultMode, which chains on to OnGeneratorStates and
    // OnTriggerStates. Generator-only needs only the trigger and slider visibility.
    if (!generatorOnly)
        OnResultMode();
    else
        OnTriggerStates();
    return true;
}

// Help topic 626 for generator-only, 633 otherwise.
unsigned CMeasSinusoid::HelpTopic() const { return m_pMeasSheet->GetMeasurementMode() == 0 ? 626 : 633; }

// GetCurSel of -1 (no selection) also counts as single. OnGeneratorStates runs last so its
// visibility rules apply on top of this.
void CMeasSinusoid::OnResultMode()
{
    // Saving belongs to single measurements: a continuous one is never saved run by run.
    const bool single = static_cast<CComboBox*>(GetDlgItem(IDC_MODE))->GetCurSel() <= 0;
    for (int id : {IDC_SAVING, IDC_SAVING_DEFAULTS, IDC_TASKS})
        ShowItem(id, single);
    OnGeneratorStates();
}

void CMeasSinusoid::OnSavingDefaults() { SetupsHost::Current().ShowSavingDefaults(); }

void CMeasSinusoid::OnTasks() { SetupsHost::Current().ShowMeasTasks(); }

// The sheet is told which page is active before the base activation runs.
bool CMeasSinusoid::OnSetActive()
{
    m_pMeasSheet->SetActiveIndexMember();
    return CMeasPage::OnSetActive();
}

// While the page is open the checkbox and list win over v.scope, because they may hold changes not
// yet exchanged.
int CMeasSinusoid::GetExcitationType() const
{
    bool generator = v.scope.useGenerator;
    int signal = v.scope.stimulusType;
    if (m_hWnd) {
        generator = IsDlgButtonChecked(IDC_GENERATOR_ON) != 0;
        signal = static_cast<CComboBox*>(GetDlgItem(IDC_SIGNAL))->GetCurSel();
    }
    return ScopeExcitationType(m_pMeasSheet->GetMeasurementMode(), generator, signal);
}

// Reads the typed or picked Fs while the page is open, otherwise the stored settings' rate.
double CMeasSinusoid::GetSamplingRate() const { return m_hWnd ? ItemNumber(IDC_FS) : v.GetSamplingRate(); }

// Block length is converted from milliseconds to samples by ScopeBlockLength at the current rate.
int CMeasSinusoid::GetBlockLength() const
{
    const double ms = m_hWnd ? ItemNumber(IDC_BLOCK) : SheetNumber(v.scope.strCycleTime);
    return ScopeBlockLength(ms, GetSamplingRate());
}

bool CMeasSinusoid::IsSliderLinear() const
{
    return m_hWnd ? IsDlgButtonChecked(IDC_LINEAR) != 0 : v.scope.sliderLinear;
}

// Fills the list with the durations of 2^8 to 2^22 samples, 15 entries. At 48000 Hz the first is
// 256/48000·1000 → "5.33" and the last is "87381.33". An unusable rate leaves the list empty.
void CMeasSinusoid::FillBlockList()
{
    auto* block = static_cast<CComboBox*>(GetDlgItem(IDC_BLOCK));
    block->ResetContent();
    const double fs = GetSamplingRate();
    if (!IsUsableSamplingRate(fs))
        return;
    for (int k = 8; k <= 22; ++k)
        block->AddString(CString::Formatted("%4.2f", std::exp2(k) / fs * 1000.0));
}

// Step count depends on block length and scale, and the position is derived from the typed
// frequency. With no usable block (L <= 0) the slider and m_nSliderCount keep their previous
// state.
void CMeasSinusoid::SliderRangeAndPosition()
{
    const int L = GetBlockLength();
    const double fs = GetSamplingRate();
    auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(IDC_SLIDER));
    if (!slider || L <= 0)
        return;
    const bool linear = IsSliderLinear();
    m_nSliderCount = SliderCount(L, linear);
    slider->SetRange(0, m_nSliderCount);
    slider->SetPos(FrequencyToSlider(m_nSliderCount, ItemNumber(IDC_SINE_FREQ), fs, linear));
    // The stored position is updated so OnHScroll's early return treats this position as current.
    v.scope.sliderPosition = slider->GetPos();
}

// Position 0 is handled as 1 for the frequency; the slider itself is not moved back.
LRESULT CMeasSinusoid::OnHScroll(WPARAM, LPARAM)
{
    auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(IDC_SLIDER));
    int x = slider->GetPos();
    if (x == 0)
        x = 1;
    // An unchanged position, such as the one just set by SliderRangeAndPosition, does nothing.
    if (x == v.scope.sliderPosition)
        return 0;
    const double f = SliderToFrequency(m_nSliderCount, x, GetSamplingRate(), GetBlockLength(), IsSliderLinear());
    SetDlgItemText(IDC_SINE_FREQ, CString::Formatted("%1.2f", f));
    // The edit shows two decimals while the stored and shared texts keep the full "%f" precision.
    v.scope.sineFreqInHz = CString::Formatted("%f", f);
    v.scope.sliderPosition = x;
    // Publishing to the current measurement settings lets a tone that is already playing follow
    // the slider.
    CMeasurementSettings::Current().sineFrequencyText = v.scope.sineFreqInHz;
    return 0;
}

// Snaps a typed frequency to the nearest slider step: frequency → position → frequency, then shows
// that frequency. Nothing happens without a usable rate or with fewer than 2 steps.
void CMeasSinusoid::OnFrequencyTyped()
{
    auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(IDC_SLIDER));
    const double fs = GetSamplingRate();
    if (!IsUsableSamplingRate(fs) || m_nSliderCount < 2)
        return;
    const bool linear = IsSliderLinear();
    slider->SetPos(FrequencyToSlider(m_nSliderCount, ItemNumber(IDC_SINE_FREQ), fs, linear));
    const double f = SliderToFrequency(m_nSliderCount, slider->GetPos(), fs, GetBlockLength(), linear);
    SetDlgItemText(IDC_SINE_FREQ, CString::Formatted("%1.2f", f));
    // A tone that plays now changes to the typed frequency with its next block.
    CMeasurementSettings::Current().sineFrequencyText = CString::Formatted("%f", f);
}

// A delta of zero or below moves the slider one step up and a positive delta one step down.
// OnHScroll then turns the new position into a frequency and OnFrequencyTyped re-snaps it.
void CMeasSinusoid::OnSpin(NMHDR* hdr, LRESULT* result)
{
    auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(IDC_SLIDER));
    const int delta = reinterpret_cast<NMUPDOWN*>(hdr)->iDelta;
    slider->SetPos(slider->GetPos() + (delta <= 0 ? 1 : -1));
    OnHScroll(0, 0);
    OnFrequencyTyped();
    *result = 0;
}

void CMeasSinusoid::OnSignalChanged()
{
    // Index 3 is the file loop, so the general page asks for the playback file immediately.
    if (static_cast<CComboBox*>(GetDlgItem(IDC_SIGNAL))->GetCurSel() == 3)
        m_pMeasSheet->m_pageGeneral.ChoosePlaybackFile();
    m_pMeasSheet->m_pageLevels.UpdateOutputLevel();
    OnTriggerStates();
}

// The step count depends on the linear flag, so range and position are rebuilt.
void CMeasSinusoid::OnLinear() { SliderRangeAndPosition(); }

void CMeasSinusoid::OnFsChanged()
{
    // Copies a picked entry into the edit first so ItemNumber reads the new rate.
    CopyComboSelectionToEdit(IDC_FS, this);
    // The block text in ms is kept across the refill, so its sample count follows the new rate: 10
    // ms is 480 samples at 48000 Hz and 960 at 96000 Hz.
    const CString block = ItemText(IDC_BLOCK);
    FillBlockList();
    SetDlgItemText(IDC_BLOCK, block);
    OnBlockChanged();
}

void CMeasSinusoid::OnBlockChanged()
{
    CopyComboSelectionToEdit(IDC_BLOCK, this);
    const double fs = GetSamplingRate();
    // The shown count rounds to nearest, so 10.01 ms at 44100 Hz gives 441.44 → 441.
    const double samples = std::trunc(ItemNumber(IDC_BLOCK) * 0.001 * fs + 0.5);
    // The count stays blank when the rate is unusable or the count is not finite.
    SetDlgItemText(IDC_BLOCK_SAMPLES, IsUsableSamplingRate(fs) && std::isfinite(samples)
                                          ? CString::Formatted("%.0f", samples) : CString(""));
    SliderRangeAndPosition();
}

// a is the generator checkbox, b is generator-only mode, and n means neither, that is input-only
// recording. n shows the trigger and input-type fields and relabels pre-send as pre-record.
// Otherwise the signal, frequency and output controls show, and averages only for the sine (index
// 0). OnTriggerStates runs last and overrides some of this visibility.
void CMeasSinusoid::OnGeneratorStates()
{
    const bool a = IsDlgButtonChecked(IDC_GENERATOR_ON) != 0;
    const bool b = m_pMeasSheet->GetMeasurementMode() == 0;
    const bool n = !a && !b;
    const int signal = static_cast<CComboBox*>(GetDlgItem(IDC_SIGNAL))->GetCurSel();
    ShowItem(IDC_TYPE_LABEL, a && !b);
    for (int id : {IDC_SIGNAL, IDC_SINE_FREQ, IDC_OUTPUT, IDC_SPIN, IDC_SLIDER, IDC_LINEAR})
        ShowItem(id, !n);
    ShowItem(IDC_PRESEND, !b);
    ShowItem(IDC_AVERAGES, !n && signal == 0);
    for (int id : {IDC_TRIGGER_MS, IDC_TRIGGER_LEVEL, IDC_INPUT_TYPE})
        ShowItem(id, n);
    if (n) {
        SetDlgItemText(IDC_INPUT_LABEL, "Input signal type:");
        ShowItem(IDC_INPUT_LABEL, true);
        ShowItem(IDC_SOURCE_LABEL, false);
        SetDlgItemText(IDC_PRESEND_LABEL, "Pre-record duration [ms]:");
    } else {
        ShowItem(IDC_INPUT_LABEL, false);
        ShowItem(IDC_SOURCE_LABEL, true);
        ShowItem(IDC_TRIGGER, false);
        SetDlgItemText(IDC_PRESEND_LABEL, "Pre-send duration [ms]:");
    }
    OnTriggerStates();
}

// e is generator-only mode, f means something is played, and g means a sine is played. The trigger
// row shows only when nothing plays. The trigger checkbox works only for transient input, and its
// ms and level fields only when it is also checked. Averages are enabled while playing or for a
// checked transient trigger. The slider group shows only for a sine.
void CMeasSinusoid::OnTriggerStates()
{
    const bool e = m_pMeasSheet->GetMeasurementMode() == 0;
    const bool t = IsDlgButtonChecked(IDC_TRIGGER) != 0;
    const bool transient = static_cast<CComboBox*>(GetDlgItem(IDC_INPUT_TYPE))->GetCurSel() == 1;
    const bool f = e || IsDlgButtonChecked(IDC_GENERATOR_ON) != 0;
    const bool g = f && static_cast<CComboBox*>(GetDlgItem(IDC_SIGNAL))->GetCurSel() == 0;
    for (int id : {IDC_TRIGGER, IDC_TRIGGER_MS, IDC_TRIGGER_LEVEL})
        ShowItem(id, !f && !e);
    EnableItem(IDC_TRIGGER, transient && !f);
    EnableItem(IDC_AVERAGES, (t && transient) || f);
    EnableItem(IDC_TRIGGER_MS, t && transient && !f);
    EnableItem(IDC_TRIGGER_LEVEL, t && transient && !f);
    ShowItem(IDC_PRESEND_LABEL, !e);
    for (int id : {IDC_SLIDER, IDC_LINEAR, IDC_SPIN, IDC_SINE_FREQ})
        ShowItem(id, g);
    ShowItem(IDC_INPUT_LABEL, !e && !f);
    // IDC_AVERAGES_LABEL labels the averages while playing and the trigger ms field otherwise, so
    // its text switches with f.
    SetDlgItemText(IDC_AVERAGES_LABEL, f ? "Averages:" : "Pre-trigger duration [ms]:");
}

// The dialog edits v.scope.filter directly.
void CMeasSinusoid::OnFilterSettings() { SetupsHost::Current().RunFilterSettingsDialog(v.scope.filter, true); }
