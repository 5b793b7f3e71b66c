#pragma once
// "Sinusoid Settings": a frequency and a level for sinusoidal excitation, kept by the main window
// while the program runs (no setup file stores them).
#include "framework/CDialog.h"

class CSinusoidSettingsDlg : public CDialog {
public:
    enum : int { IDD = 410, IDC_FREQUENCY = 1330, IDC_LEVEL = 1331 };

    explicit CSinusoidSettingsDlg(CWnd* parent = nullptr);

    CString m_strFrequency = "1000";   // Hz, as typed
    double m_dLevel = 0;               // dBFS, -400 to 0

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnHelp() {}

private:
    DECLARE_MESSAGE_MAP()
};
