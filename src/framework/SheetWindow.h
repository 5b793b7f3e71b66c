#pragma once
// The Qt window behind a CPropertySheet: Esc goes to the sheet's PreTranslateMessage first, and
// the close box becomes WM_CLOSE. Internal to the framework.
#include <QDialog>

class CPropertySheet;

class SheetWindow : public QDialog {
public:
    SheetWindow(CPropertySheet* owner, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override {}

private:
    CPropertySheet* owner_;
};
