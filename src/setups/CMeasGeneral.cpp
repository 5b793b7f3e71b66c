/*
 * Builds the settings sheet's impulse/frequency-response page: a dialog template of nine numbered
 * steps with their help buttons, the message handlers that keep its choices consistent, and
 * accessors that the sheet and the run code query for the sampling rate, frequency range, decay
 * time and stimulus type. Each accessor reads the live control while the page has a window and the
 * stored values in v.general otherwise, so it gives an answer before and after the page is shown.
 * Handlers that force a choice (MLS, external stimulus, an unusable start frequency or decay time)
 * show a message, set the control and the stored value, and then call UpdateControls, which shows
 * or hides the dependent controls from the current selections. The correction list is rebuilt from
 * the correction folder whenever a correction is saved or the details toggle is pressed.
 */
#include "setups/CMeasGeneral.h"
#include "setups/SetupsHost.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/CFileNameManager.h"
#include "core/CMeasurement.h"
#include "core/NameTables.h"
#include "core/PathUtilities.h"
#include "core/ui/CSystemCorrectionDlg.h"
#include "core/ui/CTaveloDoc.h"
#include "core/ui/PlotViewCalls.h"
#include "core/ui/ShowHelpTopic.h"
#include "engine/CLevelCalibration.h"
#include "engine/CSoundCardSetup.h"
#include "engine/CMeasurementSettings.h"
#include "engine/MeasSheetRules.h"
#include "framework/CComboBox.h"
#include "framework/CDialogTemplate.h"
#include "framework/CView.h"
#include "framework/DocumentHost.h"
#include "framework/MessageMap.h"
#include "platform/AppFolders.h"
#include "platform/PromptService.h"
#include "platform/StoredPath.h"
#include "framework/CFileDialog.h"
#include "setups/CMeasBarSettings.h"
#include "setups/CMeasSheet.h"
#include "setups/SetupsHost.h"
#include "setups/ComboEditText.h"

