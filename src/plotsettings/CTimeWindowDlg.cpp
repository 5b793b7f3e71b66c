/*
 * Runs the "Time Window" dialog over a `TimeWindowSettings` record that it edits in place, with
 * `limits_` converting the record's values between time units and deriving the sample limits.
 * `OnInitDialog` brings the record into the time-data unit, clamps its indices, copies its flags
 * into the int members the check boxes use, and fills the unit and window-type lists. It then
 * calls `OnUpperLimitRadio`, which goes through `OnUnitSelChange` to re-read, convert and re-show
 * the limits. On OK, `DoDataExchange` writes the flags back and returns the values to the
 * time-data unit; on Cancel, `OnCancel` restores that unit and the opening upper limit.
 */
#include "plotsettings/CTimeWindowDlg.h"

#include <cmath>
#include <cstdio>

#include "core/CAxisType.h"
#include "core/ui/ShowHelpTopic.h"
#include "framework/AfxStrings.h"
#include "framework/CDialogTemplate.h"
#include "platform/AfxNumbers.h"
#include "platform/PromptService.h"

// The position of each name is the index stored in `windowType`. `OnInitDialog` adds them in this
// order, so a full window and its half counterpart are always four entries apart.
const char* const CTimeWindowDlg::kWindowTypeNames[9] = {
    "Rectangular",           "Blackman-Harris (full)", "Hann(ing)/Cosine (full)", "Hamming (full)",
    "Kaiser-Bessel (full)",  "Blackman-Harris (half)", "Hann(ing)/Cosine (half)", "Hamming (half)",
    "Kaiser-Bessel (half)"};

namespace {
namespace TAVELO_UNITY_ID {
using D = CTimeWindowDlg;
// The hidden unit labels and sample-count edits still exist as controls, so they are still written
// and exchanged. Y-min and Y-max are both hidden and disabled. The upper-limit radio carries
// `WS_GROUP`, so it and the fixed-length radio form one group for `DDX_Radio`.
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Time Window", {
    rc::GROUPBOX("Type and size", {
        rc::FORM({
            rc::FIELD(rc::LTEXT(IDC_STATIC, "Window type:"),
                      rc::COMBOBOX(D::IDC_WINDOW_TYPE, CBS_DROPDOWNLIST, {}, 22)),
            rc::FIELD(rc::LTEXT(IDC_STATIC, "Unit:"), rc::COMBOBOX(D::IDC_UNIT, CBS_DROPDOWNLIST, {}, 16)),
            rc::FIELD(rc::LTEXT(IDC_STATIC, "Lower limit:"),
                      rc::ROW({rc::EDITTEXT(D::IDC_LOWER), rc::PUSHBUTTON(D::IDC_DETECT_LOWER, "&Detect lower"),
                               rc::HIDDEN(rc::LTEXT(D::IDC_UNIT_LABEL1, "<milliseconds>"))})),
            rc::FIELD(rc::AUTORADIOBUTTON(D::IDC_UPPER_RADIO, "Upper limit:", WS_GROUP),
                      rc::ROW({rc::EDITTEXT(D::IDC_UPPER), rc::PUSHBUTTON(D::IDC_END_AS_UPPER, "&End as upper"),
                               rc::HIDDEN(rc::LTEXT(D::IDC_UNIT_LABEL2, "<milliseconds>"))})),
            rc::FIELD(rc::AUTORADIOBUTTON(D::IDC_FIXED_RADIO, "Fixed length:"), rc::EDITTEXT(D::IDC_FIXED)),
            rc::FIELD(rc::HIDDEN(rc::LTEXT(IDC_STATIC, "Y-min:")), rc::HIDDEN(rc::EDITTEXT(D::IDC_YMIN, WS_DISABLED))),
            rc::FIELD(rc::HIDDEN(rc::LTEXT(IDC_STATIC, "Y-max:")), rc::HIDDEN(rc::EDITTEXT(D::IDC_YMAX, WS_DISABLED))),
        }),
    }),
    rc::GROUPBOX("High-frequency window (short)", {
        rc::ROW({rc::AUTOCHECKBOX(D::IDC_ADAPTIVE, "Use short window, length [ms]:"), rc::EDITTEXT(D::IDC_ADAPTIVE_LENGTH)}),
        rc::ROW({rc::LTEXT(IDC_STATIC, "Transition range [Hz]:"), rc::EDITTEXT(D::IDC_ADAPTIVE_START),
                 rc::LTEXT(IDC_STATIC, " -"), rc::EDITTEXT(D::IDC_ADAPTIVE_END)}),
    }),
    rc::GROUPBOX("Active measurement", {rc::EDITTEXT(D::IDC_MEASUREMENT, ES_AUTOHSCROLL | ES_READONLY, 40)}),
    rc::GROUPBOX("When new measurement is set as active", {
        rc::ROW({rc::AUTOCHECKBOX(D::IDC_DETECT_START, "&Detect and set start of imp. res. as lower limit"),
                 rc::HIDDEN(rc::EDITTEXT(D::IDC_LOWER_SAMPLES))}),
        rc::ROW({rc::AUTOCHECKBOX(D::IDC_END_AS_UPPER_AUTO, "Se&t end as upper limit"),
                 rc::HIDDEN(rc::EDITTEXT(D::IDC_UPPER_SAMPLES))}),
    }),
    rc::GROUPBOX("Add to time window in Time Data plot type", {
        rc::ROW({rc::AUTOCHECKBOX(D::IDC_DISPLAY_TEXT, "Display text"),
                 rc::COMBOBOX(D::IDC_TEXT_INSIDE, CBS_DROPDOWNLIST, {"Outside", "Inside"}),
                 rc::LTEXT(IDC_STATIC, "window limits"), rc::STRETCH()}),
        rc::AUTOCHECKBOX(D::IDC_EARLY_REFLECTIONS, "Display picture for early reflections (if dB y-axis)"),
    }),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel"), rc::PUSHBUTTON(IDHELP, "&Help")}),
}));
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

