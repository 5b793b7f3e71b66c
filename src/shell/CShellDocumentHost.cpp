#include "shell/CShellDocumentHost.h"

#include <cstdlib>

#include "setups/CMeasBarSettings.h"

#include "engine/CSoundCardSetup.h"

#include "core/ui/CTaveloDoc.h"
#include "engine/CExcitationSpectra.h"
#include "engine/CMeasurementEngine.h"
#include "engine/CMeasurementSettings.h"
#include "engine/GenerateExcitation.h"
#include "engine/MixerSwitching.h"
#include "engine/InitMeasurement.h"
#include "engine/OfflineRecording.h"
#include "engine/TransformChannel.h"
#include "engine/ui/CMeasurementDialog.h"
#include "setups/CMeasBarSettings.h"
#include "setups/CMeasSequencer.h"
#include "setups/CMeasSheet.h"
#include "setups/CMeasTasksDlg.h"
#include "shell/CImpulseSelectDlgBar.h"
#include "shell/CMainFrame.h"
#include "shell/CSaveMeasurementDlg.h"
#include "shell/CTaveloApp.h"

namespace {
CMainFrame* mainFrame()
{
    CTaveloApp* app = CTaveloApp::Get();
    return app ? app->GetMainFrame() : nullptr;
}

CMeasSequencer* sequencer()
{
    CMainFrame* frame = mainFrame();
    return frame ? frame->GetSequencer() : nullptr;
}

CMeasSheet* measSheet()
{
    CMainFrame* frame = mainFrame();
    return frame ? frame->GetMeasSheet() : nullptr;
}

CMeasurementEngine& engine() { return CMeasurementEngine::Instance(); }

// A run that is going on, or a series waiting for its next run: the run state is theirs.
bool runUnderWay()
{
    CMainFrame* frame = mainFrame();
    return CMeasSequencer::GetTargetDocument() != nullptr ||
           (frame && frame->GetRunWindow() && frame->GetRunWindow()->IsRunActive());
}
}  // namespace

int CShellDocumentHost::GetSavingMode() const
{
    // A scripted run must never lose its result: with "/F" it saves automatically, under that
    // name, whatever the setup asks for.
    const CTaveloApp* app = CTaveloApp::Get();
    if (app && app->GetCommandLine().m_bRunAndExit && !app->GetCommandLine().m_strFileName.IsEmpty())
        return 3;
    // The measurement tasks' "Post_SavingOfMeas", as the setup and the sheet keep it.
    return CMeasBarSettings::Instance().Sheet().general.savingOfMeas;
}

CSavingDefaults* CShellDocumentHost::GetSavingDefaults()
{
    CMainFrame* frame = mainFrame();
    return frame ? frame->GetSavingDefaults() : nullptr;
}

// The temporary setup is written after every change: it keeps the measurements without asking
// about the unsaved ones each time.
bool CShellDocumentHost::IsSavingTemporarySetup() const { return CMeasBarSettings::Instance().writingTemporary; }

bool CShellDocumentHost::IsRunOnce() const
{
    // Nobody is asked to save when the program was run once by a script or leaves on a signal.
    const CTaveloApp* app = CTaveloApp::Get();
    return app && (app->GetCommandLine().m_bRunAndExit || app->GetQuitSignal() != 0);
}

CString CShellDocumentHost::GetMeasSetupName(bool nameOnly) const
{
    const CMainFrame* frame = mainFrame();
    if (!frame)
        return "";
    // Setup names may carry a sub-folder ("temp\temp"); the bare name is the part after it.
    const std::string name = frame->GetMeasSetupName().str();
    if (!nameOnly)
        return name.c_str();
    const size_t slash = name.find_last_of("\\/");
    return slash == std::string::npos ? name.c_str() : name.substr(slash + 1).c_str();
}

CString CShellDocumentHost::GetMeasSetupFullPath() const
{
    const CMainFrame* frame = mainFrame();
    return frame ? frame->GetMeasSetupPath(frame->GetMeasSetupName()) : CString();
}

void CShellDocumentHost::SetStatusText(const CString& text)
{
    if (CMainFrame* frame = mainFrame())
        frame->SetMessageText(text.c_str());
}

void CShellDocumentHost::SetMainWindowText(const CString& text)
{
    // "Tavelo - <setup>" as the document builds it; the framework never adds a document title.
    if (CMainFrame* frame = mainFrame())
        frame->SetTitle(text.c_str());
}

void CShellDocumentHost::OnStartMeasurement(CTaveloDoc&)
{
    if (CTaveloApp* app = CTaveloApp::Get())
        app->OnStartMeasurement();
}

namespace {
const CMeasTasksDlg* tasks()
{
    CMainFrame* frame = mainFrame();
    return frame ? &frame->GetMeasTasksDlg() : nullptr;
}
}  // namespace

