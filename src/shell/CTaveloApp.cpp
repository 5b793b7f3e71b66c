#include "shell/CTaveloApp.h"

#include "engine/CMeasurementEngine.h"
#include "engine/CMixer.h"
#include "engine/CSoundCardSetup.h"
#include "engine/CWaveEngine.h"
#include "engine/ui/CLevelsWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QMainWindow>
#include <QScreen>
#include <QProcess>
#include <QWindow>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "framework/AfxStrings.h"
#include "framework/CDocument.h"
#include "framework/CMDIChildWnd.h"
#include "framework/CMultiDocTemplate.h"
#include "framework/UnattendedMode.h"
#include "platform/AppFolders.h"
#include "platform/ProfileStore.h"
#include "platform/StoredPath.h"
#include "shell/CChildFrame.h"
#include "engine/ui/CMeasurementDialog.h"
#include "setups/CMeasBarSettings.h"
#include "setups/CSetupFolderDlg.h"
#include "setups/SetupList.h"
#include "setups/CMeasSequencer.h"
#include "setups/CMeasSheet.h"
#include "shell/CMainFrame.h"
#include "shell/CSetupWindows.h"
#include "shell/CPlaceholderView.h"
#include "charts/CPlot.h"
#include "charts/CPlotCollection.h"
#include "core/FileUtilities.h"
#include "core/ui/CTaveloDoc.h"
#include "shell/CPlotWindowView.h"
#include "shell/CSaveDialogRunner.h"
#include "shell/CShellDocument.h"
#include "shell/CShellDocumentHost.h"
#include "shell/CShellEngineHost.h"
#include "shell/CShellFrameHost.h"
#include "view/CTaveloView.h"
#include "shell/CShellPlotViewHost.h"
#include "shell/CShellProgramContext.h"
#include "dsp/CFFTEngine.h"
#include "shell/CShellSetupsHost.h"
#include "shell/CShellWizardHost.h"
#include "setups/WizardHost.h"
#include "shell/IMainDocument.h"
#include "shell/CSplashWnd.h"
#include "shell/CTaveloAboutDlg.h"
#include "shell/IPlotView.h"
#include "shell/TaveloResources.h"

namespace {
CTaveloApp* g_theApp = nullptr;
// The plot window's "Window > Load Post-processing" command.
constexpr unsigned kLoadPostProcessingCommand = 32831;
CTaveloApp::DocumentFactory g_documentFactory;

// The dialog bars work on plot views only; other windows leave them without a view.
CView* PlotViewOf(CWnd* window)
{
    return dynamic_cast<IPlotView*>(window) ? dynamic_cast<CView*>(window) : nullptr;
}

// A window manager frames and places the maximised main window when it maps it, some time after
// the program asked for it: only then is the frame's outer rectangle, which the bars' places are
// stored against, where it stays, and its client area as large as it stays. The start waits for
// that, with a deadline for a window manager that never shows the window: until the window is
// shown on screen, then until its place holds still from one round trip to the display to the
// next. Without a window manager (or a display) the window shows at once and nothing is waited for.
void waitUntilPlaced(QWidget* window)
{
    QWindow* handle = window ? window->windowHandle() : nullptr;
    if (!handle)
        return;
    constexpr qint64 kDeadlineMs = 3000;
    QElapsedTimer clock;
    clock.start();
    // Input waits for the window like everything else a user does at the start.
    constexpr QEventLoop::ProcessEventsFlags kFlags = QEventLoop::ExcludeUserInputEvents;
    QGuiApplication::sync();
    QCoreApplication::processEvents(kFlags);
    while (!handle->isExposed() && clock.elapsed() < kDeadlineMs) {
        QEventLoop wait;
        QTimer::singleShot(10, &wait, &QEventLoop::quit);
        wait.exec(kFlags);
    }
    // The window's place, and those of its bars and client area, which follow it a step later.
    auto place = [window] {
        std::vector<QRect> rects{window->frameGeometry(), window->geometry()};
        for (const QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->isVisible())
                rects.push_back(child->geometry());
        return rects;
    };
    for (auto last = place(); clock.elapsed() < kDeadlineMs;) {
        QGuiApplication::sync();
        QCoreApplication::processEvents(kFlags);
        const auto now = place();
        if (now == last)
            break;
        last = now;
    }
}

bool hasSoundCard()
{
    std::ifstream cards("/proc/asound/cards");
    std::string first;
    if (!cards || !std::getline(cards, first))
        return false;
    return first.find("no soundcards") == std::string::npos;
}

// The user's own setups folder that holds no measurement setup (emptied, or on a disk that is
// not mounted) would leave every setup load falling back one by one: the user is told, and the
// program's folder is used from now on.
void checkOwnSetupsFolder()
{
    ProfileStore& profile = ProfileStore::instance();
    if (!profile.GetProfileInt("Tavelo", "Use specified setups folder", 0))
        return;
    const CString folder = CSetupFolderDlg::ChosenFolder() + "SetupsMeasurement/";
    // "*.tvm" as the setup lists match it: without regard to case.
    if (!FindFiles(folder + "*.tvm").empty())
        return;
    AfxMessageBox("Cannot find any setup files in the setup folder '" + folder +
                      "'.\nYou will need to select another setups folder",
                  MB_OK | MB_ICONEXCLAMATION);
    profile.WriteProfileInt("Tavelo", "Use specified setups folder", 0);
}
}  // namespace