// The unit combo is handled on focus loss as well as on selection change, so any typed limits are
// reformatted when the user leaves it. Both radios share one handler, which reads the button state
// rather than the message.
BEGIN_MESSAGE_MAP(CTimeWindowDlg, CDialog)
    ON_CBN_SELCHANGE(IDC_UNIT, OnUnitSelChange)
    ON_CBN_KILLFOCUS(IDC_UNIT, OnUnitSelChange)
    ON_BN_CLICKED(IDC_DETECT_LOWER, OnDetectLower)
    ON_BN_CLICKED(IDC_END_AS_UPPER, OnEndAsUpper)
    ON_BN_CLICKED(IDC_UPPER_RADIO, OnUpperLimitRadio)
    ON_BN_CLICKED(IDC_FIXED_RADIO, OnUpperLimitRadio)
    ON_BN_CLICKED(IDHELP, OnHelp)
END_MESSAGE_MAP()

CTimeWindowDlg::CTimeWindowDlg(TimeWindowSettings& window, const TimeWindowSource& source, int timeDataUnit,
                               double speedOfSound, bool referenceMode, CWnd* parent)
    : CDialog(IDD, parent),
      w_(window),
      limits_(window, source, timeDataUnit, speedOfSound),
      timeDataUnit_(timeDataUnit),
      referenceMode_(referenceMode)
{
}

void CTimeWindowDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_UNIT, m_comboUnit);
    DDX_Text(pDX, IDC_MEASUREMENT, w_.measurementName);
    DDX_Check(pDX, IDC_END_AS_UPPER_AUTO, m_bSetEndAsUpper);
    DDX_CBIndex(pDX, IDC_UNIT, m_nUnit);
    DDX_Text(pDX, IDC_UPPER, w_.upperLimit);
    DDX_Text(pDX, IDC_LOWER, w_.lowerLimit);
    DDX_CBIndex(pDX, IDC_WINDOW_TYPE, w_.windowType);
    DDX_Text(pDX, IDC_UPPER_SAMPLES, m_nUpperSampleShown);
    DDX_Text(pDX, IDC_LOWER_SAMPLES, m_nLowerSampleShown);
    DDX_Check(pDX, IDC_DETECT_START, m_bDetectStart);
    DDX_Check(pDX, IDC_DISPLAY_TEXT, m_bDisplayText);
    DDX_Check(pDX, IDC_EARLY_REFLECTIONS, m_bEarlyReflectionPicture);
    // The radio group maps to `useFixedSize`: 0 is the upper-limit radio and 1 is the fixed-length
    // radio. `OnInitDialog` clamps the value to this range beforehand.
    DDX_Radio(pDX, IDC_UPPER_RADIO, w_.useFixedSize);
    DDX_Text(pDX, IDC_FIXED, w_.fixedLength);
    DDX_CBIndex(pDX, IDC_TEXT_INSIDE, w_.textInside);
    DDX_Check(pDX, IDC_ADAPTIVE, m_bAdaptiveWin);
    DDX_Text(pDX, IDC_ADAPTIVE_LENGTH, w_.adaptiveWinLen);
    // These limits apply to the text of the short-window fields, which are kept as strings rather
    // than numbers.
    DDV_MaxChars(pDX, w_.adaptiveWinLen, 100);
    DDX_Text(pDX, IDC_ADAPTIVE_START, w_.adaptiveFreqStart);
    DDV_MaxChars(pDX, w_.adaptiveFreqStart, 20);
    DDX_Text(pDX, IDC_ADAPTIVE_END, w_.adaptiveFreqEnd);
    DDV_MaxChars(pDX, w_.adaptiveFreqEnd, 20);
    // On load, the exchange stops here. The flag copies and the unit conversion below run only
    // when the values are saved.
    if (!pDX->m_bSaveAndValidate)
        return;
    w_.setEndAsUpper = m_bSetEndAsUpper != 0;
    w_.detectStart = m_bDetectStart != 0;
    w_.displayText = m_bDisplayText != 0;
    w_.earlyReflectionPicture = m_bEarlyReflectionPicture != 0;
    w_.adaptiveWin = m_bAdaptiveWin != 0;
    // What the computations read is always in the time-data unit.
    limits_.ChangeTimeUnit(timeDataUnit_);
    // The negated test also catches a value that is not a number. For example, "0.005" gives
    // 0.005, which fails `>= 0.01`, so the field becomes "0.01".
    if (!(AfxAtof(w_.adaptiveWinLen) >= 0.01)) {
        AfxMessageBox("The short window length cannot be less than 0.01, and has been adjusted.");
        w_.adaptiveWinLen = "0.01";
    }
}

