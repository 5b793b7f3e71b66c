#pragma once
// "Wizard Editor": the steps of the setup's wizard in order, their languages and whether the
// wizard starts when the setup is loaded. Works on copies: nothing reaches the wizard before OK.
#include <vector>

#include "framework/CDialog.h"

class CMeasWizard;
class CWizardStepDlg;

class CWizardEditorDlg : public CDialog {
public:
    enum : int {
        IDD = 346, IDC_STEPS = 1001, IDC_START = 1534, IDC_NEW = 1538, IDC_DELETE = 1539, IDC_EDIT = 1537,
        IDC_UP = 1540, IDC_DOWN = 1541, IDC_LANGUAGES = 1542, IDC_IMPORT = 1543,
    };

    CWizardEditorDlg(const CString& setupName, CMeasWizard& wizard, CWnd* parent = nullptr);
    ~CWizardEditorDlg() override;

    // The step copies in list order (for tests and the transfer).
    std::vector<CWizardStepDlg*> Steps() const;
    const std::vector<CString>& Languages() const { return m_languages; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    bool DestroyWindow() override;
    void OnNew();
    void OnDelete();
    void OnEdit();
    void OnUp();
    void OnDown();
    void OnLanguages();
    void OnImport();
    void OnHelp();
    void OnSelChange();

private:
    void RefreshTexts();
    void UpdateButtons();
    CString ItemText(const CWizardStepDlg& step) const;
    void Move(int by);

    CString m_strSetupName;
    CMeasWizard& m_wizard;
    std::vector<CString> m_languages;
    int m_bStart = 0;
    DECLARE_MESSAGE_MAP()
};
