#include "framework/CFrameWnd.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDockWidget>
#include <QKeySequence>
#include <QLayout>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QShortcut>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <set>

#include "framework/AfxFrameResources.h"
#include "framework/AfxStrings.h"
#include "framework/AfxText.h"
#include "framework/CCmdUI.h"
#include "framework/CControlBar.h"
#include "framework/CDockState.h"
#include "framework/CStatusBar.h"
#include "framework/CRecentFileList.h"
#include "framework/CWinApp.h"
#include "framework/FrameWindow.h"
#include "framework/MDIChildWindow.h"

namespace {

// A string-table prompt is "status line text\ntool tip".
void splitPrompt(const CString& prompt, QString& status, QString& tip)
{
    const QString p = AfxTextToQt(prompt);
    const int nl = p.indexOf('\n');
    status = nl < 0 ? p : p.left(nl);
    tip = nl < 0 ? QString() : p.mid(nl + 1);
}

Qt::DockWidgetArea areaOf(unsigned dockBarId)
{
    switch (dockBarId) {
    case AFX_IDW_DOCKBAR_BOTTOM:
        return Qt::BottomDockWidgetArea;
    case AFX_IDW_DOCKBAR_LEFT:
        return Qt::LeftDockWidgetArea;
    case AFX_IDW_DOCKBAR_RIGHT:
        return Qt::RightDockWidgetArea;
    default:
        return Qt::TopDockWidgetArea;
    }
}
}  // namespace

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd()
{
    for (CControlBar* bar : m_bars)
        bar->ForgetFrame();
    m_bars.clear();
    if (m_hWnd)
        CFrameWnd::DestroyWindow();
}

bool CFrameWnd::LoadFrame(int resourceId, const char* title)
{
    if (m_hWnd)
        return false;
    auto* w = new FrameWindow(this);
    w->setObjectName(QString::number(resourceId));
    w->setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks);
    Attach(w);
    SetTitle(title);
    SetMenuResource(resourceId);
    LoadAccelTable(resourceId);
    // Toolbar buttons and dialog-bar controls follow their commands' state while idle.
    m_idleTimer = new QTimer(w);
    m_idleTimer->setInterval(250);
    QObject::connect(m_idleTimer, &QTimer::timeout, w, [this] { UpdateAllCommandUI(); });
    m_idleTimer->start();
    return true;
}

QMainWindow* CFrameWnd::GetMainWindow() const { return static_cast<QMainWindow*>(m_hWnd); }

void CFrameWnd::SetTitle(const char* title)
{
    if (m_hWnd) {
        m_hWnd->setWindowTitle(AfxTextToQt(title));
        m_hWnd->setProperty(kAfxTextBytesProperty, AfxTextBytes(title));
    }
}

// ---- commands ------------------------------------------------------------------------------------

QAction* CFrameWnd::GetCommandAction(unsigned id)
{
    const auto it = m_actions.find(id);
    if (it != m_actions.end())
        return it->second;
    auto* a = new QAction(m_hWnd);
    a->setData(id);
    a->setObjectName(QString::number(id));
    QString status, tip;
    splitPrompt(AfxLoadString(id), status, tip);
    a->setStatusTip(status);
    a->setToolTip(tip.isEmpty() ? status : tip);
    // Tool buttons show the short tip; menus set their own text.
    a->setText(tip.isEmpty() ? (status.isEmpty() ? QString::number(id) : status) : tip);
    a->setIconText(a->text());
    QObject::connect(a, &QAction::triggered, m_hWnd, [this, id] { ExecuteCommand(id); });
    m_actions[id] = a;
    return a;
}

bool CFrameWnd::OnCmdMsg(unsigned id, unsigned code, void* extra, AFX_CMDHANDLERINFO* info)
{
    if (CWnd::OnCmdMsg(id, code, extra, info))
        return true;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(id, code, extra, info);
}

bool CFrameWnd::IsCommandEnabled(unsigned id)
{
    CCmdUI ui;
    ui.m_nID = id;
    ui.DoUpdate(this, m_bAutoMenuEnable);
    return ui.m_bEnabled;
}

bool CFrameWnd::ExecuteCommand(unsigned id)
{
    if (!IsCommandEnabled(id))
        return false;
    return OnCmdMsg(id, CN_COMMAND);
}

