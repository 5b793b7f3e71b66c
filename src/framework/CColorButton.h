#pragma once
// A push button drawn in its own text and face colours with a classic raised frame (the
// measurement panel colours its buttons like the curves of their measurements). The control must
// be an owner-drawn button.
#include "framework/CButton.h"

class CColorButton : public CButton {
public:
    CColorButton();

    // Text, face and disabled-face colours; the button repaints.
    void SetColors(COLORREF text, COLORREF face, COLORREF disabledFace);
    // All colours from the desktop's again, as when made.
    void ResetColors();

    void DrawItem(DRAWITEMSTRUCT* dis) override;

    COLORREF GetTextColor() const { return m_text; }
    COLORREF GetFaceColor() const { return m_face; }
    COLORREF GetDisabledFaceColor() const { return m_disabledFace; }

private:
    COLORREF m_text = 0, m_face = 0, m_disabledFace = 0, m_light = 0, m_highlight = 0, m_shadow = 0, m_darkShadow = 0;
};
