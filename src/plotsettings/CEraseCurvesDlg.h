#pragma once
// "Erase Curves": one question read across the controls, "Erase" + which curves + "curves in" +
// where, and whether measurements no longer plotted leave memory.
#include "framework/CComboBox.h"
#include "framework/CDialog.h"

class CEraseCurvesDlg : public CDialog {
public:
    enum : int { IDD = 275, IDC_SCOPE = 1237, IDC_SCOPE_LABEL = 1238, IDC_WHICH = 1239, IDC_CLEAR_MEMORY = 1707,
                 kHelpTopic = 728 };
    static const char* const kWhichItems[3];
    explicit CEraseCurvesDlg(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

    int m_nScope = 1;          // 0 active plot, 1 all plots in the window, 2 all windows
    int m_nWhich = 0;          // 0 invisible, 1 visible, 2 all
    int m_bClearMemory = 1;
    bool m_bAllCurves = false;   // everything goes: the choice shows "all" and is locked
    bool m_bTwoScopes = false;   // "active plot?" and "all plots?" only
    bool m_bNoScope = false;     // the question ends after "curves?"

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnHelp();

    int m_nSavedScope = 0, m_nSavedWhich = 0;
    CComboBox m_comboScope, m_comboWhich;
    DECLARE_MESSAGE_MAP()
};
