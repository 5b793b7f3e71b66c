// Room acoustics in a plot window, end to end: a stereo room response of known reverberation
// (tools/make_room_acoustics_fixture.py: 60 dB decay in 1 s on channel 1, 0.5 s on channel 2)
// opened from a file and shown as the room-acoustics plot type in both plots, then calculated
// from the Calculate menu.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "LoopbackFixture.h"
#include "app/PlotDialogRunners.h"
#include "charts/CPlot.h"
#include "plot/ShortWindowResponse.h"
#include "view/PlotDialogRegistry.h"

namespace {

constexpr double kMissing = CPlot::kMissingValue;

class RoomAcousticsPlotTest : public LoopbackShellTest {
protected:
    void TearDown() override
    {
        LoopbackShellTest::TearDown();
        std::filesystem::remove(file);
    }

    // The file opened in a plot window whose two plots show the room-acoustics type, channel 1
    // in the upper plot and channel 2 in the lower.
    bool startOnRoomResponse()
    {
        file = std::filesystem::temp_directory_path().string() + "/tavelo-room-" + std::to_string(::getpid()) + ".wav";
        std::filesystem::copy_file(TAVELO_TEST_DATA "/rat/room_decay_stereo.wav", file,
                                   std::filesystem::copy_options::overwrite_existing);
        RegisterPlotDialogRunners();
        InstallShortWindowResponseHook();
        if (!start({file.c_str()}) || !view() || !document() || !document()->GetCurrentMeasurement())
            return false;
        CPlotWindowView* v = view();
        v->m_settings.calculation.displayBeforeCalculating = false;
        v->PlotTypeSettings().m_nPlotCountChoice = 1;
        v->PlotTypeSettings().SetPlotType(0, 9);
        v->PlotTypeSettings().SetPlotType(1, 9);
        v->ApplyPlotLayout();
        return true;
    }
    void plotBoth()
    {
        CMeasurement* m = document()->GetCurrentMeasurement();
        view()->RouteChannel(0, CChannelRef(m, 0), true);
        view()->RouteChannel(1, CChannelRef(m, 1), true);
    }
    // The value the plot shows at the band frequency f (the last curve of the plot).
    double valueAt(int plot, double f)
    {
        const ChartModel& chart = view()->Plots().GetPlot(plot)->Chart();
        for (int s = chart.SeriesCount() - 1; s >= 0; --s) {
            const auto& x = chart.Series(s)->XValues();
            const auto& y = chart.Series(s)->YValues();
            for (size_t i = 0; i < x.size() && i < y.size(); ++i)
                if (std::abs(x[i] - f) < 1e-6 * f)
                    return y[i];
        }
        return NAN;
    }
    void noMessages()
    {
        for (const CString& p : script.problems())
            ADD_FAILURE() << p.str();
        for (const MessageBoxRequest& r : prompts.asked())
            ADD_FAILURE() << "asked: " << r.text.str();
        prompts.clear();
    }

    std::string file;
};

}  // namespace

