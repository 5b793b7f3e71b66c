#pragma once
// The save-file dialog of exported curve data, with the export options below the file part:
// header, plots and windows, axis columns, number format and a sample of it. The options are
// read back when the user accepts a file name; the caller takes them after OK.
#include "core/CDataExportOptions.h"
#include "framework/CFileDialog.h"

class CSaveExportOptionsDlg : public CFileDialog {
public:
    enum : int {
        IDD = 414,
        IDC_INCLUDE_HEADER = 1726,
        IDC_ALL_WINDOWS = 1727,
        IDC_MULTIPLE_X = 1728,
        IDC_MERGE = 1729,
        IDC_DIGITS = 1842,
        IDC_FORMAT = 1843,
        IDC_DIGITS_LABEL = 1844,
        IDC_SAMPLE = 1845,
    };
    CSaveExportOptionsDlg(const char* defExt, const char* fileName, unsigned flags, const char* filter, CWnd* parent = nullptr);

    CDataExportOptions m_options;
    // Set by the caller: the window shows one plot and the document has one window, so the
    // choices about all plots mean nothing and are hidden.
    bool m_bSinglePlot = true;

protected:
    bool OnInitDialog() override;
    bool OnFileNameOK() override;
    void ApplyMergeRule();
    void ShowPrecisionSample();
    DECLARE_MESSAGE_MAP()
};
