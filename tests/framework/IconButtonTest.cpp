// The owner-drawn icon button: check mode from the control it is attached to, alignment, the
// generated grey and darker icons, image placement, the raised frame it paints, and what it does
// on double clicks, losing the focus, disabling, deactivation and new system colours.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

#include "framework/CDialog.h"
#include "framework/CDialogTemplate.h"
#include "framework/QtTestApp.h"
#include "framework/CIconButton.h"

namespace {

// The two control ids must match the template below for DDX_Control to find the controls.
enum : int { IDD_BUTTONS = 9101, IDC_PUSH = 300, IDC_CHECK = 301 };

// Registering the template is what lets ButtonsDlg::Create(IDD_BUTTONS) build a dialog with one
// push button and one auto check box.
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(IDD_BUTTONS, "Buttons", {
    rc::PUSHBUTTON(IDC_PUSH, "Push"),
    rc::AUTOCHECKBOX(IDC_CHECK, "Check"),
}));

// Records what each paint saw.
class ProbeButton : public CIconButton {
public:
    using CIconButton::m_bMouseOnButton;
    using CIconButton::m_crBkIn;
    using CIconButton::m_crFgOut;
    // One entry per paint, in order; the tests read only the last one.
    std::vector<bool> pressedWhenPainted;
    // Records m_bIsPressed before delegating, so a test sees the pressed state the real painting
    // used.
    void PaintFace(CDC* dc, CRect* rect) override
    {
        pressedWhenPainted.push_back(m_bIsPressed);
        CIconButton::PaintFace(dc, rect);
    }
};

class ButtonsDlg : public CDialog {
public:
    ButtonsDlg() : CDialog(IDD_BUTTONS) {}
    // Both are ProbeButtons, so paints of either can be inspected.
    ProbeButton push, check;
    int pushClicks = 0, checkClicks = 0;
    // Binds push and check to the template's controls; the kind of control each is bound to
    // decides IsCheckMode.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, IDC_PUSH, push);
        DDX_Control(pDX, IDC_CHECK, check);
    }
    void OnPush() { ++pushClicks; }
    void OnCheck() { ++checkClicks; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ButtonsDlg, CDialog)
    ON_BN_CLICKED(IDC_PUSH, OnPush)
    ON_BN_CLICKED(IDC_CHECK, OnCheck)
END_MESSAGE_MAP()

QImage paint(CIconButton& b, bool selected = false, unsigned state = 0)
{
    // Same size as rcItem below, so DrawItem covers the whole image.
    QImage image(60, 24, QImage::Format_ARGB32);
    // Magenta fill makes pixels DrawItem left untouched easy to tell apart.
    image.fill(Qt::magenta);
    {
        QPainter painter(&image);
        CDC dc(&painter);
        DRAWITEMSTRUCT dis;
        dis.pDC = &dc;
        dis.pWndItem = &b;
        // ODS_SELECTED is added only when selected is true, combined with any extra ODS_ flags the
        // caller passes.
        dis.itemState = (selected ? unsigned(ODS_SELECTED) : 0u) | state;
        dis.rcItem = CRect(0, 0, 60, 24);
        b.DrawItem(&dis);
    }
    return image;
}

int countColour(const QImage& image, COLORREF colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // Compares RGB only; alpha is dropped, so a colour counts whatever its transparency.
            n += RGB(qRed(p), qGreen(p), qBlue(p)) == colour;
        }
    return n;
}

}  // namespace

TEST(IconButton, ACheckBoxControlTogglesOnEveryClickAndPaintsPressedWhileOn)
{
    ButtonsDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_BUTTONS));
    EXPECT_TRUE(dlg.check.IsCheckMode());
    EXPECT_FALSE(dlg.push.IsCheckMode());
    // Attaching turns the control owner-drawn, whatever button type the template gave it.
    EXPECT_EQ(dlg.check.GetStyle() & BS_TYPEMASK, static_cast<unsigned>(BS_OWNERDRAW));

    // Clicks through the Qt button itself, so the toggle and the owner's BN_CLICKED come from the
    // widget.
    auto click = [](CWnd& w) { qobject_cast<QAbstractButton*>(w.m_hWnd)->click(); };
    for (int i = 0; i < 3; ++i) {
        click(dlg.check);
        // The check alternates 1, 0, 1 for i = 0, 1, 2.
        EXPECT_EQ(dlg.check.GetCheck(), (i + 1) % 2) << i;
        paint(dlg.check);
        // A check-mode button paints pressed exactly while it is checked; the push button never
        // does.
        EXPECT_EQ(dlg.check.pressedWhenPainted.back(), (i + 1) % 2 == 1) << i;
        click(dlg.push);
        EXPECT_EQ(dlg.push.GetCheck(), 0);
        paint(dlg.push);
        EXPECT_FALSE(dlg.push.pressedWhenPainted.back());
    }
    EXPECT_EQ(dlg.checkClicks, 3) << "the owner hears every click";
    EXPECT_EQ(dlg.pushClicks, 3);
    dlg.push.SetCheck(1);
    // SetCheck(1) on a push button leaves GetCheck at 0.
    EXPECT_EQ(dlg.push.GetCheck(), 0) << "a push button takes no check";
}