void CFrameWnd::UpdateAllCommandUI()
{
    for (auto& [id, action] : m_actions) {
        CCmdUI ui;
        ui.m_nID = id;
        ui.DoUpdate(this, m_bAutoMenuEnable);
        action->setEnabled(ui.m_bEnabled);
        action->setCheckable(ui.m_nCheck != 0 || action->isCheckable());
        action->setChecked(ui.m_nCheck != 0);
        if (ui.m_bTextChanged)
            action->setText(AfxTextToQt(ui.m_strText));
    }
    for (CControlBar* bar : m_bars)
        bar->OnUpdateCmdUI(this, m_bAutoMenuEnable);
}

void CFrameWnd::UpdateRecentFileItems(QMenu* menu)
{
    const auto isRecent = [](const QAction* a) {
        const unsigned id = a->data().toUInt();
        return !a->isSeparator() && !a->menu() && id >= ID_FILE_MRU_FILE1 && id <= ID_FILE_MRU_FILE16;
    };
    const QList<QAction*> actions = menu->actions();
    int last = -1;
    for (int i = 0; i < actions.size(); ++i)
        if (isRecent(actions[i]))
            last = i;
    if (last < 0)
        return;
    QAction* before = last + 1 < actions.size() ? actions[last + 1] : nullptr;
    QAction* placeholder = GetCommandAction(ID_FILE_MRU_FILE1);
    for (QAction* a : actions)
        if (isRecent(a)) {
            menu->removeAction(a);
            if (a != placeholder)
                a->deleteLater();
        }
    const CWinApp* app = AfxGetApp();
    const CRecentFileList* list = app ? app->GetRecentFileList() : nullptr;
    // An empty list shows its placeholder, which the update pass disables.
    if (!list || list->GetCount() == 0) {
        menu->insertAction(before, placeholder);
        return;
    }
    for (int i = 0; i < list->GetCount(); ++i) {
        const unsigned id = ID_FILE_MRU_FILE1 + static_cast<unsigned>(i);
        auto* a = new QAction(AfxTextToQt(list->GetMenuText(i)), menu);
        a->setData(id);
        a->setStatusTip(placeholder->statusTip());
        QObject::connect(a, &QAction::triggered, m_hWnd, [this, id] { ExecuteCommand(id); });
        menu->insertAction(before, a);
    }
}

void CFrameWnd::UpdateMenu(QMenu* menu)
{
    UpdateRecentFileItems(menu);
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || a->menu())
            continue;
        const unsigned id = a->data().toUInt();
        CCmdUI ui;
        ui.m_nID = id;
        ui.DoUpdate(this, m_bAutoMenuEnable);
        a->setEnabled(ui.m_bEnabled);
        a->setCheckable(ui.m_nCheck != 0 || a->isCheckable());
        a->setChecked(ui.m_nCheck != 0);
        if (ui.m_bTextChanged)
            a->setText(AfxTextToQt(ui.m_strText));
    }
}

// ---- menus and accelerators -----------------------------------------------------------------------

void CFrameWnd::OnBuildMenu(QMenu* menu)
{
    QObject::connect(menu, &QMenu::aboutToShow, menu, [this, menu] { UpdateMenu(menu); });
}

bool CFrameWnd::SetMenuResource(int menuId)
{
    const std::vector<MenuItemDef>* def = AfxFindMenu(menuId);
    if (!def || !m_hWnd)
        return false;
    QMenuBar* bar = GetMainWindow()->menuBar();
    bar->clear();
    for (QPointer<QMenu>& old : m_topMenus)
        if (old)
            old->deleteLater();   // it may be the menu whose command is running
    m_topMenus.clear();
    std::set<unsigned> placed;
    // Popups are made anew; the actions of the commands stay the frame's.
    std::function<void(QMenu*, const std::vector<MenuItemDef>&)> fill = [&](QMenu* menu, const std::vector<MenuItemDef>& items) {
        for (const MenuItemDef& item : items) {
            if (item.IsSeparator()) {
                menu->addSeparator();
            } else if (item.IsPopup()) {
                QMenu* sub = menu->addMenu(AfxTextToQt(item.text));
                OnBuildMenu(sub);
                fill(sub, item.items);
            } else if (placed.count(item.id)) {
                // A command listed twice in one menu: the second item has its own text.
                auto* alias = new QAction(AfxTextToQt(item.text), menu);
                alias->setData(item.id);
                const unsigned id = item.id;
                QObject::connect(alias, &QAction::triggered, menu, [this, id] { ExecuteCommand(id); });
                menu->addAction(alias);
            } else {
                QAction* a = GetCommandAction(item.id);
                const QString iconText = a->iconText();
                a->setText(AfxTextToQt(item.text));
                a->setIconText(iconText);
                menu->addAction(a);
                placed.insert(item.id);
            }
        }
    };
    for (const MenuItemDef& top : *def) {
        if (top.IsPopup()) {
            QMenu* menu = bar->addMenu(AfxTextToQt(top.text));
            m_topMenus.emplace_back(menu);
            OnBuildMenu(menu);
            fill(menu, top.items);
        } else if (!top.IsSeparator()) {
            QAction* a = GetCommandAction(top.id);
            a->setText(AfxTextToQt(top.text));
            bar->addAction(a);
        }
    }
    m_nMenuId = menuId;
    return true;
}

