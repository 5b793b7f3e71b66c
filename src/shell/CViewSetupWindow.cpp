#include "shell/CViewSetupWindow.h"

#include "view/CTaveloView.h"

CString CViewSetupWindow::GetSetupDescription() const { return view_.m_window.description; }
void CViewSetupWindow::SetSetupDescription(const CString& text) { view_.m_window.description = text; }
CString CViewSetupWindow::GetPostProcSetupName() const { return view_.m_strSetupName; }
void CViewSetupWindow::SetPostProcSetupName(const CString& name) { view_.m_strSetupName = name; }

bool CViewSetupWindow::WritePostProcSetup(const CString& path)
{
    // What was written is what the window's " *" mark compares with from now on.
    CString name = path;
    const int slash = name.ReverseFind('/');
    if (slash >= 0)
        name = name.Mid(slash + 1);
    const int dot = name.ReverseFind('.');
    if (dot >= 0)
        name = name.Left(dot);
    // The file names itself ("PostProcName"): a setup stored under a new name must not carry the
    // old one, or the window reopened from it is renamed and marked.
    const CString before = view_.m_strStoredSetupName;
    view_.m_strStoredSetupName = name;
    if (!view_.WritePostProcSetup(path)) {
        view_.m_strStoredSetupName = before;
        return false;
    }
    return true;
}

void CViewSetupWindow::SaveSetupChartFiles() { view_.SaveSetupChartFiles(); }
void CViewSetupWindow::ClearSetupModified() { view_.CheckSetupModifiedNow(); }
