#pragma once
// The print dialog and the print-setup dialog, asked through the prompt service. The printer
// settings chosen last live in the application (CWinApp::m_printer) and are where every dialog
// starts.
#include "platform/PromptService.h"

class CWnd;

class CPrintDialog {
public:
    explicit CPrintDialog(bool printSetupOnly, CWnd* parent = nullptr);

    // IDOK (the application's printer settings take the choice) or IDCANCEL.
    int DoModal();
    int m_nMinPage = 1;
    int m_nMaxPage = 1;
    PrintAnswer m_answer;

private:
    bool m_bSetupOnly;
    CWnd* m_pParent;
};
