// The time window on the impulse response of a loopback run: drawn in the styles of the curve-style
// table's window rows, and dragged with the mouse on the chart, which moves the window the
// frequency plots are cut with.
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "LoopbackFixture.h"
#include "app/PlotDialogRunners.h"
#include "charts/CPlot.h"
#include "chart/ui/ChartWidget.h"
#include "charts/CTimeWindowTracker.h"
#include "dsp/ExcitationGenerators.h"
#include "engine/MeasSheetValues.h"
#include "plot/ShortWindowResponse.h"
#include "plotsettings/CFreqResponseSettingsDlg.h"
#include "shell/CFreqResDialogBar.h"

namespace {
namespace TAVELO_UNITY_ID {

class TimeWindowDragTest : public LoopbackShellTest {
protected:
    // One run shown as its impulse response, in milliseconds, in the one plot of the window.
    CPlotWindowView* measured()
    {
        RegisterPlotDialogRunners();
        InstallShortWindowResponseHook();
        if (!start())
            return nullptr;
        CPlotWindowView* v = view();
        if (!v)
            return nullptr;
        v->PlotTypeSettings().m_nPlotCountChoice = 0;
        v->PlotTypeSettings().SetPlotType(0, 0);
        v->ApplyPlotLayout();
        chooseMls();
        if (!measure())
            return nullptr;
        // The chart is drawn once, so that its axes have their pixels.
        tavelo_test::handlePosted();
        return v;
    }
    static int seriesNamed(const CPlot& plot, const char* name) { return plot.FindSeriesIndex(name); }
    // The pixel of an axis value, as the chart drew it.
    static QPoint pixelOf(const ChartModel& chart, double x, double y)
    {
        return QPoint(static_cast<int>(std::lround(chart.CalcPosValue(ChartAxis::Bottom, x))),
                      static_cast<int>(std::lround(chart.CalcPosValue(ChartAxis::Left, y))));
    }
    // Press on a window line, move in steps (as a hand does) and let go, on the chart's widget.
    static void drag(QWidget* w, QPoint from, QPoint to)
    {
        QTest::mousePress(w, Qt::LeftButton, {}, from);
        for (int k = 1; k <= 4; ++k)
            QTest::mouseMove(w, from + (to - from) * k / 4);
        QTest::mouseRelease(w, Qt::LeftButton, {}, to);
        tavelo_test::handlePosted();
    }
    // The axis value of one pixel on the bottom axis: how near a drag can come.
    static double pixelWidth(const ChartModel& chart)
    {
        return std::fabs(chart.CalcPosPoint(ChartAxis::Bottom, 1.0) - chart.CalcPosPoint(ChartAxis::Bottom, 0.0));
    }
    // With TAVELO_SCREENSHOT_DIR set (tools/screenshot_plot_windows.sh), the plot window that
    // holds the chart, alone (the screen if it has none), as dir/name.
    void savePlotWindowPicture(QWidget* chart, const std::string& name) const
    {
        const char* dir = std::getenv("TAVELO_SCREENSHOT_DIR");
        if (!dir || !*dir)
            return;
        tavelo_test::letTheScreenDraw();
        QWidget* window = chart;
        while (window && !qobject_cast<QMdiSubWindow*>(window))
            window = window->parentWidget();
        const QPixmap picture = window ? window->grab() : screenPicture();
        picture.save(QString::fromUtf8((std::string(dir) + "/" + name).c_str()));
    }
};

TEST_F(TimeWindowDragTest, TheWindowIsDrawnOnTheImpulseResponseInTheWindowRowsStyles)
{
    CPlotWindowView* v = measured();
    ASSERT_NE(v, nullptr);
    CPlot* plot = v->Plots().GetActivePlot();
    ASSERT_NE(plot, nullptr);
    ASSERT_EQ(plot->GetPlotInfo()->GetPlotType(), 0);
    const ChartModel& chart = plot->Chart();
    const TimeWindowSettings& w = v->m_settings.freqDomain.timeWindow;

    const int lower = seriesNamed(*plot, "TimeWindowStart");
    const int upper = seriesNamed(*plot, "TimeWindowEnd");
    const int shape = seriesNamed(*plot, "TimeWindowShape");
    ASSERT_GE(lower, 0);
    ASSERT_GE(upper, 0);
    ASSERT_GE(shape, 0);
    EXPECT_EQ(chart.Series(lower)->color, v->GetCurveStyle(16).color);
    EXPECT_EQ(chart.Series(upper)->color, v->GetCurveStyle(17).color);
    EXPECT_EQ(chart.Series(shape)->color, v->GetCurveStyle(18).color);
    // The shape spans the window; the lines stand at its limits, inside the left axis's range.
    const ChartSeries& s = *chart.Series(shape);
    ASSERT_EQ(s.Count(), 50);
    EXPECT_NEAR(s.XValue(0), w.lowerLimit, 1e-9);
    EXPECT_NEAR(s.XValue(49), w.upperLimit, 1e-9);
    const double px = pixelWidth(chart);
    EXPECT_NEAR(0.5 * (chart.Series(lower)->shapeX0 + chart.Series(lower)->shapeX1), w.lowerLimit, 3 * px);
    EXPECT_NEAR(0.5 * (chart.Series(upper)->shapeX0 + chart.Series(upper)->shapeX1), w.upperLimit, 3 * px);
    double lo = 0, hi = 0;
    chart.AxisRange(ChartAxis::Left, &lo, &hi);
    EXPECT_NEAR(chart.Series(lower)->shapeY0, lo + 0.1 * (hi - lo), 1e-9 * (1 + std::fabs(lo)));
    EXPECT_NEAR(chart.Series(lower)->shapeY1, lo + 0.9 * (hi - lo), 1e-9 * (1 + std::fabs(hi)));
    // The lines and the shape are no curves, and the automatic axes show the curves alone: the
    // lines, a few pixels wide, reach past the data's ends, yet drawing again and again leaves the
    // axes as they were.
    EXPECT_EQ(plot->CountCurves(), 2);
    const auto curveExtent = [&] {
        double mn = 0, mx = 0;
        for (int i = 0; i < plot->CountCurves(); ++i) {
            const ChartSeries::Extent& e = chart.Series(i)->XExtent();
            mn = i == 0 ? e.min : std::min(mn, e.min);
            mx = i == 0 ? e.max : std::max(mx, e.max);
        }
        return std::make_pair(mn, mx);
    };
    double first0 = 0, first1 = 0;
    chart.AxisRange(ChartAxis::Bottom, &first0, &first1);
    if (chart.Axis(ChartAxis::Bottom)->automatic) {
        EXPECT_EQ(std::make_pair(first0, first1), curveExtent());
    }
    for (int k = 0; k < 5; ++k) {
        plot->Chart().Repaint();
        tavelo_test::handlePosted();
        double x0 = 0, x1 = 0;
        chart.AxisRange(ChartAxis::Bottom, &x0, &x1);
        EXPECT_EQ(x0, first0) << "drawing " << k;
        EXPECT_EQ(x1, first1) << "drawing " << k;
    }
    // Its texts name the limits in the plot's unit.
    const auto& text = chart.Series(lower)->shapeText;
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text[0], "Lower limit");
    EXPECT_EQ(text[1].Right(3), " ms");
    // The chart on the screen shows both lines' texts.
    auto* widget = dynamic_cast<ChartWidget*>(plot->GetChartCtrl().m_hWnd);
    ASSERT_NE(widget, nullptr);
    tavelo_test::handlePosted();
    QStringList shownTexts;
    for (int k = 0; k < widget->itemCount(); ++k)
        if (auto* t = qobject_cast<QCPItemText*>(widget->item(k)))
            shownTexts << t->text();
    const std::string all = shownTexts.join("|").toStdString();
    EXPECT_EQ(shownTexts.filter(QRegularExpression("^Lower limit\nx=[^\n]* ms\ny=")).size(), 1) << all;
    EXPECT_EQ(shownTexts.filter(QRegularExpression("^Type: [^\n]*\ndx=[^\n]* ms\ndy=[^\n]*\n"
                                                   "Upper limit\nx=[^\n]* ms\ny=")).size(), 1) << all;

