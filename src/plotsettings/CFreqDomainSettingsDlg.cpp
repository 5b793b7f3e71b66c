/*
 * Registers the layout of the frequency-domain settings dialog and runs it over a
 * FreqDomainSettings record held by reference, so the exchange and the helper buttons write into
 * the caller's record, not into a copy. DoDataExchange moves every control to or from the record,
 * and on save it recomputes the FFT size. OnInitDialog first pulls stored indices into range, then
 * fills the lists, and then calls the enable handlers so the controls match what was loaded. Every
 * change to the size controls goes through CheckFFTSize, then ComputeFFTSize, then
 * UpdateFrequencySeparation. Window lengths, the sample rate and the sub-dialogs come from
 * std::function members set by the owner, and each one is called only if it is set.
 */
#include "plotsettings/CFreqDomainSettingsDlg.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "core/FFTSizeRule.h"
#include "core/ui/ShowHelpTopic.h"
#include "framework/AfxStrings.h"
#include "framework/CDialogTemplate.h"
#include "framework/CFileDialog.h"
#include "platform/PromptService.h"
#include "setups/ComboEditText.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = CFreqDomainSettingsDlg;
// The item order in each list is the index that DDX_CBIndex stores: three operations (0..2) and
// six scope modes (0..5). The radios marked WS_GROUP start groups, so DDX_Radio gives 0/1/2 for
// the size mode and 0/1 for Memory/File.
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "General Frequency Domain Settings", {
    rc::GROUPBOX("Active measurement settings", {
        rc::PUSHBUTTON(D::IDC_TIME_WINDOW, "&Time window settings for Active Measurement..."),
        rc::AUTOCHECKBOX(D::IDC_TIME_PROCESSING, "&Use Time Data processing before computing frequency response"),
        rc::PUSHBUTTON(D::IDC_TIME_DATA_SETTINGS, "Ti&me Data plot type settings..."),
    }),
    rc::GROUPBOX("Reference measurement", {
        rc::ROW({rc::COMBOBOX(D::IDC_OPERATION, CBS_DROPDOWNLIST,
                              {"No operation", "Divide (complex)", "Multiply (conjugate)"}, 18),
                 rc::LTEXT(IDC_STATIC, "active measurement with reference measurement"), rc::STRETCH()}),
        rc::ROW({rc::AUTOCHECKBOX(D::IDC_UNIQUE_REF_WINDOW, "U&se unique time window for reference measurement"),
                 rc::PUSHBUTTON(D::IDC_REF_WINDOW, "&Settings...")}),
        rc::ROW({rc::AUTORADIOBUTTON(D::IDC_MEMORY, "&Memory:", WS_GROUP), rc::COMBOBOX(D::IDC_REF_LIST, CBS_DROPDOWNLIST, {}, 30),
                 rc::AUTOCHECKBOX(D::IDC_UPDATE_REF, "U&pdate after new measurement")}),
        rc::ROW({rc::AUTORADIOBUTTON(D::IDC_FILE, "&File:"), rc::EDITTEXT(D::IDC_REF_FILE, ES_AUTOHSCROLL, 30),
                 rc::PUSHBUTTON(D::IDC_BROWSE, "&...")}),
        rc::ROW({rc::AUTOCHECKBOX(D::IDC_DIVIDE_FREQ_REF, "&Divide with frequency domain ref. measurement"),
                 rc::PUSHBUTTON(D::IDC_SET_ACTIVE_AS_REF, "&Set active as ref.")}),
    }),
    rc::GROUPBOX("Fourier transform size", {
        rc::AUTORADIOBUTTON(D::IDC_FFT_POW2, "&Zeropad to lowest possible order of two", WS_GROUP),
        rc::AUTORADIOBUTTON(D::IDC_FFT_EXACT, "&Exact same as Time Window"),
        rc::ROW({rc::AUTORADIOBUTTON(D::IDC_FFT_FIXED, "Ze&ropad to [samples]:"),
                 rc::COMBOBOX(D::IDC_FFT_SIZE, CBS_DROPDOWN, {}, 10), rc::STRETCH()}),
        rc::LTEXT(D::IDC_FREQ_SEPARATION, "Frequency separation:"),
    }),
    rc::GROUPBOX("Various", {
        rc::AUTOCHECKBOX(D::IDC_INVERT, "&Invert resulting response (complex)"),
        rc::AUTOCHECKBOX(D::IDC_FREQ_RES_LINE, "&Add frequency resolution line"),
        rc::ROW({rc::AUTOCHECKBOX(D::IDC_SCOPE_TRANSFER, "Plot &transfer function in \"Scope mode\""), rc::STRETCH()}),
        rc::ROW({rc::LTEXT(IDC_STATIC, "Scope mode:"),
                 rc::COMBOBOX(D::IDC_SCOPE_MODE, CBS_DROPDOWNLIST,
                              {"Stationary signal (power)", "Transient signal (energy)", "Automatic",
                               "Stationary signal density (PSD)", "Transient signal density (ESD)", "Density automatic"}),
                 rc::STRETCH()}),
        rc::ROW({rc::AUTOCHECKBOX(D::IDC_USE_TIME_CONSTANT, "&Average, time constant:"),
                 rc::COMBOBOX(D::IDC_TIME_CONSTANT, CBS_DROPDOWN, {"0.125 (fast)", "1.0     (slow)"}, 12), rc::STRETCH()}),
    }),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel"), rc::PUSHBUTTON(IDHELP, "&Help")}),
}));
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

