#include "framework/CInitDialogBar.h"

#include "framework/CCmdTarget.h"

#include <QDockWidget>
#include <QEvent>
#include <QMetaObject>
#include <QObject>

namespace {
// The close button closes the dock widget: once it has gone, the bar's view compares its setup.
class CloseWatcher : public QObject {
public:
    CloseWatcher(CInitDialogBar& bar, QObject* parent) : QObject(parent), m_bar(bar) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close)
            QMetaObject::invokeMethod(watched, [bar = &m_bar] { bar->OnBarClosed(); }, Qt::QueuedConnection);
        return false;
    }

private:
    CInitDialogBar& m_bar;
};
}  // namespace

CInitDialogBar::CInitDialogBar(CView* view) : m_pView(view) {}

CInitDialogBar::~CInitDialogBar() = default;

std::function<void(CView*)>& CInitDialogBar::SetupModifiedCheck()
{
    static std::function<void(CView*)> check;
    return check;
}

void CInitDialogBar::CheckViewSetup()
{
    if (m_pView && SetupModifiedCheck())
        SetupModifiedCheck()(m_pView);
}

bool CInitDialogBar::Create(CFrameWnd* frame, int templateId, unsigned style, int barId)
{
    if (!CDialogBar::Create(frame, templateId, style, barId))
        return false;
    if (QDockWidget* dock = GetDockWidget())
        dock->installEventFilter(new CloseWatcher(*this, dock));
    CheckViewSetup();
    return OnInitDialogBar();
}

void CInitDialogBar::OnBarClosed()
{
    // Only a closed bar counts: a close refused on the way leaves the view's setup as it was.
    if (GetDockWidget() && !GetDockWidget()->isVisible())
        CheckViewSetup();
}

void CInitDialogBar::SetView(CView* view) { m_pView = view; }

bool CInitDialogBar::OnInitDialogBar()
{
    UpdateData(false);
    return true;
}

namespace {
// A bar that handles its own controls also answers for their state: its map first, then the
// frame's route, so that its buttons are not disabled for want of a handler in the frame.
class BarThenFrame : public CCmdTarget {
public:
    BarThenFrame(CCmdTarget& bar, CCmdTarget* frame) : m_bar(bar), m_frame(frame) {}
    bool OnCmdMsg(unsigned id, unsigned code, void* extra, AFX_CMDHANDLERINFO* info) override
    {
        return m_bar.CCmdTarget::OnCmdMsg(id, code, extra, info) ||
               (m_frame && m_frame->OnCmdMsg(id, code, extra, info));
    }

private:
    CCmdTarget& m_bar;
    CCmdTarget* m_frame;
};
}  // namespace

void CInitDialogBar::OnUpdateCmdUI(CCmdTarget* target, bool disableIfNoHandler)
{
    BarThenFrame route(*this, target);
    CDialogBar::OnUpdateCmdUI(&route, disableIfNoHandler);
}