BEGIN_MESSAGE_MAP(CTaveloApp, CWinApp)
    ON_COMMAND(32793, OnStartMeasurement)
    ON_COMMAND(57601, OnFileOpen)
    ON_COMMAND(33098, OnNewInstance)
    ON_COMMAND(57600, OnWindowNew)
    ON_COMMAND(57606, OnFilePrintSetup)
    ON_COMMAND(57665, OnAppExit)

    // help, About, progress and warnings
    ON_COMMAND(57664, OnAppAbout)

END_MESSAGE_MAP()

CTaveloApp::CTaveloApp() : CWinApp("Tavelo")
{
    g_theApp = this;
    RegisterTaveloResources();
}

CTaveloApp::~CTaveloApp()
{
    StoredPath::SetSetupsRootProvider({});
    // The frame and its windows go before the templates and their documents; the levels window
    // lives on the frame.
    CLevelsWindow::Instance().Close();
    CWaveEngine::Instance().openSoundCardSettings = nullptr;
    m_pMainFrame.reset();
    m_templates.clear();
    // After the frame and its windows: no transform runs any more. Saves the wisdom unless
    // tuning still runs (then it stops after its current plan, and the next start tunes again).
    m_fft.reset();
    if (m_setupsHost && &SetupsHost::Current() == m_setupsHost.get())
        SetupsHost::Install(m_previousSetupsHost);
    if (m_wizardHost && &WizardHost::Current() == m_wizardHost.get())
        WizardHost::Install(nullptr);
    if (m_documentHost && &MainDocumentHost::Current() == m_documentHost.get())
        MainDocumentHost::Install(m_previousDocumentHost);
    if (m_engineHost && &CEngineHost::Current() == m_engineHost.get())
        CEngineHost::Install(m_previousEngineHost);
    if (m_programContext && &CProgramContext::Current() == m_programContext.get())
        CProgramContext::Install(m_previousProgramContext);
    if (m_frameHost && DocumentHost::Current() == m_frameHost.get())
        DocumentHost::Install(nullptr);
    if (m_plotViewHost && PlotViewHost::Installed() == m_plotViewHost.get())
        PlotViewHost::Install(nullptr);
    if (g_theApp == this)
        g_theApp = nullptr;
    // Whoever comes next (another application object in the same process) is asked again.
    if (m_bMadeUnattended)
        UnattendedMode::Set(false);
}

CTaveloApp* CTaveloApp::Get() { return g_theApp; }

CFFTEngine& CTaveloApp::GetFFTEngine()
{
    // Its wisdom file is in the data folder (the default of the engine).
    if (!m_fft)
        m_fft = std::make_unique<CFFTEngine>();
    return *m_fft;
}

void CTaveloApp::SetDocumentFactory(DocumentFactory factory) { g_documentFactory = std::move(factory); }

namespace {
CTaveloApp::PlotViewFactory& plotViewFactory()
{
    static CTaveloApp::PlotViewFactory factory;
    return factory;
}
}  // namespace

void CTaveloApp::SetPlotViewFactory(PlotViewFactory factory) { plotViewFactory() = std::move(factory); }

