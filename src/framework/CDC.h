#pragma once
// Drawing for owner-drawn controls, over a Qt painter, with the handful of drawing calls the
// system's code makes. Rectangles exclude their right and bottom edges; lines exclude their end
// point.
#include <QImage>

#include "framework/AfxConstants.h"
#include "framework/AfxTypes.h"
#include "framework/CBrush.h"
#include "framework/CPen.h"
#include "framework/CRect.h"
#include "platform/CString.h"

class QPainter;

// The desktop's colours (COLOR_BTNFACE, ...), from the toolkit's palette.
COLORREF GetSysColor(int index);

class CDC {
public:
    explicit CDC(QPainter* painter);
    QPainter* GetPainter() const { return painter_; }

    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const { return textColor_; }
    COLORREF SetBkColor(COLORREF color);
    int SetBkMode(int mode);

    void FillSolidRect(const CRect& rect, COLORREF color);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    void FillRect(const CRect& rect, const CBrush* brush);
    void FrameRect(const CRect& rect, const CBrush* brush);
    void Draw3dRect(const CRect& rect, COLORREF topLeft, COLORREF bottomRight);
    void DrawFocusRect(const CRect& rect);

    CPen* SelectObject(CPen* pen);   // the pen selected before (null: the default black pen)
    CPoint MoveTo(int x, int y);
    bool LineTo(int x, int y);
    void Rectangle(const CRect& rect);   // outline with the pen, no fill

    // DT_* formats; with DT_CALCRECT only measures, widening or heightening the rectangle.
    // Returns the height of the text.
    int DrawText(const CString& text, CRect* rect, unsigned format);
    // An icon at its own size; disabled icons are drawn embossed (greyed).
    void DrawIcon(int x, int y, const QImage& icon, bool disabled = false);

private:
    QPainter* painter_;
    CPen* pen_ = nullptr;
    CPen defaultPen_{PS_SOLID, 1, 0};
    CPoint pos_;
    COLORREF textColor_ = 0;
    COLORREF bkColor_ = RGB(255, 255, 255);
    int bkMode_ = OPAQUE;
};
