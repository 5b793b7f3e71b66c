// An SVG written through the clip-keeping device and drawn by librsvg: what the painter clipped
// away is not in the picture, what it drew outside any clip is, and the painter's pen, brush and
// gradients go on unchanged from one clip to the next.
#include <gtest/gtest.h>

#include <QDomDocument>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <filesystem>
#include <functional>
#include <string>

#include "RsvgPicture.h"
#include "chart/ui/ClippedSvgDevice.h"
#include "framework/QtTestApp.h"

namespace {
namespace TAVELO_UNITY_ID {

struct ClippedSvg : ::testing::Test {
    std::filesystem::path dir;
    void SetUp() override
    {
        dir = std::filesystem::path(TAVELO_TEST_SCRATCH) /
              (std::string("clippedsvg_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Paints a 400 x 300 picture on a white ground, writes it and has librsvg draw it.
    QImage Paint(const std::function<void(QPainter&)>& paint)
    {
        const std::string svg = (dir / "picture.svg").string();
        {
            ClippedSvgDevice device(QString::fromStdString(svg), QSize(400, 300), QStringLiteral("test"));
            QPainter p;
            EXPECT_TRUE(p.begin(&device));
            p.fillRect(QRect(0, 0, 400, 300), Qt::white);
            paint(p);
            EXPECT_TRUE(p.end()) << "the file was not written";
        }
        QFile file(QString::fromStdString(svg));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QDomDocument doc;
        EXPECT_TRUE(doc.setContent(&file)) << "not XML";
        std::string error;
        const QImage image = drawnByRsvg(svg, (dir / "picture.png").string(), &error);
        EXPECT_FALSE(image.isNull()) << error;
        return image;
    }
};

// Pixels of a colour (within a blend of a few levels) inside and outside a rectangle.
struct Count {
    int inside = 0, outside = 0;
};
Count count(const QImage& image, QRgb colour, const QRect& area)
{
    Count c;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (std::abs(qRed(p) - qRed(colour)) > 40 || std::abs(qGreen(p) - qGreen(colour)) > 40 ||
                std::abs(qBlue(p) - qBlue(colour)) > 40)
                continue;
            (area.contains(x, y) ? c.inside : c.outside) += 1;
        }
    return c;
}

// A thick cross over a clipped window: only the window's part of it shows; a line drawn after
// the clip is lifted shows whole; the same clip set again (as each curve of a chart sets it)
// clips again.
TEST_F(ClippedSvg, DrawingStaysInsideTheClip)
{
    const QRect window(100, 100, 200, 100);
    const QImage image = Paint([&](QPainter& p) {
        p.setPen(QPen(Qt::blue, 6));
        p.setClipRect(window);
        p.drawLine(0, 150, 400, 150);
        p.drawPolyline(QPolygon({QPoint(200, 0), QPoint(200, 300)}));
        p.setClipping(false);
        p.setPen(QPen(Qt::red, 4));
        p.drawLine(0, 20, 400, 20);
        p.save();
        p.setClipRect(window);
        p.setPen(QPen(Qt::green, 6));
        p.drawLine(0, 280, 400, 120);
        p.restore();
    });
    ASSERT_FALSE(image.isNull());
    ASSERT_EQ(image.size(), QSize(400, 300));
    const Count blue = count(image, qRgb(0, 0, 255), window);
    EXPECT_GT(blue.inside, 6 * 280) << "both strokes across the window";
    EXPECT_EQ(blue.outside, 0);
    const Count red = count(image, qRgb(255, 0, 0), QRect(0, 0, 400, 40));
    EXPECT_GT(red.inside, 4 * 390) << "the unclipped line runs across the picture";
    const Count green = count(image, qRgb(0, 255, 0), window);
    EXPECT_GT(green.inside, 0);
    EXPECT_EQ(green.outside, 0);
}

// A clip under a transform (QCustomPlot rotates for vertical texts) is where the device's
// pixels are; two gradient fills in different clips keep their own colours.
TEST_F(ClippedSvg, TransformedClipAndGradientsOfTwoParts)
{
    const QImage image = Paint([](QPainter& p) {
        QLinearGradient red(0, 0, 400, 0);
        red.setColorAt(0, Qt::red);
        red.setColorAt(1, Qt::red);
        p.setClipRect(QRect(0, 0, 200, 300));
        p.fillRect(QRect(0, 0, 400, 100), red);
        QLinearGradient blue(0, 0, 400, 0);
        blue.setColorAt(0, Qt::blue);
        blue.setColorAt(1, Qt::blue);
        p.translate(200, 0);
        p.setClipRect(QRect(0, 0, 200, 300));   // the right half, in the moved coordinates
        p.fillRect(QRect(-200, 150, 400, 100), blue);
    });
    ASSERT_FALSE(image.isNull());
    const Count red = count(image, qRgb(255, 0, 0), QRect(0, 0, 200, 100));
    EXPECT_EQ(red.inside, 200 * 100);
    EXPECT_EQ(red.outside, 0);
    const Count blue = count(image, qRgb(0, 0, 255), QRect(200, 150, 200, 100));
    EXPECT_EQ(blue.inside, 200 * 100);
    EXPECT_EQ(blue.outside, 0);
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