TEST(IconButton, AlignmentOutsideTheFourIsRefused)
{
    CIconButton b;
    // From the default alignment the call answers 0; the out-of-range 4 below is answered with 4,
    // and ALIGN_RIGHT stays set.
    EXPECT_EQ(b.SetAlign(CIconButton::ALIGN_RIGHT, false), 0);
    EXPECT_EQ(b.SetAlign(4, false), 4);
    EXPECT_EQ(b.GetAlign(), CIconButton::ALIGN_RIGHT);
}

TEST(IconButton, GreyAndDarkerCopiesKeepBlackAndTransparency)
{
    QImage icon(3, 1, QImage::Format_ARGB32);
    icon.setPixel(0, 0, qRgba(0, 0, 0, 255));
    icon.setPixel(1, 0, qRgba(200, 100, 50, 255));
    // Fully transparent yet coloured, so the colour channels are still converted while alpha stays
    // 0.
    icon.setPixel(2, 0, qRgba(101, 3, 255, 0));
    const QImage gray = CIconButton::MakeGrayIcon(icon);
    const QImage dim = CIconButton::MakeDimmedIcon(icon);
    // 0.299*200 + 0.587*100 + 0.114*50 = 124.2; 0.299*101 + 0.587*3 + 0.114*255 = 61.03
    EXPECT_EQ(gray.pixel(0, 0), qRgba(0, 0, 0, 255));
    EXPECT_EQ(gray.pixel(1, 0), qRgba(124, 124, 124, 255));
    EXPECT_EQ(qRed(gray.pixel(2, 0)), 61);
    EXPECT_EQ(qAlpha(gray.pixel(2, 0)), 0);
    // c - c/4, truncated: 200 -> 150, 100 -> 75, 50 -> 37 (37.5), 101 -> 75 (75.75), 3 -> 2 (2.25)
    EXPECT_EQ(dim.pixel(0, 0), qRgba(0, 0, 0, 255));
    EXPECT_EQ(dim.pixel(1, 0), qRgba(150, 75, 37, 255));
    EXPECT_EQ(qRed(dim.pixel(2, 0)), 75);
    EXPECT_EQ(qGreen(dim.pixel(2, 0)), 2);
    // A factor of 0.0 and one of 1.5 both return the colour unchanged.
    EXPECT_EQ(CIconButton::DimColor(RGB(10, 20, 30), 0.0), RGB(10, 20, 30));
    EXPECT_EQ(CIconButton::DimColor(RGB(10, 20, 30), 1.5), RGB(10, 20, 30));
}

TEST(IconButton, OutIconFollowsTheRequestedCopy)
{
    QImage in(16, 16, QImage::Format_ARGB32);
    in.fill(qRgb(200, 100, 50));
    CIconButton b;
    // The out icon becomes a grey copy of the in icon: the 200/100/50 fill gives 124, as
    // MakeGrayIcon does.
    EXPECT_EQ(b.SetIcon(in, QImage(), CIconButton::ICON_OUT_GRAY), 0);
    EXPECT_EQ(b.GetIconOut().pixel(5, 5), qRgb(124, 124, 124));
    // Flag 0 asks for no out copy, so the out icon is null even though an in icon is given.
    EXPECT_EQ(b.SetIcon(in, QImage(), 0), 0);
    EXPECT_TRUE(b.GetIconOut().isNull());
    // A null in icon is accepted (0) and leaves the in icon null.
    EXPECT_EQ(b.SetIcon(QImage(), QImage(), 0), 0);
    EXPECT_TRUE(b.GetIconIn().isNull());
}

