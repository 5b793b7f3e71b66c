#pragma once
// A small window with one line of status text, shown while a long file job (the copy of the
// setups folder) runs on the program's own thread: the caller creates it, writes its progress
// into it and destroys it when done.
#include "framework/CDialog.h"

class CStatusMessageDlg : public CDialog {
public:
    enum : int { IDD = 423, IDC_MESSAGE = 1452 };

    explicit CStatusMessageDlg(CWnd* parent = nullptr);
    ~CStatusMessageDlg() override;

    // Creates and shows the window; false when it could not be made.
    bool Open();
    // The line shows the text at once, even though the job keeps the thread.
    void SetMessage(const CString& text);

protected:
    void OnCancel() override {}   // the job ends the window, not Esc
    void OnOK() override {}
};
