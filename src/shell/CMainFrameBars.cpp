// The main frame's dialog bars on the active plot view, and the axis-range commands that step
// the active plot's limits through the zoom bar.
#include <QDockWidget>
#include <algorithm>

#include "framework/CCmdUI.h"
#include "shell/CMainFrame.h"
#include "shell/IPlotView.h"
#include "view/CTaveloView.h"
#include "charts/CPlot.h"

CMainFrame* CMainFrame::s_barsOwner = nullptr;

void CMainFrame::SetDialogBarsView(CView* view)
{
    // The frame may be going while the last views close: bars without windows keep no view.
    m_wndZoomBar.SetView(view);
    m_wndImpSelectBar.SetView(view);
    m_wndFreqResBar.SetView(view);
    m_wndTeeListBar.SetView(view);
    m_wndTeeCommanderBar.SetView(view);
    m_wndSetupBar.SetView(view);
    AttachChartCommander();
}

void CMainFrame::OnAxisRangeCommand(unsigned id)
{
    CZoomDialogBar& bar = m_wndZoomBar;
    switch (id) {
    case 33133: bar.StepXMax(false); break;
    case 33134: bar.StepXMax(true); break;
    case 33131: bar.StepYMax(false); break;
    case 33132: bar.StepYMax(true); break;
    case 33135: bar.StepXMin(false); break;
    case 33136: bar.StepXMin(true); break;
    case 33140: bar.StepYMin(false); break;
    case 33141: bar.StepYMin(true); break;
    case 33143: bar.ToggleXAutoMin(true); break;
    case 33137: bar.ToggleXAutoMax(true); break;
    case 33142: bar.ToggleYAutoMin(true); break;
    case 33139: bar.ToggleYAutoMax(true); break;
    case 33138: bar.AutoscaleAll(); break;
    default: break;
    }
}

void CMainFrame::OnUpdateAxisRangeCommand(CCmdUI* ui) { ui->Enable(m_wndZoomBar.GetPlotView() != nullptr); }

void CMainFrame::OnBarCheck(unsigned id)
{
    CControlBar* bar = GetControlBar(static_cast<int>(id));
    if (!bar)
        return;
    ShowControlBar(bar, !bar->IsBarVisible(), false);
    KeepFloatingBarInside(bar);
    // Which bars are open is part of the window's post-processing state.
    if (CTaveloView* view = m_wndZoomBar.GetPlotView())
        view->CheckSetupModified();
}

void CMainFrame::KeepFloatingBarInside(CControlBar* bar)
{
    // A bar floated before the main window took its size, or grown since by its contents, may
    // hang over the screen's edge when it is first shown: it comes up inside the main window.
    QDockWidget* dock = bar->GetDockWidget();
    if (!dock || !bar->IsBarVisible() || !bar->IsFloating())
        return;
    const CRect main = GetMainWindowRect();
    const QRect frame = dock->frameGeometry();
    const int x = std::max(main.left, std::min(frame.x(), main.right - frame.width()));
    const int y = std::max(main.top, std::min(frame.y(), main.bottom - frame.height()));
    if (x != frame.x() || y != frame.y())
        dock->move(x, y);
}

void CMainFrame::OnUpdateBarCheck(CCmdUI* ui)
{
    CControlBar* bar = GetControlBar(static_cast<int>(ui->m_nID));
    ui->SetCheck(bar && bar->IsBarVisible() ? 1 : 0);
}

namespace {
// The active chart of the view when it is in 3-D: what the commander can work on.
ChartModel* CommanderTarget(CTaveloView* view)
{
    CPlot* plot = view ? view->Plots().GetActivePlot() : nullptr;
    return plot && plot->Chart().view3D.enabled ? &plot->Chart() : nullptr;
}
}  // namespace

void CMainFrame::UpdateTeeCommanderBar()
{
    CTaveloView* view = m_wndZoomBar.GetPlotView();
    if (!view || !m_wndTeeCommanderBar.GetDockWidget())
        return;
    const bool show = m_bTeeCommanderWish && CommanderTarget(view) != nullptr;
    if (show != m_wndTeeCommanderBar.IsBarVisible())
        ShowControlBar(&m_wndTeeCommanderBar, show, false);
}

void CMainFrame::AttachChartCommander()
{
    UpdateTeeCommanderBar();
    m_wndTeeCommanderBar.SetTarget(CommanderTarget(m_wndZoomBar.GetPlotView()));
}

void CMainFrame::OnToggle3DPlotToolbar()
{
    if (!m_wndTeeCommanderBar.GetDockWidget())
        return;
    const bool show = !m_wndTeeCommanderBar.IsBarVisible();
    m_bTeeCommanderWish = show;
    ShowControlBar(&m_wndTeeCommanderBar, show, false);
}

void CMainFrame::OnUpdate3DPlotToolbar(CCmdUI* ui)
{
    ui->SetCheck(m_wndTeeCommanderBar.GetDockWidget() && m_wndTeeCommanderBar.IsBarVisible() ? 1 : 0);
    ui->Enable(CommanderTarget(m_wndZoomBar.GetPlotView()) != nullptr);
}
