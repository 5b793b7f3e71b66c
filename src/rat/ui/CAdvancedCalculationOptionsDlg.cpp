/*
 * Builds the dialog that sets how the start and end of an impulse response are found, from a
 * template registered when the program's static objects are built. DoDataExchange moves the option
 * values between the member fields and the controls. ApplyEnabling then greys the controls that
 * the current choices make meaningless: once after the initial exchange, and again after each
 * click on a governing checkbox or change of the start combo. Help opens the dialog's own topic.
 */
#include "rat/ui/CAdvancedCalculationOptionsDlg.h"

#include "core/ui/ShowHelpTopic.h"
#include "framework/CDialogTemplate.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = CAdvancedCalculationOptionsDlg;
// The start combo's order fixes m_nStart: index 0 is the automatic start, index 1 the time
// window's lower limit, and ApplyEnabling tests for index 0.
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Advanced Calculation Options", {
    rc::GROUPBOX("Start of impulse response", {
        rc::COMBOBOX(D::IDC_START, CBS_DROPDOWNLIST,
                     {"Automatic specification (recommended)", "Manual using Time window Lower limit"}),
        rc::ROW({rc::AUTOCHECKBOX(D::IDC_IGNORE_FIRST, "&Ignore first part [samples]:"),
                 rc::EDITTEXT(D::IDC_IGNORE_SAMPLES, ES_AUTOHSCROLL, 12)}),
        rc::ROW({rc::AUTOCHECKBOX(D::IDC_SEARCH_ABOVE, "&Search only above level [dB]:"),
                 rc::EDITTEXT(D::IDC_SEARCH_LEVEL, ES_AUTOHSCROLL, 12)}),
    }),
    rc::GROUPBOX("End of impulse response", {
        rc::AUTOCHECKBOX(D::IDC_AUTO_TRUNCATION, "&Automatic truncation (recommended)"),
        rc::AUTOCHECKBOX(D::IDC_COMPENSATION, "&Truncation compensation (recommended)"),
        rc::FORM({rc::FIELD(rc::LTEXT(IDC_STATIC, "Noise floor margin [dB]:"),
                            rc::EDITTEXT(D::IDC_NOISE_MARGIN, ES_AUTOHSCROLL, 12))}),
        rc::AUTOCHECKBOX(D::IDC_LIMIT_UPPER, "&Limit using Time Window upper limit"),
    }),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel"), rc::PUSHBUTTON(IDHELP, "Help")}),
}));
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

// Every control whose state governs another's enabling is routed to ApplyEnabling, so the greying
// follows each click at once.
BEGIN_MESSAGE_MAP(CAdvancedCalculationOptionsDlg, CDialog)
    ON_BN_CLICKED(IDC_AUTO_TRUNCATION, ApplyEnabling)
    ON_BN_CLICKED(IDC_IGNORE_FIRST, ApplyEnabling)
    ON_BN_CLICKED(IDC_SEARCH_ABOVE, ApplyEnabling)
    ON_CBN_SELCHANGE(IDC_START, ApplyEnabling)
    ON_BN_CLICKED(IDHELP, OnHelp)
END_MESSAGE_MAP()

CAdvancedCalculationOptionsDlg::CAdvancedCalculationOptionsDlg(CWnd* parent) : CDialog(IDD, parent) {}

void CAdvancedCalculationOptionsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // m_comboStart must be bound here because ApplyEnabling reads its selection directly instead
    // of through m_nStart.
    DDX_Control(pDX, IDC_START, m_comboStart);
    DDX_Control(pDX, IDC_IGNORE_SAMPLES, m_editIgnoreSamples);
    DDX_Text(pDX, IDC_NOISE_MARGIN, m_strNoiseMargin);
    DDX_Check(pDX, IDC_AUTO_TRUNCATION, m_bAutoTruncation);
    DDX_Check(pDX, IDC_LIMIT_UPPER, m_bLimitUsingUpperTimeWinLimit);
    DDX_Check(pDX, IDC_COMPENSATION, m_bTruncationCompensation);
    DDX_CBIndex(pDX, IDC_START, m_nStart);
    DDX_Check(pDX, IDC_IGNORE_FIRST, m_bIgnoreFirst);
    DDX_Text(pDX, IDC_IGNORE_SAMPLES, m_strIgnoreSamples);
    // Limits the sample count to ten characters.
    DDV_MaxChars(pDX, m_strIgnoreSamples, 10);
    DDX_Text(pDX, IDC_SEARCH_LEVEL, m_strSearchLevel);
    DDX_Check(pDX, IDC_SEARCH_ABOVE, m_bSearchAbove);
}

bool CAdvancedCalculationOptionsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Runs after the base class, whose data exchange binds m_comboStart and sets the checkboxes
    // from the fields; earlier, the enabling would reflect the template's defaults.
    ApplyEnabling();
    return true;
}

// The compensation and the margin belong to the automatic truncation; the refinements of the
// start search mean nothing when the start is the time window's lower limit.
void CAdvancedCalculationOptionsDlg::ApplyEnabling()
{
    // IsDlgButtonChecked returns 1 only for a ticked box, so any other state counts as unticked.
    const auto checked = [this](int id) { return IsDlgButtonChecked(id) == 1; };
    const auto enable = [this](int id, bool on) {
        // A control the template lacks is skipped rather than dereferenced.
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(on);
    };
    const bool truncation = checked(IDC_AUTO_TRUNCATION);
    enable(IDC_COMPENSATION, truncation);
    enable(IDC_NOISE_MARGIN, truncation);
    const bool automatic = m_comboStart.GetCurSel() == 0;
    enable(IDC_IGNORE_FIRST, automatic);
    enable(IDC_SEARCH_ABOVE, automatic);
    // With the start on the lower limit (selection 1), the sample edit is greyed even when its box
    // stays ticked; the tick and the text are kept for a later switch back.
    enable(IDC_IGNORE_SAMPLES, automatic && checked(IDC_IGNORE_FIRST));
    enable(IDC_SEARCH_LEVEL, automatic && checked(IDC_SEARCH_ABOVE));
}

void CAdvancedCalculationOptionsDlg::OnHelp() { ShowHelpTopic(kHelpTopic, this); }
