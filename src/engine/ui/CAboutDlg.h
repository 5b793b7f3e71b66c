#pragma once
// The About box: the program's name and what it does; OK or the close box closes it.
#include "framework/CDialog.h"

class CAboutDlg : public CDialog {
public:
    enum : int { IDD = 103 };
    explicit CAboutDlg(CWnd* parent = nullptr);
};
