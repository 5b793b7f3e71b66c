#pragma once
// "Standard Toolbar": what the standard toolbar's rightmost button of a plot window does
// (0 "Calculate room acoustics", 1 and 2 the equaliser tuning with the loopback or the last
// microphone position).
#include "framework/CDialog.h"

class CStandardToolbarDlg : public CDialog {
public:
    enum : int { IDD = 415, IDC_BUTTON_USE = 1862 };

    explicit CStandardToolbarDlg(CWnd* parent = nullptr);

    int m_nButton = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnHelp();

    DECLARE_MESSAGE_MAP()
};
