/*
 * Registers the layout of the frequency response and spectrum settings dialog and edits a copy,
 * m_edit, of the caller's record. On OK the copy replaces the record, except for smoothing, which
 * its own dialog edits in the record directly. OnInitDialog brings stored indices into the ranges
 * the lists offer, fills the compensation-file lists, and lets the base call load the controls. It
 * then runs the enable handlers. Those handlers decide what is enabled or shown only from the
 * selections on screen. The buttons for distortion, guidelines, type and general frequency-domain
 * settings call owner callbacks, and each is called only if set.
 */
#include "plotsettings/CFreqResponseSettingsDlg.h"

#include <algorithm>

#include "core/FileUtilities.h"
#include "core/ui/ShowHelpTopic.h"
#include "plotsettings/DialogItemState.h"
#include "framework/CComboBox.h"
#include "framework/CDialogTemplate.h"
#include "plot/CompensationFile.h"
#include "plotsettings/EditSmoothing.h"
#include "setups/ComboEditText.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = CFreqResponseSettingsDlg;

// The order of items in each list is the index stored in the record. The response type has eleven
// items (0..10). In the shift list, "Fix frequency to level:" is 2 and "Shift level:" is 3. The
// smoothing type combo is hidden and has one item.
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Frequency Response/Spectrum Settings", {
    rc::GROUPBOX("Axes settings", {
        rc::FORM({
            rc::FIELD(rc::LTEXT(IDC_STATIC, "Horizontal axis:"),
                      rc::COMBOBOX(D::IDC_XAXIS, CBS_DROPDOWNLIST, {"Hz - Linear", "Hz - Logarithmic"}, 14)),
            rc::FIELD(rc::LTEXT(IDC_STATIC, "Vertical axis:"),
                      rc::COMBOBOX(D::IDC_YAXIS, CBS_DROPDOWNLIST, {"dB", "Linear", "Squared"}, 14)),
        }),
    }),
    rc::GROUPBOX("Compensation of Level (frequency-dependent)", {
        rc::ROW({rc::AUTOCHECKBOX(D::IDC_MIC, "&Microphone (divide):"), rc::COMBOBOX(D::IDC_MIC_FILE, CBS_DROPDOWN, {}, 16)}),
        rc::ROW({rc::AUTOCHECKBOX(D::IDC_TUNE, "&Tune EQ (multiply):"), rc::COMBOBOX(D::IDC_TUNE_FILE, CBS_DROPDOWN, {}, 16)}),
    }),
    rc::GROUPBOX("Shift/Normalization of Level", {
        rc::COMBOBOX(D::IDC_SHIFT_TYPE, CBS_DROPDOWNLIST,
                     {"No shift or normalization", "Normalize maximum to 0 dB", "Fix frequency to level:", "Shift level:",
                      "Set average to 0 dB"}, 18),
        rc::FORM({
            rc::FIELD(rc::LTEXT(IDC_STATIC, "Fix at Freq. [Hz]:"), rc::EDITTEXT(D::IDC_FIX_FREQUENCY)),
            rc::FIELD(rc::LTEXT(IDC_STATIC, "with shift [dB]:"), rc::EDITTEXT(D::IDC_FIX_MAGNITUDE)),
            rc::FIELD(rc::LTEXT(IDC_STATIC, "Multiply [Linear]:"), rc::EDITTEXT(D::IDC_SHIFT_LIN)),
            rc::FIELD(rc::LTEXT(D::IDC_SHIFT_LABEL, "Shift [dB]:"), rc::EDITTEXT(D::IDC_SHIFT)),
        }),
    }),
    rc::GROUPBOX("Calculation settings", {
        rc::FORM({rc::FIELD(rc::LTEXT(IDC_STATIC, "Type:"),
                            rc::COMBOBOX(D::IDC_TYPE, CBS_DROPDOWNLIST,
                                         {"Magnitude", "Real Part", "Imaginary Part", "1-Oct. Integrated",
                                          "1/3-Oct. Integrated", "Spec. Loudness (diffuse)", "Spec. Loudness (free)",
                                          "Airborne Sound Red.", "Reflection Coefficient", "Absorption Coefficient",
                                          "Impact SPL"}, 16))}),
        rc::ROW({rc::COMBOBOX(D::IDC_TYPE_FAST, CBS_DROPDOWNLIST,
                              {"IEC         (time domain filtering according to standard)",
                               "Fast        (FFT-based)"}, 20),
                 rc::PUSHBUTTON(D::IDC_TYPE_SETTINGS, "Sett&ings...")}),
        rc::PUSHBUTTON(D::IDC_FREQ_DOMAIN, "&General frequency domain settings..."),
        rc::ROW({rc::AUTOCHECKBOX(D::IDC_DISTORTION, "&Harmonic dist."),
                 rc::COMBOBOX(D::IDC_DISTORTION_TYPE, CBS_DROPDOWNLIST,
                              {"Separate     (plot separate harmonic components)",
                               "Power Sum (plot sum of harmonic components)"}, 18),
                 rc::PUSHBUTTON(D::IDC_DISTORTION_SETTINGS, "&Settings...")}),
        rc::ROW({rc::AUTOCHECKBOX(D::IDC_SMOOTHING, "&Smoothing"),
                 rc::HIDDEN(rc::COMBOBOX(D::IDC_SMOOTH_TYPE, CBS_DROPDOWNLIST, {"Smoothing"}, 10)),
                 rc::PUSHBUTTON(D::IDC_SMOOTHING_SETTINGS, "S&ettings...")}),
    }),
    rc::GROUPBOX("Display in plot", {
        rc::ROW({rc::AUTOCHECKBOX(D::IDC_GUIDELINES, "&Guidelines"), rc::PUSHBUTTON(D::IDC_GUIDELINE_SETTINGS, "Se&ttings...")}),
        rc::ROW({rc::AUTOCHECKBOX(D::IDC_MARKS, "&Values as Marks, decimals:"),
                 rc::COMBOBOX(D::IDC_MARK_DECIMALS, CBS_DROPDOWNLIST,
                              {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, 4)}),
    }),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel"), rc::PUSHBUTTON(IDHELP, "&Help")}),
}));

