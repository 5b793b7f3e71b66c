#pragma once
// Which harmonic orders a sine-sweep frequency response shows beside the fundamental, their
// weights in the power sum, the analysis window and upper frequency as percentages, division by
// the fundamental and where the fundamental is drawn. Weights changed in the dialog go back to
// what they were on Cancel.
#include "framework/CDialog.h"
#include "framework/CListBox.h"

class CHarmonicDistortionSettingsDlg : public CDialog {
public:
    enum : int {
        IDD = 485,
        IDC_ORDERS = 1535, IDC_SELECT_ALL = 1536, IDC_WEIGHTS = 1537, IDC_USE_WEIGHTS = 1564,
        IDC_WINDOW_TYPE = 1076, IDC_WIN_LEN = 1566, IDC_SWEEP_INVERTED = 1003, IDC_INTERP = 1495,
        IDC_DIV_FUNDAMENTAL = 1565, IDC_FREQ_RANGE = 1567, IDC_PLOT_FUNDAMENTAL = 1568,
        IDC_FUNDAMENTAL_OPTION = 1866,
        kHelpTopic = 803,
        kOrders = 52,
    };

    explicit CHarmonicDistortionSettingsDlg(CWnd* parent = nullptr);

    // Selected orders among 2 to 49; 0 means none.
    int CountSelectedHarmonics() const;
    // A weight as typed: the number clamped to 1-100; a text with no number keeps `current`.
    static int ParseWeight(const CString& text, int current);

    bool m_bPowerSum = true;
    bool m_bOrderSelected[kOrders] = {false, false, true};
    int m_nWeight[kOrders];
    int m_bUseWeights = 0;
    int m_nWindowType = 0;
    int m_nWinLenPercent = 30;
    int m_bSweepInverted = 0;
    int m_nInterpType = 0;
    int m_bDivWithFundamental = 1;
    int m_nFreqRangePercent = 100;
    int m_bPlotFundamental = 0;
    int m_nPlotFundamentalOption = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnWeights();
    void OnPlotFundamental();
    void OnSelectAll();
    void OnSetWeight();
    void OnHelp();

private:
    int m_nWeightBackup[kOrders];
    CListBox m_listOrders, m_listWeights;

    DECLARE_MESSAGE_MAP()
};