namespace {
namespace TAVELO_UNITY_ID {

using G = CMeasGeneral;

// Index 0 is a prompt; ChosenNumberToTop overwrites it with the number picked, so the edit shows
// only the number. Headings and the blank entry are not values.
const std::vector<CString> kDecayItems = {
    "             Type a value or select from list below", "             Acoustical system:",
    "0.4        (studio, control room)", "0.7        (living room)", "1.0        (large living room)",
    "1.2        (club)", "1.5        (small arena)", "2.5        (medium arena)",
    "4.0        (large arena, cathedral)", "10.0      (large cathedral)", "", "             Electrical system:",
    "0.1        (HighPass-cutoff freq. 10 Hz)", "0.4        (HighPass-cutoff freq. 2.5 Hz)",
    "1.0        (HighPass-cutoff freq. 1 Hz)", "4.0        (HighPass-cutoff freq. 0.25 Hz)"};
// Same layout as the decay list: index 0 is the prompt that a chosen number replaces.
const std::vector<CString> kDurationItems = {"             Type a value or select from list below",
                                             "             A higher value should give a better result",
                                             "0.5", "1", "2", "5", "10", "20", "40", "80"};
// Index 0, external, makes GetExcitationType report 2 whatever signal is chosen.
const std::vector<CString> kOutputItems = {
    "External                 (Tavelo stimulus recorded/exported on DAT, CD, etc.)",
    "Left channel          (sound card output)", "Right channel        (sound card output)",
    "Left & right ch.       (sound card output, L & R channel with same polarity)",
    "L&R InvPolarity      (sound card output, R ch. has inverted polarity of L ch.)",
    "Alternate L&R        (first meas. left output, second meas right output, etc.)"};
// Any index other than 0 turns emphasis on: UpdateControls shows the filter list for it, and
// OnStimulusChanged warns about it for a non-MLS signal.
const std::vector<CString> kEmphasisAtItems = {
    "None                      (recommended, but not if MLS is used)",
    "Pre + De                 (pre and post filtering, recommended only if MLS is used)",
    "Pre, output only      (filtered result, use for measuring speech parameters if inc. background noise)",
    "De, input only         (inverse-filtered result)"};
// Index of "User defined..." in kEmphasisTypeItems; the entry after it, index 5, is "From
// file...", which OnEmphasisFilter and GetEmphasisName handle by number.
constexpr int kUserDefinedEmphasis = 4;
const std::vector<CString> kEmphasisTypeItems = {
    "STI/RASTI          (use ONLY to measure STI/RASTI when background noise is to be included)",
    "STIrMale              (use ONLY to measure STIrMale when background noise is to be included)",
    "STIrFemale          (use ONLY to measure STIrFemale when background noise is to be included)",
    "Pink                     (recommended for general imp/freq res. measurement)",
    "User defined...     (use the Tavelo filtering settings dialog to generate filter)",
    "From file...            (specify filter coefficients from file)"};
// The last entry is text, not a rate; GetSamplingRate parses whatever the edit holds.
const std::vector<CString> kFsItems = {"4000", "8000", "11025", "22050", "44100", "48000", "96000", "192000",
                                       "Type in value"};
// Index 0 is the loop-back reference, 1 the generator and 2 none; UpdateControls,
// OnReferenceChanged and UsesLoopbackReference test these indices.
const std::vector<CString> kReferenceItems = {
    "Right ch. input          (loop-back as reference, finds corrected impulse/frequency response)",
    "Generator                 (use internal output signal as reference)",
    "No reference            (result is input signal only, impulse response is NOT computed)"};
// Index 0 deconvolves after each average and index 1 when finished; MLS is forced to 1 and a
// loop-back reference to 0.
const std::vector<CString> kWhenItems = {"After each avg.       (PC-demanding)", "When finished         (not PC-demanding)"};
const std::vector<CString> kModeItems = {"Single             (one measurement)",
                                         "Multi               (multiple continuous measurements)"};
// Shown only in single mode (UpdateModeLabels hides it with its two buttons for multi).
const std::vector<CString> kSavingItems = {
    "Manual save          (Save manually from 'File->Save As...')",
    "Ask before meas.    (display 'File->Save As...' dialog before measurement is started)",
    "Ask after meas.       (display 'File->Save As...' dialog after measurement is finished)",
    "Automatic...            (save using auto-naming, click button to see options)"};

// A numbered step: its button "&1." .. "&9." opens the step's help, beside the step's label.
DlgItem step(int index, DlgItem label)
{
    // Index 0 gives "&1.", so the digit is the button's access key; the buttons' IDs run on from
    // IDC_STEP_FIRST, which OnStepHelp maps back to a help topic.
    const std::string text = "&" + std::to_string(index + 1) + ".";
    // The stretch keeps the buttons as wide as their text; the label column takes the rest.
    return rc::ROW({rc::PUSHBUTTON(G::IDC_STEP_FIRST + index, text.c_str()), std::move(label), rc::STRETCH()});
}

// Nine steps are laid out, indices 0 to 8, matching the nine help topics in OnStepHelp. The lower
// group box is the page's "more" part, and the signal and end-frequency lists start empty because
// OnInitDialog fills them.
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(G::IDD, "Imp/Freq Res", {
    rc::FORM({
        rc::FIELD(step(0, rc::LTEXT(G::IDC_DECAY_LABEL, "Max. expected decay time + delay [s]:")),
                  rc::COMBOBOX(G::IDC_MAX_DECAY, CBS_DROPDOWN, kDecayItems, 14)),
        rc::FIELD(step(1, rc::LTEXT(G::IDC_DURATION_LABEL, "Total duration of measurement [s]:")),
                  rc::COMBOBOX(G::IDC_TOTAL_DURATION, CBS_DROPDOWN, kDurationItems, 14)),
        rc::FIELD(step(2, rc::LTEXT(IDC_STATIC, "Signal:")), rc::COMBOBOX(G::IDC_STIMULUS, CBS_DROPDOWNLIST, {}, 40)),
        rc::FIELD(rc::LTEXT(IDC_STATIC, "    Source:"), rc::COMBOBOX(G::IDC_OUTPUT, CBS_DROPDOWNLIST, kOutputItems, 40)),
        rc::FIELD(step(3, rc::LTEXT(1627, "Emphasis:")), rc::COMBOBOX(G::IDC_EMPHASIS_AT, CBS_DROPDOWNLIST, kEmphasisAtItems, 40)),
        rc::FIELD(rc::LTEXT(G::IDC_FILTER_LABEL, "    Filter:"),
                  rc::COMBOBOX(G::IDC_EMPHASIS_TYPE, CBS_DROPDOWNLIST, kEmphasisTypeItems, 40)),
        rc::FIELD(step(4, rc::LTEXT(IDC_STATIC, "Fs [Hz]:")),
                  rc::ROW({rc::COMBOBOX(G::IDC_FS, CBS_DROPDOWN, kFsItems, 14), rc::STRETCH()})),
        rc::FIELD(rc::LTEXT(G::IDC_RANGE_LABEL, "    Range [Hz]:"),
                  rc::ROW({rc::EDITTEXT(G::IDC_START_FREQ, ES_AUTOHSCROLL, 8), rc::LTEXT(G::IDC_RANGE_TO, "to"),
                           rc::COMBOBOX(G::IDC_END_FREQ, CBS_DROPDOWN, {}, 12), rc::STRETCH()})),
    }),
    rc::GROUPBOX("", {rc::FORM({
        rc::FIELD(step(5, rc::LTEXT(IDC_STATIC, "Reference:")),
                  rc::ROW({rc::COMBOBOX(G::IDC_REFERENCE, CBS_DROPDOWNLIST, kReferenceItems, 36),
                           rc::PUSHBUTTON(G::IDC_DELAY, "D&elay..."), rc::STRETCH()})),
        rc::FIELD(rc::LTEXT(G::IDC_WHEN_LABEL, "    When:"), rc::COMBOBOX(G::IDC_WHEN, CBS_DROPDOWNLIST, kWhenItems, 36)),
        rc::LTEXT(G::IDC_CONNECT_TEXT, ""),
        rc::FIELD(step(6, rc::AUTOCHECKBOX(G::IDC_CORRECT, "&Correct:")),
                  rc::ROW({rc::COMBOBOX(G::IDC_CORRECTION_LIST, CBS_DROPDOWNLIST, {"(no files)"}, 20),
                           rc::PUSHBUTTON(G::IDC_CORRECTION_SAVE, "<-"), rc::PUSHBUTTON(G::IDC_DETAILS, "&Details"),
                           rc::PUSHBUTTON(G::IDC_OPTIONS, "&Options..."), rc::STRETCH()})),
        rc::FIELD(step(7, rc::LTEXT(IDC_STATIC, "Mode:")),
                  rc::ROW({rc::COMBOBOX(G::IDC_MODE, CBS_DROPDOWNLIST, kModeItems, 24),
                           rc::COMBOBOX(G::IDC_SAVING, CBS_DROPDOWNLIST, kSavingItems, 24),
                           rc::PUSHBUTTON(G::IDC_SAVING_DEFAULTS, "&..."), rc::PUSHBUTTON(G::IDC_TASKS, "&T..."),
                           rc::STRETCH()})),
        rc::FIELD(step(8, rc::LTEXT(G::IDC_HARM_LABEL, "Harmonic distortion:")),
                  rc::AUTOCHECKBOX(G::IDC_HARM_DIST, "&Ability")),
        rc::AUTOCHECKBOX(G::IDC_PRESSURE_GRADIENT, "Ch 2 = Ch 2 - Ch 1"),
        rc::ROW({rc::PUSHBUTTON(G::IDC_CARD, "Ca&rd..."), rc::STRETCH()}),
    })}, CMeasPage::IDC_MORE_PART),
    CMeasPage::DontOpenCheck("&Don't open this dialog when measuring"),
    CMeasPage::PageButtons(),
}, DS_CHILD));

// What the correction list shows while the folder holds no correction: no name.
constexpr const char* kNoCorrectionFiles = "(no files)";

// The plot view the main frame has active, with its document; null when there is none.
PlotViewCalls* activePlotView(CTaveloDoc*& document)
{
    // Either the host or its active view can be missing; each step passes null on.
    DocumentHost* host = DocumentHost::Current();
    CView* view = host ? host->GetActiveView() : nullptr;
    // The out-parameter is set on every path, so a caller sees null for a view without a document
    // of this type.
    document = view ? dynamic_cast<CTaveloDoc*>(view->GetDocument()) : nullptr;
    auto* calls = dynamic_cast<PlotViewCalls*>(view);
    // Both must be present; a plot view whose document is of another type counts as none.
    return calls && document ? calls : nullptr;
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

// A change of emphasis runs the same handler as a change of signal, so the emphasis warning is
// checked again. The end frequency is checked on both selection and loss of focus, so a typed
// value is checked too.
BEGIN_MESSAGE_MAP(CMeasGeneral, CMeasPage)
    ON_CBN_SELCHANGE(IDC_MAX_DECAY, OnDecaySelected)
    ON_CBN_SELCHANGE(IDC_TOTAL_DURATION, OnDurationSelected)
    ON_CBN_SELCHANGE(IDC_STIMULUS, OnStimulusChanged)
    ON_CBN_SELCHANGE(IDC_EMPHASIS_AT, OnStimulusChanged)
    ON_CBN_SELCHANGE(IDC_REFERENCE, OnReferenceChanged)
    ON_CBN_SELCHANGE(IDC_MODE, OnModeChanged)
    ON_CBN_SELCHANGE(IDC_END_FREQ, OnEndFrequencyCheck)
    ON_CBN_KILLFOCUS(IDC_END_FREQ, OnEndFrequencyCheck)
    ON_BN_CLICKED(IDC_CORRECT, OnCorrect)
    ON_BN_CLICKED(IDC_DETAILS, OnDetails)
    ON_BN_CLICKED(IDC_CORRECTION_SAVE, OnCorrectionSave)
    ON_CBN_SELCHANGE(IDC_EMPHASIS_TYPE, OnEmphasisFilter)
    ON_BN_CLICKED(IDC_CARD, OnSoundCard)
    ON_BN_CLICKED(IDC_DELAY, OnSystemDelay)
    ON_BN_CLICKED(IDC_OPTIONS, OnCalibrationOptions)
    ON_BN_CLICKED(IDC_TASKS, OnTasks)
    ON_BN_CLICKED(IDC_SAVING_DEFAULTS, OnSavingDefaults)
    ON_BN_CLICKED(IDC_HARM_DIST, OnHarmonicDistortion)
    ON_COMMAND_RANGE(IDC_STEP_FIRST, IDC_STEP_LAST, OnStepHelp)
END_MESSAGE_MAP()

CMeasGeneral::CMeasGeneral(CMeasSheet* sheet, MeasSheetValues* values)
    : CMeasPage(IDD, "Imp/Freq Res", sheet, values)
{
}

// Moves every control's value to or from v.general in the direction pDX gives; the base class's
// exchange runs first.
void CMeasGeneral::DoDataExchange(CDataExchange* pDX)
{
    CMeasPage::DoDataExchange(pDX);
    // The decay, duration, end-frequency and Fs fields are exchanged as their edit text, so a
    // typed value the lists do not hold is kept as typed.
    DDX_CBEditText(pDX, IDC_MAX_DECAY, v.general.strMaxRevTime);
    DDV_MaxChars(pDX, v.general.strMaxRevTime, 100);
    // Index fields take the list positions as they stand; the item tables above fix what each
    // index means.
    DDX_CBIndex(pDX, IDC_OUTPUT, v.general.externalStimulus);
    DDX_CBIndex(pDX, IDC_STIMULUS, v.general.stimulusType);
    DDX_CBEditText(pDX, IDC_TOTAL_DURATION, v.general.strTotalDuration);
    DDX_CBIndex(pDX, IDC_MODE, v.general.result);
    DDX_CBIndex(pDX, IDC_REFERENCE, v.general.reference);
    DDX_Text(pDX, IDC_START_FREQ, v.general.startFreq);
    DDX_CBEditText(pDX, IDC_END_FREQ, v.general.strEndFreq);
    DDX_CBIndex(pDX, IDC_EMPHASIS_AT, v.general.emphasisAt);
    DDX_CBIndex(pDX, IDC_EMPHASIS_TYPE, v.general.emphasisType);
    DDX_Check(pDX, IDC_CORRECT, v.general.freqCalibOn);
    DDX_CBIndex(pDX, IDC_WHEN, v.general.deconvolveWhen);
    DDX_Check(pDX, IDC_HARM_DIST, v.general.includeHarmDist);
    DDX_CBEditText(pDX, IDC_FS, v.general.strFs);
    DDV_MaxChars(pDX, v.general.strFs, 20);
    DDX_CBIndex(pDX, IDC_SAVING, v.general.savingOfMeas);
    DDX_Check(pDX, IDC_PRESSURE_GRADIENT, v.general.computePressureGradient);
    // The correction in use is the list's entry; the placeholder of an empty folder names none
    // and leaves the stored name as it is.
    if (auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_CORRECTION_LIST))) {
        // Saving: a list with no selection, or showing only the placeholder, keeps
        // measSysCompFile.
        if (pDX->m_bSaveAndValidate) {
            const int at = list->GetCurSel();
            const CString text = at >= 0 ? list->GetLBText(at) : CString();
            // Case matters here: the text is compared as stored against the placeholder.
            if (at >= 0 && text != kNoCorrectionFiles)
                v.general.measSysCompFile = text;
        } else if (const int at = list->FindStringExact(-1, v.general.measSysCompFile); at >= 0) {
            // Loading: a stored name the list does not hold leaves the selection
            // FillCorrectionList made.
            list->SetCurSel(at);
        }
    }
}

