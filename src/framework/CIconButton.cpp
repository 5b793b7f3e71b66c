/*
 * Paints an owner-drawn button itself: DrawItem reads the pressed, focused and disabled state,
 * then fills the face, draws the frame, places the icon and shrinks the caption rectangle around
 * it, and centres the caption in what is left. Message handlers keep the shared state that
 * painting reads: check state, default-button flag, hover flag and colours. Most setters and
 * handlers end in Invalidate so the next paint shows the change. Hover, and the in/out icon swap
 * that follows it, applies only to flat buttons.
 */
#include "framework/CIconButton.h"

#include <QApplication>
#include <QWidget>

#include "framework/AfxResources.h"

BEGIN_MESSAGE_MAP(CIconButton, CButton)
    ON_MESSAGE(BM_SETCHECK, OnSetCheck)
    ON_MESSAGE(BM_GETCHECK, OnGetCheck)
    ON_MESSAGE(BM_SETSTYLE, OnSetStyle)
    ON_CONTROL_REFLECT_EX(BN_CLICKED, OnClicked)
    ON_MESSAGE(WM_MOUSEMOVE, OnMouseMove)
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
    ON_MESSAGE(WM_KILLFOCUS, OnMouseLeave)
    ON_MESSAGE(WM_CANCELMODE, OnMouseLeave)
    ON_MESSAGE(WM_ACTIVATE, OnActivate)
    ON_MESSAGE(WM_ENABLE, OnEnable)
    ON_MESSAGE(WM_SYSCOLORCHANGE, OnSysColorChange)
END_MESSAGE_MAP()

CIconButton::CIconButton() { ResetColors(false); }

CIconButton::~CIconButton() = default;

// ---- set-up ------------------------------------------------------------------------------------

void CIconButton::PreSubclassWindow()
{
    // The type is read before ModifyStyle below replaces it with BS_OWNERDRAW; afterwards the
    // check-box and default flags are the only record of it.
    const unsigned style = GetStyle();
    const unsigned type = style & BS_TYPEMASK;
    // Check-box types work as check buttons. (Their type bits include 2; so do those of group
    // boxes and owner-drawn buttons, which are no check boxes.)
    if ((type & BS_CHECKBOX) && type != BS_GROUPBOX && type != BS_OWNERDRAW)
        m_bIsCheckBox = true;
    if (type == BS_DEFPUSHBUTTON)
        m_bIsDefault = true;
    ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW, SWP_FRAMECHANGED);
}

int CIconButton::SetIcon(int iconInId, int widthIn, int heightIn, int iconOutId, int widthOut, int heightOut)
{
    const QImage in = AfxLoadIconImage(iconInId, widthIn, heightIn);
    QImage out;
    int special = 0;
    if (iconOutId == ICON_OUT_GRAY || iconOutId == ICON_OUT_DARKER)
        special = iconOutId;
    else if (iconOutId != 0)
        out = AfxLoadIconImage(iconOutId, widthOut, heightOut);
    // m_nIconInId is set after the call because the QImage overload resets it to 0.
    const int r = SetIcon(in, out, special);
    m_nIconInId = in.isNull() ? 0 : iconInId;
    return r;
}

int CIconButton::SetIcon(const QImage& iconIn, const QImage& iconOut, int outSpecial)
{
    // Any earlier icons are dropped first, so a null iconIn leaves the button with no icon and
    // still returns 0.
    m_iconIn = QImage();
    m_iconOut = QImage();
    m_nIconInId = 0;
    if (!iconIn.isNull()) {
        m_iconIn = iconIn;
        if (outSpecial == ICON_OUT_GRAY)
            m_iconOut = MakeGrayIcon(iconIn);
        else if (outSpecial == ICON_OUT_DARKER)
            m_iconOut = MakeDimmedIcon(iconIn);
        else
            m_iconOut = iconOut;
        if (m_iconIn.width() <= 0 || m_iconIn.height() <= 0 ||
            (!m_iconOut.isNull() && (m_iconOut.width() <= 0 || m_iconOut.height() <= 0))) {
            m_iconIn = QImage();
            m_iconOut = QImage();
            return 1;
        }
    }
    Invalidate();
    return 0;
}

