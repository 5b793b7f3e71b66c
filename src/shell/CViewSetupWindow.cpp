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
    if (!view_.WritePostProcSetup(path))
        return false;
    view_.m_strStoredSetupName = name;
    return true;
}

void CViewSetupWindow::SaveSetupChartFiles() { view_.SaveSetupChartFiles(); }
void CViewSetupWindow::ClearSetupModified() { view_.CheckSetupModifiedNow(); }