TEST_F(RoomAcousticsPlotTest, ReverberationTimesAndClarityOfAKnownDecay)
{
    ASSERT_TRUE(startOnRoomResponse());
    plotBoth();
    noMessages();
    const double T[2] = {1.0, 0.5};
    for (int plot = 0; plot < 2; ++plot) {
        for (double f : {250.0, 500.0, 1000.0, 2000.0, 4000.0}) {
            const double t30 = valueAt(plot, f);
            ASSERT_NE(t30, kMissing) << plot << " " << f;
            EXPECT_NEAR(t30, T[plot], 0.01 * T[plot]) << "plot " << plot << " at " << f << " Hz";
        }
    }
    EXPECT_EQ(view()->m_settings.roomAcPlot.yTitle, "T30[s]");
    // With TAVELO_SCREENSHOT_DIR set, the window as the user sees it (tools/screenshot_room_acoustics.sh).
    if (const char* dir = std::getenv("TAVELO_SCREENSHOT_DIR"); dir && *dir) {
        tavelo_test::spinUntil([] { return false; }, 500);
        EXPECT_TRUE(screenPicture().save(QString::fromUtf8(dir) + "/room_acoustics_plot_t30.png"));
    }

    // Clarity with an 80 ms early time: C80 = 10 log10(exp(0.08 k) - 1), k = 13.8155 / T.
    view()->m_settings.roomAcPlot.plotType = 5;
    view()->m_settings.userDefined.clarityEarly = "80";
    plotBoth();
    noMessages();
    for (int plot = 0; plot < 2; ++plot) {
        const double k = 13.8155 / T[plot];
        const double c80 = 10 * std::log10(std::exp(0.08 * k) - 1);
        for (double f : {500.0, 1000.0, 2000.0})
            EXPECT_NEAR(valueAt(plot, f), c80, 0.1) << "plot " << plot << " at " << f << " Hz";
    }
}

TEST_F(RoomAcousticsPlotTest, ParametersNeedingTwoResponsesAreRefusedInTheLowerPlot)
{
    ASSERT_TRUE(startOnRoomResponse());
    view()->m_settings.roomAcPlot.plotType = 9;   // LF
    const int microphone = view()->m_settings.calculation.microphoneType;
    CMeasurement* m = document()->GetCurrentMeasurement();
    view()->RouteChannel(1, CChannelRef(m, 1), true);
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].text.Left(58), "It is not supported to use Room Acoustics Parameters as pl");
    EXPECT_EQ(view()->m_settings.calculation.microphoneType, microphone);
}

TEST_F(RoomAcousticsPlotTest, TheCalculateMenuAnalysesBothPlotsOfADualOmniPair)
{
    ASSERT_TRUE(startOnRoomResponse());
    plotBoth();
    prompts.clear();
    CPlotWindowView* v = view();
    CalculationOptions& c = v->m_settings.calculation;
    c.microphoneType = 1;
    c.toTextFile = true;
    c.manualDetectionImpResStart = 0;
    v->m_settings.freqDomain.timeWindow.windowLowerLimitSamples = 0;
    const std::string text = file.substr(0, file.size() - 3) + "txt";
    std::filesystem::remove(text);
    prompts.queue(IDYES);   // the second run replaces the first run's file
    ASSERT_TRUE(frame()->ExecuteCommand(33126));   // "&Calculate > &ISO 3382"
    ASSERT_TRUE(std::filesystem::exists(text));
    std::ifstream in(text);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(text);
    // The lower plot's response (0.5 s) was analysed last; the distance is that of the
    // 1000-sample delay before the impulse.
    auto row = [&](const std::string& label) {
        std::vector<std::string> cells;
        const size_t at = all.find("\n" + label + "\t");
        if (at == std::string::npos)
            return cells;
        const std::string line = all.substr(at + 1, all.find('\n', at + 1) - at - 1);
        size_t from = 0;
        for (size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1)
            cells.push_back(line.substr(from, tab - from));
        cells.push_back(line.substr(from));
        return cells;
    };
    const std::vector<std::string> f = row("F[Hz]"), t30 = row("T30[s]");
    ASSERT_EQ(f.size(), t30.size()) << all;
    int checked = 0;
    for (size_t i = 1; i < f.size(); ++i) {
        const double band = std::atof(f[i].c_str());
        if (band >= 250 && band <= 4000) {
            EXPECT_NEAR(std::atof(t30[i].c_str()), 0.5, 0.005) << band << " Hz\n" << all;
            ++checked;
        }
    }
    EXPECT_EQ(checked, 5) << all;
    EXPECT_EQ(row("r[m]"), (std::vector<std::string>{"r[m]", "7.15"})) << all;
    // The general time window starts at the detected start (0-based sample 1000).
    EXPECT_EQ(v->m_settings.freqDomain.timeWindow.windowLowerLimitSamples, 1000);
}