int CIconButton::SetFlat(bool flat, bool repaint)
{
    m_bIsFlat = flat;
    if (repaint)
        Invalidate();
    return 0;
}

int CIconButton::SetAlign(int align, bool repaint)
{
    // Only 0 to 3 are accepted; for example 7 returns 4 and the current alignment stays.
    if (align < ALIGN_LEFT || align > ALIGN_OVERLAP)
        return 4;
    m_byAlign = align;
    if (repaint)
        Invalidate();
    return 0;
}

void CIconButton::ResetColors(bool repaint)
{
    m_crBkIn = m_crBkOut = m_crBkFocus = GetSysColor(COLOR_BTNFACE);
    m_crFgIn = m_crFgOut = m_crFgFocus = GetSysColor(COLOR_BTNTEXT);
    if (repaint)
        Invalidate();
}

// ---- messages -------------------------------------------------------------------------------

LRESULT CIconButton::OnSetCheck(WPARAM wParam, LPARAM)
{
    if (m_bIsCheckBox) {
        // Indeterminate counts as checked, since m_nCheck holds only 0 or 1; a button that is not
        // in check mode ignores the message.
        m_nCheck = (wParam == BST_CHECKED || wParam == BST_INDETERMINATE) ? 1 : 0;
        Invalidate();
    }
    return 0;
}

LRESULT CIconButton::OnGetCheck(WPARAM, LPARAM) { return m_nCheck; }

LRESULT CIconButton::OnSetStyle(WPARAM wParam, LPARAM lParam)
{
    const unsigned type = static_cast<unsigned>(wParam) & BS_TYPEMASK;
    if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON)
        m_bIsDefault = type == BS_DEFPUSHBUTTON;
    // The button stays owner-drawn whatever style it is given.
    ModifyStyle(0xFFFF, (static_cast<unsigned>(wParam) & ~BS_TYPEMASK & 0xFFFF) | BS_OWNERDRAW);
    if (lParam)
        Invalidate();
    return 0;
}

bool CIconButton::OnClicked()
{
    SetFocus();
    if (m_bIsCheckBox) {
        // The check toggles here on the reflected click, so the owner sees the new state when it
        // receives the same notification.
        m_nCheck = m_nCheck ? 0 : 1;
        Invalidate();
    }
    return false;   // the owner hears of the click too
}

LRESULT CIconButton::OnMouseMove(WPARAM, LPARAM)
{
    // Hover lights up flat buttons only; a held-down mouse entering does not.
    if (!m_bIsFlat || m_bMouseOnButton)
        return 0;
    if (m_hWnd && (QApplication::mouseButtons() & Qt::LeftButton))
        return 0;
    m_bMouseOnButton = true;
    Invalidate();
    return 0;
}

LRESULT CIconButton::OnMouseLeave(WPARAM, LPARAM)
{
    EndHover();
    return 0;
}

LRESULT CIconButton::OnActivate(WPARAM wParam, LPARAM)
{
    if (LOWORD(wParam) == WA_INACTIVE)
        EndHover();
    return 0;
}

LRESULT CIconButton::OnEnable(WPARAM wParam, LPARAM)
{
    if (!wParam) {
        // A disabled button cannot keep the focus: it goes to the next tab stop after it, or to
        // the parent. Focus elsewhere stays where the user put it.
        QWidget* self = m_hWnd;
        if (self && self->hasFocus()) {
            QWidget* next = self->nextInFocusChain();
            // The search stops on reaching the button again, so a chain with no other enabled,
            // visible tab stop ends without looping forever.
            while (next && next != self && !(next->isEnabled() && next->isVisible() && (next->focusPolicy() & Qt::TabFocus)))
                next = next->nextInFocusChain();
            if (next && next != self)
                next->setFocus(Qt::TabFocusReason);
            else if (self->parentWidget())
                self->parentWidget()->setFocus(Qt::OtherFocusReason);
            // If neither the next tab stop nor the parent took the focus, it is cleared so the
            // disabled button does not keep it.
            if (self->hasFocus())
                self->clearFocus();
        }
        EndHover();
    }
    return 0;
}

