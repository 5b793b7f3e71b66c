/*
 * Dialog that picks which of the 21 room-acoustic parameters the plot shows and how each point is
 * marked with its effective decay range. A static registrar object registers its layout as a
 * template under IDD. DoDataExchange moves the public members to and from the controls, and the
 * message map routes the buttons and the mark checkbox. ApplyEnabling ties the plot-layout
 * controls to the view's truncation settings and runs again after anything that can change them.
 * The time-limits button opens one of two other dialogs through the view, chosen by the parameter
 * selected at that moment.
 */
#include "rat/ui/CRoomAcousticsPlotSettingsDlg.h"

#include "core/ui/ShowHelpTopic.h"
#include "framework/AfxMessageRecords.h"
#include "framework/CComboBox.h"
#include "framework/CDialogTemplate.h"
#include "framework/CListBox.h"
#include "view/CTaveloView.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = CRoomAcousticsPlotSettingsDlg;

// The IDC_PLOT_LAYOUT id on the second group box lets ApplyEnabling enable or disable the box
// itself together with its checkboxes.
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Room Acoustics Plot Settings", {
    rc::ROW({
        rc::COLUMN({
            rc::GROUPBOX("Calculation settings", {
                rc::LTEXT(IDC_STATIC, "Type:"),
                rc::LISTBOX(D::IDC_TYPE, 0, 34),
                rc::ROW({rc::PUSHBUTTON(D::IDC_CALCULATION_OPTIONS, "&Calculation Options..."),
                         rc::PUSHBUTTON(D::IDC_TIME_LIMITS, "Time &limits and settings...")}),
            }),
        }),
        rc::COLUMN({
            rc::GROUPBOX("Plot layout", {
                rc::AUTOCHECKBOX(D::IDC_DISPLAY_MARK, "&Display mark above each data point"),
                rc::AUTOCHECKBOX(D::IDC_DISPLAY_SNR, "&Set mark to 'edr' (effective decay range)"),
                rc::AUTOCHECKBOX(D::IDC_SNR_TRANSPARENT, "&Transparent mark"),
                rc::ROW({rc::AUTOCHECKBOX(D::IDC_DONT_PLOT, "&Do not plot point if 'edr' is lower than [dB]:"),
                         rc::EDITTEXT(D::IDC_DONT_PLOT_LIMIT, ES_AUTOHSCROLL, 6)}),
                rc::AUTOCHECKBOX(D::IDC_OCTAVE_LABELS, "&Octave band values in lower axis labels"),
            }, D::IDC_PLOT_LAYOUT),
            rc::STRETCH(),
        }),
    }),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel"), rc::PUSHBUTTON(IDHELP, "Help")}),
}));

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

// Index order matters: the list shows these in order, so m_nPlotType indexes this array, and
// OnTimeLimits treats every index from kFirstSpeechParameter (15, the MTI entry) onward as a
// speech parameter.
const char* const CRoomAcousticsPlotSettingsDlg::kParameterNames[21] = {
    "Initial Time Delay",
    "RT-60 Reverberation time (T30)",
    "RT-60 Early decay time (EDT)",
    "RT-60 User defined reverb time",
    "Centre time (Tc)",
    "Clarity (C)",
    "Definition (D)",
    "Strength (G)",
    "Late lateral strength (LG)",
    "Lateral fraction (LF)",
    "Lateral fraction cosine (LFC)",
    "IACC total",
    "IACC early",
    "IACC late",
    "Support (ST1)",
    "Modulation Transfer Index (MTI)",
    "Speech Transmission Index (STI)",
    "STIr Female",
    "STIr Male",
    "Rapid Speech Transmission Index (RASTI)",
    "%ALcons (STI-based)",
};

BEGIN_MESSAGE_MAP(CRoomAcousticsPlotSettingsDlg, CDialog)
    ON_BN_CLICKED(IDC_CALCULATION_OPTIONS, OnCalculationOptions)
    ON_BN_CLICKED(IDC_TIME_LIMITS, OnTimeLimits)
    ON_BN_CLICKED(IDC_DISPLAY_MARK, ApplyEnabling)
    ON_BN_CLICKED(IDHELP, OnHelp)
END_MESSAGE_MAP()

