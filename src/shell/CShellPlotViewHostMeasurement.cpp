// The plot window's measurement commands that the main frame and its bars carry out: Listen,
// which becomes the frame's level test playing the window's windowed response, and clearing
// the measurements no plot shows, which the measurement-selection bar does.
#include "core/CChannelRef.h"
#include "engine/CMeasurementEngine.h"
#include "engine/CMeasurementSettings.h"
#include "shell/CImpulseSelectDlgBar.h"
#include "shell/CMainFrame.h"
#include "shell/CShellPlotViewHost.h"
#include "shell/CTaveloApp.h"
#include "view/CTaveloView.h"

namespace {

CMainFrame* mainFrame()
{
    CTaveloApp* app = CTaveloApp::Get();
    return app ? app->GetMainFrame() : nullptr;
}

// The plot view the user works in: the active plot window's, or none.
CTaveloView* activePlotView()
{
    CTaveloApp* app = CTaveloApp::Get();
    return app ? dynamic_cast<CTaveloView*>(app->GetActiveView()) : nullptr;
}

}  // namespace

void CShellPlotViewHost::CancelMeasurement()
{
    if (CMainFrame* frame = mainFrame())
        frame->CancelMeasurement();
}

void CShellPlotViewHost::StartListening(CTaveloView&)
{
    CMainFrame* frame = mainFrame();
    if (!frame)
        return;
    // The excitation is made when the run starts, from the view active then: a window closed in
    // between leaves nothing dangling, and without one the card plays silence.
    CMeasurementSettings::Current().windowedTimeData = [](mlib::M<double>& x) {
        CTaveloView* active = activePlotView();
        const CChannelRef ref = active ? active->GetActivePlotChannel() : CChannelRef();
        return ref.measurement && active->GetWindowedTimeData(ref.measurement, ref.channel, x);
    };
    CMeasurementEngine::Instance().listen = true;
    // The blocks are as long as the view's time window.
    frame->FillViewRunSettings();
    frame->SetLevelTestMode(true);
    frame->OnTestLevels();
}

void CShellPlotViewHost::ClearUnplottedMeasurements(CTaveloView&, bool ask)
{
    CMainFrame* frame = CMainFrame::BarsOwner();
    if (!frame)
        return;
    frame->GetImpulseSelectBar()->ClearUnplottedMeasurements(ask);
}
