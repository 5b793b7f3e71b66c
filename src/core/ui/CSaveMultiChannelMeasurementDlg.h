#pragma once
// Names the files of a multi-channel measurement: folder, master file name, multi-channel tag,
// title and file format go straight into the file-name manager; the counter and automatic
// numbering into the saving defaults.
#include "core/ui/SaveDialogManager.h"
#include "framework/CDialog.h"

class CSaveMultiChannelMeasurementDlg : public CDialog {
public:
    enum : int {
        IDD = 249,
        IDC_FOLDER = 1053,
        IDC_MASTER_NAME = 1054,
        IDC_TAG = 1057,
        IDC_TITLE = 1105,
        IDC_FORMAT = 1058,
        IDC_DELETE = 1039,
        IDC_COUNTER = 1059,
        IDC_AUTO_NUMBERING = 1482,
        IDC_BROWSE = 1022,
        IDC_COMMENTS = 1021,
    };

    explicit CSaveMultiChannelMeasurementDlg(SaveDialogManager* manager = nullptr, CWnd* parent = nullptr);
    void SetManager(SaveDialogManager* manager) { m_pManager = manager; }

    int m_nCounter = 0;
    int m_bAutoNumbering = 0;
    CString m_strChosenFolder;   // with a trailing separator, after OK

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnBrowse();
    void OnAutoNumbering();
    void OnComments();
    void OnDefaults();
    void OnTasks();
    DECLARE_MESSAGE_MAP()

private:
    SaveDialogManager* m_pManager;
    // Stand-ins while no manager is set.
    CString m_noFolder, m_noName, m_noTag, m_noTitle;
    int m_noType = 0, m_noDelete = 0;
};
