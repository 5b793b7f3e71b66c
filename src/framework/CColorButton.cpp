/*
 * Paints an owner-drawn button from stored colours, which start as the system colours and can be
 * replaced; each change repaints without erasing. DrawItem fills the face, then draws a sunken
 * double frame when the button is pressed. Otherwise it draws a raised frame, with a black outline
 * first when the button has the focus or is the default. The caption goes on top, followed by a
 * focus rectangle.
 */
#include "framework/CColorButton.h"

#include "framework/CDC.h"

CColorButton::CColorButton() { ResetColors(); }

void CColorButton::SetColors(COLORREF text, COLORREF face, COLORREF disabledFace)
{
    m_text = text;
    m_face = face;
    m_disabledFace = disabledFace;
    Invalidate(false);
}

void CColorButton::ResetColors()
{
    m_text = GetSysColor(COLOR_BTNTEXT);
    m_face = GetSysColor(COLOR_BTNFACE);
    m_disabledFace = GetSysColor(COLOR_BTNFACE);
    m_light = GetSysColor(COLOR_3DLIGHT);
    m_highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    m_shadow = GetSysColor(COLOR_BTNSHADOW);
    m_darkShadow = GetSysColor(COLOR_3DDKSHADOW);
    Invalidate(false);
}

void CColorButton::DrawItem(DRAWITEMSTRUCT* dis)
{
    if (!dis || !dis->pDC)
        return;
    CDC* dc = dis->pDC;
    const bool selected = dis->itemState & ODS_SELECTED;
    const bool disabled = dis->itemState & ODS_DISABLED;
    const bool focus = dis->itemState & ODS_FOCUS;
    CRect r = dis->rcItem;

    dc->FillSolidRect(r, disabled ? m_disabledFace : m_face);

    if (selected) {
        CPen dark(PS_SOLID, 1, m_darkShadow), shadow(PS_SOLID, 1, m_shadow);
        CPen* old = dc->SelectObject(&dark);
        dc->Rectangle(r);
        // Each ring of the frame narrows the rectangle by one pixel, so a pressed button leaves
        // the text area 2 pixels in on every side.
        r.DeflateRect(1, 1);
        dc->SelectObject(&shadow);
        dc->Rectangle(r);
        r.DeflateRect(1, 1);
        dc->SelectObject(old);
    } else {
        if (focus || (dis->itemState & ODS_DEFAULT)) {
            CPen black(PS_SOLID, 1, RGB(0, 0, 0));
            CPen* old = dc->SelectObject(&black);
            dc->Rectangle(r);
            dc->SelectObject(old);
            r.DeflateRect(1, 1);
        }
        dc->Draw3dRect(r, m_highlight, m_darkShadow);
        r.DeflateRect(1, 1);
        dc->Draw3dRect(r, m_light, m_shadow);
        r.DeflateRect(1, 1);
    }

    const CString text = GetWindowText().Left(511);
    dc->SetBkMode(TRANSPARENT);
    const unsigned format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    CRect t = r;
    if (disabled) {
        // Disabled text is drawn twice: white one pixel down-right, then grey one pixel up-left of
        // the area.
        t.OffsetRect(1, 1);
        dc->SetTextColor(RGB(255, 255, 255));
        dc->DrawText(text, &t, format);
        t.OffsetRect(-2, -2);
        dc->SetTextColor(RGB(128, 128, 128));
        dc->DrawText(text, &t, format);
    } else {
        // The caption sits one pixel up-left normally and one pixel down-right when pressed, so it
        // appears to sink.
        t.OffsetRect(selected ? 1 : -1, selected ? 1 : -1);
        dc->SetTextColor(m_text);
        dc->DrawText(text, &t, format);
    }

    if (focus) {
        // The focus rectangle is measured from the full item, 4 pixels in, not from the
        // frame-shrunk rectangle.
        CRect f = dis->rcItem;
        f.DeflateRect(4, 4);
        dc->DrawFocusRect(f);
    }
}
