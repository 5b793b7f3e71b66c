// The main frame's level test and the plot window's Listen: the excitation (or the windowed
// response) plays on and on while the levels show what comes back, until the user stops it.
#include "core/CChannelRef.h"
#include "core/CMeasurement.h"
#include "engine/CMeasurementEngine.h"
#include "engine/CMeasurementSettings.h"
#include "engine/CSoundCardSetup.h"
#include "framework/CWinApp.h"
#include "shell/CMainFrame.h"
#include "shell/CTaveloApp.h"
#include "view/CTaveloView.h"

void CMainFrame::SetLevelTestMode(bool on)
{
    CMeasurementEngine& engine = CMeasurementEngine::Instance();
    engine.levelTest = on;
    // The calibrations and the automatic volumes play a tone of their own that nothing is
    // synchronised to; any other level test keeps the card's synchronisation as measured.
    const bool unsynchronised = engine.levelCalibration || engine.continuousTone || engine.autoInputVolume ||
                                engine.autoOutputVolume;
    CSoundCardSetup& setup = CSoundCardSetup::Instance();
    setup.SetRunSyncMode(on && unsynchronised ? 0 : setup.Values().nSyncMode);
}

void CMainFrame::EndLevelTest()
{
    CMeasurementEngine& engine = CMeasurementEngine::Instance();
    // The calibrations and the automatic volumes run their level tests in phases of their own
    // and end them themselves.
    if (!engine.levelTest || engine.levelCalibration || engine.AutoVolume())
        return;
    SetLevelTestMode(false);
    engine.listen = false;
}

void CMainFrame::OnTestLevels()
{
    SetLevelTestMode(true);
    OnStartMeasurement();
}

namespace {

// The plot view the user works in: the active plot window's, or none.
CTaveloView* activePlotView()
{
    CTaveloApp* app = CTaveloApp::Get();
    return app ? dynamic_cast<CTaveloView*>(app->GetActiveView()) : nullptr;
}

}  // namespace

// The plot window's Listen reaches the frame through the command route: the view has no engine
// below it, and the frame owns the level test it becomes.
void CMainFrame::OnMeasurementListen()
{
    CTaveloView* view = activePlotView();
    if (!view || !view->GetActivePlotChannel().measurement) {
        AfxMessageBox("Could not find any measurement to listen to. You must open a measurement from Open... on the "
                      "File menu.");
        return;
    }
    CancelMeasurement();
    // The excitation is made when the run starts, from the view active then: a window closed in
    // between leaves nothing dangling, and without one the card plays silence.
    CMeasurementSettings::Current().windowedTimeData = [](mlib::M<double>& x) {
        CTaveloView* active = activePlotView();
        const CChannelRef ref = active ? active->GetActivePlotChannel() : CChannelRef();
        return ref.measurement && active->GetWindowedTimeData(ref.measurement, ref.channel, x);
    };
    CMeasurementEngine::Instance().listen = true;
    SetLevelTestMode(true);
    OnTestLevels();
}
