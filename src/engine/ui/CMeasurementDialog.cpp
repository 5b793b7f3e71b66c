/*
 * Main measurement window: it routes the engine's messages and the wave devices' callbacks to
 * itself, then drives a run from start, through opening the devices and the finish message, to the
 * level report. StartRun prepares the settings, the excitation and the spectra, opens playback and
 * recording in an order that depends on the device, and starts them. The engine posts
 * WM_RUN_FINISHED through the run poster, and FinishRun then closes the devices, post-processes
 * and reports the levels. CancelRun and OnClose tear a run down, and CancelRun may schedule a
 * retry through a one-shot timer. m_bRunActive is the shared flag: while it is set, a second start
 * stops the run and closing cancels it first.
 */
#include "engine/ui/CMeasurementDialog.h"

#include <cmath>

#include "engine/CBlockAccumulator.h"
#include "engine/CEngineHost.h"
#include "engine/CExcitationSpectra.h"
#include "engine/CMeasurementEngine.h"
#include "engine/CMeasurementSettings.h"
#include "engine/CSyncSearchRecorder.h"
#include "engine/DiagnosticFiles.h"
#include "engine/Emphasis.h"
#include "engine/GenerateExcitation.h"
#include "engine/InitMeasurement.h"
#include "engine/RunMessageDispatch.h"
#include "engine/RunTimeline.h"
#include "engine/CAdvancedOptions.h"
#include "engine/CSyncSwitchRecorder.h"
#include "engine/CMixer.h"
#include "engine/CSoundCardSetup.h"
#include "engine/CWaveEngine.h"
#include "engine/TransformChannel.h"
#include "engine/ui/BrowseImpulseResponseFile.h"
#include "engine/ui/CAboutDlg.h"
#include "engine/ui/CAdvancedOptionsDlg.h"
#include "engine/ui/CChannelCommentsDlg.h"
#include "engine/ui/CLevelsWindow.h"
#include "engine/ui/CSoundCardSettingsDlg.h"
#include "framework/CComboBox.h"
#include "framework/CWarningDlg.h"
#include "framework/UnattendedMode.h"
#include "platform/ProfileStore.h"
#include "framework/CFileDialog.h"
#include "engine/ui/CWaveCallbackWnd.h"
#include "engine/ui/EscapeKeyFilter.h"
#include "framework/CDialogTemplate.h"
#include "platform/PromptService.h"