LRESULT CIconButton::OnSysColorChange(WPARAM, LPARAM)
{
    ResetColors(true);
    return 0;
}

void CIconButton::EndHover()
{
    // The repaint happens only when a hover actually ends; non-flat buttons never set the hover
    // flag.
    if (m_bIsFlat && m_bMouseOnButton) {
        m_bMouseOnButton = false;
        Invalidate();
    }
}

// ---- images ---------------------------------------------------------------------------------------

namespace {

// The icon with every pixel but the pure black ones recoloured; alpha kept.
template <class F>
QImage recolourIcon(const QImage& icon, F&& recolour)
{
    // Converting to ARGB32 lets each scan line be read as QRgb values; alpha is not tested, so a
    // fully transparent black pixel stays as it is.
    QImage out = icon.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x];
            if (qRed(p) == 0 && qGreen(p) == 0 && qBlue(p) == 0)
                continue;
            line[x] = recolour(p);
        }
    }
    return out;
}

}  // namespace

QImage CIconButton::MakeGrayIcon(const QImage& icon)
{
    return recolourIcon(icon, [](QRgb p) {
        // For example, (200, 100, 50) gives 59.8 + 58.7 + 5.7 = 124.2, truncated to grey 124.
        const int g = static_cast<int>(0.299 * qRed(p) + 0.587 * qGreen(p) + 0.114 * qBlue(p));
        return qRgba(g, g, g, qAlpha(p));
    });
}

COLORREF CIconButton::DimColor(COLORREF color, double factor)
{
    // Factors outside (0, 1] return the colour unchanged, so 0 or a negative factor never
    // brightens it.
    if (factor <= 0.0 || factor > 1.0)
        return color;
    // Each channel loses factor times itself, truncated: at 0.25, 200 becomes 150 and 255 becomes
    // 191.
    const auto dim = [factor](int c) { return static_cast<int>(c - factor * c); };
    return RGB(dim(GetRValue(color)), dim(GetGValue(color)), dim(GetBValue(color)));
}

QImage CIconButton::MakeDimmedIcon(const QImage& icon)
{
    return recolourIcon(icon, [](QRgb p) {
        // The pixel goes through a COLORREF so it can share DimColor; alpha is carried across
        // separately.
        const COLORREF c = DimColor(RGB(qRed(p), qGreen(p), qBlue(p)), 0.25);
        return qRgba(GetRValue(c), GetGValue(c), GetBValue(c), qAlpha(p));
    });
}

// ---- painting --------------------------------------------------------------------------------------

CRect CIconButton::LayoutImage(bool hasCaption, const CRect& item, CRect* caption, bool pressed, int w, int h) const
{
    CRect image = item;
    const auto centreH = [&] { image.left = item.left + (item.Width() - w) / 2; };
    const auto centreV = [&] { image.top = item.top + (item.Height() - h) / 2; };
    switch (m_byAlign) {
    case ALIGN_LEFT:
        if (hasCaption) {
            // For example, with item 0 to 100, w = 16 and margin 3, the image starts at 3 and the
            // caption at 19.
            image.left += m_ptImageMarginX;
            if (caption)
                caption->left += m_ptImageMarginX + w;
        } else {
            centreH();
        }
        centreV();
        break;
    case ALIGN_ABOVE:
        centreH();
        if (hasCaption) {
            // The top is set to the margin itself rather than offset from item.top, and the
            // caption moves down by the icon height.
            image.top = m_ptImageMarginY;
            if (caption)
                caption->top += h;
        } else {
            centreV();
        }
        break;
    case ALIGN_RIGHT:
        if (hasCaption) {
            if (caption) {
                // For example, with caption 0 to 100, margin 3 and w = 16, the caption becomes 3
                // to 81 and the image starts at 100 - 3 - 16 = 81.
                caption->right -= caption->left + m_ptImageMarginX + w;
                caption->left = m_ptImageMarginX;
            }
            image.left = item.Width() - m_ptImageMarginX - w;
            centreV();
        } else {
            centreH();
        }
        break;
    // ALIGN_OVERLAP keeps the image at the item's top-left and leaves the caption rectangle whole.
    default:
        break;
    }
    image.right = image.left + w;
    image.bottom = image.top + h;
    // Check buttons do not shift when pressed, because checked also counts as pressed and the icon
    // would stay offset.
    if (pressed && !m_bIsCheckBox)
        image.OffsetRect(m_ptPressedOffsetX, m_ptPressedOffsetY);
    return image;
}

