#include <QApplication>
#include <QCursor>

#include "framework/CMDIChildWnd.h"
#include "setups/CMeasBarSettings.h"
#include "setups/CMeasSetupDlg.h"
#include "setups/CStoreSetupDlg.h"
#include "shell/CLinkedMeasurements.h"
#include "shell/CMainFrame.h"
#include "shell/CTaveloApp.h"
#include "shell/CViewSetupWindow.h"
#include "shell/IMainDocument.h"
#include "view/CTaveloView.h"

CMeasSetupDlg& CMainFrame::GetMeasSetupDlg()
{
    if (!m_pMeasSetupDlg)
        m_pMeasSetupDlg = std::make_unique<CMeasSetupDlg>(CString(), this);
    return *m_pMeasSetupDlg;
}

void CMainFrame::OnLoadSetup()
{
    m_bSetupDialog = true;
    CMeasSetupDlg& dlg = GetMeasSetupDlg();
    // The dialog selects the setup in use, not the one picked when it was last shown.
    if (!m_strLoadDialogChoice.IsEmpty())
        dlg.SetSetupName(m_strLoadDialogChoice);
    else if (!m_strCurrentSetup.IsEmpty())
        dlg.SetSetupName(m_strCurrentSetup);
    m_strLoadDialogChoice.Empty();
    const int result = dlg.DoModal();
    CTaveloApp* app = CTaveloApp::Get();
    if (result == IDOK && dlg.m_bAccepted && !dlg.GetSetupName().IsEmpty()) {
        if (app && app->GetMainDocument())
            LoadMeasSetupByName(dlg.GetSetupName(), false, false);
        else if (app)
            app->LoadStartupSetup(dlg.GetSetupName());
    }
    if (dlg.m_bSaved && app && app->GetMainDocument())
        app->GetMainDocument()->SetSetupModified(false);
    m_bSetupDialog = false;
}

void CMainFrame::OnStoreSetup()
{
    CTaveloApp* app = CTaveloApp::Get();
    std::vector<CTaveloView*> views;
    if (app)
        for (CMDIChildWnd* child : app->GetMainDocumentFrames())
            if (auto* v = dynamic_cast<CTaveloView*>(child->GetActiveView()))
                views.push_back(v);
    CMDIChildWnd* activeChild = MDIGetActive();
    CTaveloView* active = activeChild ? dynamic_cast<CTaveloView*>(activeChild->GetActiveView()) : nullptr;
    std::unique_ptr<CViewSetupWindow> window = active ? std::make_unique<CViewSetupWindow>(*active) : nullptr;

    CStoreSetupDlg dlg(this);
    dlg.m_pWindow = window.get();
    for (CTaveloView* v : views)
        dlg.m_windowTitles.push_back(v->m_strSetupName);
    EnsureKeptLines();
    dlg.m_bLinkMeasurementsOption = CLinkedMeasurements::IsOn(m_keptMiddle[CLinkedMeasurements::kRun]);
    if (dlg.DoModal() != IDOK)
        return;
    CLinkedMeasurements::SetOn(m_keptMiddle[CLinkedMeasurements::kRun], dlg.m_bLinkMeasurementsOption);

    // The wait cursor goes whichever way the writing ends.
    struct WaitCursor {
        WaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
        ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    };
    bool written = false;
    {
        WaitCursor wait;
        CMeasBarSettings& settings = CMeasBarSettings::Instance();
        if (dlg.m_bStorePostProc) {
            settings.postProcSetup = dlg.m_strPostProcName;
            // Each window's setup under its title; one window under the name typed for it.
            const CString folder = CTaveloView::PostProcSetupsFolder();
            for (CTaveloView* v : views) {
                if (views.size() == 1 && v != active)
                    continue;
                CViewSetupWindow w(*v);
                if (w.WritePostProcSetup(folder + v->m_strSetupName + ".tvq"))
                    w.SaveSetupChartFiles();
                v->CheckSetupModifiedNow();
            }
        }
        written = WriteMeasSetupFile(GetMeasSetupPath(dlg.m_strName));
    }
    if (!written)
        return;
    RefreshCurrentSetupName(dlg.m_strName);
    if (app && app->GetMainDocument()) {
        app->GetMainDocument()->SetSetupModified(false);
        app->GetMainDocument()->UpdateWindowTitles(true);
    }
}