bool CFrameWnd::LoadAccelTable(int accelId)
{
    const std::vector<AccelDef>* def = AfxFindAccelerators(accelId);
    if (!def || !m_hWnd)
        return false;   // the old table stays
    // Disconnected and switched off, deleted later: the shortcut may be the one whose signal runs
    // now, and a live one would make its key ambiguous with the new table's.
    for (QShortcut* s : m_shortcuts) {
        QObject::disconnect(s, &QShortcut::activated, nullptr, nullptr);
        s->setEnabled(false);
        s->deleteLater();
    }
    m_shortcuts.clear();
    m_accels.clear();
    for (const AccelDef& a : *def) {
        // Application-wide, so the keys also work in floating bars and modeless sheets.
        auto* s = new QShortcut(QKeySequence(AfxTextToQt(a.key)), m_hWnd, nullptr, nullptr, Qt::ApplicationShortcut);
        const unsigned id = a.id;
        QObject::connect(s, &QShortcut::activated, m_hWnd, [this, id] { ExecuteCommand(id); });
        m_shortcuts.push_back(s);
        m_accels.emplace_back(a.key, a.id);
    }
    // The child windows give up their own keys that this table holds.
    for (QMdiSubWindow* sub : m_hWnd->findChildren<QMdiSubWindow*>())
        if (auto* child = dynamic_cast<MDIChildWindow*>(sub))
            child->GiveWayTo(m_accels);
    return true;
}

QMenu* CFrameWnd::TrackPopupMenu(int menuId, int x, int y)
{
    const std::vector<MenuItemDef>* def = AfxFindMenu(menuId);
    if (!def || def->empty() || !def->front().IsPopup() || !m_hWnd)
        return nullptr;
    auto* popup = new QMenu(m_hWnd);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    // Items of their own: the popup's texts differ from the main menus' ones of the same commands.
    std::function<void(QMenu*, const std::vector<MenuItemDef>&)> fill = [&](QMenu* menu, const std::vector<MenuItemDef>& items) {
        OnBuildMenu(menu);
        for (const MenuItemDef& item : items) {
            if (item.IsSeparator()) {
                menu->addSeparator();
            } else if (item.IsPopup()) {
                fill(menu->addMenu(AfxTextToQt(item.text)), item.items);
            } else {
                auto* a = new QAction(AfxTextToQt(item.text), menu);
                a->setData(item.id);
                const unsigned id = item.id;
                // Queued: the command may open a dialog or close the window the popup belongs to.
                QObject::connect(a, &QAction::triggered, m_hWnd, [this, id] { ExecuteCommand(id); }, Qt::QueuedConnection);
                menu->addAction(a);
            }
        }
    };
    fill(popup, def->front().items);
    popup->popup(QPoint(x, y));
    return popup;
}

std::vector<std::pair<CString, unsigned>> CFrameWnd::GetAccelerators() const { return m_accels; }

bool CFrameWnd::TranslateAccelerator(const char* key)
{
    const QKeySequence wanted(QString::fromUtf8(key));
    for (const auto& [k, id] : m_accels)
        if (QKeySequence(AfxTextToQt(k)) == wanted)
            return ExecuteCommand(id);
    return false;
}

void CFrameWnd::SetMessageText(const char* text)
{
    if (CStatusBar* bar = GetStatusBar())
        bar->SetPaneText(0, text);
}

// ---- control bars -------------------------------------------------------------------------------

void CFrameWnd::AddControlBar(CControlBar* bar)
{
    if (std::find(m_bars.begin(), m_bars.end(), bar) == m_bars.end())
        m_bars.push_back(bar);
}