void CIconButton::DrawItem(DRAWITEMSTRUCT* dis)
{
    if (!dis || !dis->pDC)
        return;
    CDC* dc = dis->pDC;
    const bool selected = dis->itemState & ODS_SELECTED;
    // A checked check button paints as pressed even when the mouse is up.
    m_bIsPressed = m_bIsCheckBox ? (selected || m_nCheck != 0) : selected;
    m_bIsFocused = dis->itemState & ODS_FOCUS;
    m_bIsDisabled = dis->itemState & ODS_DISABLED;

    CRect item = dis->rcItem;
    dc->SetBkMode(TRANSPARENT);
    PaintFace(dc, &item);
    PaintFrame(dc, &item);

    const CString caption = GetWindowText();
    CRect captionRect = dis->rcItem;
    // The icon is laid out before the caption because LayoutImage narrows captionRect, which
    // PaintCaption then centres in.
    if (!m_iconIn.isNull())
        PaintIcon(dc, !caption.IsEmpty(), &dis->rcItem, &captionRect, m_bIsPressed, m_bIsDisabled);
    if (!caption.IsEmpty())
        PaintCaption(dc, caption, &dis->rcItem, &captionRect, m_bIsPressed, m_bIsDisabled);

    if ((!m_bIsFlat || m_bDrawFlatFocus) && m_bIsFocused) {
        CRect focus = dis->rcItem;
        focus.DeflateRect(3, 3);
        dc->DrawFocusRect(focus);
    }
}

void CIconButton::PaintFace(CDC* dc, CRect* rect)
{
    // The black outline marks a focused or default non-flat button; the rectangle shrinks by 1 so
    // the fill and frame stay inside it.
    if (!m_bIsFlat && (m_bIsFocused || m_bIsDefault)) {
        const CBrush black(RGB(0, 0, 0));
        dc->FrameRect(*rect, &black);
        rect->DeflateRect(1, 1);
    }
    // Hover or pressed comes first, then focus, then the normal colour.
    const COLORREF bk = (m_bMouseOnButton || m_bIsPressed) ? m_crBkIn : (m_bIsFocused ? m_crBkFocus : m_crBkOut);
    dc->FillSolidRect(*rect, bk);
}

