#include "framework/CInitDialogBar.h"

#include "framework/CCmdTarget.h"

CInitDialogBar::CInitDialogBar(CView* view) : m_pView(view) {}

CInitDialogBar::~CInitDialogBar() = default;

bool CInitDialogBar::Create(CFrameWnd* frame, int templateId, unsigned style, int barId)
{
    if (!CDialogBar::Create(frame, templateId, style, barId))
        return false;
    return OnInitDialogBar();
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
