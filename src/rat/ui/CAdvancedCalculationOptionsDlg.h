#pragma once
// How the start and the end of an impulse response are found before room-acoustic parameters
// are computed: automatic truncation with or without compensation and its noise margin, and an
// automatic start (optionally past a number of samples or above a level) or the time window's
// lower limit.
#include "framework/CComboBox.h"
#include "framework/CDialog.h"
#include "framework/CEdit.h"

class CAdvancedCalculationOptionsDlg : public CDialog {
public:
    enum : int {
        IDD = 457,
        IDC_NOISE_MARGIN = 1152,
        IDC_AUTO_TRUNCATION = 1378,
        IDC_LIMIT_UPPER = 1377,
        IDC_COMPENSATION = 1379,
        IDC_START = 1153,
        IDC_IGNORE_FIRST = 1380,
        IDC_IGNORE_SAMPLES = 1154,
        IDC_SEARCH_LEVEL = 1155,
        IDC_SEARCH_ABOVE = 1381,
        kHelpTopic = 1041,
    };

    explicit CAdvancedCalculationOptionsDlg(CWnd* parent = nullptr);

    CString m_strNoiseMargin;
    int m_bAutoTruncation = 1;
    int m_bLimitUsingUpperTimeWinLimit = 0;
    int m_bTruncationCompensation = 1;
    int m_nStart = 0;   // 0 automatic, 1 the time window's lower limit
    int m_bIgnoreFirst = 0;
    CString m_strIgnoreSamples = "0";
    CString m_strSearchLevel = "30";
    int m_bSearchAbove = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void ApplyEnabling();
    void OnHelp();

    CComboBox m_comboStart;
    CEdit m_editIgnoreSamples;

    DECLARE_MESSAGE_MAP()
};
