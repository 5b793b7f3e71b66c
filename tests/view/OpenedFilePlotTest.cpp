// A 3-channel WAV file opened by the document is plotted by a real view through the real plot
// computations (tools/make_view_impulses_wav.py: impulse 0.5 * 0.5^c at sample 100 + 10c, 48 kHz).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <QWidget>

#include "charts/CPlot.h"
#include "core/ui/CTaveloDoc.h"
#include "framework/QtTestApp.h"
#include "platform/PromptService.h"
#include "plot/ShortWindowResponse.h"
#include "view/CTaveloView.h"

TEST(OpenedFilePlot, ImpulsePlotShowsEachChannelAtItsDelay)
{
    InstallShortWindowResponseHook();   // as the program does at start
    QueuedPrompts prompts;
    CTaveloDoc doc;
    CTaveloView view;
    view.SetDocument(&doc);
    view.PlotTypeSettings().m_nPlotCountChoice = 1;   // two plots: impulse and frequency response
    view.PlotTypeSettings().SetPlotType(1, 4);
    view.m_settings.freqResponse.xAxis = 1;   // logarithmic frequency axis
    view.Create(nullptr);
    view.GetSafeHwnd()->resize(1000, 600);
    view.OnInitialUpdate();

    doc.OpenMeasurementFile(TAVELO_TEST_DATA "/view/impulses3.wav");
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << r.text.c_str();

    const ChartModel& chart = view.Plots().GetPlot(0)->Chart();
    ASSERT_EQ(view.Plots().GetPlot(0)->CountCurves(), 3);
    EXPECT_FALSE(chart.Axis(ChartAxis::Bottom)->logarithmic);
    std::vector<double> peaks;
    for (int c = 0; c < 3; ++c) {
        const ChartSeries* s = chart.Series(c);
        const auto& y = s->YValues();
        const size_t k = static_cast<size_t>(std::max_element(y.begin(), y.end()) - y.begin());
        // Milliseconds on the time axis.
        EXPECT_NEAR(s->XValues()[k], (100.0 + 10.0 * c) / 48.0, 1e-9) << c;
        peaks.push_back(y[k]);
    }
    // Each channel half the one before: 20 log10(2) dB apart on the dB axis.
    EXPECT_NEAR(peaks[0] - peaks[1], 6.0206, 0.01);
    EXPECT_NEAR(peaks[1] - peaks[2], 6.0206, 0.01);

    // The frequency responses of the three impulses are flat, each 6.02 dB below the one before.
    const ChartModel& freq = view.Plots().GetPlot(1)->Chart();
    ASSERT_EQ(freq.SeriesCount(), 3);
    EXPECT_TRUE(freq.Axis(ChartAxis::Bottom)->logarithmic);
    for (int c = 0; c + 1 < 3; ++c) {
        const auto& a = freq.Series(c)->YValues();
        const auto& b = freq.Series(c + 1)->YValues();
        ASSERT_EQ(a.size(), b.size());
        ASSERT_FALSE(a.empty());
        for (size_t i = 0; i < a.size(); i += std::max<size_t>(1, a.size() / 50))
            EXPECT_NEAR(a[i] - b[i], 6.0206, 0.01) << c << " point " << i;
    }
}

// With TAVELO_VIEW_SCREENSHOTS set to a folder, the window is grabbed with 3 and with 4 charts
// (tools/screenshot_plot_view.sh runs this under Xvfb) for a person to look at.
TEST(OpenedFilePlot, Screenshots)
{
    const char* folder = std::getenv("TAVELO_VIEW_SCREENSHOTS");
    if (!folder)
        GTEST_SKIP() << "TAVELO_VIEW_SCREENSHOTS not set";
    InstallShortWindowResponseHook();
    QueuedPrompts prompts;
    CTaveloDoc doc;
    CTaveloView view;
    view.SetDocument(&doc);
    view.m_settings.freqResponse.xAxis = 1;
    CPlotTypeDlg& types = view.PlotTypeSettings();
    types.m_nPlotCountChoice = 2;
    types.SetPlotType(1, 4);
    types.SetPlotType(2, 2);
    types.SetPlotType(3, 7);
    view.m_refreshText.units = true;
    view.m_refreshText.plotTypeTitle = true;
    view.m_refreshText.measurementTitle = true;
    view.Create(nullptr);
    view.GetSafeHwnd()->resize(1200, 800);
    view.GetSafeHwnd()->show();
    view.OnInitialUpdate();
    doc.OpenMeasurementFile(TAVELO_TEST_DATA "/view/impulses3.wav");
    for (int n : {3, 4}) {
        types.m_nPlotCountChoice = n - 1;
        view.ApplyPlotLayout();
        view.m_bEraseBeforePlot = true;   // plotted anew, as a new run would be
        view.DoUpdate(13, nullptr);
        QCoreApplication::processEvents();
        const QString path = QString("%1/plot_view_%2.png").arg(folder).arg(n);
        EXPECT_TRUE(view.GetSafeHwnd()->grab().save(path)) << path.toStdString();
    }
}
