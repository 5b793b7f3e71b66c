/*
 * Runs the "Sweep" property page of the sine sweep. DoDataExchange moves the sweep type, length,
 * counts and option checkboxes to and from v.sweep. Edits to the length or the counts recompute
 * the read-only silence, cycle and total duration labels through SweepDurations at the sheet's
 * sampling rate. ComputeSequenceLength reads the live controls while the page is open and v.sweep
 * otherwise, so the sheet can ask for the sequence length even while the page is closed. Export to
 * WAV is handed to the sheet.
 */
#include "setups/CMeasSweptSine.h"


#include "engine/InitMeasurement.h"
#include "framework/CComboBox.h"
#include "framework/CDialogTemplate.h"
#include "framework/MessageMap.h"
#include "setups/CMeasSheet.h"
#include "setups/ComboEditText.h"

namespace {
namespace TAVELO_UNITY_ID {
using S = CMeasSweptSine;

// Silence, cycle and total are plain labels written by UpdateDurations and UpdateTotalDuration;
// they are not exchanged.
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(S::IDD, "Sweep", {
    rc::FORM({
        rc::FIELD(rc::LTEXT(IDC_STATIC, "Sweep type:"),
                  rc::COMBOBOX(S::IDC_TYPE, CBS_DROPDOWNLIST, {"Linear (white spectrum)", "Exponential (pink spectrum)"}, 24)),
        rc::FIELD(rc::LTEXT(IDC_STATIC, "Sweep duration  [s]:"), rc::ROW({rc::EDITTEXT(S::IDC_LENGTH, ES_AUTOHSCROLL, 10), rc::STRETCH()})),
        rc::FIELD(rc::LTEXT(IDC_STATIC, "+ Silence duration [s]:"), rc::LTEXT(S::IDC_SILENCE, "")),
        rc::FIELD(rc::LTEXT(IDC_STATIC, "= Cycle duration    [s]:"), rc::LTEXT(S::IDC_CYCLE, "")),
        rc::FIELD(rc::LTEXT(IDC_STATIC, "No. of pre-send cycles:"),
                  rc::ROW({rc::COMBOBOX(S::IDC_PRESENDS, CBS_DROPDOWN, {"0", "1"}, 10), rc::STRETCH()})),
        rc::FIELD(rc::LTEXT(IDC_STATIC, "No. of meas. cycles:"),
                  rc::ROW({rc::COMBOBOX(S::IDC_AVERAGES, CBS_DROPDOWN, CMeasPage::PowersOfTwo(1024), 10), rc::STRETCH()})),
        rc::FIELD(rc::LTEXT(IDC_STATIC, "Total duration   [s]:"), rc::LTEXT(S::IDC_TOTAL, "")),
    }),
    rc::GROUPBOX("", {
        rc::ROW({rc::AUTOCHECKBOX(S::IDC_SPECIFY_IMP, "&Limit length of measured impulse response [s]:"),
                 rc::EDITTEXT(S::IDC_IMP_LENGTH, ES_AUTOHSCROLL, 8), rc::STRETCH()}),
        rc::AUTOCHECKBOX(S::IDC_FADE, "&Fade in start and end of sweep (off as default)"),
        rc::AUTOCHECKBOX(S::IDC_INVERT, "&Invert sweep, HF to LF (off as default)"),
        rc::AUTOCHECKBOX(S::IDC_REMOVE_HARMONICS, "Remove harmonics (problematic for noisefloor)"),
        rc::AUTOCHECKBOX(S::IDC_FILTER, "F&ilter out low freq. to avoid noise blow-up"),
        rc::AUTOCHECKBOX(S::IDC_RESAMPLE, "&Resample if sweep stops at low frequency (default checked)"),
        rc::BUTTONS({rc::PUSHBUTTON(S::IDC_EXPORT, "&Export to WAV")}),
    }, CMeasPage::IDC_MORE_PART),
    CMeasPage::DontOpenCheck("&Don't open this dialog"),
    CMeasPage::PageButtons(),
}, DS_CHILD));

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

// A typed count updates the total directly, while a picked count goes through OnCountSelected,
// which first copies the selection into the edit.
BEGIN_MESSAGE_MAP(CMeasSweptSine, CMeasPage)
    ON_EN_CHANGE(IDC_LENGTH, UpdateDurations)
    ON_CBN_EDITCHANGE(IDC_PRESENDS, UpdateTotalDuration)
    ON_CBN_EDITCHANGE(IDC_AVERAGES, UpdateTotalDuration)
    ON_CBN_SELCHANGE(IDC_PRESENDS, OnCountSelected)
    ON_CBN_SELCHANGE(IDC_AVERAGES, OnCountSelected)
    ON_BN_CLICKED(IDC_EXPORT, OnExport)
END_MESSAGE_MAP()

CMeasSweptSine::CMeasSweptSine(CMeasSheet* sheet, MeasSheetValues* values) : CMeasPage(IDD, "Sweep", sheet, values) {}

void CMeasSweptSine::DoDataExchange(CDataExchange* pDX)
{
    CMeasPage::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_TYPE, v.sweep.type);
    DDX_Text(pDX, IDC_LENGTH, v.sweep.sweepLenInSec);
    // Sweep length is accepted only within 0 to 100 s.
    DDV_MinMaxDouble(pDX, v.sweep.sweepLenInSec, 0.0, 100.0);
    DDX_Text(pDX, IDC_IMP_LENGTH, v.sweep.impResLenInSec);
    DDX_Check(pDX, IDC_SPECIFY_IMP, v.sweep.specifyImpLen);
    DDX_Check(pDX, IDC_FADE, v.sweep.fade);
    DDX_Check(pDX, IDC_REMOVE_HARMONICS, v.sweep.removeHarmonics);
    DDX_CBEditText(pDX, IDC_PRESENDS, v.sweep.strPreSends);
    DDV_MaxChars(pDX, v.sweep.strPreSends, 100);
    DDX_CBEditText(pDX, IDC_AVERAGES, v.sweep.strAvgNo);
    DDV_MaxChars(pDX, v.sweep.strAvgNo, 100);
    DDX_Check(pDX, IDC_FILTER, v.sweep.filter);
    DDX_Check(pDX, IDC_RESAMPLE, v.sweep.resample);
    DDX_Check(pDX, IDC_INVERT, v.sweep.invert);
}

