#pragma once
// "Tavelo About", the program's About box (Help > About Tavelo...): name, what it does, version,
// platforms and the contact group. "&Support" opens the maker's support page in the desktop's
// browser; "&Credits" the help page of the libraries and their licences.
#include "framework/CDialog.h"

class CTaveloAboutDlg : public CDialog {
public:
    enum : int { IDD = 100, IDC_SUPPORT = 1236, IDC_CREDITS = 1237 };
    enum : unsigned { kSupportAddress = 34447, kCreditsTopic = 19 };

    explicit CTaveloAboutDlg(CWnd* parent = nullptr);

protected:
    void OnSupport();
    void OnCredits();

    DECLARE_MESSAGE_MAP()
};
