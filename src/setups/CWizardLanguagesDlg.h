#pragma once
// "Wizard Languages": the languages a wizard's titles and texts exist in, edited as a list.
#include <vector>

#include "framework/CDialog.h"

class CWizardLanguagesDlg : public CDialog {
public:
    enum : int { IDD = 570, IDC_LIST = 1841, IDC_ADD = 1538, IDC_DELETE = 1539, IDC_NOTIFY = 1863 };

    explicit CWizardLanguagesDlg(CWnd* parent = nullptr);

    CString m_strSelected;                 // in: the user language; out: the selected entry
    std::vector<CString> m_languages;      // in and out

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnAdd();
    void OnDelete();

private:
    void UpdateDelete();
    DECLARE_MESSAGE_MAP()
};
