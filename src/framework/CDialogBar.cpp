/*
 * Hosts a dialog template as a child panel inside a frame bar. Create builds the template's
 * controls into the frame's main window and then hands the panel to CreateBar. A control's
 * WM_COMMAND goes first to the control's own OnChildNotify, then to the bar's message map, and
 * last to the frame's command route. OnUpdateCmdUI walks the panel's child widgets by their
 * numeric object names and runs one CCmdUI update for each.
 */
#include "framework/CDialogBar.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDockWidget>
#include <QMainWindow>
#include <QRadioButton>
#include <QWidget>

#include "framework/CCmdUI.h"
#include "framework/CDialogTemplate.h"
#include "framework/CFrameWnd.h"

CDialogBar::CDialogBar() = default;

CDialogBar::~CDialogBar()
{
    // The panel lives in the dock widget, which CControlBar deletes; the dialog lets go first.
    if (m_pDock)
        CWnd::ForgetChildren(m_pDock);
    CDialog::DestroyWindow();
}

// Returns false before any member is set when the frame or its main window is missing, or when the
// template is missing or lacks WS_CHILD. The unnamed style argument is not used here.
bool CDialogBar::Create(CFrameWnd* frame, int templateId, unsigned, int barId)
{
    const CDialogTemplate* t = CDialogTemplate::Find(templateId);
    if (!frame || !frame->GetMainWindow() || !t || !(t->style & WS_CHILD))
        return false;
    m_nIDTemplate = templateId;
    m_pParentWnd = frame;
    if (!CreateFromTemplate(frame->GetMainWindow(), false, true))
        return false;
    return CreateBar(frame, barId, m_hWnd);
}

bool CDialogBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // lParam carries the sending control's CWnd, so a notification from the bar itself skips the
    // reflection step.
    auto* control = reinterpret_cast<CWnd*>(lParam);
    if (control && control != this) {
        LRESULT r = 0;
        if (control->OnChildNotify(WM_COMMAND, wParam, lParam, &r))
            return true;
    }
    // The bar's own map first (a derived bar may handle its controls), then the frame's route.
    if (CCmdTarget::OnCmdMsg(LOWORD(wParam), HIWORD(wParam)))
        return true;
    return m_pFrame && m_pFrame->OnCmdMsg(LOWORD(wParam), HIWORD(wParam));
}

void CDialogBar::OnUpdateCmdUI(CCmdTarget* target, bool disableIfNoHandler)
{
    if (!m_hWnd)
        return;
    // A child widget counts as a command target only when its object name parses as a positive id
    // other than IDC_STATIC. The Builder names each control by its id, so PUSHBUTTON(1565, ...)
    // yields a widget named "1565".
    for (QWidget* w : m_hWnd->findChildren<QWidget*>()) {
        bool ok = false;
        const int id = w->objectName().toInt(&ok);
        if (!ok || id <= 0 || id == IDC_STATIC)
            continue;
        auto* button = qobject_cast<QAbstractButton*>(w);
        // Check boxes and radio buttons are QAbstractButtons too, so they are excluded by name.
        // Only plain push buttons can be disabled for lack of a handler.
        const bool pushButton = button && !qobject_cast<QCheckBox*>(w) && !qobject_cast<QRadioButton*>(w);
        CCmdUI ui;
        ui.m_nID = static_cast<unsigned>(id);
        ui.DoUpdate(target, disableIfNoHandler && pushButton);
        // The enabled state is applied only when a handler changed it, so a control that no
        // handler touched keeps its current state.
        if (ui.m_bEnableChanged)
            w->setEnabled(ui.m_bEnabled);
    }
}
