#pragma once
// "Refreshing of Text in Plot": which measurement information goes into a plot's title, footer
// and axis titles, and how the legend names curves.
#include "framework/CDialog.h"

class CRefreshTextDlg : public CDialog {
public:
    enum : int {
        IDD = 462,
        IDC_UNITS = 1075,
        IDC_MEASUREMENT_DATE = 1074,
        IDC_PLOT_DATE = 1072,
        IDC_MEASUREMENT_NAME = 1076,
        IDC_MEASUREMENT_TITLE = 1077,
        IDC_PLOT_TYPE_TITLE = 1078,
        IDC_COMMENT = 1073,
        IDC_FILE_EXTENSION = 1457,
        IDC_FOLDER = 1456,
        IDC_LEGEND_INSIDE = 1057,
        IDC_INITIAL_NAME = 1710,
        IDC_INFO = 1458,
        kHelpTopic = 939,
        kMaxNameLength = 50,
    };
    explicit CRefreshTextDlg(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

    int m_bUnits = 1;
    int m_bMeasurementDate = 0;
    int m_bPlotDate = 0;
    int m_bMeasurementName = 0;
    int m_bMeasurementTitle = 0;
    int m_bPlotTypeTitle = 0;
    int m_bComment = 1;
    int m_bFileExtension = 0;
    int m_bFolder = 0;
    int m_bLegendInside = 0;
    CString m_strInitialName;
    int m_bInfo = 1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnHelp();
    DECLARE_MESSAGE_MAP()
};
