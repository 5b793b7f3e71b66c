#include "framework/DialogOwner.h"

#include <QApplication>
#include <QWidget>

namespace {

// A window that is hidden, deletes itself when it closes, or is a splash or a popup, which the
// toolkit closes by itself, may be gone before a dialog shown over it is answered.
bool staysWhileADialogWaits(const QWidget& window)
{
    const Qt::WindowType type = window.windowType();
    return window.isVisible() && !window.testAttribute(Qt::WA_DeleteOnClose) && type != Qt::SplashScreen &&
           type != Qt::Popup && type != Qt::ToolTip;
}

}  // namespace

QWidget* DialogOwner::Lasting(QWidget* widget)
{
    for (QWidget* window = widget ? widget->window() : nullptr; window;) {
        if (staysWhileADialogWaits(*window))
            return window;
        QWidget* owner = window->parentWidget();
        window = owner ? owner->window() : nullptr;
    }
    return nullptr;
}

QWidget* DialogOwner::ForUnowned()
{
    if (QWidget* modal = Lasting(QApplication::activeModalWidget()))
        return modal;
    return Lasting(QApplication::activeWindow());
}
