// Tavelo's entry point: the application object starts up, the event loop runs, and the program
// leaves with the application's exit status.
#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#include "framework/QtPromptService.h"
#include "plot/ShortWindowResponse.h"
#include "shell/CMainFrame.h"
#include "shell/CTaveloApp.h"

namespace {

// Qt may not be called from a signal handler: the handler only writes a byte to a pipe, and the
// event loop, woken by it, quits.
int g_signalPipe[2] = {-1, -1};

void quitOnSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &byte, 1);
}

void quitOnSignals(QCoreApplication& app)
{
    if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
        char byte = 0;
        while (::read(g_signalPipe[0], &byte, 1) > 0) {
        }
        QCoreApplication::quit();
    });
    std::signal(SIGINT, quitOnSignal);
    std::signal(SIGTERM, quitOnSignal);
}

}  // namespace

int main(int argc, char** argv)
{
    // Without a display the program still runs, drawing offscreen.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication qapp(argc, argv);
    QApplication::setApplicationName("Tavelo");
    QApplication::setQuitOnLastWindowClosed(false);
    quitOnSignals(qapp);

    // Message boxes and file, folder and colour dialogs are real Qt dialogs from here on.
    QtPromptService prompts;
    PromptService::install(&prompts);
    // Measurements reach the plot library's frequency response through this hook.
    InstallShortWindowResponseHook();

    int result = 0;
    {
        CTaveloApp app;
        // The toolkit has taken its own options out of argv; the rest is the program's.
        std::vector<CString> args;
        for (int i = 1; i < argc; ++i)
            args.emplace_back(argv[i]);
        if (app.InitInstance(args)) {
            // Lets scripts and tests check that the program starts, then leave as a user would.
            if (!qEnvironmentVariableIsEmpty("TAVELO_QUIT_AFTER_START"))
                QTimer::singleShot(0, &qapp, [&app] { app.CloseMainWindow(); });
            QApplication::exec();
        }
        result = app.ExitInstance();
    }
    PromptService::install(nullptr);
    return result;
}
