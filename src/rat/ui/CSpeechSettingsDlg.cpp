/*
 * Dialog that selects the speech parameters to compute and holds seven octave-band noise and
 * speech levels for the modulation transfer. The template builds each level row from consecutive
 * control ids, so DoDataExchange, ApplyEnabling and StepRow reach a band by adding its index to
 * IDC_NOISE_FIRST or IDC_SPEECH_FIRST. The noise and speech lists fill their rows from
 * kNoiseCurves and kSpeechSpectra, and the spin buttons shift a whole row by one dB. ApplyEnabling
 * is rerun after each list change, so the editable rows follow the selected compensation mode and
 * list entries.
 */
#include "rat/ui/CSpeechSettingsDlg.h"

#include <cstdlib>

#include "core/ui/CInputBoxDlg.h"
#include "core/ui/ShowHelpTopic.h"
#include "framework/AfxMessageRecords.h"
#include "framework/CDialogTemplate.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = CSpeechSettingsDlg;

// Octave-band levels 125 Hz to 8 kHz, dB: the noise rating and noise criterion curves, and the
// speech spectra relative to their A-weighted level.
const double kNoiseCurves[31][7] = {
    {-400, -400, -400, -400, -400, -400, -400},
    {22, 12, 4.8, 0, -3.5, -6.1, -8},           {26.6, 16.6, 9.7, 5, 1.6, -1, -2.8},
    {30.7, 21.3, 14.5, 10, 6.6, 4.2, 2.3},      {35, 25.9, 19.4, 15, 11.7, 9.3, 7.4},
    {39.4, 30.6, 24.3, 20, 16.8, 14.4, 12.6},   {43.7, 35.2, 29.2, 25, 21.9, 19.5, 17.7},
    {48.1, 39.9, 34, 30, 26.9, 24.7, 22.9},     {52.4, 44.5, 38.9, 35, 32, 29.8, 28},
    {56.8, 49.2, 43.8, 40, 37.1, 34.9, 33.2},   {61.1, 53.6, 48.6, 45, 42.2, 40, 38.3},
    {65.5, 58.5, 53.5, 50, 47.2, 45.2, 43.5},   {69.8, 63.1, 58.4, 55, 52.3, 50.3, 48.6},
    {74.2, 67.8, 63.2, 60, 57.4, 55.4, 53.8},   {78.5, 72.4, 68.1, 65, 62.5, 60.5, 58.9},
    {82.9, 77.1, 73, 70, 67.5, 65.7, 64.1},     {87.2, 81.7, 77.9, 75, 72.6, 70.8, 69.2},
    {91.6, 86.4, 82.7, 80, 77.7, 75.9, 74.4},   {95.9, 91, 87.6, 85, 82.8, 81, 79.5},
    {36, 29, 22, 17, 14, 12, 11},               {41, 33, 26, 22, 19, 17, 16},
    {44, 37, 31, 27, 24, 22, 21},               {48, 41, 35, 31, 29, 28, 27},
    {52, 45, 40, 36, 34, 33, 32},               {56, 50, 45, 41, 39, 38, 37},
    {60, 54, 49, 46, 44, 43, 42},               {64, 58, 54, 51, 49, 48, 47},
    {67, 62, 58, 56, 54, 53, 52},               {71, 67, 63, 61, 59, 58, 57},
    {75, 71, 68, 66, 64, 63, 62},               {79, 75, 73, 71, 69, 68, 67},
};
// Rows follow the speech list after "Manual:": entry 1 (Males) uses row 0, entry 2 (Females) row 1
// and entry 3 (Standard) row 2. OnStandardSpeech adds the typed dBA level to each value, doing the
// sum in float before printing it.
const float kSpeechSpectra[3][7] = {
    {2.9f, 2.9f, -0.8f, -6.8f, -12.8f, -18.8f, -24.8f},
    {-400.0f, 5.3f, -1.9f, -9.1f, -15.8f, -16.7f, -18.0f},
    {-2.5f, 0.0f, -1.0f, -5.0f, -10.0f, -17.0f, -23.0f},
};

// The order must match kNoiseCurves shifted by one. Entry 1 ("No noise") fills in row 0, entries 2
// to 19 are NR0 to NR85 (rows 1 to 18), and entries 20 to 31 are NC15 to NC70 (rows 19 to 30): 32
// entries for 31 rows.
std::vector<CString> NoiseCurveNames()
{
    std::vector<CString> names = {"Manual:", "No noise"};
    for (int nr = 0; nr <= 85; nr += 5)
        names.push_back(CString::Formatted("NR%d", nr));
    for (int nc = 15; nc <= 70; nc += 5)
        names.push_back(CString::Formatted("NC%d", nc));
    return names;
}

