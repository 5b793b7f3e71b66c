/*
 * Carries out the chart canvas's drawing calls on the given QPainter, turning packed colours and
 * style codes into Qt's. Text gets its colour only while drawn, and its box is recorded when a
 * list was given.
 */
#include "chart/ui/QPainterCanvas.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>

#include "framework/AfxText.h"

// Colours are packed 0x00BBGGRR, red in the low byte: 0x0000FF is pure red.
QColor QPainterCanvas::Color(int bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

Qt::PenStyle QPainterCanvas::PenStyle(int style)
{
    // Codes 1 to 5 pick a dash pattern or no pen; every other code, 0 included, draws solid.
    switch (style) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    case 5: return Qt::NoPen;
    default: return Qt::SolidLine;
    }
}

void QPainterCanvas::SetPen(int color, int width, int style)
{
    QPen pen(Color(color));
    // Widths below 1 are raised to 1.
    pen.setWidth(width < 1 ? 1 : width);
    pen.setStyle(PenStyle(style));
    painter_.setPen(pen);
}

void QPainterCanvas::Line(int x1, int y1, int x2, int y2) { painter_.drawLine(x1, y1, x2, y2); }

void QPainterCanvas::SetFont(const CString& family, int pointSize, int color)
{
    QFont font(QString::fromUtf8(family.c_str()));
    // A point size of 0 or less falls back to 8.
    font.setPointSize(pointSize > 0 ? pointSize : 8);
    painter_.setFont(font);
    textColor_ = Color(color);
}

void QPainterCanvas::TextOut(int x, int y, const CString& text, int align)
{
    const QString t = AfxTextToQt(text);
    const QFontMetrics metrics(painter_.font(), painter_.device());
    // y is the text's top: the baseline is put at y + ascent. Right alignment ends the text at x.
    const int left = align == AlignRight ? x - metrics.horizontalAdvance(t) : x;
    painter_.save();
    painter_.setPen(textColor_);
    painter_.drawText(left, y + metrics.ascent(), t);
    painter_.restore();
    if (texts_)
        texts_->emplace_back(left, y, metrics.horizontalAdvance(t), metrics.height());
}
