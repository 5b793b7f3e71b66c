#pragma once
// The save-file dialog of an exported plot (picture, chart file or chart settings), with an
// "&Options..." button below the file part that opens the plot window's copy-plot options: the
// picture's size and a white background are chosen where the file is.
#include <functional>

#include "framework/CFileDialog.h"

class ExportChartOptionsFileDlg : public CFileDialog {
public:
    enum : int {
        IDD = 413,
        IDC_OPTIONS = 1773,
    };
    // `runOptions` opens the copy-plot options as the export file dialog's caller.
    ExportChartOptionsFileDlg(std::function<void()> runOptions, const char* defExt, const char* fileName,
                              unsigned flags, const char* filter, CWnd* parent = nullptr);

protected:
    void OnOptions();
    DECLARE_MESSAGE_MAP()

private:
    std::function<void()> m_runOptions;
};
