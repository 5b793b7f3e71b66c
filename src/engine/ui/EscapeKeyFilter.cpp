/*
 * Hooks an event filter on the whole application for the object's lifetime. Each Escape press sets
 * the engine's escapePressed flag.
 */
#include "engine/ui/EscapeKeyFilter.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include "engine/CMeasurementEngine.h"

EscapeKeyFilter::EscapeKeyFilter()
{
    // Without an application object, nothing is installed.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

EscapeKeyFilter::~EscapeKeyFilter()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool EscapeKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        CMeasurementEngine::Instance().escapePressed = true;
    // The base answer is false, so the key is never consumed.
    return QObject::eventFilter(watched, event);
}