CRoomAcousticsPlotSettingsDlg::CRoomAcousticsPlotSettingsDlg(CTaveloView* view) : CDialog(IDD, view), m_pView(view) {}

void CRoomAcousticsPlotSettingsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_DISPLAY_SNR, m_bDisplaySNR);
    DDX_LBIndex(pDX, IDC_TYPE, m_nPlotType);
    DDX_Check(pDX, IDC_SNR_TRANSPARENT, m_bDisplaySNRTransparent);
    DDX_Text(pDX, IDC_DONT_PLOT_LIMIT, m_dDontPlotSNRLimit);
    DDX_Check(pDX, IDC_DONT_PLOT, m_bDontPlot);
    DDX_Check(pDX, IDC_DISPLAY_MARK, m_bDisplayMark);
    DDX_Check(pDX, IDC_OCTAVE_LABELS, m_bOctaveLabels);
}

bool CRoomAcousticsPlotSettingsDlg::OnInitDialog()
{
    // The list is refilled and the index clamped before the base initialization runs, so that step
    // already sees all 21 entries and an index naming one of them; a stored 25, for example,
    // becomes 1, the T30 entry.
    if (auto* list = static_cast<CListBox*>(GetDlgItem(IDC_TYPE))) {
        list->ResetContent();
        for (const char* name : kParameterNames)
            list->AddString(name);
    }
    // An index read from elsewhere that names no parameter shows the default.
    if (m_nPlotType < 0 || m_nPlotType >= 21)
        m_nPlotType = 1;
    CDialog::OnInitDialog();
    ApplyEnabling();
    return true;
}

// The decay-range marks exist only when the computation truncates the decay and compensates
// for it: without that there is no effective decay range to show.
void CRoomAcousticsPlotSettingsDlg::ApplyEnabling()
{
    // Without a view there are no calculation options to read, so truncation stays false and every
    // plot-layout control ends up disabled.
    bool truncation = false;
    if (m_pView) {
        const CalculationOptions& c = m_pView->m_settings.calculation;
        truncation = c.autoTruncation && c.truncationCompensation;
    }
    if (CWnd* group = GetDlgItem(IDC_PLOT_LAYOUT))
        group->EnableWindow(truncation);
    for (int id : {IDC_DISPLAY_MARK, IDC_DONT_PLOT, IDC_DONT_PLOT_LIMIT, IDC_OCTAVE_LABELS})
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(truncation);
    // The two mark-style checkboxes need the box ticked on screen right now; m_bDisplayMark is not
    // consulted, because only a data exchange refreshes it from the control.
    const bool mark = truncation && IsDlgButtonChecked(IDC_DISPLAY_MARK);
    for (int id : {IDC_DISPLAY_SNR, IDC_SNR_TRANSPARENT})
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(mark);
}

void CRoomAcousticsPlotSettingsDlg::OnCalculationOptions()
{
    if (m_pView)
        m_pView->RunDialog(kCalculationOptionsTemplate, kCalculationOptionsFromPlotSettings);
    // The calculation options dialog may have changed the view's truncation settings, so enabling
    // is recomputed after it closes, even when it was cancelled or there is no view.
    ApplyEnabling();
}

void CRoomAcousticsPlotSettingsDlg::OnTimeLimits()
{
    if (!m_pView)
        return;
    int index = m_nPlotType;
    // The live list selection is used because m_nPlotType is refreshed from the list only by
    // DoDataExchange; the member is the fallback only if the list control is missing.
    if (auto* list = static_cast<CListBox*>(GetDlgItem(IDC_TYPE)))
        index = list->GetCurSel();
    // Index 1 (T30), for example, opens the user-defined settings for their times only, while
    // index 16 (STI) opens the speech settings; any index below 15, including a negative one,
    // takes the first branch. Only an accepted speech dialog leads to CheckSetupModified.
    if (index < kFirstSpeechParameter)
        m_pView->RunDialog(kUserDefinedTemplate, kUserDefinedTimesOnly);
    else if (m_pView->RunDialog(kSpeechTemplate) == IDOK)
        m_pView->CheckSetupModified();
}

void CRoomAcousticsPlotSettingsDlg::OnHelp() { ShowHelpTopic(kHelpTopic, this); }
