// The colour swatch fill and the colour button's drawing.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "framework/CDC.h"
#include "framework/QtTestApp.h"
#include "framework/CColorButton.h"
#include "plotsettings/FillOwnerDrawnControl.h"

namespace {

// Draws the button into an 80 × 24 image first filled with magenta, so every state gives an image
// whose painted pixels can be compared.
QImage draw(CColorButton& b, unsigned state)
{
    QImage image(80, 24, QImage::Format_ARGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    CDC dc(&painter);
    DRAWITEMSTRUCT dis;
    dis.pDC = &dc;
    dis.pWndItem = &b;
    dis.itemState = state;
    dis.rcItem = CRect(0, 0, 80, 24);
    b.DrawItem(&dis);
    return image;
}

// Drops alpha so pixels compare directly with RGB and GetSysColor values.
COLORREF at(const QImage& image, int x, int y)
{
    const QRgb p = image.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

}  // namespace

TEST(ColorButton, ADisabledButtonShowsItsDisabledFaceWhateverItsFace)
{
    CColorButton b;
    // The second colour shows as the enabled face and the third as the disabled face. Columns 0
    // and 79 hold the frame's light and dark edges, and a selected button darkens the left edge.
    b.SetColors(RGB(255, 0, 0), RGB(0, 0, 200), RGB(90, 90, 90));
    const QImage enabled = draw(b, 0);
    const QImage disabled = draw(b, ODS_DISABLED);
    EXPECT_EQ(at(enabled, 40, 3), RGB(0, 0, 200)) << "face inside the frame";
    EXPECT_EQ(at(disabled, 40, 3), RGB(90, 90, 90));
    EXPECT_EQ(at(enabled, 0, 12), GetSysColor(COLOR_BTNHIGHLIGHT)) << "raised frame, left";
    EXPECT_EQ(at(enabled, 79, 12), GetSysColor(COLOR_3DDKSHADOW)) << "raised frame, right";
    EXPECT_EQ(at(draw(b, ODS_SELECTED), 0, 12), GetSysColor(COLOR_3DDKSHADOW)) << "pressed: dark outline";
}

TEST(ColorButton, ResetGivesTheDesktopColoursBack)
{
    CColorButton b;
    b.SetColors(RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9));
    // ResetColors must restore system colours for text, face and disabled face, the last being the
    // button face too.
    b.ResetColors();
    EXPECT_EQ(b.GetTextColor(), GetSysColor(COLOR_BTNTEXT));
    EXPECT_EQ(b.GetFaceColor(), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(b.GetDisabledFaceColor(), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(at(draw(b, 0), 40, 3), GetSysColor(COLOR_BTNFACE));
}

TEST(ColorButton, TheSwatchFillsTheWholeItem)
{
    QImage image(30, 10, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        CDC dc(&painter);
        DRAWITEMSTRUCT dis;
        dis.pDC = &dc;
        dis.rcItem = CRect(0, 0, 30, 10);
        // With no window passed, the colour must cover the whole item rectangle, corners and
        // centre included.
        FillOwnerDrawnControl(nullptr, RGB(12, 34, 56), &dis);
    }
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{29, 9}, std::pair{15, 5}})
        EXPECT_EQ(at(image, x, y), RGB(12, 34, 56));
}
