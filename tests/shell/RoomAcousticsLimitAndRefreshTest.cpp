// The room-acoustics plot judged by a limit curve, and the plots drawn again from the impulse
// start a calculation found: a stereo room response of known reverberation
// (tools/make_room_acoustics_fixture.py: T30 1 s on channel 1, 0.5 s on channel 2, 1000 samples
// of silence before the impulse).
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "LoopbackFixture.h"
#include "app/PlotDialogRunners.h"
#include "charts/CPlot.h"
#include "charts/CPlotTypeDlg.h"
#include "plot/ShortWindowResponse.h"
#include "platform/StoredPath.h"

namespace fs = std::filesystem;

namespace {
namespace TAVELO_UNITY_ID {

class RoomAcousticsLimitAndRefreshTest : public LoopbackShellTest {
protected:
    void TearDown() override
    {
        LoopbackShellTest::TearDown();
        fs::remove(file);
    }

    // The file opened in a window of two plots of the types given, channel 1 in the upper plot.
    bool startOnRoomResponse(int upper, int lower)
    {
        file = fs::temp_directory_path().string() + "/tavelo-room-limit-" + std::to_string(::getpid()) + ".wav";
        fs::copy_file(TAVELO_TEST_DATA "/rat/room_decay_stereo.wav", file, fs::copy_options::overwrite_existing);
        RegisterPlotDialogRunners();
        InstallShortWindowResponseHook();
        if (!start({file.c_str()}) || !view() || !document() || !document()->GetCurrentMeasurement())
            return false;
        view()->m_settings.calculation.displayBeforeCalculating = false;
        using D = CPlotTypeDlg;
        script.on(D::IDD)
            .select(D::IDC_PLOT_COUNT, 1)
            .select(D::IDC_ROW_TYPE + 0, upper)
            .select(D::IDC_ROW_TYPE + 1, lower)
            .press(IDOK);
        if (!frame()->ExecuteCommand(32845))
            return false;
        CMeasurement* m = document()->GetCurrentMeasurement();
        view()->RouteChannel(0, CChannelRef(m, 0), false);
        view()->RouteChannel(1, CChannelRef(m, 1), false);
        return view()->GetPlotType(0) == upper && view()->GetPlotType(1) == lower;
    }
    CPlot& plot(int n) { return *view()->Plots().GetPlot(n); }
    // The named auxiliary series' values (empty when the plot has none).
    std::vector<double> values(int n, const char* name)
    {
        const int s = plot(n).FindSeriesByName(name);
        return s < 0 ? std::vector<double>{} : plot(n).Chart().Series(s)->YValues();
    }
    // The values of a plot's curve of the measurement's first channel.
    std::vector<double> lastCurve(int n)
    {
        const ChartModel& chart = plot(n).Chart();
        const CString title = document()->GetCurrentMeasurement()->GetChannelTitle(0);
        for (int s = chart.SeriesCount() - 1; s >= 0; --s)
            if (chart.Series(s)->title == title && chart.Series(s)->Count() > 2)
                return chart.Series(s)->YValues();
        return {};
    }

    std::string file;
};

// T30 between 0.6 s and 1.2 s: the 1 s response passes, the 0.5 s one fails in every band; a
// limit table on a log axis that starts at 0 Hz gives no limit that is not a number.
TEST_F(RoomAcousticsLimitAndRefreshTest, TheReverberationTimeIsTestedAgainstTheLimitCurve)
{
    ASSERT_TRUE(startOnRoomResponse(9, 9));
    const fs::path folder = fs::path(StoredPath::SetupsRoot()) / "LimitCurves";
    fs::create_directories(folder);
    // The lowest band of the 1 s response comes out at 0.67 s: the lower limit leaves it room.
    std::ofstream(folder / "t30.txt") << "Hz\tLower\tUpper\n0\t0.6\t1.2\n10\t0.6\t1.2\n20000\t0.6\t1.2\n";
    // Failed values get their own series only while errors are emphasised.
    view()->m_settings.testOptions.emphasiseErrors = true;
    for (int n : {0, 1})
        view()->PlotTypeSettings().SetLimitTest(n, true, "t30.txt");
    ASSERT_TRUE(view()->RefreshAllPlots(true));
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();

    for (int n : {0, 1}) {
        SCOPED_TRACE(n);
        const std::vector<double> upper = values(n, "UpperLimit"), lower = values(n, "LowerLimit");
        ASSERT_FALSE(upper.empty());
        ASSERT_EQ(upper.size(), lower.size());
        for (size_t i = 0; i < upper.size(); ++i) {
            EXPECT_DOUBLE_EQ(upper[i], 1.2) << i;
            EXPECT_DOUBLE_EQ(lower[i], 0.6) << i;
        }
    }
    EXPECT_TRUE(values(0, "LowerError").empty()) << "1 s passes";
    EXPECT_FALSE(values(1, "LowerError").empty()) << "0.5 s fails";
}

// Calculate (from the menu, not from a plot) moves the general window's start to the impulse,
// 1000 samples in: the impulse plot shows its lower line there and the phase plot below, which
// the window cuts, is drawn again from there at once (its curve is then what a refresh gives).
TEST_F(RoomAcousticsLimitAndRefreshTest, AfterCalculatingThePlotsShowTheFoundStart)
{
    ASSERT_TRUE(startOnRoomResponse(0, 5));
    CPlotWindowView* v = view();
    v->m_settings.calculation.microphoneType = 0;
    v->m_settings.calculation.manualDetectionImpResStart = 0;
    TimeWindowSettings& w = v->m_settings.freqDomain.timeWindow;
    w.windowLowerLimitSamples = 0;
    w.lowerLimit = 0;
    ASSERT_TRUE(v->RefreshAllPlots(true));
    const std::vector<double> before = lastCurve(1);
    ASSERT_FALSE(before.empty());
    // The middle of the impulse plot's lower line, and how much of the axis one pixel spans.
    const ChartModel& impulse = plot(0).Chart();
    const auto lowerLine = [&] {
        const int i = plot(0).FindSeriesByName("TimeWindowStart");
        return i < 0 ? NAN : 0.5 * (impulse.Series(i)->shapeX0 + impulse.Series(i)->shapeX1);
    };
    tavelo_test::handlePosted();
    const double px =
        std::fabs(impulse.CalcPosPoint(ChartAxis::Bottom, 1.0) - impulse.CalcPosPoint(ChartAxis::Bottom, 0.0));
    ASSERT_NEAR(lowerLine(), 0.0, 3 * px);

    ASSERT_TRUE(frame()->ExecuteCommand(33126));   // "&Calculate > &ISO 3382"
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
    // 1000 samples at 48 kHz, in the impulse plot's milliseconds.
    ASSERT_NEAR(w.lowerLimit, 1000.0 / 48.0, 1e-9);
    EXPECT_EQ(w.windowLowerLimitSamples, 1000);
    const std::vector<double> after = lastCurve(1);
    EXPECT_NE(after, before) << "the phase of the moved window";
    tavelo_test::handlePosted();
    EXPECT_NEAR(lowerLine(), 1000.0 / 48.0, 3 * px);
    v->RefreshPlotsOfType(5, false);
    EXPECT_EQ(lastCurve(1), after);
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
