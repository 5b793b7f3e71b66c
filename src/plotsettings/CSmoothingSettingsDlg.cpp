/*
 * Runs the smoothing settings dialog and stores its values in setup files. Numbers are kept as the
 * text of editable combos. Validate parses them and checks their ranges once at open and again
 * when OK saves the controls. The bandwidth type shows only the controls that octave, constant or
 * mixed smoothing uses. m_bOpenedFromFreqResponse decides whether the power smoothing and
 * integration boxes are visible, and closing the window clears it. WriteSetup and ReadSetup store
 * five values by position, so their orders must match.
 */
#include "plotsettings/CSmoothingSettingsDlg.h"

#include <istream>
#include <ostream>

#include "core/InvalidConfigFileException.h"
#include "core/SetupLines.h"
#include "core/ui/ShowHelpTopic.h"
#include "platform/AfxNumbers.h"
#include "framework/AfxStrings.h"
#include "framework/CDialogTemplate.h"
#include "core/OctaveFraction.h"
#include "setups/ComboEditText.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = CSmoothingSettingsDlg;
// The fraction combo has no items here; OnInitDialog fills it. The bandwidth types are in the
// order octave, constant, then constant-then-octave, and OnBandwidthTypeSelChange compares the
// index with OCTAVE, CONSTANT and CONSTANT_THEN_OCTAVE.
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Smoothing Settings", {
    rc::GROUPBOX("Smoothing bandwidth", {
        rc::COMBOBOX(D::IDC_BANDWIDTH_TYPE, CBS_DROPDOWNLIST, {"Octave", "Constant", "Constant@low freq. - Octave@high freq."}),
    }),
    rc::GROUPBOX("Smoothing parameters", {
        rc::FORM({
            rc::FIELD(rc::LTEXT(D::IDC_FRACTION_LABEL, "Smooth over [octave division]:"),
                      rc::COMBOBOX(D::IDC_FRACTION, CBS_DROPDOWN, {}, 8)),
            rc::FIELD(rc::LTEXT(D::IDC_POINTS_LABEL, "Smooth over [points per division]:"),
                      rc::COMBOBOX(D::IDC_POINTS, CBS_DROPDOWN, {"1", "4", "8", "16", "32", "64"}, 8)),
            rc::FIELD(rc::LTEXT(D::IDC_START_OCTAVE_LABEL, "Start octave smoothing at [Hz]:"),
                      rc::COMBOBOX(D::IDC_START_OCTAVE, CBS_DROPDOWN, {"0", "50", "700", "1000"}, 8)),
            rc::FIELD(rc::LTEXT(D::IDC_CONSTANT_LABEL, "Smooth over [Hz]:"),
                      rc::COMBOBOX(D::IDC_CONSTANT, CBS_DROPDOWN, {"10", "50", "100", "200"}, 8)),
        }),
        rc::AUTOCHECKBOX(D::IDC_INTERPOLATE, "Interpolate back to original data points"),
        rc::AUTOCHECKBOX(D::IDC_STOP_AT_LOW_FREQ, "Don't smooth at low freq. if too few points"),
        rc::AUTOCHECKBOX(D::IDC_POWER_SMOOTHING, "Power Smoothing"),
        rc::AUTOCHECKBOX(D::IDC_INTEGRATION, "Integration"),
    }),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel"), rc::PUSHBUTTON(IDHELP, "&Help")}),
}));
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

// WM_CLOSE is routed so that OnClose can clear m_bOpenedFromFreqResponse.
BEGIN_MESSAGE_MAP(CSmoothingSettingsDlg, CDialog)
    ON_CBN_SELCHANGE(IDC_BANDWIDTH_TYPE, OnBandwidthTypeSelChange)
    ON_WM_CLOSE()
    ON_BN_CLICKED(IDHELP, OnHelp)
END_MESSAGE_MAP()

CSmoothingSettingsDlg::CSmoothingSettingsDlg(CWnd* parent) : CDialog(IDD, parent) {}