bool CTimeWindowDlg::OnInitDialog()
{
    // In reference mode only the caption changes; the fields still edit the record passed in.
    if (referenceMode_)
        SetWindowText(AfxLoadString(IDS_REFERENCE_CAPTION));
    // The stored values are in the time-data unit; a record still in another unit (a dialog left
    // in the middle of a change) is brought into it rather than read in the wrong unit.
    if (w_.valuesUnit != timeDataUnit_)
        limits_.ChangeTimeUnit(timeDataUnit_);
    // The unit list is filled from `TimeAxisUnits()` in table order, so the time-data unit doubles
    // as its combo index.
    m_nUnit = timeDataUnit_;
    w_.windowType = w_.ValidType();
    // Both values feed a two-entry combo or radio pair, so anything outside 0 to 1 is reset to the
    // first entry.
    if (w_.textInside < 0 || w_.textInside > 1)
        w_.textInside = 0;
    if (w_.useFixedSize < 0 || w_.useFixedSize > 1)
        w_.useFixedSize = 0;
    m_bSetEndAsUpper = w_.setEndAsUpper;
    m_bDetectStart = w_.detectStart;
    m_bDisplayText = w_.displayText;
    m_bEarlyReflectionPicture = w_.earlyReflectionPicture;
    m_bAdaptiveWin = w_.adaptiveWin;
    m_nLowerSampleShown = w_.windowLowerLimitSamples;
    m_nUpperSampleShown = w_.windowUpperLimitSamples;
    // This is kept for `OnCancel`, which restores it. It is taken after any conversion, so it is
    // in the time-data unit.
    m_dUpperAtOpen = w_.upperLimit;
    // Each entry's item data holds the unit's type, which `OnUnitSelChange` reads to detect the
    // samples unit.
    if (auto* unit = static_cast<CComboBox*>(GetDlgItem(IDC_UNIT)))
        for (const CAxisType& t : CAxisType::TimeAxisUnits())
            unit->SetItemData(unit->AddString(t.m_strName.c_str()), static_cast<std::uintptr_t>(t.m_nType));
    if (auto* type = static_cast<CComboBox*>(GetDlgItem(IDC_WINDOW_TYPE)))
        for (const char* name : kWindowTypeNames)
            type->AddString(name);
    // The lists are filled before the base call, so the combo indices exchanged there have entries
    // to select.
    CDialog::OnInitDialog();
    // This sets which edit is enabled from the loaded radio state. Through `OnUnitSelChange`, it
    // also formats the three limits and the hidden sample counts.
    OnUpperLimitRadio();
    UpdateUnitLabels();
    return true;
}

void CTimeWindowDlg::OnCancel()
{
    // A unit chosen in the dialog is undone: the values go back into the time-data unit, in which
    // they are read, and the upper limit as it was at the opening comes back.
    if (w_.valuesUnit != timeDataUnit_)
        limits_.ChangeTimeUnit(timeDataUnit_);
    // Only the upper limit is restored from the opening value.
    w_.upperLimit = m_dUpperAtOpen;
    CDialog::OnCancel();
}