    // With TAVELO_SCREENSHOT_DIR set (tools/screenshot_plot_settings_1.sh), the plot window.
    if (const char* dir = std::getenv("TAVELO_SCREENSHOT_DIR"); dir && *dir) {
        // A window from 10 to 40 ms, so that both lines and their texts stand clear of the axes;
        // the plot window alone, with no run window over it.
        TimeWindowSettings& shown = v->m_settings.freqDomain.timeWindow;
        shown.lowerLimit = 10.0;
        shown.upperLimit = 40.0;
        v->DrawTimeWindowLines(plot->GetIndex());
        savePlotWindowPicture(plot->GetChartCtrl().m_hWnd, "impulse_with_time_window.png");
    }

    // Another plot type takes the window away.
    v->PlotTypeSettings().SetPlotType(0, 4);
    plot->ChangePlotType(4);
    EXPECT_LT(seriesNamed(*plot, "TimeWindowStart"), 0);
    EXPECT_LT(seriesNamed(*plot, "TimeWindowShape"), 0);
}

TEST_F(TimeWindowDragTest, DraggingTheLinesMovesTheWindowOfTheFrequencyPlots)
{
    CPlotWindowView* v = measured();
    ASSERT_NE(v, nullptr);
    CPlot* plot = v->Plots().GetActivePlot();
    ASSERT_NE(plot, nullptr);
    QWidget* widget = plot->GetChartCtrl().m_hWnd;
    ASSERT_NE(widget, nullptr);
    const ChartModel& chart = plot->Chart();
    TimeWindowSettings& w = v->m_settings.freqDomain.timeWindow;
    const double fs = v->GetActivePlotChannel().measurement->GetChannelInfo(0).samplingFrequency;
    ASSERT_EQ(fs, 48000.0);
    const double px = pixelWidth(chart);
    ASSERT_GT(px, 0.0);

    // The lower line, grabbed in its middle, dragged to 5 ms.
    {
        const ChartSeries& line = *chart.Series(seriesNamed(*plot, "TimeWindowStart"));
        const QPoint from = pixelOf(chart, w.lowerLimit, 0.5 * (line.shapeY0 + line.shapeY1));
        const QPoint to = pixelOf(chart, 5.0, 0.5 * (line.shapeY0 + line.shapeY1));
        drag(widget, from, to);
    }
    EXPECT_NEAR(w.lowerLimit, 5.0, 2 * px);
    EXPECT_NEAR(w.windowLowerLimitSamples, w.lowerLimit * fs / 1000.0, 1.0);
    EXPECT_EQ(plot->GetTimeWindowTracker().DragKind(), -1) << "the drag ended with the button";
    // The line let go wears its own style again; the shape starts where the line stands.
    EXPECT_EQ(chart.Series(seriesNamed(*plot, "TimeWindowStart"))->color, v->GetCurveStyle(16).color);
    EXPECT_NEAR(chart.Series(seriesNamed(*plot, "TimeWindowShape"))->XValue(0), w.lowerLimit, 1e-9);

    // The upper line dragged onto the lower one stops two samples after it.
    {
        const ChartSeries& line = *chart.Series(seriesNamed(*plot, "TimeWindowEnd"));
        const QPoint from = pixelOf(chart, w.upperLimit, 0.5 * (line.shapeY0 + line.shapeY1));
        const QPoint to = pixelOf(chart, w.lowerLimit - 10 * px, 0.5 * (line.shapeY0 + line.shapeY1));
        drag(widget, from, to);
    }
    EXPECT_EQ(w.windowUpperLimitSamples, w.windowLowerLimitSamples + 2);
    EXPECT_NEAR(chart.Series(seriesNamed(*plot, "TimeWindowShape"))->XValue(49), w.upperLimit, 1e-9);

    // The window's setup keeps the limits where the lines were let go.
    const std::string tvq = std::filesystem::temp_directory_path().string() + "/tavelo-drag-" +
                            std::to_string(::getpid()) + ".tvq";
    ASSERT_TRUE(v->WritePostProcSetup(CString(tvq)));
    std::stringstream text;
    text << std::ifstream(tvq).rdbuf();
    std::filesystem::remove(tvq);
    const std::string s = text.str();
    const size_t at = s.find("[WindowLowerLimit]\t");
    ASSERT_NE(at, std::string::npos);
    EXPECT_NEAR(std::stod(s.substr(at + 19)), 5.0, 2 * px);
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
}

// The time-window bar shows the limits the lines are dragged to, while the mouse moves and after
// it lets go: the lower line, the upper line and the whole window by its shape.
TEST_F(TimeWindowDragTest, TheTimeWindowBarFollowsTheLinesAsTheyAreDragged)
{
    CPlotWindowView* v = measured();
    ASSERT_NE(v, nullptr);
    CPlot* plot = v->Plots().GetActivePlot();
    ASSERT_NE(plot, nullptr);
    QWidget* widget = plot->GetChartCtrl().m_hWnd;
    ASSERT_NE(widget, nullptr);
    CFreqResDialogBar& bar = *frame()->GetFreqResBar();
    ASSERT_EQ(bar.GetPlotView(), v);
    const ChartModel& chart = plot->Chart();
    const TimeWindowSettings& w = v->m_settings.freqDomain.timeWindow;
    const double px = pixelWidth(chart);
    ASSERT_GT(px, 0.0);
    const auto shown = [&bar](int id) {
        CString text;
        bar.GetDlgItem(id)->GetWindowText(text);
        return text;
    };
    const auto value = [&shown](int id) { return std::stod(shown(id).str()); };
    EXPECT_EQ(shown(CFreqResDialogBar::IDC_UNIT), CString("ms"));
    // The bar shows the record's limits cut to three decimals.
    const auto expectBarShowsTheRecord = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_NEAR(value(CFreqResDialogBar::IDC_LOWER), w.lowerLimit, 0.001);
        EXPECT_NEAR(value(CFreqResDialogBar::IDC_UPPER), w.upperLimit, 0.001);
        EXPECT_NEAR(value(CFreqResDialogBar::IDC_LENGTH), w.upperLimit - w.lowerLimit, 0.001);
    };
    const auto middleOf = [&](const char* name) {
        const ChartSeries& line = *chart.Series(seriesNamed(*plot, name));
        return 0.5 * (line.shapeY0 + line.shapeY1);
    };

