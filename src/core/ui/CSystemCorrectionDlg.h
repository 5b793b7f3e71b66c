#pragma once
// Asks for the name under which the active measurement becomes the measurement system
// correction.
#include "framework/CDialog.h"

class CSystemCorrectionDlg : public CDialog {
public:
    enum : int { IDD = 486, IDC_NAME = 1075 };

    explicit CSystemCorrectionDlg(CWnd* parent = nullptr);

    CString m_strName;   // at most 256 characters

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
