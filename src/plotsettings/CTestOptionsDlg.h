#pragma once
// "Test Options": how a failed limit test is told, whether limit curves follow a reference
// measurement, how they are interpolated and what of them is drawn.
#include <functional>

#include "framework/CDialog.h"

class CTestOptionsDlg : public CDialog {
public:
    enum : int {
        IDD = 481,
        IDC_INTERPOLATION = 1495, IDC_BACKGROUND = 1496, IDC_MESSAGE_BOX = 1497, IDC_PLOT_LIMITS = 1498,
        IDC_LOG_ERRORS = 1499, IDC_SHOW_PASS_FAIL = 1500, IDC_EMPHASISE = 1501, IDC_TOLERANCES = 1502,
        IDC_CURVE_STYLES = 1568, IDC_SET_REFERENCE = 1569, kHelpTopic = 750,
    };

    explicit CTestOptionsDlg(CWnd* parent = nullptr);

    int m_bShowPassFail = 0;
    int m_bMessageBox = 0;
    int m_bBackground = 1;
    int m_nInterpolation = 0;
    int m_bPlotLimits = 1;
    int m_bLogErrors = 0;
    int m_bEmphasise = 0;
    int m_bTolerances = 0;

    // The window's curve style dialog and the document's reference curves, set by the caller.
    std::function<void()> onCurveStyles;
    std::function<void()> onSetReference;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCurveStyles();
    void OnSetReference();
    void OnHelp();
    DECLARE_MESSAGE_MAP()
};
