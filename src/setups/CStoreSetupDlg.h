#pragma once
// "Store Setup": the name and description under which the measurement setup is stored, which
// post-processing setups go with it and what a later load includes. It checks the names and asks
// before an existing setup is overwritten; the caller writes the files.
#include <vector>

#include "framework/CDialog.h"
#include "framework/CMoreLessButton.h"

class SetupWindow;

class CStoreSetupDlg : public CDialog {
public:
    enum : int {
        IDD = 430, IDC_NAME = 1408, IDC_DESCRIPTION = 1409, IDC_HINT = 1688, IDC_INCLUDE_GROUP = 1403,
        IDC_MEASUREMENTS = 1296, IDC_HARDWARE = 1290, IDC_INCLUDE_POSTPROC = 1295, IDC_STORE_POSTPROC = 1294,
        IDC_POSTPROC_GROUP = 1739, IDC_POSTPROC_NAME = 1410, IDC_POSTPROC_DESCRIPTION = 1404, IDC_WINDOWS = 1518,
        IDC_PICTURE_MEAS = 1741, IDC_PICTURE_POSTPROC = 1411, IDC_MORE = 1740,
    };

    explicit CStoreSetupDlg(CWnd* parent = nullptr);

    // Set by the caller before showing: the main document's window titles in view order and the
    // active plot window (may be null).
    std::vector<CString> m_windowTitles;
    SetupWindow* m_pWindow = nullptr;

    CString m_strName, m_strDescription, m_strPostProcDescription, m_strPostProcName;
    int m_bStorePostProc = 0, m_bIncludePostProc = 0, m_bHardware = 0, m_bMeasurements = 0;
    bool m_bLinkMeasurementsOption = false;   // the frame's option, in and out
    bool m_bExpanded = false;

    std::vector<CString> GetPostProcSetups() const { return m_postProcSetups; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnStorePostProcClicked();
    void OnMoreLess();
    void OnHelp();
    void OnHardwareClicked() {}

private:
    CMoreLessButton m_more;
    std::vector<CString> m_postProcSetups;
    DECLARE_MESSAGE_MAP()
};