namespace {
namespace TAVELO_UNITY_ID {

const CDialogTemplate::Registrar kTemplate(CDialogTemplate(CMeasurementDialog::IDD, "Tavelo measurement", {
    rc::ROW({rc::LTEXT(IDC_STATIC, "Ch.1"), rc::EDITTEXT(CMeasurementDialog::IDC_COMMENT1, ES_AUTOHSCROLL, 30),
             rc::LTEXT(IDC_STATIC, "Ch.2"), rc::EDITTEXT(CMeasurementDialog::IDC_COMMENT2, ES_AUTOHSCROLL, 30)}),
    rc::ROW({rc::EDITTEXT(CMeasurementDialog::IDC_FILE1, ES_AUTOHSCROLL, 40),
             rc::PUSHBUTTON(CMeasurementDialog::IDC_BROWSE1, "...")}),
    rc::ROW({rc::EDITTEXT(CMeasurementDialog::IDC_FILE2, ES_AUTOHSCROLL, 40),
             rc::PUSHBUTTON(CMeasurementDialog::IDC_BROWSE2, "...")}),
    rc::BUTTONS({rc::DEFPUSHBUTTON(CMeasurementDialog::IDC_START, "Start"),
                 rc::PUSHBUTTON(CMeasurementDialog::IDC_ABOUT, "About"),
                 rc::PUSHBUTTON(CMeasurementDialog::IDC_EXIT, "Exit")}),
}));

// Timer id for Schedule's one-shot step.
constexpr unsigned kRetryTimer = 1;

// The live dialog returned by Current(). Each constructor sets it, and a destructor clears it only
// if it still points to that instance, so destroying an older dialog never clears a newer one.
CMeasurementDialog* current = nullptr;

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

BEGIN_MESSAGE_MAP(CMeasurementDialog, CDialog)
    ON_MESSAGE(CMeasurementDialog::WM_RUN_FINISHED, OnRunFinished)
    ON_WM_TIMER()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CMeasurementDialog::CMeasurementDialog() : CDialog(IDD)
{
    current = this;
    CChannelCommentsDlg::Install();
    CAdvancedOptionsDlg::Install();
    CSoundCardSettingsDlg::Install();
}

CMeasurementDialog::~CMeasurementDialog()
{
    // Only the current instance unhooks the engine's message poster and shuts down the callback
    // windows. A replaced, older dialog leaves the live dialog's hooks in place.
    if (current == this) {
        current = nullptr;
        CEngineHost::SetRunPoster(nullptr);
        CWaveCallbackWnd::ShutDown();
    }
}

bool CMeasurementDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The engine's messages reach this window; the devices report to the callback windows.
    CEngineHost::SetRunPoster([this](unsigned message, uintptr_t wParam, intptr_t lParam) {
        // PostMessage queues the engine's message for this window, so handlers such as
        // OnRunFinished run from the window's message loop and not inside the engine's call.
        PostMessage(message, static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam));
    });
    // A nonzero result from creating the callback windows ends the dialog as cancelled. This
    // happens before the mixers or the callback procedures are set up.
    if (CWaveCallbackWnd::CreateCallbackWindows(this) != 0) {
        EndDialog(IDCANCEL);
        return false;
    }
    CSoundCardSetup::Instance().SetMixers(&CMixer::Input(), &CMixer::Output());
    // Wave messages for the sync search and sync switch recorders go to dispatch functions. These
    // receive the stream from WPARAM and the WaveHeader pointer from LPARAM.
    CWaveCallbackWnd::SyncSearchWindow().SetProcedure([](unsigned message, WPARAM stream, LPARAM header) {
        return static_cast<LRESULT>(
            DispatchSyncSearchMessage(message, static_cast<uintptr_t>(stream), reinterpret_cast<WaveHeader*>(header)));
    });
    CWaveCallbackWnd::SyncSwitchWindow().SetProcedure([](unsigned message, WPARAM stream, LPARAM header) {
        return static_cast<LRESULT>(
            DispatchSyncSwitchMessage(message, static_cast<uintptr_t>(stream), reinterpret_cast<WaveHeader*>(header)));
    });
    return true;
}

CMeasurementDialog* CMeasurementDialog::Current()
{
    return current;
}

bool CMeasurementDialog::CreateHidden()
{
    return Create(IDD, nullptr);
}

CString CMeasurementDialog::FormatRecordingStatus(unsigned bits, unsigned rate, unsigned channels)
{
    // The rate is shown in kHz by integer division, so 44100 gives 44 and 48000 gives 48. Any
    // channel count other than 1 is shown as Stereo.
    return CString::Formatted("Recording %u-bit, %2ukHz, ", bits, rate / 1000) + (channels == 1 ? "Mono" : "Stereo");
}

void CMeasurementDialog::ShowReadyForNewMeasurement()
{
    CEngineHost::Current().SetStatusText(0, "Ready for new measurement.");
}

void CMeasurementDialog::ShowReadyForChannelsStatus()
{
    // 243 is the levels window's status line (IDC_STATUS).
    CEngineHost::Current().SetLevelsItemText(
        243, CString::Formatted("Ready for %d channel measurement.", CMeasurementSettings::Current().channelCount));
}

void CMeasurementDialog::EnableStartButton(bool enable)
{
    if (CWnd* start = GetDlgItem(IDC_START))
        start->EnableWindow(enable);
    CEngineHost::Current().EnableStartStop(enable);
}

void CMeasurementDialog::Schedule(int milliseconds, std::function<void()> step)
{
    // An injected scheduler takes over entirely. Without one, the step waits for kRetryTimer, and
    // a second call before the timer fires replaces the waiting step.
    if (m_scheduler) {
        m_scheduler(milliseconds, std::move(step));
        return;
    }
    m_pendingStep = std::move(step);
    SetTimer(kRetryTimer, static_cast<unsigned>(milliseconds));
}

