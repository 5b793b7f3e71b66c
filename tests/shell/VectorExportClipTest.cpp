// File > Export Plot's vector picture shows what the plot shows. A time plot zoomed in so that its
// curve runs past the vertical range, exported as "Windows Enhanced Metafiles (*.emf)" (written
// as SVG) and drawn by librsvg, has no pixel of the curve above or below the plot's frame, as the
// PNG export of the same plot has none. With TAVELO_SCREENSHOT_DIR set, the SVG as librsvg draws
// it and the PNG export are left there side by side.
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sndfile.h>
#include <string>
#include <vector>

#include "LoopbackFixture.h"
#include "RsvgPicture.h"
#include "app/PlotDialogRunners.h"
#include "chart/ui/ChartWidget.h"
#include "chart/ui/QPainterCanvas.h"
#include "charts/CPlot.h"

namespace {
namespace TAVELO_UNITY_ID {

namespace fs = std::filesystem;

constexpr unsigned kExportPlotCommand = 32847;

// A mono 48 kHz file of a slowly decaying 997 Hz tone: a curve that swings far up and down all
// along the time axis.
bool writeTone(const std::string& path)
{
    SF_INFO info{};
    info.samplerate = 48000;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
        return false;
    std::vector<double> samples(4800);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.7 * std::exp(-static_cast<double>(i) / 9000.0) *
                     std::sin(2 * 3.14159265358979 * 997.0 * static_cast<double>(i) / 48000.0);
    const bool ok = sf_write_double(file, samples.data(), static_cast<sf_count_t>(samples.size())) ==
                    static_cast<sf_count_t>(samples.size());
    return sf_close(file) == 0 && ok;
}

void mouse(QWidget* w, QEvent::Type type, QPoint at)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

bool near(QRgb p, const QColor& c, int tolerance)
{
    return std::abs(qRed(p) - c.red()) <= tolerance && std::abs(qGreen(p) - c.green()) <= tolerance &&
           std::abs(qBlue(p) - c.blue()) <= tolerance;
}

// A pixel of the frame's lines: grey to black (a thin line between two pixel rows is drawn
// half grey on both). librsvg leaves what nothing covers transparent: no line there.
bool dark(QRgb p)
{
    const int hi = std::max({qRed(p), qGreen(p), qBlue(p)}), lo = std::min({qRed(p), qGreen(p), qBlue(p)});
    return qAlpha(p) == 255 && hi < 170 && hi - lo < 30;
}

// The plot area of a picture, by its frame: the left axis' line is the longest dark vertical run
// of the picture (tick marks and labels are short, the vertical grid lines dotted), its ends the
// top and bottom of the area; the bottom axis' line runs from there to the area's right edge.
QRect plotArea(const QImage& image)
{
    int bestLength = 0, left = -1, top = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0, run = 0; y < image.height(); ++y) {
            run = dark(image.pixel(x, y)) ? run + 1 : 0;
            if (run > bestLength) {
                bestLength = run;
                left = x;
                top = y - run + 1;
            }
        }
    if (left < 0)
        return {};
    const int bottom = top + bestLength - 1;
    // The bottom axis' line: along the lowest rows of the left line, the longest dark run, over
    // the few pixels a curve drawn across it may cover.
    int right = left;
    for (int y = std::max(0, bottom - 2); y <= std::min(image.height() - 1, bottom + 2); ++y)
        for (int x = left, gap = 0; x < image.width() && gap <= 6; ++x) {
            gap = dark(image.pixel(x, y)) ? 0 : gap + 1;
            if (gap == 0)
                right = std::max(right, x);
        }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

struct CurvePixels {
    int inside = 0;    // within the plot area
    int outside = 0;   // above or below it, in its columns
};

// Pixels of the curve's colour (or nearly: edges are blended into what lies beneath) inside the
// plot area and above or below it. A pixel of slack each side for the frame's own line.
CurvePixels curvePixels(const QImage& image, const QRect& area, const QColor& curve)
{
    CurvePixels c;
    for (int y = 0; y < image.height(); ++y)
        for (int x = area.left() + 1; x < area.right(); ++x) {
            if (!near(image.pixel(x, y), curve, 60))
                continue;
            if (y < area.top() - 1 || y > area.bottom() + 1)
                ++c.outside;
            else
                ++c.inside;
        }
    return c;
}

class VectorExportClipTest : public LoopbackShellTest {
protected:
    void TearDown() override
    {
        LoopbackShellTest::TearDown();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // File > Export Plot to the name typed, of the type chosen in the dialog.
    void exportPlot(const std::string& path, int filterIndex)
    {
        FileDialogAnswer answer;
        answer.result = IDOK;
        answer.filterIndex = filterIndex;
        answer.paths = {CString(path)};
        prompts.queueFile(answer);
        ASSERT_TRUE(frame()->ExecuteCommand(kExportPlotCommand));
    }
    fs::path dir;
};

TEST_F(VectorExportClipTest, TheSvgOfAZoomedPlotStopsAtItsFrameAsThePngDoes)
{
    dir = fs::temp_directory_path() / ("tavelo-vector-clip-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string wav = (dir / "tone.wav").string();
    ASSERT_TRUE(writeTone(wav));
    RegisterPlotDialogRunners();
    ASSERT_TRUE(start({wav.c_str()}));
    ASSERT_NE(view(), nullptr);
    CPlot* plot = view()->Plots().GetPlot(view()->GetActivePlotIndex());
    ASSERT_NE(plot, nullptr);
    ASSERT_GT(plot->CountCurves(), 0);
    ChartWidget* chart = plot->GetChartCtrl().Widget();
    ASSERT_NE(chart, nullptr);
    ChartModel& model = plot->Chart();
    chart->Rebuild();

    // The user zooms into the middle tenth of the level, all along the time axis.
    const ChartModel::Rect r = model.PlotRect();
    const int w = r.right - r.left, h = r.bottom - r.top;
    mouse(chart, QEvent::MouseButtonPress, QPoint(r.left + w / 20, r.top + h * 45 / 100));
    mouse(chart, QEvent::MouseMove, QPoint(r.right - w / 20, r.top + h * 55 / 100));
    mouse(chart, QEvent::MouseButtonRelease, QPoint(r.right - w / 20, r.top + h * 55 / 100));
    ASSERT_FALSE(model.Axis(ChartAxis::Left)->automatic) << "the drag did not zoom";
    double lo = 0, hi = 0;
    model.AxisRange(ChartAxis::Left, &lo, &hi);
    const ChartSeries& drawn = *model.Series(0);
    double top = -HUGE_VAL, bottom = HUGE_VAL;
    for (int i = 0; i < drawn.Count(); ++i)
        if (!drawn.IsNull(i)) {
            top = std::max(top, drawn.YValue(i));
            bottom = std::min(bottom, drawn.YValue(i));
        }
    ASSERT_GT(top, hi) << "the curve runs past the zoomed range, above";
    ASSERT_LT(bottom, lo) << "and below";

    const QColor curve = QPainterCanvas::Color(model.Series(0)->pen.color);
    ASSERT_FALSE(dark(curve.rgb())) << "the curve is told from the frame by its colour";

    const std::string base = (dir / "zoomed").string();
    exportPlot(base + ".emf", 2);
    exportPlot(base + ".png", 5);
    for (const MessageBoxRequest& asked : prompts.asked())
        ADD_FAILURE() << "asked: " << asked.text.str();
    ASSERT_TRUE(fs::is_regular_file(base + ".svg"));
    ASSERT_TRUE(fs::is_regular_file(base + ".png"));

    std::string error;
    const QImage vector = drawnByRsvg(base + ".svg", base + ".svg.png", &error);
    ASSERT_FALSE(vector.isNull()) << error;
    const QImage raster = QImage(QString::fromStdString(base + ".png")).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(raster.isNull());

    if (const char* shots = std::getenv("TAVELO_SCREENSHOT_DIR"); shots && *shots) {
        QImage both(vector.width() + 20 + raster.width(), std::max(vector.height(), raster.height()), QImage::Format_ARGB32);
        both.fill(Qt::gray);
        QPainter p(&both);
        p.drawImage(0, 0, vector);
        p.drawImage(vector.width() + 20, 0, raster);
        p.end();
        both.save(QString::fromUtf8(shots) + "/export_svg_beside_png.png");
        vector.save(QString::fromUtf8(shots) + "/export_svg_by_rsvg.png");
    }

    struct Picture {
        const char* name;
        const QImage& image;
    };
    for (const Picture& picture : {Picture{"SVG drawn by librsvg", vector}, Picture{"PNG", raster}}) {
        SCOPED_TRACE(picture.name);
        const QRect area = plotArea(picture.image);
        // The frame spans most of the picture, with the axes' labels below it and left of it.
        ASSERT_GT(area.height(), picture.image.height() / 2);
        ASSERT_GT(area.width(), picture.image.width() / 3);
        EXPECT_LT(area.bottom(), picture.image.height() - 10);
        EXPECT_GT(area.left(), 10);
        const CurvePixels c = curvePixels(picture.image, area, curve);
        EXPECT_GT(c.inside, area.width()) << "the curve swings across the whole plot area";
        EXPECT_EQ(c.outside, 0) << "the curve runs over the axis beyond the frame " << area.left() << "," << area.top()
                                << " " << area.width() << "x" << area.height();
    }
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