TEST(IconButton, ImagePlacementByAlignment)
{
    CIconButton b;
    const CRect item(0, 0, 100, 30);
    struct Case {
        int align;
        bool caption;
        bool pressed;
        CRect image;
        CRect captionAfter;
    };
    // With a 100x30 item and a 16x16 image: left puts the image 3 in and centres it vertically
    // ((30-16)/2 = 7), and the caption starts at the image's right edge 19; without a caption the
    // image is centred horizontally ((100-16)/2 = 42); above puts it 3 from the top and moves the
    // caption's top to 16; right puts it at 100-3-16 = 81; pressed shifts it one pixel right and
    // down; overlap puts it at the origin and leaves the caption alone.
    const Case cases[] = {
        {CIconButton::ALIGN_LEFT, true, false, {3, 7, 19, 23}, {19, 0, 100, 30}},
        {CIconButton::ALIGN_LEFT, false, false, {42, 7, 58, 23}, {0, 0, 100, 30}},
        {CIconButton::ALIGN_ABOVE, true, false, {42, 3, 58, 19}, {0, 16, 100, 30}},
        // right of the caption: the caption's right edge moves left by (left + margin + width)
        {CIconButton::ALIGN_RIGHT, true, false, {81, 7, 97, 23}, {3, 0, 81, 30}},
        {CIconButton::ALIGN_RIGHT, true, true, {82, 8, 98, 24}, {3, 0, 81, 30}},
        {CIconButton::ALIGN_OVERLAP, true, false, {0, 0, 16, 16}, {0, 0, 100, 30}},
    };
    for (const Case& c : cases) {
        b.SetAlign(c.align, false);
        CRect caption = item;
        // LayoutImage returns the image rectangle and narrows the caption in place, which is why
        // the caption is reset to the item on every pass.
        EXPECT_EQ(b.LayoutImage(c.caption, item, &caption, c.pressed, 16, 16), c.image) << c.align;
        EXPECT_EQ(caption, c.captionAfter) << c.align;
    }
}

TEST(IconButton, ANonFlatButtonPaintsARaisedFrame)
{
    CIconButton b;
    // Not flat, so DrawItem draws the three-dimensional frame checked below.
    b.SetFlat(false, false);
    QImage image(60, 24, QImage::Format_ARGB32);
    image.fill(Qt::magenta);
    {
        QPainter painter(&image);
        CDC dc(&painter);
        DRAWITEMSTRUCT dis;
        dis.pDC = &dc;
        dis.pWndItem = &b;
        dis.rcItem = CRect(0, 0, 60, 24);
        b.DrawItem(&dis);
    }
    const auto at = [&](int x, int y) {
        const QRgb p = image.pixel(x, y);
        return RGB(qRed(p), qGreen(p), qBlue(p));
    };
    // Two rings: the outer one is highlight on the left and top and dark shadow on the bottom and
    // right; the inner one is 3D light on the left and button shadow on the right.
    EXPECT_EQ(at(0, 10), GetSysColor(COLOR_BTNHIGHLIGHT)) << "left edge";
    EXPECT_EQ(at(30, 0), GetSysColor(COLOR_BTNHIGHLIGHT)) << "top edge";
    EXPECT_EQ(at(30, 23), GetSysColor(COLOR_3DDKSHADOW)) << "bottom edge";
    EXPECT_EQ(at(59, 10), GetSysColor(COLOR_3DDKSHADOW)) << "right edge";
    EXPECT_EQ(at(58, 10), GetSysColor(COLOR_BTNSHADOW)) << "one inside the right edge";
    EXPECT_EQ(at(1, 10), GetSysColor(COLOR_3DLIGHT)) << "one inside the left edge";
    EXPECT_EQ(at(30, 12), GetSysColor(COLOR_BTNFACE)) << "face";
}

// Fast clicks count as clicks: the second press of a double click is a press of its own.
TEST(IconButton, ADoubleClickIsTwoClicks)
{
    ButtonsDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_BUTTONS));
    dlg.ShowWindow(SW_SHOW);
    QWidget* w = dlg.push.m_hWnd;
    const QPointF at(5, 5);
    const QPointF global = w->mapToGlobal(at);
    // Builds each event at (5, 5); a release carries no held buttons, the others carry the left
    // button.
    auto send = [&](QEvent::Type type) {
        QMouseEvent e(type, at, global, Qt::LeftButton, type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    send(QEvent::MouseButtonPress);
    send(QEvent::MouseButtonRelease);
    send(QEvent::MouseButtonDblClick);
    send(QEvent::MouseButtonRelease);
    // The double-click event counts as a press of its own, so press/release plus double
    // click/release gives two clicks.
    EXPECT_EQ(dlg.pushClicks, 2);
    send(QEvent::MouseButtonPress);
    send(QEvent::MouseButtonRelease);
    send(QEvent::MouseButtonDblClick);
    send(QEvent::MouseButtonRelease);
    // Those four events went to the push button, so the check box is still unchecked.
    EXPECT_EQ(dlg.check.GetCheck(), 0);
    QWidget* c = dlg.check.m_hWnd;
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, at, c->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(c, &e);
    }
    EXPECT_EQ(dlg.checkClicks, 2);
    // Two toggles, on then off, so the check ends at 0 and the owner heard both clicks.
    EXPECT_EQ(dlg.check.GetCheck(), 0) << "a double click toggles twice";
}

