/*
 * At construction it records the shortcuts of the sub-window's own actions, so GiveWayTo always
 * works from the original keys and can give back keys a later table drops. Moves and resizes
 * record the geometry only while the window is in its normal state. The close box is ignored and
 * becomes WM_CLOSE, and each resize also sends WM_SIZE, both only while this window is still its
 * owner's handle.
 */
#include "framework/MDIChildWindow.h"

#include <QAction>
#include <QCloseEvent>

#include "framework/CWnd.h"

MDIChildWindow::MDIChildWindow(CWnd* owner) : owner_(owner)
{
    // The keys are taken once, here, before any table removes some of them.
    for (QAction* a : actions())
        if (!a->shortcuts().isEmpty())
            ownKeys_.emplace_back(a, a->shortcuts());
}

void MDIChildWindow::GiveWayTo(const std::vector<std::pair<CString, unsigned>>& accelerators)
{
    QList<QKeySequence> taken;
    for (const auto& [key, id] : accelerators)
        taken.append(QKeySequence(QString::fromUtf8(key.c_str())));
    for (auto& [action, keys] : ownKeys_) {
        // The QPointer is null once the action has been deleted, and such an action is skipped.
        if (!action)
            continue;
        QList<QKeySequence> left;
        for (const QKeySequence& k : keys)
            if (!taken.contains(k))
                left.append(k);
        action->setShortcuts(left);
    }
}

void MDIChildWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();
    if (CWnd::FromHandle(this) == owner_)
        owner_->SendMessage(WM_CLOSE);
}

void MDIChildWindow::note()
{
    // The rectangle is noted only in the normal state, so normal_ keeps the last normal rectangle
    // while the window is minimised or maximised.
    if (!isMinimized() && !isMaximized() && !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
        normal_ = geometry();
}

void MDIChildWindow::moveEvent(QMoveEvent* event)
{
    QMdiSubWindow::moveEvent(event);
    note();
}

void MDIChildWindow::resizeEvent(QResizeEvent* event)
{
    QMdiSubWindow::resizeEvent(event);
    note();
    // The WM_SIZE wParam is 2 when maximised, 1 when minimised and 0 otherwise.
    if (owner_ && CWnd::FromHandle(this) == owner_)
        owner_->SendMessage(WM_SIZE, isMaximized() ? 2 : (isMinimized() ? 1 : 0));
}
