// The main frame's level test: the excitation (or, for the plot window's Listen, the windowed
// response) plays on and on while the levels show what comes back, until the user stops it.
#include "engine/CMeasurementEngine.h"
#include "engine/CSoundCardSetup.h"
#include "shell/CMainFrame.h"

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
