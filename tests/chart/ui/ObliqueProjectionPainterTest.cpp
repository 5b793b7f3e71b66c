// The oblique projection of the 3-D layouts, drawn offscreen: where the front and back slices
// lie, which colour the front one shows, and how perspective swaps them.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>

#include "chart/ChartModel.h"
#include "chart/ChartSeries.h"
#include "chart/ui/ObliqueProjectionPainter.h"
#include "chart/ui/QPainterCanvas.h"
#include "framework/QtTestApp.h"

namespace {

constexpr int kW = 400, kH = 300;
constexpr int kRed = 0x0000FF;   // 0x00BBGGRR

// Two slices (z 0 and 10) of a triangle peaking at x = 5; the back one peaks at x = 8.
void Waterfall(ChartModel& m, int kind, bool perspective)
{
    ChartSeries& s = *m.Series(m.AddSeries(kind));
    s.color = kRed;
    for (int x = 0; x <= 10; ++x)
        s.AddXYZ(x, x <= 5 ? x : 10 - x, 0);
    for (int x = 0; x <= 10; ++x)
        s.AddXYZ(x, x <= 8 ? x * 5.0 / 8 : (10 - x) * 2.5, 10);
    m.Axis(5)->flags["10"] = perspective ? 0 : 1;
}

QImage Draw(int kind, bool perspective)
{
    ChartModel m;
    Waterfall(m, kind, perspective);
    QImage image(kW, kH, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    QPainterCanvas canvas(p);
    ObliqueProjectionPainter::Instance().Paint(m, canvas, 0, 0, kW - 1, kH - 1);
    return image;
}

QPoint Pixel(double u, double v, double d)
{
    const auto px = ObliqueProjectionPainter::Project(u, v, d, 0, 0, kW - 1, kH - 1);
    return QPoint(static_cast<int>(std::lround(px.x)), static_cast<int>(std::lround(px.y)));
}

}  // namespace

TEST(ObliqueProjection, FrontAtTheBottomLeftBackAlongTheDepthVector)
{
    const auto front = ObliqueProjectionPainter::Project(0, 0, 0, 0, 0, kW - 1, kH - 1);
    EXPECT_DOUBLE_EQ(front.x, 0.0);
    EXPECT_DOUBLE_EQ(front.y, kH - 1.0);
    const auto back = ObliqueProjectionPainter::Project(0, 0, 1, 0, 0, kW - 1, kH - 1);
    EXPECT_DOUBLE_EQ(back.x, 0.25 * (kW - 1));
    EXPECT_DOUBLE_EQ(back.y, kH - 1 - 0.25 * (kH - 1));
    const auto topRight = ObliqueProjectionPainter::Project(1, 1, 1, 0, 0, kW - 1, kH - 1);
    EXPECT_DOUBLE_EQ(topRight.x, kW - 1.0);
    EXPECT_DOUBLE_EQ(topRight.y, 0.0);
}

TEST(ObliqueProjection, WaterfallFrontSliceInItsColourAndPerspectiveSwaps)
{
    // Without perspective the z = 0 slice is in front: just under its peak (x 5, y 5 of 5) the
    // pixel is the series colour; the back slice, lighter, shows under its own peak.
    const QImage plain = Draw(ChartSeries::Points3D, false);
    const QPoint underFrontPeak = Pixel(0.5, 0.9, 0.0);
    EXPECT_EQ(plain.pixelColor(underFrontPeak), QColor(255, 0, 0));
    const QPoint underBackPeak = Pixel(0.8, 0.9, 1.0);
    const QColor back = plain.pixelColor(underBackPeak);
    EXPECT_EQ(back.red(), 255);
    EXPECT_GT(back.green(), 100);   // lighter toward white
    EXPECT_EQ(plain.pixelColor(Pixel(0.02, 0.95, 0.0)), QColor(Qt::white));   // above the front slice

    // With perspective the z = 10 slice is in front at the bottom left, in the series colour.
    const QImage swapped = Draw(ChartSeries::Points3D, true);
    EXPECT_EQ(swapped.pixelColor(Pixel(0.8, 0.9, 0.0)), QColor(255, 0, 0));
    EXPECT_NE(swapped.pixelColor(Pixel(0.5, 0.9, 1.0)), QColor(Qt::white));
    EXPECT_NE(swapped.pixelColor(Pixel(0.5, 0.9, 1.0)), QColor(255, 0, 0));
}

TEST(ObliqueProjection, SurfaceQuadsColouredByLevel)
{
    const QImage image = Draw(ChartSeries::Surface, false);
    // Between the slices near their low ends the level is low: blue; near the peaks higher.
    const QColor low = image.pixelColor(Pixel(0.05, 0.05, 0.5));
    EXPECT_GT(low.blue(), low.red());
    EXPECT_EQ(ObliqueProjectionPainter::LevelColor(0.0), 0xFF0000);   // blue
    EXPECT_EQ(ObliqueProjectionPainter::LevelColor(1.0), 0x0000FF);   // red
}