// Builds one label, kBands edits with ids first to first+6, and the spin, nine cells in all; every
// per-band loop in the dialog relies on these consecutive ids.
std::vector<DlgItem> Row(const char* label, int first, int spin)
{
    std::vector<DlgItem> row = {rc::LTEXT(IDC_STATIC, label)};
    for (int i = 0; i < D::kBands; ++i)
        row.push_back(rc::EDITTEXT(first + i, ES_AUTOHSCROLL, 7));
    row.push_back(rc::SPIN(spin));
    return row;
}

// Produces the same nine cells as Row: a heading, one centred text per band, and an empty label
// where Row puts the spin.
std::vector<DlgItem> Labels(const char* first, std::vector<CString> texts)
{
    std::vector<DlgItem> row = {rc::LTEXT(IDC_STATIC, first)};
    for (const CString& t : texts)
        row.push_back(rc::CTEXT(IDC_STATIC, t));
    row.push_back(rc::LTEXT(IDC_STATIC, ""));
    return row;
}

const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Speech Settings", {
    rc::GROUPBOX("Speech parameters", {
        rc::ROW({rc::COLUMN({rc::AUTOCHECKBOX(D::IDC_STI, "&Speech Transmission Index (STI)"),
                             rc::AUTOCHECKBOX(D::IDC_RASTI, "&Rapid STI (RASTI)"),
                             rc::AUTOCHECKBOX(D::IDC_STIR_MALE, "STI revised &Male (STIrMal)"),
                             rc::AUTOCHECKBOX(D::IDC_STIR_FEMALE, "STI revised &Female (STIrFem)"),
                             rc::AUTOCHECKBOX(D::IDC_ALCONS, "%Articulation Loss (&ALcons)")}),
                 rc::COLUMN({rc::AUTOCHECKBOX(D::IDC_MTI, "&Modulation Transfer Index (MTI/MTIr)"),
                             rc::AUTOCHECKBOX(D::IDC_MTF, "M&odulation Transfer Function (MTF/MTFr)"),
                             rc::AUTOCHECKBOX(D::IDC_EDT, "&Early decay time (EDT)"),
                             rc::AUTOCHECKBOX(D::IDC_DEFINITION, "&Definition (D50)")})}),
        rc::ROW({rc::COMBOBOX(D::IDC_REVISED, CBS_DROPDOWNLIST,
                              {"Standard (MTF/MTI)", "Revised (MTFr/MTIr)", "Standard and RASTI"}),
                 rc::COMBOBOX(D::IDC_MTF_DISPLAY, CBS_DROPDOWNLIST,
                              {"Modulation Transfer Function (MTF)", "Modulation Transfer Function Revised (MTFr)"})}),
    }),
    rc::GROUPBOX("Background noise and speech level influence", {
        rc::COMBOBOX(D::IDC_MTF_COMP, CBS_DROPDOWNLIST,
                     {"No background noise influence (consider only reflections and decay)",
                      "Background noise and speech levels given in table below",
                      "Influence calculated from measurement (input calibration required for STIrMale/STIrFem)"}),
    }),
    rc::GROUPBOX("Octave band levels [dB]", {
        rc::ROW({rc::LTEXT(IDC_STATIC, "Standard"), rc::COMBOBOX(D::IDC_STANDARD_NOISE, CBS_DROPDOWNLIST, NoiseCurveNames()),
                 rc::COMBOBOX(D::IDC_STANDARD_SPEECH, CBS_DROPDOWNLIST, {"Manual:", "Males", "Females", "Standard"}),
                 rc::EDITTEXT(D::IDC_SPEECH_DBA, ES_AUTOHSCROLL, 6), rc::LTEXT(IDC_STATIC, "dBA")}),
        rc::ROW(Labels("Bands:", {"125 Hz", "250 Hz", "500 Hz", "1 kHz", "2 kHz", "4 kHz", "8 kHz"})),
        rc::ROW(Row("Noise:", D::IDC_NOISE_FIRST, D::IDC_NOISE_SPIN)),
        rc::ROW(Row("Speech:", D::IDC_SPEECH_FIRST, D::IDC_SPEECH_SPIN)),
        rc::ROW(Labels("RASTI:", {"No", "No", "Yes", "No", "Yes", "No", "No"})),
    }),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel"), rc::PUSHBUTTON(IDHELP, "&Help")}),
}));
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