// Both source radios share one handler, and so do the three size radios. The size combo answers
// selection, typing and loss of focus, each in its own way.
BEGIN_MESSAGE_MAP(CFreqDomainSettingsDlg, CDialog)
    ON_CBN_SELCHANGE(IDC_OPERATION, OnOperationSelChange)
    ON_BN_CLICKED(IDC_MEMORY, OnSourceRadio)
    ON_BN_CLICKED(IDC_FILE, OnSourceRadio)
    ON_BN_CLICKED(IDC_FFT_POW2, OnSizeModeRadio)
    ON_BN_CLICKED(IDC_FFT_EXACT, OnSizeModeRadio)
    ON_BN_CLICKED(IDC_FFT_FIXED, OnSizeModeRadio)
    ON_CBN_SELCHANGE(IDC_FFT_SIZE, OnFFTSizeSelChange)
    ON_CBN_EDITCHANGE(IDC_FFT_SIZE, OnFFTSizeEdit)
    ON_CBN_KILLFOCUS(IDC_FFT_SIZE, CheckFFTSize)
    ON_CBN_SELCHANGE(IDC_REF_LIST, OnReferenceSelChange)
    ON_BN_CLICKED(IDC_UNIQUE_REF_WINDOW, OnUniqueWindow)
    ON_BN_CLICKED(IDC_TIME_PROCESSING, OnTimeProcessing)
    ON_BN_CLICKED(IDC_SCOPE_TRANSFER, OnScopeTransfer)
    ON_BN_CLICKED(IDC_USE_TIME_CONSTANT, OnUseTimeConstant)
    ON_BN_CLICKED(IDC_TIME_WINDOW, OnTimeWindow)
    ON_BN_CLICKED(IDC_REF_WINDOW, OnReferenceWindow)
    ON_BN_CLICKED(IDC_TIME_DATA_SETTINGS, OnTimeDataSettings)
    ON_BN_CLICKED(IDC_SET_ACTIVE_AS_REF, OnSetActiveAsRef)
    ON_BN_CLICKED(IDC_BROWSE, OnBrowse)
    ON_BN_CLICKED(IDHELP, OnHelp)
END_MESSAGE_MAP()

CFreqDomainSettingsDlg::CFreqDomainSettingsDlg(FreqDomainSettings& settings, CWnd* parent)
    : CDialog(IDD, parent), s_(settings)
{
}

