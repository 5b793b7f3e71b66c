#include "framework/MDIChildWindow.h"

#include <QCloseEvent>

#include "framework/CWnd.h"

MDIChildWindow::MDIChildWindow(CWnd* owner) : owner_(owner) {}

void MDIChildWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();
    if (CWnd::FromHandle(this) == owner_)
        owner_->SendMessage(WM_CLOSE);
}

void MDIChildWindow::note()
{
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
    if (owner_ && CWnd::FromHandle(this) == owner_)
        owner_->SendMessage(WM_SIZE, isMaximized() ? 2 : (isMinimized() ? 1 : 0));
}
