#pragma once
// "When adding new curve(s):" whether the curves in the plot stay or go, whether they stay in
// view, the statistics kept up to date over them, and on which axes new curves are drawn. The
// window fills the members before and reads them after OK.
#include <functional>

#include "framework/CDialog.h"

class COverlaySettingsDlg : public CDialog {
public:
    enum : int {
        IDD = 441,
        IDC_FREQ_DOMAIN = 1454,
        IDC_PLOT_TYPE = 1455,
        IDC_CURVE_STYLES = 1456,
        IDC_STATISTICS_STYLES = 1458,
        IDC_DISPLAY_BEFORE = 1417,
        IDC_STATISTICS_ON = 1418,
        IDC_OVERLAY = 1426,
        IDC_SHOW = 1427,
        IDC_HORIZONTAL_AXIS = 1429,
        IDC_VERTICAL_AXIS = 1430,
        // The two axis combos' labels, which the "More" part shows and hides with their combos.
        IDC_HORIZONTAL_AXIS_LABEL = 1433,
        IDC_VERTICAL_AXIS_LABEL = 1434,
        IDC_FIRST_LABEL = 1449,
        IDC_STATISTICS_TYPE = 1569,
        IDC_EXTRA_CURVE = 1570,
        IDC_STATISTICS_WIDTH = 1571,
        IDC_FREQ_PICTURE = 1590,
        IDC_MORE = 1740,
        IDC_ANCHOR = 1848,
        kHelpTopic = 736,
    };
    explicit COverlaySettingsDlg(CWnd* parent = nullptr);

    CString m_strCaption;
    int m_bDisplayBeforeAdding = 0;
    int m_nOverlayIndex = -1;     // 0 keep the curves, 1 erase them
    CString m_strFirstLabel;
    int m_nShowIndex = -1;        // 0 earlier curves visible, 1 only the new one
    int m_nHorizontalAxis = 1;    // 0 top, 1 bottom
    int m_nVerticalAxis = 0;      // 0 left, 1 right
    int m_bStatisticsOn = 0;
    int m_nStatisticsType = -1;
    int m_nExtraCurve = -1;
    bool m_bShowMore = false;
    bool m_bFrequencyPlot = false;   // the active plot has a frequency axis

    // The window's settings the buttons open.
    std::function<void()> m_onPlotType, m_onCurveStyles, m_onFreqDomain, m_onStatisticsStyles;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void ApplyOverlayRule();
    void ApplyStatisticsRule();
    void ApplyStatisticsLayout();
    void ShowMorePart();
    void OnMore();
    void OnPlotType();
    void OnCurveStyles();
    void OnFreqDomain();
    void OnStatisticsStyles();
    void OnHelp();
    DECLARE_MESSAGE_MAP()
};
