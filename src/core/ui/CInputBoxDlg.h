#pragma once
// A one-value input dialog: the caller sets the caption, the prompt and the value, runs it and
// reads the value back after IDOK.
#include "framework/CDialog.h"

class CInputBoxDlg : public CDialog {
public:
    enum : int { IDD = 484, IDC_VALUE = 1565, IDC_PROMPT = 1746 };

    explicit CInputBoxDlg(CWnd* parent = nullptr);

    CString m_strCaption;
    CString m_strPrompt;
    CString m_strValue;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
};
