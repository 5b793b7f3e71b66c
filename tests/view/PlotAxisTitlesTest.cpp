// Each plot type titles its axes in its own words, on a real view plotting a real file
// (tests/data/view/impulses3.wav: three impulses at samples 100, 110 and 120, 48 kHz).
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include <QWidget>

#include "charts/CPlot.h"
#include "core/CChannelInfo.h"
#include "core/CMeasurement.h"
#include "core/ui/CTaveloDoc.h"
#include "framework/QtTestApp.h"
#include "platform/PromptService.h"
#include "plot/ShortWindowResponse.h"
#include "view/CTaveloView.h"

namespace {

struct Titles {
    CString bottom, left, depth, label;   // label: the channel's unit label, for the level titles
};

// One plot of the type, the settings changed as the case asks, the file opened and plotted; then,
// when given, `after` changes the measurement and it is plotted again as one just arrived. The
// texts of the boxes shown go to `asked`.
Titles PlotAndRead(int type, const std::function<void(CTaveloView&)>& settings, int unitMode,
                   const std::function<void(CMeasurement&)>& after = {}, std::vector<CString>* asked = nullptr)
{
    InstallShortWindowResponseHook();
    QueuedPrompts prompts;
    CTaveloDoc doc;
    CTaveloView view;
    view.SetDocument(&doc);
    view.PlotTypeSettings().m_nPlotCountChoice = 0;
    view.PlotTypeSettings().SetPlotType(0, type);
    view.m_refreshText.units = true;
    settings(view);
    view.Create(nullptr);
    view.GetSafeHwnd()->resize(800, 500);
    view.OnInitialUpdate();
    doc.OpenMeasurementFile(TAVELO_TEST_DATA "/view/impulses3.wav");
    if (after && !doc.GetMeasurements().empty()) {
        after(*doc.GetMeasurements().front());
        // Plotted again as a measurement that has just arrived.
        doc.UpdateViews(nullptr, 13, nullptr);
    }
    if (asked)
        for (const MessageBoxRequest& r : prompts.asked())
            asked->push_back(r.text);
    Titles t;
    const ChartModel& chart = view.Plots().GetPlot(0)->Chart();
    t.bottom = chart.Axis(ChartAxis::Bottom)->title;
    t.left = chart.Axis(ChartAxis::Left)->title;
    t.depth = chart.Axis(ChartAxis::Depth)->title;
    if (!doc.GetMeasurements().empty())
        t.label = view.UnitLabel(CChannelRef(doc.GetMeasurements().front(), 0), unitMode);
    return t;
}

}  // namespace

