/*
 * Edits a FilterSettings record through the working copy m_edit. DoDataExchange moves m_edit to
 * and from the controls. Only OnOK, after the exchange and Validate both succeed, copies m_edit
 * over the caller's record, so Cancel leaves the record untouched. OnSelchangeType decides which
 * control groups are enabled or shown for the filter type, and fills the room-acoustics band lists
 * from ComputeFilt's centre frequencies. The band handlers copy a chosen band into the
 * centre-frequency fields, which Validate reads back for that type.
 */
#include "plotsettings/CFilterSettingsDlg.h"

#include <cmath>

#include "core/OctaveFraction.h"
#include "core/ui/ShowHelpTopic.h"
#include "plotsettings/DialogItemState.h"
#include "framework/AfxStrings.h"
#include "framework/CComboBox.h"
#include "framework/CDialogTemplate.h"
#include "platform/AfxNumbers.h"
#include "rat/ComputeFilt.h"
#include "setups/ComboEditText.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = CFilterSettingsDlg;

// The drop-downs offer these values, but the user can type any other.
const std::vector<CString> kFrequencies = {"25", "31.5", "40", "50", "63", "80", "100", "125", "160", "200",
                                           "250", "315", "400", "500", "630", "800", "1000", "1250", "1600", "2000",
                                           "2500", "3150", "4000", "5000", "6300", "8000", "10000", "12500", "16000",
                                           "20000"};
// The texts keep their runs of blanks: they line up the explanations in the list.
const std::vector<CString> kBpBsDirections = {
    "Butter Forward                   (standard)", "Butter Forward/Reverse    (zero phase distortion, double order)",
    "Butter Backwards              (used for 1/3-oct. parameter calculations)"};
const std::vector<CString> kLpHpDirections = {
    "Butter Forward                   (standard)", "Butter Forward/Reverse    (zero phase distortion, double order)",
    "Butter Backwards              (used for 1/3-oct. low frequencies)"};

// The band lists start empty; OnSelchangeType fills them.
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Filter Settings", {
    rc::GROUPBOX("Type of filtering", {
        rc::FORM({rc::FIELD(rc::LTEXT(IDC_STATIC, "Filter type:"),
                            rc::COMBOBOX(D::IDC_TYPE, CBS_DROPDOWNLIST,
                                         {"BandPass", "BandStop", "LowPass", "HighPass", "Room Acoustics Bandpass",
                                          "LowPass and HighPass"}, 20))}),
    }),
    rc::GROUPBOX("LowPass or HighPass filter settings", {
        rc::FORM({
            rc::FIELD(rc::LTEXT(IDC_STATIC, "Cutoff freq. [Hz]:"), rc::COMBOBOX(D::IDC_CUTOFF, CBS_DROPDOWN, kFrequencies, 10)),
            rc::FIELD(rc::LTEXT(IDC_STATIC, "Filter order:"),
                      rc::COMBOBOX(D::IDC_LPHP_ORDER, CBS_DROPDOWNLIST, {"2", "4", "6", "8", "10", "12", "14"}, 10)),
            rc::FIELD(rc::LTEXT(IDC_STATIC, "Filter type:"), rc::COMBOBOX(D::IDC_LPHP_DIRECTION, CBS_DROPDOWNLIST, kLpHpDirections, 24)),
        }),
    }),
    rc::GROUPBOX("Filter settings", {
        rc::AUTOCHECKBOX(D::IDC_SEVERAL_BANDS, "Filter several bands"),
        rc::ROW({rc::LTEXT(D::IDC_CENTRE_LABEL, "Center freq. [Hz]:"),
                 rc::COMBOBOX(D::IDC_CENTRE, CBS_DROPDOWN, kFrequencies, 8), rc::LTEXT(D::IDC_DASH, " -"),
                 rc::COMBOBOX(D::IDC_CENTRE_END, CBS_DROPDOWN, kFrequencies, 8),
                 rc::COMBOBOX(D::IDC_BAND_FROM, CBS_DROPDOWNLIST, {}, 8), rc::COMBOBOX(D::IDC_BAND_TO, CBS_DROPDOWNLIST, {}, 8)}),
        rc::FORM({
            rc::FIELD(rc::LTEXT(D::IDC_BANDWIDTH_LABEL, "Bandwidth:"),
                      rc::ROW({rc::COMBOBOX(D::IDC_OCTAVE, CBS_DROPDOWN, {}, 8),
                               rc::COMBOBOX(D::IDC_ROOM_BANDWIDTH, CBS_DROPDOWNLIST,
                                            {"Octave", "Low-Mid-High", "Broadband", "1/3 Octave"}, 10)})),
            rc::FIELD(rc::LTEXT(D::IDC_ORDER_LABEL, "Filter order:"),
                      rc::COMBOBOX(D::IDC_BPBS_ORDER, CBS_DROPDOWNLIST, {"2", "4", "6 (standard)", "8", "10", "12", "14"}, 10)),
            rc::FIELD(rc::LTEXT(D::IDC_DIRECTION_LABEL, "Filter type:"), rc::COMBOBOX(D::IDC_BPBS_DIRECTION, CBS_DROPDOWNLIST, kBpBsDirections, 24)),
        }),
    }),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel"), rc::PUSHBUTTON(IDHELP, "&Help")}),
}));

