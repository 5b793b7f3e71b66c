#include "shell/CShellProgramContext.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/CMeasurement.h"
#include "core/CSavingDefaults.h"
#include "engine/CMeasurementEngine.h"
#include "platform/AppFolders.h"
#include "platform/StoredPath.h"
#include "setups/CMeasBarSettings.h"
#include "setups/CMeasSequencer.h"
#include "shell/CMainFrame.h"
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

const CSavingDefaults* savingDefaults()
{
    CMainFrame* frame = mainFrame();
    return frame ? frame->GetSavingDefaults() : nullptr;
}

}  // namespace

float CShellProgramContext::GetSamplingRate() const
{
    // The settings' rate; a sheet whose rate box holds no number leaves the usual 48 kHz. The
    // rate is judged as the record keeps it, a float: a rate beyond float range has no float,
    // and one too small for it becomes zero.
    const double rate = CMeasBarSettings::Instance().Sheet().GetSamplingRate();
    if (!(rate > 0.0) || !(rate <= std::numeric_limits<float>::max()))
        return 48000.0f;
    const float narrowed = static_cast<float>(rate);
    return narrowed > 0.0f ? narrowed : 48000.0f;
}

double CShellProgramContext::GetSweepCount() const
{
    // The number of sweeps averaged into one response; anything below one is one.
    const double sweeps = std::atof(CMeasBarSettings::Instance().Sheet().sweep.strAvgNo.c_str());
    return sweeps >= 1.0 && std::isfinite(sweeps) ? sweeps : 1.0;
}

bool CShellProgramContext::IsCalibrationTestOn() const
{
    const CMeasurementEngine& engine = CMeasurementEngine::Instance();
    return engine.levelTest || engine.levelCalibration;
}

int CShellProgramContext::GetCurrentViewScopeMode() const
{
    CTaveloView* view = activePlotView();
    return view ? view->Settings().freqDomain.scope.scopeMode : -1;
}

bool CShellProgramContext::GetCurrentViewTitleDisplay(int& folderDepth, bool& withExtension) const
{
    CTaveloView* view = activePlotView();
    if (!view)
        return false;
    view->GetCurveNameDisplay(folderDepth, withExtension);
    return true;
}

CString CShellProgramContext::GetActiveViewChannelTitle(int channel) const
{
    CTaveloView* view = activePlotView();
    const CChannelRef ref = view ? view->GetActivePlotChannel() : CChannelRef();
    if (!ref.measurement)
        return "Unknown";
    return ref.measurement->GetChannelTitle(channel);
}

bool CShellProgramContext::SavesTwoChannelsSeparately() const
{
    const CSavingDefaults* d = savingDefaults();
    return d && d->twoChannelsSeparately;
}

CString CShellProgramContext::GetSavingDefaultsComment(int channel) const
{
    const CSavingDefaults* d = savingDefaults();
    return d ? d->comments.GetCommentString(channel) : CString();
}

CString CShellProgramContext::GetSavingDefaultsFolder() const
{
    // Files made from unsaved measurements go where saved ones would; without a usable saving
    // folder (none chosen, or the user declined to create it), the program's data folder.
    CMainFrame* frame = mainFrame();
    CSavingDefaults* d = frame ? frame->GetSavingDefaults() : nullptr;
    const CString folder = d ? d->GetFolder(true) : CString();
    return folder.IsEmpty() ? CString(AppFolders::dataDir()) : CString(StoredPath::ExpandSetupsMacro(folder.str()));
}

CString CShellProgramContext::GetInitialCurveTitle() const
{
    CMainFrame* frame = mainFrame();
    return frame ? frame->GetInitialCurveTitle() : CString("Meas.");
}

bool CShellProgramContext::IsNormaliseWavOn() const
{
    const CSavingDefaults* d = savingDefaults();
    return d && d->normaliseWav;
}

void CShellProgramContext::SetNormaliseWav(bool on)
{
    CMainFrame* frame = mainFrame();
    if (CSavingDefaults* d = frame ? frame->GetSavingDefaults() : nullptr)
        d->normaliseWav = on;
}

bool CShellProgramContext::IsMeasurementRunning() const
{
    // A run is on exactly while the sequencer has a target document.
    return CMeasSequencer::GetTargetDocument() != nullptr;
}

bool CShellProgramContext::GetProcessedTimeData(CMeasurement& measurement, int channel, std::vector<float>& out)
{
    CTaveloView* view = activePlotView();
    if (!view)
        return false;
    mlib::M<double> data;
    if (!view->GetProcessedTimeData(&measurement, channel, data) || data.isempty())
        return false;
    const double* x = data.re();
    out.assign(x, x + data.numel());
    return true;
}

bool CShellProgramContext::StartMeasurement(CTaveloDoc* document)
{
    CMainFrame* frame = mainFrame();
    CMeasSequencer* sequencer = frame ? frame->GetSequencer() : nullptr;
    return sequencer && sequencer->StartMeasurement(document);
}
