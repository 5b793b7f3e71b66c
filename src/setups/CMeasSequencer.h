#pragma once
// Starts, repeats and cancels measurements. The engine's hidden measurement dialog (the run
// window) is handed in; the sequencer gives it the start command once the event loop comes
// round (the caller's command finishes first) and sends it the cancel command at once,
// remembers the document the running measurement belongs to, and after each run decides
// whether the next one follows, after an optional wait. A cancel that comes before the start has
// been handed on drops that start. The measure bar stays disabled from a start until the series
// ends.
#include <functional>

#include "framework/CWnd.h"

class CMeasurement;
class CTaveloDoc;

class CMeasSequencer : public CWnd {
public:
    enum : int { ID_START_MEASUREMENT = 208, ID_CANCEL_MEASUREMENT = 209 };
    // Blocks the GUI thread for the wait between runs (tests pass one that only records).
    using Sleeper = std::function<void(int milliseconds)>;

    explicit CMeasSequencer(CWnd* runWindow);
    ~CMeasSequencer() override;

    bool StartMeasurement(CTaveloDoc* document);
    // Called by the engine when a run has completed; always true.
    bool OnMeasurementFinished();
    // Cancels the running measurement; false when none runs.
    bool StopMeasurement();

    static CTaveloDoc* GetTargetDocument();
    // The document's offline deconvolution of a loaded file sets the target for its own work.
    static void SetTargetDocument(CTaveloDoc* document);

    void SetAutoRestart(bool on) { m_bAutoRestart = on; }
    bool GetAutoRestart() const { return m_bAutoRestart; }
    int GetRunCount() const { return m_nRunCount; }
    void SetSleeper(Sleeper sleeper);
    // The Levels page's step after a run (false ends the series); by default the stored values.
    void SetLevelStep(std::function<bool()> step) { m_levelStep = std::move(step); }

    // Runs before every start (the settings sheet's PrepareForRun); false refuses the start.
    void SetBeforeRun(std::function<bool()> prepare) { m_beforeRun = std::move(prepare); }

    CWnd* GetRunWindow() const { return m_pRunWindow; }

private:
    // Posted to the sequencer itself by a start; wParam is the start's ticket.
    static constexpr unsigned WM_DELIVER_START = WM_APP + 208;

    bool ApplyLevelStep();
    void OnNoCommand(unsigned id);
    LRESULT OnDeliverStart(WPARAM ticket, LPARAM);

    CWnd* m_pRunWindow;
    int m_nRunCount = 0;
    bool m_bAutoRestart = false;
    Sleeper m_sleep;
    std::function<bool()> m_levelStep;
    std::function<bool()> m_beforeRun;
    // The ticket of the start still waiting for the event loop; 0 when none waits.
    WPARAM m_pendingStart = 0;
    WPARAM m_lastTicket = 0;

    DECLARE_MESSAGE_MAP()
};
