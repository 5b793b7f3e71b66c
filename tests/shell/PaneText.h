#pragma once
// Whether a status bar's message pane shows the whole of its text: laid out as the pane wraps
// it, every line fits the pane's width, the lines fit its height, and the pane lies within the
// window it belongs to.
#include <QLabel>
#include <QString>
#include <QTextLayout>

inline bool paneShowsWholeText(const QLabel& pane)
{
    const QRect room = pane.contentsRect().adjusted(pane.margin(), pane.margin(), -pane.margin(), -pane.margin());
    const QWidget* window = pane.window();
    if (!window->rect().contains(QRect(pane.mapTo(window, QPoint(0, 0)), pane.size())))
        return false;
    QTextLayout layout(pane.text(), pane.font());
    QTextOption option;
    option.setWrapMode(pane.wordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
    layout.setTextOption(option);
    qreal height = 0;
    bool fits = true;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(room.width());
        height += line.height();
        fits = fits && line.naturalTextWidth() <= room.width() + 0.5;
    }
    layout.endLayout();
    return fits && height <= room.height() + 0.5;
}