bool CTaveloApp::InitInstance(const std::vector<CString>& args)
{
    GetProgramFolder();
    // The setups' own code finds the same root as the application.
    StoredPath::SetSetupsRootProvider([] { return CSetupFolderDlg::ChosenFolder().str(); });
    CMeasBarSettings::Instance().BeginStartUp();
    // A scripted run has nobody to answer a box, from the first one on (a flag without its
    // parameter among them).
    for (const CString& a : args)
        if (a.GetLength() == 2 && (a[0] == '/' || a[0] == '-') && a.Mid(1).CompareNoCase("R") == 0 &&
            !UnattendedMode::IsOn()) {
            UnattendedMode::Set(true);
            m_bMadeUnattended = true;
        }
    m_cmdInfo.ParseCommandLine(args);
    if (!m_cmdInfo.m_bCommandLineValid) {
        // The usage asked for is an answer; a missing parameter is a failure.
        m_nExitCode = (m_cmdInfo.m_bUsageShown && !m_cmdInfo.m_bParameterMissing) ? 0 : 1;
        return false;
    }
    // The size of the recent-file list, kept to 16 (negative values too, compared unsigned).
    unsigned fileNo = static_cast<unsigned>(GetProfileInt(kProfileSection, "FileNo", 9));
    if (fileNo >= 16)
        fileNo = 16;
    WriteProfileInt(kProfileSection, "FileNo", static_cast<int>(fileNo));
    LoadStdProfileSettings(fileNo);

    auto makeDocument = []() -> std::unique_ptr<CCmdTarget> {
        if (g_documentFactory)
            return g_documentFactory();
        auto document = std::make_unique<CShellDocument>();
        // "Save As" asks through the program's save dialogs.
        document->GetFileNameManager().showSaveDialog = &CSaveDialogRunner::Show;
        return document;
    };
    auto makeFrame = []() -> std::unique_ptr<CMDIChildWnd> { return std::make_unique<CChildFrame>(); };
    auto makeView = [](CCmdTarget* document, CMDIChildWnd* frame) -> std::unique_ptr<CWnd> {
        if (plotViewFactory())
            return plotViewFactory()(document, frame);
        // The measurement document is shown by the plot view; stand-in documents of the window
        // tests by a placeholder.
        if (auto* measurements = dynamic_cast<CTaveloDoc*>(document)) {
            auto view = std::make_unique<CPlotWindowView>();
            view->SetDocument(measurements);
            if (!view->Create(nullptr))
                return nullptr;
            view->OnInitialUpdate();
            return view;
        }
        auto view = std::make_unique<CPlaceholderView>();
        if (!view->Create())
            return nullptr;
        return view;
    };
    m_templates.push_back(std::make_unique<CMultiDocTemplate>(129, "ID", makeDocument, makeFrame, makeView));
    m_templates.push_back(std::make_unique<CMultiDocTemplate>(
        130, "\nTavelo binary\nTavelo binary\nTavelo binary file\n.tvx\nTavelo.Document\nTavelo Document", makeDocument,
        makeFrame, makeView));

    m_setupsHost = std::make_unique<CShellSetupsHost>();
    m_previousSetupsHost = SetupsHost::Install(m_setupsHost.get());
    m_wizardHost = std::make_unique<CShellWizardHost>();
    WizardHost::Install(m_wizardHost.get());
    m_documentHost = std::make_unique<CShellDocumentHost>();
    m_previousDocumentHost = MainDocumentHost::Install(m_documentHost.get());
    m_engineHost = std::make_unique<CShellEngineHost>();
    m_previousEngineHost = CEngineHost::Install(m_engineHost.get());
    m_programContext = std::make_unique<CShellProgramContext>();
    m_previousProgramContext = CProgramContext::Install(m_programContext.get());
    m_frameHost = std::make_unique<CShellFrameHost>();
    DocumentHost::Install(m_frameHost.get());
    m_plotViewHost = std::make_unique<CShellPlotViewHost>();
    PlotViewHost::Install(m_plotViewHost.get());
    m_pMainFrame = std::make_unique<CMainFrame>();
    // A sound-card error found while a setup is read or a run starts reopens the settings.
    CWaveEngine::Instance().openSoundCardSettings = [this] {
        CSoundCardSetup::Instance().ShowDialog(m_pMainFrame.get());
    };
    if (!m_pMainFrame->Create()) {
        m_pMainFrame.reset();
        m_nExitCode = 1;
        return false;
    }
    m_pMainWnd = m_pMainFrame.get();
    m_strLastOpenFolder = GetProgramFolder() + "Measurements";
    // Maximised; without a window manager to do it, the frame takes the screen itself.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        m_pMainFrame->GetMainWindow()->setGeometry(screen->availableGeometry());
    m_pMainFrame->GetMainWindow()->showMaximized();
    m_pMainFrame->OnShowWindow(true);
    m_bInteractive = !m_cmdInfo.m_bRunAndExit;
    CSplashWnd::EnableSplashScreen(m_cmdInfo.m_bShowSplash && !UnattendedMode::IsOn());
    CSplashWnd::ShowSplashScreen(m_pMainFrame.get());
    m_pMainFrame->CreateMeasSheet();

    checkOwnSetupsFolder();
    CopyDefaultSetups();
    if (!hasSoundCard())
        m_pMainFrame->SetMessageText("No sound card found: measurements use the virtual loopback card.");

    // The FFT engine imports its wisdom, or warns in a box that the program may be slow while it
    // tunes on a worker, before the start-up help.
    GetFFTEngine().StartTuning();

    // The start-up help, unless nobody is there to read it.
    int startupHelp = 0;
    if (m_bInteractive && !UnattendedMode::IsOn() && !m_bSkipStartupHelp)
        startupHelp =
            m_pMainFrame->ShowStartupHelpAtStart(ProfileStore::instance().GetProfileInt(kProfileSection, "InitType", 1));

    // The start compares the setup it loads with the main window as it stands, the frame's
    // client area and the bars' places among it: the window system places and frames the
    // maximised window first (the start-up help's own message loop has let it do so already).
    waitUntilPlaced(m_pMainFrame->GetMainWindow());
    m_bDevicePrompt = false;
    OnWindowNew();
    m_bDevicePrompt = true;
    if (m_bShippedSetupsCopied)
        StoreShippedSetupAsLoaded();
    // "&Load..." in the start-up help leads on to the sound-card questions, once the window is there.
    if (startupHelp == IDOK && m_nQuitSignal == 0)
        m_pMainFrame->LoadSoundCardSetup(true);

    m_bInteractive = true;
    if (m_nQuitSignal != 0) {
        // A signal came while start-up waited: the program leaves instead of going on.
        m_bStarted = true;
        CloseMainWindow();
        return true;
    }
    if (m_cmdInfo.m_bRunAndExit && m_bCommandLineSetupFailed) {
        // A script that names its setup measures with that setup or not at all: a run with the
        // default in its place would look like the one it asked for.
        FailScriptedRun("the measurement setup '" + m_cmdInfo.m_strMeasSetupName +
                        "' could not be loaded; nothing was measured.");
        m_bStarted = true;
        CloseMainWindow();
        return true;
    }
    if (m_cmdInfo.m_bRunAndExit) {
        OnStartMeasurement();
        WatchScriptedRun();
    } else if (m_cmdInfo.m_bFileGiven && !m_cmdInfo.m_strFileName.IsEmpty()) {
        OpenDocumentFile(m_cmdInfo.m_strFileName);
        m_cmdInfo.m_strFileName = "";
    }
    m_bStarted = true;
    return true;
}