// The cast is unchecked, so every id passed must exist in the template.
CComboBox* Combo(const CWnd* w, int id) { return static_cast<CComboBox*>(w->GetDlgItem(id)); }

using dialogitem::Enable;
using dialogitem::Show;

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

BEGIN_MESSAGE_MAP(CFilterSettingsDlg, CDialog)
    ON_CBN_SELCHANGE(IDC_TYPE, OnSelchangeType)
    ON_BN_CLICKED(IDC_SEVERAL_BANDS, OnSeveralBands)
    ON_CBN_SELCHANGE(IDC_BAND_FROM, OnSelchangeBandFrom)
    ON_CBN_SELCHANGE(IDC_BAND_TO, OnSelchangeBandTo)
    ON_CBN_SELCHANGE(IDC_ROOM_BANDWIDTH, OnSelchangeRoomAcousticsBandwidth)
    ON_BN_CLICKED(IDHELP, OnHelp)
END_MESSAGE_MAP()

CFilterSettingsDlg::CFilterSettingsDlg(FilterSettings& record, CWnd* parent)
    : CDialog(IDD, parent), m_record(record), m_edit(record)
{
}

// Set before DoModal because OnInitDialog reads it.
int CFilterSettingsDlg::DoModalWithMode(bool singleBandOnly)
{
    m_bSingleBandOnly = singleBandOnly;
    return DoModal();
}

void CFilterSettingsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_CBEditText(pDX, IDC_OCTAVE, m_edit.octave);
    DDX_CBEditText(pDX, IDC_CENTRE_END, m_edit.bpBsCenterFreqEnd);
    DDX_CBEditText(pDX, IDC_CENTRE, m_edit.bpBsCenterFreq);
    DDX_CBEditText(pDX, IDC_CUTOFF, m_edit.cutOff);
    DDX_CBStringExact(pDX, IDC_LPHP_ORDER, m_edit.lpHpOrder);
    // Type indexes 0 BandPass, 1 BandStop, 2 LowPass and 3 HighPass are compared as literals in
    // the handlers.
    DDX_CBIndex(pDX, IDC_TYPE, m_edit.type);
    DDX_CBIndex(pDX, IDC_BPBS_DIRECTION, m_edit.bpBsType);
    DDX_Check(pDX, IDC_SEVERAL_BANDS, m_edit.multipleBands);
    DDX_CBIndex(pDX, IDC_LPHP_DIRECTION, m_edit.lpHpType);
    DDX_CBStringExact(pDX, IDC_BPBS_ORDER, m_edit.bpBsOrder);
    DDX_CBIndex(pDX, IDC_ROOM_BANDWIDTH, m_edit.roomAcousticsBandwidth);
}

