// Tavelo's entry point: the application object starts up, the event loop runs, and the program
// leaves with the application's exit status.
#include <QApplication>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#include "framework/QtPromptService.h"
#include "app/PlotDialogRunners.h"
#include "app/SpeechEmphasis.h"
#include "app/UserEmphasis.h"
#include "core/EngineErrorSink.h"
#include "framework/UnattendedMode.h"
#include "plot/ShortWindowResponse.h"
#include "shell/CMainFrame.h"
#include "shell/CTaveloApp.h"

namespace {

// Qt may not be called from a signal handler: the handler only writes the signal's number to a
// pipe, and the event loop (the main one or a modal box's), woken by it, ends the program. A
// second signal while the first is being handled ends the process at once.
int g_signalPipe[2] = {-1, -1};
volatile std::sig_atomic_t g_signalSeen = 0;

void quitOnSignal(int signalNumber)
{
    if (g_signalSeen)
        ::_exit(128 + signalNumber);
    g_signalSeen = 1;
    const char byte = static_cast<char>(signalNumber);
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &byte, 1);
}

void quitOnSignals(QCoreApplication& qapp, CTaveloApp& app)
{
    if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &qapp);
    QObject::connect(notifier, &QSocketNotifier::activated, &qapp, [&app] {
        char byte = 0;
        int signalNumber = 0;
        while (::read(g_signalPipe[0], &byte, 1) > 0)
            signalNumber = static_cast<unsigned char>(byte);
        if (signalNumber != 0)
            app.QuitOnSignal(signalNumber);
    });
    struct sigaction action = {};
    action.sa_handler = quitOnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

// A platform without windows of its own (offscreen, as every scripted run draws) says for each
// window that it cannot raise it or pass on its size hints, and a script started without a login
// session hears that the toolkit chose its own runtime folder. Nothing is wrong then, and a script
// reads standard error for the reason a run failed: those notices are dropped, every other
// message goes where it went before.
QtMessageHandler g_previousMessageHandler = nullptr;

bool isPlatformNotice(QtMsgType type, const QString& message)
{
    if (type != QtWarningMsg)
        return false;
    return (message.startsWith(QLatin1String("This plugin does not support ")) && message.endsWith(QLatin1String("()"))) ||
           message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to "));
}

void dropPlatformNotices(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (isPlatformNotice(type, message))
        return;
    if (g_previousMessageHandler)
        g_previousMessageHandler(type, context, message);
}

}  // namespace

int main(int argc, char** argv)
{
    // Without a display the program still runs, drawing offscreen.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    g_previousMessageHandler = qInstallMessageHandler(dropPlatformNotices);
    QApplication qapp(argc, argv);
    // Nobody can see a box drawn offscreen, so none waits: whether the program chose that platform
    // for want of a display or a script named it (in the environment or by "-platform").
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        UnattendedMode::Set(true);
    QApplication::setApplicationName("Tavelo");
    QApplication::setQuitOnLastWindowClosed(false);

    // Message boxes and file, folder and colour dialogs are real Qt dialogs from here on.
    QtPromptService prompts;
    PromptService::install(&prompts);
    // Measurements reach the plot library's frequency response through this hook.
    InstallShortWindowResponseHook();
    // The plot windows open their dialogs through the runners registered here.
    RegisterPlotDialogRunners();
    InstallSpeechEmphasis();
    InstallUserEmphasis();
    // The engine shows none of its device and file texts; standard error is their log.
    EngineErrorSink::WriteToStandardError(true);

    int result = 0;
    {
        CTaveloApp app;
        quitOnSignals(qapp, app);
        // The toolkit has taken its own options out of argv; the rest is the program's.
        std::vector<CString> args;
        for (int i = 1; i < argc; ++i)
            args.emplace_back(argv[i]);
        // Lets scripts and tests check that the program starts, then leave as a user would.
        const bool quitAfterStart = !qEnvironmentVariableIsEmpty("TAVELO_QUIT_AFTER_START");
        if (quitAfterStart)
            app.SkipStartupHelp();
        if (app.InitInstance(args)) {
            if (quitAfterStart)
                QTimer::singleShot(0, &qapp, [&app] { app.CloseMainWindow(); });
            // Start-up turns the event loop while it waits (boxes, a run's first buffers), so a
            // scripted run can end and close the main window before the loop below starts. The
            // quit that closing asks for reaches no loop then, and the loop would wait for ever.
            if (app.m_pMainWnd)
                QApplication::exec();
        }
        result = app.ExitInstance();
        if (app.GetQuitSignal() != 0)
            result = 128 + app.GetQuitSignal();
        // Nothing is left to answer a signal from here on.
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
    }
    PromptService::install(nullptr);
    return result;
}