// Saving writes straight into s_. A failed validation can therefore leave the fields exchanged
// before it already changed in the live record.
void CFreqDomainSettingsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // Binds m_comboRefList to the list, so OnReferenceSelChange can read its selection and count.
    DDX_Control(pDX, IDC_REF_LIST, m_comboRefList);
    DDX_Check(pDX, IDC_INVERT, s_.invertFrequencyResponse);
    DDX_CBEditText(pDX, IDC_FFT_SIZE, s_.fftSizeFixed);
    DDX_Radio(pDX, IDC_FFT_POW2, s_.fftSizeMode);
    DDX_Check(pDX, IDC_FREQ_RES_LINE, s_.addLineIndicatingFreqResolution);
    DDX_Check(pDX, IDC_UPDATE_REF, s_.updateRefMeasInMemoryOnMeas);
    DDX_CBIndex(pDX, IDC_SCOPE_MODE, s_.scope.scopeMode);
    // -1 leaves the reference list with no selection.
    DDX_CBIndex(pDX, IDC_REF_LIST, m_nMemoryListIndex);
    DDX_Check(pDX, IDC_SCOPE_TRANSFER, s_.scope.transferFunctionsInScope);
    DDX_CBEditText(pDX, IDC_TIME_CONSTANT, s_.timeConstantSeconds);
    DDX_Check(pDX, IDC_USE_TIME_CONSTANT, s_.useTimeConstant);
    DDX_Check(pDX, IDC_UNIQUE_REF_WINDOW, s_.divideUsingSpecialRefMeasTimeWindow);
    DDX_Check(pDX, IDC_DIVIDE_FREQ_REF, s_.divideFreqRefMeas);
    DDX_Check(pDX, IDC_TIME_PROCESSING, s_.useTimeDataProcessing);
    DDX_CBIndex(pDX, IDC_OPERATION, s_.divideUsingRefMeasAsDivisor);
    // 0 means the Memory radio and 1 means File. OnInitDialog forces the stored value to one of
    // these two.
    DDX_Radio(pDX, IDC_MEMORY, s_.divisionMeasurementFromFile);
    DDX_Text(pDX, IDC_REF_FILE, s_.referenceMeasFilename);
    // The size mode is passed through EffectiveFFTSizeMode together with the typed fixed size.
    // ComputeFFTSize then stores the size in force in s_.fftSize.
    if (pDX->m_bSaveAndValidate) {
        s_.fftSizeMode = EffectiveFFTSizeMode(s_.fftSizeMode, s_.fftSizeFixed);
        ComputeFFTSize();
    }
}

bool CFreqDomainSettingsDlg::OnInitDialog()
{
    // Values from an edited setup that no control can show are brought into range first.
    s_.fftSizeMode = EffectiveFFTSizeMode(s_.fftSizeMode, s_.fftSizeFixed);
    // Three operation items, so only 0..2 can be shown.
    if (s_.divideUsingRefMeasAsDivisor < 0 || s_.divideUsingRefMeasAsDivisor > 2)
        s_.divideUsingRefMeasAsDivisor = 0;
    // Any nonzero value counts as File. For example, 5 becomes 1.
    if (s_.divisionMeasurementFromFile != 0)
        s_.divisionMeasurementFromFile = 1;
    // Six scope-mode items, so 0..5.
    if (s_.scope.scopeMode < 0 || s_.scope.scopeMode > 5)
        s_.scope.scopeMode = 0;
    // The list is filled before the base call, so the exchange there can select m_nMemoryListIndex
    // in it.
    if (auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_REF_LIST)))
        for (const CString& item : m_referenceItems)
            list->AddString(item.c_str());
    // An index past the end means no selection. With three items, an index of 3 becomes -1.
    if (m_nMemoryListIndex >= static_cast<int>(m_referenceItems.size()))
        m_nMemoryListIndex = -1;
    // The base call runs the exchange that loads the controls from the record. The checks above
    // come first so that only values a control can show reach it.
    CDialog::OnInitDialog();
    if (auto* size = static_cast<CComboBox*>(GetDlgItem(IDC_FFT_SIZE))) {
        // The size text written by the exchange is saved here and written back after the preset
        // sizes are added.
        const CString fixed = s_.fftSizeFixed;
        // Adds the eight powers of two from 1024 (2^10) to 131072 (2^17).
        for (int p = 1 << 10; p <= 1 << 17; p *= 2)
            size->AddString(CString::Formatted("%d", p).c_str());
        size->SetWindowText(fixed.c_str());
    }
    // Shows the size and the frequency separation at once. If the loaded fixed size is below a
    // window, the warnings can appear as the dialog opens.
    CheckFFTSize();
    // These handlers set the enabled states from the values just loaded.
    OnOperationSelChange();
    OnScopeTransfer();
    OnUseTimeConstant();
    OnTimeProcessing();
    if (m_bWaterfallActive) {
        Enable(IDC_FREQ_RES_LINE, false);
        // The same rule as OnOperationSelChange: the size controls stay on unless the waterfall
        // owns its size and no operation is set.
        const bool size = m_bWaterfallOwnSize == false || s_.divideUsingRefMeasAsDivisor > 0;
        for (int id : {IDC_FFT_POW2, IDC_FFT_EXACT, IDC_FFT_FIXED, IDC_FFT_SIZE})
            Enable(id, size);
    }
    return true;
}

