/*
 * Edits a CDataExportOptions record in place through a modal dialog. DoDataExchange puts the
 * record's flags, digit count and number format into the controls on load and reads them back on
 * save, together with the profile flag that decides whether the dialog opens before a copy.
 * OnInitDialog then shows or hides the Copy button and the multi-plot choices from the caller's
 * flags. The merge and precision handlers keep the dependent controls current while the user
 * edits. Copy sets m_bCopyRequested and then runs OnOK.
 */
#include "plotsettings/CCopyDataOptionsDlg.h"

#include "core/ui/ShowHelpTopic.h"
#include "framework/CDialogTemplate.h"
#include "platform/ProfileStore.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = CCopyDataOptionsDlg;
// The digits label has its own id because ShowPrecisionSample rewrites its text for the chosen
// format; the format combo is created empty and filled in DoDataExchange.
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Copy Data Options", {
    rc::AUTOCHECKBOX(D::IDC_INCLUDE_HEADER, "Include header"),
    rc::AUTOCHECKBOX(D::IDC_ALL_WINDOWS, "Export data in all plots"),
    rc::AUTOCHECKBOX(D::IDC_MERGE, "Merge data in all plots"),
    rc::AUTOCHECKBOX(D::IDC_MULTIPLE_X, "Individual vertical axis for each dataset"),
    rc::GROUPBOX("Precision", {
        rc::FORM({rc::FIELD(rc::LTEXT(IDC_STATIC, "Format:"), rc::COMBOBOX(D::IDC_FORMAT, CBS_DROPDOWNLIST)),
                  rc::FIELD(rc::LTEXT(D::IDC_DIGITS_LABEL, "# of significant digits:"), rc::EDITTEXT(D::IDC_DIGITS))}),
        rc::LTEXT(D::IDC_SAMPLE, "Sample: "),
    }),
    rc::AUTOCHECKBOX(D::IDC_SHOW_BEFORE_COPY, "Open this dialog when copying data to clipboard"),
    rc::BUTTONS({rc::PUSHBUTTON(D::IDC_COPY, "&Copy"), rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel"),
                 rc::PUSHBUTTON(IDHELP, "&Help")}),
}));
// Fixed value that ShowPrecisionSample formats to preview the chosen format and digit count.
const double kSampleValue = 3.141592653589793;
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

// A format selection and every edit of the digit text both refresh the sample, so the preview
// follows each keystroke.
BEGIN_MESSAGE_MAP(CCopyDataOptionsDlg, CDialog)
    ON_BN_CLICKED(IDC_ALL_WINDOWS, ApplyMergeRule)
    ON_CBN_SELCHANGE(IDC_FORMAT, ShowPrecisionSample)
    ON_EN_CHANGE(IDC_DIGITS, ShowPrecisionSample)
    ON_BN_CLICKED(IDC_COPY, OnCopy)
    ON_BN_CLICKED(IDHELP, OnHelp)
END_MESSAGE_MAP()

CCopyDataOptionsDlg::CCopyDataOptionsDlg(CDataExportOptions* options, CWnd* parent) : CDialog(IDD, parent), m_pOptions(options) {}

void CCopyDataOptionsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    ProfileStore& profile = ProfileStore::instance();
    // Read before DDX_Check so the checkbox shows the stored value, or 1 when the profile has
    // none; the flag lives in the profile, not in the options record.
    if (!pDX->m_bSaveAndValidate)
        m_bShowBeforeCopy = profile.GetProfileInt("Tavelo", "Show options before copy", 1);
    DDX_Control(pDX, IDC_FORMAT, m_comboFormat);
    DDX_Check(pDX, IDC_SHOW_BEFORE_COPY, m_bShowBeforeCopy);
    // m_pOptions is dereferenced without a check, so the caller must pass a valid record.
    CDataExportOptions& o = *m_pOptions;
    if (!pDX->m_bSaveAndValidate) {
        CheckDlgButton(IDC_INCLUDE_HEADER, o.includeHeader);
        CheckDlgButton(IDC_ALL_WINDOWS, o.exportAllWindows);
        CheckDlgButton(IDC_MULTIPLE_X, o.multipleXAxis);
        CheckDlgButton(IDC_MERGE, o.mergeWindows);
        SetDlgItemText(IDC_DIGITS, CString::Formatted("%d", o.digits).c_str());
        // Emptied first so a repeated load does not duplicate entries; numberFormat is used
        // directly as the list index, 0 Automatic, 1 Fixed, 2 Scientific.
        m_comboFormat.ResetContent();
        for (const char* f : {"Automatic", "Fixed", "Scientific"})
            m_comboFormat.AddString(f);
        m_comboFormat.SetCurSel(o.numberFormat);
    } else {
        // "== 1" counts only the checked state as true.
        o.includeHeader = IsDlgButtonChecked(IDC_INCLUDE_HEADER) == 1;
        o.exportAllWindows = IsDlgButtonChecked(IDC_ALL_WINDOWS) == 1;
        o.multipleXAxis = IsDlgButtonChecked(IDC_MULTIPLE_X) == 1;
        o.mergeWindows = IsDlgButtonChecked(IDC_MERGE) == 1;
        CString digits;
        GetDlgItemText(IDC_DIGITS, digits);
        o.digits = CDataExportOptions::DigitsFromText(digits);
        // With no selection this stores the combo's no-selection index unchanged, although
        // ShowPrecisionSample treats that case as format 0.
        o.numberFormat = m_comboFormat.GetCurSel();
        // Written only on the save path, so the stored flag changes only when the data is saved
        // back.
        profile.WriteProfileInt("Tavelo", "Show options before copy", m_bShowBeforeCopy);
    }
}

bool CCopyDataOptionsDlg::OnInitDialog()
{
    // The base call runs the load exchange, so the checkboxes and format list are filled before
    // ApplyMergeRule and ShowPrecisionSample read them.
    CDialog::OnInitDialog();
    if (CWnd* w = GetDlgItem(IDC_COPY))
        w->ShowWindow(m_bShowCopyButton ? SW_SHOW : SW_HIDE);
    ApplyMergeRule();
    // With one plot, "all plots" and "merge" mean nothing, so both are hidden.
    for (int id : {IDC_ALL_WINDOWS, IDC_MERGE})
        if (CWnd* w = GetDlgItem(id))
            w->ShowWindow(m_bSinglePlot ? SW_HIDE : SW_SHOW);
    ShowPrecisionSample();
    return true;
}

void CCopyDataOptionsDlg::ApplyMergeRule()
{
    // For example, "all windows" ticked with m_bSinglePlot false enables Merge; the box keeps its
    // checked state while greyed and is still saved.
    if (CWnd* w = GetDlgItem(IDC_MERGE))
        w->EnableWindow(IsDlgButtonChecked(IDC_ALL_WINDOWS) == 1 && !m_bSinglePlot);
}

void CCopyDataOptionsDlg::ShowPrecisionSample()
{
    CString digits;
    GetDlgItemText(IDC_DIGITS, digits);
    // A missing selection falls back to format 0.
    const int format = m_comboFormat.GetCurSel() < 0 ? 0 : m_comboFormat.GetCurSel();
    SetDlgItemText(IDC_SAMPLE,
                   CDataExportOptions::PrecisionSample(kSampleValue, CDataExportOptions::DigitsFromText(digits), format).c_str());
    SetDlgItemText(IDC_DIGITS_LABEL, CDataExportOptions::DigitsLabel(format));
}

void CCopyDataOptionsDlg::OnCopy()
{
    // Set before OnOK so the caller can tell Copy from OK after the dialog closes.
    m_bCopyRequested = true;
    OnOK();
}

void CCopyDataOptionsDlg::OnHelp() { ShowHelpTopic(kHelpTopic, this); }
