#pragma once
// "Select Sound Card Setup": one of several sound-card setups, by its index in the paths given.
#include <vector>

#include "framework/CDialog.h"

class CSelectSoundCardSetupDlg : public CDialog {
public:
    enum : int { IDD = 421, IDC_SETUPS = 1870 };

    explicit CSelectSoundCardSetupDlg(std::vector<CString> paths, CWnd* parent = nullptr);

    int m_nSelected = 0;
    std::vector<CString> m_paths;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
};