    // The lower line to 5 ms: halfway there the bar already shows where the line is.
    {
        const double y = middleOf("TimeWindowStart");
        const QPoint from = pixelOf(chart, w.lowerLimit, y), to = pixelOf(chart, 5.0, y);
        const double before = w.lowerLimit;
        QTest::mousePress(widget, Qt::LeftButton, {}, from);
        QTest::mouseMove(widget, from + (to - from) / 4);
        QTest::mouseMove(widget, from + (to - from) / 2);
        tavelo_test::handlePosted();
        EXPECT_GT(w.lowerLimit, before + 1.0);
        EXPECT_LT(w.lowerLimit, 5.0 - 1.0);
        expectBarShowsTheRecord("halfway");
        QTest::mouseMove(widget, to);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
        tavelo_test::handlePosted();
    }
    EXPECT_NEAR(value(CFreqResDialogBar::IDC_LOWER), 5.0, 2 * px);
    expectBarShowsTheRecord("lower let go");

    // The upper line to 30 ms.
    {
        const double y = middleOf("TimeWindowEnd");
        drag(widget, pixelOf(chart, w.upperLimit, y), pixelOf(chart, 30.0, y));
    }
    EXPECT_NEAR(value(CFreqResDialogBar::IDC_UPPER), 30.0, 2 * px);
    EXPECT_NEAR(value(CFreqResDialogBar::IDC_LENGTH), 25.0, 4 * px);
    expectBarShowsTheRecord("upper let go");

