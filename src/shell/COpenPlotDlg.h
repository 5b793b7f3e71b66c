#pragma once
// The open dialog for measurement files: multi-selection, and below the file list the choice to
// turn each opened recording into impulse responses ("Perform deconvolution") and the button of
// the measurement tasks.
#include "framework/CFileDialog.h"

class COpenPlotDlg : public CFileDialog {
public:
    enum : int { IDD = 549, IDC_DECONVOLVE = 1777, IDC_MEAS_TASKS = 1786 };

    COpenPlotDlg(bool openFileDialog, const char* defExt, const char* fileName, unsigned flags, const char* filter,
                 CWnd* parentWnd = nullptr);

    bool m_bPerformDeconvolution = false;

protected:
    bool OnInitDialog() override;
    void OnDeconvolve();
    // "&Measurement Tasks...": the main frame's tasks, over this dialog.
    void OnMeasTasks();

    DECLARE_MESSAGE_MAP()
};
