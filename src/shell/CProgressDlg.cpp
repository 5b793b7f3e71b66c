#include "shell/CProgressDlg.h"

#include <QApplication>
#include <QDialog>
#include <QThread>

#include "framework/AfxText.h"
#include "framework/CDialogTemplate.h"
#include "framework/CProgressCtrl.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = CProgressDlg;
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Progress", {
    rc::LTEXT(D::IDC_TEXT, "", 0),
    rc::PROGRESS(D::IDC_PROGRESS),
    rc::BUTTONS({rc::PUSHBUTTON(IDCANCEL, "Cancel")}),
}));

bool onGuiThread()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

CProgressDlg::CProgressDlg(CWnd* parent) : CDialog(IDD, parent) {}

CProgressDlg::~CProgressDlg()
{
    if (m_hWnd)
        DestroyWindow();
}

bool CProgressDlg::Create(CWnd* parent, const CString& caption, const CString& text)
{
    m_strText = text;
    if (!CDialog::Create(IDD, parent))
        return false;
    m_hWnd->setWindowTitle(AfxTextToQt(caption));
    // Nothing else in the program may take input while the computation holds the thread.
    m_hWnd->setWindowModality(Qt::ApplicationModal);
    m_hWnd->show();
    m_hWnd->raise();
    m_lastPass = std::chrono::steady_clock::now();
    QCoreApplication::processEvents();
    return true;
}

bool CProgressDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_bCancelled = false;
    if (CWnd* text = GetDlgItem(IDC_TEXT))
        text->SetWindowText(m_strText.c_str());
    return true;
}

void CProgressDlg::OnCancel()
{
    // The window stays up, still modal, until the computation has stopped and closes it:
    // input reaching the program half-way through a computation would act on its half-made
    // results.
    m_bCancelled = true;
    if (CWnd* cancel = GetDlgItem(IDCANCEL))
        cancel->EnableWindow(false);
}

void CProgressDlg::SetText(const CString& text)
{
    m_strText = text;
    if (!onGuiThread() || !m_hWnd)
        return;
    if (CWnd* line = GetDlgItem(IDC_TEXT))
        line->SetWindowText(text.c_str());
    PassEvents();
}

void CProgressDlg::SetRange(int lower, int upper)
{
    m_nLower = lower;
    m_nUpper = upper;
    if (!onGuiThread() || !m_hWnd)
        return;
    if (auto* bar = dynamic_cast<CProgressCtrl*>(GetDlgItem(IDC_PROGRESS)))
        bar->SetRange32(lower, upper);
}

void CProgressDlg::SetPos(int pos)
{
    if (!onGuiThread() || !m_hWnd)
        return;
    if (auto* bar = dynamic_cast<CProgressCtrl*>(GetDlgItem(IDC_PROGRESS)))
        bar->SetPos(pos);
    PassEvents();
}

bool CProgressDlg::IsCancelled()
{
    PassEvents();
    return m_bCancelled;
}

void CProgressDlg::PassEvents()
{
    // Only the window's own thread may run its events; a computation on another thread is
    // seen through the cancelled flag alone.
    if (!onGuiThread() || !m_hWnd)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (now - m_lastPass < kEventInterval)
        return;
    m_lastPass = now;
    QCoreApplication::processEvents();
}

void CProgressDlg::Open(const std::string& caption, const std::string& text, int lower, int upper)
{
    CWnd* parent = m_pParentWnd;
    if (!m_hWnd && !Create(parent, CString(caption), CString(text)))
        return;
    SetRange(lower, upper);
}

void CProgressDlg::Close()
{
    if (m_hWnd)
        DestroyWindow();
}
