#pragma once
// "Multi-channel Input Devices": which recording device records each channel pair. Every list
// takes effect as it is chosen; OK refuses a device used twice; Cancel and the close box put
// back the map as it was when the dialog opened.
#include "engine/CInputDeviceMap.h"
#include "framework/CDialog.h"

class CInputDeviceMapDlg : public CDialog {
public:
    enum : int { IDD = 135 };
    // The lists of the pairs "Ch. 1-2" to "Ch. 23-24".
    static const int kListIds[CInputDeviceMap::kPairs];

    CInputDeviceMapDlg(CInputDeviceMap& map, CWnd* parent = nullptr);

protected:
    bool OnInitDialog() override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

private:
    CInputDeviceMap& m_map;
    int m_deviceCount = 0;   // the index of "<NotUsed>"
};