TEST(PlotAxisTitles, EachTypeTitlesItsAxesInItsOwnWords)
{
    const CString blanks = "              ";
    struct Case {
        const char* what;
        int type;
        std::function<void(CTaveloView&)> settings;
        int unitMode;       // which unit label the level title carries (-1: none)
        CString bottom;
        CString left;       // after the unit label when unitMode >= 0
        CString depth;
    };
    const auto none = [](CTaveloView&) {};
    const Case cases[] = {
        {"time data in ms, dB", 0, none, 0, "Time [ms]", "[dB]", ""},
        {"time data in samples, linear", 0,
         [](CTaveloView& v) {
             v.m_settings.timeData[0].xAxis = 0;
             v.m_settings.timeData[0].yAxis = 1;
         },
         0, "Time [samples]", "[Linear]", ""},
        {"step response in metres", 1, [](CTaveloView& v) { v.m_settings.timeData[1].xAxis = 2; }, 0,
         "Distance [meter]", "[dB]", ""},
        {"energy-time curve", 2, none, 0, "Time [ms]", "[dB]", ""},
        {"Schroeder curve in feet", 3, [](CTaveloView& v) { v.m_settings.timeData[3].xAxis = 3; }, 0,
         "Distance [feet]", "[dB]", ""},
        {"magnitude", 4, none, 4, "Frequency [Hz]", "[dB]", ""},
        {"squared magnitude", 4, [](CTaveloView& v) { v.m_settings.freqResponse.yAxis = 2; }, 4, "Frequency [Hz]",
         "[Squared]", ""},
        {"specific loudness", 4, [](CTaveloView& v) { v.m_settings.freqResponse.type = 5; }, -1,
         "Critical band [Bark]", "Sone/Bark", ""},
        {"phase in radians", 5, [](CTaveloView& v) { v.m_settings.phase.yAxis = 0; }, -1, "Frequency [Hz]",
         "Radians", ""},
        {"phase in degrees", 5, [](CTaveloView& v) { v.m_settings.phase.yAxis = 1; }, -1, "Frequency [Hz]",
         "Degrees", ""},
        {"group delay", 6, none, -1, "Frequency [Hz]", "Time [ms]", ""},
        {"waterfall", 7, none, -1, "Frequency [Hz]", "[dB]", blanks + "Time [ms]"},
        {"spectrogram in samples", 7,
         [](CTaveloView& v) {
             v.m_settings.waterfall.layoutMode = 3;
             v.m_settings.waterfall.xAxis = 0;
             v.m_settings.waterfall.zAxis = 0;
         },
         -1, "Frequency [Hz]", blanks + "Time [samples]", blanks + "Time [samples]"},
        {"parameter: RMS", 10, [](CTaveloView& v) { v.m_settings.parameterPlot.type = 0; }, -2, "Measurement", "-rms",
         ""},
        {"parameter: polarity", 10, [](CTaveloView& v) { v.m_settings.parameterPlot.type = 12; }, -1, "Measurements",
         "Negative/Positive", ""},
        {"parameter: level at the marker", 10, [](CTaveloView& v) { v.m_settings.parameterPlot.type = 13; }, -1,
         "Measurements", "Level", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Titles t = PlotAndRead(c.type, c.settings, c.unitMode < 0 ? 0 : c.unitMode);
        EXPECT_EQ(t.bottom, c.bottom);
        CString left = c.left;
        if (c.unitMode >= 0)
            left = t.label + c.left;
        else if (c.unitMode == -2)   // the RMS title drops the label's last two characters
            left = t.label.Left(t.label.GetLength() - 2) + c.left;
        EXPECT_EQ(t.left, left);
        if (c.type == 7) {
            EXPECT_EQ(t.depth, c.depth);
        }
    }
}

TEST(PlotAxisTitles, ATimeAxisChoiceOutsideItsTableIsNamedInAWarning)
{
    // A setup file may hold any index; the plot warns, leaves that title empty and goes on.
    const struct {
        const char* what;
        int xAxis, yAxis;
        std::vector<CString> warnings;
        CString bottom;
        bool leftEmpty;
    } cases[] = {
        {"horizontal past the table", 4, 0, {"Warning: The x axis is invalid"}, "", false},
        {"horizontal below it", -1, 1, {"Warning: The x axis is invalid"}, "", false},
        {"vertical past the table", 1, 3, {"Warning: The y axis is invalid"}, "Time [ms]", true},
        {"both", 7, 5, {"Warning: The x axis is invalid", "Warning: The y axis is invalid"}, "", true},
        {"both in their tables", 3, 2, {}, "Distance [feet]", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<CString> asked;
        const Titles t = PlotAndRead(
            0,
            [&c](CTaveloView& v) {
                v.m_settings.timeData[0].xAxis = c.xAxis;
                v.m_settings.timeData[0].yAxis = c.yAxis;
            },
            0, {}, &asked);
        // Each time the plot is drawn (the file's arrival draws it more than once), these
        // warnings and no others.
        EXPECT_EQ(std::set<CString>(asked.begin(), asked.end()),
                  std::set<CString>(c.warnings.begin(), c.warnings.end()));
        EXPECT_EQ(t.bottom, c.bottom);
        EXPECT_EQ(t.left.IsEmpty(), c.leftEmpty) << t.left.str();
    }
}

TEST(PlotAxisTitles, TheLevelAtTheMarkerIsOverDistanceWhenTheCommentGivesOne)
{
    const auto markerLevel = [](CTaveloView& v) { v.m_settings.parameterPlot.type = 13; };
    const struct {
        const char* comment;
        CString bottom;
    } cases[] = {
        {"d=2.5", "Distance"},
        {"mic 3, d= 12 m", "Distance"},
        {"d=-0.5", "Distance"},
        {"d=far", "Measurements"},
        {"distance 2.5", "Measurements"},
        {"", "Measurements"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.comment);
        // Whichever channel the plot shows, its comment.
        const Titles t = PlotAndRead(10, markerLevel, 0, [&c](CMeasurement& m) {
            for (int k = 0; k < m.GetChannelCount(); ++k)
                CChannelInfo::SetText(m.GetChannelInfo(k).comment, c.comment);
        });
        EXPECT_EQ(t.bottom, c.bottom);
        EXPECT_EQ(t.left, "Level");
    }
}

TEST(PlotAxisTitles, PlotTitleNamesTheProcessingAndTheDetectedDelay)
{
    InstallShortWindowResponseHook();
    QueuedPrompts prompts;
    CTaveloDoc doc;
    CTaveloView view;
    view.SetDocument(&doc);
    view.PlotTypeSettings().m_nPlotCountChoice = 0;
    view.PlotTypeSettings().SetPlotType(0, 0);
    view.m_refreshText.plotTypeTitle = true;
    TimeDataSettings& td = view.m_settings.timeData[0];
    td.yAxisShiftType = 1;   // normalise
    td.filtering = true;
    td.processType = 1;      // integral
    td.speedOfSoundInMeterPerSec = 344.0;
    view.m_settings.freqDomain.timeWindow.detectStart = true;
    view.Create(nullptr);
    view.GetSafeHwnd()->resize(800, 500);
    view.OnInitialUpdate();
    doc.OpenMeasurementFile(TAVELO_TEST_DATA "/view/impulses3.wav");
    const ChartTextBlock* title = view.Plots().GetPlot(0)->Chart().TextBlock(22);
    ASSERT_EQ(title->lines.size(), 1u);
    const CString text = title->lines[0];
    // A file is no transient recording: its window starts at its first sample, 1/48 ms in, which
    // is 0.0072 m at 344 m/s.
    EXPECT_EQ(view.m_texts.startOffsetSamples, 1);
    EXPECT_EQ(text, "Delay: 0.02 ms, 0.01 m, Normalized Filtered Integrated Time Data");
    // Without the detection the title has no delay.
    view.m_settings.freqDomain.timeWindow.detectStart = false;
    view.m_settings.timeData[0].yAxisShiftType = 2;
    view.RefreshAllPlots(true);
    ASSERT_EQ(title->lines.size(), 1u);
    EXPECT_EQ(title->lines[0], "Scaled Filtered Integrated Time Data");
}
