#pragma once
// The lines a message box's label shows, as its text lays out in the room the label has: each of
// the text's own lines on a new line, wrapped where the label wraps. A line is whole when it fits
// the label's width and lies within the label and the label within the box. What the tests of
// boxes read to tell a text the user sees from one cut at the box's edge.
#include <QLabel>
#include <QMessageBox>
#include <QString>
#include <QTextLayout>
#include <vector>

struct ShownLine {
    QString text;
    bool whole = false;
};

inline std::vector<ShownLine> shownLines(const QMessageBox& box)
{
    const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label)
        return {};
    const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    const bool labelInBox = box.rect().contains(QRect(label->mapTo(&box, QPoint(0, 0)), label->size()));
    std::vector<ShownLine> lines;
    qreal y = 0;
    for (const QString& paragraph : label->text().split('\n')) {
        QTextLayout layout(paragraph, label->font());
        QTextOption option;
        option.setWrapMode(label->wordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(room.width());
            y += line.height();
            const bool fits = line.naturalTextWidth() <= room.width() + 0.5 && y <= room.height() + 0.5;
            lines.push_back({paragraph.mid(line.textStart(), line.textLength()), fits && labelInBox});
        }
        layout.endLayout();
    }
    return lines;
}

// The characters the lines show, without the zero-width spaces the box may have wrapped at.
inline QString shownCharacters(const std::vector<ShownLine>& lines)
{
    QString all;
    for (const ShownLine& line : lines)
        all += line.text;
    all.remove(QChar(0x200B));
    return all;
}
