/*
 * Adapts CSetupDlg to post-processing setups. The constructor fixes the folder, the extension and
 * the starting name from the profile. Writing and descriptions go through the SetupWindow.
 * WriteSetupName and ReadSetupName handle the single line that names this setup inside a
 * measurement setup.
 */
#include "setups/CPostProcSetupDlg.h"

#include <istream>
#include <ostream>

#include "core/SetupLines.h"
#include "platform/ProfileStore.h"
#include "setups/SetupWindow.h"

namespace {
// Cuts at the last separator of either kind and then at the last dot. For example, "a\\b/Plot
// 1.tvq" gives "Plot 1".
CString baseName(const CString& path)
{
    CString name = path;
    const int slash = std::max(name.ReverseFind('/'), name.ReverseFind('\\'));
    if (slash >= 0)
        name = name.Mid(slash + 1);
    const int dot = name.ReverseFind('.');
    return dot >= 0 ? name.Left(dot) : name;
}
}  // namespace

CPostProcSetupDlg::CPostProcSetupDlg(SetupWindow* window, CWnd* parent) : CSetupDlg(parent), m_pWindow(window)
{
    m_strSubFolder = "SetupsPostProcessing/";
    m_strFolder = SetupsRoot() + m_strSubFolder;
    m_strExtension = "tvq";
    m_strSetupName = baseName(ProfileStore::instance().GetProfileString("Tavelo", "PostProcSetup", ""));
}

bool CPostProcSetupDlg::WriteSetupFile(const CString& path)
{
    // Chart files are saved and the modified mark is cleared only after the setup itself was
    // written. Without a window, nothing is written.
    if (!m_pWindow || !m_pWindow->WritePostProcSetup(path))
        return false;
    m_pWindow->SaveSetupChartFiles();
    m_pWindow->ClearSetupModified();
    return true;
}

void CPostProcSetupDlg::StoreDescription(const CString& text)
{
    if (m_pWindow)
        m_pWindow->SetSetupDescription(text);
}

bool CPostProcSetupDlg::WriteSetupName(std::ostream& os)
{
    os << "[PostProcessingSetup]\t" << m_strSetupName.str() << "\n";
    os.flush();
    return !os.bad();
}

bool CPostProcSetupDlg::ReadSetupName(std::istream& is)
{
    try {
        std::string key;
        is >> key;
        is >> std::ws;
        const CString value = ReadSetupValue(is);
        if (!value.IsEmpty())
            m_strSetupName = value;
        return !is.bad();
    } catch (...) {
        is.setstate(std::ios::badbit);
        return false;
    }
}
