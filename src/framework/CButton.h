#pragma once
// Push buttons, check boxes, radio buttons and group boxes. Check changes and style changes go
// through the window's messages (BM_SETCHECK, BM_GETCHECK, BM_SETSTYLE) so that a class that
// speaks for the button can take them over; an owner-drawn button paints in DrawItem.
#include "framework/CWnd.h"

class CButton : public CWnd {
public:
    int GetCheck() const;
    void SetCheck(int check);
    unsigned GetButtonStyle() const;
    void SetButtonStyle(unsigned style, bool redraw = true);
    // BST_PUSHED while the button is held down, BST_FOCUS with the focus, plus the check state.
    unsigned GetState() const;
    void SetState(bool pushed);

    virtual void DrawItem(DRAWITEMSTRUCT* dis);

    bool OnChildNotify(unsigned message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT DefWindowProc(unsigned message, WPARAM wParam, LPARAM lParam) override;

    enum : unsigned { BST_PUSHED = 0x4, BST_FOCUS = 0x8 };
};
