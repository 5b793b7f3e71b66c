/*
 * Passes the sheet window's Esc key and close box to its CPropertySheet as messages, while
 * CWnd::FromHandle still maps this widget to that sheet.
 */
#include "framework/SheetWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>

#include "framework/CPropertySheet.h"

SheetWindow::SheetWindow(CPropertySheet* owner, QWidget* parent) : QDialog(parent), owner_(owner) {}

void SheetWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && CWnd::FromHandle(this) == owner_) {
        MSG msg;
        msg.message = WM_KEYDOWN;
        msg.wParam = VK_ESCAPE;
        if (owner_->PreTranslateMessage(&msg))
            return;
    }
    QDialog::keyPressEvent(event);
}

void SheetWindow::closeEvent(QCloseEvent* event)
{
    // Ignored, so Qt never closes the window itself.
    event->ignore();
    if (CWnd::FromHandle(this) == owner_)
        owner_->SendMessage(WM_CLOSE);
}
