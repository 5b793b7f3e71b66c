#pragma once
// A hidden message-only window that receives a wave stream's messages on the GUI thread: the
// streams post from their own threads, the window hands each message to its procedure in turn.
// The engine keeps two ("WAVEClass_new" for runs with sync search, "WAVEClass" otherwise); the
// virtual card's clock messages are handled here, before the procedure sees anything.
#include <functional>

#include "framework/CWnd.h"
#include "platform/IWaveEventSink.h"

class CWaveCallbackWnd : public CWnd, public IWaveEventSink {
public:
    using Procedure = std::function<LRESULT(unsigned message, WPARAM stream, LPARAM header)>;

    explicit CWaveCallbackWnd(const char* className) : m_className(className) {}
    ~CWaveCallbackWnd() override;

    bool Create();
    const CString& GetClassName() const { return m_className; }
    // The window procedure of the run (recording with or without sync search).
    void SetProcedure(Procedure procedure) { m_procedure = std::move(procedure); }

    void PostWaveMessage(unsigned message, uintptr_t stream, WaveHeader* header) override;
    LRESULT WindowProc(unsigned message, WPARAM wParam, LPARAM lParam) override;

    // The engine's two windows, created once with the measurement dialog: 0, or 1 after the
    // engine's message.
    static int CreateCallbackWindows(CWnd* owner);
    static CWaveCallbackWnd& SyncSearchWindow();
    static CWaveCallbackWnd& SyncSwitchWindow();
    // Closes the devices and destroys both windows.
    static void ShutDown();

private:
    CString m_className;
    Procedure m_procedure;
};
