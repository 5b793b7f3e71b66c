#pragma once
// The save dialog of a two-channel measurement kept in two files: the file dialog names the
// first file, the extra controls the second, both channels' comments and the title.
#include "core/ui/CSaveMeasurementFileDlg.h"

class CSaveCurrent2CHDlg : public CSaveMeasurementFileDlg {
public:
    enum : int {
        IDD = 260,
        IDC_FILE2 = 1183,
        IDC_COMMENT1 = 1182,
        IDC_COMMENT2 = 1181,
        kHelpTopic = 510,
    };

    CSaveCurrent2CHDlg();
    void Setup(const CString& folder, const CString& fileName1, const CString& fileName2, SaveDialogManager* manager);
    // The second file: with no folder typed, in the first file's folder; always with the first
    // file's type.
    CString GetSecondFilePath() const;

    CString m_strComment1;
    CString m_strComment2;
    CString m_strFile2;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnFile2Change();
    void OnComment1Change();
    void OnComment2Change();
    DECLARE_MESSAGE_MAP()

private:
    CString m_strFolder;   // the first file's folder, expanded
};