bool CSmoothingSettingsDlg::Validate()
{
    // A fraction the parser cannot read (no number, a zero divisor) is as wrong as one out of
    // range, and is reported the same way.
    double fraction = 0;
    try {
        fraction = ParseOctaveFraction(m_strFraction);
    } catch (int) {
        fraction = 0;
    }
    // The fraction must be above 0 and at most 5. Validate checks the fraction, type, points,
    // start and constant in that order, and the first failure shows one message and returns.
    if (!(fraction > 0 && fraction <= 5)) {
        AfxMessageBox(IDS_BAD_FRACTION);
        return false;
    }
    // A bad type is set back to OCTAVE but still fails. The reset shows in the combo only at the
    // next exchange into the controls.
    if (m_nBandwidthType < 0 || m_nBandwidthType > 2) {
        AfxMessageBox("The type of smoothing is not valid. It is now set to octave band smoothing.");
        m_nBandwidthType = OCTAVE;
        return false;
    }
    const double points = AfxAtof(m_strPointsPerBandwidth);
    // For example, "0" fails and "1000" passes. Text that does not give a number above 0 fails
    // too.
    if (!(points > 0 && points <= 1000)) {
        AfxMessageBox(IDS_BAD_POINTS);
        return false;
    }
    const double start = AfxAtof(m_strStartOctaveHz);
    if (!(start >= 0 && start <= 100000)) {
        AfxMessageBox(IDS_BAD_START_OCTAVE);
        return false;
    }
    const double constant = AfxAtof(m_strConstantHz);
    // The constant bandwidth must be from 0.1 to 10000 Hz. The start frequency above may be 0.
    if (!(constant >= 0.1 && constant <= 10000)) {
        AfxMessageBox(IDS_BAD_CONSTANT);
        return false;
    }
    return true;
}

// Only values of 3 and above are mapped to OCTAVE. A negative value, such as -1, is returned
// unchanged.
int CSmoothingSettingsDlg::GetBandwidthType() const { return m_nBandwidthType < 3 ? m_nBandwidthType : OCTAVE; }

mlib::M<double> CSmoothingSettingsDlg::GetParamVector() const
{
    // One row of six doubles: the type, stop at low frequency, interpolate and power smoothing,
    // then two zeros. m_bIntegration is not included.
    return mlib::M<double>::fromRow({static_cast<double>(GetBandwidthType()), static_cast<double>(m_bStopAtLowFreq),
                                     static_cast<double>(m_bInterpolate), static_cast<double>(m_bPowerSmoothing), 0.0, 0.0});
}

void CSmoothingSettingsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The combos are bound before the text exchanges. OnInitDialog fills m_comboFraction and
    // OnBandwidthTypeSelChange reads m_comboBandwidthType.
    DDX_Control(pDX, IDC_FRACTION, m_comboFraction);
    DDX_Control(pDX, IDC_POINTS, m_comboPoints);
    DDX_Control(pDX, IDC_START_OCTAVE, m_comboStartOctave);
    DDX_Control(pDX, IDC_CONSTANT, m_comboConstant);
    DDX_Control(pDX, IDC_BANDWIDTH_TYPE, m_comboBandwidthType);
    DDX_CBEditText(pDX, IDC_FRACTION, m_strFraction);
    DDX_CBEditText(pDX, IDC_POINTS, m_strPointsPerBandwidth);
    DDX_CBEditText(pDX, IDC_START_OCTAVE, m_strStartOctaveHz);
    DDX_CBEditText(pDX, IDC_CONSTANT, m_strConstantHz);
    DDX_Check(pDX, IDC_INTERPOLATE, m_bInterpolate);
    DDX_Check(pDX, IDC_POWER_SMOOTHING, m_bPowerSmoothing);
    DDX_Check(pDX, IDC_STOP_AT_LOW_FREQ, m_bStopAtLowFreq);
    DDX_Check(pDX, IDC_INTEGRATION, m_bIntegration);
    DDX_CBIndex(pDX, IDC_BANDWIDTH_TYPE, m_nBandwidthType);
    // Validate runs on save, after all the fields have been read back. On failure, Fail ends the
    // exchange and the dialog stays open.
    if (pDX->m_bSaveAndValidate && !Validate())
        pDX->Fail();
}