bool CShellDocumentHost::GetAverageWithPrevious() const { return tasks() && tasks()->m_bAverage == 1; }
float CShellDocumentHost::GetDelayBeforeMeasurement() const
{
    // The document sleeps this long on the start command: never NaN, never past a day.
    return tasks() ? static_cast<float>(CMeasTasksDlg::DelayMilliseconds(tasks()->m_fDelayBefore) / 1000.0) : 0.0f;
}
bool CShellDocumentHost::GetRunExecutableBefore() const { return tasks() && tasks()->m_bPreRunExe == 1; }
bool CShellDocumentHost::GetRunExecutableAfter() const { return tasks() && tasks()->m_bRunExecutable == 1; }
CString CShellDocumentHost::GetExecutableBefore() const { return tasks() ? tasks()->GetExecutableBefore() : CString(); }
CString CShellDocumentHost::GetExecutableAfter() const { return tasks() ? tasks()->GetExecutableAfter() : CString(); }

bool CShellDocumentHost::SelectMeasurementFiles(std::vector<CString>& paths, bool& deconvolve)
{
    CMainFrame* frame = mainFrame();
    return frame && frame->SelectMeasurementFiles(paths, deconvolve);
}

int CShellDocumentHost::AskSaveMeasurement(const CString& text)
{
    CSaveMeasurementDlg dlg(mainFrame());
    dlg.m_strText = text;
    dlg.DoModal();
    return dlg.m_nAnswer;
}

CTaveloDoc* CShellDocumentHost::GetTargetDocument() const { return CMeasSequencer::GetTargetDocument(); }

void CShellDocumentHost::SetTargetDocument(CTaveloDoc* document) { CMeasSequencer::SetTargetDocument(document); }

bool CShellDocumentHost::StartSequencer(CTaveloDoc& document)
{
    CMeasSequencer* s = sequencer();
    return s && s->StartMeasurement(&document);
}

bool CShellDocumentHost::StopSequencer()
{
    CMeasSequencer* s = sequencer();
    return s && s->StopMeasurement();
}

void CShellDocumentHost::SetAutoRestart(bool on)
{
    if (CMeasSequencer* s = sequencer())
        s->SetAutoRestart(on);
}

bool CShellDocumentHost::IsContinuing() const
{
    const CMeasSequencer* s = sequencer();
    return s && s->GetAutoRestart();
}

void CShellDocumentHost::SaveMeasurementAsSystemCorrection()
{
    CMainFrame* frame = mainFrame();
    if (CMeasSheet* sheet = frame ? frame->GetMeasSheet() : nullptr)
        sheet->m_pageGeneral.SaveMeasurementAsSystemCorrection(false);
}

// ---- the settings a deconvolution reads ------------------------------------------------------------

void CShellDocumentHost::StoreOpenSettingsSheet()
{
    CMeasSheet* sheet = measSheet();
    if (sheet && sheet->IsOpen())
        sheet->SaveSettings();
}

bool CShellDocumentHost::IsSingleResultMode() const
{
    const CMeasSheet* sheet = measSheet();
    return !sheet || sheet->IsSingleMode();
}

void CShellDocumentHost::SetSingleResultMode(bool single)
{
    if (CMeasSheet* sheet = measSheet())
        sheet->Values().general.result = single ? 0 : 1;
}

int CShellDocumentHost::GetOutputSelection() const
{
    const CMeasSheet* sheet = measSheet();
    return sheet ? sheet->GetExternalStimulus() : 0;
}

void CShellDocumentHost::SetOutputSelection(int selection)
{
    if (CMeasSheet* sheet = measSheet())
        sheet->Values().general.externalStimulus = selection;
}

int CShellDocumentHost::GetMarkerLink() const
{
    const CMainFrame* frame = mainFrame();
    return frame ? frame->GetMarkerLink() : 0;
}

bool CShellDocumentHost::GetDisplayOverlaySettingsBeforePlot() const
{
    const CMainFrame* frame = mainFrame();
    return !frame || frame->m_nDisplayOverlaySettingsBeforePlot != 0;
}

void CShellDocumentHost::SetDisplayOverlaySettingsBeforePlot(bool on)
{
    if (CMainFrame* frame = mainFrame())
        frame->m_nDisplayOverlaySettingsBeforePlot = on ? 1 : 0;
}

// ---- the engine's steps -----------------------------------------------------------------------------

bool CShellDocumentHost::InitMeasurement()
{
    CMeasSheet* sheet = measSheet();
    // The run state belongs to a run that goes on: it is not taken from under it.
    if (!sheet || runUnderWay())
        return false;
    {
        // The document stored the open sheet and then set the output and the result mode for the
        // deconvolution; storing the window's controls again would take those back. The rest
        // of a run's preparation (the correcting accessors, the engine's record) applies.
        const bool saving = sheet->m_bSaving;
        sheet->m_bSaving = true;
        const bool prepared = sheet->PrepareForRun();
        sheet->m_bSaving = saving;
        if (!prepared)
            return false;
    }
    CMeasurementSettings::Current().TakeSoundCardSetup();
    spectraPrepared_ = false;
    if (::InitMeasurement(nullptr, engine()) != 1)
        return false;
    PrepareRecordedRun(engine());
    return true;
}

void CShellDocumentHost::FreeMeasurementBuffers()
{
    // A refused deconvolution frees the buffers it allocated, never those of a run going on.
    if (!runUnderWay())
        ::FreeMeasurementBuffers(engine());
}

