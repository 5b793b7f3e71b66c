// The main frame's measurement tasks and setup shortcut keys: Measurement > Tasks... (Ctrl+T),
// Setup > Shortcuts... and the eight function keys that load a setup and may start a run.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>
#include <sstream>
#include <vector>

#include "platform/ProfileStore.h"
#include "platform/PromptService.h"
#include "setups/CMeasBarSettings.h"
#include "setups/CMeasTasksDlg.h"
#include "setups/COptionsDlg.h"
#include "setups/CSetupFolderDlg.h"
#include "setups/CSinusoidSettingsDlg.h"
#include "platform/AppFolders.h"
#include "setups/CSetupShortcutsDlg.h"
#include "shell/CMainFrame.h"
#include "shell/CShellSetupsFrame.h"
#include "shell/CTaveloApp.h"
#include "shell/IMainDocument.h"
#include "core/ui/CTaveloDoc.h"
#include "framework/CMDIChildWnd.h"
#include "view/CTaveloView.h"
#include "view/PlotDialogRegistry.h"

namespace {
// The tasks' program before a run and results file sit among the lines of the frame's own
// section, where the setup file keeps them.
std::string* keptLine(std::vector<std::vector<std::string>>& runs, const char* key)
{
    const std::string prefix = std::string("[") + key + "]\t";
    for (auto& run : runs)
        for (std::string& line : run)
            if (line.rfind(prefix, 0) == 0)
                return &line;
    return nullptr;
}
}  // namespace

CMainFrame::CopyDataOptionsRunner CMainFrame::s_copyDataOptionsRunner;

void CMainFrame::SetCopyDataOptionsRunner(CopyDataOptionsRunner runner) { s_copyDataOptionsRunner = std::move(runner); }

CMeasTasksDlg& CMainFrame::GetMeasTasksDlg()
{
    if (!m_pTasksDlg) {
        m_pTasksDlg = std::make_unique<CMeasTasksDlg>(this);
        m_pTasksDlg->AttachTo(CMeasBarSettings::Instance());
        // "&Options..." beside "To textfile": the copy-data options the export follows, run
        // over the active window as its own options command runs them (instance 1: no "&Copy").
        m_pTasksDlg->onExportOptions = [this] {
            CMDIChildWnd* child = MDIGetActive();
            if (auto* view = child ? dynamic_cast<CTaveloView*>(child->GetActiveView()) : nullptr) {
                PlotDialogRegistry::Run(*view, 535, 1);
                return;
            }
            // No window yet: the options still decide how a later run's export is written.
            CDataExportOptions options = GetExportOptions();
            if (s_copyDataOptionsRunner && s_copyDataOptionsRunner(options, m_pTasksDlg.get()))
                SetExportOptions(options);
        };
    }
    // The kept lines are the stored values: the dialog shows what the setup read last.
    EnsureKeptLines();
    auto value = [this](const char* key) {
        const std::string* line = keptLine(m_keptTail, key);
        if (!line)
            line = keptLine(m_keptMiddle, key);
        return line ? CString(line->substr(line->find('\t') + 1).c_str()) : CString();
    };
    m_pTasksDlg->m_bPreRunExe = value("PreRunExeFlag") == "1";
    m_pTasksDlg->m_strPreRunExe = value("PreRunExe");
    m_pTasksDlg->m_strLogFile = value("Post_LogFile");
    return *m_pTasksDlg;
}

void CMainFrame::StoreTasksInKeptLines()
{
    if (!m_pTasksDlg)
        return;
    EnsureKeptLines();
    auto set = [this](const char* key, const CString& v) {
        std::string* line = keptLine(m_keptTail, key);
        if (!line)
            line = keptLine(m_keptMiddle, key);
        if (line)
            *line = std::string("[") + key + "]\t" + v.str();
    };
    set("PreRunExeFlag", m_pTasksDlg->m_bPreRunExe == 1 ? "1" : "0");
    set("PreRunExe", m_pTasksDlg->m_strPreRunExe);
    set("Post_LogFile", m_pTasksDlg->m_strLogFile);
}

