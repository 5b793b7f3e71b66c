#pragma once
// Tests of windows and dialogs need a QApplication: this header makes one (offscreen when no
// platform is set) before the first test runs. Include it in every test file that uses widgets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <cstdlib>

namespace tavelo_test {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (QApplication::instance())
            return;
        if (!std::getenv("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "tavelo-test";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);   // lives until the process ends
    }
};

inline const bool kQtEnvironment = (::testing::AddGlobalTestEnvironment(new QtEnvironment), true);

// Runs the event loop until `done` holds or the time is up (posted messages, timers).
template <class Pred>
bool spinUntil(Pred done, int timeoutMs = 2000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < timeoutMs)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// Delivers what is already queued: posted events and queued calls (zero-time timers among them),
// and the deferred deletion of windows closed. Takes no time of its own, so it holds on a machine
// of any speed; a wait for anything else (a timer, a thread, another process, the window system)
// waits for that thing with spinUntil.
inline void handlePosted()
{
    // A handler may post again (a closed window deleted later, a call queued by a call): a few
    // rounds take those too.
    for (int round = 0; round < 4; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// For a picture read from the screen: nothing tells when the X server and the window manager have
// drawn what a screen grab reads, so the picture waits a fixed turn. Pictures are taken only with
// a screenshot folder set, and no check reads them.
inline void letTheScreenDraw(int ms = 300)
{
    handlePosted();
    spinUntil([] { return false; }, ms);
}

// For a check that something does not happen (a timer killed, a run not restarted, a message
// ignored): an absence cannot be awaited, so the event loop runs as long as it would have taken
// to come. Such a check can only pass wrongly on a slow machine, never fail.
inline void letTimePass(int ms)
{
    handlePosted();
    spinUntil([] { return false; }, ms);
}

}  // namespace tavelo_test
