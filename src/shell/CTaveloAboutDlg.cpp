/*
 * Registers the About box template of fixed texts, a Support button and a Credits button. Support
 * hands a string resource to the desktop opener, and Credits shows a help topic.
 */
#include "shell/CTaveloAboutDlg.h"

#include "core/ui/ShowHelpTopic.h"
#include "framework/AfxStrings.h"
#include "framework/CDialogTemplate.h"
#include "framework/DesktopOpener.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = CTaveloAboutDlg;
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Tavelo About", {
    rc::LTEXT(IDC_STATIC, "Tavelo"),
    rc::LTEXT(IDC_STATIC, "Acoustic measurements: impulse responses, frequency responses and room-acoustic parameters."),
    rc::LTEXT(IDC_STATIC, "Version 1.0"),
    rc::LTEXT(IDC_STATIC, "For Linux (x86-64 and ARM64)"),
    rc::GROUPBOX("Contact information", {
        rc::PUSHBUTTON(D::IDC_SUPPORT, "&Support"),
    }),
    rc::BUTTONS({rc::PUSHBUTTON(D::IDC_CREDITS, "&Credits"), rc::DEFPUSHBUTTON(IDOK, "OK")}),
}));
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

BEGIN_MESSAGE_MAP(CTaveloAboutDlg, CDialog)
    ON_BN_CLICKED(CTaveloAboutDlg::IDC_SUPPORT, OnSupport)
    ON_BN_CLICKED(CTaveloAboutDlg::IDC_CREDITS, OnCredits)
END_MESSAGE_MAP()

CTaveloAboutDlg::CTaveloAboutDlg(CWnd* parent) : CDialog(IDD, parent) {}

// The address comes from string resource kSupportAddress on each click, so the template holds no
// address.
void CTaveloAboutDlg::OnSupport() { OpenWithDesktop(AfxLoadString(kSupportAddress), this); }

// The help topic is the fixed kCreditsTopic, shown over this dialog.
void CTaveloAboutDlg::OnCredits() { ShowHelpTopic(kCreditsTopic, this); }
