/*
 * Runs the Select Sound Card Setup dialog. It lists the given paths by base name in an unsorted
 * list box, so the chosen entry's index is also the index into m_paths. The index travels through
 * DDX_LBIndex as m_nSelected.
 */
#include "setups/CSelectSoundCardSetupDlg.h"

#include "framework/CDataExchange.h"
#include "framework/CDialogTemplate.h"
#include "framework/CListBox.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = CSelectSoundCardSetupDlg;
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Select Sound Card Setup", {
    rc::LTEXT(IDC_STATIC, "These sound card setups contain settings for your sound card.  Please select one."),
    rc::LISTBOX(D::IDC_SETUPS, 0, 40),
    rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel"), rc::PUSHBUTTON(IDHELP, "&Help")}),
}));

// Slashes replace backslashes, then folder and extension are cut off. For example,
// "C:\\Setups\\Card A.tvm" gives "Card A".
CString baseName(const CString& path)
{
    CString name = path;
    name.Replace("\\", "/");
    const int slash = name.ReverseFind('/');
    if (slash >= 0)
        name = name.Mid(slash + 1);
    const int dot = name.ReverseFind('.');
    return dot >= 0 ? name.Left(dot) : name;
}
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

CSelectSoundCardSetupDlg::CSelectSoundCardSetupDlg(std::vector<CString> paths, CWnd* parent)
    : CDialog(IDD, parent), m_paths(std::move(paths))
{
}

void CSelectSoundCardSetupDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_LBIndex(pDX, IDC_SETUPS, m_nSelected);
}

bool CSelectSoundCardSetupDlg::OnInitDialog()
{
    // The list is not sorted: an entry's index is its path's index.
    if (auto* list = static_cast<CListBox*>(GetDlgItem(IDC_SETUPS))) {
        for (const CString& path : m_paths)
            list->AddString(baseName(path).c_str());
    }
    // Reset before the base class runs, so each showing starts on the first entry.
    m_nSelected = 0;
    return CDialog::OnInitDialog();
}
