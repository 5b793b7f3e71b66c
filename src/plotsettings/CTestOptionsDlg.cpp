/*
 * Holds the limit-test options as check and list-index fields. DoDataExchange exchanges them with
 * the controls. The curve-styles and set-reference buttons call the functions the caller stores in
 * onCurveStyles and onSetReference.
 */
#include "plotsettings/CTestOptionsDlg.h"

#include "core/ui/ShowHelpTopic.h"
#include "framework/CDialogTemplate.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = CTestOptionsDlg;
// The interpolation list has two entries, so m_nInterpolation is 0 for straight lines and 1 for
// spline.
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Test Options", {
    rc::GROUPBOX("Notify user of test result", {
        rc::AUTOCHECKBOX(D::IDC_SHOW_PASS_FAIL, "Display Passed/Failed in plot"),
        rc::AUTOCHECKBOX(D::IDC_MESSAGE_BOX, "&Display error MessageBox if overall test has failed"),
        rc::AUTOCHECKBOX(D::IDC_BACKGROUND, "Change background color in plot if test fails"),
        rc::AUTOCHECKBOX(D::IDC_LOG_ERRORS, "&Include error messages in log-file (not yet implemented)"),
    }),
    rc::GROUPBOX("Generate limit curves", {
        rc::AUTOCHECKBOX(D::IDC_TOLERANCES, "Tolerances (adjust limit curves to reference measurement)"),
        rc::PUSHBUTTON(D::IDC_SET_REFERENCE, "&Set active measurement as reference"),
    }),
    rc::GROUPBOX("Plotting of limit and error curves", {
        rc::FORM({rc::FIELD(rc::LTEXT(IDC_STATIC, "Limit curve line interpolation:"),
                            rc::COMBOBOX(D::IDC_INTERPOLATION, CBS_DROPDOWNLIST, {"Straight line (fast)", "Spline (slow)"}))}),
        rc::AUTOCHECKBOX(D::IDC_PLOT_LIMITS, "&Plot limit curves"),
        rc::AUTOCHECKBOX(D::IDC_EMPHASISE, "&Emphasise error part of curve"),
        rc::PUSHBUTTON(D::IDC_CURVE_STYLES, "Curve styles and Colors..."),
    }),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel"), rc::PUSHBUTTON(IDHELP, "&Help")}),
}));
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

// Only the two action buttons and Help need handlers; the check boxes and the list are read by
// DoDataExchange.
BEGIN_MESSAGE_MAP(CTestOptionsDlg, CDialog)
    ON_BN_CLICKED(IDC_CURVE_STYLES, OnCurveStyles)
    ON_BN_CLICKED(IDC_SET_REFERENCE, OnSetReference)
    ON_BN_CLICKED(IDHELP, OnHelp)
END_MESSAGE_MAP()

CTestOptionsDlg::CTestOptionsDlg(CWnd* parent) : CDialog(IDD, parent) {}

void CTestOptionsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // Each check box is exchanged as 0 or 1 in its int field.
    DDX_Check(pDX, IDC_SHOW_PASS_FAIL, m_bShowPassFail);
    DDX_Check(pDX, IDC_MESSAGE_BOX, m_bMessageBox);
    DDX_Check(pDX, IDC_BACKGROUND, m_bBackground);
    DDX_CBIndex(pDX, IDC_INTERPOLATION, m_nInterpolation);
    DDX_Check(pDX, IDC_PLOT_LIMITS, m_bPlotLimits);
    DDX_Check(pDX, IDC_LOG_ERRORS, m_bLogErrors);
    DDX_Check(pDX, IDC_EMPHASISE, m_bEmphasise);
    DDX_Check(pDX, IDC_TOLERANCES, m_bTolerances);
}

void CTestOptionsDlg::OnCurveStyles()
{
    // If the caller has not set the function, the button does nothing.
    if (onCurveStyles)
        onCurveStyles();
}

void CTestOptionsDlg::OnSetReference()
{
    // Same rule: with no function set, the click is ignored.
    if (onSetReference)
        onSetReference();
}

// Opens the fixed help topic, with this dialog as the owner.
void CTestOptionsDlg::OnHelp() { ShowHelpTopic(kHelpTopic, this); }