// Lists are filled and sized before the base initialisation, so any transfer of stored indices
// into the controls finds entries to select.
bool CMeasGeneral::OnInitDialog()
{
    // The signal entries come from MeasTypeChoices; their index is what SignalTypeOfStimulus turns
    // into a signal type.
    auto* stimulus = static_cast<CComboBox*>(GetDlgItem(IDC_STIMULUS));
    for (const char* s : MeasTypeChoices)
        stimulus->AddString(s);
    // "Max" is the entry OnEndFrequencyCheck's advice points to; EndFrequencyFor turns the text
    // into a frequency.
    auto* end = static_cast<CComboBox*>(GetDlgItem(IDC_END_FREQ));
    for (const char* s : {"200", "500", "1000", "2000", "Max"})
        end->AddString(s);
    FillCorrectionList();
    // The two number lists get a narrower width (16) than the descriptive lists (30).
    for (int id : {IDC_STIMULUS, IDC_OUTPUT, IDC_EMPHASIS_AT, IDC_EMPHASIS_TYPE, IDC_REFERENCE, IDC_WHEN, IDC_MODE,
                   IDC_SAVING, IDC_MAX_DECAY, IDC_TOTAL_DURATION})
        FitCombo(id, id == IDC_MAX_DECAY || id == IDC_TOTAL_DURATION ? 16 : 30);
    FitCombo(IDC_FS, 12);
    FitCombo(IDC_END_FREQ, 10);
    FitCombo(IDC_CORRECTION_LIST, 16);
    // The icons and UpdateControls come after the base initialisation, once the controls hold
    // their values, so visibility follows the stored selections.
    CMeasPage::OnInitDialog();
    SetButtonIcon(IDC_DELAY, 348);
    SetButtonIcon(IDC_CARD, 349);
    SetButtonIcon(IDC_SAVING_DEFAULTS, 350);
    SetButtonIcon(IDC_TASKS, 351);
    // The levels page's output level is updated after this page has its values.
    UpdateControls();
    m_pMeasSheet->m_pageLevels.UpdateOutputLevel();
    return true;
}