using dialogitem::Enable;
using dialogitem::Show;

// Returns the shown selection index of the combo with this id, or -1 when nothing is selected.
int Sel(const CWnd* w, int id) { return static_cast<CComboBox*>(w->GetDlgItem(id))->GetCurSel(); }

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

// A change of the Y axis also runs OnShiftType, because the linear shift field and its label
// depend on it.
BEGIN_MESSAGE_MAP(CFreqResponseSettingsDlg, CDialog)
    ON_CBN_SELCHANGE(IDC_SHIFT_TYPE, OnShiftType)
    ON_CBN_SELCHANGE(IDC_YAXIS, OnShiftType)
    ON_CBN_SELCHANGE(IDC_TYPE, OnResponseType)
    ON_BN_CLICKED(IDC_SMOOTHING, OnSmoothing)
    ON_CBN_SELCHANGE(IDC_SMOOTH_TYPE, OnSmoothing)
    ON_BN_CLICKED(IDC_DISTORTION, OnDistortion)
    ON_CBN_SELCHANGE(IDC_DISTORTION_TYPE, OnDistortion)
    ON_BN_CLICKED(IDC_SMOOTHING_SETTINGS, OnSmoothingSettings)
    ON_BN_CLICKED(IDC_DISTORTION_SETTINGS, OnDistortionSettings)
    ON_BN_CLICKED(IDC_GUIDELINE_SETTINGS, OnGuidelineSettings)
    ON_BN_CLICKED(IDC_TYPE_SETTINGS, OnTypeSettings)
    ON_BN_CLICKED(IDC_FREQ_DOMAIN, OnFreqDomain)
    ON_BN_CLICKED(IDHELP, OnHelp)
END_MESSAGE_MAP()

CFreqResponseSettingsDlg::CFreqResponseSettingsDlg(FreqResponseSettings& record, CWnd* parent)
    : CDialog(IDD, parent), m_record(record), m_edit(record)
{
}

void CFreqResponseSettingsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_SHIFT_TYPE, m_edit.shiftType);
    DDX_Text(pDX, IDC_FIX_FREQUENCY, m_edit.fixAtFrequency);
    DDX_Text(pDX, IDC_FIX_MAGNITUDE, m_edit.fixMagnitude);
    DDX_Check(pDX, IDC_SMOOTHING, m_edit.useSmoothing);
    DDX_Text(pDX, IDC_SHIFT, m_edit.shiftMagnitude);
    DDX_Text(pDX, IDC_SHIFT_LIN, m_edit.shiftMagnLin);
    DDX_CBIndex(pDX, IDC_TYPE, m_edit.type);
    DDX_Check(pDX, IDC_GUIDELINES, m_edit.guidelines);
    DDX_CBEditText(pDX, IDC_MIC_FILE, m_edit.micFile);
    DDX_Check(pDX, IDC_MIC, m_edit.micCompensation);
    DDX_Check(pDX, IDC_MARKS, m_edit.addMarks);
    DDX_CBIndex(pDX, IDC_MARK_DECIMALS, m_edit.markDecimals);
    DDX_Check(pDX, IDC_DISTORTION, m_edit.distortion);
    DDX_CBIndex(pDX, IDC_DISTORTION_TYPE, m_edit.distortionType);
    DDX_CBIndex(pDX, IDC_TYPE_FAST, m_edit.typeFast);
    DDX_Check(pDX, IDC_TUNE, m_edit.tuneEQ);
    DDX_CBEditText(pDX, IDC_TUNE_FILE, m_edit.tuneEQFile);
    // The tune EQ file name is cut on save. A 130-character name keeps its first 100 characters.
    if (pDX->m_bSaveAndValidate && m_edit.tuneEQFile.GetLength() > 100)
        m_edit.tuneEQFile = m_edit.tuneEQFile.Left(100);
    DDX_CBIndex(pDX, IDC_XAXIS, m_edit.xAxis);
    DDX_CBIndex(pDX, IDC_YAXIS, m_edit.yAxis);
}

// Lists the .txt files in the compensation folder for a microphone or a tune EQ. Each name is
// stripped after its last dot, so "Mic1.txt" becomes "Mic1". The names are sorted by their text
// and passed through GroupCompensationNames, and each result becomes a list item.
void CFreqResponseSettingsDlg::FillCompensationFileList(bool microphone)
{
    auto* combo = static_cast<CComboBox*>(GetDlgItem(microphone ? IDC_MIC_FILE : IDC_TUNE_FILE));
    std::vector<CString> names;
    for (const CString& file : FindFiles(CompensationFolder(microphone) + "*.txt"))
        names.push_back(file.Left(file.ReverseFind('.')));
    std::sort(names.begin(), names.end(), [](const CString& a, const CString& b) { return a.str() < b.str(); });
    for (const CString& name : GroupCompensationNames(names))
        combo->AddString(name.c_str());
}

bool CFreqResponseSettingsDlg::OnInitDialog()
{
    // Indices a setup file may hold but no list offers fall back to the defaults.
    const FreqResponseSettings defaults;
    // The bounds follow the item counts: 2 X-axis, 3 Y-axis, 11 types and 5 shift types.
    if (m_edit.xAxis < 0 || m_edit.xAxis > 1)
        m_edit.xAxis = defaults.xAxis;
    if (m_edit.yAxis < 0 || m_edit.yAxis > 2)
        m_edit.yAxis = defaults.yAxis;
    if (m_edit.type < 0 || m_edit.type > 10)
        m_edit.type = defaults.type;
    if (m_edit.shiftType < 0 || m_edit.shiftType > 4)
        m_edit.shiftType = defaults.shiftType;
    m_edit.GetMarkDecimals();
    // 10 is the last of the eleven decimal choices. Anything above it becomes 1.
    if (m_edit.markDecimals > 10)
        m_edit.markDecimals = 1;
    // Both lists are filled before the base call, which loads the stored file names into them.
    FillCompensationFileList(true);
    FillCompensationFileList(false);
    CDialog::OnInitDialog();
    // After the controls are loaded, these handlers set the dependent controls. OnResponseType
    // runs last because it can disable what the two before it enabled.
    OnShiftType();
    OnSmoothing();
    OnDistortion();
    OnResponseType();
    return true;
}

