// The main frame's print-all commands (every plot of every plot window on one page), and the
// report settings and the marker link, whose values the setup keeps among the main frame's own
// lines.
#include "chart/ui/ChartWidget.h"
#include "charts/CPrintPreviewAllDlg.h"
#include "charts/CReportSettingsDlg.h"
#include "framework/CMDIChildWnd.h"
#include "framework/CPrintDialog.h"
#include "shell/CMainFrame.h"
#include "shell/CTaveloApp.h"
#include "shell/IPlotView.h"
#include "shell/WindowStacking.h"
#include "view/CTaveloView.h"
#include "view/PlotViewHost.h"

namespace {

// The value of a kept line ("[key]" TAB value), and its replacement.
CString keptLine(const std::vector<std::vector<std::string>>& runs, const char* key)
{
    // The prefix carries the brackets and the tab, so "Report" never matches a line keyed
    // "Report_X"; the first matching line in any run wins.
    const std::string prefix = std::string("[") + key + "]\t";
    for (const auto& run : runs)
        for (const std::string& line : run)
            if (line.rfind(prefix, 0) == 0)
                return line.substr(prefix.size()).c_str();
    // A key that no run holds reads as empty, and the report settings below then fall back to
    // their defaults.
    return CString();
}

// Only a line that already exists is rewritten; a key missing from every run gets no new line.
void setKeptLine(std::vector<std::vector<std::string>>& runs, const char* key, const CString& value)
{
    const std::string prefix = std::string("[") + key + "]\t";
    for (auto& run : runs)
        for (std::string& line : run)
            if (line.rfind(prefix, 0) == 0) {
                line = prefix + value.str();
                // Only the first match changes, so any later duplicate keeps its old text.
                return;
            }
}

std::vector<CPrintPreviewAllDlg::Entry> allCharts()
{
    std::vector<CPrintPreviewAllDlg::Entry> entries;
    // Charts come in the stacking order GetAllPlotsByZOrder returns; records without a chart are
    // skipped, so an empty result means nothing to print.
    for (const PlotStackingRecord& r : GetAllPlotsByZOrder())
        if (r.chart)
            entries.push_back({static_cast<ChartWidget*>(const_cast<void*>(r.chart)), r.whiteBackground});
    return entries;
}

// The application printer's name, output file, orientation and copy count become the answer the
// print-all dialog prints with.
PrintAnswer applicationPrinter()
{
    PrintAnswer settings;
    const CWinApp::PrinterSettings& printer = AfxGetApp()->m_printer;
    settings.printerName = printer.printerName;
    settings.outputFile = printer.outputFile;
    settings.landscape = printer.landscape;
    settings.copies = printer.copies;
    return settings;
}

}  // namespace

void CMainFrame::OnPrintAll()
{
    std::vector<CPrintPreviewAllDlg::Entry> charts = allCharts();
    // With no chart, neither the printer dialog nor the page opens.
    if (charts.empty())
        return;
    // The printer is chosen first; the page is then printed without a window of its own.
    CPrintDialog printDialog(false, this);
    if (printDialog.DoModal() != IDOK)
        return;
    PlotViewHost& host = PlotViewHost::Current();
    // Print-all mode lasts only while the modal dialog runs and is switched off once DoModal
    // returns.
    host.SetPrintAllMode(true);
    // The false here is the one argument that differs from the preview dialog below, which passes
    // true.
    CPrintPreviewAllDlg dlg(std::move(charts), false, applicationPrinter(), this);
    dlg.DoModal();
    host.SetPrintAllMode(false);
}

void CMainFrame::OnPrintPreviewAll()
{
    std::vector<CPrintPreviewAllDlg::Entry> charts = allCharts();
    if (charts.empty())
        return;
    PlotViewHost& host = PlotViewHost::Current();
    host.SetPrintAllMode(true);
    // The preview flag is set inside print-all mode and cleared before it, the reverse of the
    // order they were turned on.
    m_bPrintPreviewAll = true;
    CPrintPreviewAllDlg dlg(std::move(charts), true, applicationPrinter(), this);
    dlg.DoModal();
    m_bPrintPreviewAll = false;
    host.SetPrintAllMode(false);
}

CReportSettingsDlg& CMainFrame::GetReportSettingsDlg()
{
    // The dialog is made once and kept; every call reloads its fields from the kept lines, so
    // edits that were never stored are replaced.
    if (!m_reportSettings)
        m_reportSettings = std::make_unique<CReportSettingsDlg>(this);
    CReportSettingsDlg& d = *m_reportSettings;
    EnsureKeptLines();
    // A stored "0" gives choice 1; any other value, a missing line included, gives 0.
    // StoreReportSettings maps it back: choice 1 writes "0", any other writes "1".
    d.m_nTemplateChoice = keptLine(m_keptTail, "Report_UseOriginalTemplate") == "0" ? 1 : 0;
    const CString file = keptLine(m_keptTail, "Report_StaticTemplateFileName");
    d.m_strTemplateFileName = file.IsEmpty() ? CString("TestTemplate.doc") : file;
    // Only "0" turns the dialog off; a missing line shows it before creating.
    d.m_bShowBeforeCreating = keptLine(m_keptTail, "Report_OpenDlgBeforeCreating") != "0";
    d.m_strWindowName = keptLine(m_keptTail, "ReportMeasurementWindow");
    CTaveloApp* app = CTaveloApp::Get();
    d.m_strDocsFolder = app ? app->GetSetupsFolder() + "docs/" : CString();
    d.m_strSetupName = GetMeasSetupName();
    // The names are rebuilt on each call from the main document's plot windows.
    d.m_windowNames.clear();
    if (app)
        for (CMDIChildWnd* frame : app->GetMainDocumentFrames())
            if (auto* view = dynamic_cast<IPlotView*>(frame->GetActiveView()))
                d.m_windowNames.push_back(view->GetSetupName());
    return d;
}

void CMainFrame::StoreReportSettings()
{
    // A dialog never made has nothing to store.
    if (!m_reportSettings)
        return;
    const CReportSettingsDlg& d = *m_reportSettings;
    EnsureKeptLines();
    setKeptLine(m_keptTail, "Report_UseOriginalTemplate", d.m_nTemplateChoice == 1 ? "0" : "1");
    setKeptLine(m_keptTail, "Report_StaticTemplateFileName", d.m_strTemplateFileName);
    setKeptLine(m_keptTail, "Report_OpenDlgBeforeCreating", d.m_bShowBeforeCreating ? "1" : "0");
    setKeptLine(m_keptTail, "ReportMeasurementWindow", d.m_strWindowName);
}

void CMainFrame::OnReportSettings()
{
    CReportSettingsDlg& d = GetReportSettingsDlg();
    // "&Plot options..." opens the copy and export options of the active plot window.
    CTaveloApp* app = CTaveloApp::Get();
    auto* view = app ? dynamic_cast<CTaveloView*>(app->GetActiveView()) : nullptr;
    std::function<void()> plotOptions;
    // The options button gets an action only with an active plot window and an existing
    // copy-options dialog; otherwise plotOptions stays empty.
    if (view && CTaveloView::HasDialog(CTaveloView::kCopyPlotOptionsTemplate))
        plotOptions = [view] { view->RunDialog(CTaveloView::kCopyPlotOptionsTemplate, 1); };
    // Only OK writes the values back; after Cancel the next GetReportSettingsDlg reloads the
    // stored ones.
    if (d.DoModalWithPlotOptions(plotOptions) == IDOK)
        StoreReportSettings();
}
