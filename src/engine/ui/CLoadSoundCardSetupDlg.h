#pragma once
// "Load Sound Card Setup": which recording device of this computer a sound-card setup is looked
// for. After "&Find Setup" the dialog holds the chosen device's name, as sound-card setups store
// it under "GetRecDevID_0".
#include "framework/CDialog.h"

class CLoadSoundCardSetupDlg : public CDialog {
public:
    enum : int { IDD = 420, IDC_DEVICES = 1869 };

    explicit CLoadSoundCardSetupDlg(CWnd* parent = nullptr);

    CString m_strDeviceName;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
};
