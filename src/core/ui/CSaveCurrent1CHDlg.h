#pragma once
// The save dialog of a one-channel measurement: the file dialog with the channel's comment and the
// measurement's title below it.
#include "core/ui/CSaveMeasurementFileDlg.h"

class CSaveCurrent1CHDlg : public CSaveMeasurementFileDlg {
public:
    enum : int { IDD = 259, IDC_COMMENT = 1180, kHelpTopic = 509 };

    CSaveCurrent1CHDlg();
    // Presets the dialog from the folder, the file name and the manager's texts.
    void Setup(const CString& folder, const CString& fileName, SaveDialogManager* manager);

    CString m_strComment;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCommentChange();
    DECLARE_MESSAGE_MAP()
};
