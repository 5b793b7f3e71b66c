// Cursor readouts: the texts of the point under the cursor, the differences to the marker, the
// wavelengths of frequency plots, and the status panes they go to.
#include <gtest/gtest.h>

#include <map>

#include "FakePlotHooks.h"
#include "charts/CReadout.h"

using namespace charts_test;
using mlib::M;

namespace {

// Unlike FakePlotHooks, which lists every status text, this keeps only the last text per pane. The
// speed of sound and distance unit can be set per case.
struct ReadoutHooks : FakePlotHooks {
    // Keyed by pane index, so a later write replaces an earlier one. Reading with operator[]
    // inserts an empty string, so a pane never written compares equal to "".
    std::map<int, std::string> panes;
    // 343 m/s, so a point at 343 Hz has a wavelength of exactly 1.000 m.
    double c = 343.0;
    int unit = 0;
    void SetStatusText(int pane, const CString& text) override { panes[pane] = text.str(); }
    void SpeedOfSound(double* metresPerSecond, int* distanceUnit) override
    {
        *metresPerSecond = c;
        *distanceUnit = unit;
    }
};

// One plot on the hooks, fed by channel 0 of a one-channel measurement, with a plot type chosen
// per test.
struct ReadoutFixture {
    ReadoutHooks hooks;
    CPlotCollection plots{nullptr, &hooks};
    std::unique_ptr<CMeasurement> m = MakeMeasurement(1, TestGuid());
    explicit ReadoutFixture(int plotType)
    {
        // curve() finds its new curve through the active channel, so the channel must be set
        // before any curve is added.
        hooks.collection = &plots;
        hooks.active = CChannelRef(m.get(), 0);
        plot().SetPlotInfo(CPlotInfo::Template(plotType), false);
        // The unit in brackets is what the readout puts after x values: "Frequency [Hz]" gives
        // "x=343.00 Hz".
        plot().Chart().Axis(ChartAxis::Bottom)->title = "Frequency [Hz]";
        plot().Chart().Axis(ChartAxis::Left)->title = "Level [dB]";
    }
    CPlot& plot() { return *plots.GetPlot(0); }
    // The curve belongs to channel 0 of m. EXPECT_TRUE lets the test go on after a failed add, so
    // the index returned may then match no curve.
    int curve(std::vector<double> x, std::vector<double> y)
    {
        EXPECT_TRUE(plot().AddCurve(M<double>::fromCol(std::move(x)), M<double>::fromCol(std::move(y)), m.get(), 0, 0, -1));
        return plot().FindCurveIndex(hooks.active);
    }
    // The curve cursor (the first cursor tool) and, with a marker, the second one.
    void cursors(int series, double cursorX, double markerX = NAN)
    {
        ChartModel& chart = plot().Chart();
        ChartTool& cursor = *chart.Tool(chart.AddTool(ChartTool::Cursor));
        cursor.series = series;
        cursor.x = cursorX;
        // The NAN default means no marker, and it needs isnan because NAN never compares equal to
        // itself.
        if (!std::isnan(markerX)) {
            ChartTool& marker = *chart.Tool(chart.AddTool(ChartTool::Cursor));
            marker.series = series;
            marker.x = markerX;
        }
    }
    // Copied to std::string so a whole vector can be compared with EXPECT_EQ.
    std::vector<std::string> texts()
    {
        std::vector<std::string> out;
        for (const CString& t : plot().GetReadout()->Texts())
            out.push_back(t.str());
        return out;
    }
};

}  // namespace

