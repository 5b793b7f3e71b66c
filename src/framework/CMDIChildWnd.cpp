/*
 * A child window of the MDI frame. Create builds an MDIChildWindow, adds it hidden to the frame's
 * QMdiArea, attaches it as this object's window and registers itself with the frame. Commands go
 * to the view, then to the document, then to CWnd. The placement calls translate between
 * WINDOWPLACEMENT and the sub-window's normal rectangle and min/max state, and remember the
 * restore-to-maximised flag. DestroyWindow takes down the view, removes the sub-window and tells
 * the frame last through ChildDestroyed.
 */
#include "framework/CMDIChildWnd.h"

#include "framework/CDocument.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "framework/CMDIFrameWnd.h"
#include "framework/MDIChildWindow.h"

CMDIChildWnd::CMDIChildWnd() = default;

CMDIChildWnd::~CMDIChildWnd()
{
    // The qualified call runs this class's teardown, so the frame still hears of the child through
    // ChildDestroyed.
    if (m_hWnd)
        CMDIChildWnd::DestroyWindow();
}

bool CMDIChildWnd::Create(CMDIFrameWnd* mdiFrame, QWidget* viewWidget)
{
    // A second Create on the same object, or a frame without an MDI area, is refused.
    if (!mdiFrame || !mdiFrame->GetMDIArea() || m_hWnd)
        return false;
    m_pMDIFrame = mdiFrame;
    auto* sub = new MDIChildWindow(this);
    // Qt does not delete the sub-window when it is closed; it stays attached to this object until
    // DestroyWindow.
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    if (viewWidget)
        sub->setWidget(viewWidget);
    mdiFrame->GetMDIArea()->addSubWindow(sub);
    sub->hide();
    Attach(sub);
    mdiFrame->AddChild(this);
    sub->GiveWayTo(mdiFrame->GetAccelerators());
    return true;
}

void CMDIChildWnd::AdoptView(std::unique_ptr<CWnd> view)
{
    // The raw pointer is taken before the move, because view is empty afterwards.
    m_pView = view.get();
    m_ownedView = std::move(view);
}

QMdiSubWindow* CMDIChildWnd::GetSubWindow() const { return static_cast<QMdiSubWindow*>(m_hWnd); }

bool CMDIChildWnd::OnCmdMsg(unsigned id, unsigned code, void* extra, AFX_CMDHANDLERINFO* info)
{
    // The first of view, document and window that handles the command ends the route.
    if (m_pView && m_pView->OnCmdMsg(id, code, extra, info))
        return true;
    if (m_pDocument && m_pDocument->OnCmdMsg(id, code, extra, info))
        return true;
    return CWnd::OnCmdMsg(id, code, extra, info);
}

bool CMDIChildWnd::GetWindowPlacement(WINDOWPLACEMENT* wp) const
{
    auto* sub = static_cast<MDIChildWindow*>(m_hWnd);
    if (!sub || !wp)
        return false;
    *wp = WINDOWPLACEMENT{};
    // When no normal rectangle is stored, the current geometry is used.
    const QRect r = sub->normalRect().isValid() ? sub->normalRect() : sub->geometry();
    // Right and bottom are left plus width and top plus height: left 10 and width 200 give right
    // 210.
    wp->rcNormalPosition = CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
    if (sub->isMinimized()) {
        wp->showCmd = SW_SHOWMINIMIZED;
        // The flag is only reported for a minimised window, as SetWindowPlacement last stored it.
        if (m_bRestoreToMaximized)
            wp->flags |= WPF_RESTORETOMAXIMIZED;
    } else if (sub->isMaximized()) {
        wp->showCmd = SW_SHOWMAXIMIZED;
    } else {
        wp->showCmd = SW_SHOWNORMAL;
    }
    return true;
}

