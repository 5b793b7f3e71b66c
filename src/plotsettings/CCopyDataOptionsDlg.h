#pragma once
// "Copy Data Options": what copying curve data as text puts on the clipboard (header, plots and
// windows, axis columns) and how its numbers are written, with a sample of the format.
#include "core/CDataExportOptions.h"
#include "framework/CComboBox.h"
#include "framework/CDialog.h"

class CCopyDataOptionsDlg : public CDialog {
public:
    enum : int {
        IDD = 535,
        IDC_INCLUDE_HEADER = 1726,
        IDC_ALL_WINDOWS = 1727,
        IDC_MULTIPLE_X = 1728,
        IDC_MERGE = 1729,
        IDC_COPY = 1733,
        IDC_SHOW_BEFORE_COPY = 1735,
        IDC_DIGITS = 1842,
        IDC_FORMAT = 1843,
        IDC_DIGITS_LABEL = 1844,
        IDC_SAMPLE = 1845,
        kHelpTopic = 529,
    };
    CCopyDataOptionsDlg(CDataExportOptions* options, CWnd* parent = nullptr);

    CDataExportOptions* m_pOptions;
    int m_bShowBeforeCopy = 1;
    bool m_bShowCopyButton = true;
    bool m_bSinglePlot = false;   // set by the caller: one window showing one plot
    bool m_bCopyRequested = false;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void ApplyMergeRule();
    void ShowPrecisionSample();
    void OnCopy();
    void OnHelp();

    CComboBox m_comboFormat;
    DECLARE_MESSAGE_MAP()
};