void CFreqDomainSettingsDlg::Enable(int id, bool on)
{
    // Ids that have no control are skipped.
    if (CWnd* w = GetDlgItem(id))
        w->EnableWindow(on);
}

int CFreqDomainSettingsDlg::ShownSizeMode() const
{
    // Before the window exists, the record's mode is used. Otherwise the checked radio gives 0, 1
    // or 2, and -1 when none is checked.
    if (!IsWindow())
        return s_.fftSizeMode;
    if (IsDlgButtonChecked(IDC_FFT_POW2))
        return 0;
    if (IsDlgButtonChecked(IDC_FFT_EXACT))
        return 1;
    if (IsDlgButtonChecked(IDC_FFT_FIXED))
        return 2;
    return -1;
}

// The fixed-size text comes from the control while the dialog is open and from the record
// otherwise. The reference window counts only when an operation is set and its length is above 0.
void CFreqDomainSettingsDlg::ComputeFFTSize()
{
    const int mode = ShownSizeMode();
    // With no radio checked, the stored fftSize is left as it is.
    if (mode < 0)
        return;
    CString fixed = s_.fftSizeFixed;
    if (IsWindow())
        GetDlgItemText(IDC_FFT_SIZE, fixed);
    // 0 when the owner gave no callback.
    const int general = m_generalWindowLength ? m_generalWindowLength() : 0;
    // An operation counts if either the record or the shown operation combo has one.
    const bool operation = s_.divideUsingRefMeasAsDivisor > 0 ||
                           (IsWindow() && GetDlgItem(IDC_OPERATION) &&
                            static_cast<CComboBox*>(GetDlgItem(IDC_OPERATION))->GetCurSel() > 0);
    // If an operation is set but no reference callback is given, reference is 0 and the flag
    // passed on is false.
    const int reference = operation && m_referenceWindowLength ? m_referenceWindowLength() : 0;
    s_.fftSize = ::ComputeFFTSize(mode, fixed, general, operation && reference > 0, reference);
}

void CFreqDomainSettingsDlg::CheckFFTSize()
{
    // Nothing is done until the window exists, because the checks read the controls.
    if (!IsWindow())
        return;
    CString text;
    GetDlgItemText(IDC_FFT_SIZE, text);
    // atoi gives 0 for text that is not a number. For example, "abc" gives 0, so neither warning
    // is tested.
    const int a = std::atoi(text.c_str());
    // A fixed size that is no size is not compared with the windows; the size in force (the
    // power of two above them) and its separation are still shown.
    if (a >= 1 && IsDlgButtonChecked(IDC_FFT_FIXED)) {
        // Only a warning: a fixed size below the general window length is still kept.
        if (m_generalWindowLength && a < m_generalWindowLength())
            AfxMessageBox(IDS_FFT_BELOW_WINDOW);
        auto* op = static_cast<CComboBox*>(GetDlgItem(IDC_OPERATION));
        // The reference window is compared only while the shown operation is not "No operation".
        if (op && op->GetCurSel() > 0 && m_referenceWindowLength && a < m_referenceWindowLength())
            AfxMessageBox(IDS_FFT_BELOW_REF_WINDOW);
    }
    ComputeFFTSize();
    UpdateFrequencySeparation();
}