// A flat button lit by the mouse goes dark again when it loses the focus, when its window is
// deactivated and when it is disabled; disabled, it does not keep the focus.
TEST(IconButton, HoverEndsAndFocusMovesOn)
{
    ButtonsDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_BUTTONS));
    dlg.ShowWindow(SW_SHOW);
    QApplication::setActiveWindow(dlg.m_hWnd);
    // The focus and deactivation checks below need the dialog to be the active window first.
    tavelo_test::spinUntil([&] { return QApplication::activeWindow() == dlg.m_hWnd; });
    auto hover = [&] {
        // A mouse move lights the button; the lambda answers whether it is lit now.
        dlg.push.SendMessage(WM_MOUSEMOVE);
        return dlg.push.IsHovered();
    };

    ASSERT_TRUE(hover());
    dlg.push.SetFocus();
    QApplication::processEvents();
    dlg.check.SetFocus();
    QApplication::processEvents();
    EXPECT_FALSE(dlg.push.IsHovered()) << "focus lost";

    ASSERT_TRUE(hover());
    QEvent deactivate(QEvent::WindowDeactivate);
    // Sent straight to the button's widget, so only the deactivation event is exercised.
    QApplication::sendEvent(dlg.push.m_hWnd, &deactivate);
    EXPECT_FALSE(dlg.push.IsHovered()) << "window deactivated";

    ASSERT_TRUE(hover());
    dlg.push.SetFocus();
    QApplication::processEvents();
    ASSERT_TRUE(dlg.push.m_hWnd->hasFocus());
    dlg.push.EnableWindow(false);
    QApplication::processEvents();
    EXPECT_FALSE(dlg.push.IsHovered()) << "disabled";
    EXPECT_FALSE(dlg.push.m_hWnd->hasFocus());
    // The check box is the next control after push in the template, so it takes the focus.
    EXPECT_TRUE(dlg.check.m_hWnd->hasFocus()) << "the next tab stop takes the focus";

    // Disabling a button without the focus leaves the focus alone.
    dlg.push.EnableWindow(true);
    dlg.check.SetFocus();
    QApplication::processEvents();
    // Re-enabled above so it can be disabled again, this time while the check box holds the focus.
    dlg.push.EnableWindow(false);
    QApplication::processEvents();
    EXPECT_TRUE(dlg.check.m_hWnd->hasFocus());
}

// New system colours replace the button's own.
TEST(IconButton, SystemColourChangeResetsTheColours)
{
    ButtonsDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_BUTTONS));
    // Own colours distinct from any system colour, so a reset is visible.
    dlg.push.m_crBkIn = RGB(1, 2, 3);
    dlg.push.m_crFgOut = RGB(4, 5, 6);
    const QPalette before = QApplication::palette();
    QPalette changed = before;
    changed.setColor(QPalette::Button, QColor(10, 200, 30));
    // A new application palette counts as a system colour change; processEvents delivers it to the
    // button.
    QApplication::setPalette(changed);
    QApplication::processEvents();
    EXPECT_EQ(dlg.push.m_crBkIn, GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(dlg.push.m_crFgOut, GetSysColor(COLOR_BTNTEXT));
    // Restores the palette so later tests see the original system colours.
    QApplication::setPalette(before);
}

// Disabled: caption in highlight and shadow, no button-text colour. Focused (not flat): a focus
// rectangle three pixels inside the edge.
TEST(IconButton, DisabledAndFocusedStatesAreDrawn)
{
    ButtonsDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_BUTTONS));
    dlg.push.SetFlat(false, false);
    // No state flags: the reference image for the disabled and focused comparisons.
    const QImage normal = paint(dlg.push);
    const QImage disabled = paint(dlg.push, false, ODS_DISABLED);
    EXPECT_GT(countColour(normal, GetSysColor(COLOR_BTNTEXT)), 0);
    EXPECT_EQ(countColour(disabled, GetSysColor(COLOR_BTNTEXT)), 0);
    // Two pixels in on every side, leaving out the two rings of the frame.
    const QImage inner = disabled.copy(2, 2, 56, 20);   // inside the frame
    EXPECT_GT(countColour(inner, GetSysColor(COLOR_3DSHADOW)), 0);
    EXPECT_GT(countColour(inner, GetSysColor(COLOR_3DHILIGHT)), 0);

    const QImage focused = paint(dlg.push, false, ODS_FOCUS);
    int changedOnFocusLine = 0;
    // Row 3, from x = 3 up to the right edge less three, is where the focus rectangle runs; more
    // than 10 changed pixels shows it was drawn.
    for (int x = 3; x < 57; ++x)
        changedOnFocusLine += focused.pixel(x, 3) != normal.pixel(x, 3);
    EXPECT_GT(changedOnFocusLine, 10);
    // When focused, the outermost pixel on the left is black, where an unfocused raised frame has
    // highlight.
    EXPECT_EQ(focused.pixel(0, 12), qRgb(0, 0, 0)) << "the black frame of a focused button";
}
