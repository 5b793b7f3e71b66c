#pragma once
// "Manual Refreshing of Curve(s)": which curves are plotted again, and where.
#include "framework/CDialog.h"

class CManualRefreshDlg : public CDialog {
public:
    enum : int { IDD = 504, IDC_CURVES = 1427, IDC_SCOPE = 1595, IDC_ERASE_ADDED = 1714, kHelpTopic = 740 };
    explicit CManualRefreshDlg(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

    int m_nCurves = 0;       // 0 active curve, 1 all curves
    int m_nScope = 0;        // 0 active plot, 1 all plots in the window, 2 all windows
    int m_bEraseAdded = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnHelp();
    DECLARE_MESSAGE_MAP()
};
