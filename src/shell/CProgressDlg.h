#pragma once
// The progress window of a long computation (3-D plots, the run's excitation spectra, room-
// acoustic parameters): a caption, a text line, a bar and Cancel. It is modeless so that the
// computation keeps the thread, yet application-modal so that nothing else in the program takes
// input while it runs. The computation's own calls (SetPos, SetText, the cancel polls) let the
// window handle its events, at most every 50 ms so that a fast loop is not slowed down; Cancel
// and Esc set the cancelled flag, which the computation reads between its steps.
#include <atomic>
#include <chrono>
#include <string>

#include "framework/CDialog.h"
#include "plot/PlotViewServices.h"
#include "rat/RoomAcProgress.h"

class CProgressDlg : public CDialog, public RoomAcProgress, public PlotProgress {
public:
    enum : int { IDD = 276, IDC_PROGRESS = 266, IDC_TEXT = 1196 };

    explicit CProgressDlg(CWnd* parent = nullptr);
    ~CProgressDlg() override;

    // Creates and shows the window; false when it could not be made.
    bool Create(CWnd* parent, const CString& caption, const CString& text);

    void SetText(const CString& text) override;
    void SetRange(int lower, int upper) override;
    void SetPos(int pos) override;
    bool IsCancelled() override;

    // ---- the room-acoustic computation's view of it ----
    void Open(const std::string& caption, const std::string& text, int lower, int upper) override;
    void SetText(const std::string& text) override { SetText(CString(text)); }
    bool Cancelled() override { return IsCancelled(); }
    void Close() override;

    CString m_strText;
    std::atomic<bool> m_bCancelled{false};

    // Events are passed on at most this often.
    static constexpr std::chrono::milliseconds kEventInterval{50};

protected:
    bool OnInitDialog() override;
    void OnCancel() override;
    void OnOK() override {}   // Enter does not end the computation
    void PassEvents();

    int m_nLower = 0;
    int m_nUpper = 100;
    std::chrono::steady_clock::time_point m_lastPass{};
};