    // The whole window, grabbed by its shape halfway between the lines, 10 ms later.
    {
        const ChartSeries& shape = *chart.Series(seriesNamed(*plot, "TimeWindowShape"));
        ASSERT_EQ(shape.Count(), 50);
        const QPoint from = pixelOf(chart, shape.XValue(25), shape.YValue(25));
        drag(widget, from, from + QPoint(static_cast<int>(std::lround(10.0 / px)), 0));
    }
    EXPECT_NEAR(value(CFreqResDialogBar::IDC_LOWER), 15.0, 3 * px);
    EXPECT_NEAR(value(CFreqResDialogBar::IDC_UPPER), 40.0, 3 * px);
    EXPECT_NEAR(value(CFreqResDialogBar::IDC_LENGTH), 25.0, 4 * px);
    expectBarShowsTheRecord("window let go");
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
}

// The short window (the adaptive window's high-frequency part) and the windows the harmonic
// distortion cut each harmonic with stand on the impulse response beside the main window; the
// short one's end is dragged like the other lines, and on a dB axis the early-reflections picture
// is laid over the first peak.
TEST_F(TimeWindowDragTest, ShortAndHarmonicWindowsAreDrawnAndTheShortOneIsDragged)
{
    CPlotWindowView* v = measured();
    ASSERT_NE(v, nullptr);
    CPlot* plot = v->Plots().GetActivePlot();
    ASSERT_NE(plot, nullptr);
    QWidget* widget = plot->GetChartCtrl().m_hWnd;
    ASSERT_NE(widget, nullptr);
    const ChartModel& chart = plot->Chart();
    TimeWindowSettings& w = v->m_settings.freqDomain.timeWindow;
    const int n = plot->GetIndex();

    w.adaptiveWin = true;
    w.adaptiveWinLen = "2";
    // Within 50 samples before the card's delay (137 samples, 2.85 ms): the picture stands on
    // the peak.
    w.lowerLimit = 2.0;
    w.upperLimit = 40.0;
    w.earlyReflectionPicture = true;
    v->SetHarmonicWindows({{3.0f, 96.0, 480.0}}, true);
    v->m_settings.freqResponse.distortion = true;
    v->DrawTimeWindowLines(n);
    tavelo_test::handlePosted();
    const double px = pixelWidth(chart);
    ASSERT_GT(px, 0.0);
    const auto middle = [&](const char* name) {
        const int i = seriesNamed(*plot, name);
        return i < 0 ? NAN : 0.5 * (chart.Series(i)->shapeX0 + chart.Series(i)->shapeX1);
    };

    // The short window ends its length after the lower limit; its shape spans it.
    EXPECT_NEAR(middle("TimeWindowEndShort"), w.lowerLimit + 2.0, 3 * px);
    const int shortShape = seriesNamed(*plot, "TimeWindowShapeShort");
    ASSERT_GE(shortShape, 0);
    ASSERT_EQ(chart.Series(shortShape)->Count(), 50);
    EXPECT_NEAR(chart.Series(shortShape)->XValue(0), w.lowerLimit, 1e-9);
    EXPECT_NEAR(chart.Series(shortShape)->XValue(49), w.lowerLimit + 2.0, 1e-9);
    EXPECT_EQ(chart.Series(seriesNamed(*plot, "TimeWindowEndShort"))->color, v->GetCurveStyle(17).color);
    // The third harmonic's window, 96 to 480 samples at 48 kHz: 2 ms to 10 ms, rectangular.
    EXPECT_NEAR(middle("TimeWindowStart3"), 2.0, 3 * px);
    EXPECT_NEAR(middle("TimeWindowEnd3"), 10.0, 3 * px);
    const int harmonicShape = seriesNamed(*plot, "TimeWindowShape3");
    ASSERT_GE(harmonicShape, 0);
    EXPECT_EQ(chart.Series(harmonicShape)->YValue(0), chart.Series(harmonicShape)->YValue(25));
    // None of them is a curve.
    EXPECT_EQ(plot->CountCurves(), 2);
    // The picture on the dB axis, from the program's own drawing.
    int picture = -1;
    for (int t = 0; t < chart.ToolCount(); ++t)
        if (chart.Tool(t)->type == ChartTool::Picture)
            picture = t;
    ASSERT_GE(picture, 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(chart.Tool(picture)->picturePath.c_str()))
        << chart.Tool(picture)->picturePath.c_str();
    EXPECT_EQ(chart.Tool(picture)->series, seriesNamed(*plot, "FirstReflectionsMap"));
    // It stands on the first peak (the card's delay): 7 ms before it to 123 ms after.
    const ChartSeries& frame = *chart.Series(seriesNamed(*plot, "FirstReflectionsMap"));
    EXPECT_NEAR(frame.shapeX0, kCardDelay / 48.0 - 7.0, 1e-9);
    EXPECT_NEAR(frame.shapeX1, kCardDelay / 48.0 + 123.0, 1e-9);

    // With TAVELO_SCREENSHOT_DIR set (tools/screenshot_plot_windows.sh), the plot window.
    savePlotWindowPicture(widget, "impulse_short_harmonic_windows.png");

    // Dragging the short window's end to 6 ms sets its length to 4 ms.
    {
        const ChartSeries& line = *chart.Series(seriesNamed(*plot, "TimeWindowEndShort"));
        const double y = 0.5 * (line.shapeY0 + line.shapeY1);
        drag(widget, pixelOf(chart, middle("TimeWindowEndShort"), y), pixelOf(chart, 6.0, y));
    }
    EXPECT_NEAR(std::stod(w.adaptiveWinLen.str()), 6.0 - w.lowerLimit, 2 * px);
    EXPECT_EQ(plot->GetTimeWindowTracker().DragKind(), -1);
    EXPECT_NEAR(middle("TimeWindowEndShort"), w.lowerLimit + std::stod(w.adaptiveWinLen.str()), 3 * px);

    // With the short window off and no harmonic distortion they go; a linear axis takes the picture.
    w.adaptiveWin = false;
    v->m_settings.freqResponse.distortion = false;
    v->m_settings.timeData[0].yAxis = 1;
    v->DrawTimeWindowLines(n);
    EXPECT_LT(seriesNamed(*plot, "TimeWindowEndShort"), 0);
    EXPECT_LT(seriesNamed(*plot, "TimeWindowShapeShort"), 0);
    EXPECT_LT(seriesNamed(*plot, "TimeWindowStart3"), 0);
    EXPECT_GE(seriesNamed(*plot, "TimeWindowStart"), 0);
    for (int t = 0; t < chart.ToolCount(); ++t)
        EXPECT_NE(chart.Tool(t)->type, ChartTool::Picture);
}

