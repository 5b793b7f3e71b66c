#include "setups/CStatusMessageDlg.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QWidget>

#include "framework/CDialogTemplate.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = CStatusMessageDlg;
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Tavelo", {
    rc::LTEXT(D::IDC_MESSAGE, "", 0),
}));
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

CStatusMessageDlg::CStatusMessageDlg(CWnd* parent) : CDialog(IDD, parent) {}

CStatusMessageDlg::~CStatusMessageDlg()
{
    if (m_hWnd)
        DestroyWindow();
}

bool CStatusMessageDlg::Open()
{
    if (!CDialog::Create(IDD, m_pParentWnd))
        return false;
    m_hWnd->setMinimumWidth(360);
    m_hWnd->show();
    m_hWnd->raise();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return true;
}

void CStatusMessageDlg::SetMessage(const CString& text)
{
    if (!m_hWnd)
        return;
    if (CWnd* line = GetDlgItem(IDC_MESSAGE))
        line->SetWindowText(text.c_str());
    // The copy holds the thread: the window is drawn now or not at all. Clicks wait until the
    // job is done, so that nothing acts on a half-copied folder.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