bool CMDIChildWnd::SetWindowPlacement(const WINDOWPLACEMENT* wp)
{
    auto* sub = static_cast<MDIChildWindow*>(m_hWnd);
    if (!sub || !wp)
        return false;
    const CRect& r = wp->rcNormalPosition;
    // The reverse conversion: left 10 and right 210 give width 200.
    const QRect normal(r.left, r.top, r.Width(), r.Height());
    m_bRestoreToMaximized = (wp->flags & WPF_RESTORETOMAXIMIZED) != 0;
    // The window first leaves its minimised or maximised state, so that setGeometry applies to the
    // normal window.
    if (sub->isMinimized() || sub->isMaximized())
        sub->showNormal();
    sub->setGeometry(normal);
    sub->setNormalRect(normal);
    switch (wp->showCmd) {
    case SW_SHOWMINNOACTIVE: {
        // Minimised without activation: the window that was active stays active and on top.
        QMdiArea* area = m_pMDIFrame ? m_pMDIFrame->GetMDIArea() : nullptr;
        QMdiSubWindow* active = area ? area->activeSubWindow() : nullptr;
        // The stacking order is read before minimising. Its last entry is the window on top.
        QList<QMdiSubWindow*> order;
        if (area)
            order = area->subWindowList(QMdiArea::StackingOrder);
        sub->showMinimized();
        if (area && active && active != sub) {
            area->setActiveSubWindow(active);
            active->raise();
        } else if (area && !order.isEmpty() && order.back() != sub) {
            order.back()->raise();
        }
        break;
    }
    case SW_SHOWMINIMIZED:
        sub->showMinimized();
        break;
    case SW_SHOWMAXIMIZED:
        sub->showMaximized();
        MDIActivate();
        break;
    // Any other show value, e.g. SW_SHOWNORMAL, shows, activates and raises the window.
    default:
        sub->show();
        MDIActivate();
        break;
    }
    // The normal rectangle is set again after the show step, so that it stays the one requested.
    sub->setNormalRect(normal);
    return true;
}

bool CMDIChildWnd::IsIconic() const { return m_hWnd && m_hWnd->isMinimized(); }
bool CMDIChildWnd::IsZoomed() const { return m_hWnd && m_hWnd->isMaximized(); }

void CMDIChildWnd::MDIActivate()
{
    // Does nothing before Create or without a frame.
    if (!m_hWnd || !m_pMDIFrame)
        return;
    m_pMDIFrame->GetMDIArea()->setActiveSubWindow(GetSubWindow());
    m_hWnd->raise();
}

void CMDIChildWnd::MDIRestore()
{
    if (m_hWnd)
        m_hWnd->showNormal();
}

void CMDIChildWnd::SetWindowTitle(const char* title) { SetWindowText(title); }

// Does nothing here. WM_SIZE stops at DefWindowProc and never reaches CWnd.
void CMDIChildWnd::OnSize(unsigned) {}

LRESULT CMDIChildWnd::DefWindowProc(unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SIZE) {
        OnSize(static_cast<unsigned>(wParam));
        return 0;
    }
    // A window of a document closes only when the document agrees (its last window may be
    // refused, or its unsaved work saved first).
    if (message == WM_CLOSE)
        if (auto* document = dynamic_cast<CDocument*>(GetActiveDocument()); document && !document->CanCloseFrame(this))
            return 0;
    return CWnd::DefWindowProc(message, wParam, lParam);
}

bool CMDIChildWnd::DestroyWindow()
{
    // The frame and the sub-window are read before any teardown starts.
    CMDIFrameWnd* frame = m_pMDIFrame;
    QMdiSubWindow* sub = GetSubWindow();
    // The view is a window of its own inside this one: it is destroyed first, so that it hears of
    // its end (its PostNcDestroy) as any window does, and does not merely lose its widget.
    if (m_pView && m_pView->GetSafeHwnd())
        m_pView->DestroyWindow();
    // The sub-window leaves the area before CWnd::DestroyWindow runs.
    if (frame && sub && frame->GetMDIArea())
        frame->GetMDIArea()->removeSubWindow(sub);
    const bool result = CWnd::DestroyWindow();
    m_pView = nullptr;
    m_ownedView.reset();
    // ChildDestroyed comes last: it may pass this object to the frame's deferred deletion, and
    // after the call only the local result is used.
    if (frame)
        frame->ChildDestroyed(this);
    return result;
}
