#include "app/PlotDialogRunnersShell.h"

#include <algorithm>

#include "shell/CStandardToolbarDlg.h"
#include "view/CTaveloView.h"

int RunStandardToolbar(CTaveloView& view, int)
{
    CStandardToolbarDlg dlg(&view);
    // A stored use below the first reads as the first.
    dlg.m_nButton = std::max(0, view.m_nCustomButtonOperation);
    if (dlg.DoModal() != IDOK)
        return IDCANCEL;
    view.m_nCustomButtonOperation = std::max(0, dlg.m_nButton);
    return IDOK;
}
