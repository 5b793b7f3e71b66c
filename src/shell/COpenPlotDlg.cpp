/*
 * Extends the file dialog with a child template below the file list and routes clicks on its two
 * controls. The deconvolution check box starts from m_bPerformDeconvolution when the dialog opens,
 * and each click copies its state back, so the field always holds the box's last state. The tasks
 * button hands over to the main frame.
 */
#include "shell/COpenPlotDlg.h"

#include "framework/CButton.h"
#include "framework/CDialogTemplate.h"
#include "framework/CWinApp.h"
#include "shell/CMainFrame.h"

namespace {
namespace TAVELO_UNITY_ID {
// The template is registered when the program starts; DS_CHILD makes it a child inside the file
// dialog, laid out as one row with the check box and the button pushed apart by the stretch.
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(COpenPlotDlg::IDD, "", {
    rc::ROW({rc::AUTOCHECKBOX(COpenPlotDlg::IDC_DECONVOLVE, "Perform deconvolution"), rc::STRETCH(),
             rc::PUSHBUTTON(COpenPlotDlg::IDC_MEAS_TASKS, "&Measurement Tasks...")}),
}, DS_CHILD));
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

BEGIN_MESSAGE_MAP(COpenPlotDlg, CFileDialog)
    ON_BN_CLICKED(COpenPlotDlg::IDC_DECONVOLVE, OnDeconvolve)
    ON_BN_CLICKED(COpenPlotDlg::IDC_MEAS_TASKS, OnMeasTasks)
END_MESSAGE_MAP()

COpenPlotDlg::COpenPlotDlg(bool openFileDialog, const char* defExt, const char* fileName, unsigned flags,
                           const char* filter, CWnd* parentWnd)
    : CFileDialog(openFileDialog, defExt, fileName, flags, filter, parentWnd)
{
}

bool COpenPlotDlg::OnInitDialog()
{
    // The base dialog sets up first; then the box takes the field's value, which may be set before
    // the dialog is shown.
    CFileDialog::OnInitDialog();
    if (auto* check = static_cast<CButton*>(GetDlgItem(IDC_DECONVOLVE)))
        check->SetCheck(m_bPerformDeconvolution ? 1 : 0);
    return true;
}

void COpenPlotDlg::OnDeconvolve()
{
    // Only a check state of 1 counts as on; any other state sets the field to false.
    if (auto* check = static_cast<CButton*>(GetDlgItem(IDC_DECONVOLVE)))
        m_bPerformDeconvolution = check->GetCheck() == 1;
}

void COpenPlotDlg::OnMeasTasks()
{
    // The command reaches the frame only when the main window is a CMainFrame; otherwise the click
    // does nothing.
    if (auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
        frame->OnMeasTasks();
}
