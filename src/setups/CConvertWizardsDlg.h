#pragma once
// "Convert wizards to HTML": the folders and names the HTML export of all wizards uses.
#include "framework/CDialog.h"

class CConvertWizardsDlg : public CDialog {
public:
    enum : int { IDD = 425, IDC_TEMPLATES = 1879, IDC_DESTINATION = 1054, IDC_PICTURE = 1055, IDC_HELP_HOME = 1056,
                 IDC_CURRENT_ONLY = 1880 };

    explicit CConvertWizardsDlg(CWnd* parent = nullptr);

    // The installed templates and "Tavelo Files/Wizard HTML/" in the documents folder.
    static CString DefaultTemplatesFolder();
    static CString DefaultDestination();

    CString m_strTemplates, m_strDestination, m_strDefaultPicture, m_strHelpHome;
    int m_bCurrentOnly = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