bool CMeasGeneral::OnSetActive()
{
    // The sheet learns which page is active before the base activation runs; its settings are
    // saved after it.
    m_pMeasSheet->SetActiveIndexMember();
    const bool ok = CMeasPage::OnSetActive();
    m_pMeasSheet->SaveSettings();
    return ok;
}

double CMeasGeneral::GetSamplingRate() const
{
    // With a window, the Fs edit text is parsed as typed, so a value not yet stored is used.
    return m_hWnd ? SheetNumber(ItemText(IDC_FS)) : v.GetSamplingRate();
}

int CMeasGeneral::GetStimulusIndex() const
{
    // A list with no selection gives -1 here, not the stored index.
    if (m_hWnd)
        if (auto* c = static_cast<CComboBox*>(GetDlgItem(IDC_STIMULUS)))
            return c->GetCurSel();
    return v.general.stimulusType;
}

int CMeasGeneral::GetSignalType() const { return SignalTypeOfStimulus(GetStimulusIndex()); }

int CMeasGeneral::GetExcitationType() const
{
    // The stored choice is the default, replaced by the live list when the page has a window.
    int output = v.general.externalStimulus;
    if (m_hWnd)
        if (auto* c = static_cast<CComboBox*>(GetDlgItem(IDC_OUTPUT)))
            output = c->GetCurSel();
    // Index 0 (external) or no selection (-1) gives 2; any sound-card output gives the chosen
    // signal's type.
    return output <= 0 ? 2 : GetSignalType();
}

double CMeasGeneral::GetEndFrequency() const
{
    // The text and start come from the same source as the sampling rate, live or stored.
    const CString text = m_hWnd ? ItemText(IDC_END_FREQ) : v.general.strEndFreq;
    const double start = m_hWnd ? ItemNumber(IDC_START_FREQ) : v.general.startFreq;
    return EndFrequencyFor(GetSamplingRate(), text, start);
}

// A start that is positive and below the end is returned as it is; otherwise the user is told and
// a replacement is stored and, with a window, shown.
double CMeasGeneral::GetStartFrequency()
{
    double start = m_hWnd ? ItemNumber(IDC_START_FREQ) : v.general.startFreq;
    const double end = GetEndFrequency();
    if (end > start && start > 0)
        return start;
    // A positive start not below the end is too high and becomes 16 Hz; zero or a negative start
    // becomes 0.1 Hz. The replacement is not checked against the end again.
    if (start > 0) {
        AfxMessageBox("Error! The sweep start frequency is too high, it is set to 16 Hz. This can be changed from "
                      "'Measurement->Settings...'.");
        start = 16.0;
    } else {
        AfxMessageBox("Error! The sweep start frequency is too low, it is set to 0.1 Hz. This can be changed from "
                      "'Measurement->Settings...'.");
        start = 0.1;
    }
    // The corrected start is stored so later reads without a window agree with the control.
    v.general.startFreq = start;
    if (m_hWnd)
        SetDlgItemText(IDC_START_FREQ, CString::Formatted("%1.1f", start));
    return start;
}

double CMeasGeneral::GetMaxDecayTime()
{
    const CString text = m_hWnd ? ItemText(IDC_MAX_DECAY) : v.general.strMaxRevTime;
    // A usable value must be positive and finite; a valid text is written back so the stored text
    // matches the control.
    const double d = ParseMaxDecayText(text);
    if (d > 0 && std::isfinite(d)) {
        v.general.strMaxRevTime = text;
        return d;
    }
    // Every invalid text gives 1.5 seconds, stored and shown.
    AfxMessageBox("The setting '1. Max. decay time + system delay' must be set larger than 0. It is now set to 1.5 "
                  "second. Go to 'Measurement->Settings...' to change this.");
    v.general.strMaxRevTime = "1.5";
    if (m_hWnd)
        SetDlgItemText(IDC_MAX_DECAY, "1.5");
    return 1.5;
}

bool CMeasGeneral::CheckMultiWithMls()
{
    // Only in impulse-response mode: MLS (signal type 1) with multi mode turns multi off and
    // returns true at once, skipping the later checks.
    const bool ir = m_pMeasSheet->IsImpulseResponseMode();
    if (ir && GetSignalType() == 1 && v.general.result > 0) {
        AfxMessageBox("MLS is selected as stimulus. 'Multi' is not supported with MLS and is therefore turned off. "
                      "You can set this from Measurement->Settings...");
        v.general.result = 0;
        if (m_hWnd)
            static_cast<CComboBox*>(GetDlgItem(IDC_MODE))->SetCurSel(0);
        return true;
    }
    // Multi mode cannot keep deconvolution "when finished" (index 1): it is set back to "after
    // each average".
    if (ir && v.general.result > 0 && v.general.deconvolveWhen == 1) {
        v.general.deconvolveWhen = 0;
        if (m_hWnd)
            static_cast<CComboBox*>(GetDlgItem(IDC_WHEN))->SetCurSel(0);
    }
    // True for a single sweep or for deconvolution at a point other than after each average.
    return IsSingleSweep() || v.general.deconvolveWhen != 0;
}

bool CMeasGeneral::UsesLoopbackReference() const
{
    // Loop-back is reference index 0, and never with MLS, whose reference is the generator.
    return m_pMeasSheet->IsImpulseResponseMode() && GetSignalType() != 1 && v.general.reference == 0;
}

CString CMeasGeneral::GetSystemCorrectionFileName(int channel, int fs) const
{
    // The stored base name, reduced by CorrectionBaseName when the list shows all files, goes with
    // channel and rate to build the file path.
    CString base = v.general.measSysCompFile;
    if (v.general.measSysCompShowAllFiles)
        base = CorrectionBaseName(base, false);
    const CString path = SystemCorrectionPath(StoredPath::SetupsRoot(), base, channel, fs);
    // Names differing in letter case are found (StoredPath looks them up without case).
    std::ifstream in(StoredPath::Resolve(path.str()));
    // A file that cannot be opened is reported, with advice on choosing another correction, and
    // gives an empty name.
    if (!in) {
        char text[1024];
        std::snprintf(text, sizeof text,
                      "Could not find the correction measurement file: '%s'.\nYou should perform a new correction "
                      "measurement. \n\nAlternatively you can try to select a correction file in "
                      "'Measurement->Settings...' (in step 7).\n\nHowever, this will not help if you have not "
                      "performed the measurement system correction for the sampling frequency you are currently "
                      "using.",
                      path.c_str());
        AfxMessageBox(text, MB_OK | MB_ICONSTOP);
        // Callers get an empty name for a missing file; the message has already been shown.
        return CString();
    }
    return path;
}