int CTaveloApp::ExitInstance()
{
    if (m_cmdInfo.m_bRunAndExit && m_nExitCode == 0 && m_nQuitSignal == 0) {
        if (!m_bScriptedRunCompleted)
            FailScriptedRun("the measurement did not run.");
        else if (!m_bScriptedRunOk)
            FailScriptedRun(m_cmdInfo.m_strFileName.IsEmpty()
                                ? CString("the measurement ran, but a step after it failed.")
                                : "the measurement was not saved to '" + m_cmdInfo.m_strFileName + "'.");
    }
    return m_nExitCode;
}

// ---- leaving on a signal and scripted runs --------------------------------------------------------

void CTaveloApp::QuitOnSignal(int signalNumber)
{
    if (m_nQuitSignal != 0)
        return;
    m_nQuitSignal = signalNumber;
    m_bMadeUnattended = m_bMadeUnattended || !UnattendedMode::IsOn();
    UnattendedMode::Set(true);
    // Every waiting box and dialog gives up; the code that opened it goes on without waiting.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || !w->isModal())
            continue;
        if (auto* dialog = qobject_cast<QDialog*>(w))
            dialog->reject();
        else
            w->close();
    }
    // During start-up the frame is still being built: start-up closes it when it is done.
    if (!m_bStarted)
        return;
    CloseMainWindow();
    // Should the window refuse to close, the loop ends anyway.
    QTimer::singleShot(500, [] { QCoreApplication::exit(0); });
}

void CTaveloApp::NoteScriptedRunCompleted(bool ok)
{
    m_bScriptedRunCompleted = true;
    m_bScriptedRunOk = ok;
}

void CTaveloApp::FailScriptedRun(const CString& reason)
{
    UnattendedMode::Report("Tavelo", "Error: " + reason);
    m_nExitCode = 1;
}

