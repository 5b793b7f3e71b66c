/*
 * Shows a load-setup dialog that is created on first use and then reused. The chosen setup is
 * loaded into the main document or, when there is none, as the start-up setup. The store command
 * is forwarded to the setup bar. The linked-measurements option is read from and written to the
 * kept middle lines.
 */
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
    // The dialog is built only once, so the state it keeps lasts across openings until the frame
    // is destroyed.
    if (!m_pMeasSetupDlg)
        m_pMeasSetupDlg = std::make_unique<CMeasSetupDlg>(CString(), this);
    return *m_pMeasSetupDlg;
}

void CMainFrame::OnLoadSetup()
{
    // This flag stays set only while the modal dialog runs, and it is cleared on every path out of
    // this method.
    m_bSetupDialog = true;
    CMeasSetupDlg& dlg = GetMeasSetupDlg();
    // The dialog selects the setup in use, not the one picked when it was last shown.
    if (!m_strLoadDialogChoice.IsEmpty())
        dlg.SetSetupName(m_strLoadDialogChoice);
    else if (!m_strCurrentSetup.IsEmpty())
        dlg.SetSetupName(m_strCurrentSetup);
    // A pending choice applies to one opening only, and later openings fall back to the current
    // setup.
    m_strLoadDialogChoice.Empty();
    const int result = dlg.DoModal();
    CTaveloApp* app = CTaveloApp::Get();
    if (result == IDOK && dlg.m_bAccepted && !dlg.GetSetupName().IsEmpty()) {
        if (app && app->GetMainDocument())
            LoadMeasSetupByName(dlg.GetSetupName(), false, false);
        else if (app)
            app->LoadStartupSetup(dlg.GetSetupName());
    }
    // A save made inside the dialog clears the modified mark even when the dialog is cancelled.
    if (dlg.m_bSaved && app && app->GetMainDocument())
        app->GetMainDocument()->SetSetupModified(false);
    m_bSetupDialog = false;
}

void CMainFrame::OnStoreSetup() { m_wndSetupBar.OnStoreMeasSetup(); }

bool CMainFrame::LinkMeasurementsOption()
{
    // The kept lines must exist before the linked-measurements run is indexed.
    EnsureKeptLines();
    return CLinkedMeasurements::IsOn(m_keptMiddle[CLinkedMeasurements::kRun]);
}

void CMainFrame::SetLinkMeasurementsOption(bool on)
{
    EnsureKeptLines();
    CLinkedMeasurements::SetOn(m_keptMiddle[CLinkedMeasurements::kRun], on);
}