bool CMeasGeneral::StoreControls()
{
    // Without a window there is nothing to collect, and the stored values count as stored.
    if (!m_hWnd)
        return true;
    // A failed validation, such as too long a decay or Fs text, gives false and leaves the page as
    // it is.
    if (!UpdateData(true))
        return false;
    // Once values are taken the sheet's cancel button becomes a close button.
    CancelToClose();
    // The pressure-gradient switch applies only with more than one channel.
    ShowItem(IDC_PRESSURE_GRADIENT, m_pMeasSheet->GetChannelCount() > 1);
    return true;
}

void CMeasGeneral::FillCorrectionList()
{
    auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_CORRECTION_LIST));
    if (!list)
        return;
    // The refill always returns to showing correction sets only, the reason OnDetails' toggle does
    // not last.
    v.general.measSysCompShowAllFiles = false;
    std::vector<CString> names;
    // A missing or unreadable folder sets ec and leaves the loop empty, so the list gets the
    // placeholder.
    const std::string folder = StoredPath::Resolve(StoredPath::SetupsRoot() + "Measurement System Correction");
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        // The extension is lower-cased, so ".TVX" and ".tvx" both count.
        std::string ext = e.path().extension().string();
        for (char& c : ext)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (ext != ".tvx")
            continue;
        // Files whose names give no base name are skipped.
        const CString base = CorrectionBaseName(e.path().stem().string().c_str(), true);
        if (!base.IsEmpty())
            names.push_back(base);
    }
    // Several files can give one base name; sorting first lets std::unique remove every duplicate,
    // as it drops only neighbours.
    std::sort(names.begin(), names.end(), [](const CString& a, const CString& b) { return a.str() < b.str(); });
    names.erase(std::unique(names.begin(), names.end(),
                            [](const CString& a, const CString& b) { return a.str() == b.str(); }),
                names.end());
    list->ResetContent();
    for (const CString& n : names)
        list->AddString(n);
    // With no correction, the placeholder is added so the list is never empty; DoDataExchange
    // ignores it on save.
    if (names.empty())
        list->AddString(kNoCorrectionFiles);
    // The stored name is selected if listed, else the first entry.
    const int at = list->FindStringExact(-1, v.general.measSysCompFile);
    list->SetCurSel(at >= 0 ? at : 0);
}

void CMeasGeneral::ChosenNumberToTop(int id, double (*number)(const CString&), double fallback)
{
    auto* c = static_cast<CComboBox*>(GetDlgItem(id));
    // The chosen entry is parsed with the given parser; a heading, a blank entry or a prompt that
    // gives no positive number (NaN included, through the negated test) takes the fallback.
    double d = number(c->GetLBText(c->GetCurSel()));
    if (!(d > 0))
        d = fallback;
    // Replaces the first entry with the number to one decimal and selects it, so the edit shows
    // just the number: a pick parsed as 0.7 becomes "0.7" at index 0. The prompt is gone after the
    // first pick, so index 0 holds the last number chosen.
    c->DeleteString(0);
    c->InsertString(0, CString::Formatted("%1.1f", d));
    c->SetCurSel(0);
}

// The fallback for a decay entry that is not a number is 1 second; for the duration it is 3
// seconds.
void CMeasGeneral::OnDecaySelected() { ChosenNumberToTop(IDC_MAX_DECAY, ParseMaxDecayText, 1.0); }

void CMeasGeneral::OnDurationSelected() { ChosenNumberToTop(IDC_TOTAL_DURATION, SheetNumber, 3.0); }

void CMeasGeneral::OnStimulusChanged()
{
    auto* reference = static_cast<CComboBox*>(GetDlgItem(IDC_REFERENCE));
    auto* when = static_cast<CComboBox*>(GetDlgItem(IDC_WHEN));
    auto* mode = static_cast<CComboBox*>(GetDlgItem(IDC_MODE));
    auto* emphasis = static_cast<CComboBox*>(GetDlgItem(IDC_EMPHASIS_AT));
    // The rules below apply only in impulse-response mode; in any mode the stimulus pages and
    // controls are updated afterwards.
    if (m_pMeasSheet->IsImpulseResponseMode()) {
        const int s = GetSignalType();
        if (s == 1) {
            // MLS needs the generator reference (1), deconvolution when finished (1) and single
            // mode (0). The reference and "when" are stored at once; the mode is only set in the
            // list.
            if (reference->GetCurSel() != 1 || when->GetCurSel() != 1 || mode->GetCurSel() != 0) {
                AfxMessageBox("You have selected MLS as output signal. For MLS it is only allowed to use 'Generator' "
                              "and 'When: Finished' in '6. Reference'. It is also only allowed to use 'Single' "
                              "measurement mode in '7. Mode'. This is now set in the 'Measurement->Settings' "
                              "dialog.\n\nNote: For general MLS measurements it is recommended that you select "
                              "'Pre + De' in the Emphasis setting. As Filter type, you should select 'Pink'");
                reference->SetCurSel(1);
                when->SetCurSel(1);
                mode->SetCurSel(0);
                v.general.reference = 1;
                v.general.deconvolveWhen = 1;
            }
        } else if (s == 2) {
            // External stimulus (type 2) needs the loop-back reference and deconvolution after
            // each average, both index 0.
            if (reference->GetCurSel() != 0 || when->GetCurSel() != 0) {
                AfxMessageBox("You have selected external stimulus. For external stimulus it is only allowed to use "
                              "'Right ch. input' as reference. This is now set in the 'Calculate result' section "
                              "found at the bottom part of the 'Measurement->Settings' dialog.");
                reference->SetCurSel(0);
                when->SetCurSel(0);
            }
        } else if (s == 3) {
            // Type 3 asks for the file to play back.
            ChoosePlaybackFile();
        } else if (emphasis->GetCurSel() != 0) {
            // Any other signal with emphasis on asks to keep it; "No" turns emphasis off, "Yes"
            // leaves it.
            const int answer = AfxMessageBox(
                "Waring! Do you really want to use emphasis?\nNote that emphasis (point '4.') is turned on.\n\nFor a "
                "general measurement, it is not recommended that you use emphasis for other types of excitation than "
                "MLS. An exception is if you are measuring STI/RASTI, then you should select the RASTI/STI filter as "
                "emphasis if you intend to include background noise in the measurement.Another Tavelo application "
                "that requires emphasis is measuring the effect of digital filter coefficients.\n\nClick 'Yes' to "
                "leave the emphasis turned on. Click 'No' to turn off the emphasis (recommended).",
                MB_YESNO);
            if (answer == IDNO)
                emphasis->SetCurSel(0);
        }
    }
    // Runs on every path, so the stimulus pages and visible controls follow the new signal even
    // when nothing was forced.
    m_pMeasSheet->UpdateStimulusPages();
    UpdateControls();
}

