/*
 * Implements the two callback windows as function-local statics, made on demand and kept until
 * program exit. WindowProc lets the clock handler look first, destroys the window on WM_CLOSE,
 * then gives messages to the run's procedure. With no procedure, wave messages are dropped and the
 * rest go to the base class. ShutDown stops the engine before it closes either window.
 */
#include "engine/ui/CWaveCallbackWnd.h"

#include "engine/CWaveEngine.h"
#include "platform/WaveDevices.h"
#include "platform/WaveHeader.h"

CWaveCallbackWnd::~CWaveCallbackWnd()
{
    // The statics die at program exit, so the window is destroyed here if ShutDown did not destroy
    // it first.
    if (IsWindow())
        DestroyWindow();
}

bool CWaveCallbackWnd::Create()
{
    // Returns true at once for an existing window, so calling it again is harmless.
    return IsWindow() || CreateMessageOnly();
}

void CWaveCallbackWnd::PostWaveMessage(unsigned message, uintptr_t stream, WaveHeader* header)
{
    // Posting defers handling to the window's thread, so the header must stay valid until the
    // message is handled.
    PostMessage(message, static_cast<WPARAM>(stream), reinterpret_cast<LPARAM>(header));
}

LRESULT CWaveCallbackWnd::WindowProc(unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (WaveDevices::HandleClockMessage(message, wParam))
        return 0;
    if (message == WM_CLOSE) {
        DestroyWindow();
        return 0;
    }
    if (m_procedure)
        return m_procedure(message, wParam, lParam);
    // Without a run's procedure the wave messages are swallowed.
    if ((message >= MM_WOM_OPEN && message <= MM_WIM_DATA) || message == MM_WAVE_ERROR)
        return 0;
    return CWnd::WindowProc(message, wParam, lParam);
}

CWaveCallbackWnd& CWaveCallbackWnd::SyncSearchWindow()
{
    static CWaveCallbackWnd window("WAVEClass_new");
    return window;
}

CWaveCallbackWnd& CWaveCallbackWnd::SyncSwitchWindow()
{
    static CWaveCallbackWnd window("WAVEClass");
    return window;
}

int CWaveCallbackWnd::CreateCallbackWindows(CWnd* owner)
{
    CWaveCallbackWnd& search = SyncSearchWindow();
    CWaveCallbackWnd& switching = SyncSwitchWindow();
    const bool created = search.Create() && switching.Create();
    // If either window fails to create, the engine gets null for both rather than one half of the
    // pair.
    return CWaveEngine::Instance().CreateCallbackWindows(owner, created ? &search : nullptr, created ? &switching : nullptr);
}

void CWaveCallbackWnd::ShutDown()
{
    CWaveEngine::Instance().ShutDownEngine();
    for (CWaveCallbackWnd* w : {&SyncSearchWindow(), &SyncSwitchWindow()})
        if (w->IsWindow())
            w->SendMessage(WM_CLOSE);
}
