// The measurement tasks as the plot views meet them: the views ask, the tasks dialog of the main
// frame answers with what the user chose (its values persist while it is hidden).
#include "charts/CPlot.h"
#include "charts/CPlotCollection.h"
#include "core/CChannelRef.h"
#include "core/CMeasurement.h"
#include "setups/CMeasTasksDlg.h"
#include "shell/CLinkedMeasurements.h"
#include "shell/CMainFrame.h"
#include "shell/CShellPlotViewHost.h"
#include "shell/CTaveloApp.h"
#include "view/CTaveloView.h"

namespace {

CMeasTasksDlg* tasks()
{
    CTaveloApp* app = CTaveloApp::Get();
    CMainFrame* frame = app ? app->GetMainFrame() : nullptr;
    return frame ? &frame->GetMeasTasksDlg() : nullptr;
}

}  // namespace

int CShellPlotViewHost::PlottingOption()
{
    // The measurements a setup brings are plotted by its windows, not one by one as they open.
    if (CLinkedMeasurements::IsOpening())
        return 0;
    // Never chosen (-1) plots as "Plot in all windows" does.
    const CMeasTasksDlg* t = tasks();
    const int plotting = t && t->m_nPlotting >= 0 ? t->m_nPlotting : 2;
    // A file opened for one window's calculation is plotted in that window alone.
    return m_windowUpdateMode == 0 && plotting > 1 ? 1 : plotting;
}

int CShellPlotViewHost::KeepUnplottedOption()
{
    const CMeasTasksDlg* t = tasks();
    return t ? t->m_nMemory : 1;
}

bool CShellPlotViewHost::CalculateParametersOption()
{
    const CMeasTasksDlg* t = tasks();
    return t && t->m_bCalculateParameters != 0;
}

void CShellPlotViewHost::CalculateRoomAcoustics(CTaveloView& view)
{
    const CMeasTasksDlg* t = tasks();
    // No set chosen yet reads as the dialog shows it: "User defined".
    view.CalculateRoomAcoustics(t && t->m_nParameterSet >= 0 ? t->m_nParameterSet : 0);
}

void CShellPlotViewHost::RunAfterMeasurementAction()
{
    const CMeasTasksDlg* t = tasks();
    if (!t || t->m_nExport != 1)
        return;
    // "To textfile": the active plot of the active window, named after its measurement.
    CTaveloView* view = GetActiveView();
    CPlot* plot = view ? view->Plots().GetActivePlot() : nullptr;
    const CChannelRef channel = view ? view->GetActivePlotChannel() : CChannelRef();
    if (!plot || !channel.measurement)
        return;
    // The export tells the user itself when the file cannot be written.
    plot->ExportToTextFile(channel.measurement->GetPlotTextFileName(), GetExportOptions());
}
