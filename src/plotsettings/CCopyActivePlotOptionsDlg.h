#pragma once
// "Copy Active Plot Options": the picture size when a plot is copied or exported, and whether the
// chart's background turns white first.
#include "framework/CComboBox.h"
#include "framework/CDialog.h"

class CCopyActivePlotOptionsDlg : public CDialog {
public:
    enum : int {
        IDD = 571,
        IDC_WIDTH = 1854,
        IDC_HEIGHT = 1855,
        IDC_SIZE_MODE = 1858,
        IDC_SHOW_BEFORE_COPY = 1735,
        IDC_WHITE_BACKGROUND = 1861,
        IDC_COPY = 1733,
        kMinSize = 1,
        kMaxSize = 10000,
    };
    explicit CCopyActivePlotOptionsDlg(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

    // Opens the dialog for a caller that says why (the export file dialog passes 1).
    virtual int DoModalWithFlag(int flag);
    // Sizes outside 1..10000 (never valid pictures) fall back to 200 x 300.
    void CheckStoredSize();

    int m_nWidth = 200;
    int m_nHeight = 300;
    int m_nSizeMode = 0;   // 0 "Use displayed size", 1 "Use size given below"
    int m_bShowBeforeCopy = 1;
    int m_bWhiteBackground = 0;
    int m_nCallerFlag = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnSizeModeChange();
    DECLARE_MESSAGE_MAP()
    CComboBox m_comboSizeMode;
};