// Leaving the dBA edit runs OnStandardSpeech just as picking a spectrum does. With a spectrum
// selected, the dBA prompt therefore opens again and the row is recomputed from the value
// confirmed there.
BEGIN_MESSAGE_MAP(CSpeechSettingsDlg, CDialog)
    ON_CBN_SELCHANGE(IDC_MTF_COMP, ApplyEnabling)
    ON_CBN_SELCHANGE(IDC_STANDARD_NOISE, OnStandardNoise)
    ON_CBN_SELCHANGE(IDC_STANDARD_SPEECH, OnStandardSpeech)
    ON_EN_KILLFOCUS(IDC_SPEECH_DBA, OnStandardSpeech)
    ON_NOTIFY(UDN_DELTAPOS, IDC_NOISE_SPIN, OnNoiseSpin)
    ON_NOTIFY(UDN_DELTAPOS, IDC_SPEECH_SPIN, OnSpeechSpin)
    ON_BN_CLICKED(IDHELP, OnHelp)
END_MESSAGE_MAP()

CSpeechSettingsDlg::CSpeechSettingsDlg(CWnd* parent) : CDialog(IDD, parent) {}

void CSpeechSettingsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_STI, m_bSTI);
    // The three combos are bound as controls as well as exchanged as indexes, because
    // ApplyEnabling and the list handlers query them directly rather than through the index
    // members.
    DDX_Control(pDX, IDC_MTF_COMP, m_comboMTFComp);
    DDX_Control(pDX, IDC_STANDARD_NOISE, m_comboStandardNoise);
    DDX_Control(pDX, IDC_STANDARD_SPEECH, m_comboStandardSpeech);
    DDX_CBIndex(pDX, IDC_STANDARD_NOISE, m_nStandardNoise);
    DDX_CBIndex(pDX, IDC_STANDARD_SPEECH, m_nStandardSpeech);
    DDX_CBIndex(pDX, IDC_MTF_COMP, m_nMTFComp);
    DDX_CBIndex(pDX, IDC_MTF_DISPLAY, m_nMTFDisplay);
    DDX_CBIndex(pDX, IDC_REVISED, m_nRevisedMTIandMTF);
    DDX_Check(pDX, IDC_MTF, m_bMTF);
    DDX_Check(pDX, IDC_MTI, m_bMTI);
    DDX_Check(pDX, IDC_ALCONS, m_bAlcons);
    DDX_Check(pDX, IDC_RASTI, m_bRasti);
    DDX_Check(pDX, IDC_STIR_MALE, m_bSTIrMale);
    DDX_Check(pDX, IDC_STIR_FEMALE, m_bSTIrFem);
    DDX_Check(pDX, IDC_DEFINITION, m_bDefinition);
    DDX_Check(pDX, IDC_EDT, m_bEDT);
    DDX_Text(pDX, IDC_SPEECH_DBA, m_strSpeech_dBA);
    for (int i = 0; i < kBands; ++i)
        DDX_Text(pDX, IDC_NOISE_FIRST + i, m_dMTFNoiseOctCorr[i]);
    for (int i = 0; i < kBands; ++i)
        DDX_Text(pDX, IDC_SPEECH_FIRST + i, m_dMTFSpeechOctCorr[i]);
}

bool CSpeechSettingsDlg::OnInitDialog()
{
    // ApplyEnabling reads the bound combos, so it runs only after the base initialization. Hiding
    // the EDT and Definition checkboxes does not stop DoDataExchange from exchanging their
    // members.
    CDialog::OnInitDialog();
    ApplyEnabling();
    const int show = m_bShowEdtAndDefinition ? SW_SHOW : SW_HIDE;
    GetDlgItem(IDC_EDT)->ShowWindow(show);
    GetDlgItem(IDC_DEFINITION)->ShowWindow(show);
    ApplyEnabling();
    return true;
}