void CFreqDomainSettingsDlg::UpdateFrequencySeparation()
{
    const double fs = m_activeSampleRate ? m_activeSampleRate() : 0.0;
    // For example, 48000 Hz over 65536 samples shows "0.73 Hz". Without a sample rate or with a
    // size of 0, "<undefined>" is shown.
    if (fs > 0 && s_.fftSize > 0)
        SetDlgItemText(IDC_FREQ_SEPARATION, CString::Formatted("Frequency separation: %5.2f Hz", fs / s_.fftSize).c_str());
    else
        SetDlgItemText(IDC_FREQ_SEPARATION, "Frequency separation: <undefined>");
}

void CFreqDomainSettingsDlg::OnSizeModeRadio() { CheckFFTSize(); }

void CFreqDomainSettingsDlg::OnFFTSizeSelChange()
{
    // On a selection change the edit part may still hold the old text. The chosen item is copied
    // into it first, so CheckFFTSize reads the new size.
    auto* size = static_cast<CComboBox*>(GetDlgItem(IDC_FFT_SIZE));
    const int sel = size ? size->GetCurSel() : -1;
    if (sel >= 0)
        size->SetWindowText(size->GetLBText(sel).c_str());
    CheckFFTSize();
}

// While the size is being typed only the size itself follows; the warnings wait until the field
// is left, so that the first digits of a size are not taken for a size too small.
void CFreqDomainSettingsDlg::OnFFTSizeEdit()
{
    // Leaving the field (CBN_KILLFOCUS) runs CheckFFTSize, which adds the warnings.
    ComputeFFTSize();
    UpdateFrequencySeparation();
}

// Enables the controls from the shown controls, not from the record. Reference controls need an
// operation; file name and browse need File; list and update need Memory; the window settings
// button needs the unique-window box.
void CFreqDomainSettingsDlg::OnOperationSelChange()
{
    auto* op = static_cast<CComboBox*>(GetDlgItem(IDC_OPERATION));
    // Index 0 is "No operation".
    const bool chosen = op && op->GetCurSel() > 0;
    const bool memory = IsDlgButtonChecked(IDC_MEMORY) != 0;
    if (m_bWaterfallActive)
        for (int id : {IDC_FFT_POW2, IDC_FFT_EXACT, IDC_FFT_FIXED, IDC_FFT_SIZE})
            Enable(id, chosen || !m_bWaterfallOwnSize);
    Enable(IDC_FILE, chosen);
    Enable(IDC_REF_FILE, chosen && !memory);
    Enable(IDC_BROWSE, chosen && !memory);
    Enable(IDC_MEMORY, chosen);
    Enable(IDC_REF_LIST, chosen && memory);
    Enable(IDC_UPDATE_REF, chosen && memory);
    Enable(IDC_UNIQUE_REF_WINDOW, chosen);
    Enable(IDC_REF_WINDOW, chosen && IsDlgButtonChecked(IDC_UNIQUE_REF_WINDOW));
}

void CFreqDomainSettingsDlg::OnSourceRadio()
{
    // The enabled states are updated even when the owner has no source callback.
    OnOperationSelChange();
    if (!m_referenceSourceChanged)
        return;
    // The record holds the shown source only while the callback runs. The stored source is put
    // back, so only the exchange on OK changes it.
    const int source = s_.divisionMeasurementFromFile;
    s_.divisionMeasurementFromFile = IsDlgButtonChecked(IDC_FILE) ? 1 : 0;
    m_referenceSourceChanged();
    s_.divisionMeasurementFromFile = source;
}

