#include "view/PlotViewHost.h"

#include "core/CChannelRef.h"

#include <QWidget>

#include "view/CTaveloView.h"
#include "view/DefaultPlotCalculation.h"
#include "view/PlotDialogRegistry.h"
#include "platform/PromptService.h"

namespace {
PlotViewHost* g_installed = nullptr;
}

PlotViewHost& PlotViewHost::Current()
{
    static PlotViewHost fallback;
    return g_installed ? *g_installed : fallback;
}

void PlotViewHost::Install(PlotViewHost* host) { g_installed = host; }

void PlotViewHost::CloseView(CTaveloView& view)
{
    if (QWidget* w = view.GetSafeHwnd())
        w->window()->close();
}

int PlotViewHost::RunDialog(CTaveloView& view, int templateId, int instance)
{
    return PlotDialogRegistry::Run(view, templateId, instance);
}

bool PlotViewHost::RunOverlayDialog(CTaveloView& view)
{
    return RunDialog(view, PlotDialogRegistry::kOverlaySettings, 0) != IDCANCEL;
}

bool PlotViewHost::RunRefreshCurvesDialog(CTaveloView& view, const CString& title)
{
    view.m_strDialogCaption = title;
    const int result = RunDialog(view, PlotDialogRegistry::kRefreshCurves, 0);
    view.m_strDialogCaption.Empty();
    return result != IDCANCEL;
}

CChannelRef PlotViewHost::SelectedReferenceChannel() { return CChannelRef(); }

std::unique_ptr<PlotCalculation> PlotViewHost::MakeCalculation() { return std::make_unique<DefaultPlotCalculation>(); }
