#pragma once
// The application object: parses the command line, builds the main frame, opens the main
// document with its first plot window, loads the start-up setup, acts on the command line, and
// answers the program-wide questions (main frame, main document, active view, folders).
#include <functional>
#include <memory>
#include <vector>

#include "framework/CWinApp.h"
#include "shell/CTaveloCommandLineInfo.h"

class CCmdTarget;
class CMainFrame;
class CFFTEngine;
class CProgramContext;
class CShellDocumentHost;
class CShellEngineHost;
class CShellFrameHost;
class CShellPlotViewHost;
class CShellProgramContext;
class MainDocumentHost;
class SetupsHost;
class CEngineHost;
class CShellSetupsHost;
class CShellWizardHost;
class CMDIChildWnd;
class CMultiDocTemplate;
class IMainDocument;
class CWnd;

class CTaveloApp : public CWinApp {
public:
    CTaveloApp();
    ~CTaveloApp() override;

    // The one application object, or null before it is made.
    static CTaveloApp* Get();
    // Makes the main document (by default the measurement document); set before InitInstance.
    // Tests of the windows alone put a stand-in there.
    using DocumentFactory = std::function<std::unique_ptr<CCmdTarget>()>;
    static void SetDocumentFactory(DocumentFactory factory);

    // Makes the view of a plot window (the program installs the plot view before start-up;
    // without one a placeholder view serves).
    using PlotViewFactory = std::function<std::unique_ptr<CWnd>(CCmdTarget* document, CMDIChildWnd* frame)>;
    static void SetPlotViewFactory(PlotViewFactory factory);

    // Start-up with the arguments after the program name; false ends the program (see
    // GetExitCode).
    bool InitInstance(const std::vector<CString>& args);
    int ExitInstance();
    int GetExitCode() const { return m_nExitCode; }

    CMainFrame* GetMainFrame() const { return m_pMainFrame.get(); }
    // The program's FFT engine; its wisdom file lives in the data folder.
    CFFTEngine& GetFFTEngine();
    IMainDocument* GetMainDocument() const { return m_pMainDocumentIf; }
    void ForgetMainDocument();
    // Closes the main document when none of its windows is left.
    void CloseMainDocumentWithoutWindows();
    // The windows of the main document, in the order they were made.
    std::vector<CMDIChildWnd*> GetMainDocumentFrames() const;
    CWnd* GetActiveView();
    void SetActiveView(CWnd* view);
    CMultiDocTemplate* GetDocTemplate(int index) const;
    const CTaveloCommandLineInfo& GetCommandLine() const { return m_cmdInfo; }

    // ---- folders -------------------------------------------------------------------------------
    CString GetProgramFolder();
    CString GetSetupsFolder();
    CString GetSetupsRoot();
    CString ExpandSetupsMacro(const CString& path);
    CString GetTempFolder();

    // ---- start-up and windows ----------------------------------------------------------------
    bool LoadStartupSetup(const CString& name);
    bool IsStartSuppressed() const { return m_bStartSuppressed; }
    void SetStartSuppressed(bool suppressed) { m_bStartSuppressed = suppressed; }
    bool IsInteractive() const { return m_bInteractive; }
    // A start that only checks that the program comes up and leaves greets nobody: no start-up
    // help.
    void SkipStartupHelp() { m_bSkipStartupHelp = true; }
    bool IsStartingUp() const { return m_bStartingUp; }
    void CloseMainWindow();

    // ---- leaving on a signal and scripted runs --------------------------------------------------
    // SIGINT or SIGTERM: every box and dialog gives up waiting, the main window closes as a user
    // would close it (no save question), and the program ends with 128 + the signal's number.
    void QuitOnSignal(int signalNumber);
    int GetQuitSignal() const { return m_nQuitSignal; }
    // Under "/R": the run's measurement reached the document; ok is false when a step after it
    // (saving under the "/F" name among them) failed.
    void NoteScriptedRunCompleted(bool ok);
    // The plot windows a loaded setup lists to open at start (its start-up options, names of
    // post-processing setups): each gets a window of the main document named after it, and the
    // windows open before go.
    void OpenStartupWindows();
    // Files handed to the program (command line, File Open, recent-file list) go into the main
    // document; no document is made for them. True when the file was opened.
    bool OpenDocumentFile(const CString& path) override;
    // The main document's unsaved measurements are offered for saving before the program ends.
    bool SaveAllModified() override;

    // ---- commands --------------------------------------------------------------------------------
    void OnStartMeasurement();
    void OnWindowNew();
    void OnFileOpen();
    void OnNewInstance();
    // The About box (modal).
    void OnAppAbout();

    CString m_strLastOpenFolder;

    DECLARE_MESSAGE_MAP()

private:
    void CopyDefaultSetups();
    // After the first start has loaded a setup just copied from the shipped ones.
    void StoreShippedSetupAsLoaded();
    // A new window on the main document, made active, with the named post-processing setup (none:
    // the view's own); null, after the error box, when it cannot be made.
    CMDIChildWnd* OpenMainDocumentWindow(const CString& setupName, bool temporary = false);
    // Under "/R": watches the run until it has ended one way or the other, then closes the
    // program; a run that never starts or stops without a result ends it too.
    void WatchScriptedRun();
    void FailScriptedRun(const CString& reason);

    CTaveloCommandLineInfo m_cmdInfo;
    std::unique_ptr<CShellSetupsHost> m_setupsHost;
    std::unique_ptr<CShellWizardHost> m_wizardHost;
    std::unique_ptr<CShellDocumentHost> m_documentHost;
    std::unique_ptr<CShellEngineHost> m_engineHost;
    std::unique_ptr<CShellFrameHost> m_frameHost;
    std::unique_ptr<CShellPlotViewHost> m_plotViewHost;
    std::unique_ptr<CShellProgramContext> m_programContext;
    // What was installed before this application (a test's neutral hosts): put back at the end.
    SetupsHost* m_previousSetupsHost = nullptr;
    MainDocumentHost* m_previousDocumentHost = nullptr;
    CEngineHost* m_previousEngineHost = nullptr;
    CProgramContext* m_previousProgramContext = nullptr;
    std::unique_ptr<CFFTEngine> m_fft;
    std::unique_ptr<CMainFrame> m_pMainFrame;
    std::vector<std::unique_ptr<CMultiDocTemplate>> m_templates;
    CCmdTarget* m_pMainDocument = nullptr;
    IMainDocument* m_pMainDocumentIf = nullptr;
    CWnd* m_pActiveView = nullptr;
    CWnd* m_pPrevActiveView = nullptr;
    CString m_strProgramFolder;
    bool m_bStartSuppressed = false;
    bool m_bInteractive = true;
    bool m_bSkipStartupHelp = false;
    bool m_bStartingUp = true;
    bool m_bDevicePrompt = true;
    bool m_bFileDialog = false;
    int m_nExitCode = 0;
    int m_nQuitSignal = 0;
    bool m_bStarted = false;
    bool m_bShippedSetupsCopied = false;
    bool m_bMadeUnattended = false;
    bool m_bScriptedRunCompleted = false;
    bool m_bScriptedRunOk = false;
    int m_nScriptedRunIdleTicks = 0;
    // The setup named with "/M" could not be loaded at start (the default was read instead).
    bool m_bCommandLineSetupFailed = false;
};
