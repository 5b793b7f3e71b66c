/*
 * Draws for owner-drawn controls through a borrowed QPainter, converting COLORREF values to and
 * from QColor. The CDC keeps its own text colour, background colour, background mode, selected pen
 * and current position, and applies them only inside the call that draws. That call saves and
 * restores the painter, so the caller's painter state comes back unchanged. Every filled or framed
 * rectangle ends in FillSolidRect, and every outline in MoveTo and LineTo.
 */
#include "framework/CDC.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

#include "framework/AfxText.h"

namespace {

// The conversions keep only red, green and blue; the QColor built here is always opaque, and cr
// drops any alpha.
QColor qc(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
COLORREF cr(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

}  // namespace

// Each listed COLOR_ index maps to a role of the current application palette, read again on every
// call; any other index gets the Window colour.
COLORREF GetSysColor(int index)
{
    const QPalette p = QApplication::palette();
    switch (index) {
    case COLOR_WINDOW:
        return cr(p.color(QPalette::Base));
    case COLOR_WINDOWTEXT:
        return cr(p.color(QPalette::Text));
    case COLOR_BTNFACE:
        return cr(p.color(QPalette::Button));
    case COLOR_BTNSHADOW:
        return cr(p.color(QPalette::Mid));
    case COLOR_GRAYTEXT:
        return cr(p.color(QPalette::Disabled, QPalette::Text));
    case COLOR_BTNTEXT:
        return cr(p.color(QPalette::ButtonText));
    case COLOR_BTNHIGHLIGHT:
        return cr(p.color(QPalette::Light));
    case COLOR_3DDKSHADOW:
        return cr(p.color(QPalette::Shadow));
    case COLOR_3DLIGHT:
        return cr(p.color(QPalette::Midlight));
    default:
        return cr(p.color(QPalette::Window));
    }
}

CDC::CDC(QPainter* painter) : painter_(painter) {}

// The setters only record a value, which DrawText applies later; they return the previous value so
// a caller can put it back.
COLORREF CDC::SetTextColor(COLORREF color)
{
    const COLORREF old = textColor_;
    textColor_ = color;
    return old;
}

COLORREF CDC::SetBkColor(COLORREF color)
{
    const COLORREF old = bkColor_;
    bkColor_ = color;
    return old;
}

int CDC::SetBkMode(int mode)
{
    const int old = bkMode_;
    bkMode_ = mode;
    return old;
}

// Right and bottom are exclusive, so CRect(2,3,5,4) fills the three pixels x=2..4 on row 3; an
// empty rectangle draws nothing.
void CDC::FillSolidRect(const CRect& r, COLORREF color)
{
    if (!r.IsRectEmpty())
        painter_->fillRect(QRect(r.left, r.top, r.Width(), r.Height()), qc(color));
}

// Width and height become exclusive edges: (2,3,4,1) is CRect(2,3,6,4).
void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) { FillSolidRect(CRect(x, y, x + cx, y + cy), color); }

// A null or invalid brush draws nothing; a valid one counts only by its colour.
void CDC::FillRect(const CRect& r, const CBrush* brush)
{
    if (brush && brush->IsValid())
        FillSolidRect(r, brush->GetColor());
}

// Four one-pixel strips along the inner edge: a 10x5 rectangle at 0,0 gets rows 0 and 4 and
// columns 0 and 9.
void CDC::FrameRect(const CRect& r, const CBrush* brush)
{
    if (!brush || !brush->IsValid() || r.IsRectEmpty())
        return;
    const COLORREF c = brush->GetColor();
    FillSolidRect(r.left, r.top, r.Width(), 1, c);
    FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, c);
    FillSolidRect(r.left, r.top, 1, r.Height(), c);
    FillSolidRect(r.right - 1, r.top, 1, r.Height(), c);
}

// The top and left strips stop one pixel short, so the top-right and bottom-left corners take the
// bottom-right colour; for 4x3 at 0,0 the top covers x=0..2 and the right column x=3 covers
// y=0..2.
void CDC::Draw3dRect(const CRect& r, COLORREF topLeft, COLORREF bottomRight)
{
    const int x = r.left, y = r.top, cx = r.Width(), cy = r.Height();
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    FillSolidRect(x + cx - 1, y, 1, cy, bottomRight);
    FillSolidRect(x, y + cy - 1, cx, 1, bottomRight);
}

void CDC::DrawFocusRect(const CRect& r)
{
    painter_->save();
    QPen pen(QColor(0, 0, 0));
    pen.setStyle(Qt::DotLine);
    painter_->setPen(pen);
    painter_->setBrush(Qt::NoBrush);
    // Qt strokes a rectangle one pixel larger than its size, so the dotted outline ends on the
    // last pixel inside r.
    painter_->drawRect(QRect(r.left, r.top, r.Width() - 1, r.Height() - 1));
    painter_->restore();
}

