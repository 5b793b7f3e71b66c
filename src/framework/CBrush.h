/*
 * Holds one colour and a validity flag. CreateSolidBrush always succeeds and sets both, while
 * DeleteObject only clears the flag and leaves the colour, so GetColor still answers after
 * deletion.
 */
#pragma once
// A solid fill colour for CDC::FillRect and FrameRect.
#include "framework/AfxTypes.h"

class CBrush {
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) : color_(color), valid_(true) {}
    bool CreateSolidBrush(COLORREF color)
    {
        color_ = color;
        valid_ = true;
        return true;
    }
    bool DeleteObject()
    {
        valid_ = false;
        return true;
    }
    COLORREF GetColor() const { return color_; }
    bool IsValid() const { return valid_; }

private:
    COLORREF color_ = 0;
    bool valid_ = false;
};
