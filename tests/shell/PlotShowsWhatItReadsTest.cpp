// A plot window as a new user reads it after a loopback run: a plot shows only the curves of
// what its settings ask for, on axes that range over them; the waterfall's axes frame its front
// slice; a time plot in dB shows the signal, not the exact zeros of its samples; the status
// bar reads the active plot; phase, group delay and step response open on their axes. With
// TAVELO_SCREENSHOT_DIR set (tools/screenshot_new_user.sh) the tests leave pictures there.
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <tuple>

#include "LoopbackFixture.h"
#include "app/PlotDialogRunners.h"
#include "chart/ui/ChartWidget.h"
#include "chart/ui/ObliqueProjectionPainter.h"
#include "charts/CPlot.h"
#include "charts/CPlotTypeDlg.h"
#include "charts/CReadout.h"
#include "engine/CMeasurementEngine.h"
#include "framework/CStatusBar.h"
#include "plot/ShortWindowResponse.h"
#include "plotsettings/CFreqResponseSettingsDlg.h"
#include "plotsettings/CTimeDataSettingsDlg.h"
#include "view/PlotDialogRegistry.h"

namespace {
namespace TAVELO_UNITY_ID {

class PlotShowsWhatItReadsTest : public LoopbackShellTest {
protected:
    void TearDown() override
    {
        LoopbackShellTest::TearDown();
        for (int id : {int(CFreqResponseSettingsDlg::IDD), int(PlotDialogRegistry::kPlotTypeRouting)})
            PlotDialogRegistry::Register(id, nullptr);
    }

    bool startProgram()
    {
        RegisterPlotDialogRunners();
        InstallShortWindowResponseHook();   // as the program does at start
        return start() && view();
    }

    // A one-second logarithmic sweep at 48 kHz: the measurement harmonic distortion needs.
    bool measureSweep()
    {
        MeasSheetValues& v = frame()->GetMeasSheet()->Values();
        v.mode = 2;
        v.channelIndex = 1;
        v.general.stimulusType = 0;
        v.general.dontDisplayBeforeMeas = true;
        v.general.strFs = "48000";
        v.general.strTotalDuration = "1";
        v.sweep.sweepLenInSec = 1.0;
        v.sweep.resample = false;
        v.sweep.strAvgNo = "1";
        v.sweep.strPreSends = "1";
        return measure() && CMeasurementEngine::Instance().abortText.IsEmpty();
    }

    bool measureMls()
    {
        chooseMls();
        frame()->GetMeasSheet()->Values().mls.order = "14";
        return measure() && CMeasurementEngine::Instance().abortText.IsEmpty();
    }

    // Plot > Plot Type...: `types.size()` plots of these types.
    void showPlots(std::vector<int> types)
    {
        using D = CPlotTypeDlg;
        auto& steps = script.on(D::IDD).select(D::IDC_PLOT_COUNT, static_cast<int>(types.size()) - 1);
        for (size_t i = 0; i < types.size(); ++i)
            steps.select(D::IDC_ROW_TYPE + static_cast<int>(i), types[i]);
        steps.press(IDOK);
        ASSERT_TRUE(frame()->ExecuteCommand(32845));
        tavelo_test::handlePosted();
    }

    // F5 with the frequency response's settings: the response type chosen, and "Harmonic dist."
    // set as given (-1 leaves it).
    void f5(int responseType, int distortion = -1)
    {
        auto& steps = script.on(CFreqResponseSettingsDlg::IDD).select(CFreqResponseSettingsDlg::IDC_TYPE, responseType);
        if (distortion >= 0)
            steps.check(CFreqResponseSettingsDlg::IDC_DISTORTION, distortion);
        steps.press(IDOK);
        ASSERT_TRUE(frame()->TranslateAccelerator("F5"));
        tavelo_test::handlePosted();
    }

    CPlot& plot(int i) { return *view()->Plots().GetPlot(i); }