bool CSmoothingSettingsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The template gives the fraction combo no items, so the labels are added here after the base
    // OnInitDialog.
    for (const char* label : kOctaveFractionLabels)
        m_comboFraction.AddString(label);
    Validate();   // stored bad values are reported at once
    // The opener sets m_bOpenedFromFreqResponse before showing the dialog. Without it, both boxes
    // are hidden but their values are still exchanged.
    GetDlgItem(IDC_POWER_SMOOTHING)->ShowWindow(m_bOpenedFromFreqResponse ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDC_INTEGRATION)->ShowWindow(m_bOpenedFromFreqResponse ? SW_SHOW : SW_HIDE);
    // Shows and hides the parameter controls to match the type that was just loaded.
    OnBandwidthTypeSelChange();
    return true;
}

void CSmoothingSettingsDlg::OnBandwidthTypeSelChange()
{
    int type = m_comboBandwidthType.GetCurSel();
    // No selection (-1), or any index outside the three types, is treated as octave.
    if (type < OCTAVE || type > CONSTANT_THEN_OCTAVE)
        type = OCTAVE;
    const bool octave = type != CONSTANT;
    const bool constant = type != OCTAVE;
    const auto show = [this](int id, bool visible) {
        if (CWnd* w = GetDlgItem(id))
            w->ShowWindow(visible ? SW_SHOW : SW_HIDE);
    };
    // For example, octave shows the fraction, stop-at-low-frequency and points controls. Constant
    // shows the points and Hz controls. The mixed type shows all of these plus the start
    // frequency.
    show(IDC_POINTS, true);
    show(IDC_POINTS_LABEL, true);
    show(IDC_FRACTION, octave);
    show(IDC_FRACTION_LABEL, octave);
    show(IDC_STOP_AT_LOW_FREQ, octave);
    show(IDC_CONSTANT, constant);
    show(IDC_CONSTANT_LABEL, constant);
    show(IDC_START_OCTAVE, type == CONSTANT_THEN_OCTAVE);
    show(IDC_START_OCTAVE_LABEL, type == CONSTANT_THEN_OCTAVE);
}

void CSmoothingSettingsDlg::OnClose()
{
    // This runs only on a close message. The next opener must set the flag again to show the power
    // smoothing and integration boxes.
    m_bOpenedFromFreqResponse = false;
    CDialog::OnClose();
}

void CSmoothingSettingsDlg::OnHelp() { ShowHelpTopic(kHelpTopic, this); }

bool CSmoothingSettingsDlg::WriteSetup(std::ostream& os) const
{
    // A bad stream writes nothing. The five lines are written in the order ReadSetup reads them,
    // and the check boxes are not stored.
    if (os.bad())
        return false;
    WriteSetupInt("Smoothing_BandwidthType", m_nBandwidthType, os);
    WriteSetupString("Smoothing_PointsPerBandwidth", m_strPointsPerBandwidth, os);
    WriteSetupString("Smoothing_StartWithOctave", m_strStartOctaveHz, os);
    WriteSetupString("Smoothing_FractionBandwidth", m_strFraction, os);
    WriteSetupString("Smoothing_ConstantBandwidth", m_strConstantHz, os);
    return !os.bad();
}

bool CSmoothingSettingsDlg::ReadSetup(std::istream& is)
{
    if (is.bad())
        return false;
    try {
        // The values are read by position, in the order WriteSetup wrote them.
        m_nBandwidthType = ReadNextSetupInt(is);
        m_strPointsPerBandwidth = ReadNextSetupString(is);
        m_strStartOctaveHz = ReadNextSetupString(is);
        m_strFraction = ReadNextSetupString(is);
        m_strConstantHz = ReadNextSetupString(is);
    } catch (const InvalidConfigFileException&) {
        // Members read before the failing value keep their new values. For example, if the
        // fraction line is invalid, the type, points and start are already replaced. The failbit
        // tells the caller the stream stopped here.
        is.setstate(std::ios::failbit);
        return false;
    }
    return !is.bad();
}
