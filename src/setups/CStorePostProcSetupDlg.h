#pragma once
// "Store Post-Processing Setup": the name and description of one plot window's post-processing
// setup, and which measurement setup the window loads when it gets the focus. It checks the name
// and asks before an existing setup is overwritten; the caller writes the file.
#include "framework/CDialog.h"
#include "framework/CMoreLessButton.h"

class SetupWindow;

class CStorePostProcSetupDlg : public CDialog {
public:
    enum : int {
        IDD = 431, IDC_NAME = 1407, IDC_DESCRIPTION = 1403, IDC_FOCUS_GROUP = 1404, IDC_LOAD_MEAS_SETUP = 1296,
        IDC_MEAS_SETUPS = 1050, IDC_LOAD_FILE_NAME = 1297, IDC_MORE = 1740,
    };

    explicit CStorePostProcSetupDlg(SetupWindow& window, CWnd* parent = nullptr);

    CString m_strName, m_strDescription;
    // The window's focus options, given back to it by OK.
    int m_bLoadMeasSetup = 0, m_bLoadFileName = 0;
    CString m_strLinkedMeasSetup;   // in: selected at opening; out: the choice ("" for none)
    bool m_bExpanded = false;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnLoadMeasSetupClicked();
    void OnMoreLess();
    void OnHelp();

private:
    SetupWindow& window_;
    CMoreLessButton m_more;
    DECLARE_MESSAGE_MAP()
};
