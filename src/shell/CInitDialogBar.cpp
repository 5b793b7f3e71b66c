/*
 * Implements the base dialog bar: Create builds the window from its template, then calls the
 * overridable OnInitDialogBar to fill its controls.
 */
#include "shell/CInitDialogBar.h"

CInitDialogBar::CInitDialogBar(IPlotView* view) : m_pView(view) {}

CInitDialogBar::~CInitDialogBar() = default;

bool CInitDialogBar::Create(CFrameWnd* frame, int templateId, unsigned style, int barId)
{
    if (!CDialogBar::Create(frame, templateId, style, barId))
        return false;
    return OnInitDialogBar();
}

void CInitDialogBar::SetView(IPlotView* view) { m_pView = view; }

bool CInitDialogBar::OnInitDialogBar()
{
    // By default the members go into the controls, and nothing is read back.
    UpdateData(false);
    return true;
}

void CInitDialogBar::OnUpdateCmdUI(CCmdTarget* target, bool disableIfNoHandler)
{
    CDialogBar::OnUpdateCmdUI(target, disableIfNoHandler);
}
