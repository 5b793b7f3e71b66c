// The main frame's sound insulation commands: they go to the window that plots the rating.
#include "framework/CCmdUI.h"
#include "framework/CMDIChildWnd.h"
#include "shell/CMainFrame.h"
#include "shell/CTaveloApp.h"
#include "view/CTaveloView.h"

namespace {

constexpr int kAirborneSettings = 488;
constexpr int kImpactSettings = 561;

// The first window of the main document whose name begins with `prefix`, else the active one.
CTaveloView* ratingView(const char* prefix)
{
    CTaveloApp* app = CTaveloApp::Get();
    if (!app)
        return nullptr;
    for (CMDIChildWnd* frame : app->GetMainDocumentFrames())
        if (auto* view = dynamic_cast<CTaveloView*>(frame->GetActiveView()))
            if (view->GetViewName().Left(static_cast<int>(std::char_traits<char>::length(prefix))) == prefix)
                return view;
    return dynamic_cast<CTaveloView*>(app->GetActiveView());
}

}  // namespace

void CMainFrame::OnAirborneSettings()
{
    if (CTaveloView* view = ratingView("Airborne_Result"))
        view->EditAirborneSettings();
}

void CMainFrame::OnImpactSettings()
{
    if (CTaveloView* view = ratingView("Impact_Result"))
        view->EditImpactSettings();
}

void CMainFrame::OnUpdateAirborneSettings(CCmdUI* ui)
{
    ui->Enable(ratingView("Airborne_Result") != nullptr && CTaveloView::HasDialog(kAirborneSettings));
}

void CMainFrame::OnUpdateImpactSettings(CCmdUI* ui)
{
    ui->Enable(ratingView("Impact_Result") != nullptr && CTaveloView::HasDialog(kImpactSettings));
}