void CTaveloApp::WatchScriptedRun()
{
    // The run ends on the event loop; a run that never started, or stopped without handing its
    // measurement over, leaves nothing to close the program, so the watch does.
    auto* timer = new QTimer(m_pMainFrame ? m_pMainFrame->GetMainWindow() : nullptr);
    timer->setInterval(250);
    QObject::connect(timer, &QTimer::timeout, timer, [this, timer] {
        // A run is under way while the devices play and record, and until the sequencer has
        // handed its result over.
        const CMeasurementDialog* runWindow = m_pMainFrame ? m_pMainFrame->GetRunWindow() : nullptr;
        const bool running = (runWindow && runWindow->IsRunActive()) || CMeasSequencer::GetTargetDocument() != nullptr;
        if (running) {
            m_nScriptedRunIdleTicks = 0;
            return;
        }
        // Two looks in a row: the end of a run is handed over within one turn of the loop.
        if (!m_bScriptedRunCompleted && ++m_nScriptedRunIdleTicks < 2)
            return;
        timer->stop();
        if (!m_bScriptedRunCompleted)
            FailScriptedRun("the measurement did not run to its end.");
        CloseMainWindow();
    });
    timer->start();
}

// ---- program-wide answers ----------------------------------------------------------------------

void CTaveloApp::ForgetMainDocument()
{
    m_pMainDocument = nullptr;
    m_pMainDocumentIf = nullptr;
}

void CTaveloApp::CloseMainDocumentWithoutWindows()
{
    if (!m_pMainDocument || !GetMainDocumentFrames().empty() || m_templates.empty())
        return;
    m_templates[0]->CloseDocument(m_pMainFrame.get(), m_pMainDocument);
    ForgetMainDocument();
    m_pActiveView = nullptr;
    m_pPrevActiveView = nullptr;
}

std::vector<CMDIChildWnd*> CTaveloApp::GetMainDocumentFrames() const
{
    if (!m_pMainDocument || m_templates.empty() || !m_pMainFrame)
        return {};
    return m_templates[0]->GetFramesOf(m_pMainFrame.get(), m_pMainDocument);
}

CWnd* CTaveloApp::GetActiveView()
{
    const std::vector<CMDIChildWnd*> frames = GetMainDocumentFrames();
    CWnd* const before = m_pActiveView;
    if (frames.empty()) {
        m_pActiveView = nullptr;
    } else {
        bool present = false;
        for (CMDIChildWnd* f : frames)
            present = present || f->GetActiveView() == m_pActiveView;
        if (!m_pActiveView || !present)
            m_pActiveView = frames.front()->GetActiveView();
    }
    // A window that went takes its view out of the dialog bars too, which must not keep it.
    if (m_pActiveView != before)
        if (CMainFrame* frame = CMainFrame::BarsOwner())
            frame->SetDialogBarsView(PlotViewOf(m_pActiveView));
    return m_pActiveView;
}

void CTaveloApp::SetActiveView(CWnd* view)
{
    m_pPrevActiveView = m_pActiveView;
    m_pActiveView = view;
    if (CMainFrame* frame = CMainFrame::BarsOwner())
        frame->SetDialogBarsView(PlotViewOf(view));
}

CMultiDocTemplate* CTaveloApp::GetDocTemplate(int index) const
{
    return index >= 0 && index < static_cast<int>(m_templates.size()) ? m_templates[index].get() : nullptr;
}

CString CTaveloApp::GetProgramFolder()
{
    // The writable folder stands for the program's own folder: setups live beside nothing
    // read-only.
    if (m_strProgramFolder.IsEmpty()) {
        std::string dir = AppFolders::dataDir();
        if (dir.empty() || dir.back() != '/')
            dir += '/';
        m_strProgramFolder = dir;
    }
    return m_strProgramFolder;
}

CString CTaveloApp::GetSetupsFolder()
{
    // The user's own folder when one was chosen in Setup > Folder..., else the program's.
    const CString own = CSetupFolderDlg::ChosenFolder();
    return own.IsEmpty() ? GetProgramFolder() : own;
}

CString CTaveloApp::GetSetupsRoot() { return GetSetupsFolder(); }

CString CTaveloApp::ExpandSetupsMacro(const CString& path)
{
    static const char* const patterns[] = {"$(Setups)\\", "$(Setups)/", "$(Setups)"};
    for (const char* pattern : patterns) {
        const int n = static_cast<int>(std::strlen(pattern));
        if (path.GetLength() >= n && path.Left(n).CompareNoCase(pattern) == 0)
            return GetSetupsRoot() + path.Mid(n);
    }
    return path;
}

CString CTaveloApp::GetTempFolder()
{
    const CString folder = GetSetupsFolder() + "temp/";
    AppFolders::ensureDir(folder.c_str());
    return folder;
}

