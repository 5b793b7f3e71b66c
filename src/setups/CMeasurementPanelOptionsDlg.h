#pragma once
// "Measurement Panel Options": the ten button captions, the folder the snapshots are saved in and
// whether assigning asks first. Captions and folder name the snapshot files, so a change that
// would orphan a button's file is confirmed here and reported to the bar, which then lets go of
// those buttons' snapshots.
#include <functional>
#include <vector>

#include "core/CMeasPanelSettings.h"
#include "framework/CDialog.h"

class CMeasurementPanelOptionsDlg : public CDialog {
public:
    enum : int {
        IDD = 369, IDC_FOLDER = 1755, IDC_FIRST_CAPTION = 1758, IDC_BROWSE = 1034, IDC_ASK = 1802,
        IDC_CURVE_STYLES = 1035,
    };

    CMeasurementPanelOptionsDlg(CMeasPanelSettings& settings, CWnd* parent = nullptr);

    // Buttons (0..9) whose snapshot no longer matches its caption or folder after OK.
    const std::vector<int>& ChangedButtons() const { return m_changed; }
    // Opens the active window's curve styles; unset when there is none.
    std::function<void()> editCurveStyles;

    // Whether the folder can be listed and written to now.
    static bool IsAccessible(const CString& folder);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnBrowse();
    void OnCurveStyles();
    void OnHelp();

private:
    CMeasPanelSettings& m_settings;
    int m_nAsk = 1;
    CString m_strFolder;
    std::vector<int> m_changed;
    DECLARE_MESSAGE_MAP()
};