void CMeasGeneral::OnReferenceChanged()
{
    auto* reference = static_cast<CComboBox*>(GetDlgItem(IDC_REFERENCE));
    auto* when = static_cast<CComboBox*>(GetDlgItem(IDC_WHEN));
    // The MLS rule again, checked whenever the reference or "when" changes; both are set to 1.
    if (m_pMeasSheet->IsImpulseResponseMode() && GetSignalType() == 1 &&
        (reference->GetCurSel() != 1 || when->GetCurSel() != 1)) {
        AfxMessageBox("You have selected MLS as output signal. For MLS it is only allowed to use 'Generator' and "
                      "'When: Finished'. This is now set in the '6. Reference' section found at the bottom part of "
                      "the 'Measurement->Settings' dialog.\n\nNote: For general MLS measurements it is recommended "
                      "that you select 'Pre + De' in the Emphasis setting. As Filter type, you should select 'Pink'");
        reference->SetCurSel(1);
        when->SetCurSel(1);
    }
    // The lists, corrected or not, are stored at once, so accessors without a window see them.
    v.general.reference = reference->GetCurSel();
    v.general.deconvolveWhen = when->GetCurSel();
    UpdateControls();
}

void CMeasGeneral::OnModeChanged() { UpdateModeLabels(); }

void CMeasGeneral::OnCorrect() { UpdateControls(); }

void CMeasGeneral::ChoosePlaybackFile()
{
    // The chosen path goes to the program-wide measurement settings, not to this page's values; a
    // cancelled dialog leaves the old path.
    CMeasurementSettings& settings = CMeasurementSettings::Current();
    CFileDialog dlg(true, nullptr, settings.excitationFilePath, OFN_HIDEREADONLY,
                    "Supported Files (*.tvx,*.tvt,*.wav,*.tim,*.txt)|*.tvx;*.tvt;*.wav;*.tim;*.txt||", this);
    dlg.m_ofn.lpstrTitle = "Select file to playback";
    if (dlg.DoModal() == IDOK)
        settings.excitationFilePath = dlg.GetPathName();
}

void CMeasGeneral::OnEmphasisFilter()
{
    // Only "User defined..." (4) and "From file..." (5) need further input; other filters are
    // taken from the index alone.
    auto* type = static_cast<CComboBox*>(GetDlgItem(IDC_EMPHASIS_TYPE));
    // "User defined...": the filter the run is emphasised with is chosen in the filter settings.
    if (type->GetCurSel() == kUserDefinedEmphasis) {
        SetupsHost::Current().RunFilterSettingsDialog(v.general.filter, true);
        return;
    }
    // Any other choice needs no dialog.
    if (type->GetCurSel() != 5)
        return;
    CMeasBarSettings& bar = CMeasBarSettings::Instance();
    // The file must lie in the setups root's Filters folder; the stored emphasis name is relative
    // to it, so the dialog starts there.
    const std::string filters = StoredPath::SetupsRoot() + "Filters/";
    CFileDialog dlg(true, "emp", (filters + bar.emphasisFile.str()).c_str(), OFN_HIDEREADONLY,
                    "Emphasis Filter Coefficients (*.emp)|*.emp||", this);
    dlg.m_ofn.lpstrTitle = "Select Emphasis Filter Coefficients";
    dlg.m_ofn.lpstrInitialDir = filters.c_str();
    if (dlg.DoModal() != IDOK)
        return;
    CString name;
    // A file outside that folder gives no name: the user is told and the old emphasis file stays.
    if (!EmphasisNameFromPath(dlg.GetPathName(), name)) {
        char text[1024];
        std::snprintf(text, sizeof text, "Error. The emphasis file %s has to be opened from the Tavelo folder '%s'.",
                      dlg.GetPathName().c_str(), filters.c_str());
        AfxMessageBox(text);
        return;
    }
    // The name lives in the bar settings, which write it to the setup file as "MLS_Emphasis_File".
    bar.emphasisFile = name;
}

bool CMeasGeneral::SaveMeasurementAsSystemCorrection(bool fromPage)
{
    // The active plot channel's measurement is used only if the active document holds it.
    CTaveloDoc* document = nullptr;
    PlotViewCalls* view = activePlotView(document);
    CMeasurement* m = view ? view->GetActivePlotChannel().measurement : nullptr;
    if (!m || !document->ContainsMeasurement(m)) {
        AfxMessageBox("Error. No active measurement is selected.\nPerform or open a measurement and try again.");
        return false;
    }
    // The correction belongs to the input it was measured through: the recording device's name
    // (a failed look-up has its own message and leaves the name to the user).
    CString proposed = CSoundCardSetup::Instance().GetRecDeviceName(0);
    // Without a window the dialog opens without an owner.
    CSystemCorrectionDlg dlg(m_hWnd ? this : nullptr);
    dlg.m_strName = MakeFileNameSafe(proposed);
    if (dlg.DoModal() != IDOK)
        return false;
    const CString name = dlg.m_strName;

    // A refused overwrite is the user's choice, not a failure.
    std::vector<CFilePath> previous;
    // Every channel's file path is kept so a refused overwrite or failed save can restore them.
    for (int c = 0; c < CMeasurement::kMaxChannels; ++c)
        previous.push_back(m->GetFile(c));
    const auto restorePaths = [&] {
        for (int c = 0; c < CMeasurement::kMaxChannels; ++c)
            m->GetFile(c) = previous[static_cast<size_t>(c)];
    };
    // The measurement's paths are set to the correction name before the overwrite question, which
    // asks about these new paths.
    m->SetSystemCorrectionPaths(name);
    if (!m->AskOverwrite()) {
        restorePaths();
        return false;
    }
    // The document's save options, but every channel in a file of its own, as recorded: the
    // engine reads one program file per channel, whatever the saving defaults write.
    CFileNameManager names = document->GetFileNameManager();
    // -1 and no processed copy, as the comment above says: every channel in its own file.
    names.channelToSave = -1;
    names.saveProcessedCopy = false;
    // The first channel's new path is the base the save writes from.
    names.fileName1 = m->GetFile(0).GetPath();
    // The folder is made first, so the first correction can be saved into a new install.
    AppFolders::ensureDir(StoredPath::Resolve(StoredPath::SetupsRoot() + "Measurement System Correction"));
    if (!m->Save(&names, false)) {
        restorePaths();   // the measurement keeps the files it had
        AfxMessageBox("Error! Was not able to save measurement system correction file(s).");
        return false;
    }
    // Saved from the page, the list selection below names the correction; otherwise the stored
    // name is set here.
    if (!fromPage)
        v.general.measSysCompFile = name;
    // The list is refilled so the new set appears, then its entry is selected if found.
    if (m_hWnd) {
        FillCorrectionList();
        auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_CORRECTION_LIST));
        // The list names a correction set as its files' names read (see FillCorrectionList).
        const CString entry =
            CorrectionBaseName(std::filesystem::path(m->GetFile(0).GetPath().str()).stem().string().c_str(), true);
        if (const int at = list->FindStringExact(-1, entry); at >= 0)
            list->SetCurSel(at);
    }
    return true;
}

