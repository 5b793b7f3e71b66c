#pragma once
// The Qt object behind a CWnd: posted messages and timers arrive here through the Qt event loop,
// and it notices when the widget is deleted. Internal to the framework.
#include <QObject>
#include <QPointer>
#include <map>
#include <memory>

#include "framework/AfxTypes.h"

class CWnd;
class QWidget;

class WndBridge : public QObject {
public:
    explicit WndBridge(CWnd* wnd);
    ~WndBridge() override;

    void post(unsigned message, WPARAM wParam, LPARAM lParam);
    LRESULT sendFromOtherThread(unsigned message, WPARAM wParam, LPARAM lParam);
    void startTimer(unsigned id, unsigned elapseMs);
    bool stopTimer(unsigned id);
    void watch(QWidget* widget);   // tells the CWnd when the widget is deleted
    void unwatch();
    // The CWnd goes away: the bridge stops delivering and deletes itself once Qt is done with it
    // (it may be inside its own event handler right now).
    static void retire(std::unique_ptr<WndBridge>& bridge);

protected:
    bool event(QEvent* e) override;
    void timerEvent(QTimerEvent* e) override;

private:
    CWnd* wnd_;
    QMetaObject::Connection destroyed_;
    std::map<unsigned, int> timers_;   // our id -> Qt's
};
