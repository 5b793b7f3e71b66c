#pragma once
// "Save Measurement": asks whether to save an unsaved measurement before it is lost. The answer
// is Yes (0), No (1), No to All (2) or Cancel (3); the check box against asking again shows only
// when the caller offers it.
#include "framework/CDialog.h"

class CSaveMeasurementDlg : public CDialog {
public:
    enum : int { IDD = 234, IDC_TEXT = 1196, IDC_DONT_ASK = 1417, IDC_NO_TO_ALL = 8 };
    enum Answer : int { Yes = 0, No = 1, NoToAll = 2, Cancel = 3 };

    explicit CSaveMeasurementDlg(CWnd* parent = nullptr);

    bool m_bOfferCheckBox = false;
    int m_nAnswer = Yes;
    CString m_strText;
    int m_nDontAsk = 0;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    void OnNo();
    void OnNoToAll();

    DECLARE_MESSAGE_MAP()
};
