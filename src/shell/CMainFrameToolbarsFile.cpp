// The main frame's layout-bar toggle and "Save All Unsaved": small commands on the frame's own
// bars and on the main document.
#include "core/ui/CTaveloDoc.h"
#include "framework/CCmdUI.h"
#include "shell/CMainFrame.h"
#include "shell/CTaveloApp.h"
#include "shell/IMainDocument.h"

void CMainFrame::OnToggleLayoutBar()
{
    ShowControlBar(&m_wndLayoutBar, !m_wndLayoutBar.IsBarVisible(), false);
}

void CMainFrame::OnUpdateLayoutBar(CCmdUI* ui) { ui->SetCheck(m_wndLayoutBar.IsBarVisible() ? 1 : 0); }

void CMainFrame::OnSaveAllUnsaved()
{
    CTaveloApp* app = CTaveloApp::Get();
    if (auto* document = app ? dynamic_cast<CTaveloDoc*>(app->GetMainDocument()) : nullptr)
        document->QuerySaveMeasurements();
}
