#pragma once
// The Qt sub-window behind a CMDIChildWnd. It remembers the normal rectangle (Qt forgets it while
// the window is minimised or maximised) and turns the close box into WM_CLOSE. Internal.
#include <QMdiSubWindow>
#include <QRect>

class CWnd;

class MDIChildWindow : public QMdiSubWindow {
public:
    explicit MDIChildWindow(CWnd* owner);
    QRect normalRect() const { return normal_; }
    void setNormalRect(const QRect& r) { normal_ = r; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void note();
    CWnd* owner_;
    QRect normal_;
};
