// The curves of every plot window: appended to the tasks' results file after each measurement,
// and exported as one text when the export options ask for all windows.
#include "charts/AllWindowsExport.h"
#include "charts/ResultsFile.h"
#include "framework/CMDIChildWnd.h"
#include "platform/StoredPath.h"
#include "setups/CMeasTasksDlg.h"
#include "shell/CMainFrame.h"
#include "shell/CTaveloApp.h"
#include "shell/CPlotWindowView.h"

// Builds one entry for each main-document frame whose active view is a plot window, in the order
// the app lists the frames. Each entry holds the setup name and only the visible plots. Frames
// with any other view are skipped, and with no app the list is empty.
std::vector<ResultsWindow> CMainFrame::CollectResultsWindows()
{
    std::vector<ResultsWindow> windows;
    CTaveloApp* app = CTaveloApp::Get();
    if (!app)
        return windows;
    for (CMDIChildWnd* frame : app->GetMainDocumentFrames()) {
        auto* view = dynamic_cast<CPlotWindowView*>(frame->GetActiveView());
        if (!view)
            continue;
        ResultsWindow w;
        w.name = view->GetSetupName();
        std::vector<CPlot*> plots;
        view->GetVisiblePlots(plots);
        w.plots.assign(plots.begin(), plots.end());
        windows.push_back(std::move(w));
    }
    return windows;
}

bool CMainFrame::AppendResultsToFile(const CString& path, int digits, int format)
{
    CTaveloApp* app = CTaveloApp::Get();
    // The setups macro is expanded only when the app exists, and otherwise the path is used as
    // given. Either way it is resolved before the file is opened.
    const CString expanded = app ? app->ExpandSetupsMacro(path) : path;
    return ResultsFile::AppendResultsToFile(StoredPath::Resolve(expanded.str()), CollectResultsWindows(), digits,
                                            format);
}

void CMainFrame::RunAfterMeasurementAction()
{
    CMeasTasksDlg& tasks = GetMeasTasksDlg();
    // Only export mode 2 appends. Any other value returns without touching the file.
    if (tasks.m_nExport != 2)
        return;
    const CString path = tasks.GetLogFile();
    // The message names the path as the tasks stored it, before macro expansion.
    if (!AppendResultsToFile(path, GetExportOptions().digits, m_nExportNumberFormat))
        AfxMessageBox(CString::Formatted("Could not append data to file %s", path.c_str()), MB_OK | MB_ICONSTOP);
}

// Builds at most one airborne and one impact block, each taken from the first window with that
// setup name, in window order. Later duplicates are skipped because the block string is already
// non-empty. With no app the result is empty.
CString CMainFrame::RatingComments(const CString& lineEnd)
{
    CString airborne, impact, out;
    CTaveloApp* app = CTaveloApp::Get();
    if (!app)
        return CString();
    for (CMDIChildWnd* frame : app->GetMainDocumentFrames()) {
        auto* view = dynamic_cast<CPlotWindowView*>(frame->GetActiveView());
        if (!view)
            continue;
        const CString name = view->GetSetupName();
        if (name == "Airborne_Result" && airborne.IsEmpty()) {
            const AirborneSettings& a = view->m_settings.airborne;
            // Each block ends with two line ends, so a blank line separates it from the next
            // block.
            airborne = "[Airborne comments]" + lineEnd + "Result: " + a.result + lineEnd + "Volume: " + a.volume +
                       "\tm^3" + lineEnd + "Area: " + a.area + "\tm^2" + lineEnd + "Correction factors: " + a.footer +
                       lineEnd + "Ref. reverb. time: " + a.refReverb + " sec" + lineEnd + lineEnd;
            out += airborne;
        } else if (name == "Impact_Result" && impact.IsEmpty()) {
            const ImpactSettings& i = view->m_settings.impact;
            impact = "[Impact comments]" + lineEnd + "Result: " + i.result + lineEnd + "Volume: " + i.volume + "\tm^3" +
                     lineEnd + "Correction factors: " + i.footerText + lineEnd + "Ref. reverb. time: " + i.refReverb +
                     " sec" + lineEnd + lineEnd;
            out += impact;
        }
    }
    // Each block once, in the order their windows come.
    return out;
}

bool CMainFrame::AllWindowsCurveDataText(const CDataExportOptions& options, const CString& lineEnd, CString& text)
{
    // Windows and rating comments are gathered afresh on every call, so the export reflects the
    // windows open right now.
    return AllWindowsExport::Text(CollectResultsWindows(), options, lineEnd, RatingComments(lineEnd), text);
}
