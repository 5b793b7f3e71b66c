/*
 * Implements the modeless log window. Its lines are kept in m_lines as well as in the list box, so
 * GetLines can answer and lines can be added whether or not the window exists. m_bClosed records
 * whether the user has closed it.
 */
#include "shell/CLogWindowDlg.h"

#include "framework/CDialogTemplate.h"
#include "framework/CListBox.h"

namespace {
namespace TAVELO_UNITY_ID {
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(CLogWindowDlg::IDD, "Log Window", {
    rc::LTEXT(CLogWindowDlg::IDC_HEADING, "Curve"),
    rc::LISTBOX(CLogWindowDlg::IDC_LIST, 0, 60),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "Close")}),
}));
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

BEGIN_MESSAGE_MAP(CLogWindowDlg, CDialog)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CLogWindowDlg::CLogWindowDlg(CWnd* parent) : CDialog(IDD, parent) {}

void CLogWindowDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_HEADING, m_strHeading);
}

bool CLogWindowDlg::OnInitDialog()
{
    // Each new showing of the window counts as open until the close box or Close ends it.
    m_bClosed = false;
    return CDialog::OnInitDialog();
}

void CLogWindowDlg::OnClose()
{
    m_bClosed = true;
    Default();
}

void CLogWindowDlg::OnOK()
{
    // "Close" of a modeless window: it goes away as by its close box.
    m_bClosed = true;
    DestroyWindow();
}

bool CLogWindowDlg::Clear()
{
    m_lines.clear();
    if (auto* list = static_cast<CListBox*>(GetDlgItem(IDC_LIST)))
        list->ResetContent();
    // Without a window, only the members change.
    if (m_hWnd)
        UpdateData(false);
    return true;
}

bool CLogWindowDlg::AddLine(const char* text)
{
    // A null text adds an empty line rather than failing, so the number of lines still matches the
    // number of calls.
    m_lines.emplace_back(text ? text : "");
    if (auto* list = static_cast<CListBox*>(GetDlgItem(IDC_LIST)))
        list->AddString(text ? text : "");
    if (m_hWnd)
        UpdateData(false);
    return true;
}

bool CLogWindowDlg::SetHeading(const char* text)
{
    m_strHeading = text ? text : "";
    if (m_hWnd)
        SetDlgItemText(IDC_HEADING, m_strHeading.c_str());
    return true;
}

std::vector<CString> CLogWindowDlg::GetLines() const { return m_lines; }
