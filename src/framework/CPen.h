/*
 * Holds a pen's style, width and colour as plain values for drawing calls to read; CreatePen only
 * stores them and always returns true, and a default pen is solid and one pixel wide.
 */
#pragma once
// A line style, width and colour for CDC::LineTo and Rectangle.
#include "framework/AfxConstants.h"
#include "framework/AfxTypes.h"

class CPen {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color) : style_(style), width_(width), color_(color) {}
    bool CreatePen(int style, int width, COLORREF color)
    {
        style_ = style;
        width_ = width;
        color_ = color;
        return true;
    }
    int GetStyle() const { return style_; }
    int GetWidth() const { return width_; }
    COLORREF GetColor() const { return color_; }

private:
    int style_ = PS_SOLID;
    int width_ = 1;
    COLORREF color_ = 0;
};
