#pragma once
// "Add Curve to Active Plot": a curve of the active measurement, or statistics (mean, spread,
// sum) over chosen curves of the active plot, each curve with a weight of 1 to 100.
#include <vector>

#include "framework/CDialog.h"
#include "framework/CListBox.h"

class CPlot;

class CAddCurveDlg : public CDialog {
public:
    enum : int {
        IDD = 149,
        IDC_STATISTICS_TYPE = 1003,
        IDC_ACTIVE_MEASUREMENT = 1405,
        IDC_STATISTICS = 1406,
        IDC_CURVES = 1535,
        IDC_SELECT_ALL = 1536,
        IDC_WEIGHTS_LIST = 1537,
        IDC_WEIGHTS_LABEL = 1563,
        IDC_USE_WEIGHTS = 1564,
        IDC_ERASE_SELECTED = 1570,
        IDC_CURVES_LABEL = 1599,
        kHelpTopic = 734,
        kMinWeight = 1,
        kMaxWeight = 100,
    };
    // `weights` holds one weight per listed curve, kept by the window between openings; either
    // pointer may be null (no plot: nothing listed; no weights: every curve weighs 100).
    CAddCurveDlg(CPlot* plot, std::vector<double>* weights, CWnd* parent = nullptr);

    int m_nStatisticsType = -1;
    int m_bUseWeights = 0;
    int m_nCurveKind = 0;   // 0 a curve of the active measurement, 1 statistics

    // Without a window: the positions of the plot's visible measurement curves.
    void CollectCurveSeries();
    std::vector<int> GetSelectedCurves() const { return m_selected; }
    int GetStatisticsType() const { return m_nStatisticsType; }

    // A typed weight: its number clamped to 1..100; text that is no number keeps `current`.
    static double WeightFromText(const CString& text, double current);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnOK() override;
    void ApplyEnablingRule();
    void TakeSelection();
    void OnWeightChange();
    void OnSelectAll();
    void OnEraseSelected();
    void OnHelp();

    CPlot* m_pPlot;
    std::vector<double>* m_pWeights;
    std::vector<int> m_selected;
    CListBox m_listCurves;
    CListBox m_listWeights;
    DECLARE_MESSAGE_MAP()
};
