#pragma once
// "Advanced options": the sync lengths, the three percentages and the two diagnosis switches.
// Every edit takes effect as it is typed; Cancel and the close box put everything back.
#include "engine/CAdvancedOptions.h"
#include "framework/CDialog.h"

class CAdvancedOptionsDlg : public CDialog {
public:
    enum : int {
        IDD = 139,
        IDC_WRITE_FILES = 1021,
        IDC_MLS_AMPLITUDE = 1022,
        IDC_PULSE_AMPLITUDE = 1023,
        IDC_PREPRE = 1024,
        IDC_PRE = 1025,
        IDC_POSTPOST = 1026,
        IDC_POST = 1027,
        IDC_ENDSYNC = 1028,
        IDC_SYNC_LIMIT = 1029,
        IDC_FIND_SYNC = 1030,
    };

    CAdvancedOptionsDlg(CAdvancedOptions& options, CWnd* parent = nullptr);
    // Makes CAdvancedOptions::ShowDialog run this dialog.
    static void Install();

protected:
    bool OnInitDialog() override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCancel() override;

private:
    CAdvancedOptions& m_options;
    bool m_filling = false;
};
