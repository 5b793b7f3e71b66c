// The sound insulation ratings of the plot windows.
#include "building/ui/CAirborneSettingsDlg.h"
#include "building/ui/CImpactSettingsDlg.h"
#include "charts/CPlot.h"
#include "framework/CMDIChildWnd.h"
#include "platform/ProfileStore.h"
#include "shell/CShellPlotViewHost.h"
#include "shell/CTaveloApp.h"
#include "view/CTaveloView.h"

namespace {

// The plot windows of the main document, in the order they were made, as the ratings read them.
RatingWindows collectWindows(CTaveloView& caller)
{
    std::vector<CTaveloView*> views;
    if (CTaveloApp* app = CTaveloApp::Get())
        for (CMDIChildWnd* frame : app->GetMainDocumentFrames())
            if (auto* view = dynamic_cast<CTaveloView*>(frame->GetActiveView()))
                views.push_back(view);
    if (views.empty())
        views.push_back(&caller);
    RatingWindows windows;
    for (CTaveloView* view : views) {
        RatingWindow w;
        w.name = view->GetViewName();
        const int active = view->Plots().GetActiveIndex();
        w.plotType = view->GetPlotType(active);
        if (CPlot* plot = view->Plots().GetPlot(active)) {
            w.meanIndex = plot->FindSeriesIndex("Mean");
            w.chart = &plot->Chart();
        }
        w.roomParameter = view->m_settings.roomAcPlot.PlotType();
        w.roomBandwidth = view->m_settings.calculation.bandwidth;
        w.responseType = view->m_settings.freqResponse.type;
        windows.push_back(w);
    }
    return windows;
}

}  // namespace

int CShellPlotViewHost::ComputeRating(CTaveloView& view, int kind, CString& name)
{
    RatingCurves curves;
    if (kind == 7) {
        if (!view.m_bRatingDialogOff &&
            ProfileStore::instance().GetProfileInt("Tavelo", "Always display airborne", 1) != 0)
            view.RunDialog(CAirborneSettingsDlg::IDD);
        CAirborneSettingsDlg rating;
        rating.m_values = view.m_settings.airborne;
        const int result = rating.ComputeAirborneRating(collectWindows(view), curves, name);
        if (result == 1) {
            view.m_settings.airborne = rating.m_values;
            view.m_ratingCurves = curves;
            // The level axis of the "Airborne Sound Red." type is titled by the rated quantity.
            view.m_texts.airborneLabel = name + "w [dB]";
        }
        return result;
    }
    if (kind == 10) {
        if (!view.m_bRatingDialogOff && view.m_settings.impact.showBeforeCalc)
            view.RunDialog(CImpactSettingsDlg::IDD);
        CImpactSettingsDlg rating;
        rating.m_values = view.m_settings.impact;
        const int result = rating.ComputeImpactRating(collectWindows(view), curves, name);
        view.m_ratingCurves.fRef = curves.fRef;
        if (result == 1) {
            view.m_settings.impact = rating.m_values;
            view.m_ratingCurves = curves;
            // The level axis of the "Impact SPL" type is titled by the rated quantity.
            view.m_texts.impactLabel = rating.m_values.axisLabel;
        }
        return result;
    }
    return -1;
}
