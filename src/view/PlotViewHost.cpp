/*
 * Keeps the one installed host in a file-scope pointer it does not own (Install with null clears
 * it) and supplies the default calls, which route dialogs through PlotDialogRegistry.
 */
#include "view/PlotViewHost.h"

#include <QWidget>

#include <cstdio>
#include <cstdlib>

#include "view/CTaveloView.h"
#include "view/DefaultPlotCalculation.h"
#include "view/PlotDialogRegistry.h"
#include "platform/PromptService.h"

namespace {
PlotViewHost* g_installed = nullptr;
}

PlotViewHost& PlotViewHost::Current()
{
    // A host that answers nothing would let every program call go unanswered without a trace.
    if (!g_installed) {
        std::fputs("PlotViewHost: no host installed\n", stderr);
        std::abort();
    }
    return *g_installed;
}

void PlotViewHost::Install(PlotViewHost* host) { g_installed = host; }

PlotViewHost* PlotViewHost::Installed() { return g_installed; }

void PlotViewHost::CloseView(CTaveloView& view)
{
    // A view without a widget has nothing to close; otherwise its top-level window closes.
    if (QWidget* w = view.GetSafeHwnd())
        w->window()->close();
}

int PlotViewHost::RunDialog(CTaveloView& view, int templateId, int instance)
{
    return PlotDialogRegistry::Run(view, templateId, instance);
}

bool PlotViewHost::RunOverlayDialog(CTaveloView& view)
{
    // Asked before a curve joins the plot: the caption names the window's setup it joins.
    view.m_strOverlayCaption = CString::Formatted("Adding new curve(s) to %s", view.GetPostProcSetupName(true).c_str());
    // The caption is set only while the dialog runs. A missing dialog returns -1, which is not
    // IDCANCEL, so the curves are still added.
    const int result = RunDialog(view, PlotDialogRegistry::kOverlaySettings, 0);
    view.m_strOverlayCaption.Empty();
    return result != IDCANCEL;
}

bool PlotViewHost::RunRefreshCurvesDialog(CTaveloView& view, const CString& title)
{
    view.m_strDialogCaption = title;
    const int result = RunDialog(view, PlotDialogRegistry::kRefreshCurves, 0);
    view.m_strDialogCaption.Empty();
    return result != IDCANCEL;
}

// Each call returns a new calculation that the caller owns.
std::unique_ptr<PlotCalculation> PlotViewHost::MakeCalculation() { return std::make_unique<DefaultPlotCalculation>(); }