void CTaveloApp::CopyDefaultSetups()
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path folder(GetSetupsFolder().c_str());
    const fs::path target = folder / "SetupsMeasurement";
    bool any = false;
    if (fs::is_directory(target, ec))
        for (const auto& entry : fs::directory_iterator(target, ec))
            any = any || entry.path().extension() == ".tvm";
    if (any)
        return;
    const fs::path source = fs::path(AppFolders::resourceDir()) / "setups";
    if (!fs::is_directory(source, ec))
        return;
    // On a new account the folder and its parents do not exist yet.
    fs::create_directories(folder, ec);
    if (!ec)
        fs::copy(source, folder, fs::copy_options::recursive | fs::copy_options::skip_existing, ec);
    if (ec)
        AfxMessageBox("Could not copy the default setups to the folder '" + CString(folder.string()) + "': " +
                          CString(ec.message()),
                      MB_OK | MB_ICONERROR);
    else
        m_bShippedSetupsCopied = true;
}

void CTaveloApp::StoreShippedSetupAsLoaded()
{
    // The shipped setups were written on no particular machine: the one loaded from them has
    // taken this machine's devices, screen and names, and would count as changed before the user
    // changed anything. It is stored as it now stands, unless someone stored it already.
    namespace fs = std::filesystem;
    if (!m_pMainFrame || !m_pMainDocumentIf)
        return;
    const CString name = m_pMainFrame->GetMeasSetupName();
    const fs::path shipped = fs::path(AppFolders::resourceDir()) / "setups" / "SetupsMeasurement" / (name.str() + ".tvm");
    const CString stored = m_pMainFrame->GetMeasSetupPath(name);
    std::error_code ec;
    if (name.IsEmpty() || !fs::is_regular_file(shipped, ec) ||
        FilesDiffer(CString(shipped.string()), stored) != 0)
        return;
    // As the frame stands on the screen, once the window system has placed it; the saving
    // defaults as the setup gave them, whatever file this start was asked to save to.
    QGuiApplication::sync();
    if (m_pMainFrame->WriteMeasSetupFileWithoutCommandLine(stored))
        m_pMainFrame->UpdateSetupModified();
}

// ---- start-up -----------------------------------------------------------------------------------

bool CTaveloApp::LoadStartupSetup(const CString& name)
{
    m_pMainFrame->m_bStartupSetup = true;
    m_bStartSuppressed = true;
    if (m_templates.empty())
        return false;
    m_pMainDocument = m_templates[0]->OpenDocumentFile(m_pMainFrame.get(), true);
    m_pMainDocumentIf = dynamic_cast<IMainDocument*>(m_pMainDocument);
    const std::vector<CMDIChildWnd*> frames = GetMainDocumentFrames();
    if (!frames.empty())
        SetActiveView(frames.back()->GetActiveView());

    CString chosen;
    if (!m_cmdInfo.m_strMeasSetupName.IsEmpty()) {
        chosen = m_cmdInfo.m_strMeasSetupName;
    } else if (!name.IsEmpty()) {
        chosen = name;
    } else {
        // The last settings first (when there are any), then the setup the start-up choice names.
        std::error_code ec;
        if (std::filesystem::exists(StoredPath::Resolve(m_pMainFrame->GetMeasSetupPath("temp\\temp").str()), ec))
            m_pMainFrame->LoadMeasSetup("temp\\temp", false, false, false);
        chosen = CSetupWindows::ChooseStartupSetup(*m_pMainFrame);
        if (chosen.IsEmpty()) {
            m_bStartingUp = false;
            return true;
        }
    }
    m_pMainFrame->m_bStartupSetup = false;
    // A setup named on the command line that cannot be read is a mistake of that one start: the
    // default read in its place does not become the setup the next start remembers.
    ProfileStore& profile = ProfileStore::instance();
    const bool fromCommandLine = !m_cmdInfo.m_strMeasSetupName.IsEmpty();
    const char* const kRemembered[] = {"MasterSetup", "Initialization Measurement setup"};
    const char* const kAbsent = "\x01";
    std::vector<std::pair<bool, CString>> remembered;
    if (fromCommandLine)
        for (const char* key : kRemembered)
            remembered.emplace_back(profile.GetProfileString(kProfileSection, key, kAbsent) != kAbsent,
                                    profile.GetProfileString(kProfileSection, key));
    const bool read = m_pMainFrame->LoadMeasSetup(chosen, false, true, false);
    if (fromCommandLine && !read && !m_bStarted)
        m_bCommandLineSetupFailed = true;
    if (fromCommandLine && !read)
        for (size_t i = 0; i < remembered.size(); ++i) {
            if (remembered[i].first)
                profile.WriteProfileString(kProfileSection, kRemembered[i], remembered[i].second.c_str());
            else
                profile.WriteProfileString(kProfileSection, kRemembered[i], nullptr);
        }
    m_bStartingUp = false;
    return read;
}

