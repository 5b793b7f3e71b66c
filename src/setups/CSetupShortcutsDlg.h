#pragma once
// "Assign Keyboard Shortcuts to Setups": eight function keys (F9-F12, and the same with Alt) each
// load a chosen measurement setup and may start a measurement right after. The assignment lives
// in the user profile; the main frame reads the names and flags when a key is pressed.
#include <array>

#include "framework/CComboBox.h"
#include "framework/CDialog.h"

class CSetupShortcutsDlg : public CDialog {
public:
    enum : int { IDD = 464, kKeys = 8 };
    // Per key k: the accelerator command, the setup list and the "&Start measurement" check.
    static constexpr std::array<int, kKeys> kCommands = {34067, 34068, 34069, 33071, 33066, 33067, 33068, 33069};
    static constexpr std::array<int, kKeys> kComboIds = {1474, 1475, 1477, 1481, 1479, 1483, 1485, 1487};
    static constexpr std::array<int, kKeys> kCheckIds = {1473, 1476, 1478, 1482, 1480, 1484, 1486, 1488};
    static constexpr const char* kNone = "<none assigned>";

    explicit CSetupShortcutsDlg(CWnd* parent = nullptr);

    void LoadAssignments();
    void SaveAssignments();
    // The key number of an accelerator command, -1 for another command.
    static int KeyOfCommand(int command);

    std::array<CComboBox, kKeys> m_combos;
    std::array<CString, kKeys> m_names;
    std::array<int, kKeys> m_startFlags{};

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnHelp();

private:
    DECLARE_MESSAGE_MAP()
};