void CMainFrame::OnMeasTasks()
{
    CMeasTasksDlg& dlg = GetMeasTasksDlg();
    std::ostringstream before;
    dlg.Write(before);
    if (dlg.DoModal() != IDOK)
        return;
    StoreTasksInKeptLines();
    std::ostringstream after;
    dlg.Write(after);
    CTaveloApp* app = CTaveloApp::Get();
    if (before.str() != after.str() && app && app->GetMainDocument())
        app->GetMainDocument()->SetSetupModified(true);
}

CSetupShortcutsDlg& CMainFrame::GetSetupShortcutsDlg()
{
    if (!m_pShortcutsDlg)
        m_pShortcutsDlg = std::make_unique<CSetupShortcutsDlg>(this);
    return *m_pShortcutsDlg;
}

void CMainFrame::OnSetupShortcuts() { GetSetupShortcutsDlg().DoModal(); }

void CMainFrame::OnSetupKey(unsigned id)
{
    const int k = CSetupShortcutsDlg::KeyOfCommand(static_cast<int>(id));
    if (k < 0)
        return;
    CSetupShortcutsDlg& dlg = GetSetupShortcutsDlg();
    const CString name = dlg.m_names[k];
    if (name.IsEmpty()) {
        if (AfxMessageBox("This shortcut key does not have a setup assigned to it. Do you wish to assign a setup?",
                          MB_YESNO | MB_ICONQUESTION) == IDYES)
            dlg.DoModal();
        return;
    }
    CTaveloApp* app = CTaveloApp::Get();
    if (!app)
        return;
    // A setup that could not be read leaves the fallback settings in place: no run on those.
    const bool read = app->GetMainDocument() ? LoadMeasSetupByName(name, false, true) : app->LoadStartupSetup(name);
    if (read && dlg.m_startFlags[k])
        OnStartMeasurement();
}

COptionsDlg& CMainFrame::GetOptionsDlg()
{
    if (!m_pOptionsDlg) {
        m_pOptionsDlg = std::make_unique<COptionsDlg>(this);
        m_pOptionsDlg->AttachTo(CMeasBarSettings::Instance());
        // A setup lists the windows open when it is written, whatever it listed when read.
        m_pOptionsDlg->windowTitles = [] {
            std::vector<CString> titles;
            if (CTaveloApp* app = CTaveloApp::Get(); app && app->GetMainDocument())
                for (CMDIChildWnd* child : app->GetMainDocumentFrames())
                    if (const auto* view = dynamic_cast<const CTaveloView*>(child->GetActiveView()))
                        titles.push_back(view->m_strSetupName);
            return titles;
        };
        m_pOptionsDlg->onWindowsChanged = [] {
            CTaveloApp* app = CTaveloApp::Get();
            if (app && app->GetMainDocument())
                app->GetMainDocument()->SetSetupModified(true);
        };
    }
    return *m_pOptionsDlg;
}

void CMainFrame::OnSetupOptions() { GetOptionsDlg().DoModal(); }

namespace {
// The frame's setup in use keeps its name in the folder chosen now.
void runFolderDialog(CMainFrame& frame, bool restore)
{
    CTaveloApp* app = CTaveloApp::Get();
    CSetupFolderDlg dlg(&frame);
    dlg.m_bRestore = restore;
    dlg.m_strCurrentFolder = app ? app->GetSetupsFolder() : CString();
    dlg.m_strProgramFolder = CString((AppFolders::resourceDir() + "/setups/").c_str());
    // The selection of setups looks in the new folder; the next start loads from there.
    dlg.onFolderChosen = [&frame](const CString& folder) { frame.SetMasterSetup(folder); };
    dlg.DoModal();
}
}  // namespace

void CMainFrame::OnSetupsFolder() { runFolderDialog(*this, false); }

void CMainFrame::OnRestoreSetups() { runFolderDialog(*this, true); }

CSinusoidSettingsDlg& CMainFrame::GetSinusoidSettingsDlg()
{
    if (!m_pSinusoidDlg)
        m_pSinusoidDlg = std::make_unique<CSinusoidSettingsDlg>(this);
    return *m_pSinusoidDlg;
}

void CMainFrame::OnSinusoidSettings()
{
    CSinusoidSettingsDlg& dlg = GetSinusoidSettingsDlg();
    const CString frequency = dlg.m_strFrequency;
    const double level = dlg.m_dLevel;
    dlg.DoModal();
    CTaveloApp* app = CTaveloApp::Get();
    if ((frequency != dlg.m_strFrequency || level != dlg.m_dLevel) && app && app->GetMainDocument())
        app->GetMainDocument()->SetSetupModified(true);
}

