/*
 * Draws a splash picture at run time, shows it as a frameless label centred on the frame's screen,
 * and hides it after a 750 ms single-shot timer or at the first key or mouse press anywhere in the
 * application. File-level globals hold the state: the enable and allowed switches, the clock hold
 * and the one live splash object, whose guarded pointer follows its label. ShowSplashScreen builds
 * the label, installs the object as an application-wide event filter and starts the clock unless
 * it is held. HideSplashScreen clears the global, closes the label and defers deleting the object,
 * whose destructor removes the filter.
 */
#include "shell/CSplashWnd.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <cmath>

#include "framework/CWnd.h"

namespace {
bool g_enabled = false;
bool g_allowed = true;
bool g_clockHeld = false;
// The splash shown now, or null. The timer, the event filter and the destructor each act only when
// they match it.
CSplashWnd* g_splash = nullptr;

// The splash picture: the program's name over a decaying impulse response, the program's
// subject.
QPixmap splashPicture()
{
    QPixmap pm(420, 220);
    pm.fill(QColor(24, 40, 64));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath decay;
    decay.moveTo(20, 150);
    for (int x = 0; x <= 380; ++x) {
        const double t = x / 380.0;
        // An exponentially decaying sine with 14 cycles over 380 pixels around y 150. Its
        // amplitude of 55 at the start falls to about 0.37 at x 380, and the last factor pins x 0
        // and 1 to the baseline.
        const double y = 150 - 55 * std::exp(-5.0 * t) * std::sin(2 * M_PI * 14 * t) * (x < 2 ? 0 : 1);
        decay.lineTo(20 + x, y);
    }
    p.setPen(QPen(QColor(120, 200, 255), 1.5));
    p.drawPath(decay);
    p.setPen(Qt::white);
    QFont title = p.font();
    title.setPointSize(28);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRect(0, 20, 420, 50), Qt::AlignCenter, "Tavelo");
    QFont small = p.font();
    small.setPointSize(10);
    small.setBold(false);
    p.setFont(small);
    p.drawText(QRect(0, 180, 420, 30), Qt::AlignCenter, "Acoustic measurements");
    return pm;
}
}  // namespace

void CSplashWnd::EnableSplashScreen(bool enable) { g_enabled = enable; }

void CSplashWnd::SetAllowed(bool allowed) { g_allowed = allowed; }

void CSplashWnd::HoldClock(bool hold)
{
    const bool wasHeld = g_clockHeld;
    g_clockHeld = hold;
    // Only a change from held to released starts the clock, and only for a splash whose label
    // still exists. Holding again does not stop a timer that has already started.
    if (wasHeld && !hold && g_splash && g_splash->m_window)
        g_splash->StartClock();
}

void CSplashWnd::StartClock()
{
    QTimer::singleShot(750, this, [] { HideSplashScreen(); });
}

QWidget* CSplashWnd::Current() { return g_splash ? g_splash->m_window.data() : nullptr; }

void CSplashWnd::ShowSplashScreen(CWnd* frame)
{
    // A splash whose window went with an earlier frame is gone too.
    if (g_splash && !g_splash->m_window)
        delete g_splash;
    if (!g_enabled || !g_allowed || g_splash || !qApp)
        return;
    auto* splash = new CSplashWnd();
    QWidget* owner = frame ? frame->m_hWnd : nullptr;
    auto* label = new QLabel(owner, Qt::SplashScreen | Qt::FramelessWindowHint);
    label->setAttribute(Qt::WA_DeleteOnClose);
    label->setPixmap(splashPicture());
    label->setFixedSize(label->pixmap().size());
    label->setCursor(Qt::ArrowCursor);
    if (const QScreen* screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen())
        label->move(screen->geometry().center() - label->rect().center());
    splash->m_window = label;
    g_splash = splash;
    label->show();
    // Painted at once, because start-up keeps the thread busy and a queued update would wait for
    // the event loop.
    label->repaint();
    qApp->installEventFilter(splash);
    if (!g_clockHeld)
        splash->StartClock();
}

void CSplashWnd::HideSplashScreen()
{
    CSplashWnd* splash = g_splash;
    if (!splash)
        return;
    // Cleared first, so the filter passes every later event and a second call returns at once. The
    // object is deleted later because this may run inside its own event filter.
    g_splash = nullptr;
    QWidget* owner = splash->m_window ? splash->m_window->parentWidget() : nullptr;
    if (splash->m_window)
        splash->m_window->close();
    splash->deleteLater();
    if (owner)
        owner->update();
}

CSplashWnd::~CSplashWnd()
{
    if (qApp)
        qApp->removeEventFilter(this);
    if (g_splash == this)
        g_splash = nullptr;
}

bool CSplashWnd::eventFilter(QObject*, QEvent* event)
{
    if (g_splash != this)
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // A key that is a shortcut (F1, F2, ...) would run its command before its key press
        // arrives: claimed here, it comes as a plain key press, which hides the splash below.
        event->accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
        // Returning true takes the press, so it never reaches the widget under it.
        HideSplashScreen();
        return true;
    default:
        return false;
    }
}