void CFrameWnd::RemoveControlBar(CControlBar* bar) { m_bars.erase(std::remove(m_bars.begin(), m_bars.end(), bar), m_bars.end()); }

CControlBar* CFrameWnd::GetControlBar(int barId) const
{
    for (CControlBar* bar : m_bars)
        if (bar->GetBarID() == barId)
            return bar;
    return nullptr;
}

void CFrameWnd::DockControlBar(CControlBar* bar, unsigned dockBarId, const CRect* rect)
{
    QDockWidget* dock = bar ? bar->GetDockWidget() : nullptr;
    if (!dock || !m_hWnd)
        return;
    const Qt::DockWidgetArea area = areaOf(dockBarId);
    // The area is rebuilt row by row (bars whose tops lie within half a bar of each other share
    // a row), each row in the order of the bars' left edges, the new bar at its stored place.
    struct Placed {
        int top;
        int left;
        QDockWidget* dock;
    };
    std::vector<Placed> placed;
    for (CControlBar* other : m_bars) {
        QDockWidget* d = other->GetDockWidget();
        if (!d || d == dock || d->isFloating() || GetMainWindow()->dockWidgetArea(d) != area)
            continue;
        const CRect r = other->GetBarRect();
        placed.push_back({r.top, r.left, d});
    }
    const bool wasVisible = !dock->isHidden();
    dock->setFloating(false);
    if (rect) {
        placed.push_back({rect->top, rect->left, dock});
    } else {
        // Without a place: at the end of the first row.
        int top = 0, left = 0;
        for (const Placed& p : placed)
            if (placed.front().top == p.top)
                left = std::max(left, p.left + 1), top = p.top;
        placed.push_back({top, left, dock});
    }
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.top < b.top; });
    std::vector<std::vector<Placed>> rows;
    for (const Placed& p : placed) {
        const int tolerance = std::max(8, p.dock->sizeHint().height() / 2);
        if (rows.empty() || p.top - rows.back().front().top > tolerance)
            rows.emplace_back();
        rows.back().push_back(p);
    }
    for (auto& row : rows) {
        std::stable_sort(row.begin(), row.end(), [](const Placed& a, const Placed& b) { return a.left < b.left; });
        QDockWidget* previous = nullptr;
        for (const Placed& p : row) {
            QDockWidget* d = p.dock;
            const bool hidden = d->isHidden();
            // A docked bar keeps its own width, so its place in the row does not depend on the
            // frame's width; but it never widens the frame (a narrow frame shows less of it, and
            // an explicit minimum keeps the layouts from taking its whole width as the least).
            if (QWidget* content = d->widget()) {
                content->ensurePolished();
                const int width = content->sizeHint().width() + 8;
                d->setMinimumWidth(1);
                d->setMaximumWidth(width);
            }
            if (!previous)
                GetMainWindow()->addDockWidget(area, d, Qt::Vertical);   // a new row
            else
                GetMainWindow()->splitDockWidget(previous, d, Qt::Horizontal);
            d->setHidden(d == dock ? !wasVisible : hidden);
            previous = d;
        }
    }
}

void CFrameWnd::FloatControlBar(CControlBar* bar, CPoint point, unsigned)
{
    QDockWidget* dock = bar ? bar->GetDockWidget() : nullptr;
    if (!dock)
        return;
    const bool hidden = dock->isHidden();
    dock->setMinimumWidth(0);
    dock->setMaximumWidth(QWIDGETSIZE_MAX);
    dock->setFloating(true);
    dock->adjustSize();
    dock->move(point.x, point.y);
    dock->setHidden(hidden);
}

void CFrameWnd::ShowControlBar(CControlBar* bar, bool show, bool)
{
    if (bar && bar->GetDockWidget())
        bar->GetDockWidget()->setVisible(show);
}

void CFrameWnd::RecalcLayout()
{
    if (m_hWnd && m_hWnd->layout())
        m_hWnd->layout()->activate();
}