void CFreqDomainSettingsDlg::OnUniqueWindow() { OnOperationSelChange(); }

void CFreqDomainSettingsDlg::OnTimeProcessing()
{
    Enable(IDC_TIME_DATA_SETTINGS, IsDlgButtonChecked(IDC_TIME_PROCESSING) != 0);
}

void CFreqDomainSettingsDlg::OnScopeTransfer() { Enable(IDC_SCOPE_MODE, IsDlgButtonChecked(IDC_SCOPE_TRANSFER) != 0); }

void CFreqDomainSettingsDlg::OnUseTimeConstant()
{
    Enable(IDC_TIME_CONSTANT, IsDlgButtonChecked(IDC_USE_TIME_CONSTANT) != 0);
}

void CFreqDomainSettingsDlg::OnReferenceSelChange()
{
    const int sel = m_comboRefList.GetCurSel();
    // An empty list or no selection leaves the index and the owner untouched.
    if (sel < 0 || m_comboRefList.GetCount() == 0)
        return;
    m_nMemoryListIndex = sel;
    // The owner is told at once, before OK.
    if (m_onReferenceSelected)
        m_onReferenceSelected(sel);
}

void CFreqDomainSettingsDlg::OnTimeWindow()
{
    if (m_runTimeWindow)
        m_runTimeWindow();
    // The time window may have changed its length, so the size and its warnings are checked again.
    CheckFFTSize();
}

void CFreqDomainSettingsDlg::OnReferenceWindow()
{
    // The reference window is cut with the choices shown, not yet with the stored ones.
    const int source = s_.divisionMeasurementFromFile;
    // The shown unique-window choice is lent to the record in the same way and restored after the
    // callback.
    const bool unique = s_.divideUsingSpecialRefMeasTimeWindow;
    s_.divisionMeasurementFromFile = IsDlgButtonChecked(IDC_FILE) ? 1 : 0;
    s_.divideUsingSpecialRefMeasTimeWindow = IsDlgButtonChecked(IDC_UNIQUE_REF_WINDOW) != 0;
    if (m_runReferenceWindow)
        m_runReferenceWindow();
    s_.divisionMeasurementFromFile = source;
    s_.divideUsingSpecialRefMeasTimeWindow = unique;
    // The reference window length may have changed.
    CheckFFTSize();
}

void CFreqDomainSettingsDlg::OnTimeDataSettings()
{
    if (m_runTimeDataSettings)
        m_runTimeDataSettings();
}

void CFreqDomainSettingsDlg::OnSetActiveAsRef()
{
    if (m_setActiveAsReference)
        m_setActiveAsReference();
}

void CFreqDomainSettingsDlg::OnBrowse()
{
    CString current;
    GetDlgItemText(IDC_REF_FILE, current);
    // The dialog starts at the current field text. The filter uses pairs of description and
    // pattern separated by '|' and ends with "||".
    CFileDialog dlg(true, nullptr, current.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    "Tavelo Binary Files (*.tvx)|*.tvx|Tavelo Text Files (*.tvt)|*.tvt|16-bit WAV Files (*.wav)|*.wav|"
                    "MLSSA Files (*.tim)|*.tim|Supported files (*.tvx,*.tvt,*.wav,*.tim)|*.tvx;*.tvt;*.wav;*.tim||",
                    this);
    dlg.m_ofn.lpstrTitle = "Select Reference Measurement from File";
    if (dlg.DoModal() != IDOK)
        return;
    const CString path = dlg.GetPathName();
    // A path that cannot be opened for reading shows IDS_NO_FILE and leaves the field as it was.
    if (!std::ifstream(path.c_str()).good()) {
        AfxMessageBox(IDS_NO_FILE);
        return;
    }
    SetDlgItemText(IDC_REF_FILE, path.c_str());
}

void CFreqDomainSettingsDlg::OnHelp() { ShowHelpTopic(kHelpTopic, this); }