// This reads the check state of the radio itself, not `useFixedSize`, so it is correct before the
// values are saved.
bool CTimeWindowDlg::DialogFixedMode() const { return IsDlgButtonChecked(IDC_UPPER_RADIO) == 0; }

void CTimeWindowDlg::ShowValue(int id, double value, bool samples)
{
    char text[64];
    // Samples are shown with no decimals and other units with three. For example, 12.3456 ms shows
    // as "12.346", and 511.6 samples shows as "512".
    std::snprintf(text, sizeof text, samples ? "%1.0lf" : "%1.3lf", value);
    SetDlgItemText(id, text);
}

void CTimeWindowDlg::UpdateUnitLabels()
{
    CString unit;
    if (CWnd* combo = GetDlgItem(IDC_UNIT))
        combo->GetWindowText(unit);
    SetDlgItemText(IDC_UNIT_LABEL1, unit.c_str());
    SetDlgItemText(IDC_UNIT_LABEL2, unit.c_str());
}

void CTimeWindowDlg::OnUnitSelChange()
{
    UpdateUnitLabels();
    // `GetCurSel` returns -1 when nothing is selected. The labels above are still refreshed, but
    // the values are left untouched.
    int newUnit = m_comboUnit.GetCurSel();
    if (newUnit < 0)
        return;
    // The edits are parsed before converting, so a limit typed but not yet saved is carried into
    // the new unit. Even with an unchanged unit, a typed "5" comes back as "5.000".
    CString text;
    GetDlgItemText(IDC_LOWER, text);
    w_.lowerLimit = AfxAtof(text);
    GetDlgItemText(IDC_UPPER, text);
    w_.upperLimit = AfxAtof(text);
    GetDlgItemText(IDC_FIXED, text);
    w_.fixedLength = AfxAtof(text);
    // The values typed so far are in the unit they were shown in.
    limits_.ChangeTimeUnit(newUnit);
    m_nUnit = newUnit;
    const bool samples = static_cast<int>(m_comboUnit.GetItemData(newUnit)) == CAxisType::SAMPLES;
    ShowValue(IDC_LOWER, w_.lowerLimit, samples);
    ShowValue(IDC_UPPER, w_.upperLimit, samples);
    ShowValue(IDC_FIXED, w_.fixedLength, samples);
    // The sample limits are recomputed from the lower limit in the new unit, then shown in the
    // hidden edits below.
    limits_.UpdateLimitsFromLower(newUnit, w_.lowerLimit);
    SetDlgItemText(IDC_LOWER_SAMPLES, CString::Formatted("%d", w_.windowLowerLimitSamples).c_str());
    SetDlgItemText(IDC_UPPER_SAMPLES, CString::Formatted("%d", w_.windowUpperLimitSamples).c_str());
}

void CTimeWindowDlg::OnUpperLimitRadio()
{
    const bool fixed = DialogFixedMode();
    GetDlgItem(IDC_UPPER)->EnableWindow(!fixed);
    GetDlgItem(IDC_END_AS_UPPER)->EnableWindow(!fixed);
    GetDlgItem(IDC_END_AS_UPPER_AUTO)->EnableWindow(!fixed);
    GetDlgItem(IDC_FIXED)->EnableWindow(fixed);
    // Runs the unit handler so the values and sample counts are re-read and re-shown after a mode
    // switch.
    OnUnitSelChange();
}

void CTimeWindowDlg::OnDetectLower()
{
    int start = 0;
    // Nothing changes when no finder is set or it reports no start.
    if (!m_findImpulseStart || !m_findImpulseStart(start))
        return;
    // Prefers the unit on screen and falls back to `m_nUnit` when the combo has no selection.
    const int unit = m_comboUnit.GetCurSel() >= 0 ? m_comboUnit.GetCurSel() : m_nUnit;
    limits_.SetLowerFromDetectedStart(start, unit);
    ShowValue(IDC_LOWER, w_.lowerLimit, false);
}

void CTimeWindowDlg::OnEndAsUpper()
{
    const int unit = m_comboUnit.GetCurSel() >= 0 ? m_comboUnit.GetCurSel() : m_nUnit;
    // When this returns false, the upper-limit edit keeps its text.
    if (limits_.SetEndAsUpperLimit(unit))
        ShowValue(IDC_UPPER, w_.upperLimit, false);
}

void CTimeWindowDlg::OnHelp() { ShowHelpTopic(kHelpTopic, this); }
