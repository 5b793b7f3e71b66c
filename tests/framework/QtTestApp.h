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

}  // namespace tavelo_test
