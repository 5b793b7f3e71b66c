#pragma once
// The run controller: a hidden modeless dialog that starts a run (WM_COMMAND 208), cancels it
// (209, lParam 1 when the engine gave up) and finishes it (message 953 with 1, 4): impulse
// responses, level report and clipping warning. Its remaining controls serve the comments and
// About commands. Destroying it ends nothing else.
#include <functional>
#include <memory>

#include "engine/TransformPlansAhead.h"
#include "framework/CDialog.h"

class EscapeKeyFilter;

class CMeasurementDialog : public CDialog {
public:
    enum : int {
        IDD = 250,
        IDC_START = 208,
        IDC_CANCEL_RUN = 209,
        IDC_COMMENT1 = 215,
        IDC_COMMENT2 = 216,
        IDC_FILE1 = 210,
        IDC_FILE2 = 213,
        IDC_BROWSE1 = 267,
        IDC_BROWSE2 = 269,
        IDC_ABOUT = 1006,
        IDC_EXIT = 1007,
        ID_CHANNEL_COMMENTS = 32776,
        IDC_SOUND_CARD = 305,
        IDC_LEVELS = 312,
        IDC_CHANNELS = 1028,
        ID_LOAD_SETUP = 32773,
        ID_SAVE_SETUP = 32774,
        ID_ADVANCED_OPTIONS = 32780,
    };
    static constexpr unsigned WM_RUN_FINISHED = 953;

    CMeasurementDialog();
    ~CMeasurementDialog() override;

    // Creates the hidden window.
    bool CreateHidden();
    // The controller that the engine's posts reach (the last one created).
    static CMeasurementDialog* Current();

    bool IsRunActive() const { return m_bRunActive; }

    // The retry's one-second steps: by default timers of this window; tests run them at once.
    using Scheduler = std::function<void(int milliseconds, std::function<void()> step)>;
    void SetScheduler(Scheduler scheduler) { m_scheduler = std::move(scheduler); }

    // "Recording %u-bit, %2ukHz, " and "Mono" or "Stereo".
    static CString FormatRecordingStatus(unsigned bits, unsigned rate, unsigned channels);

protected:
    bool OnInitDialog() override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnRunFinished(WPARAM wParam, LPARAM lParam);
    void OnTimer(unsigned id);
    void OnClose();
    // The clipping warning with its "Do not show this again" box (profile "Warn Overload").
    void WarnClipping();

private:
    void StartRun();
    void CancelRun();
    void FinishRun(WPARAM wParam, LPARAM lParam);
    void FailedStart();
    void CloseDevices();
    void ShowReadyForNewMeasurement();
    void ShowReadyForChannelsStatus();
    void EnableStartButton(bool enable);
    void Schedule(int milliseconds, std::function<void()> step);

    bool m_bRunActive = false;
    Scheduler m_scheduler;
    std::function<void()> m_pendingStep;
    std::unique_ptr<EscapeKeyFilter> m_escapeFilter;
    TransformPlansAhead m_plansAhead;   // the end's FFT plans, made while the card plays

    DECLARE_MESSAGE_MAP()
};