// The harmonic windows leave the impulse response when the user turns the harmonic distortion
// off in the Frequency Response settings, and when the last curve goes (Clear active
// measurement) the plot keeps nothing of the window: no lines, no short or harmonic windows, no
// picture.
TEST_F(TimeWindowDragTest, HarmonicWindowsGoWhenTurnedOffAndWithTheLastCurve)
{
    CPlotWindowView* v = measured();
    ASSERT_NE(v, nullptr);
    CPlot* plot = v->Plots().GetActivePlot();
    ASSERT_NE(plot, nullptr);
    const ChartModel& chart = plot->Chart();
    TimeWindowSettings& w = v->m_settings.freqDomain.timeWindow;
    const int n = plot->GetIndex();
    w.adaptiveWin = true;
    w.adaptiveWinLen = "2";
    w.lowerLimit = 1.0;
    w.upperLimit = 40.0;
    w.earlyReflectionPicture = true;
    v->m_settings.freqResponse.distortion = true;
    const auto drawHarmonics = [&] {
        v->SetHarmonicWindows({{2.0f, 48.0, 240.0}, {3.0f, 96.0, 480.0}}, true);
        v->DrawTimeWindowLines(n);
    };
    const auto windowSeries = [&] {
        std::vector<std::string> names;
        for (int i = 0; i < chart.SeriesCount(); ++i) {
            const std::string name = chart.Series(i)->name.str();
            if (name.rfind("TimeWindow", 0) == 0 || name == "FirstReflectionsMap")
                names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    };
    const auto pictures = [&] {
        int count = 0;
        for (int t = 0; t < chart.ToolCount(); ++t)
            count += chart.Tool(t)->type == ChartTool::Picture;
        return count;
    };
    drawHarmonics();
    const std::vector<std::string> all = {"FirstReflectionsMap", "TimeWindowEnd",      "TimeWindowEnd2",
                                          "TimeWindowEnd3",      "TimeWindowEndShort", "TimeWindowShape",
                                          "TimeWindowShape2",    "TimeWindowShape3",   "TimeWindowShapeShort",
                                          "TimeWindowStart",     "TimeWindowStart2",   "TimeWindowStart3"};
    ASSERT_EQ(windowSeries(), all);
    ASSERT_EQ(pictures(), 1);

    // "Harmonic distortion" unticked in Plot > Plot Type Settings > Frequency Response.
    script.on(CFreqResponseSettingsDlg::IDD).check(CFreqResponseSettingsDlg::IDC_DISTORTION, 0).press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(32836));
    for (const CString& p : script.problems())
        ADD_FAILURE() << p.str();
    ASSERT_FALSE(v->m_settings.freqResponse.distortion);
    const std::vector<std::string> withoutHarmonics = {"FirstReflectionsMap",  "TimeWindowEnd",   "TimeWindowEndShort",
                                                       "TimeWindowShape",      "TimeWindowShapeShort",
                                                       "TimeWindowStart"};
    EXPECT_EQ(windowSeries(), withoutHarmonics);

    // On again, then the plot's only measurement is cleared.
    v->m_settings.freqResponse.distortion = true;
    drawHarmonics();
    ASSERT_EQ(windowSeries(), all);
    prompts.queue(IDYES);
    ASSERT_TRUE(frame()->ExecuteCommand(33163));   // "Clear active measurement"
    ASSERT_EQ(plot->CountCurves(), 0);
    EXPECT_TRUE(windowSeries().empty());
    EXPECT_EQ(pictures(), 0);
    EXPECT_TRUE(plot->GetTimeWindowTracker().m_HarmonicWindows.empty());
    // A redraw of the empty chart brings none of them back.
    plot->Chart().Repaint();
    tavelo_test::handlePosted();
    EXPECT_TRUE(windowSeries().empty());
}

