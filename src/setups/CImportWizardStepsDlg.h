#pragma once
// "Import Wizard Steps": the measurement setups as a tree; a chosen setup's step titles listed;
// "Import" hands copies of the selected steps to the wizard editor.
#include <memory>
#include <vector>

#include "framework/CDialog.h"
#include "framework/CTreeCtrl.h"

class CMeasWizard;
class CWizardStepDlg;

class CImportWizardStepsDlg : public CDialog {
public:
    enum : int { IDD = 575, IDC_TREE = 1743, IDC_STEPS = 1874, IDC_SETUPS = 1050, IDC_IMPORT = 1543 };

    explicit CImportWizardStepsDlg(CWnd* parent = nullptr);
    ~CImportWizardStepsDlg() override;

    // After "Import": copies of the selected steps, owned by the caller.
    std::vector<CWizardStepDlg*> TakeImported();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSetupSelected(NMHDR* hdr, LRESULT* result);
    void OnImport();

private:
    CTreeCtrl m_tree;
    std::unique_ptr<CMeasWizard> m_wizard;
    std::vector<CWizardStepDlg*> m_imported;
    DECLARE_MESSAGE_MAP()
};
