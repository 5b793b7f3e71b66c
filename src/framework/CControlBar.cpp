#include "framework/CControlBar.h"

#include <QDockWidget>
#include <QLayout>
#include <QMainWindow>

#include "framework/AfxText.h"
#include "framework/CFrameWnd.h"

CControlBar::CControlBar() = default;

CControlBar::~CControlBar()
{
    if (m_pFrame)
        m_pFrame->RemoveControlBar(this);
    delete m_pDock.data();
}

bool CControlBar::CreateBar(CFrameWnd* frame, int barId, QWidget* content)
{
    if (!frame || !frame->GetMainWindow() || m_pDock)
        return false;
    m_pFrame = frame;
    m_nBarID = barId;
    m_pDock = new QDockWidget(frame->GetMainWindow());
    m_pDock->setObjectName(QString::number(barId));
    m_pDock->setWidget(content);
    m_pDock->setAllowedAreas(Qt::NoDockWidgetArea);
    m_pDock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                         QDockWidget::DockWidgetFloatable);
    // Every bar starts docked at the top and hidden; the frame floats or docks it from there.
    frame->GetMainWindow()->addDockWidget(Qt::TopDockWidgetArea, m_pDock, Qt::Horizontal);
    m_pDock->hide();
    frame->AddControlBar(this);
    return true;
}

void CControlBar::SetBarTitle(const char* title)
{
    if (m_pDock) {
        m_pDock->setWindowTitle(AfxTextToQt(title));
        m_pDock->setProperty(kAfxTextBytesProperty, AfxTextBytes(title));
    }
}

CString CControlBar::GetBarTitle() const
{
    return m_pDock ? AfxTextFromQt(m_pDock->windowTitle(), m_pDock->property(kAfxTextBytesProperty).toByteArray()) : CString();
}

void CControlBar::EnableDocking(unsigned dockStyle)
{
    m_dwDockStyle = dockStyle;
    if (!m_pDock)
        return;
    Qt::DockWidgetAreas areas = Qt::NoDockWidgetArea;
    if (dockStyle & CBRS_ALIGN_TOP)
        areas |= Qt::TopDockWidgetArea;
    if (dockStyle & CBRS_ALIGN_BOTTOM)
        areas |= Qt::BottomDockWidgetArea;
    if (dockStyle & CBRS_ALIGN_LEFT)
        areas |= Qt::LeftDockWidgetArea;
    if (dockStyle & CBRS_ALIGN_RIGHT)
        areas |= Qt::RightDockWidgetArea;
    m_pDock->setAllowedAreas(areas);
}

bool CControlBar::IsFloating() const { return m_pDock && m_pDock->isFloating(); }

bool CControlBar::IsBarVisible() const { return m_pDock && !m_pDock->isHidden(); }

CRect CControlBar::GetBarRect() const
{
    if (!m_pDock)
        return {};
    const QPoint topLeft = m_pDock->isFloating() ? m_pDock->frameGeometry().topLeft() : m_pDock->mapToGlobal(QPoint(0, 0));
    const QSize size = m_pDock->isFloating() ? m_pDock->frameGeometry().size() : m_pDock->size();
    return CRect(topLeft.x(), topLeft.y(), topLeft.x() + size.width(), topLeft.y() + size.height());
}

void CControlBar::FitToContents()
{
    QWidget* content = m_pDock ? m_pDock->widget() : nullptr;
    if (!content)
        return;
    // Controls shown or hidden a moment ago leave the layouts' cached sizes until the event
    // loop gets to them: they are measured afresh now.
    for (QLayout* layout : content->findChildren<QLayout*>())
        layout->invalidate();
    if (QLayout* layout = content->layout())
        layout->invalidate();
    if (m_pDock->isFloating()) {
        m_pDock->setMinimumWidth(0);
        m_pDock->setMaximumWidth(QWIDGETSIZE_MAX);
        m_pDock->adjustSize();
        return;
    }
    // The same width a docked bar is given when it docks, at most: a bar never widens the main
    // window (a narrow window shows less of it, as of any toolbar).
    const int width = content->sizeHint().width() + 8;
    // (An explicit minimum: without one the layouts take the contents' whole width as the least.)
    m_pDock->setMinimumWidth(1);
    m_pDock->setMaximumWidth(width);
}

unsigned CControlBar::GetDockBarID() const
{
    if (!m_pDock || !m_pFrame || m_pDock->isFloating())
        return AFX_IDW_DOCKBAR_FLOAT;
    switch (m_pFrame->GetMainWindow()->dockWidgetArea(m_pDock)) {
    case Qt::BottomDockWidgetArea:
        return AFX_IDW_DOCKBAR_BOTTOM;
    case Qt::LeftDockWidgetArea:
        return AFX_IDW_DOCKBAR_LEFT;
    case Qt::RightDockWidgetArea:
        return AFX_IDW_DOCKBAR_RIGHT;
    case Qt::TopDockWidgetArea:
        return AFX_IDW_DOCKBAR_TOP;
    default:
        return AFX_IDW_DOCKBAR_FLOAT;
    }
}

void CControlBar::OnUpdateCmdUI(CCmdTarget*, bool) {}