    // The names of the plot's measurement curves (a channel's response, distortion, fundamental),
    // in chart order.
    std::vector<std::string> curveNames(int i)
    {
        std::vector<std::string> names;
        for (int s = 0; s < plot(i).Chart().SeriesCount(); ++s) {
            const CString& name = plot(i).Chart().Series(s)->name;
            if (name.Find("Main") >= 0 && !CPlot::IsAuxiliarySeriesName(name, true))
                names.push_back(name.str());
        }
        return names;
    }
    static bool named(const std::vector<std::string>& names, const char* base)
    {
        return std::any_of(names.begin(), names.end(),
                           [&](const std::string& n) { return n.find(std::string(base) + "Main") != std::string::npos; });
    }

    std::pair<double, double> range(int i, int axis)
    {
        double lo = 0, hi = 0;
        plot(i).Chart().AxisRange(axis, &lo, &hi);
        return {lo, hi};
    }

    // The pointer moved to the middle of plot i's chart (a fifth to the right with `aside`).
    void pointAt(int i, bool aside = false)
    {
        ChartWidget* widget = plot(i).GetChartCtrl().Widget();
        ASSERT_NE(widget, nullptr);
        widget->Rebuild();
        const ChartModel::Rect r = plot(i).Chart().PlotRect();
        const QPoint at(r.left + (r.right - r.left) * (aside ? 7 : 5) / 10, (r.top + r.bottom) / 2);
        QTest::mouseMove(widget, at);
        QMouseEvent move(QEvent::MouseMove, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &move);
        tavelo_test::handlePosted();
    }
    // The pointer moved to the middle of plot i's chart and clicked there.
    void clickOn(int i)
    {
        pointAt(i);
        ChartWidget* widget = plot(i).GetChartCtrl().Widget();
        const ChartModel::Rect r = plot(i).Chart().PlotRect();
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
        tavelo_test::handlePosted();
    }
    std::string pane(int i) { return frame()->GetStatusBar()->GetPaneText(i).str(); }
    // Every readout pane shows its text whole, the unit with it.
    void expectReadoutWhole()
    {
        const CStatusBar& bar = *frame()->GetStatusBar();
        for (int i = 1; i < bar.GetCount(); ++i)
            if (bar.GetItemID(i) == ID_SEPARATOR) {
                EXPECT_GE(bar.GetPaneWidth(i), bar.GetTextWidth(i, pane(i).c_str())) << i << " '" << pane(i) << "'";
            }
    }
    // The readout's panes after x and y: the differences and the wavelengths, empty or not.
    std::string readoutRest()
    {
        std::string rest;
        for (int i = 3; i < frame()->GetStatusBar()->GetCount(); ++i)
            if (frame()->GetStatusBar()->GetItemID(i) == ID_SEPARATOR)
                rest += "[" + pane(i) + "]";
        return rest;
    }

    // The plot window alone, with TAVELO_SCREENSHOT_DIR set.
    void grabPlotWindow(const std::string& name)
    {
        const char* dir = std::getenv("TAVELO_SCREENSHOT_DIR");
        if (!dir || !*dir)
            return;
        tavelo_test::letTheScreenDraw();
        QWidget* window = view()->Plots().GetActivePlot()->GetChartCtrl().m_hWnd;
        while (window && !qobject_cast<QMdiSubWindow*>(window))
            window = window->parentWidget();
        EXPECT_TRUE((window ? window->grab() : screenPicture()).save(QString::fromUtf8((std::string(dir) + "/" + name).c_str())));
    }

