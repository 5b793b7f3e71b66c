#pragma once
// The Qt dialog behind a CDialog: Esc and the close box become the messages the system's code
// expects (IDCANCEL and WM_CLOSE) instead of closing it behind the code's back. Internal.
#include <QDialog>

class CWnd;

class DialogWindow : public QDialog {
public:
    DialogWindow(CWnd* owner, QWidget* parent);
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CWnd* owner_;
};