void CFrameWnd::GetDockState(CDockState& state) const
{
    state.Clear();
    // Docked bars count their place in their row from the left.
    // Rows are told apart by their tops; places count from the left within a row.
    std::map<std::pair<unsigned, int>, std::vector<std::pair<int, CControlBar*>>> rows;
    std::map<unsigned, std::vector<int>> tops;
    for (CControlBar* bar : m_bars)
        if (!bar->IsFloating())
            tops[bar->GetDockBarID()].push_back(bar->GetBarRect().top);
    for (auto& [id, list] : tops) {
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
    }
    std::map<CControlBar*, int> position, rowOf;
    for (CControlBar* bar : m_bars) {
        if (bar->IsFloating())
            continue;
        const auto& list = tops[bar->GetDockBarID()];
        const int row = static_cast<int>(std::lower_bound(list.begin(), list.end(), bar->GetBarRect().top) - list.begin());
        rowOf[bar] = row;
        rows[{bar->GetDockBarID(), row}].emplace_back(bar->GetBarRect().left, bar);
    }
    for (auto& [key, row] : rows) {
        std::stable_sort(row.begin(), row.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < row.size(); ++i)
            position[row[i].second] = static_cast<int>(i);
    }
    for (CControlBar* bar : m_bars) {
        CControlBarInfo info;
        info.nBarID = static_cast<unsigned>(bar->GetBarID());
        info.bVisible = bar->IsBarVisible();
        info.bFloating = bar->IsFloating();
        const CRect r = bar->GetBarRect();
        info.x = r.left;
        info.y = r.top;
        info.nDockBarID = bar->GetDockBarID();
        info.nPosition = info.bFloating ? 0 : position[bar];
        info.nRow = info.bFloating ? 0 : rowOf[bar];
        state.m_arrBarInfo.push_back(info);
    }
}

void CFrameWnd::SetDockState(const CDockState& state)
{
    std::vector<CControlBarInfo> docked;
    for (const CControlBarInfo& info : state.m_arrBarInfo) {
        CControlBar* bar = GetControlBar(static_cast<int>(info.nBarID));
        if (!bar)
            continue;
        if (info.bFloating)
            FloatControlBar(bar, CPoint{info.x, info.y});
        else
            docked.push_back(info);
        ShowControlBar(bar, info.bVisible, true);
    }
    std::stable_sort(docked.begin(), docked.end(), [](const CControlBarInfo& a, const CControlBarInfo& b) {
        return a.nRow != b.nRow ? a.nRow < b.nRow : a.nPosition < b.nPosition;
    });
    for (const CControlBarInfo& info : docked) {
        CControlBar* bar = GetControlBar(static_cast<int>(info.nBarID));
        // Rows far apart, places in order: the row rebuild puts the bar where it was.
        const CRect place(info.nPosition, info.nRow * 10000, info.nPosition + 1, info.nRow * 10000 + 1);
        DockControlBar(bar, info.nDockBarID, &place);
    }
    RecalcLayout();
}

CRect CFrameWnd::GetClientAreaRect() const
{
    if (!m_hWnd)
        return {};
    QWidget* central = GetMainWindow()->centralWidget();
    if (!central)
        return CRect(0, 0, m_hWnd->width(), m_hWnd->height());
    const QRect g = central->geometry();
    return CRect(g.left(), g.top(), g.left() + g.width(), g.top() + g.height());
}

LRESULT CFrameWnd::DefWindowProc(unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE)
        if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this && !app->SaveAllModified())
            return 0;
    return CWnd::DefWindowProc(message, wParam, lParam);
}

bool CFrameWnd::DestroyWindow()
{
    const bool mainWindow = AfxGetApp() && AfxGetApp()->m_pMainWnd == this;
    // The window may outlive this object until the event loop deletes it: nothing of it may call
    // back here any more (the idle timer, shortcuts and actions hold this frame).
    if (m_idleTimer) {
        m_idleTimer->stop();
        QObject::disconnect(m_idleTimer, nullptr, nullptr, nullptr);
    }
    // Disconnected, not deleted: the shortcut or action may be the one whose signal runs now.
    for (QShortcut* s : m_shortcuts)
        QObject::disconnect(s, &QShortcut::activated, nullptr, nullptr);
    for (auto& [id, action] : m_actions)
        QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
    m_actions.clear();
    m_shortcuts.clear();
    m_idleTimer = nullptr;
    const bool result = CWnd::DestroyWindow();
    if (mainWindow) {
        AfxGetApp()->m_pMainWnd = nullptr;
        // The program ends with its main window. Qt turns quit() into a close request to every
        // top-level window still shown and gives up when one refuses (a dialog answers its close
        // box with its own Cancel), which left the program running with no main window: what is
        // still shown is hidden first, as the program goes anyway.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->hide();
        QCoreApplication::quit();
    }
    return result;
}