void CFreqResponseSettingsDlg::OnShiftType()
{
    const int type = Sel(this, IDC_SHIFT_TYPE);
    CWnd* label = GetDlgItem(IDC_SHIFT_LABEL);
    // The label is reset first, so it goes back to "Shift [dB]:" when the linear case ends.
    label->SetWindowText("Shift [dB]:");
    const bool fix = type == 2, shift = type == 3;
    Enable(this, IDC_FIX_FREQUENCY, fix);
    Enable(this, IDC_FIX_MAGNITUDE, fix);
    Enable(this, IDC_SHIFT, shift);
    // Any Y axis other than dB counts as linear. For example, shift type 3 with "Squared" enables
    // both shift fields and renames the label.
    const bool linear = shift && Sel(this, IDC_YAXIS) != 0;
    Enable(this, IDC_SHIFT_LIN, linear);
    if (linear)
        label->SetWindowText("Subtract [linear]:");
}

void CFreqResponseSettingsDlg::OnResponseType()
{
    const int type = Sel(this, IDC_TYPE);
    // Types 3 and above disable smoothing and distortion and enable the IEC/Fast choice. That
    // choice is shown only for 3..6, and the type settings button only for 7 and 10.
    const bool bands = type >= 3;
    for (int id : {IDC_SMOOTHING_SETTINGS, IDC_SMOOTHING, IDC_SMOOTH_TYPE, IDC_DISTORTION, IDC_DISTORTION_TYPE,
                   IDC_DISTORTION_SETTINGS})
        Enable(this, id, !bands);
    Enable(this, IDC_TYPE_FAST, bands);
    Show(this, IDC_TYPE_FAST, type >= 3 && type <= 6);
    Show(this, IDC_TYPE_SETTINGS, type == 7 || type == 10);
    // The loop above enables all six controls without looking at the checkboxes. These calls turn
    // off again the ones whose box is clear.
    if (!bands) {
        OnSmoothing();
        OnDistortion();
    }
}

void CFreqResponseSettingsDlg::OnSmoothing()
{
    // The settings button needs the box checked and the hidden type combo at its only item or at
    // none.
    Enable(this, IDC_SMOOTHING_SETTINGS, IsDlgButtonChecked(IDC_SMOOTHING) && Sel(this, IDC_SMOOTH_TYPE) <= 0);
}

void CFreqResponseSettingsDlg::OnDistortion()
{
    const bool on = IsDlgButtonChecked(IDC_DISTORTION);
    Enable(this, IDC_DISTORTION_TYPE, on);
    Enable(this, IDC_DISTORTION_SETTINGS, on);
}

void CFreqResponseSettingsDlg::OnOK()
{
    // If the exchange fails, the dialog stays open and the record is untouched.
    if (!UpdateData(true))
        return;
    // m_edit still holds the smoothing from when the dialog opened. Without this line, the
    // assignment would undo changes made through the smoothing dialog.
    m_edit.smoothing = m_record.smoothing;   // edited in place by its own dialog
    m_record = m_edit;
    EndDialog(IDOK);
}

// Writes into m_record at once, not into m_edit. OnOK carries the change over.
void CFreqResponseSettingsDlg::OnSmoothingSettings() { EditSmoothing(m_record.smoothing, true, this); }

void CFreqResponseSettingsDlg::OnDistortionSettings()
{
    // true means "Power Sum" (index 1) is shown, and false means "Separate".
    if (m_runDistortionSettings)
        m_runDistortionSettings(Sel(this, IDC_DISTORTION_TYPE) == 1);
}

void CFreqResponseSettingsDlg::OnGuidelineSettings()
{
    if (m_runGuidelines)
        m_runGuidelines();
}

void CFreqResponseSettingsDlg::OnTypeSettings()
{
    // Passes the shown type index, so the settings match the type on screen rather than the stored
    // one.
    if (m_runTypeSettings)
        m_runTypeSettings(Sel(this, IDC_TYPE));
}

void CFreqResponseSettingsDlg::OnFreqDomain()
{
    if (m_runFreqDomainSettings)
        m_runFreqDomainSettings();
}

void CFreqResponseSettingsDlg::OnHelp() { ShowHelpTopic(kHelpTopic, this); }
