#include "framework/CToolBar.h"

#include <QAction>
#include <QDockWidget>
#include <QPainter>
#include <QPixmap>
#include <QToolBar>

#include "framework/AfxResources.h"

#include "framework/AfxFrameResources.h"
#include "framework/CFrameWnd.h"

CToolBar::CToolBar() = default;

CToolBar::~CToolBar()
{
    // The dock widget owns the toolbar; CControlBar deletes the dock.
    Detach();
}

bool CToolBar::CreateEx(CFrameWnd* frame, unsigned, int barId)
{
    if (m_pToolBar)
        return false;
    m_pToolBar = new QToolBar();
    m_pToolBar->setMovable(false);
    m_pToolBar->setFloatable(false);
    m_pToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_pToolBar->setIconSize(QSize(24, 24));
    m_pToolBar->setObjectName(QString::number(barId));
    if (!CreateBar(frame, barId, m_pToolBar)) {
        delete m_pToolBar;
        m_pToolBar = nullptr;
        return false;
    }
    Attach(m_pToolBar);
    return true;
}

namespace {
// A button's picture: the icon of its command id from the resources, or its short tip's first
// letters in a small frame, so every bar stays compact.
QIcon buttonIcon(unsigned id, const QString& tip)
{
    const QImage image = AfxLoadIconImage(static_cast<int>(id), 20, 20);
    if (!image.isNull())
        return QIcon(QPixmap::fromImage(image));
    QString letters;
    for (const QString& word : tip.split(' ', Qt::SkipEmptyParts)) {
        if (word[0].isLetterOrNumber())
            letters += word[0];
        if (letters.size() == 2)
            break;
    }
    if (letters.isEmpty())
        letters = tip.left(2);
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(60, 90, 140));
    p.setBrush(QColor(228, 236, 248));
    p.drawRoundedRect(QRectF(1.5, 1.5, 21, 21), 4, 4);
    QFont f = p.font();
    f.setPixelSize(letters.size() > 1 ? 10 : 12);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(30, 50, 90));
    p.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, letters);
    return QIcon(pm);
}
}  // namespace

bool CToolBar::LoadToolBar(int resourceId)
{
    const ToolbarDef* def = AfxFindToolbar(resourceId);
    if (!def || !m_pToolBar || !m_pFrame)
        return false;
    m_pToolBar->clear();
    for (unsigned id : def->buttons) {
        if (id == 0)
            m_pToolBar->addSeparator();
        else {
            QAction* a = m_pFrame->GetCommandAction(id);
            if (a->icon().isNull())
                a->setIcon(buttonIcon(id, a->iconText()));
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
            QAction* placed = m_pToolBar->insertWidget(a, widget);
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