void CMeasurementDialog::OnTimer(unsigned id)
{
    if (id != kRetryTimer)
        return;
    // The timer is killed first so that it fires only once. The step is moved out and the member
    // cleared before the call, so a step that calls Schedule again (as CancelRun's first step
    // does) can store its successor without that successor being wiped.
    KillTimer(kRetryTimer);
    auto step = std::move(m_pendingStep);
    m_pendingStep = nullptr;
    if (step)
        step();
}

bool CMeasurementDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The low word of wParam is the control id and the high word is the notification code. Every
    // change to either comment box stores its whole text as comment 0 or comment 1.
    const int id = static_cast<int>(wParam & 0xFFFF);
    if ((id == IDC_COMMENT1 || id == IDC_COMMENT2) && ((wParam >> 16) & 0xFFFF) == EN_CHANGE) {
        CString text;
        GetDlgItemText(id, text);
        CMeasurementSettings::Current().channelComments.SetComment(text.c_str(), id == IDC_COMMENT1 ? 0 : 1);
        return true;
    }
    switch (id) {
    case IDC_START:
        StartRun();
        return true;
    case IDC_CANCEL_RUN:
        (void)lParam;
        CancelRun();
        return true;
    case IDC_BROWSE1:
        BrowseImpulseResponseFile(this, IDC_FILE1, false, "default", "default");
        return true;
    case IDC_BROWSE2:
        BrowseImpulseResponseFile(this, IDC_FILE2, false, "default", "default");
        return true;
    case IDC_ABOUT: {
        CAboutDlg about(this);
        about.DoModal();
        return true;
    }
    case IDC_EXIT:
        // Exit goes through WM_CLOSE so that OnClose cancels a running measurement before the
        // window is destroyed.
        SendMessage(WM_CLOSE);
        return true;
    case ID_CHANNEL_COMMENTS:
        CMeasurementSettings::Current().channelComments.ShowDialog(this);
        return true;
    case IDC_SOUND_CARD:
        CSoundCardSetup::Instance().ShowDialog(GetParent());
        // A new sound card choice can change the channel count or the mixer state, which decide
        // the levels window's template, so the window is refreshed.
        CLevelsWindow::Instance().Refresh();
        return true;
    case IDC_LEVELS:
        // Toggles the levels window. When it opens, this dialog is its owner and receives its
        // start and stop commands.
        if (CLevelsWindow::Instance().IsOpen())
            CLevelsWindow::Instance().Close();
        else
            CLevelsWindow::Instance().Show(this, GetParent());
        return true;
    case IDC_CHANNELS: {
        // The measure bar's channel combo: its fourth entry measures with a second response file.
        CWnd* combo = reinterpret_cast<CWnd*>(lParam);
        // Index 3 is the fourth entry. A null or windowless combo counts as not selected, which
        // disables the second file box and its browse button.
        const bool second = combo && combo->GetSafeHwnd() && static_cast<CComboBox*>(combo)->GetCurSel() == 3;
        for (int item : {static_cast<int>(IDC_FILE2), static_cast<int>(IDC_BROWSE2)})
            if (CWnd* w = GetDlgItem(item))
                w->EnableWindow(second);
        ShowReadyForChannelsStatus();
        UpdateChannelsAndSync();
        CLevelsWindow::Instance().UpdateControls();
        return true;
    }
    case ID_LOAD_SETUP:
    case ID_SAVE_SETUP: {
        const bool load = id == ID_LOAD_SETUP;
        // One file dialog serves both commands: loading requires an existing file, and saving asks
        // before overwriting one.
        CFileDialog dlg(load, "tvm", nullptr, load ? OFN_HIDEREADONLY | OFN_FILEMUSTEXIST : OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                        "Tavelo setup files(*.tvm)|*.tvm||", this);
        if (dlg.DoModal() != IDOK)
            return true;
        if (load) {
            // A loaded setup can change the channels or the mixer use, so the levels window is
            // refreshed, but only when the setup was read successfully.
            if (CEngineHost::Current().ReadMeasurementSetup(dlg.GetPathName()))
                CLevelsWindow::Instance().Refresh();
        } else {
            CEngineHost::Current().WriteMeasurementSetup(dlg.GetPathName());
        }
        return true;
    }
    case ID_ADVANCED_OPTIONS:
        CAdvancedOptions::Instance().ShowDialog(this);
        return true;
    default:
        return CDialog::OnCommand(wParam, lParam);
    }
}

