#pragma once
// A modal plain-text editor for a small text file (the word lists of the saving defaults): the
// file is loaded into the editor and written back whole when the user presses Save.
#include "framework/CDialog.h"

class CTextEditorDlg : public CDialog {
public:
    enum : int { IDD = 9470, IDC_TEXT = 1001 };

    explicit CTextEditorDlg(const CString& path, CWnd* parent = nullptr);

    // False when the file could not be read or written (after telling the user).
    bool Edit();

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    CString path_;
    CString text_;
    bool failed_ = false;
};
