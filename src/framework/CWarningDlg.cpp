#include "framework/CWarningDlg.h"

#include "framework/CButton.h"
#include "framework/CDataExchange.h"
#include "framework/CDialogTemplate.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <algorithm>

namespace {
namespace TAVELO_UNITY_ID {
using D = CWarningDlg;

// The check box and its label sit in one row under the message.
DlgItem checkRow(const char* label)
{
    return rc::ROW({rc::AUTOCHECKBOX(D::IDC_CHECK, ""), rc::LTEXT(D::IDC_LABEL, label, SS_NOTIFY), rc::STRETCH()});
}

std::vector<DlgItem> warnLayout()
{
    return {rc::LTEXT(D::IDC_MESSAGE, ""), checkRow("Do not warn me again"),
            rc::BUTTONS({rc::DEFPUSHBUTTON(D::IDC_BUTTON_OK, "&OK")})};
}

const CDialogTemplate::Registrar kWarn(CDialogTemplate(D::IDD_WARN, "Tavelo", warnLayout()));
const CDialogTemplate::Registrar kWarn2(CDialogTemplate(D::IDD_WARN2, "Tavelo", warnLayout()));
const CDialogTemplate::Registrar kAsk(CDialogTemplate(D::IDD_ASK, "Tavelo", {
    rc::LTEXT(D::IDC_MESSAGE, ""),
    checkRow("Do not ask again"),
    rc::BUTTONS({rc::DEFPUSHBUTTON(D::IDC_BUTTON_OK, "&Yes"), rc::PUSHBUTTON(D::IDC_BUTTON_NO, "&No")}),
}));
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

BEGIN_MESSAGE_MAP(CWarningDlg, CDialog)
    ON_BN_CLICKED(CWarningDlg::IDC_BUTTON_OK, OnButton6)
    ON_BN_CLICKED(CWarningDlg::IDC_BUTTON_NO, OnButton7)
    ON_STN_CLICKED(CWarningDlg::IDC_LABEL, OnLabel)
END_MESSAGE_MAP()

CWarningDlg::CWarningDlg(int templateId, int messageId, const CString& message, const CString& label, CWnd* parent)
    : CDialog(templateId, parent), m_nTemplate(templateId), m_nMessageId(messageId), m_strMessage(message),
      m_strLabel(label)
{
}

int CWarningDlg::DoModal()
{
    m_bOk = false;
    return CDialog::DoModal();
}

bool CWarningDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (CWnd* text = GetDlgItem(m_nMessageId)) {
        text->SetWindowText(m_strMessage.c_str());
        // The messages are paragraphs written for a box of the system's width: they wrap at a
        // readable width that always fits the screen, whatever their length.
        if (auto* label = qobject_cast<QLabel*>(text->GetSafeHwnd())) {
            label->setWordWrap(true);
            int width = 560;
            if (const QScreen* screen = label->screen() ? label->screen() : QGuiApplication::primaryScreen())
                width = std::min(width, screen->availableGeometry().width() - 80);
            label->setFixedWidth(std::max(width, 200));
        }
    }
    if (!m_strLabel.IsEmpty())
        if (CWnd* label = GetDlgItem(IDC_LABEL))
            label->SetWindowText(m_strLabel.c_str());
    return true;
}

void CWarningDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_CHECK, m_nCheck);
}

void CWarningDlg::OnButton6()
{
    m_bOk = true;
    if (!UpdateData(true))
        return;
    EndDialog(IDC_BUTTON_OK);
}

void CWarningDlg::OnButton7()
{
    if (!UpdateData(true))
        return;
    EndDialog(IDC_BUTTON_NO);
}

// The label stands for the check box's own text: clicking it ticks or unticks the box.
void CWarningDlg::OnLabel()
{
    if (auto* check = dynamic_cast<CButton*>(GetDlgItem(IDC_CHECK)))
        check->SetCheck(check->GetCheck() ? 0 : 1);
}