void CMeasurementDialog::FailedStart()
{
    // Undoes a start that failed before any device ran: it frees the buffers, shows the channel
    // count in the status again and has the host stop the measurement.
    FreeMeasurementBuffers(CMeasurementEngine::Instance());
    ShowReadyForChannelsStatus();
    CEngineHost::Current().StopMeasurement();
}

void CMeasurementDialog::CloseDevices()
{
    CEngineHost& host = CEngineHost::Current();
    // Marks the engine halted, drops the escape key filter and clears any pressed escape, then
    // closes playback, the recording devices and the sync search recorder. The next start
    // therefore begins with no escape pending.
    CMeasurementEngine::Instance().engineHalted = true;
    m_escapeFilter.reset();
    CMeasurementEngine::Instance().escapePressed = false;
    host.ClosePlayback();
    host.CloseRecordingDevices();
    CSyncSearchRecorder::Instance().OnClose();
}

void CMeasurementDialog::StartRun()
{
    CEngineHost& host = CEngineHost::Current();
    CMeasurementEngine& engine = CMeasurementEngine::Instance();
    CMeasurementSettings& settings = CMeasurementSettings::Current();
    // A second start (the levels window's button) only cancels the run that goes on.
    if (m_bRunActive) {
        host.StopMeasurement();
        return;
    }
    RunTimeline& timeline = RunTimeline::Instance();
    // Begin opens the run's timeline. Each Set call below records a stage the start has reached.
    timeline.Begin();
    settings.TakeSoundCardSetup();
    // InitMeasurement must return exactly 1; any other value takes the common failure path.
    if (InitMeasurement(this, engine) != 1)
        return FailedStart();
    {
        // Asked again now that the run's devices are counted.
        int delay = 0;
        settings.synchronisedCard = CWaveEngine::Instance().IsSynchronisedCard(delay);
        settings.synchronisedCardDelay = delay;
    }
    const auto formatMessage = [&](const char* side, const PcmWaveFormat& f) {
        AfxMessageBox(CString::Formatted(
            "The settings for %s is not correct. \n\n1. Check that your sound card supports the selected sampling "
            "frequency: %d Hz. You can set the sampling frequency from 'Measurement->Settings...' under point "
            "'5.'\n\n2. Check that the correct sound device is selected in 'Measurement->Sound Card....' (see point "
            "1 and 2).\n\n3. Check that that the sound card supports the number of bits: %d. This is also set from "
            "'Measurement->Sound Card...' (if you set it to 16 bits, this should not be a problem).",
            side, static_cast<int>(f.samplesPerSec), static_cast<int>(f.bitsPerSample)));
    };
    // The playback format is checked once, and the recording format once for each device pair from
    // 0 to deviceCount - 1. A failure explains the format problem, with that side's rate and bits,
    // before failing the start.
    if (!host.QueryFormat(true, 0)) {
        formatMessage("playback", engine.playbackFormat);
        return FailedStart();
    }
    for (int pair = 0; pair < engine.deviceCount; ++pair)
        if (!host.QueryFormat(false, pair)) {
            formatMessage("recording", engine.recordingFormat);
            return FailedStart();
        }
    // When system correction is used in a real measurement (not a level test), each channel from 1
    // to channelCount needs a correction file for the recording rate. The first missing name fails
    // the start without a message here.
    if (IsSystemCorrectionUsed() && !engine.levelTest) {
        const int rate = static_cast<int>(engine.recordingFormat.samplesPerSec);
        for (int c = 1; c <= engine.channelCount; ++c)
            if (host.GetSystemCorrectionFileName(c, rate).IsEmpty())
                return FailedStart();
    }
    timeline.Set(RunTimeline::Mark::Initialised);
    if (GenerateExcitation(this) != 0) {
        MessageBoxWithCaption("Could not get Excitation Signal", "Error");
        return FailedStart();
    }
    if (IsPreFilteringUsed()) {
        // Pre-filtering raises a playback depth of 16 bits or less to exactly 16 and leaves higher
        // depths alone: 8 becomes 16, and 24 stays 24.
        if (settings.playbackBits <= 16)
            settings.playbackBits = 16;
        if (!ComputeFilteredMLS(this)) {
            MessageBoxWithCaption("Could not filter the output signal", "Tavelo");
            return FailedStart();
        }
    }
    timeline.Set(RunTimeline::Mark::ExcitationReady);
    // Spectra are prepared only when an impulse response is computed outside a level test, and
    // only when the signal type is not 1 or a loopback reference is used.
    if ((engine.signalType != 1 || engine.loopbackReference) && engine.impulseResponseComputed && !engine.levelTest &&
        !CExcitationSpectra::Instance().Prepare())
        return FailedStart();
    timeline.Set(RunTimeline::Mark::SpectraReady);

    CString name = settings.playbackDeviceName;
    name.MakeLower();
    // Playback device names that contain either string, in any letter case, open recording before
    // playback; all other names open playback first.
    const bool recordingFirst = name.Find("arc44") >= 0 || name.Find("arc88") >= 0;
    const auto busy = [&](bool input, const PcmWaveFormat& f) {
        const char* side = input ? "IN" : "OUT";
        CString text = CString::Formatted(
            "There was an error opening the WAVE %s device.\nThis is probably because another application is using "
            "the WAVE %s device.",
            side, side);
        // The hint about rate and bits is added only above 44100 Hz or 16 bits. The full duplex
        // text is added only for the input side.
        if (f.samplesPerSec > 44100 || f.bitsPerSample > 16)
            text += CString::Formatted("\nPlease also make sure that the sound card supports the selected sampling "
                                       "frequency %d Hz\nand number of bits: %d. You may try to set it to 16 bits as "
                                       "it should work for all sound cards.",
                                       static_cast<int>(f.samplesPerSec), static_cast<int>(f.bitsPerSample));
        if (input)
            text += "\n\nIt can also be because the sound card does not support full duplex audio.\nA list of tested "
                    "sound cards is available in the documentation.\n\nSome older sound cards only support mono full "
                    "duplex.  If this is the case, go to Measurement->Sound Card.... In the Advanced Settings group "
                    "box, select 'mono\" as 1-ch. mode.\n\nIt is also possible that the sound card does support full "
                    "duplex audio, but the driver does not.  An updated version of the driver may support full "
                    "duplex audio.  Please check that you have a full duplex driver installed.\n";
        AfxMessageBox(text);
    };
    engine.engineHalted = false;
    CSyncSearchRecorder::Instance().OnClose();
    CBlockAccumulator::Instance().ResetRun();
    // Open results: 0 means success, 2 shows the busy explanation for that side, and any other
    // nonzero value fails without that text.
    int first = recordingFirst ? host.OpenRecording() : host.OpenPlayback();
    if (first != 0) {
        if (first == 2)
            busy(recordingFirst, recordingFirst ? engine.recordingFormat : engine.playbackFormat);
        return FailedStart();
    }
    const int second = recordingFirst ? host.OpenPlayback() : host.OpenRecording();
    if (second != 0) {
        if (second == 2)
            busy(!recordingFirst, recordingFirst ? engine.playbackFormat : engine.recordingFormat);
        // When the second side fails, the first side is already open, so it is closed before the
        // common failure path.
        if (recordingFirst)
            host.CloseRecordingDevices();
        else
            host.ClosePlayback();
        return FailedStart();
    }
    // When sync is not searched during the measurement, the sync switch recorder starts with the
    // wave engine's counts, the mono mode pause and the device count.
    if (!CAdvancedOptions::Instance().FindSyncDuringMeasurement()) {
        const CWaveEngine& w = CWaveEngine::Instance();
        CSyncSwitchRecorder::Layout layout;
        layout.switchCount = w.switchCount;
        layout.ringStartCount = w.ringStartCount;
        layout.switchBackCount = w.switchBackCount;
        layout.endSyncCount = w.endSyncCount;
        layout.switchPause = engine.monoModeValue;
        layout.piecesPerPeriod = w.sizing.pieces;
        CSyncSwitchRecorder::Instance().Start(layout, engine.deviceCount);
    }
    timeline.Set(RunTimeline::Mark::DevicesOpen);
    // Opening may have closed a device of the last run, which halts the run again.
    engine.engineHalted = false;
    // The mixer is prepared before the devices start, and a nonzero result from either step ends
    // the start. Unlike FailedStart, this path also closes the opened devices and restores the
    // mixer.
    if (host.PrepareMixerForRun() != 0 || host.StartDevices() != 0) {
        CloseDevices();
        ShowReadyForChannelsStatus();
        FreeMeasurementBuffers(engine);
        host.RestoreMixerAfterRun();
        host.StopMeasurement();
        return;
    }
    timeline.Set(RunTimeline::Mark::DevicesStarted);
    // m_plansAhead starts on the host's FFT while the devices run. CancelRun and FinishRun wait
    // for it before freeing buffers or transforming.
    m_plansAhead.Start(host.FFT());
    host.ShowWaitCursor(true);
    host.SetStatusText(0, FormatRecordingStatus(engine.recordingFormat.bitsPerSample,
                                                engine.recordingFormat.samplesPerSec, engine.recordingFormat.channels));
    // From here the run is active: a second start stops it, closing cancels it, and an
    // EscapeKeyFilter exists until CloseDevices drops it.
    m_bRunActive = true;
    engine.escapePressed = false;
    m_escapeFilter = std::make_unique<EscapeKeyFilter>();
    EnableStartButton(false);
    // Progress starts now unless this is triggered recording in a real measurement. A level test
    // or a level calibration always starts it.
    if (!(settings.triggeredRecording && !engine.levelTest && !engine.levelCalibration))
        host.StartMeasurementProgress();
}