bool CFilterSettingsDlg::OnInitDialog()
{
    // Cleared so the first fill picks bands from the typed frequencies rather than the whole
    // range.
    m_bSelectWholeRange = false;
    // Filled before the base call so the list exists when the exchange puts the stored octave text
    // into the combo.
    CComboBox* octave = Combo(this, IDC_OCTAVE);
    for (const char* label : kOctaveFractionLabels)
        octave->AddString(label);
    CDialog::OnInitDialog();
    OnSeveralBands();
    OnSelchangeType();
    // A range uses the end field as its upper edge, so it is kept; for other types single-band
    // mode hides the several-bands controls.
    if (m_bSingleBandOnly && SelectedType() != kRange)
        for (int id : {IDC_SEVERAL_BANDS, IDC_CENTRE_END, IDC_DASH})
            Show(this, id, false);
    return true;
}

int CFilterSettingsDlg::SelectedType() const { return Combo(this, IDC_TYPE)->GetCurSel(); }

void CFilterSettingsDlg::OnSeveralBands()
{
    const int t = SelectedType();
    // Several bands apply only to BandPass (0) or room acoustics, and only with the box ticked.
    const bool several = (t == 0 || t == kRoomAcoustics) && IsDlgButtonChecked(IDC_SEVERAL_BANDS);
    Enable(this, IDC_CENTRE_END, several || t == kRange);
    Enable(this, IDC_BAND_TO, several);
}

void CFilterSettingsDlg::OnSelchangeType()
{
    const int t = SelectedType();
    // The cutoff, order and direction controls act only for LowPass (2) and HighPass (3).
    for (int id : {IDC_CUTOFF, IDC_LPHP_ORDER, IDC_LPHP_DIRECTION})
        Enable(this, id, t == 2 || t == 3);
    Show(this, IDC_SEVERAL_BANDS, t == 0 || t == kRoomAcoustics);
    const bool band = t == 0 || t == 1 || t == kRoomAcoustics || t == kRange;
    for (int id : {IDC_CENTRE, IDC_OCTAVE, IDC_BPBS_ORDER, IDC_BPBS_DIRECTION})
        Enable(this, id, band);
    OnSeveralBands();
    const bool room = t == kRoomAcoustics;
    // Room acoustics picks bands from lists, so the free-form centre, octave, order and direction
    // controls are hidden instead.
    for (int id : {IDC_ROOM_BANDWIDTH, IDC_BAND_FROM, IDC_BAND_TO})
        Show(this, id, room);
    for (int id : {IDC_BPBS_ORDER, IDC_BPBS_DIRECTION, IDC_DIRECTION_LABEL, IDC_ORDER_LABEL, IDC_OCTAVE, IDC_CENTRE,
                   IDC_CENTRE_END})
        Show(this, id, !room);
    if (CWnd* label = GetDlgItem(IDC_CENTRE_LABEL))
        label->SetWindowText(t == kRange ? "Freq. range [Hz]:" : "Center freq. [Hz]:");
    if (t == kRange) {
        Show(this, IDC_OCTAVE, false);
        Show(this, IDC_BANDWIDTH_LABEL, false);
    } else {
        Show(this, IDC_BANDWIDTH_LABEL, true);
    }

    // The room-acoustics bands, as they are at 48 kHz.
    const int code = Combo(this, IDC_ROOM_BANDWIDTH)->GetCurSel();
    mlib::M<double> a, fc;
    // Computes the bands at a fixed 48000 rate for the selected bandwidth, with no selection
    // treated as 0; fc holds the centre frequencies.
    ComputeFilt(mlib::M<double>(48000.0), mlib::M<double>(static_cast<double>(code < 0 ? 0 : code)), a, fc);
    CComboBox* from = Combo(this, IDC_BAND_FROM);
    CComboBox* to = Combo(this, IDC_BAND_TO);
    from->ResetContent();
    to->ResetContent();
    // fc is indexed from 1.
    for (int k = 1; k <= fc.numel(); ++k) {
        const CString text = CString::Formatted("%d", static_cast<int>(std::lround(fc(k))));
        from->AddString(text.c_str());
        to->AddString(text.c_str());
    }
    // Otherwise it counts the bands whose rounded centre is at most the typed value; if they round
    // to 125, 250 and 500, "300" gives k = 2 and selects "250", while "100" gives k = 0 and is
    // clamped to the first band.
    const auto select = [&](CComboBox* list, int id, bool last) {
        if (list->GetCount() == 0)
            return;
        if (m_bSelectWholeRange) {
            list->SetCurSel(last ? list->GetCount() - 1 : 0);
            return;
        }
        CString text;
        GetDlgItemText(id, text);
        const double value = std::round(AfxAtof(text));
        int k = 0;
        for (int i = 1; i <= fc.numel(); ++i)
            if (std::round(fc(i)) <= value)
                ++k;
        list->SetCurSel((k < 1 ? 1 : k) - 1);
    };
    select(from, IDC_CENTRE, false);
    select(to, IDC_CENTRE_END, true);
}

