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
    // The file names itself: written with the name it had before, it would differ from the
    // window's next look at itself in that line alone, and the window would show " *" at once.
    const CString before = view_.m_strStoredSetupName;
    view_.m_strStoredSetupName = name;
    if (view_.WritePostProcSetup(path))
        return true;
    view_.m_strStoredSetupName = before;
    return false;
}

void CViewSetupWindow::SaveSetupChartFiles() { view_.SaveSetupChartFiles(); }
void CViewSetupWindow::ClearSetupModified() { view_.CheckSetupModifiedNow(); }

CString CViewSetupWindow::GetFocusMeasSetup() const { return view_.m_window.focusMeasurementSetup; }
bool CViewSetupWindow::GetApplyFocusMeasSetup() const { return view_.m_window.applyFocusMeasurementSetup; }
bool CViewSetupWindow::GetFocusLoadsFileName() const { return view_.m_window.alsoLoadDefaultFilenameAndPath; }

void CViewSetupWindow::SetFocusMeasSetup(const CString& name, bool apply, bool loadFileName)
{
    view_.m_window.focusMeasurementSetup = name;
    view_.m_window.applyFocusMeasurementSetup = apply;
    view_.m_window.alsoLoadDefaultFilenameAndPath = loadFileName;
}