void CMeasurementDialog::CancelRun()
{
    CEngineHost& host = CEngineHost::Current();
    CMeasurementEngine& engine = CMeasurementEngine::Instance();
    // The host stops first, and the state blocks are dumped before the devices close. m_plansAhead
    // is waited for before the buffers are freed.
    host.StopMeasurement();
    DumpStateBlocks();
    CloseDevices();
    m_plansAhead.Wait();
    host.RestoreMixerAfterRun();
    m_bRunActive = false;
    FreeMeasurementBuffers(engine);
    EnableStartButton(true);
    // Without an abort text the cancel stays silent. The text is taken and cleared so it is shown
    // only once; without retry it goes to a message box.
    if (engine.abortText.IsEmpty())
        return;
    const CString text = engine.abortText;
    engine.abortText.Empty();
    if (!engine.retry) {
        AfxMessageBox(text);
        return;
    }
    engine.retry = false;
    host.SetLevelsItemText(245, text);
    host.SetLevelsItemText(243, "Error! Did not find end sync pulse.");
    host.SetStatusText(0, "Error! Did not find end sync pulse.");
    host.SetLevelsItemText(244, "External noise or record/play had gaps.");
    // Two one-second steps: after 1 s the status announces the new attempt, and after another
    // second the host cancels and starts a measurement. The inner Schedule runs inside OnTimer
    // after m_pendingStep was cleared, so the inner step is kept.
    Schedule(1000, [this]() {
        CEngineHost::Current().SetStatusText(0, "NEW ATTEMPT WILL START, CLICK 'STOP' TO ABORT");
        Schedule(1000, []() {
            CEngineHost& h = CEngineHost::Current();
            h.CancelMeasurement();
            h.StartMeasurement();
        });
    });
}

