#pragma once
// The chart control's own editor: the texts, legend, grid and axis ranges of one chart. It edits
// copies of the values and writes them to the chart only on OK, so Cancel leaves the chart (and
// any chart file saved from it) exactly as it was.
#include "chart/ChartModel.h"
#include "framework/CDialog.h"

class ChartEditorDlg : public CDialog {
public:
    enum : int {
        IDD = 32802,
        IDC_TITLE = 1001,
        IDC_LEGEND = 1002,
        IDC_GRID = 1003,
        IDC_BOTTOM_TITLE = 1010,
        IDC_BOTTOM_AUTO = 1011,
        IDC_BOTTOM_MIN = 1012,
        IDC_BOTTOM_MAX = 1013,
        IDC_BOTTOM_LOG = 1014,
        IDC_LEFT_TITLE = 1020,
        IDC_LEFT_AUTO = 1021,
        IDC_LEFT_MIN = 1022,
        IDC_LEFT_MAX = 1023,
        IDC_LEFT_LOG = 1024,
    };
    static constexpr const char* kRangeMessage = "The minimum of the %s axis must be below its maximum.";
    static constexpr const char* kLogMessage = "A logarithmic %s axis needs a minimum above 0.";

    explicit ChartEditorDlg(ChartModel& chart, CWnd* parent = nullptr);

    // The values shown; taken from the chart when the dialog is made.
    struct AxisValues {
        CString title;
        bool automatic = true;
        double minimum = 0, maximum = 1;
        bool logarithmic = false;
    };
    CString m_strTitle;
    bool m_bLegend = true;
    bool m_bGrid = true;
    AxisValues m_bottom, m_left;

    // The values into the chart (what OK does after validation).
    void Apply();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnAutoChanged();
    DECLARE_MESSAGE_MAP()

private:
    bool Validate();
    void EnableRanges();
    ChartModel& m_chart;
};