int CShellDocumentHost::GetAverages() const { return engine().averages; }

int CShellDocumentHost::GetSequenceLength() const { return engine().sequenceLength; }

double CShellDocumentHost::GetSamplingRate() const { return engine().recordingFormat.samplesPerSec; }

bool CShellDocumentHost::SetRecording(const std::vector<double>& samples)
{
    return LoadRecordedPeriod(engine(), samples);
}

bool CShellDocumentHost::GenerateExcitation() { return ::GenerateExcitation(nullptr) == 0; }

int CShellDocumentHost::GetExcitationType() const { return engine().excitationType; }

void CShellDocumentHost::SetLastExcitationType(int type)
{
    if (CMeasSheet* sheet = measSheet())
        sheet->m_nLastRunExcitation = type;
}

void CShellDocumentHost::PrepareExcitationSpectra()
{
    spectraPrepared_ = CExcitationSpectra::Instance().Prepare();
}

bool CShellDocumentHost::TransformChannel(CMeasurement& target)
{
    CTaveloDoc* document = CMeasSequencer::GetTargetDocument();
    // MLS needs no spectra; a failed preparation has told the user already.
    const bool ready = engine().excitationType == 1 || spectraPrepared_;
    bool ok = false;
    // The engine hands its responses to the target document's current measurement.
    if (ready && document && document->GetCurrentMeasurement() == &target)
        ok = ::TransformChannel(nullptr, 0) == 1;
    // No run follows: the document is no run's target any more, and the run state's buffers go.
    CMeasSequencer::SetTargetDocument(nullptr);
    ::FreeMeasurementBuffers(engine());
    spectraPrepared_ = false;
    return ok;
}

void CShellDocumentHost::DoSoundCardSettings()
{
    CTaveloApp* app = CTaveloApp::Get();
    CSoundCardSetup::Instance().ShowDialog(app ? app->GetMainFrame() : nullptr);
}

void CShellDocumentHost::ClearUnplottedMeasurements()
{
    if (CMainFrame* frame = CMainFrame::BarsOwner())
        frame->GetImpulseSelectBar()->ClearUnplottedMeasurements(true);
}

void CShellDocumentHost::UpdateSetupModified()
{
    if (CMainFrame* frame = mainFrame())
        frame->UpdateSetupModified();
}

// ---- measurement tasks, the frame's bars and the engine's modes ------------------------------------

namespace {
CMeasTasksDlg* editableTasks()
{
    CMainFrame* frame = mainFrame();
    return frame ? &frame->GetMeasTasksDlg() : nullptr;
}
}  // namespace

int CShellDocumentHost::GetPlotting() const
{
    // Never chosen (-1) plots as "Plot in all windows" does.
    const CMeasTasksDlg* t = tasks();
    return t && t->m_nPlotting >= 0 ? t->m_nPlotting : 2;
}

int CShellDocumentHost::GetMemory() const
{
    const CMeasTasksDlg* t = tasks();
    return t ? t->m_nMemory : 1;
}

void CShellDocumentHost::SetMemory(int memory)
{
    if (CMeasTasksDlg* t = editableTasks())
        t->m_nMemory = memory;
}

bool CShellDocumentHost::GetCalculateParameters() const
{
    const CMeasTasksDlg* t = tasks();
    return t && t->m_bCalculateParameters != 0;
}

void CShellDocumentHost::SetCalculateParameters(bool on)
{
    if (CMeasTasksDlg* t = editableTasks())
        t->m_bCalculateParameters = on ? 1 : 0;
}

bool CShellDocumentHost::GetAutoNewMeasurement() const
{
    const CMeasTasksDlg* t = tasks();
    return t && t->m_bRunNew == 1;
}

bool CShellDocumentHost::IsSaveToDiskOn() const { return CSoundCardSetup::Instance().IsSaveToDiskOn(); }

CString CShellDocumentHost::GetSaveToDiskFileName() const { return CSoundCardSetup::Instance().GetSaveToDiskFileName(); }

void CShellDocumentHost::CancelLevelTest()
{
    // The frame's cancel ends the test's run and its sequence, as the Cancel command does.
    if (CMainFrame* frame = mainFrame())
        frame->CancelMeasurement();
}

void CShellDocumentHost::RefillMeasurementCombos()
{
    if (CMainFrame* frame = mainFrame())
        frame->GetImpulseSelectBar()->UpdateCombos();
}

void CShellDocumentHost::SetSelectionForAllPlots(bool all)
{
    // "Update in: All plots" routes the choice to every plot of the window: the bar shows the
    // same measurement in both its lists from then on.
    if (CMainFrame* frame = mainFrame())
        frame->GetImpulseSelectBar()->m_nSame = all ? 1 : 0;
}

void CShellDocumentHost::SetMarkerLink(int link)
{
    if (CMainFrame* frame = mainFrame())
        frame->SetMarkerLink(link);
}

bool CShellDocumentHost::IsLevelTestMode() const { return engine().levelTest; }

bool CShellDocumentHost::IsListenMode() const { return engine().listen; }

void CShellDocumentHost::ResetEngineModeFlags() { ::ResetEngineModeFlags(); }
