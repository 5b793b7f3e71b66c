#pragma once
// The Qt sub-window behind a CMDIChildWnd. It remembers the normal rectangle (Qt forgets it while
// the window is minimised or maximised), turns the close box into WM_CLOSE, and leaves the
// program's accelerators to the program. Internal.
#include <QKeySequence>
#include <QList>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRect>
#include <utility>
#include <vector>

#include "platform/CString.h"

class CWnd;
class QAction;

class MDIChildWindow : public QMdiSubWindow {
public:
    explicit MDIChildWindow(CWnd* owner);
    QRect normalRect() const { return normal_; }
    void setNormalRect(const QRect& r) { normal_ = r; }
    // The toolkit gives a sub-window keys of its own: its system menu's Close takes Ctrl+W and
    // Ctrl+F4. A key that the frame's accelerator table holds as well would be claimed twice,
    // and a key claimed twice does nothing at all; so the sub-window gives up the keys of the
    // table in force (and takes back those a later table no longer holds).
    void GiveWayTo(const std::vector<std::pair<CString, unsigned>>& accelerators);

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void note();
    CWnd* owner_;
    QRect normal_;
    // The sub-window's own actions with the keys the toolkit gave them.
    std::vector<std::pair<QPointer<QAction>, QList<QKeySequence>>> ownKeys_;
};
