/*
 * Ignores the close event and sends WM_CLOSE only while this window is still its owner's handle.
 */
#include "framework/FrameWindow.h"

#include <QCloseEvent>

#include "framework/CWnd.h"

FrameWindow::FrameWindow(CWnd* owner) : owner_(owner) {}

void FrameWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();
    if (CWnd::FromHandle(this) == owner_)
        owner_->SendMessage(WM_CLOSE);
}
