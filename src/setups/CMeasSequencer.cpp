#include "setups/CMeasSequencer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "engine/CMeasurementSettings.h"
#include "engine/MeasSheetRules.h"
#include "framework/MessageMap.h"
#include "platform/PromptService.h"
#include "setups/CMeasBarSettings.h"
#include "setups/SetupsHost.h"

namespace {
CTaveloDoc* g_target = nullptr;

// "A run is on" is one fact, the target: the engine's record of the run (which the sound-card
// setup and the engine's start read, and which refuses to change channels and sync during a run)
// follows it.
void setTarget(CTaveloDoc* document)
{
    g_target = document;
    CMeasurementSettings::Current().measurementRunning = document != nullptr;
}
}  // namespace

// Main-window commands routed here do nothing.
BEGIN_MESSAGE_MAP(CMeasSequencer, CWnd)
    ON_COMMAND_RANGE(32779, 32779, OnNoCommand)
    ON_COMMAND_RANGE(32781, 32788, OnNoCommand)
    ON_MESSAGE(CMeasSequencer::WM_DELIVER_START, OnDeliverStart)
END_MESSAGE_MAP()

void CMeasSequencer::OnNoCommand(unsigned) {}

CMeasSequencer::CMeasSequencer(CWnd* runWindow)
    : m_pRunWindow(runWindow), m_sleep([](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); })
{
    setTarget(nullptr);
    // The start goes through this window's own queue so that a cancel can still withdraw it.
    CreateMessageOnly();
}

// The matrix runtime outlives the sequencer: it is ended once at the program's exit, not here.
CMeasSequencer::~CMeasSequencer() = default;

void CMeasSequencer::SetSleeper(Sleeper sleeper)
{
    if (sleeper)
        m_sleep = std::move(sleeper);
}

CTaveloDoc* CMeasSequencer::GetTargetDocument() { return g_target; }

void CMeasSequencer::SetTargetDocument(CTaveloDoc* document) { setTarget(document); }

bool CMeasSequencer::StartMeasurement(CTaveloDoc* document)
{
    SetupsHost& host = SetupsHost::Current();
    if (!m_pRunWindow || !m_pRunWindow->IsWindow())
        return false;
    if (!document) {
        AfxMessageBox("No views are open - no measurement can be started");
        return false;
    }
    if (g_target)
        return false;
    g_target = document;   // no second start meanwhile; the run counts as on below
    if (host.ReportPendingSoundCardError()) {
        setTarget(nullptr);
        return false;
    }
    // The settings sheet stores its values (channels among them) before the run counts as on.
    if (m_beforeRun && !m_beforeRun()) {
        setTarget(nullptr);
        return false;
    }
    setTarget(document);
    host.EnableMeasureBar(false);
    const SetupsHost::Tasks tasks = host.GetTasks();
    m_bAutoRestart = tasks.runNew;
    if (tasks.displayLevels)
        host.ShowLevelsWindow();
    m_pendingStart = ++m_lastTicket;
    if (!PostMessage(WM_DELIVER_START, m_pendingStart, 0)) {
        m_pendingStart = 0;
        m_pRunWindow->PostMessage(WM_COMMAND, MAKEWPARAM(ID_START_MEASUREMENT, 0), 0);
    }
    return true;
}

LRESULT CMeasSequencer::OnDeliverStart(WPARAM ticket, LPARAM)
{
    // A cancel (or a newer start) since this start was posted: it is not wanted any more.
    if (ticket != m_pendingStart || !g_target)
        return 0;
    m_pendingStart = 0;
    if (m_pRunWindow && m_pRunWindow->IsWindow())
        m_pRunWindow->SendMessage(WM_COMMAND, MAKEWPARAM(ID_START_MEASUREMENT, 0), 0);
    return 0;
}

bool CMeasSequencer::ApplyLevelStep()
{
    if (m_levelStep)
        return m_levelStep();
    MeasSheetValues& values = CMeasBarSettings::Instance().Sheet();
    if (ApplyLevelIncrement(values.levels))
        return true;
    // The series ends: the stored level of the signal in use comes back.
    char text[32];
    std::snprintf(text, sizeof text, "%1.3f", StoredLevelOfSignalType(values.levels, values.GetSignalType()));
    values.levels.currentLevel = text;
    values.levels.counter = 1;
    return false;
}

bool CMeasSequencer::OnMeasurementFinished()
{
    SetupsHost& host = SetupsHost::Current();
    const bool goOn = host.OnMeasurementCompleted(g_target);
    host.OnMeasurementDone();
    ++m_nRunCount;
    setTarget(nullptr);
    if (!ApplyLevelStep())
        m_bAutoRestart = false;
    if (m_bAutoRestart && goOn) {
        const double w = host.GetTasks().delayInBetween;
        if (w > 0.0 && std::isfinite(w) && !host.EngineStopRequested()) {
            char text[64];
            std::snprintf(text, sizeof text, "Waiting %5.2f seconds", w);
            host.SetStatusText(text);
            m_sleep(static_cast<int>(std::lround(std::min(w, 86400.0) * 1000.0)));
            host.SetStatusText("");
        }
        host.StartNextMeasurement();
    }
    // A run that started from here keeps the measure bar off until the series ends.
    if (!g_target)
        host.EnableMeasureBar(true);
    return true;
}

bool CMeasSequencer::StopMeasurement()
{
    if (!g_target)
        return false;
    SetupsHost& host = SetupsHost::Current();
    if (host.CurrentMeasurementIsEmpty(g_target))
        host.RemoveCurrentMeasurement(g_target);
    setTarget(nullptr);
    m_pendingStart = 0;
    if (m_pRunWindow && m_pRunWindow->IsWindow())
        m_pRunWindow->SendMessage(WM_COMMAND, MAKEWPARAM(ID_CANCEL_MEASUREMENT, 0), 0);
    host.EnableMeasureBar(true);
    return true;
}
