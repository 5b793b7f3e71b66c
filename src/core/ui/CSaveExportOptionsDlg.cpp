/*
 * Extends the save-file dialog with an export-options child template whose controls mirror
 * m_options. OnInitDialog copies m_options into the check boxes, the digits field and the format
 * list, hides the all-plots choices for a single plot, and applies the Merge rule and the sample
 * once. After that, clicks, format changes and digit edits keep the Merge box's state and the
 * sample text current. OnFileNameOK copies the controls back into m_options, so the caller sets
 * m_options and m_bSinglePlot before the dialog runs and reads m_options afterwards.
 */
#include "core/ui/CSaveExportOptionsDlg.h"

#include "framework/CComboBox.h"
#include "framework/CDialogTemplate.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = CSaveExportOptionsDlg;
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "", {
    rc::ROW({rc::COLUMN({rc::AUTOCHECKBOX(D::IDC_INCLUDE_HEADER, "Include header"),
                         rc::AUTOCHECKBOX(D::IDC_MULTIPLE_X, "Individual vertical axis for each dataset"),
                         rc::AUTOCHECKBOX(D::IDC_ALL_WINDOWS, "Export data in all plots"),
                         rc::AUTOCHECKBOX(D::IDC_MERGE, "Merge data in all plots")}),
             rc::COLUMN({rc::FORM({rc::FIELD(rc::LTEXT(IDC_STATIC, "Format:"), rc::COMBOBOX(D::IDC_FORMAT, CBS_DROPDOWNLIST)),
                                   rc::FIELD(rc::LTEXT(D::IDC_DIGITS_LABEL, "# of significant digits:"),
                                             rc::EDITTEXT(D::IDC_DIGITS))}),
                         rc::LTEXT(D::IDC_SAMPLE, "Sample: ")})}),
}, DS_CHILD));
// The sample shows pi, scaled by a million, so that every format has digits on both sides.
const double kSampleValue = 3.141592653589793;
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

// Only the all-plots box drives the Merge rule; both the format list and the digits field refresh
// the sample.
BEGIN_MESSAGE_MAP(CSaveExportOptionsDlg, CFileDialog)
    ON_BN_CLICKED(IDC_ALL_WINDOWS, ApplyMergeRule)
    ON_CBN_SELCHANGE(IDC_FORMAT, ShowPrecisionSample)
    ON_EN_CHANGE(IDC_DIGITS, ShowPrecisionSample)
END_MESSAGE_MAP()

CSaveExportOptionsDlg::CSaveExportOptionsDlg(const char* defExt, const char* fileName, unsigned flags, const char* filter,
                                             CWnd* parent)
    : CFileDialog(false, defExt, fileName, flags, filter, parent)
{
    // Without OFN_ENABLETEMPLATE the file dialog ignores lpTemplateName and shows none of the
    // export options.
    m_ofn.Flags |= OFN_ENABLETEMPLATE;
    m_ofn.lpTemplateName = IDD;
}

bool CSaveExportOptionsDlg::OnInitDialog()
{
    CFileDialog::OnInitDialog();
    CheckDlgButton(IDC_INCLUDE_HEADER, m_options.includeHeader);
    CheckDlgButton(IDC_ALL_WINDOWS, m_options.exportAllWindows);
    CheckDlgButton(IDC_MULTIPLE_X, m_options.multipleXAxis);
    CheckDlgButton(IDC_MERGE, m_options.mergeWindows);
    // The digits are shown as plain decimal text and parsed back with DigitsFromText, both here
    // for the sample and on acceptance.
    SetDlgItemText(IDC_DIGITS, CString::Formatted("%d", m_options.digits).c_str());
    if (auto* format = static_cast<CComboBox*>(GetDlgItem(IDC_FORMAT))) {
        format->ResetContent();
        for (const char* f : {"Automatic", "Fixed", "Scientific"})
            format->AddString(f);
        // The order of the three strings fixes the meaning of numberFormat: 0 Automatic, 1 Fixed,
        // 2 Scientific.
        format->SetCurSel(m_options.numberFormat);
    }
    // Hidden boxes keep the states checked from m_options above, so OnFileNameOK writes them back
    // unchanged.
    for (int id : {int(IDC_ALL_WINDOWS), int(IDC_MERGE)})
        if (CWnd* w = GetDlgItem(id))
            w->ShowWindow(m_bSinglePlot ? SW_HIDE : SW_SHOW);
    // Run once by hand because the handlers fire only on user input, and CheckDlgButton sends no
    // click.
    ApplyMergeRule();
    ShowPrecisionSample();
    return true;
}

// Only Merge's enabled state follows the all-plots box; its check mark stays, and OnFileNameOK
// reads it whether enabled or not.
void CSaveExportOptionsDlg::ApplyMergeRule()
{
    if (CWnd* w = GetDlgItem(IDC_MERGE))
        w->EnableWindow(IsDlgButtonChecked(IDC_ALL_WINDOWS) == 1);
}

void CSaveExportOptionsDlg::ShowPrecisionSample()
{
    CString digits;
    GetDlgItemText(IDC_DIGITS, digits);
    auto* format = static_cast<CComboBox*>(GetDlgItem(IDC_FORMAT));
    // With no combo or no selection, format 0 (Automatic) is used for both the sample and the
    // digits label.
    const int f = format && format->GetCurSel() >= 0 ? format->GetCurSel() : 0;
    SetDlgItemText(IDC_SAMPLE, CDataExportOptions::PrecisionSample(kSampleValue, CDataExportOptions::DigitsFromText(digits), f).c_str());
    SetDlgItemText(IDC_DIGITS_LABEL, CDataExportOptions::DigitsLabel(f));
}

// Copies every control into m_options when the user accepts a file name.
bool CSaveExportOptionsDlg::OnFileNameOK()
{
    m_options.includeHeader = IsDlgButtonChecked(IDC_INCLUDE_HEADER) == 1;
    m_options.exportAllWindows = IsDlgButtonChecked(IDC_ALL_WINDOWS) == 1;
    m_options.multipleXAxis = IsDlgButtonChecked(IDC_MULTIPLE_X) == 1;
    m_options.mergeWindows = IsDlgButtonChecked(IDC_MERGE) == 1;
    CString digits;
    GetDlgItemText(IDC_DIGITS, digits);
    m_options.digits = CDataExportOptions::DigitsFromText(digits);
    // With no format selected, the earlier numberFormat is kept.
    if (auto* format = static_cast<CComboBox*>(GetDlgItem(IDC_FORMAT)); format && format->GetCurSel() >= 0)
        m_options.numberFormat = format->GetCurSel();
    return false;
}
