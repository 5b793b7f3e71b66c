// The chart drawn offscreen at 1200 x 700: where values land, gaps, log labels.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "chart/ChartCanvas.h"
#include "chart/ChartEventSink.h"
#include "chart/ui/ChartWidget.h"
#include "chart/ui/ObliqueProjectionPainter.h"
#include "framework/QtTestApp.h"

namespace {

// A chart of 1200 x 700 with a fixed log bottom axis and a linear left axis 0..1.
struct Chart {
    ChartWidget w;
    Chart(double lo, double hi)
    {
        w.resize(1200, 700);
        ChartModel& m = w.Model();
        m.legend.visible = false;
        ChartAxis& b = *m.Axis(ChartAxis::Bottom);
        b.logarithmic = true;
        b.automatic = false;
        b.minimum = lo;
        b.maximum = hi;
        b.gridVisible = false;
        ChartAxis& l = *m.Axis(ChartAxis::Left);
        l.automatic = false;
        l.minimum = 0;
        l.maximum = 1;
        l.gridVisible = false;
    }
    ChartSeries& Line(int color)
    {
        ChartSeries& s = *w.Model().Series(w.Model().AddSeries(ChartSeries::Line));
        s.color = color;
        s.pen.width = 1;
        return s;
    }
    QImage Grab()
    {
        w.Rebuild();
        QImage img = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (const char* dir = std::getenv("TAVELO_CHART_PNG"))
            img.save(QString("%1/%2.png").arg(dir).arg(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        return img;
    }
};

// Red lines are antialiased: a line between two columns tints both.
bool isRed(QRgb c) { return qRed(c) > 200 && qGreen(c) < 190 && qBlue(c) < 190; }

TEST(ChartWidgetRender, ValueToPixelMatchesWhatIsDrawn)
{
    Chart c(10, 1000);
    ChartSeries& s = c.Line(0x0000FF);   // red
    s.AddXY(100, 0.1);
    s.AddXY(100, 0.9);
    const QImage img = c.Grab();
    const ChartModel::Rect& r = c.w.Model().PlotRect();
    ASSERT_GT(r.right - r.left, 1000);
    const int row = (r.top + r.bottom) / 2;
    std::vector<int> red;
    for (int x = 0; x < img.width(); ++x)
        if (isRed(img.pixel(x, row)))
            red.push_back(x);
    ASSERT_FALSE(red.empty());
    const double middle = (r.left + r.right) / 2.0;
    EXPECT_NEAR(red.front(), middle, 1.0);
    EXPECT_NEAR(red.back(), middle, 1.0);
    EXPECT_NEAR(c.w.Model().CalcPosValue(ChartAxis::Bottom, 100), middle, 1e-9);
    // QCustomPlot's own mapping agrees with the model's.
    EXPECT_NEAR(c.w.xAxis->coordToPixel(100), middle, 0.5);
    EXPECT_NEAR(c.w.yAxis->coordToPixel(0.25), c.w.Model().CalcPosValue(ChartAxis::Left, 0.25), 0.5);
}

TEST(ChartWidgetRender, NullPointsAndZeroHertzLeaveGaps)
{
    Chart c(10, 1000);
    ChartSeries& s = c.Line(0x0000FF);
    // A flat line at 0.5 with a null point at 100 Hz, and a 0 Hz bin at the start.
    s.AddXY(0, 0.5);
    for (double f = 10; f <= 1000; f *= 1.05) {
        if (std::fabs(f - 100) < 6)
            s.AddNullXY(f, 0);
        else
            s.AddXY(f, 0.5);
    }
    const QImage img = c.Grab();
    const ChartModel& m = c.w.Model();
    const int row = static_cast<int>(std::lround(m.CalcPosValue(ChartAxis::Left, 0.5)));
    auto redNear = [&](int x) {
        for (int y = row - 1; y <= row + 1; ++y)
            if (isRed(img.pixel(x, y)))
                return true;
        return false;
    };
    const int gap = static_cast<int>(std::lround(m.CalcPosValue(ChartAxis::Bottom, 100)));
    EXPECT_FALSE(redNear(gap));
    EXPECT_TRUE(redNear(static_cast<int>(m.CalcPosValue(ChartAxis::Bottom, 50))));
    EXPECT_TRUE(redNear(static_cast<int>(m.CalcPosValue(ChartAxis::Bottom, 500))));
    // Nothing of the 0 Hz point anywhere left of 10 Hz or along the plot's left edge.
    for (int y = m.PlotRect().top + 2; y < m.PlotRect().bottom - 2; ++y)
        EXPECT_FALSE(isRed(img.pixel(m.PlotRect().left + 1, y)) && y != row) << y;
}

TEST(ChartWidgetRender, AudioAxisIsLabelledAsAcousticiansReadIt)
{
    Chart c(20, 20000);
    c.Grab();
    QStringList labels;
    for (const QString& l : c.w.xAxis->tickVectorLabels())
        labels << l;
    EXPECT_EQ(labels, (QStringList{"20", "50", "100", "200", "500", "1k", "2k", "5k", "10k", "20k"}));
}

TEST(ChartWidgetRender, LargeSeriesReachesQCustomPlotReduced)
{
    Chart c(1, 1e6);
    c.w.Model().Axis(ChartAxis::Bottom)->logarithmic = false;
    ChartSeries& s = c.Line(0x0000FF);
    const int n = 1 << 20;
    std::vector<double> x(n), y(n);
    for (int i = 0; i < n; ++i) {
        x[i] = i;
        y[i] = (i % 2) ? 0.9 : 0.1;
    }
    s.AddArrays(std::move(x), std::move(y));
    c.Grab();
    ASSERT_EQ(c.w.graphCount(), 1);
    EXPECT_LE(c.w.graph(0)->dataCount(), 4 * 1200 + 8);
    // Yet every column shows the full swing.
    bool found = false;
    EXPECT_EQ(c.w.graph(0)->getValueRange(found).lower, 0.1);
}

}  // namespace

namespace {

TEST(ChartWidgetRender, RightAxisShowsWhileASeriesUsesIt)
{
    Chart c(10, 1000);
    ChartSeries& s = c.Line(0x0000FF);
    s.AddXY(20, 0.5);
    s.AddXY(200, 0.7);
    c.Grab();
    EXPECT_FALSE(c.w.yAxis2->visible());
    s.verticalAxis = 1;
    c.Grab();
    EXPECT_TRUE(c.w.yAxis2->visible());
    EXPECT_EQ(c.w.graph(0)->valueAxis(), c.w.yAxis2);
}

TEST(ChartWidgetRender, LinearAxesTakeTheirMinorTickCount)
{
    Chart c(10, 1000);
    c.w.Model().Axis(ChartAxis::Left)->minorTickCount = 4;
    c.Grab();
    QVector<double> ticks, minor;
    c.w.yAxis->ticker()->generate(c.w.yAxis->range(), QLocale::c(), 'g', 3, ticks, &minor, nullptr);
    ASSERT_GE(ticks.size(), 2);
    // Four minor ticks between each pair of labelled ticks.
    int between = 0;
    for (double m : minor)
        between += m > ticks[0] && m < ticks[1] ? 1 : 0;
    EXPECT_EQ(between, 4);
}

}  // namespace

// A 2-D chart in 3-D view stands in a box: the plot area steps back from the depth, which at the
// rest position (rotation 345, elevation 345) points up and right at 45 degrees, 12 % of the
// chart's smaller side long; each curve runs back into the depth as a ribbon ending in a lighter
// copy of itself. Flat again, the chart has none of it.
TEST(ChartWidgetRender, AFlatChartInThreeDViewHasDepth)
{
    Chart c(10, 1000);
    ChartSeries& s = c.Line(0x0000FF);
    for (double f = 10; f <= 1000; f *= 1.05)
        s.AddXY(f, 0.5);
    c.Grab();
    const ChartModel::Rect flat = c.w.Model().PlotRect();

    c.w.Model().view3D.enabled = true;
    const QImage img = c.Grab();
    const ChartModel::Rect deep = c.w.Model().PlotRect();
    const double d = 0.12 * 700 / std::sqrt(2.0);   // each component of the depth
    EXPECT_NEAR(flat.right - deep.right, d, 1.5);
    EXPECT_NEAR(deep.top - flat.top, d, 1.5);
    EXPECT_EQ(deep.left, flat.left);
    EXPECT_EQ(deep.bottom, flat.bottom);

    const int row = static_cast<int>(std::lround(c.w.yAxis->coordToPixel(0.5)));
    const int column = (deep.left + deep.right) / 2;
    auto reddish = [](QRgb p) { return qRed(p) > qGreen(p) + 40 && qRed(p) > qBlue(p) + 40; };
    // The back copy of the line, and the ribbon between it and the line.
    bool back = false;
    for (int dy = -2; dy <= 2 && !back; ++dy)
        back = reddish(img.pixel(column + static_cast<int>(d), row - static_cast<int>(d) + dy));
    EXPECT_TRUE(back) << "no curve in the depth";
    EXPECT_TRUE(reddish(img.pixel(column + static_cast<int>(d / 2), row - static_cast<int>(d / 2) - 3)))
        << "no ribbon between the curve and its depth";
    // The side wall left of the plot area is shaded, the white back wall is not.
    const QRgb side = img.pixel(deep.left + static_cast<int>(d / 2), (deep.top + deep.bottom) / 2 - static_cast<int>(d / 4) - 40);
    EXPECT_LT(qGray(side), 250);

    c.w.Model().view3D.enabled = false;
    const QImage again = c.Grab();
    EXPECT_EQ(c.w.Model().PlotRect().right, flat.right);
    EXPECT_FALSE(reddish(again.pixel(column + static_cast<int>(d), row - static_cast<int>(d))));
}

// A waterfall's plot area is its front face: the 2-D axes frame the front slice (the frequency
// axis ends where the data end, the level axis reads the front slice), the slices behind stand
// above and to the right of it within the chart, and the legend names each slice with its unit.
TEST(ChartWidgetRender, AWaterfallsAxesFrameItsFrontSlice)
{
    Chart c(50, 20000);
    ChartModel& m = c.w.Model();
    m.legend.visible = true;
    m.Axis(ChartAxis::Left)->minimum = -60;
    m.Axis(ChartAxis::Left)->maximum = 0;
    m.Axis(ChartAxis::Depth)->title = "              Time [ms]";
    m.painter3D = &ObliqueProjectionPainter::Instance();
    // Two slices at -30 dB over the whole band: 0 ms (red) and 100 ms (blue). Without
    // perspective the depth axis' flag "10" is 1 and the 0 ms slice stands in front.
    m.Axis(ChartAxis::Depth)->flags["10"] = 1;
    for (const auto& [z, colour] : {std::pair{0.0, 0x0000FF}, std::pair{100.0, 0xFF0000}}) {
        ChartSeries& s = c.Line(colour);
        s.pen.color = colour;
        for (double f = 50; f <= 20000 * 1.0001; f *= 1.05)
            s.AddXY(std::min(f, 20000.0), -30);
        s.AddXY(20000, -30);
        s.title = z == 0 ? "   0" : " 100";
        s.flags[ObliqueProjectionPainter::kDepthFlag] = z;
    }
    const QImage img = c.Grab();
    const ChartModel::Rect r = m.PlotRect();
    // The front slice along the level axis' -30 dB, from the left edge to the right one.
    const int row = static_cast<int>(std::lround(c.w.yAxis->coordToPixel(-30)));
    auto redNear = [&](int x) {
        for (int dy = -2; dy <= 2; ++dy)
            if (isRed(img.pixel(x, row + dy)))
                return true;
        return false;
    };
    EXPECT_TRUE(redNear((r.left + r.right) / 2));
    EXPECT_TRUE(redNear(r.right - 3)) << "the front slice ends where the frequency axis ends";
    EXPECT_NEAR(c.w.xAxis->coordToPixel(20000), r.right, 1.0);
    // The back slice, a depth vector up and to the right, inside the chart.
    const ObliqueProjectionPainter::Box box = ObliqueProjectionPainter::BoxAroundFrontFace(r.left, r.top, r.right, r.bottom);
    EXPECT_GT(box.right - r.right, 100);
    EXPECT_GT(r.top - box.top, 50);
    EXPECT_GE(box.top, 0);
    EXPECT_LT(box.right, c.w.width());
    const int backX = (r.left + r.right) / 2 + (box.right - r.right), backY = row - (r.top - box.top);
    bool blue = false;
    for (int dy = -2; dy <= 2 && !blue; ++dy) {
        const QRgb p = img.pixel(backX, backY + dy);
        blue = qBlue(p) > 150 && qRed(p) < 150;
    }
    EXPECT_TRUE(blue) << "no back slice at " << backX << "," << backY;
    // The legend names the slices by their time, with its unit.
    QStringList names;
    for (int i = 0; i < c.w.legend->itemCount(); ++i)
        if (auto* item = qobject_cast<QCPPlottableLegendItem*>(c.w.legend->item(i)))
            names << item->plottable()->name().section(' ', 1);   // after the check box
    EXPECT_EQ(names, QStringList({"0 ms", "100 ms"}));
}

namespace {

// Where the dark pixels (text) lie inside the plot area, clear of the ticks along its edges.
struct Box {
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
    bool any() const { return right >= 0; }
};
Box darkPixels(const QImage& img, const ChartModel::Rect& r)
{
    Box b;
    for (int y = r.top + 8; y < r.bottom - 8; ++y)
        for (int x = r.left + 8; x < r.right - 8; ++x) {
            const QRgb p = img.pixel(x, y);
            if (qRed(p) < 90 && qGreen(p) < 90 && qBlue(p) < 90) {
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
            }
        }
    return b;
}

// A window line's texts stand beside it: at the top of the line, on the side it names, and not
// over the line itself; leading blank lines move the text down below a six-line neighbour.
TEST(ChartWidgetRender, AShapesTextStandsBesideItOnTheSideItNames)
{
    struct Case {
        const char* what;
        bool left;
        int blanks;
    };
    const Case cases[] = {{"right", false, 0}, {"left", true, 0}, {"right, six blank lines first", false, 6}};
    // The bottom edge of a six-line text on the same line: where a neighbour's text ends.
    int sixLinesEnd = -1;
    {
        Chart c(10, 1000);
        c.w.Model().Axis(ChartAxis::Bottom)->logarithmic = false;
        ChartSeries& s = *c.w.Model().Series(c.w.Model().AddSeries(ChartSeries::Shape));
        s.shapeX0 = 495, s.shapeX1 = 505, s.shapeY0 = 0.1, s.shapeY1 = 0.9;
        s.color = 0xFF0000;
        s.shapeText = {"Type: Rectangular", "dx=40 ms", "dy=-3", "Upper limit", "x=41 ms", "y=-20"};
        const Box six = darkPixels(c.Grab(), c.w.Model().PlotRect());
        ASSERT_TRUE(six.any());
        sixLinesEnd = six.bottom;
    }
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Chart c(10, 1000);
        ChartModel& m = c.w.Model();
        m.Axis(ChartAxis::Bottom)->logarithmic = false;
        ChartSeries& s = *m.Series(m.AddSeries(ChartSeries::Shape));
        s.shapeX0 = 495, s.shapeX1 = 505, s.shapeY0 = 0.1, s.shapeY1 = 0.9;
        s.color = 0xFF0000;   // blue
        s.pen.visible = false;
        const QImage bare = c.Grab();
        EXPECT_FALSE(darkPixels(bare, m.PlotRect()).any()) << "no text, nothing dark";

        s.shapeText.assign(static_cast<size_t>(k.blanks), " ");
        for (const char* line : {"Lower limit", "x=500 ms", "y=-12.5"})
            s.shapeText.push_back(line);
        s.shapeTextLeft = k.left;
        const QImage img = c.Grab();
        const Box text = darkPixels(img, m.PlotRect());
        ASSERT_TRUE(text.any());
        const double lineLeft = m.CalcPosValue(ChartAxis::Bottom, 495);
        const double lineRight = m.CalcPosValue(ChartAxis::Bottom, 505);
        const double top = m.CalcPosValue(ChartAxis::Left, 0.9);
        if (k.left) {
            EXPECT_LT(text.right, lineLeft);
            EXPECT_GT(text.right, lineLeft - 20);
        } else {
            EXPECT_GT(text.left, lineRight);
            EXPECT_LT(text.left, lineRight + 20);
        }
        // Three lines of text, no more than a few dozen pixels from top to bottom.
        EXPECT_GT(text.bottom - text.top, 20);
        EXPECT_LT(text.bottom - text.top, 60);
        if (k.blanks == 0) {
            EXPECT_GE(text.top, top);
            EXPECT_LT(text.top, top + 12);
        } else {
            EXPECT_GT(text.top, sixLinesEnd) << "below the neighbour's six lines";
            EXPECT_LT(text.top, sixLinesEnd + 25);
        }
        // The box is framed in the shape's colour.
        int framed = 0;
        for (int y = text.top - 4; y <= text.bottom + 4; ++y)
            for (int x = text.left - 8; x <= text.right + 8; ++x) {
                if (x >= lineLeft - 1 && x <= lineRight + 1)
                    continue;
                const QRgb p = img.pixel(x, y);
                framed += qBlue(p) > 200 && qRed(p) < 80 && qGreen(p) < 80 ? 1 : 0;
            }
        EXPECT_GT(framed, 20);
    }
}

TEST(ChartWidgetRender, AHorizontalLineWithMarksShowsItsValueAboveItsRightEnd)
{
    // Guidelines: horizontal lines over a band, drawn with their marks on, carry their level in
    // the series' value format; lines a few pixels apart keep both values readable.
    Chart c(20, 20000);
    ChartModel& m = c.w.Model();
    m.Axis(ChartAxis::Left)->minimum = -40;
    m.Axis(ChartAxis::Left)->maximum = 10;
    const auto line = [&m](double x0, double x1, double y, bool marks, bool transparent) -> ChartSeries& {
        ChartSeries& s = *m.Series(m.AddSeries(ChartSeries::Shape));
        s.shapeStyle = 3;
        s.shapeX0 = x0, s.shapeX1 = x1, s.shapeY0 = s.shapeY1 = y;
        s.color = s.pen.color = 0xFF0000;
        s.marksVisible = marks;
        s.flags["30.1013"] = transparent ? 1 : 0;
        return s;
    };
    line(100, 5000, 3.14159, true, false);
    line(100, 5000, 3.0, true, false);          // a pixel or two lower: its value moves left
    line(100, 5000, -20.126, true, true);       // transparent: the value alone
    line(100, 5000, -30, false, false);         // marks off: no value
    line(50000, 90000, 0, true, false);         // beyond the axis: out of sight, no value
    line(100, 5000, -35.5, true, false).valueFormat = "0.0";
    const QImage img = c.Grab();

    const std::vector<ChartWidget::ValueMark> marks = c.w.ShapeValueMarks();
    ASSERT_EQ(marks.size(), 4u);
    EXPECT_EQ(marks[0].text, "3.14");
    EXPECT_EQ(marks[1].text, "3.00");
    EXPECT_EQ(marks[2].text, "-20.13");
    EXPECT_EQ(marks[3].text, "-35.5");
    EXPECT_TRUE(marks[0].framed);
    EXPECT_FALSE(marks[2].framed);
    const double right = m.CalcPosValue(ChartAxis::Bottom, 5000);
    const double left = m.CalcPosValue(ChartAxis::Bottom, 100);
    const int seriesOf[] = {0, 1, 2, 5};
    for (size_t k : {size_t(0), size_t(2), size_t(3)}) {
        SCOPED_TRACE(k);
        const QRectF& b = marks[k].box;
        // Just above its line, ending just short of the line's right end.
        const double y = m.CalcPosValue(ChartAxis::Left, m.Series(seriesOf[k])->shapeY0);
        EXPECT_LE(b.bottom(), y);
        EXPECT_GT(b.bottom(), y - 8);
        EXPECT_LE(b.right(), right);
        EXPECT_GT(b.right(), right - 10);
    }
    EXPECT_FALSE(marks[0].box.intersects(marks[1].box));
    EXPECT_GE(marks[1].box.left(), left);
    EXPECT_LT(marks[1].box.right(), marks[0].box.left());
    // The text is drawn where its box is.
    int dark = 0;
    const QRect box = marks[3].box.toRect();
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            dark += qRed(img.pixel(x, y)) < 90 && qGreen(img.pixel(x, y)) < 90 && qBlue(img.pixel(x, y)) < 90 ? 1 : 0;
    EXPECT_GT(dark, 10);

    // Marks off for all: no values.
    for (int i = 0; i < m.SeriesCount(); ++i)
        m.Series(i)->marksVisible = false;
    c.Grab();
    EXPECT_TRUE(c.w.ShapeValueMarks().empty());
}

// The highest guideline's value goes to the axes' top right corner, where a legend inside them
// names the curves and the program writes its name after each drawing: the value moves left
// along its line and leaves both readable.
TEST(ChartWidgetRender, AGuidelinesValueKeepsClearOfTheLegendAndTheNameInTheCorner)
{
    // The program's name, as the plot view writes it after each drawing.
    struct NameStamp : ChartEventSink {
        ChartModel* model = nullptr;
        void OnChartEvent(const ChartEvent& e, ChartCanvas* canvas) override
        {
            if (e.kind != ChartEvent::AfterDraw || !canvas)
                return;
            canvas->SetFont("Arial", 8, 0);
            canvas->TextOut(model->PlotRect().right - 4, model->PlotRect().top + 2, "Tavelo", ChartCanvas::AlignRight);
        }
    };
    for (const bool legendInside : {true, false}) {
        SCOPED_TRACE(legendInside ? "legend inside" : "no legend");
        Chart c(20, 20000);
        ChartModel& m = c.w.Model();
        NameStamp stamp;
        stamp.model = &m;
        c.w.SetEventSink(&stamp);
        m.legend.visible = legendInside;
        m.legend.inside = true;
        m.Axis(ChartAxis::Left)->minimum = -40;
        m.Axis(ChartAxis::Left)->maximum = 10;
        ChartSeries& curve = c.Line(0x0000FF);
        curve.title = "Measurement 1, left channel";
        for (double f = 20; f <= 20000; f *= 2)
            curve.AddXY(f, -10);
        // One line along the axes' top (its value goes below it), one a little lower.
        for (const double level : {9.8, 6.5}) {
            ChartSeries& guide = *m.Series(m.AddSeries(ChartSeries::Shape));
            guide.shapeStyle = 3;
            guide.shapeX0 = 20, guide.shapeX1 = 20000, guide.shapeY0 = guide.shapeY1 = level;
            guide.color = guide.pen.color = 0xFF0000;
            guide.marksVisible = true;
        }
        c.Grab();
        QCoreApplication::processEvents();   // laid out again once the name was written
        c.w.grab();

        const ChartModel::Rect& r = m.PlotRect();
        // Where the name stands, measured as it is drawn.
        QFont font("Arial");
        font.setPointSize(8);
        const QFontMetrics metrics(font, &c.w);
        const double width = metrics.horizontalAdvance("Tavelo");
        const QRectF name(r.right - 4 - width, r.top + 2, width, metrics.height());
        const QRectF legend = legendInside ? c.w.legend->outerRect() : QRectF();
        const std::vector<ChartWidget::ValueMark> marks = c.w.ShapeValueMarks();
        ASSERT_EQ(marks.size(), 2u);
        for (const ChartWidget::ValueMark& mark : marks) {
            SCOPED_TRACE(mark.text.toStdString());
            EXPECT_FALSE(mark.box.intersects(name)) << mark.box.left() << "," << mark.box.top();
            if (legendInside) {
                EXPECT_FALSE(mark.box.intersects(legend)) << mark.box.left() << "," << mark.box.top();
            }
            EXPECT_FALSE(mark.box.intersects(marks[&mark == &marks[0] ? 1 : 0].box));
        }
        // The lower one still just above its line.
        const double y = m.CalcPosValue(ChartAxis::Left, 6.5);
        EXPECT_LE(marks[1].box.bottom(), y);
        EXPECT_GT(marks[1].box.bottom(), y - 8);
        c.w.SetEventSink(nullptr);
    }
}

}  // namespace
