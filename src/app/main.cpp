// Tavelo's entry point. Until the application shell arrives it opens the empty main window.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <csignal>
#include <cstdlib>

#include "framework/QtPromptService.h"

namespace {
void quitOnSignal(int) { QCoreApplication::quit(); }
}  // namespace

int main(int argc, char** argv)
{
    // Without a display the program still runs, drawing offscreen.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    QApplication::setApplicationName("Tavelo");
    std::signal(SIGINT, quitOnSignal);
    std::signal(SIGTERM, quitOnSignal);

    // Message boxes and file, folder and colour dialogs are real Qt dialogs from here on.
    QtPromptService prompts;
    PromptService::install(&prompts);

    QMainWindow window;
    window.setWindowTitle("Tavelo");
    window.resize(1024, 768);
    window.show();

    // Lets scripts and tests check that the program starts, then leave.
    if (!qEnvironmentVariableIsEmpty("TAVELO_QUIT_AFTER_START"))
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    const int result = app.exec();
    PromptService::install(nullptr);
    return result;
}
