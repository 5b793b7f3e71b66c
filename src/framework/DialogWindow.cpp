#include "framework/DialogWindow.h"

#include <QCloseEvent>

#include "framework/CWnd.h"

DialogWindow::DialogWindow(CWnd* owner, QWidget* parent) : QDialog(parent), owner_(owner) {}

void DialogWindow::reject()
{
    // Esc: the Cancel command, whether or not the dialog has a Cancel button.
    if (CWnd::FromHandle(this) == owner_)
        owner_->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

void DialogWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();
    if (CWnd::FromHandle(this) == owner_)
        owner_->SendMessage(WM_CLOSE);
}
