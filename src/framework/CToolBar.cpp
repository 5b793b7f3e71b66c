/*
 * Builds a fixed, icon-only QToolBar, has CControlBar::CreateBar place it in the frame, and fills
 * it from a toolbar resource with the frame's own command actions, in the resource's order.
 * LoadToolBar returns false until CreateEx has succeeded and m_pToolBar and m_pFrame are set.
 * GetButtonIds and ReplaceButton read each button's command id back from its action's data, with 0
 * marking separators and placed widgets.
 */
#include "framework/CToolBar.h"

#include <QAction>
#include <QDockWidget>
#include <QFile>
#include <QPixmap>
#include <QToolBar>

#include "framework/AfxFrameResources.h"
#include "framework/CFrameWnd.h"
#include "platform/AppFolders.h"

CToolBar::CToolBar() = default;

// Detach clears m_hWnd, so CWnd's destructor does not delete the toolbar that Attach marked as
// owned.
CToolBar::~CToolBar()
{
    // The dock widget owns the toolbar; CControlBar deletes the dock.
    Detach();
}

bool CToolBar::CreateEx(CFrameWnd* frame, unsigned, int barId)
{
    // A second CreateEx fails instead of making another bar.
    if (m_pToolBar)
        return false;
    m_pToolBar = new QToolBar();
    m_pToolBar->setMovable(false);
    m_pToolBar->setFloatable(false);
    m_pToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_pToolBar->setIconSize(QSize(kIconSize, kIconSize));
    // The object name carries the bar id, which is where CWnd::GetDlgCtrlID reads a control's id
    // from.
    m_pToolBar->setObjectName(QString::number(barId));
    // On failure the toolbar was never attached, so it is deleted here and m_pToolBar is reset,
    // which lets a later CreateEx try again.
    if (!CreateBar(frame, barId, m_pToolBar)) {
        delete m_pToolBar;
        m_pToolBar = nullptr;
        return false;
    }
    Attach(m_pToolBar);
    return true;
}

void CToolBar::UseIconTheme(const QString& theme)
{
    QIcon::setThemeSearchPaths({QStringLiteral("/usr/share/icons")});
    QIcon::setThemeName(theme);
}

QIcon CToolBar::ButtonIcon(unsigned id)
{
    const QString name = QString::fromUtf8(AfxFindButtonIcon(id).c_str());
    // An empty name means no icon is registered for the command.
    if (name.isEmpty())
        return QIcon();
    const QString own = QString::fromStdString(AppFolders::resourceDir()) + "/icons/" + name + ".svg";
    // A file in the resource folder wins over the theme: name N looks for
    // <resourceDir>/icons/N.svg first.
    if (QFile::exists(own)) {
        QIcon icon(own);
        // An unreadable file (no SVG support, broken file) draws nothing; say so by a null icon.
        if (!icon.pixmap(kIconSize, kIconSize).isNull())
            return icon;
        return QIcon();
    }
    return QIcon::fromTheme(name);
}

bool CToolBar::LoadToolBar(int resourceId)
{
    const ToolbarDef* def = AfxFindToolbar(resourceId);
    if (!def || !m_pToolBar || !m_pFrame)
        return false;
    // Earlier buttons are removed, so loading twice does not duplicate them.
    m_pToolBar->clear();
    for (unsigned id : def->buttons) {
        if (id == 0)
            m_pToolBar->addSeparator();
        else {
            QAction* a = m_pFrame->GetCommandAction(id);
            // Only an action without an icon gets one, so an icon already set on the shared action
            // is kept.
            if (a->icon().isNull())
                a->setIcon(ButtonIcon(id));
            m_pToolBar->addAction(a);
        }
    }
    return true;
}

std::vector<unsigned> CToolBar::GetButtonIds() const
{
    std::vector<unsigned> ids;
    if (!m_pToolBar)
        return ids;
    for (QAction* a : m_pToolBar->actions())
        ids.push_back(a->isSeparator() ? 0u : a->data().toUInt());
    return ids;
}

bool CToolBar::ReplaceButton(unsigned id, QWidget* widget, int width)
{
    if (!m_pToolBar)
        return false;
    for (QAction* a : m_pToolBar->actions()) {
        if (!a->isSeparator() && a->data().toUInt() == id) {
            widget->setFixedWidth(width);
            // The widget takes the button's place before the action is removed, so it lands at the
            // same position.
            QAction* placed = m_pToolBar->insertWidget(a, widget);
            // Data 0 makes GetButtonIds report the widget as 0 and keeps later ReplaceButton calls
            // from matching it.
            placed->setData(0u);
            m_pToolBar->removeAction(a);
            return true;
        }
    }
    return false;
}

void CToolBar::OnUpdateCmdUI(CCmdTarget*, bool)
{
    // The buttons are the frame's actions: the frame's update pass sets them.
}