LRESULT CMeasurementDialog::OnRunFinished(WPARAM wParam, LPARAM lParam)
{
    FinishRun(wParam, lParam);
    return 0;
}

void CMeasurementDialog::FinishRun(WPARAM wParam, LPARAM lParam)
{
    RunTimeline::Instance().Set(RunTimeline::Mark::FinishHandled);
    DumpStateBlocks();
    // Only the message with wParam 1 and lParam 4 continues. Any other finish message only marks
    // the timeline and dumps the state blocks.
    if (wParam != 1 || lParam != 4)
        return;
    CEngineHost& host = CEngineHost::Current();
    CMeasurementEngine& engine = CMeasurementEngine::Instance();
    const CMeasurementSettings& settings = CMeasurementSettings::Current();
    // The wait cursor and the calculating text appear only when both clip counters of the first
    // device are zero.
    if (engine.clipCounters[0][0] == 0 && engine.clipCounters[0][1] == 0) {
        host.ShowWaitCursor(true);
        host.SetStatusText(0, "Measurement finished! Calculating...");
    }
    host.SetProgress(0);
    CloseDevices();
    m_bRunActive = false;
    host.RestoreMixerAfterRun();
    EnableStartButton(true);
    DumpSignalFiles();
    RunTimeline::Instance().Set(RunTimeline::Mark::DevicesClosed);
    // m_plansAhead, started in StartRun, is waited for before TransformChannel runs.
    m_plansAhead.Wait();

    // A transform result other than 1 shows a message and cancels the measurement, but the level
    // report below still runs.
    if (TransformChannel(this, ComputeTransformShift()) != 1) {
        AfxMessageBox("An error may have occured when post-processing the measurement.");
        host.CancelMeasurement();
    }

    // Level report.
    bool clipping = false;
    bool low = false;
    for (int d = 0; d < engine.deviceCount; ++d)
        for (int side = 0; side < (engine.twoChannelDevices ? 2 : 1); ++side) {
            const int clips = engine.clipCounters[static_cast<size_t>(d)][static_cast<size_t>(side)];
            const double level = engine.maxLevels[static_cast<size_t>(d)][static_cast<size_t>(side)];
            host.ShowChannelResult(2 * d + side, clips, level);
            // A peak at or below -40 counts as low, and any clip counts as clipping. When both
            // occur, the combined warning is shown.
            if (level <= -40.0)
                low = true;
            if (clips > 0)
                clipping = true;
        }
    if (clipping && low)
        host.SetStatusText(0, "Warning! Adjust the volume settings.");
    else if (clipping)
        host.SetStatusText(0, "Warning! To avoid signal clipping, decrease volume.");
    else if (low)
        host.SetStatusText(0, "Warning, Low Recording Level! Increase the Volume.");
    else
        ShowReadyForNewMeasurement();
    FreeMeasurementBuffers(engine);
    if (clipping)
        WarnClipping();
    // When closeAfterRun is set, this dialog closes through OnClose, and then the host's main
    // window closes.
    if (settings.closeAfterRun) {
        SendMessage(WM_CLOSE);
        host.CloseMainWindow();
    }
}

