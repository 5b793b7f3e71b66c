#pragma once
// "Add New Language": one language from the fixed list or a name of the user's own.
#include "framework/CDialog.h"

class CAddNewLanguageDlg : public CDialog {
public:
    enum : int { IDD = 569, IDC_PREDEFINED = 1865, IDC_LIST = 1864, IDC_CUSTOM = 1866, IDC_CUSTOM_TEXT = 1840 };
    static constexpr int kSeparator = 13;
    // The 80 entries of the list, the separator at 13.
    static const std::vector<CString>& PredefinedLanguages();

    explicit CAddNewLanguageDlg(CWnd* parent = nullptr);

    CString m_strLanguage;   // after OK
    int m_nMode = 0;         // 0 predefined, 1 custom
    CString m_strCustom;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnModeChanged();
    void OnLanguageSelChange();

private:
    DECLARE_MESSAGE_MAP()
};