// From the page's own button, so the stored name follows the list, not the save.
void CMeasGeneral::OnCorrectionSave() { SaveMeasurementAsSystemCorrection(true); }

void CMeasGeneral::OnDetails()
{
    // The refill clears the flag again, as the list only ever holds correction sets.
    v.general.measSysCompShowAllFiles = !v.general.measSysCompShowAllFiles;
    // The refill resets the flag, so the toggle only changes the list for this refill.
    FillCorrectionList();
    // The first entry is selected after every toggle, whatever was chosen before.
    static_cast<CComboBox*>(GetDlgItem(IDC_CORRECTION_LIST))->SetCurSel(0);
}

void CMeasGeneral::OnEndFrequencyCheck()
{
    auto* end = static_cast<CComboBox*>(GetDlgItem(IDC_END_FREQ));
    // While the drop-down is closed, the selected entry's text is copied into the edit, so the
    // number read below is the selected entry's, not the text before the change.
    if (end->GetCurSel() >= 0 && end->GetDroppedState() == false)
        SetDlgItemText(IDC_END_FREQ, end->GetLBText(end->GetCurSel()));
    const double fs = GetSamplingRate();
    // Nothing is checked while Fs is not a usable rate.
    if (!IsUsableSamplingRate(fs))
        return;
    // The end is compared in whole hertz against half the sampling rate, the highest it may be.
    const double a = std::trunc(ItemNumber(IDC_END_FREQ));
    if (a > fs / 2) {
        AfxMessageBox("Error. In the 'Measurement->Settings...' dialog select or type a value that is lower than "
                      "half the value of Fs (sampling frequency).");
        return;
    }
    // An end of exactly half Fs, or one that reads 0 or less, gets no warning.
    if (a > 0 && a != fs / 2) {
        // k counts how many times the end, with a 1.3 margin and doubled, fits into Fs. With Fs
        // 48000 an end of 2000 gives x = 5200 and k = 9, silent when resampling is on; an end of
        // 20000 gives x = 52000 and k = 0, so the warning shows.
        const double x = ItemNumber(IDC_END_FREQ) * 1.3 * 2;
        const double k = std::trunc(fs / x);
        if (v.sweep.resample && k > 1)
            return;
        AfxMessageBox("Warning. In 'Measurement->Settings...' see step'5.'. The upper frequency 'Range [Hz]' limit is "
                      "set to a value that is not optimal. This should be set to 'Max' to avoid noise blowup.\n\nYou "
                      "may also set it to a low value. Then resampling (which is turned on as default) will be used "
                      "to avoid noise blowup.");
    }
}

void CMeasGeneral::UpdateModeLabels()
{
    auto* mode = static_cast<CComboBox*>(GetDlgItem(IDC_MODE));
    // No selection counts as single mode.
    const bool single = mode->GetCurSel() <= 0;
    // Saving and its two buttons are for single mode only.
    for (int id : {static_cast<int>(IDC_SAVING), static_cast<int>(IDC_SAVING_DEFAULTS), static_cast<int>(IDC_TASKS)})
        ShowItem(id, single);
    // Labels and fields are first reset to their defaults, then changed for the cases below, so an
    // earlier change never stays.
    SetDlgItemText(IDC_DECAY_LABEL, "Max. expected decay time + delay [s]:");
    SetDlgItemText(IDC_DURATION_LABEL, "Total duration of measurement [s]:");
    ShowItem(IDC_MAX_DECAY, true);
    ShowItem(IDC_TOTAL_DURATION, true);
    const int s = GetSignalType();
    // Measurement mode 3 with a sweep or MLS moves decay and duration to the signal's own tab, so
    // both fields are hidden.
    if (m_pMeasSheet->GetMeasurementMode() == 3 && (s == 0 || s == 1)) {
        const bool mls = s == 1;
        SetDlgItemText(IDC_DECAY_LABEL, mls ? "Click MLS tab to set sequence order" : "Click Sweep tab to set sweep duration");
        SetDlgItemText(IDC_DURATION_LABEL, mls ? "Click MLS tab to set number of cycles (averages)"
                                               : "Click Sweep tab to set number of cycles (averages)");
        ShowItem(IDC_MAX_DECAY, false);
        ShowItem(IDC_TOTAL_DURATION, false);
    }
    // Multi mode runs until stopped: a single sweep outside mode 3 keeps the field as a sweep
    // duration, otherwise it is hidden.
    if (!single) {
        if (IsSingleSweep() && m_pMeasSheet->GetMeasurementMode() != 3) {
            SetDlgItemText(IDC_DURATION_LABEL, "Click 'stop' to end. Sweep duration [s]:");
        } else {
            SetDlgItemText(IDC_DURATION_LABEL, "Duration: Click 'STOP' button to end meas.");
            ShowItem(IDC_TOTAL_DURATION, false);
        }
    }
}

