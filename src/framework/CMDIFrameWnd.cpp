#include "framework/CMDIFrameWnd.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "framework/AfxFrameResources.h"
#include "framework/CCmdUI.h"
#include "framework/CMDIChildWnd.h"

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
    ON_COMMAND(57649, OnWindowArrange)
    ON_COMMAND(57650, OnWindowCascade)
    ON_COMMAND(57651, OnWindowTileHorz)
    ON_COMMAND(57652, OnWindowTileVert)
    ON_UPDATE_COMMAND_UI(57649, OnUpdateMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(57650, OnUpdateMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(57651, OnUpdateMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(57652, OnUpdateMDIWindowCmd)
END_MESSAGE_MAP()

namespace {

// The frames alive now, each with the number it was made as. The main window, and the area in
// it, may outlive its frame object until the event loop deletes them: work queued on the area
// for a frame looks here first, so that it never reaches a frame that is gone (or another one
// made later at the same address).
std::unordered_map<const CMDIFrameWnd*, uint64_t>& liveFrames()
{
    static std::unordered_map<const CMDIFrameWnd*, uint64_t> frames;
    return frames;
}

uint64_t g_framesMade = 0;

}  // namespace

CMDIFrameWnd::CMDIFrameWnd() { liveFrames()[this] = ++g_framesMade; }

void CMDIFrameWnd::OnWindowArrange()
{
    // Minimised windows lined up along the bottom of the client area.
    if (!m_pArea)
        return;
    int x = 0;
    const int height = m_pArea->viewport()->height();
    for (CMDIChildWnd* c : m_children) {
        QMdiSubWindow* sub = c->GetSubWindow();
        if (sub && sub->isMinimized()) {
            sub->move(x, height - sub->height());
            x += sub->width();
        }
    }
}

void CMDIFrameWnd::OnUpdateMDIWindowCmd(CCmdUI* ui) { ui->Enable(!m_children.empty()); }

CMDIFrameWnd::~CMDIFrameWnd()
{
    liveFrames().erase(this);
    m_bDestroying = true;
    m_owned.clear();
    m_closed.clear();
    m_children.clear();
}

bool CMDIFrameWnd::LoadFrame(int resourceId, const char* title)
{
    if (!CFrameWnd::LoadFrame(resourceId, title))
        return false;
    m_nOwnMenuId = resourceId;
    m_pArea = new QMdiArea(GetMainWindow());
    m_pArea->setObjectName("MDIClient");
    m_pArea->setActivationOrder(QMdiArea::StackingOrder);
    GetMainWindow()->setCentralWidget(m_pArea);
    QObject::connect(m_pArea, &QMdiArea::subWindowActivated, m_pArea, [this](QMdiSubWindow* sub) {
        OnChildActivated(static_cast<CMDIChildWnd*>(CWnd::FromHandle(sub)));
    });
    return true;
}

void CMDIFrameWnd::AddChild(CMDIChildWnd* child)
{
    if (child && std::find(m_children.begin(), m_children.end(), child) == m_children.end())
        m_children.push_back(child);
    UpdateFrameMenu();
}

void CMDIFrameWnd::AdoptChild(std::unique_ptr<CMDIChildWnd> child)
{
    if (!child)
        return;
    AddChild(child.get());
    m_owned.push_back(std::move(child));
}

void CMDIFrameWnd::ChildDestroyed(CMDIChildWnd* child)
{
    if (m_bDestroying)
        return;
    m_children.erase(std::remove(m_children.begin(), m_children.end(), child), m_children.end());
    for (auto it = m_owned.begin(); it != m_owned.end(); ++it) {
        if (it->get() == child) {
            m_closed.push_back(std::move(*it));
            m_owned.erase(it);
            // The child may be inside its own close handler: it is deleted once that returned.
            if (m_pArea)
                QTimer::singleShot(0, m_pArea, [this, made = liveFrames()[this]] {
                    const auto frame = liveFrames().find(this);
                    if (frame != liveFrames().end() && frame->second == made)
                        m_closed.clear();
                });
            break;
        }
    }
    UpdateFrameMenu();
    OnChildDestroyed(child);
}

void CMDIFrameWnd::OnChildDestroyed(CMDIChildWnd*) {}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive() const
{
    if (!m_pArea)
        return nullptr;
    QMdiSubWindow* sub = m_pArea->activeSubWindow();
    if (!sub) {
        // Offscreen or while the frame is hidden nothing is "active": the topmost counts.
        const auto list = GetChildrenByZOrder();
        return list.empty() ? nullptr : list.front();
    }
    auto* child = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandle(sub));
    return child;
}

std::vector<CMDIChildWnd*> CMDIFrameWnd::GetChildrenByZOrder() const
{
    std::vector<CMDIChildWnd*> result;
    if (!m_pArea)
        return result;
    const QList<QMdiSubWindow*> list = m_pArea->subWindowList(QMdiArea::StackingOrder);
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (auto* child = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandle(*it));
            child && std::find(m_children.begin(), m_children.end(), child) != m_children.end())
            result.push_back(child);
    return result;
}

void CMDIFrameWnd::MDICascade()
{
    if (m_pArea)
        m_pArea->cascadeSubWindows();
}

void CMDIFrameWnd::MDITile(bool horizontal)
{
    if (!m_pArea)
        return;
    // Stacked one above the other (horizontal) or side by side (vertical), over the whole area.
    std::vector<CMDIChildWnd*> list;
    for (CMDIChildWnd* c : m_children)
        if (c->GetSubWindow() && !c->GetSubWindow()->isHidden())
            list.push_back(c);
    if (list.empty())
        return;
    const QRect area = m_pArea->viewport()->rect();
    const int n = static_cast<int>(list.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* sub = list[i]->GetSubWindow();
        sub->showNormal();
        if (horizontal)
            sub->setGeometry(0, area.height() * i / n, area.width(), area.height() / n);
        else
            sub->setGeometry(area.width() * i / n, 0, area.width() / n, area.height());
    }
}

bool CMDIFrameWnd::OnCmdMsg(unsigned id, unsigned code, void* extra, AFX_CMDHANDLERINFO* info)
{
    if (CMDIChildWnd* child = MDIGetActive(); child && child->OnCmdMsg(id, code, extra, info))
        return true;
    return CFrameWnd::OnCmdMsg(id, code, extra, info);
}

CRect CMDIFrameWnd::GetClientAreaRect() const
{
    if (!m_pArea)
        return CFrameWnd::GetClientAreaRect();
    const QRect g = m_pArea->geometry();
    return CRect(g.left(), g.top(), g.left() + g.width(), g.top() + g.height());
}

void CMDIFrameWnd::OnChildActivated(CMDIChildWnd*) { UpdateFrameMenu(); }

void CMDIFrameWnd::UpdateFrameMenu()
{
    if (!m_hWnd || m_bDestroying)
        return;
    const int wanted = (!m_children.empty() && m_nChildMenuId) ? m_nChildMenuId : m_nOwnMenuId;
    if (wanted && wanted != GetMenuResource()) {
        SetMenuResource(wanted);
        // The keys follow the menu: a menu with a table of its own brings it, the frame's menu
        // its table again.
        if (AfxFindAccelerators(wanted))
            LoadAccelTable(wanted);
    }
}
