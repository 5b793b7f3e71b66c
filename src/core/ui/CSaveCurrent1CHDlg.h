#pragma once
// The save dialog of a one-channel measurement: the file dialog with the channel's comment and the
// measurement's title below it.
#include "core/ui/SaveDialogManager.h"
#include "framework/CFileDialog.h"

class CSaveCurrent1CHDlg : public CFileDialog {
public:
    enum : int { IDD = 259, IDC_COMMENT = 1180, IDC_TITLE = 1259, kHelpTopic = 509 };

    CSaveCurrent1CHDlg();
    // Presets the dialog from the folder, the file name and the manager's texts.
    void Setup(const CString& folder, const CString& fileName, SaveDialogManager* manager);

    CString m_strComment;
    CString m_strTitle;
    CString m_strExtension;
    SaveDialogManager* m_pManager = nullptr;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCommentChange();
    void OnTitleChange();
    void OnDefaults();
    void OnTasks();
    void OnHelp();
    DECLARE_MESSAGE_MAP()
};