// The texts beside the window's lines stay apart: the main window (lower limit at the start, upper
// limit at the end of the response), the short window at its default 10 ms and the windows of
// harmonics 2 to 4 that the default sweep (2.7 s, 16 Hz to half the sampling rate, 30 % of the gap
// between the harmonics) cuts from a response of 65536 samples, shown whole, at 48 and 44.1 kHz.
// No box covers another, and each stands whole within the plot area.
TEST_F(TimeWindowDragTest, TheTextsOfTheMainShortAndHarmonicWindowsLeaveEachOtherReadable)
{
    RegisterPlotDialogRunners();
    InstallShortWindowResponseHook();
    ASSERT_TRUE(start());
    CPlotWindowView* v = view();
    ASSERT_NE(v, nullptr);
    // A plot window of a definite size: the room for the texts does not hang on how wide the
    // bars make the main window.
    frame()->MDIGetActive()->GetSubWindow()->resize(776, 412);
    v->PlotTypeSettings().m_nPlotCountChoice = 0;
    v->PlotTypeSettings().SetPlotType(0, 0);
    v->ApplyPlotLayout();
    chooseMls();
    MeasSheetValues& sheet = frame()->GetMeasSheet()->Values();
    sheet.mls.order = "16";
    sheet.mls.averages = "1";
    for (const char* fs : {"48000", "44100"}) {
        SCOPED_TRACE(fs);
        sheet.general.strFs = fs;
        ASSERT_TRUE(measure());
        tavelo_test::handlePosted();
        CPlot* plot = v->Plots().GetActivePlot();
        ASSERT_NE(plot, nullptr);
        auto* widget = dynamic_cast<ChartWidget*>(plot->GetChartCtrl().m_hWnd);
        ASSERT_NE(widget, nullptr);
        TimeWindowSettings& w = v->m_settings.freqDomain.timeWindow;
        w.adaptiveWin = true;
        w.adaptiveWinLen = "10";
        w.displayText = true;
        w.textInside = 0;
        const CChannelRef active = v->GetActivePlotChannel();
        ASSERT_NE(active.measurement, nullptr);
        const int length = active.measurement->GetData(active.channel).numel();
        const double rate = std::stod(fs);
        std::vector<HarmonicWindow> harmonics;
        for (int k = 2; k <= 4; ++k) {
            const int first = SweepFrequencyToSample(k, 16.0, rate / 2, 2.7, length, rate, 0, false);
            const int next = SweepFrequencyToSample(k - 1, 16.0, rate / 2, 2.7, length, rate, 0, false);
            harmonics.push_back({static_cast<float>(k), double(first), double(first + (next - first) * 30 / 100)});
        }
        v->SetHarmonicWindows(harmonics, true);
        v->m_settings.freqResponse.distortion = true;
        v->DrawTimeWindowLines(plot->GetIndex());
        tavelo_test::handlePosted();

        const std::vector<QRectF> boxes = widget->ShapeTextBoxes();
        // Lower and upper texts of the main window and of three harmonics, and the short window's.
        ASSERT_EQ(boxes.size(), 9u);
        const QRectF area = widget->axisRect()->rect();
        for (size_t a = 0; a < boxes.size(); ++a) {
            EXPECT_TRUE(area.contains(boxes[a])) << a << ": " << boxes[a].x() << "," << boxes[a].y() << " "
                                                 << boxes[a].width() << "x" << boxes[a].height() << " in "
                                                 << area.bottom();
            for (size_t b = a + 1; b < boxes.size(); ++b)
                EXPECT_FALSE(boxes[a].intersects(boxes[b])) << a << " and " << b;
        }
        savePlotWindowPicture(widget, std::string("impulse_window_texts_") + fs + ".png");
    }
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
