#pragma once
// "Options": what the program loads when it starts, whether a loaded setup may move the tool
// bars, and whether a right click in a plot window shows a pop-up menu (kept in the user
// profile); and the plot windows a measurement setup opens, which travel in the setup file as
// its start-up options section.
#include <array>
#include <functional>
#include <vector>

#include "framework/CComboBox.h"
#include "framework/CDialog.h"
#include "setups/SetupSection.h"

class CMeasBarSettings;

class COptionsDlg : public CDialog, public SetupSection {
public:
    enum : int {
        IDD = 337, IDC_LOAD_SETUP = 1405, IDC_LOAD_TEMPORARY = 1406, IDC_ASK = 1407, IDC_LOAD_LAST = 1408,
        IDC_STARTUP_SETUP = 1490, IDC_FREEZE_TOOLBARS = 1488, IDC_POPUP = 1489, IDC_WINDOW_LIST = 1487,
        IDC_TILING = 1479,
    };
    // The hidden window lists, in the order of the windows they name.
    static constexpr std::array<int, 8> kWindowComboIds = {1478, 1486, 1480, 1481, 1482, 1483, 1484, 1485};

    explicit COptionsDlg(CWnd* parent = nullptr);
    ~COptionsDlg() override;

    // The dialog writes and reads the start-up options section of `settings` from now on.
    void AttachTo(CMeasBarSettings& settings);

    void LoadProfile();
    void SaveProfile();
    // A setup stored or loaded: the name the next start loads, by the start-up choice.
    void StoreStartupSetupName(const CString& name);
    int GetInitType() const { return m_nInitType; }
    bool IsToolbarPositionFrozen() const { return m_bFreezeToolbars != 0; }
    std::vector<CString> GetStartupWindows() const;
    // The windows to open, also in the settings' table the program opens them from.
    void SetStartupWindows(const CString& windows);
    int GetOpenWindowsOnStartupFlag() const { return 1; }
    void SetOpenWindowsOnStartupFlag(int flag) { m_nWindowList = flag != 0 ? 1 : 0; }
    int GetWindowTiling() const { return m_nTiling; }

    // ---- the start-up options section -------------------------------------------------------------
    bool Write(std::ostream& os) const override;
    bool Read(std::istream& is) override;
    // The titles of the main document's windows, in view order, when the section is written;
    // without it the section keeps the windows it read.
    std::function<std::vector<CString>()> windowTitles;
    // OK changed the windows to open: the setup is modified.
    std::function<void()> onWindowsChanged;

    int m_bShowPopup = 0;
    CString m_strStartupSetup;
    CComboBox m_cbStartupSetup;
    int m_nWindowList = 0;
    int m_nTiling = 1;
    int m_nInitType = 1;
    int m_bFreezeToolbars = 0;
    CString m_strWindows;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnWindowListChange();

private:
    CMeasBarSettings* m_pSettings = nullptr;
    DECLARE_MESSAGE_MAP()
};
