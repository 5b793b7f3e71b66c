// The parameter plot type in a plot window, end to end: a 1 kHz sine at half of full scale
// (tools/make_plot_sine_wav.sh) opened from a file and plotted as one point per channel.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "LoopbackFixture.h"
#include "app/PlotDialogRunners.h"
#include "charts/CPlot.h"
#include "charts/CPlotTypeDlg.h"
#include "plot/ShortWindowResponse.h"

namespace {
namespace TAVELO_UNITY_ID {

class ParameterPlotRunTest : public LoopbackShellTest {
protected:
    void TearDown() override
    {
        LoopbackShellTest::TearDown();
        std::filesystem::remove(file);
    }
    bool startOnSine(int type)
    {
        file = std::filesystem::temp_directory_path().string() + "/tavelo-sine-" + std::to_string(::getpid()) + ".wav";
        std::filesystem::copy_file(TAVELO_TEST_DATA "/plot/sine1k_16bit.wav", file,
                                   std::filesystem::copy_options::overwrite_existing);
        RegisterPlotDialogRunners();
        InstallShortWindowResponseHook();
        if (!start({file.c_str()}) || !view() || !document() || !document()->GetCurrentMeasurement())
            return false;
        view()->m_settings.parameterPlot.type = type;
        using D = CPlotTypeDlg;
        script.on(D::IDD).select(D::IDC_PLOT_COUNT, 0).select(D::IDC_ROW_TYPE + 0, 10).press(IDOK);
        return frame()->ExecuteCommand(32845) && view()->GetPlotType(0) == 10;
    }
    // The points of the plot's curves as (x, y).
    std::vector<std::pair<double, double>> points()
    {
        std::vector<std::pair<double, double>> out;
        const ChartModel& chart = view()->Plots().GetPlot(0)->Chart();
        for (int s = 0; s < chart.SeriesCount(); ++s) {
            const ChartSeries* series = chart.Series(s);
            if (series->kind == ChartSeries::Shape)
                continue;
            for (int i = 0; i < series->Count(); ++i)
                out.emplace_back(series->XValue(i), series->YValue(i));
        }
        return out;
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

TEST_F(ParameterPlotRunTest, RmsOfASineIsItsAmplitudeOverRootTwo)
{
    ASSERT_TRUE(startOnSine(0));
    noMessages();
    const auto p = points();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].first, 1);   // the first measurement number
    // An uncalibrated 16-bit file reads in counts: 0.5 of full scale (32768) over root two.
    const double rms = 0.5 * 32768 / std::sqrt(2.0);
    EXPECT_NEAR(p[0].second, rms, 5e-4 * rms);
    // With TAVELO_SCREENSHOT_DIR set, the window as the user sees it (tools/screenshot_room_acoustics.sh).
    if (const char* dir = std::getenv("TAVELO_SCREENSHOT_DIR"); dir && *dir) {
        tavelo_test::letTheScreenDraw(500);
        EXPECT_TRUE(screenPicture().save(QString::fromUtf8(dir) + "/parameter_plot_rms.png"));
    }
}

TEST_F(ParameterPlotRunTest, TheFundamentalsLevelStandsAtItsFrequency)
{
    ASSERT_TRUE(startOnSine(10));
    noMessages();
    const auto p = points();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_NEAR(p[0].first, 1000.0, 1.0);
    EXPECT_TRUE(std::isfinite(p[0].second));
    // The scope flag and zero padding the response was computed with are the window's again.
    EXPECT_FALSE(view()->m_settings.freqDomain.scope.transferFunctionsInScope);
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