// The cursor at 340 reads the 343 Hz point, so the wavelength is c / 343. In metres that gives
// 1.000, 0.500 and 0.250. In feet it gives 1 / 0.3048 = 3.281 and its halves. Unit 2 shows "-" in
// every field.
TEST(CursorReadout, AFrequencyPlotShowsTheWavelengthInTheDistanceUnit)
{
    struct Case {
        int unit;
        double c;
        std::vector<std::string> wavelengths;
        // Defaults, so the first three cases change only the distance unit.
        const char* bottom = "Frequency [Hz]";
        const char* x = "x=343.00 Hz";
    } cases[] = {
        {0, 343.0, {"w: 1.000 m", "w/2: 0.500 m", "w/4: 0.250 m", "-"}},
        // 1 m is 1 / 0.3048 = 3.28084 ft.
        {1, 343.0, {"w: 3.281 ft", "w/2: 1.640 ft", "w/4: 0.820 ft", "-"}},
        {2, 343.0, {"-", "-", "-", "-"}},
        // Critical bands are no frequency: a loudness plot in Bark has no wavelength fields (the
        // panes an earlier readout filled are emptied); an axis title without a unit is hertz.
        {0, 343.0, {}, "Critical band [Bark]", "x=343.00 Bark"},
        {0, 343.0, {"w: 1.000 m", "w/2: 0.500 m", "w/4: 0.250 m", "-"}, "Frequency", "x=343.00 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.unit) + " " + c.bottom);
        ReadoutFixture f(5);
        f.hooks.unit = c.unit;
        f.hooks.c = c.c;
        // Stale text in the first wavelength pane, so the Bark case shows the readout emptying it.
        f.hooks.panes[5] = "w: 9.999 m";
        f.plot().Chart().Axis(ChartAxis::Bottom)->title = c.bottom;
        // 340 is 3 from 343 but 240 from 100, so the point at 343 Hz, -1 dB is read.
        f.cursors(f.curve({100, 343, 1000}, {-3, -1, -3}), 340);
        f.plot().UpdateReadout();
        // Without a marker the two difference fields are empty; the wavelength fields follow them.
        std::vector<std::string> expected = {c.x, "y=-1.000 dB", "", ""};
        expected.insert(expected.end(), c.wavelengths.begin(), c.wavelengths.end());
        EXPECT_EQ(f.texts(), expected);
        EXPECT_EQ(f.hooks.panes[0], "Ready");
        EXPECT_EQ(f.hooks.panes[1], c.x);
        EXPECT_EQ(f.hooks.panes[5], c.wavelengths.empty() ? "" : c.wavelengths[0]);
    }
}

TEST(CursorReadout, AMarkerOnAFrequencyResponseJoinsTheDifferencesInTheMessagePane)
{
    ReadoutFixture f(4);
    f.hooks.c = 344.0;
    // The marker at 110 reads the 100 Hz point and the cursor at 390 reads the 400 Hz one. dx =
    // 400 - 100 = 300 and dy = -6 - (-1) = -5.
    f.cursors(f.curve({100, 200, 400}, {-1, -3, -6}), 390, 110);
    f.plot().UpdateReadout();
    // The cursor reads 400 Hz, -6 dB; the marker 100 Hz, -1 dB.
    EXPECT_EQ(f.hooks.panes[0], "x=100.00, dx=300.00 Hz, y=-1.000, dy=-5.000 dB");
    // Panes 1 and 2 carry the marker's x and y without units; the wavelength panes use the
    // cursor's 400 Hz.
    EXPECT_EQ(f.hooks.panes[1], "x=100.00");
    EXPECT_EQ(f.hooks.panes[2], "y=-1.000");
    EXPECT_EQ(f.hooks.panes[3], "w: 0.860 m");   // 344 / 400
    EXPECT_EQ(f.hooks.panes[4], "w/2: 0.430 m");

    // Elsewhere the differences get panes of their own and the message pane says "Ready".
    ReadoutFixture g(0);
    // Plot type 0 gives four fields, the marker's x and y and then dx and dy, with no wavelength
    // field, so pane 5 stays "".
    g.cursors(g.curve({100, 200, 400}, {-1, -3, -6}), 390, 110);
    g.plot().UpdateReadout();
    EXPECT_EQ(g.texts(), (std::vector<std::string>{"x=100.00", "y=-1.000", "dx=300.00 Hz", "dy=-5.000 dB"}));
    EXPECT_EQ(g.hooks.panes[0], "Ready");
    EXPECT_EQ(g.hooks.panes[5], "");
}

TEST(CursorReadout, PointsAreFoundNearTheCursorAndNothingIsReadWithoutAMeasurement)
{
    struct Case {
        const char* name;
        std::vector<double> x, y;
        double cursor;
        bool measurement;
        std::vector<std::string> texts;
    } cases[] = {
        {"one point, cursor far away", {500}, {7}, 20000, true, {"x=500.00 Hz", "y=7.000 dB", "", ""}},
        {"exactly between two points", {100, 200}, {1, 2}, 150, true, {"x=200.00 Hz", "y=2.000 dB", "", ""}},
        {"no measurement routed", {100, 200}, {1, 2}, 150, false, {"-", "-", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReadoutFixture f(1);
        // A lone point is read however far away the cursor is. At 150, equally far from 100 and
        // 200, the later point wins.
        f.cursors(f.curve(c.x, c.y), c.cursor);
        // The channel is cleared after the curve is added, so the curve exists but no measurement
        // is routed and the fields read "-".
        if (!c.measurement)
            f.hooks.active = CChannelRef();
        f.plot().UpdateReadout();
        EXPECT_EQ(f.texts(), c.texts);
        EXPECT_EQ(f.hooks.panes[0], "Ready");
    }
}
