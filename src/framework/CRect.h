/*
 * Stores four edges and derives size, centre and containment from them; every change is made in
 * place and nothing is normalised, so a right edge left of the left edge gives a negative width
 * and an empty rectangle.
 */
#pragma once
// A rectangle in pixels; right and bottom lie just outside it, as the system's drawing code
// counts them.
#include "framework/CPoint.h"
#include "framework/CSize.h"

struct CRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    CRect() = default;
    CRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
    // The size is added to the corner: point (2,3) with size 4 by 5 gives right 6 and bottom 8.
    CRect(CPoint topLeft, CSize size) : left(topLeft.x), top(topLeft.y), right(topLeft.x + size.cx), bottom(topLeft.y + size.cy) {}

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return {Width(), Height()}; }
    CPoint TopLeft() const { return {left, top}; }
    CPoint BottomRight() const { return {right, bottom}; }
    // Integer division rounds toward zero: left 0 and right 5 give centre x 2.
    CPoint CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }
    bool IsRectEmpty() const { return right <= left || bottom <= top; }
    // (0,0,10,5) contains (9,4) but not (10,4), because the far edges lie outside.
    bool PtInRect(CPoint p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }

    void SetRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
    void OffsetRect(int dx, int dy) { left += dx; right += dx; top += dy; bottom += dy; }
    void OffsetRect(CPoint p) { OffsetRect(p.x, p.y); }
    void DeflateRect(int dx, int dy) { left += dx; right -= dx; top += dy; bottom -= dy; }
    void DeflateRect(int d) { DeflateRect(d, d); }
    void InflateRect(int dx, int dy) { DeflateRect(-dx, -dy); }
    void InflateRect(int d) { DeflateRect(-d, -d); }

    friend bool operator==(const CRect& a, const CRect& b)
    {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
};
