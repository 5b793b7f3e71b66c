/*
 * Registers the About box's layout under CAboutDlg::IDD at static initialisation. The constructor
 * passes only that id to CDialog.
 */
#include "engine/ui/CAboutDlg.h"

#include "framework/CDialogTemplate.h"

namespace {
namespace TAVELO_UNITY_ID {
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(CAboutDlg::IDD, "About Tavelo", {
    rc::LTEXT(IDC_STATIC, "Tavelo"),
    rc::LTEXT(IDC_STATIC, "Acoustic measurements: impulse responses, frequency responses and room-acoustic parameters."),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK")}),
}));
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

CAboutDlg::CAboutDlg(CWnd* parent) : CDialog(IDD, parent) {}
