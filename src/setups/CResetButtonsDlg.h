#pragma once
// "Reset Buttons": which of the measurement panel's buttons give up their snapshots. The choice is
// remembered for next time.
#include "framework/CDialog.h"

class CResetButtonsDlg : public CDialog {
public:
    enum : int { IDD = 548, IDC_SCOPE = 1757 };
    enum Scope : int { AllButtons = 0, PressedButtons = 1, ReleasedButtons = 2 };

    explicit CResetButtonsDlg(CWnd* parent = nullptr);

    int m_nScope = AllButtons;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnHelp();

private:
    DECLARE_MESSAGE_MAP()
};
