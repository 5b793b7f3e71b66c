#pragma once
// The splash window over the main frame while the program starts. It hides itself after 750 ms,
// or at the first key press or mouse button press anywhere in the program, which it takes: that
// press only meant "go away". Start-up keeps the thread busy, so both are handled by the next
// event loop that runs (a start-up dialog, or the program's own loop).
#include <QObject>
#include <QPointer>

class CWnd;
class QWidget;

class CSplashWnd : public QObject {
public:
    static void EnableSplashScreen(bool enable);
    // Creates the one splash window over the frame, when enabled and none is shown.
    static void ShowSplashScreen(CWnd* frame);
    static void HideSplashScreen();
    // The window shown now, or null.
    static QWidget* Current();
    // Tests that drive the program by keys and clicks start it without the splash (it would
    // take their first press); the program never turns it off.
    static void SetAllowed(bool allowed);
    // Tests that look at the splash hold its 750 ms clock, so that it is still up however long a
    // busy machine takes to start the program; releasing it starts the clock of the splash shown.
    // The program never holds it.
    static void HoldClock(bool hold);

    ~CSplashWnd() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CSplashWnd() = default;
    void StartClock();
    QPointer<QWidget> m_window;
};