bool CMeasSweptSine::OnInitDialog()
{
    CMeasPage::OnInitDialog();
    m_pMeasSheet->m_pageLevels.UpdateOutputLevel();
    // Fills the duration labels once the controls hold the stored values.
    UpdateDurations();
    return true;
}

bool CMeasSweptSine::OnSetActive()
{
    m_pMeasSheet->SetActiveIndexMember();
    return CMeasPage::OnSetActive();
}

// Also depends on the sheet's last run excitation, the general page's end frequency and the stored
// resampling margin. The margin is always read from v.sweep, even while the page is open.
SweepLength CMeasSweptSine::ComputeSequenceLength() const
{
    const double t = m_hWnd ? ItemNumber(IDC_LENGTH) : v.sweep.sweepLenInSec;
    const bool resample = m_hWnd ? IsDlgButtonChecked(IDC_RESAMPLE) != 0 : v.sweep.resample;
    return ComputeSweepSequenceLength(m_pMeasSheet->GetSamplingRate(), t, resample, m_pMeasSheet->m_nLastRunExcitation,
                                      m_pMeasSheet->m_pageGeneral.GetEndFrequency(), v.sweep.resamplingMargin);
}

void CMeasSweptSine::UpdateTotalDuration()
{
    if (!m_hWnd)
        return;
    // The total needs the pre-send and measurement counts and the sync sequence; "-" is shown when
    // SweepDurations reports the inputs invalid.
    const SheetDurations d = SweepDurations(m_pMeasSheet->GetSamplingRate(), ItemNumber(IDC_LENGTH),
                                            ItemNumber(IDC_PRESENDS), ItemNumber(IDC_AVERAGES),
                                            GetSyncSequenceDuration());
    SetDlgItemText(IDC_TOTAL, d.valid ? CString::Formatted("%.2f", d.total) : CString("-"));
}

void CMeasSweptSine::UpdateDurations()
{
    if (!m_hWnd)
        return;
    // The length also drives the total, so both are refreshed. Silence and cycle do not depend on
    // the counts, hence the zeros below.
    UpdateTotalDuration();
    const SheetDurations d = SweepDurations(m_pMeasSheet->GetSamplingRate(), ItemNumber(IDC_LENGTH), 0, 0, 0);
    SetDlgItemText(IDC_SILENCE, d.valid ? CString::Formatted("%1.2f", d.silence) : CString("-"));
    SetDlgItemText(IDC_CYCLE, d.valid ? CString::Formatted("%1.2f", d.cycle) : CString("-"));
}

// Both combos are copied because either one may have triggered the call.
void CMeasSweptSine::OnCountSelected()
{
    CopyComboSelectionToEdit(IDC_PRESENDS, this);
    CopyComboSelectionToEdit(IDC_AVERAGES, this);
    UpdateTotalDuration();
}

void CMeasSweptSine::OnExport() { m_pMeasSheet->ExportSweepToWav(); }