void CMainFrame::WireSetupBar()
{
    CSetupDialogBar& bar = m_wndSetupBar;
    auto activeView = [this]() -> CTaveloView* {
        CMDIChildWnd* child = MDIGetActive();
        return child ? dynamic_cast<CTaveloView*>(child->GetActiveView()) : nullptr;
    };
    // A command of the active plot window, through the frame's route as its menu item goes.
    auto viewCommand = [this](unsigned id) { ExecuteCommand(id); };
    m_pSetupsFrame = std::make_unique<CShellSetupsFrame>(*this);
    bar.SetFrame(m_pSetupsFrame.get());
    bar.measSetupName = [this] {
        CString name = GetMeasSetupName();
        name.Replace("\\", "/");
        const int slash = name.ReverseFind('/');
        return slash >= 0 ? name.Mid(slash + 1) : name;
    };
    bar.postProcSetupName = [activeView] {
        CTaveloView* v = activeView();
        return v ? v->GetPostProcSetupName(true) : CString();
    };
    bar.measSetupModified = [activeView] {
        CTaveloView* v = activeView();
        auto* doc = v ? dynamic_cast<CTaveloDoc*>(v->GetDocument()) : nullptr;
        return doc && doc->IsSetupModified();
    };
    bar.postProcSetupModified = [activeView] {
        CTaveloView* v = activeView();
        return v && v->m_bSetupModified;
    };
    bar.loadMeasSetup = [this](const CString& name) { LoadMeasSetupByName(name, false, true); };
    bar.loadPostProcSetup = [activeView](const CString& name) {
        if (CTaveloView* v = activeView())
            v->LoadPostProcessingSetup(name, false, true);
    };
    // Another plot window of the main document activated (clicked, or raised by a command): the
    // bars, whose saves store their view's setup, work on that window from now on.
    if (QMdiArea* area = GetMDIArea())
        QObject::connect(area, &QMdiArea::subWindowActivated, area, [this](QMdiSubWindow* sub) {
            auto* child = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandle(sub));
            CTaveloApp* app = CTaveloApp::Get();
            if (!child || !app || BarsOwner() != this)
                return;
            CWnd* view = child->GetActiveView();
            const std::vector<CMDIChildWnd*> frames = app->GetMainDocumentFrames();
            auto* window = dynamic_cast<CTaveloView*>(view);
            auto* previous = dynamic_cast<CTaveloView*>(app->GetActiveView());
            if (!window || view == app->GetActiveView() ||
                std::find(frames.begin(), frames.end(), child) == frames.end())
                return;
            app->SetActiveView(view);
            // A window that names a measurement setup for its focus brings it along when the user
            // comes to it from another plot window with another one; not while the start-up
            // setup is still being loaded, nor from inside such a load.
            static bool activating = false;
            const CString& focus = window->m_window.focusMeasurementSetup;
            if (previous && !focus.IsEmpty() && window->m_window.applyFocusMeasurementSetup &&
                focus != previous->m_window.focusMeasurementSetup && !m_bStartupSetup && !activating &&
                m_pSetupsFrame) {
                activating = true;
                m_pSetupsFrame->ActivateMeasurementSetup(window, focus);
                activating = false;
            }
            // Its active plot is made active again, so that the zoom bar, the titles and the
            // plot-type toolbar follow the window now in front, not the one left.
            window->SetActivePlot(window->Plots().GetActiveIndex(), false);
            // The selection bar's lists go back into this window's routing, so that its "same
            // measurement in all plots" flag holds here too; a plot whose channel changed by it is
            // drawn at once.
            std::vector<CChannelRef> routed;
            for (int p = 0; p < window->GetVisiblePlotCount(); ++p)
                routed.push_back(window->PlotChannel(p));
            m_wndImpSelectBar.UpdateCombos();
            for (int p = 0; p < static_cast<int>(routed.size()); ++p)
                if (!(window->PlotChannel(p) == routed[p]))
                    window->ReplotPlot(p);
        });
    bar.newWindow = [viewCommand] { viewCommand(57600); };
    bar.loadSetupDialog = [this] { OnLoadSetup(); };
    bar.loadPlotSetupDialog = [viewCommand] { viewCommand(32831); };
}
