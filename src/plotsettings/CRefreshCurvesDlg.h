#pragma once
// "Refreshing of Curve(s) in Plot": whether plots draw again by themselves when their settings
// change, and which curves they then draw.
#include "framework/CDialog.h"

class CRefreshCurvesDlg : public CDialog {
public:
    enum : int { IDD = 476, IDC_DISPLAY_BEFORE = 1522, IDC_AUTO_REFRESH = 1523, IDC_SCOPE = 1427, IDC_ERASE_ADDED = 1714,
                 kHelpTopic = 745 };
    explicit CRefreshCurvesDlg(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

    CString m_strCaption;
    int m_bDisplayBeforeRefresh = 0;
    int m_bAutoRefresh = 0;
    int m_nRefreshScope = -1;   // 0 active curve, 1 all curves
    int m_bEraseAdded = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void ApplyAutoRefreshRule();
    void OnHelp();
    DECLARE_MESSAGE_MAP()
};