// Only the pointer is kept, so the pen must outlive its selection; null falls back to the default
// pen.
CPen* CDC::SelectObject(CPen* pen)
{
    CPen* old = pen_;
    pen_ = pen;
    return old;
}

CPoint CDC::MoveTo(int x, int y)
{
    const CPoint old = pos_;
    pos_ = {x, y};
    return old;
}

bool CDC::LineTo(int x, int y)
{
    const CPen& pen = pen_ ? *pen_ : defaultPen_;
    // A null pen or a zero-length move draws nothing, but the position still moves to the end
    // point below.
    if (pen.GetStyle() != PS_NULL && (x != pos_.x || y != pos_.y)) {
        painter_->save();
        QPen qpen(qc(pen.GetColor()));
        qpen.setWidth(pen.GetWidth() < 1 ? 1 : pen.GetWidth());
        // Pen styles 0 to 4 index this table; any other style draws solid, and widths under 1 draw
        // as 1.
        static const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine};
        qpen.setStyle(pen.GetStyle() >= 0 && pen.GetStyle() < 5 ? styles[pen.GetStyle()] : Qt::SolidLine);
        qpen.setCapStyle(Qt::FlatCap);
        painter_->setPen(qpen);
        // The end point itself stays unpainted.
        const int dx = x > pos_.x ? -1 : (x < pos_.x ? 1 : 0);
        const int dy = y > pos_.y ? -1 : (y < pos_.y ? 1 : 0);
        // Only thin pens are shortened: MoveTo(0,0), LineTo(5,0) gives dx=-1 and paints x=0..4.
        // Wider pens run to the end point, with flat caps.
        if (pen.GetWidth() <= 1)
            painter_->drawLine(pos_.x, pos_.y, x + dx, y + dy);
        else
            painter_->drawLine(pos_.x, pos_.y, x, y);
        painter_->restore();
    }
    pos_ = {x, y};
    return true;
}

void CDC::Rectangle(const CRect& r)
{
    // Because each LineTo skips its end point, CRect(0,0,4,3) paints each of its 10 border pixels
    // exactly once, and the position ends back at the top-left.
    MoveTo(r.left, r.top);
    LineTo(r.right - 1, r.top);
    LineTo(r.right - 1, r.bottom - 1);
    LineTo(r.left, r.bottom - 1);
    LineTo(r.left, r.top);
}

int CDC::DrawText(const CString& text, CRect* rect, unsigned format)
{
    if (!rect)
        return 0;
    // Ampersands mark mnemonics unless DT_NOPREFIX is set. DT_CENTER wins over DT_RIGHT, and the
    // vertical options count only for single lines.
    int flags = Qt::TextShowMnemonic;
    if (format & DT_NOPREFIX)
        flags = 0;
    flags |= (format & DT_CENTER) ? Qt::AlignHCenter : ((format & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft);
    if (format & DT_SINGLELINE) {
        flags |= Qt::TextSingleLine;
        flags |= (format & DT_VCENTER) ? Qt::AlignVCenter : ((format & DT_BOTTOM) ? Qt::AlignBottom : Qt::AlignTop);
    } else {
        flags |= Qt::AlignTop;
        if (format & DT_WORDBREAK)
            flags |= Qt::TextWordWrap;
    }
    QString t = AfxTextToQt(text);
    const QRect qr(rect->left, rect->top, rect->Width(), rect->Height());
    // Measuring draws nothing. Without DT_WORDBREAK the box is 100000 wide, so text breaks only at
    // its own line breaks; left and top stay, and right and bottom take the measured size.
    if (format & DT_CALCRECT) {
        const QRect bound = painter_->boundingRect(
            QRect(rect->left, rect->top, (format & DT_WORDBREAK) ? rect->Width() : 100000, 100000), flags, t);
        rect->right = rect->left + bound.width();
        rect->bottom = rect->top + bound.height();
        return bound.height();
    }
    painter_->save();
    // Only opaque mode paints the background colour behind the glyphs.
    if (bkMode_ == OPAQUE) {
        painter_->setBackgroundMode(Qt::OpaqueMode);
        painter_->setBackground(qc(bkColor_));
    }
    painter_->setPen(qc(textColor_));
    QRect used;
    painter_->drawText(qr, flags, t, &used);
    painter_->restore();
    return used.height();
}

void CDC::DrawIcon(int x, int y, const QImage& icon, bool disabled)
{
    // A null image draws nothing; a disabled icon takes QIcon's Disabled rendering at the image's
    // own size.
    if (icon.isNull())
        return;
    if (!disabled) {
        painter_->drawImage(x, y, icon);
        return;
    }
    const QPixmap pm = QIcon(QPixmap::fromImage(icon)).pixmap(icon.size(), QIcon::Disabled);
    painter_->drawPixmap(x, y, pm);
}