void CMeasurementDialog::WarnClipping()
{
    // The check box turns the warning off until the sound-card settings turn it on again.
    ProfileStore& profile = ProfileStore::instance();
    // Any stored value other than 1 turns the warning off; a missing entry counts as 1.
    if (profile.GetProfileInt("Tavelo", "Warn Overload", 1) != 1)
        return;
    const char* text = "Warning: The input is clipping, you may get wrong results. Decrease the input volume and "
                       "repeat the measurement.\n";
    // Nobody can tick the box in a scripted run: the warning goes to standard error and stays on.
    if (UnattendedMode::IsOn()) {
        UnattendedMode::Report("Tavelo", text);
        return;
    }
    CWarningDlg dlg(CWarningDlg::IDD_WARN, CWarningDlg::IDC_MESSAGE, text,
                    "Do not show this again\n(Enable from 'Measurement->Sound Card...')", this);
    dlg.DoModal();
    // A ticked box stores 0 and clears warnOverload; an unticked box stores 1 and sets it.
    profile.WriteProfileInt("Tavelo", "Warn Overload", dlg.m_nCheck ? 0 : 1);
    CMeasurementSettings::Current().warnOverload = dlg.m_nCheck == 0;
}

void CMeasurementDialog::OnClose()
{
    // A running measurement is cancelled, which closes the devices and restores the mixer, before
    // the window is destroyed.
    if (m_bRunActive)
        CancelRun();
    DestroyWindow();
}
