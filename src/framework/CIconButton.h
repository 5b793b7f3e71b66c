#pragma once
// An owner-drawn push button with an icon beside its caption: it paints its own face, frame, icon
// and caption, may show a second icon while the mouse is away, and works as a check button when
// it is attached to a check-box control. Attach it to a dialog's control with DDX_Control.
#include <QImage>

#include "framework/CButton.h"
#include "framework/CDC.h"

class CIconButton : public CButton {
public:
    // Where the icon goes: left of the caption, above it, right of it, or at the top-left corner
    // with the caption centred over the whole button.
    enum : int { ALIGN_LEFT = 0, ALIGN_ABOVE = 1, ALIGN_RIGHT = 2, ALIGN_OVERLAP = 3 };
    // The "out" icon made from the "in" icon: a grey copy, a darker copy.
    enum : int { ICON_OUT_GRAY = -2, ICON_OUT_DARKER = -3 };

    CIconButton();
    ~CIconButton() override;

    // Icons from the program's resources; the out icon is none (0), a copy of the in icon
    // (ICON_OUT_GRAY, ICON_OUT_DARKER) or another resource.
    int SetIcon(int iconInId, int widthIn, int heightIn, int iconOutId = 0, int widthOut = 0, int heightOut = 0);
    // 0, or 1 when an icon has no size (both are dropped then). outSpecial: 0 or ICON_OUT_*.
    int SetIcon(const QImage& iconIn, const QImage& iconOut, int outSpecial = 0);
    int SetFlat(bool flat, bool repaint = true);
    int SetAlign(int align, bool repaint = true);   // 4 (and nothing changes) for an unknown one
    void ResetColors(bool repaint = true);

    int GetAlign() const { return m_byAlign; }
    bool IsFlat() const { return m_bIsFlat; }
    bool IsCheckMode() const { return m_bIsCheckBox; }
    bool IsDefaultButton() const { return m_bIsDefault; }
    int GetIconId() const { return m_nIconInId; }
    bool IsHovered() const { return m_bMouseOnButton; }
    const QImage& GetIconIn() const { return m_iconIn; }
    const QImage& GetIconOut() const { return m_iconOut; }

    // The image copies: every pixel that is not black turns grey (0.299 R + 0.587 G + 0.114 B,
    // truncated) or darker by a quarter; black and transparency stay.
    static QImage MakeGrayIcon(const QImage& icon);
    static QImage MakeDimmedIcon(const QImage& icon);
    static COLORREF DimColor(COLORREF color, double factor);

    // Where the icon goes inside the item; the caption rectangle makes room for it.
    CRect LayoutImage(bool hasCaption, const CRect& item, CRect* caption, bool pressed, int imageWidth, int imageHeight) const;

    void DrawItem(DRAWITEMSTRUCT* dis) override;

protected:
    void PreSubclassWindow() override;
    virtual void PaintFace(CDC* dc, CRect* rect);
    virtual void PaintFrame(CDC* dc, CRect* rect);
    virtual void PaintIcon(CDC* dc, bool hasCaption, CRect* item, CRect* caption, bool pressed, bool disabled);
    virtual void PaintBitmap(CDC* dc, bool hasCaption, CRect* item, CRect* caption, bool pressed, bool disabled);
    virtual void PaintCaption(CDC* dc, const CString& caption, CRect* item, CRect* caption2, bool pressed, bool disabled);
    void EndHover();

    LRESULT OnSetCheck(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetCheck(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetStyle(WPARAM wParam, LPARAM lParam);
    bool OnClicked();
    LRESULT OnMouseMove(WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);   // also losing the focus, cancel mode
    LRESULT OnActivate(WPARAM wParam, LPARAM lParam);
    LRESULT OnEnable(WPARAM wParam, LPARAM lParam);
    LRESULT OnSysColorChange(WPARAM wParam, LPARAM lParam);

    bool m_bIsFlat = true;
    bool m_bAlwaysTrack = true;
    bool m_bDrawBorder = true;
    bool m_bDrawFlatFocus = false;
    bool m_bMouseOnButton = false;
    bool m_bIsPressed = false;
    bool m_bIsFocused = false;
    bool m_bIsDisabled = false;
    bool m_bIsDefault = false;
    bool m_bIsCheckBox = false;
    int m_nCheck = 0;
    int m_byAlign = ALIGN_LEFT;
    int m_ptImageMarginX = 3;
    int m_ptImageMarginY = 3;
    int m_ptPressedOffsetX = 1;
    int m_ptPressedOffsetY = 1;
    // (background, text) for in (hover or pressed), out (normal) and focus.
    COLORREF m_crBkIn = 0, m_crFgIn = 0, m_crBkOut = 0, m_crFgOut = 0, m_crBkFocus = 0, m_crFgFocus = 0;
    QImage m_iconIn;
    QImage m_iconOut;
    int m_nIconInId = 0;

    DECLARE_MESSAGE_MAP()
};