void CMeasGeneral::UpdateControls()
{
    if (!m_hWnd)
        return;
    const int channels = m_pMeasSheet->GetChannelCount();
    // The reference input is the channel count rounded up to even: 1 or 2 channels give input 2, 3
    // give 4.
    const int k = channels + (channels % 2);
    const int s = GetSignalType();
    // Sweep (type 0) is the only signal with a frequency range; harmonic distortion also needs a
    // mode other than 3.
    const bool sweep = s == 0;
    ShowItem(IDC_HARM_DIST, sweep && m_pMeasSheet->GetMeasurementMode() != 3);
    ShowItem(IDC_HARM_LABEL, sweep && m_pMeasSheet->GetMeasurementMode() != 3);
    for (int id : {static_cast<int>(IDC_RANGE_LABEL), static_cast<int>(IDC_START_FREQ),
                   static_cast<int>(IDC_END_FREQ), static_cast<int>(IDC_RANGE_TO)})
        ShowItem(id, sweep);
    const int reference = static_cast<CComboBox*>(GetDlgItem(IDC_REFERENCE))->GetCurSel();
    const int emphasisAt = static_cast<CComboBox*>(GetDlgItem(IDC_EMPHASIS_AT))->GetCurSel();
    const bool correctOn = IsDlgButtonChecked(IDC_CORRECT) != 0;
    // The output, emphasis and correction controls, hidden as a group for external stimulus and
    // shown again otherwise before the finer rules below.
    const int outputIds[] = {IDC_OUTPUT, 1627, 1628, IDC_EMPHASIS_AT, IDC_FILTER_LABEL, IDC_EMPHASIS_TYPE,
                             IDC_CORRECT, IDC_CORRECTION_LIST, IDC_CORRECTION_SAVE};
    // External stimulus fixes the reference, so its controls are disabled and the user is told
    // where to connect it.
    if (s == 2) {
        for (int id : {static_cast<int>(IDC_REFERENCE), static_cast<int>(IDC_WHEN), static_cast<int>(IDC_WHEN_LABEL)})
            EnableItem(id, false);
        for (int id : outputIds)
            ShowItem(id, false);
        SetDlgItemText(IDC_CONNECT_TEXT, CString::Formatted("Connect the reference signal to input ch. %d", k));
        ShowItem(IDC_CONNECT_TEXT, true);
    } else {
        for (int id : {static_cast<int>(IDC_REFERENCE), static_cast<int>(IDC_WHEN), static_cast<int>(IDC_WHEN_LABEL)})
            EnableItem(id, true);
        for (int id : outputIds)
            ShowItem(id, true);
        // The filter list is shown only while emphasis is on.
        ShowItem(IDC_FILTER_LABEL, emphasisAt != 0);
        ShowItem(IDC_EMPHASIS_TYPE, emphasisAt != 0);
        // Correction applies only with the generator reference; the list and save button are
        // usable only while correction is checked.
        const bool generator = reference == 1;
        ShowItem(IDC_CORRECT, generator);
        ShowItem(IDC_CORRECTION_LIST, generator);
        ShowItem(IDC_CORRECTION_SAVE, generator);
        EnableItem(IDC_CORRECTION_LIST, correctOn);
        EnableItem(IDC_CORRECTION_SAVE, correctOn);
        // The delay button is for the generator and no-reference choices (indices 1 and 2).
        ShowItem(IDC_DELAY, reference > 0);
        ShowItem(IDC_CONNECT_TEXT, !generator);
        // Loop-back always deconvolves after each average, so "when" is set to 0 in the list.
        if (reference == 0) {
            SetDlgItemText(IDC_CONNECT_TEXT, CString::Formatted("Connect sound card output to input ch. %d.", k));
            static_cast<CComboBox*>(GetDlgItem(IDC_WHEN))->SetCurSel(0);
        } else if (reference == 2) {
            SetDlgItemText(IDC_CONNECT_TEXT, "Impulse response will not be computed.");
        }
        // "When" means nothing without a reference or with a single sweep.
        const bool showWhen = reference != 2 && !IsSingleSweep();
        ShowItem(IDC_WHEN, showWhen);
        ShowItem(IDC_WHEN_LABEL, showWhen);
    }
    // Mode labels depend on the signal and are refreshed after each change here.
    UpdateModeLabels();
    ShowItem(IDC_PRESSURE_GRADIENT, channels > 1);
}

void CMeasGeneral::OnSoundCard()
{
    CSoundCardSetup::Instance().ShowDialog(this);
}

void CMeasGeneral::OnStepHelp(unsigned id)
{
    // One topic per step button, in order; the range test keeps the index within these nine.
    static constexpr unsigned kStepTopics[] = {642, 646, 648, 649, 650, 651, 652, 653, 656};
    if (id >= IDC_STEP_FIRST && id <= IDC_STEP_LAST)
        ShowHelpTopic(kStepTopics[id - IDC_STEP_FIRST], this);
}

CString CMeasGeneral::GetEmphasisName() const
{
    // Indices 0 to 4 name built-in filters, 5 the file chosen in OnEmphasisFilter; any other index
    // gives an empty name.
    static const char* const kNames[] = {"STI/RASTI", "STIrMale", "STIrFemale", "Pink", "LowBoost"};
    const int type = v.general.emphasisType;
    if (type >= 0 && type < 5)
        return kNames[type];
    if (type == 5)
        return CMeasBarSettings::Instance().emphasisFile;
    return "";
}

void CMeasGeneral::OnTasks() { SetupsHost::Current().ShowMeasTasks(); }

void CMeasGeneral::OnSavingDefaults() { SetupsHost::Current().ShowSavingDefaults(); }

void CMeasGeneral::OnSystemDelay()
{
    CSoundCardSetup::Instance().ShowSystemDelayDialog(this);
}

void CMeasGeneral::OnCalibrationOptions()
{
    CLevelCalibration::ShowDialog(this);
}

void CMeasGeneral::OnHarmonicDistortion()
{
    // Measuring the distortion is of little use unless the window plots it, and plotting it
    // without measuring it shows nothing: offer to keep the two together.
    SetupsHost& host = SetupsHost::Current();
    // A negative answer means the plot setting is not available, so the box is left as the user
    // set it.
    const int plotted = host.PlotsHarmonicDistortion();
    if (plotted < 0)
        return;
    if (IsDlgButtonChecked(IDC_HARM_DIST)) {
        // Checked and already plotted needs no question. "Yes" turns plotting on, "No" leaves it
        // off, and "Cancel" unchecks the box again.
        if (plotted == 1)
            return;
        const int answer = AfxMessageBox("You are now including harmonic distortion in the measurement.\nDo you want to "
                                         "plot harmonic distortion if displaying the frequency response plot type?",
                                         MB_YESNOCANCEL);
        if (answer == IDYES)
            host.SetPlotsHarmonicDistortion(true);
        else if (answer == IDCANCEL)
            CheckDlgButton(IDC_HARM_DIST, 0);
    } else if (plotted == 1) {
        // Unchecked while still plotted: "Yes" stops the plotting, "No" keeps it, and "Cancel"
        // checks the box again.
        const int answer = AfxMessageBox("You are not including harmonic distortion in the measurement.\nDo you want to "
                                         "turn off harmonic distortion in the frequency response plot type?",
                                         MB_YESNOCANCEL);
        if (answer == IDYES)
            host.SetPlotsHarmonicDistortion(false);
        else if (answer == IDCANCEL)
            CheckDlgButton(IDC_HARM_DIST, 1);
    }
}
