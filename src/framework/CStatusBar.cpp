/*
 * Builds a status bar into a frame's main window and keeps one QLabel per pane, indexed in the
 * order the indicators were given. Pane 0 is the stretching message area; the rest sit at the
 * right as permanent widgets. Text goes in through the framework's text conversion, and the
 * original bytes are kept in a property so GetPaneText can rebuild the text from them.
 */
#include "framework/CStatusBar.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

#include "framework/AfxText.h"
#include "framework/CFrameWnd.h"

CStatusBar::CStatusBar() = default;

CStatusBar::~CStatusBar()
{
    Detach();   // the frame's window owns the status bar
}

bool CStatusBar::Create(CFrameWnd* frame, int id)
{
    // Fails without a main window, or when the bar already exists.
    if (!frame || !frame->GetMainWindow() || m_hWnd)
        return false;
    auto* bar = new QStatusBar();
    bar->setObjectName(QString::number(id));
    // setStatusBar hands the bar to the main window, which owns it from then on.
    frame->GetMainWindow()->setStatusBar(bar);
    Attach(bar);
    return true;
}

bool CStatusBar::SetIndicators(const unsigned* ids, int count)
{
    auto* bar = static_cast<QStatusBar*>(m_hWnd);
    if (!bar || count <= 0)
        return false;
    // Calling again replaces every pane: the old labels are deleted first.
    for (Pane& p : m_panes)
        delete p.label;
    m_panes.clear();
    for (int i = 0; i < count; ++i) {
        auto* label = new QLabel(bar);
        label->setObjectName(QString("pane%1").arg(i));
        switch (ids[i]) {
        case ID_INDICATOR_CAPS:
            label->setText("CAP");
            break;
        case ID_INDICATOR_NUM:
            label->setText("NUM");
            break;
        case ID_INDICATOR_SCRL:
            label->setText("SCRL");
            break;
        default:
            break;
        }
        // Only ID_SEPARATOR panes stay enabled, whatever their position.
        if (ids[i] != ID_SEPARATOR)
            label->setEnabled(false);   // no key state to show on every platform: drawn greyed
        if (i == 0) {
            // The message pane takes the room the indicators leave, never more: a long line
            // (a warning, a path) is cut at the window's edge instead of widening the window
            // past the screen; its tooltip keeps it whole.
            label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            label->setMinimumWidth(0);
            bar->addWidget(label, 1);
        } else {
            bar->addPermanentWidget(label);
        }
        m_panes.push_back({ids[i], label});
    }
    return true;
}

void CStatusBar::SetPaneInfo(int index, unsigned id, unsigned style, int width)
{
    if (index < 0 || index >= GetCount())
        return;
    m_panes[index].id = id;
    QLabel* label = m_panes[index].label;
    label->setFrameShape((style & SBPS_NOBORDERS) ? QFrame::NoFrame : QFrame::Panel);
    // A stretch pane keeps its width free; every other pane gets exactly the given width.
    if (!(style & SBPS_STRETCH))
        label->setFixedWidth(width);
}

bool CStatusBar::SetPaneText(int index, const char* text)
{
    if (index < 0 || index >= GetCount())
        return false;
    QLabel* label = m_panes[index].label;
    label->setText(AfxTextToQt(text));
    label->setProperty(kAfxTextBytesProperty, AfxTextBytes(text));
    // Only the message pane, which is cut at the window's edge, copies its text to the tooltip.
    if (index == 0)
        label->setToolTip(label->text());
    return true;
}

CString CStatusBar::GetPaneText(int index) const
{
    if (index < 0 || index >= GetCount())
        return {};
    const QLabel* label = m_panes[index].label;
    return AfxTextFromQt(label->text(), label->property(kAfxTextBytesProperty).toByteArray());
}

unsigned CStatusBar::GetItemID(int index) const
{
    return index >= 0 && index < GetCount() ? m_panes[index].id : 0;
}

int CStatusBar::GetPaneWidth(int index) const
{
    return index >= 0 && index < GetCount() ? m_panes[index].label->width() : 0;
}

int CStatusBar::GetTextWidth(int index, const char* text) const
{
    if (index < 0 || index >= GetCount())
        return 0;
    const QLabel* label = m_panes[static_cast<size_t>(index)].label;
    const QMargins m = label->contentsMargins();
    // The text's advance plus the label's contents margins, its margin and frame on both sides,
    // and 4 more pixels: 80 pixels of text with 1-pixel frames and no margins gives 80+2+4=86.
    return label->fontMetrics().horizontalAdvance(AfxTextToQt(text)) + m.left() + m.right() +
           2 * label->margin() + 2 * label->frameWidth() + 4;
}