// The tables can be typed into only when the user gives the levels, and a row only while its
// list says "Manual:".
void CSpeechSettingsDlg::ApplyEnabling()
{
    // Index 1 of the compensation list is the table mode. With table mode, noise on "Manual:" and
    // speech on "Males", for example, the noise edits and spin are editable, the speech edits and
    // spin are not, and the dBA edit is shown. Every GetDlgItem result here is used unchecked, so
    // each id must exist in the template.
    const bool table = m_comboMTFComp.GetCurSel() == 1;
    const bool manualNoise = m_comboStandardNoise.GetCurSel() == 0;
    const bool manualSpeech = m_comboStandardSpeech.GetCurSel() == 0;
    for (int i = 0; i < kBands; ++i) {
        GetDlgItem(IDC_NOISE_FIRST + i)->EnableWindow(table && manualNoise);
        GetDlgItem(IDC_SPEECH_FIRST + i)->EnableWindow(table && manualSpeech);
    }
    GetDlgItem(IDC_NOISE_SPIN)->EnableWindow(table && manualNoise);
    GetDlgItem(IDC_SPEECH_SPIN)->EnableWindow(table && manualSpeech);
    GetDlgItem(IDC_STANDARD_NOISE)->EnableWindow(table);
    GetDlgItem(IDC_STANDARD_SPEECH)->EnableWindow(table);
    GetDlgItem(IDC_SPEECH_DBA)->ShowWindow(table && !manualSpeech ? SW_SHOW : SW_HIDE);
}

// Entries 1 to 31 fill the noise row from kNoiseCurves[curve - 1]; entry 2 (NR0), for example,
// writes 22.0, 12.0, 4.8, 0.0, -3.5, -6.1 and -8.0. Entry 0 or no selection writes nothing.
// Answering No keeps both the row and the new list selection and skips ApplyEnabling.
void CSpeechSettingsDlg::OnStandardNoise()
{
    const int curve = m_comboStandardNoise.GetCurSel();
    if (curve > 0 && curve <= 31) {
        if (AfxMessageBox("Do you want to overwrite the current speech values and use the selected standard values?",
                          MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
            return;
        for (int i = 0; i < kBands; ++i)
            SetDlgItemText(IDC_NOISE_FIRST + i, CString::Formatted("%1.1f", kNoiseCurves[curve - 1][i]));
    }
    ApplyEnabling();
}

void CSpeechSettingsDlg::OnStandardSpeech()
{
    const int spectrum = m_comboStandardSpeech.GetCurSel();
    if (spectrum > 0 && spectrum <= 3) {
        // The prompt starts with the dBA text now in the edit. On OK that text is written back and
        // parsed with atof, where text that is not a number gives 0; 60 with Males, for example,
        // gives 62.9 at 125 Hz and 53.2 at 1 kHz. Cancelling changes nothing and skips
        // ApplyEnabling.
        CInputBoxDlg box(this);
        box.m_strCaption = "Update octave band values";
        box.m_strPrompt = "Enter the dBA-level:";
        GetDlgItemText(IDC_SPEECH_DBA, box.m_strValue);
        if (box.DoModal() != IDOK)
            return;
        SetDlgItemText(IDC_SPEECH_DBA, box.m_strValue);
        const float level = static_cast<float>(std::atof(box.m_strValue.c_str()));
        for (int i = 0; i < kBands; ++i)
            SetDlgItemText(IDC_SPEECH_FIRST + i,
                           CString::Formatted("%1.1f", static_cast<double>(level + kSpeechSpectra[spectrum - 1][i])));
    }
    ApplyEnabling();
}

void CSpeechSettingsDlg::StepRow(int row, double step)
{
    // Any row other than 0 means the speech row. Each edit is parsed with atof, so an empty or
    // non-numeric edit counts as 0 and becomes 1.0 after an upward step; values are rewritten with
    // one decimal.
    const int first = row == 0 ? IDC_NOISE_FIRST : IDC_SPEECH_FIRST;
    for (int i = 0; i < kBands; ++i) {
        CString text;
        GetDlgItemText(first + i, text);
        SetDlgItemText(first + i, CString::Formatted("%1.1f", std::atof(text.c_str()) + step));
    }
}

// The up arrow reports a change of zero or less.
void CSpeechSettingsDlg::OnNoiseSpin(NMHDR* hdr, LRESULT* result)
{
    StepRow(0, reinterpret_cast<NMUPDOWN*>(hdr)->iDelta <= 0 ? 1.0 : -1.0);
    *result = 0;
}

void CSpeechSettingsDlg::OnSpeechSpin(NMHDR* hdr, LRESULT* result)
{
    // Same mapping as the noise spin. Setting the result to 0 lets the up-down control accept the
    // change, while the levels themselves live only in the edits.
    StepRow(1, reinterpret_cast<NMUPDOWN*>(hdr)->iDelta <= 0 ? 1.0 : -1.0);
    *result = 0;
}

void CSpeechSettingsDlg::OnHelp() { ShowHelpTopic(kHelpTopic, this); }