    void expectNothingAsked()
    {
        for (const CString& p : script.problems())
            ADD_FAILURE() << p.str();
        for (const MessageBoxRequest& r : prompts.asked())
            ADD_FAILURE() << "asked: " << r.text.str();
    }
};

// Harmonic distortion ticked in F5, then specific loudness chosen: the distortion curve stayed
// beside the loudness, its hertz on the Bark axis (which ran to 12,000 Bark and down to the
// distortion's -137 dB). Now the plot shows what its settings plot: the loudness over all its
// critical bands, on axes that range over it; back on the spectra, the distortion again and no
// Bark curve; with "Plot fundamental" the response beside the distortion.
TEST_F(PlotShowsWhatItReadsTest, SwitchingFromDistortionToLoudnessLeavesOnlyTheLoudness)
{
    ASSERT_TRUE(startProgram());
    ASSERT_TRUE(measureSweep());
    showPlots({4});
    f5(0, 1);
    ASSERT_EQ(curveNames(0).size(), 1u);
    EXPECT_TRUE(named(curveNames(0), "HarmDist"));

    f5(5);
    const std::vector<std::string> loudness = curveNames(0);
    ASSERT_EQ(loudness.size(), 1u) << "the distortion curve stayed";
    EXPECT_TRUE(named(loudness, "FreqRes"));
    const ChartSeries& curve = *plot(0).Chart().Series(plot(0).FindSeriesIndex(CString(loudness[0].c_str())));
    // 240 values, 0.1 to 24 Bark: the sweep's start (in hertz) cuts none of them.
    ASSERT_EQ(curve.Count(), 240);
    EXPECT_NEAR(curve.XValue(0), 0.1, 1e-9);
    EXPECT_NEAR(curve.XValue(239), 24.0, 1e-9);
    const auto [xlo, xhi] = range(0, ChartAxis::Bottom);
    EXPECT_LE(xlo, 0.1);
    EXPECT_GE(xhi, 24.0);
    EXPECT_LT(xhi, 30.0);
    double ymin = INFINITY, ymax = -INFINITY;
    for (int k = 0; k < curve.Count(); ++k) {
        ymin = std::min(ymin, curve.YValue(k));
        ymax = std::max(ymax, curve.YValue(k));
    }
    const auto [ylo, yhi] = range(0, ChartAxis::Left);
    EXPECT_NEAR(ylo, ymin, 1e-9);
    EXPECT_NEAR(yhi, ymax, 1e-9);
    EXPECT_GE(ylo, 0.0) << "specific loudness is never negative";
    grabPlotWindow("loudness_after_distortion.png");

    // Back to the magnitude, distortion still ticked: the distortion in hertz, no Bark curve.
    f5(0);
    const std::vector<std::string> back = curveNames(0);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_TRUE(named(back, "HarmDist"));
    EXPECT_GT(range(0, ChartAxis::Bottom).first, 10.0);
    // "Plot fundamental" (with the distortion): both curves, neither taken for a stale one.
    view()->m_settings.harmonics.plotFundamental = true;
    view()->m_settings.harmonics.plotFundamentalOption = 0;
    ASSERT_TRUE(view()->ReplotActivePlot(true));
    const std::vector<std::string> both = curveNames(0);
    EXPECT_EQ(both.size(), 2u);
    EXPECT_TRUE(named(both, "HarmDist"));
    EXPECT_TRUE(named(both, "FreqRes"));
    expectNothingAsked();
}

// The waterfall's frequency axis ran on past 100 kHz beside the slices and its level axis was
// stretched past the data, both to fit the oblique projection's front face. Now the plot area is
// that front face: the frequency axis ends where the slices end, the level axis spans the slices'
// levels over the whole face, the slices behind stand within the chart, and the legend names
// each slice with its unit.
TEST_F(PlotShowsWhatItReadsTest, TheWaterfallsAxesEndWhereItsSlicesEnd)
{
    ASSERT_TRUE(startProgram());
    ASSERT_TRUE(measureMls());
    showPlots({7});
    const ChartModel& chart = plot(0).Chart();
    double xmax = -INFINITY, ymin = INFINITY, ymax = -INFINITY;
    QStringList legend;
    for (int i = 0; i < chart.SeriesCount(); ++i) {
        const ChartSeries& s = *chart.Series(i);
        if (!ObliqueProjectionPainter::IsDepthSlice(s))
            continue;
        for (int k = 0; k < s.Count(); ++k) {
            xmax = std::max(xmax, s.XValue(k));
            ymin = std::min(ymin, s.YValue(k));
            ymax = std::max(ymax, s.YValue(k));
        }
    }
    ASSERT_TRUE(std::isfinite(xmax));
    EXPECT_DOUBLE_EQ(xmax, 24000.0);   // half the sampling rate
    EXPECT_DOUBLE_EQ(range(0, ChartAxis::Bottom).second, xmax);
    EXPECT_DOUBLE_EQ(range(0, ChartAxis::Left).first, ymin);
    EXPECT_DOUBLE_EQ(range(0, ChartAxis::Left).second, ymax);
    // The box behind the front face fits the chart.
    ChartWidget* widget = plot(0).GetChartCtrl().Widget();
    widget->Rebuild();
    const ChartModel::Rect r = chart.PlotRect();
    const ObliqueProjectionPainter::Box box = ObliqueProjectionPainter::BoxAroundFrontFace(r.left, r.top, r.right, r.bottom);
    EXPECT_GE(box.top, 0);
    EXPECT_LT(box.right, widget->width());
    for (int i = 0; i < widget->legend->itemCount(); ++i)
        if (auto* item = qobject_cast<QCPPlottableLegendItem*>(widget->legend->item(i)))
            legend << item->plottable()->name();
    ASSERT_FALSE(legend.isEmpty());
    for (const QString& n : legend)
        EXPECT_TRUE(n.endsWith(" ms")) << n.toStdString();
    EXPECT_EQ(chart.Axis(ChartAxis::Left)->title, CString("[dB]"));
    grabPlotWindow("waterfall_axes.png");
    expectNothingAsked();
}

// The waterfall's slices are filled white down to its floor so that nearer ones hide those
// behind. They were painted over the axes framing the front face: the level axis' line and ticks
// broke off where the front slice began (near -175 dB in a loopback run whose axis runs on to
// -230 dB, near -30 dB with the direct sound and its reflection, whose axis runs to -430 dB)
// above labels with neither line nor ticks, and the frequency axis lost its ticks. Read in the chart's pixels: the level axis'
// line runs from its top down to the frequency axis, with a tick at every label of both axes.
TEST_F(PlotShowsWhatItReadsTest, TheWaterfallsLevelAxisRunsFromItsTopToTheFrequencyAxis)
{
    ASSERT_TRUE(startProgram());
    struct Case {
        const char* what;
        const char* picture;
    };
    for (const Case& c : {Case{"a loopback MLS run", "waterfall_level_axis.png"},
                          Case{"the direct sound and its reflection", "waterfall_two_impulses.png"}}) {
        SCOPED_TRACE(c.what);
        if (c.picture == std::string("waterfall_level_axis.png"))
            ASSERT_TRUE(measureMls());
        else
            ASSERT_TRUE(app->OpenDocumentFile(CString(TAVELO_TEST_DATA "/shell/two_impulses.wav")));
        showPlots({7});
        ASSERT_TRUE(ObliqueProjectionPainter::HasProjection(plot(0).Chart()));
        ChartWidget* widget = plot(0).GetChartCtrl().Widget();
        widget->Rebuild();
        const QImage image = widget->grab().toImage();
        const QRect face = widget->axisRect()->rect();
        auto ink = [&](int x, int y) { return image.valid(x, y) && qGray(image.pixel(x, y)) < 100; };
        // The level axis' line: the column beside the front face's left edge that the axis pen
        // marks most.
        int line = -1, most = -1;
        for (int x = face.left() - 2; x <= face.left() + 2; ++x) {
            int count = 0;
            for (int y = face.top(); y <= face.bottom(); ++y)
                count += ink(x, y) ? 1 : 0;
            if (count > most) {
                most = count;
                line = x;
            }
        }
        QCPAxis* level = widget->yAxis;
        for (int y = face.top(); y <= face.bottom(); ++y)
            if (!ink(line, y)) {
                ADD_FAILURE() << "the level axis' line breaks off at " << level->pixelToCoord(y) << " dB, above "
                              << level->range().lower << " dB";
                break;
            }
        ASSERT_GE(level->tickVector().size(), 3);
        for (double tick : level->tickVector()) {
            const int y = static_cast<int>(std::lround(level->coordToPixel(tick)));
            EXPECT_TRUE(ink(line + 3, y - 1) || ink(line + 3, y) || ink(line + 3, y + 1))
                << "no tick at " << tick << " dB";
        }
        // The frequency axis' ticks rise from its line into the front face.
        QCPAxis* frequency = widget->xAxis;
        int floor = -1;
        for (int y = face.bottom() + 2; y >= face.bottom() - 2 && floor < 0; --y)
            if (ink(face.left() + face.width() / 3, y) && ink(face.left() + face.width() * 2 / 3, y))
                floor = y;
        ASSERT_GE(floor, 0) << "the frequency axis' line";
        ASSERT_GE(frequency->tickVector().size(), 3);
        for (double tick : frequency->tickVector()) {
            const int x = static_cast<int>(std::lround(frequency->coordToPixel(tick)));
            if (x < face.left() || x > face.right())
                continue;
            EXPECT_TRUE(ink(x - 1, floor - 3) || ink(x, floor - 3) || ink(x + 1, floor - 3))
                << "no tick at " << tick << " Hz";
        }
        grabPlotWindow(c.picture);
    }
    expectNothingAsked();
}

// A 1 kHz sine (16 bits, half of full scale) in a time plot in dB: its exact zero samples gave
// -400 dB and the automatic range ran down there, the sine a band at the top. Now a dB time plot
// shows the 90 dB below its peak, as "Set new Y-axis" does; a linear one keeps its whole range.
TEST_F(PlotShowsWhatItReadsTest, ATimePlotInDbShowsTheTop90DecibelsOfASine)
{
    ASSERT_TRUE(startProgram());
    ASSERT_TRUE(app->OpenDocumentFile(CString(TAVELO_TEST_DATA "/plot/sine1k_16bit.wav")));
    tavelo_test::handlePosted();
    // The peak: 0.5 x 32767 rounded to a whole sample, 20 log10(16384) = 84.2884 dB.
    const double peakDb = 20 * std::log10(16384.0);
    showPlots({0});
    ASSERT_EQ(view()->m_settings.timeData[0].yAxis, 0) << "a new window's time plot is in dB";
    auto [lo, hi] = range(0, ChartAxis::Left);
    EXPECT_NEAR(hi, peakDb, 0.01);
    EXPECT_NEAR(lo, peakDb - 90, 0.01);
    grabPlotWindow("sine_time_data_db.png");
    // The first 5 ms, where the waveform shows: its zero crossings dip toward the floor.
    ChartAxis& bottom = *plot(0).Chart().Axis(ChartAxis::Bottom);
    const ChartAxis kept = bottom;
    bottom.automatic = false;
    bottom.minimum = 0;
    bottom.maximum = 5;
    plot(0).Chart().Invalidate();
    grabPlotWindow("sine_time_data_db_5ms.png");
    bottom = kept;
    plot(0).Chart().Invalidate();
    // "Set new Y-axis": linear, over the whole sine.
    ASSERT_TRUE(frame()->ExecuteCommand(33053));
    std::tie(lo, hi) = range(0, ChartAxis::Left);
    EXPECT_NEAR(hi, 16384, 1.0);
    EXPECT_NEAR(lo, -16384, 1.0);
    // The step response in dB: 90 dB below its own top.
    showPlots({1});
    std::tie(lo, hi) = range(0, ChartAxis::Left);
    EXPECT_NEAR(hi - lo, 90.0, 1e-9);
    expectNothingAsked();
}

// An MLS loopback run (order 16) in a time plot in dB: its peaks stand 96 dB above the floor the
// deconvolution leaves (20 log10 65535), so the 90 dB below the top that a dB scale shows end
// above that floor, as "Set new Y-axis" gives it. Switching the scale fixed both ends of the
// level axis, and the settings dialog's scale left the range of the old one: a linear curve
// under a dB bottom. Now a new scale makes the axis automatic, a dB scale fixing only its bottom.
TEST_F(PlotShowsWhatItReadsTest, ANewTimeScaleRangesOverItsCurvesADbScaleOverThe90DecibelsBelowTheTop)
{
    ASSERT_TRUE(startProgram());
    chooseMls();
    frame()->GetMeasSheet()->Values().mls.order = "16";
    ASSERT_TRUE(measure());
    ASSERT_TRUE(CMeasurementEngine::Instance().abortText.IsEmpty());
    showPlots({0});
    ASSERT_EQ(view()->m_settings.timeData[0].yAxis, 0) << "a new window's time plot is in dB";
    // The references, from the samples of the channels plotted.
    const CMeasurement& m = *document()->GetCurrentMeasurement();
    ASSERT_EQ(m.GetChannelCount(), 2);
    double lowest = HUGE_VAL, highest = -HUGE_VAL, peak = 0, floor = HUGE_VAL;
    for (int c = 0; c < 2; ++c)
        for (double x : samples(m, c)) {
            lowest = std::min(lowest, x);
            highest = std::max(highest, x);
            peak = std::max(peak, std::fabs(x));
            if (x != 0)
                floor = std::min(floor, std::fabs(x));
        }
    const double topDb = 20 * std::log10(peak), floorDb = 20 * std::log10(floor);
    ASSERT_GT(topDb - floorDb, 90.0) << "the floor lies below the dB scale's range";
    auto [lo, hi] = range(0, ChartAxis::Left);
    EXPECT_NEAR(hi, topDb, 1e-6);
    EXPECT_NEAR(lo, topDb - 90, 1e-6);
    grabPlotWindow("mls_time_data_db.png");

    ChartAxis& left = *plot(0).Chart().Axis(ChartAxis::Left);
    auto endFixed = [&](const char* flag) {
        const auto it = left.flags.find(flag);
        return !left.automatic || (it != left.flags.end() && it->second == 0);
    };
    // "Set new Y-axis" through linear and squared back to dB.
    struct Step {
        int yAxis;
        double lo, hi;
        bool bottomFixed;
    };
    const double squaredPeak = peak * peak;
    for (const Step& s : {Step{1, lowest, highest, false}, Step{2, -1, squaredPeak, false},
                          Step{0, topDb - 90, topDb, true}}) {
        prompts.queue(IDYES);   // the two channels' curves are both refreshed in the new scale
        ASSERT_TRUE(frame()->ExecuteCommand(33053));
        ASSERT_EQ(view()->m_settings.timeData[0].yAxis, s.yAxis);
        std::tie(lo, hi) = range(0, ChartAxis::Left);
        if (s.lo != -1) {
            EXPECT_NEAR(lo, s.lo, 1e-6 * std::fabs(s.hi)) << s.yAxis;
        }
        EXPECT_NEAR(hi, s.hi, 1e-6 * std::fabs(s.hi)) << s.yAxis;
        EXPECT_EQ(endFixed(ChartAxis::kAutomaticMinimumFlag), s.bottomFixed) << s.yAxis;
        EXPECT_FALSE(endFixed(ChartAxis::kAutomaticMaximumFlag)) << s.yAxis << ": the top follows the curves";
    }
    // Plot > Type Settings > Time Data: linear, then dB again.
    using D = CTimeDataSettingsDlg;
    for (const Step& s : {Step{1, lowest, highest, false}, Step{0, topDb - 90, topDb, true}}) {
        script.on(D::IDD_TIME_DATA).select(D::IDC_YAXIS, s.yAxis).press(IDOK);
        prompts.queue(IDYES);
        ASSERT_TRUE(frame()->ExecuteCommand(32872));
        ASSERT_EQ(view()->m_settings.timeData[0].yAxis, s.yAxis);
        std::tie(lo, hi) = range(0, ChartAxis::Left);
        EXPECT_NEAR(lo, s.lo, 1e-6 * std::fabs(s.hi)) << "dialog " << s.yAxis;
        EXPECT_NEAR(hi, s.hi, 1e-6 * std::fabs(s.hi)) << "dialog " << s.yAxis;
        EXPECT_EQ(endFixed(ChartAxis::kAutomaticMinimumFlag), s.bottomFixed) << "dialog " << s.yAxis;
        EXPECT_FALSE(endFixed(ChartAxis::kAutomaticMaximumFlag)) << "dialog " << s.yAxis;
    }
    grabPlotWindow("mls_time_data_db_again.png");
    for (const CString& p : script.problems())
        ADD_FAILURE() << p.str();
    ASSERT_EQ(prompts.asked().size(), 5u) << prompts.askedTexts();
    for (const MessageBoxRequest& r : prompts.asked())
        EXPECT_EQ(r.text.Find("Would you like to refresh ALL curves"), 0) << r.text.str();
}

// Plot > Type Settings > Time Data with a new horizontal unit: the time window's limits stayed
// in the old unit and were read in the new one (2 ms to 50 ms became samples 2 to 50), nobody was
// asked about the curves of the old unit, and a time range zoomed in milliseconds was shown as
// so many samples. Now the limits and the zoomed range keep the same stretch of data, through
// whole samples, and the refresh question comes. "Set new X-axis" converts the limits alike.
TEST_F(PlotShowsWhatItReadsTest, ANewTimeUnitKeepsTheTimeWindowAndTheZoomedRangeOnTheSameData)
{
    ASSERT_TRUE(startProgram());
    ASSERT_TRUE(measureMls());
    showPlots({0});
    const double fs = document()->GetCurrentMeasurement()->GetChannelInfo(0).samplingFrequency;
    const double c = view()->m_settings.timeData[0].speedOfSoundInMeterPerSec;
    ASSERT_GT(fs, 0);
    ASSERT_EQ(view()->m_settings.timeData[0].xAxis, 1) << "a new window's time plot is in milliseconds";
    TimeWindowSettings& w = view()->m_settings.freqDomain.timeWindow;
    w.lowerLimit = 2.0;
    w.upperLimit = 50.0;
    w.valuesUnit = 1;
    w.setEndAsUpper = false;
    ChartAxis& bottom = *plot(0).Chart().Axis(ChartAxis::Bottom);
    bottom.automatic = false;
    bottom.minimum = 1.0;
    bottom.maximum = 100.0;
    plot(0).Chart().Invalidate();

    // Each limit as a whole sample of the data, then in the unit of each step.
    const double samples[] = {std::round(2e-3 * fs), std::round(50e-3 * fs), std::round(1e-3 * fs), std::round(0.1 * fs)};
    const auto in = [&](int unit, double n) {
        return unit == 0 ? n : unit == 1 ? n * 1000.0 / fs : unit == 2 ? n * c / fs : n * c / fs / 0.3048;
    };
    struct Step {
        bool dialog;   // Time Data settings with this unit, else "Set new X-axis" (33048)
        int unit;
    };
    using D = CTimeDataSettingsDlg;
    int questions = 0;
    for (const Step& s : {Step{true, 0}, Step{true, 2}, Step{false, 3}, Step{true, 1}}) {
        prompts.queue(IDYES);   // the two channels' curves are both refreshed in the new unit
        if (s.dialog) {
            script.on(D::IDD_TIME_DATA).select(D::IDC_XAXIS, s.unit).press(IDOK);
            ASSERT_TRUE(frame()->ExecuteCommand(32872));
        } else {
            ASSERT_TRUE(frame()->ExecuteCommand(33048));
        }
        ASSERT_EQ(view()->m_settings.timeData[0].xAxis, s.unit);
        EXPECT_EQ(prompts.asked().size(), static_cast<size_t>(++questions)) << s.unit << prompts.askedTexts();
        EXPECT_EQ(w.valuesUnit, s.unit);
        const double tol = 1e-9 * in(s.unit, fs);
        EXPECT_NEAR(w.lowerLimit, in(s.unit, samples[0]), tol) << s.unit;
        EXPECT_NEAR(w.upperLimit, in(s.unit, samples[1]), tol) << s.unit;
        // The window cut for the next computation: the same samples in every unit.
        view()->PrepareTimeWindows(view()->GetActivePlotChannel());
        EXPECT_EQ(w.windowLowerLimitSamples, samples[0]) << s.unit;
        EXPECT_EQ(w.windowUpperLimitSamples, samples[1]) << s.unit;
        auto [lo, hi] = range(0, ChartAxis::Bottom);
        EXPECT_NEAR(lo, in(s.unit, samples[2]), tol) << s.unit;
        EXPECT_NEAR(hi, in(s.unit, samples[3]), tol) << s.unit;
    }
    for (const CString& p : script.problems())
        ADD_FAILURE() << p.str();
    for (const MessageBoxRequest& r : prompts.asked())
        EXPECT_EQ(r.text.Find("Would you like to refresh ALL curves"), 0) << r.text.str();
}

// Two plots, a time plot and a specific loudness. The pointer over the time plot showed the
// loudness plot's readout taken at the time plot's pixel ("x=11.900 Bark") with a wavelength
// computed from the Bark value ("w: 28.908 m"), and a click on the time plot kept both until
// the pointer moved. Now the status bar reads the active plot: a loudness plot has no wavelength,
// the pointer over another plot leaves the active plot's readout as it was, and the plot clicked
// becomes active and is read at once, in its units and with its fields.
TEST_F(PlotShowsWhatItReadsTest, TheStatusBarReadsTheActivePlotInItsUnits)
{
    ASSERT_TRUE(startProgram());
    ASSERT_TRUE(measureMls());
    showPlots({0, 4});
    view()->m_settings.freqResponse.type = 5;
    view()->SetActivePlot(1, false);
    ASSERT_TRUE(view()->ReplotActivePlot(true));
    ASSERT_EQ(plot(1).Chart().Axis(ChartAxis::Bottom)->title, CString("Critical band [Bark]"));

    pointAt(1);
    const std::string loudness = pane(1);
    EXPECT_EQ(loudness.rfind("x=", 0), 0u) << loudness;
    EXPECT_NE(loudness.find(" Bark"), std::string::npos) << loudness;
    expectReadoutWhole();
    EXPECT_EQ(readoutRest().find("w:"), std::string::npos) << readoutRest();

    pointAt(0, true);   // over the time plot, elsewhere than over the loudness plot
    EXPECT_EQ(pane(1), loudness);
    EXPECT_EQ(readoutRest().find("w:"), std::string::npos) << readoutRest();

    clickOn(0);
    EXPECT_EQ(view()->Plots().GetActiveIndex(), 0);
    EXPECT_NE(pane(1).find(" ms"), std::string::npos) << pane(1);
    EXPECT_NE(pane(2).find(" dB"), std::string::npos) << pane(2);
    expectReadoutWhole();
    EXPECT_EQ(readoutRest().find("w:"), std::string::npos) << readoutRest();
    const std::string time = pane(1);
    pointAt(1, true);
    EXPECT_EQ(pane(1), time);

    // A spectrum in hertz has its wavelengths again, once it is the active plot.
    view()->m_settings.freqResponse.type = 0;
    view()->SetActivePlot(1, false);
    ASSERT_TRUE(view()->ReplotActivePlot(true));
    clickOn(0);
    clickOn(1);
    EXPECT_NE(pane(1).find(" Hz"), std::string::npos) << pane(1);
    // The frequency under the pointer, where the click was (not one noted on the Bark axis).
    const ChartModel::Rect r = plot(1).Chart().PlotRect();
    const double under = plot(1).Chart().CalcPosPoint(ChartAxis::Bottom, (r.left + r.right) / 2);
    EXPECT_NEAR(plot(1).GetReadout()->XValue() / under, 1.0, 0.02) << under;
    EXPECT_NE(readoutRest().find("[w: "), std::string::npos) << readoutRest();
    expectReadoutWhole();
    if (const char* dir = std::getenv("TAVELO_SCREENSHOT_DIR"); dir && *dir) {
        EXPECT_TRUE(frame()->GetMainWindow()->grab().save(QString::fromUtf8(dir) + "/readout_follows_active_plot.png"));
    }
    expectNothingAsked();
}

// Phase and group delay open on a linear frequency axis over 0 to half the sampling rate, and
// the step response in dB: the defaults of their settings.
TEST_F(PlotShowsWhatItReadsTest, PhaseGroupDelayAndStepResponseOpenOnTheirDefaultAxes)
{
    ASSERT_TRUE(startProgram());
    ASSERT_TRUE(measureMls());
    struct Case {
        int type;
        bool logarithmic;
        const char* leftEnd;
    } cases[] = {{5, false, "Degrees"}, {6, false, "Time [ms]"}, {1, false, "[dB]"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        showPlots({c.type});
        const ChartModel& chart = plot(0).Chart();
        EXPECT_EQ(chart.Axis(ChartAxis::Bottom)->logarithmic, c.logarithmic);
        const CString left = chart.Axis(ChartAxis::Left)->title;
        EXPECT_EQ(left.Right(static_cast<int>(std::strlen(c.leftEnd))), CString(c.leftEnd)) << left.str();
        if (c.type != 1) {
            const auto [lo, hi] = range(0, ChartAxis::Bottom);
            EXPECT_LT(lo, 100.0);
            EXPECT_NEAR(hi, 24000.0, 1.0);
        }
    }
    expectNothingAsked();
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