void CIconButton::PaintFrame(CDC* dc, CRect* rect)
{
    const CRect r = *rect;
    // Pressed buttons get a flat shadow frame when not flat, or a sunken bevel when flat with a
    // border.
    if (m_bIsPressed) {
        if (!m_bIsFlat) {
            const CBrush shadow(GetSysColor(COLOR_BTNSHADOW));
            dc->FrameRect(r, &shadow);
        } else if (m_bDrawBorder) {
            dc->Draw3dRect(r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHILIGHT));
        }
        return;
    }
    // A flat button shows a raised bevel only while hovered.
    if (m_bIsFlat) {
        if (m_bMouseOnButton && m_bDrawBorder)
            dc->Draw3dRect(r, GetSysColor(COLOR_BTNHILIGHT), GetSysColor(COLOR_BTNSHADOW));
        return;
    }
    CPen highlight(PS_SOLID, 1, GetSysColor(COLOR_BTNHILIGHT));
    CPen light(PS_SOLID, 1, GetSysColor(COLOR_3DLIGHT));
    CPen dark(PS_SOLID, 1, GetSysColor(COLOR_3DDKSHADOW));
    CPen shadow(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    // Four one-pixel lines make a raised bevel: highlight and light on the top and left edges,
    // dark and shadow on the bottom and right edges, outer line first. The old pen is restored at
    // the end.
    CPen* old = dc->SelectObject(&highlight);
    dc->MoveTo(r.left, r.bottom - 1);
    dc->LineTo(r.left, r.top);
    dc->LineTo(r.right, r.top);
    dc->SelectObject(&light);
    dc->MoveTo(r.left + 1, r.bottom - 2);
    dc->LineTo(r.left + 1, r.top + 1);
    dc->LineTo(r.right - 1, r.top + 1);
    dc->SelectObject(&dark);
    dc->MoveTo(r.left, r.bottom - 1);
    dc->LineTo(r.right - 1, r.bottom - 1);
    dc->LineTo(r.right - 1, r.top - 1);
    dc->SelectObject(&shadow);
    dc->MoveTo(r.left + 1, r.bottom - 2);
    dc->LineTo(r.right - 2, r.bottom - 2);
    dc->LineTo(r.right - 2, r.top);
    dc->SelectObject(old);
}

void CIconButton::PaintIcon(CDC* dc, bool hasCaption, CRect* item, CRect* caption, bool pressed, bool disabled)
{
    // Check buttons ignore hover: only pressed or checked shows the in icon. Push buttons also
    // show it while hovered.
    const bool useIn = m_bIsCheckBox ? pressed : (pressed || m_bMouseOnButton);
    // With no out icon, the in icon is always drawn.
    const QImage& icon = (useIn || m_iconOut.isNull()) ? m_iconIn : m_iconOut;
    const CRect image = LayoutImage(hasCaption, *item, caption, pressed, icon.width(), icon.height());
    dc->DrawIcon(image.left, image.top, icon, disabled);
}

void CIconButton::PaintBitmap(CDC*, bool, CRect*, CRect*, bool, bool)
{
    // Nothing in the program gives these buttons bitmaps.
}

void CIconButton::PaintCaption(CDC* dc, const CString& caption, CRect*, CRect* captionRect, bool pressed, bool disabled)
{
    if (pressed && !m_bIsCheckBox)
        captionRect->OffsetRect(m_ptPressedOffsetX, m_ptPressedOffsetY);
    CRect centred = *captionRect;
    // DT_CALCRECT only measures the wrapped text into centred; the offset below then centres that
    // measured block in captionRect.
    dc->DrawText(caption, &centred, DT_WORDBREAK | DT_CENTER | DT_CALCRECT);
    centred.OffsetRect((captionRect->Width() - centred.Width()) / 2, (captionRect->Height() - centred.Height()) / 2);
    dc->SetBkMode(TRANSPARENT);
    if (disabled) {
        // Disabled text is embossed: a highlight copy one pixel down and right, then a shadow copy
        // at the true position over it.
        centred.OffsetRect(1, 1);
        dc->SetTextColor(GetSysColor(COLOR_3DHILIGHT));
        dc->DrawText(caption, &centred, DT_WORDBREAK | DT_CENTER);
        centred.OffsetRect(-1, -1);
        dc->SetTextColor(GetSysColor(COLOR_3DSHADOW));
        dc->DrawText(caption, &centred, DT_WORDBREAK | DT_CENTER);
        return;
    }
    // Text colours follow the same priority as the face: hover or pressed, then focus, then
    // normal.
    if (m_bMouseOnButton || pressed) {
        dc->SetTextColor(m_crFgIn);
        dc->SetBkColor(m_crBkIn);
    } else if (m_bIsFocused) {
        dc->SetTextColor(m_crFgFocus);
        dc->SetBkColor(m_crBkFocus);
    } else {
        dc->SetTextColor(m_crFgOut);
        dc->SetBkColor(m_crBkOut);
    }
    dc->DrawText(caption, &centred, DT_WORDBREAK | DT_CENTER);
}