void CTaveloApp::OnWindowNew()
{
    m_bStartSuppressed = true;
    if (m_templates.empty() || !m_pMainFrame)
        return;
    if (m_pMainDocument && GetMainDocumentFrames().empty()) {
        m_templates[0]->CloseDocument(m_pMainFrame.get(), m_pMainDocument);
        ForgetMainDocument();
    }
    if (!m_pMainDocument) {
        LoadStartupSetup("");
    } else {
        if (CMDIChildWnd* active = m_pMainFrame->MDIGetActive(); active && active->IsZoomed())
            active->MDIRestore();
        // The new window takes the post-processing setup of the window it was opened from, as
        // that window has it now: its temporary copy, or its name when it has none.
        auto* previous = dynamic_cast<IPlotView*>(GetActiveView());
        const CString previousCopy = previous ? previous->SaveTemporaryCopy() : CString();
        const CString previousSetup = previous ? previous->GetSetupName() : CString();
        CMDIChildWnd* frame =
            OpenMainDocumentWindow(previousCopy.IsEmpty() ? previousSetup : previousCopy, !previousCopy.IsEmpty());
        if (!frame)
            return;
        // Then the user picks what the new window shows: its "Load Post-processing" command
        // offers the stored setups (Cancel keeps the copy of the previous window's). With none
        // stored there is nothing to pick, and the dialog would only say that it found none.
        if (CWnd* view = frame->GetActiveView();
            view && !SetupList::List(CTaveloView::PostProcSetupsFolder(), "tvq").empty())
            view->OnCmdMsg(kLoadPostProcessingCommand, CN_COMMAND);
        m_pMainFrame->UpdateSetupModified();
    }
    // A window without a document (or without a view) cannot take a measurement.
    CMDIChildWnd* active = m_pMainFrame->MDIGetActive();
    if (!active || !active->GetActiveView() || !active->GetActiveDocument()) {
        AfxMessageBox(AfxLoadString(34434), MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (m_pMainDocumentIf)
        m_pMainDocumentIf->UpdateWindowTitles(true);
}

CMDIChildWnd* CTaveloApp::OpenMainDocumentWindow(const CString& setupName, bool temporary)
{
    CMDIChildWnd* frame = m_templates[0]->CreateNewFrame(m_pMainFrame.get(), m_pMainDocument);
    if (!frame) {
        AfxMessageBox("Error: Could not open new window");
        return nullptr;
    }
    m_templates[0]->InitialUpdateFrame(frame, m_pMainDocument, true);
    SetActiveView(frame->GetActiveView());
    if (auto* view = dynamic_cast<IPlotView*>(frame->GetActiveView()); view && !setupName.IsEmpty())
        view->LoadSetup(setupName, temporary);
    return frame;
}

void CTaveloApp::OpenStartupWindows()
{
    if (m_templates.empty() || !m_pMainFrame || !m_pMainDocument)
        return;
    std::vector<CString> names;
    {
        const std::string list = CMeasBarSettings::Instance().startupOptions().String("OpenWindowsOnStartup").str();
        size_t start = 0;
        for (size_t bar; start <= list.size(); start = bar + 1) {
            bar = list.find('|', start);
            if (bar == std::string::npos)
                bar = list.size();
            if (bar > start)
                names.emplace_back(list.substr(start, bar - start).c_str());
        }
    }
    if (names.empty())
        return;
    const std::vector<CMDIChildWnd*> old = GetMainDocumentFrames();
    // From the last entry to the first, so that the first listed window ends on top.
    CMDIChildWnd* last = nullptr;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        CMDIChildWnd* frame = OpenMainDocumentWindow(*it);
        if (!frame)
            return;
        last = frame;
    }
    // The document keeps its new windows, so closing the old ones asks nothing.
    for (CMDIChildWnd* frame : old)
        frame->DestroyWindow();
    if (last)
        last->MDIActivate();
}

void CTaveloApp::OnStartMeasurement()
{
    // A single-microphone interface records quietly at low input volumes: the inputs are freed
    // from their holds and raised to at least 7500 before the run.
    CSoundCardSetup& card = CSoundCardSetup::Instance();
    if (CMixer* mixer = card.GetInputMixer(); mixer && mixer->HasSingleMicrophoneInput()) {
        card.SetHoldCh1InputVolume(false);
        card.SetHoldCh2InputVolume(false);
        if (card.GetCh1InputVolume() < 7500)
            card.SetCh1InputVolume(7500);
        if (card.GetCh2InputVolume() < 7500)
            card.SetCh2InputVolume(7500);
    }
    if (!m_pMainDocument)
        OnWindowNew();
    // The run's file names start from the saving defaults as the loaded setup left them.
    if (auto* document = dynamic_cast<CTaveloDoc*>(m_pMainDocument); document && m_pMainFrame)
        document->GetFileNameManager().SetSavingDefaults(m_pMainFrame->GetSavingDefaults());
    m_bStartSuppressed = false;
    if (m_templates.empty() || !m_pMainFrame)
        return;
    // The settings of the run come from the sheet: stored when it is open, and it opens for the
    // run unless the user asked it not to. A level test and the automatic volumes measure with the
    // settings as they are: they never open it.
    if (CMeasSheet* sheet = m_pMainFrame->GetMeasSheet()) {
        if (sheet->IsOpen())
            sheet->SaveSettings();
        const CMeasurementEngine& engine = CMeasurementEngine::Instance();
        const bool levelsOnly = engine.levelTest || engine.AutoVolume();
        if (!levelsOnly && !sheet->Values().general.dontDisplayBeforeMeas && !m_pMainFrame->ApplyMeasSheet())
            return;
        m_pMainFrame->ShowSheetValuesInMeasureBar();
    }
    if (m_pMainDocument) {
        CMDIChildWnd* active = m_pMainFrame->MDIGetActive();
        auto* doc = active ? dynamic_cast<IMainDocument*>(active->GetActiveDocument()) : nullptr;
        // A run's exponential average starts afresh on the active plot.
        if (auto* view = dynamic_cast<CTaveloView*>(GetActiveView()))
            if (CPlot* plot = view->Plots().GetActivePlot())
                plot->m_bFirstAverage = true;
        if (doc)
            doc->StartMeasurement();
        else
            AfxMessageBox(AfxLoadString(34434), MB_OK | MB_ICONINFORMATION);
    } else {
        m_pMainDocument = m_templates[0]->OpenDocumentFile(m_pMainFrame.get(), true);
        m_pMainDocumentIf = dynamic_cast<IMainDocument*>(m_pMainDocument);
    }
}

bool CTaveloApp::OpenDocumentFile(const CString& path)
{
    return m_pMainDocumentIf && m_pMainDocumentIf->OpenMeasurementFile(path);
}

bool CTaveloApp::SaveAllModified()
{
    auto* document = dynamic_cast<CDocument*>(m_pMainDocument);
    return !document || document->SaveModified();
}

void CTaveloApp::OnFileOpen()
{
    m_bFileDialog = true;
    FileDialogRequest request;
    request.open = true;
    request.flags = OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER;
    request.initialFolder = ExpandSetupsMacro(m_strLastOpenFolder);
    request.filter =
        "Supported Files (*.tvx,*.tvt,*.wav,*.tim,*.tee,*.txt,*.sdf)|*.tvx;*.tvt;*.wav;*.tim;*.tee;*.txt;*.sdf|"
        "Measurement Files (*.tvx,*.tvt,*.wav,*.tim)|*.tvx;*.tvt;*.wav;*.tim|"
        "Tavelo Binary Files (*.tvx)|*.tvx|Tavelo Text Files (*.tvt)|*.tvt|16-bit WAV Files (*.wav)|*.wav|"
        "MLSSA Files (*.tim)|*.tim|Norsonic Files (*.sdf)|*.sdf|Plot Chart Files (*.tee)|*.tee|"
        "Data columns Files (*.txt)|*.txt||";
    const FileDialogAnswer answer = PromptService::current().fileDialog(request);
    if (answer.result == IDOK) {
        for (const CString& path : answer.paths) {
            OpenDocumentFile(path);
            const int slash = path.ReverseFind('/');
            if (slash >= 0)
                m_strLastOpenFolder = path.Left(slash + 1);
        }
    }
    m_bFileDialog = false;
}

void CTaveloApp::OnNewInstance()
{
    // The program itself, with no arguments: never through a shell.
    QProcess::startDetached(QCoreApplication::applicationFilePath(), {});
}

void CTaveloApp::CloseMainWindow()
{
    if (m_pMainFrame)
        m_pMainFrame->PostMessage(WM_CLOSE);
}

void CTaveloApp::OnAppAbout()
{
    CTaveloAboutDlg about(m_pMainFrame.get());
    about.DoModal();
}
