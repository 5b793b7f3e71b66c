/*
 * Runs the post-processing setup load and store dialogs over a CViewSetupWindow built from the
 * view for the length of each call. Loading keeps the chosen name in m_strChosenSetup; storing
 * keeps the entered name in m_strSetupName.
 */
#include "app/PlotDialogRunnersSetups.h"

#include "setups/CPostProcSetupDlg.h"
#include "setups/CStorePostProcSetupDlg.h"
#include "shell/CViewSetupWindow.h"
#include "view/CTaveloView.h"

int RunLoadPostProcSetup(CTaveloView& view, int)
{
    CViewSetupWindow window(view);
    CPostProcSetupDlg dlg(&window, &view);
    // The window's own setup is the one the dialog shows first.
    if (!view.m_strSetupName.IsEmpty())
        dlg.SetSetupName(view.m_strSetupName);
    // Both the OK return and the dialog's own accepted flag are needed; lacking either, the chosen
    // setup stays as it was.
    if (dlg.DoModal() != IDOK || !dlg.m_bAccepted)
        return IDCANCEL;
    view.m_strChosenSetup = dlg.GetSetupName();
    return IDOK;
}

int RunStorePostProcSetup(CTaveloView& view, int)
{
    CViewSetupWindow window(view);
    CStorePostProcSetupDlg dlg(window, &view);
    if (dlg.DoModal() != IDOK)
        return IDCANCEL;
    view.m_strSetupName = dlg.m_strName;
    return IDOK;
}
