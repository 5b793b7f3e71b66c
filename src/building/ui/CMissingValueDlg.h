#pragma once
// "Missing value": asks for the value of a third-octave band a rated curve does not have.
#include "framework/CDialog.h"

class CMissingValueDlg : public CDialog {
public:
    enum : int { IDD = 389, IDC_TEXT = 1825, IDC_OK_TO_ALL = 1826, IDC_VALUE = 1827 };

    explicit CMissingValueDlg(CWnd* parent = nullptr);

    double m_dValue = 0.5;
    int m_nChoice = 1;               // 1 OK, 2 Cancel, IDC_OK_TO_ALL "OK to all"
    double m_dFrequency = 0;
    CString m_strWindow;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnOKToAll();
    DECLARE_MESSAGE_MAP()
};
