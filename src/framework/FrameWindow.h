#pragma once
// The Qt main window behind a CFrameWnd: its close box becomes WM_CLOSE for the frame's code to
// decide. Internal.
#include <QMainWindow>

class CWnd;

class FrameWindow : public QMainWindow {
public:
    explicit FrameWindow(CWnd* owner);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CWnd* owner_;
};
