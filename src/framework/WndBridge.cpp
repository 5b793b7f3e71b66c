/*
 * Carries messages and timers from Qt to a CWnd. post queues a private event that event() hands to
 * WindowProc, and sendFromOtherThread blocks until the bridge's thread has run WindowProc.
 * timerEvent turns a Qt timer back into WM_TIMER with the program's id. Every delivery checks
 * wnd_, so once retire clears it nothing reaches the CWnd.
 */
#include "framework/WndBridge.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <QTimerEvent>
#include <QWidget>

#include "framework/CWnd.h"

namespace {

// Registered once per process, so it never clashes with Qt's own event types.
const QEvent::Type kPostedMessage = static_cast<QEvent::Type>(QEvent::registerEventType());

struct PostedMessage : QEvent {
    PostedMessage(unsigned m, WPARAM w, LPARAM l) : QEvent(kPostedMessage), message(m), wParam(w), lParam(l) {}
    unsigned message;
    WPARAM wParam;
    LPARAM lParam;
};

}  // namespace

WndBridge::WndBridge(CWnd* wnd) : wnd_(wnd) {}

WndBridge::~WndBridge() { unwatch(); }

void WndBridge::retire(std::unique_ptr<WndBridge>& bridge)
{
    if (!bridge)
        return;
    // Ownership leaves the unique_ptr here; timers are killed and wnd_ cleared first, so events
    // still queued before deleteLater runs find no CWnd.
    WndBridge* b = bridge.release();
    b->unwatch();
    for (const auto& [id, qtId] : b->timers_)
        b->killTimer(qtId);
    b->timers_.clear();
    b->wnd_ = nullptr;
    b->deleteLater();
}

void WndBridge::post(unsigned message, WPARAM wParam, LPARAM lParam)
{
    QCoreApplication::postEvent(this, new PostedMessage(message, wParam, lParam));
}

LRESULT WndBridge::sendFromOtherThread(unsigned message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // The lambda writes result by reference, which holds because the call waits until WindowProc
    // has returned.
    QMetaObject::invokeMethod(
        this, [&] { result = wnd_ ? wnd_->WindowProc(message, wParam, lParam) : 0; }, Qt::BlockingQueuedConnection);
    return result;
}

void WndBridge::startTimer(unsigned id, unsigned elapseMs)
{
    stopTimer(id);
    // The system's timers never fire faster than every 10 ms; a zero interval would spin.
    timers_[id] = QObject::startTimer(static_cast<int>(elapseMs < 10 ? 10 : elapseMs));
}

bool WndBridge::stopTimer(unsigned id)
{
    const auto it = timers_.find(id);
    if (it == timers_.end())
        return false;
    killTimer(it->second);
    timers_.erase(it);
    return true;
}

void WndBridge::watch(QWidget* widget)
{
    unwatch();
    // Each watch replaces the previous one, so only the latest widget's deletion calls WidgetGone.
    destroyed_ = QObject::connect(widget, &QObject::destroyed, this, [this] {
        if (wnd_)
            wnd_->WidgetGone();
    });
}

void WndBridge::unwatch()
{
    if (destroyed_)
        QObject::disconnect(destroyed_);
    destroyed_ = {};
}

bool WndBridge::event(QEvent* e)
{
    if (e->type() == kPostedMessage) {
        const auto* m = static_cast<PostedMessage*>(e);
        if (wnd_)
            wnd_->WindowProc(m->message, m->wParam, m->lParam);
        return true;
    }
    return QObject::event(e);
}

void WndBridge::timerEvent(QTimerEvent* e)
{
    for (const auto& [id, qtId] : timers_) {
        if (qtId == e->timerId() && wnd_) {
            wnd_->WindowProc(WM_TIMER, id, 0);
            return;
        }
    }
}
