#pragma once
// The warning with a check box against showing it again: the engine's overload warning, the
// wizard's language reminder and the report commands. Three templates share one layout: 557 and
// 572 with "&OK" (id 6) and "Do not warn me again", 555 with "&Yes" (6), "&No" (7) and "Do not
// ask again". The check box 1816 has no text of its own: its label 1818 stands beside it and a
// click on the label ticks it too. The caller reads m_nCheck afterwards and keeps it in its own
// option.
#include "framework/CDialog.h"

class CWarningDlg : public CDialog {
public:
    enum : int {
        IDD_WARN = 557, IDD_WARN2 = 572, IDD_ASK = 555,
        IDC_MESSAGE = 1452, IDC_CHECK = 1816, IDC_LABEL = 1818,
        IDC_BUTTON_OK = 6, IDC_BUTTON_NO = 7,
    };

    // label: the text beside the check box; empty keeps the template's.
    CWarningDlg(int templateId, int messageId, const CString& message, const CString& label = CString(),
                CWnd* parent = nullptr);

    int DoModal() override;

    int m_nCheck = 0;        // the check box 1816
    bool m_bOk = false;      // button 6 ended the dialog
    int m_nTemplate;
    int m_nMessageId;
    CString m_strMessage;
    CString m_strLabel;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnButton6();
    void OnButton7();
    void OnLabel();

    DECLARE_MESSAGE_MAP()
};