// Copies the band text into the centre field so the hidden field matches the visible choice.
void CFilterSettingsDlg::OnSelchangeBandFrom()
{
    CComboBox* from = Combo(this, IDC_BAND_FROM);
    if (from->GetCurSel() >= 0)
        SetDlgItemText(IDC_CENTRE, from->GetLBText(from->GetCurSel()).c_str());
}

void CFilterSettingsDlg::OnSelchangeBandTo()
{
    CComboBox* to = Combo(this, IDC_BAND_TO);
    if (to->GetCurSel() >= 0)
        SetDlgItemText(IDC_CENTRE_END, to->GetLBText(to->GetCurSel()).c_str());
}

void CFilterSettingsDlg::OnSelchangeRoomAcousticsBandwidth()
{
    // A new bandwidth offers the whole range of its bands.
    m_bSelectWholeRange = true;
    OnSelchangeType();
    // Reset at once so later type changes go back to following the typed frequencies.
    m_bSelectWholeRange = false;
}

bool CFilterSettingsDlg::Validate()
{
    // For room acoustics the centre fields are hidden, so the values come from the band lists.
    if (m_edit.type == kRoomAcoustics) {
        CComboBox* from = Combo(this, IDC_BAND_FROM);
        CComboBox* to = Combo(this, IDC_BAND_TO);
        if (from->GetCurSel() >= 0)
            m_edit.bpBsCenterFreq = from->GetLBText(from->GetCurSel());
        if (to->GetCurSel() >= 0)
            m_edit.bpBsCenterFreqEnd = to->GetLBText(to->GetCurSel());
    }
    const double centre = AfxAtof(m_edit.bpBsCenterFreq);
    const double end = AfxAtof(m_edit.bpBsCenterFreqEnd);
    // "!(x > 0)" rejects zero, negatives and NaN.
    if (!(centre > 0)) {
        AfxMessageBox("The center frequency value is illegal");
        GotoDlgCtrl(GetDlgItem(IDC_CENTRE));
        return false;
    }
    // Checked for every type, even when the cutoff controls are greyed.
    if (!(AfxAtof(m_edit.cutOff) > 0)) {
        AfxMessageBox("The cutoff frequency value is illegal");
        GotoDlgCtrl(GetDlgItem(IDC_CUTOFF));
        return false;
    }
    // A range needs its upper edge above the lower one as much as several bands need an end
    // above their start: neither designs anything otherwise.
    const bool several = m_edit.multipleBands && (m_edit.type == 0 || m_edit.type == kRoomAcoustics);
    if ((several || m_edit.type == kRange) && !(centre < end)) {
        AfxMessageBox("The \"end\" center frequency value is illegal.");
        GotoDlgCtrl(GetDlgItem(IDC_CENTRE_END));
        return false;
    }
    double fraction = 0;
    try {
        // Bad text throws an int; a parsed fraction of 0 or less returns false with no message and
        // keeps the dialog open.
        fraction = ParseOctaveFraction(m_edit.octave);
    } catch (int) {
        AfxMessageBox("The octave value is illegal");
        GotoDlgCtrl(GetDlgItem(IDC_OCTAVE));
        return false;
    }
    return fraction > 0;
}

void CFilterSettingsDlg::OnOK()
{
    if (!UpdateData(true) || !Validate())
        return;
    // The caller's record changes only here, after every check has passed.
    m_record = m_edit;
    EndDialog(IDOK);
}

void CFilterSettingsDlg::OnHelp() { ShowHelpTopic(kHelpTopic, this); }
