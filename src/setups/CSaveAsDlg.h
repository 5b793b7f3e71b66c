#pragma once
// "Save as": the name under which settings are stored as a setup, or (two-name form) a
// measurement-setup name and a post-processing-setup name at once. Cancel in the two-name form
// empties the second name, so the caller can tell it was dropped.
#include "framework/CDialog.h"

class CSaveAsDlg : public CDialog {
public:
    enum : int {
        IDD_ONE = 165, IDD_TWO = 403, IDC_NAME = 1053, IDC_LABEL = 1054, IDC_LINE1 = 1291, IDC_LINE2 = 1292,
        IDC_SECOND_NAME = 1890,
    };

    CSaveAsDlg(const CString& caption, const CString& name, CWnd* parent = nullptr);
    CSaveAsDlg(const CString& caption, const CString& line1, const CString& name, const CString& line2,
               const CString& secondName, CWnd* parent = nullptr);

    bool m_bTwoNames = false;
    CString m_strLabel;        // the prompt above the name; the caller may set it
    CString m_strName;
    CString m_strSecondName;
    CString m_strLine1;
    CString m_strLine2;
    CString m_strCaption;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
};
