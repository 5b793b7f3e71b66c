#pragma once
// Pixel drawing on a chart after it was drawn (the after-draw event's canvas).
#include "platform/CString.h"

class ChartCanvas {
public:
    enum TextAlign { AlignLeft = 0, AlignRight = 1 };

    virtual ~ChartCanvas() = default;
    virtual void SetPen(int color, int width, int style) = 0;
    virtual void Line(int x1, int y1, int x2, int y2) = 0;
    // The font of the texts that follow: a family, a size in points and a colour (0xBBGGRR).
    virtual void SetFont(const CString& family, int pointSize, int color) = 0;
    // A line of text whose top edge lies at y; x is its left or right end by the alignment.
    virtual void TextOut(int x, int y, const CString& text, int align) = 0;
};
