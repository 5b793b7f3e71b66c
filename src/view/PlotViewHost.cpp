#include "view/PlotViewHost.h"

#include <QWidget>

#include "view/CTaveloView.h"
#include "view/DefaultPlotCalculation.h"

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

std::unique_ptr<PlotCalculation> PlotViewHost::MakeCalculation() { return std::make_unique<DefaultPlotCalculation>(); }
