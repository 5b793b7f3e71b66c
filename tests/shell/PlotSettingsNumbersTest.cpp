// A direct sound and a reflection half as strong 20 ms later (tests/data/shell/two_impulses.wav,
// tools/make_two_impulses_wav.py), opened in the program and read through the plot settings the
// menus open: the time window decides whether the response is flat or a comb, the phase less the
// direct sound's delay is zero, and the peak stands at its distance for the speed of sound set.
// The values are those of tools/two_impulses_reference.py (scipy).
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "LoopbackFixture.h"
#include "app/PlotDialogRunners.h"
#include "charts/CPlot.h"
#include "plot/CompensationFile.h"
#include "plotsettings/CFreqDomainSettingsDlg.h"
#include "plotsettings/CFreqResponseSettingsDlg.h"
#include "plot/ShortWindowResponse.h"
#include "plotsettings/CPhaseSettingsDlg.h"
#include "plotsettings/CTimeDataSettingsDlg.h"
#include "plotsettings/CTimeWindowDlg.h"

namespace {
namespace TAVELO_UNITY_ID {

// tools/two_impulses_reference.py
constexpr double kCombSpreadDb = 9.542425094393;   // 20*log10(1.5/0.5)
constexpr double kPeakDistanceM = 0.6858;          // 2 ms at 1125 ft/s (342.9 m/s)

class PlotSettingsNumbersTest : public LoopbackShellTest {
protected:
    void TearDown() override
    {
        LoopbackShellTest::TearDown();
        if (!file.empty())
            std::filesystem::remove(file);
    }
    // The file opened in its own window, shown as impulse response above, frequency response below.
    CPlotWindowView* opened()
    {
        RegisterPlotDialogRunners();
        InstallShortWindowResponseHook();
        if (!start())
            return nullptr;
        file = std::filesystem::temp_directory_path().string() + "/tavelo-two-impulses-" +
               std::to_string(::getpid()) + ".wav";
        std::filesystem::copy_file(TAVELO_TEST_DATA "/shell/two_impulses.wav", file,
                                   std::filesystem::copy_options::overwrite_existing);
        if (!app->OpenDocumentFile(CString(file.c_str())))
            return nullptr;
        CPlotWindowView* v = view();
        if (!v)
            return nullptr;
        v->PlotTypeSettings().m_nPlotCountChoice = 1;
        v->PlotTypeSettings().SetPlotType(0, 0);
        v->PlotTypeSettings().SetPlotType(1, 4);
        v->ApplyPlotLayout();
        return v;
    }
    // Plot > Plot Type Settings > Time Window...: rectangular from 0 to `upper` ms.
    void setWindow(const char* upper)
    {
        script.on(CTimeWindowDlg::IDD)
            .select(CTimeWindowDlg::IDC_WINDOW_TYPE, 0)
            .set(CTimeWindowDlg::IDC_LOWER, "0")
            .set(CTimeWindowDlg::IDC_UPPER, upper)
            .press(IDOK);
        ASSERT_TRUE(frame()->ExecuteCommand(33160));
    }
    // The lower plot drawn again; the largest minus the smallest value of its curve.
    double spreadOfLowerPlot(CPlotWindowView* v)
    {
        v->SetActivePlot(1, false);
        EXPECT_TRUE(v->RefreshAllPlots(false));
        const ChartModel& chart = v->Plots().GetPlot(1)->Chart();
        if (chart.SeriesCount() < 1 || chart.Series(0)->Count() < 3)
            return -1;
        const std::vector<double>& y = chart.Series(0)->YValues();
        const auto [lo, hi] = std::minmax_element(y.begin(), y.end());
        return *hi - *lo;
    }
    void expectNoProblems()
    {
        for (const CString& p : script.problems())
            ADD_FAILURE() << p.str();
        for (const MessageBoxRequest& r : prompts.asked())
            ADD_FAILURE() << "asked: " << r.text.str();
    }
    std::string file;
};

TEST_F(PlotSettingsNumbersTest, TheTimeWindowDecidesBetweenAFlatResponseAndTheReflectionsComb)
{
    CPlotWindowView* v = opened();
    ASSERT_NE(v, nullptr);
    setWindow("10");
    EXPECT_EQ(v->m_settings.freqDomain.timeWindow.windowUpperLimitSamples, 480);
    EXPECT_LT(spreadOfLowerPlot(v), 1e-9) << "the direct sound alone is flat";
    setWindow("100");
    EXPECT_EQ(v->m_settings.freqDomain.timeWindow.windowUpperLimitSamples, 4800);
    EXPECT_NEAR(spreadOfLowerPlot(v), kCombSpreadDb, 1e-6);
    expectNoProblems();
}

TEST_F(PlotSettingsNumbersTest, ThePhaseLessTheDirectSoundsDelayIsZero)
{
    CPlotWindowView* v = opened();
    ASSERT_NE(v, nullptr);
    setWindow("10");
    v->PlotTypeSettings().SetPlotType(1, 5);
    v->Plots().GetPlot(1)->ChangePlotType(5);
    // Plot > Plot Type Settings > Phase...: unwrapped, in radians, less 2 ms.
    using P = CPhaseSettingsDlg;
    script.on(P::IDD)
        .select(P::IDC_YAXIS, 0)
        .select(P::IDC_PHASE_TYPE, 1)
        .check(P::IDC_SUBTRACT_DELAY)
        .set(P::IDC_SUBTRACT_VALUE, "2")
        .press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(32862));
    EXPECT_EQ(v->m_settings.phase.phaseType, 1);
    const ChartModel& chart = v->Plots().GetPlot(1)->Chart();
    v->SetActivePlot(1, false);
    ASSERT_TRUE(v->RefreshAllPlots(false));
    ASSERT_GT(chart.SeriesCount(), 0);
    const std::vector<double>& phase = chart.Series(0)->YValues();
    ASSERT_GT(phase.size(), 100u);
    double largest = 0;
    for (double p : phase)
        largest = std::max(largest, std::fabs(p));
    EXPECT_LT(largest, 1e-9);
    expectNoProblems();
}

TEST_F(PlotSettingsNumbersTest, ThePeakStandsAtItsDistanceForTheSpeedOfSoundSet)
{
    CPlotWindowView* v = opened();
    ASSERT_NE(v, nullptr);
    // Plot > Plot Type Settings > Time Data...: metres, the speed of sound typed in feet per second.
    using T = CTimeDataSettingsDlg;
    script.on(T::IDD_TIME_DATA)
        .select(T::IDC_SPEED_UNIT, 1)
        .set(T::IDC_SPEED, "1125")
        .select(T::IDC_XAXIS, 2)
        .press(IDOK);
    v->SetActivePlot(0, false);
    ASSERT_TRUE(frame()->ExecuteCommand(32872));
    EXPECT_NEAR(v->m_settings.timeData[0].speedOfSoundInMeterPerSec, 342.9, 1e-9);
    ASSERT_TRUE(v->RefreshAllPlots(false));
    const ChartModel& chart = v->Plots().GetPlot(0)->Chart();
    ASSERT_GT(chart.SeriesCount(), 0);
    const ChartSeries& curve = *chart.Series(0);
    const std::vector<double>& y = curve.YValues();
    const size_t peak = static_cast<size_t>(std::max_element(y.begin(), y.end()) - y.begin());
    EXPECT_NEAR(curve.XValue(static_cast<int>(peak)), kPeakDistanceM, 1e-9);
    expectNoProblems();
}

// A microphone compensation chosen as a multi-channel set is read from its channel's file of the
// setups folder's curves: a flat 6 dB curve takes 6 dB off the direct sound's flat response. A set
// whose file is missing is reported, and the response is drawn without it.
TEST_F(PlotSettingsNumbersTest, TheMicrophoneCurveOfTheChannelIsDividedOut)
{
    CPlotWindowView* v = opened();
    ASSERT_NE(v, nullptr);
    setWindow("10");
    v->SetActivePlot(1, false);
    ASSERT_TRUE(v->RefreshAllPlots(false));
    const ChartModel& chart = v->Plots().GetPlot(1)->Chart();
    ASSERT_GT(chart.SeriesCount(), 0);
    const std::vector<double> plain = chart.Series(0)->YValues();
    ASSERT_GT(plain.size(), 100u);

    const std::filesystem::path folder = CompensationFolder(true).str();
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "TestMic_ch1.txt") << "Frequency [Hz]\tLevel [dB]\n1\t6\n100000\t6\n";
    // Plot > Plot Type Settings > Frequency Response/Spectrum...: compensation by the set.
    using F = CFreqResponseSettingsDlg;
    script.on(F::IDD).check(F::IDC_MIC).set(F::IDC_MIC_FILE, "TestMic_MultiCh1-2").press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(32836));
    EXPECT_TRUE(v->m_settings.freqResponse.micCompensation);
    EXPECT_EQ(v->m_settings.freqResponse.micFile, "TestMic_MultiCh1-2");
    ASSERT_TRUE(v->RefreshAllPlots(false));
    ASSERT_GT(chart.SeriesCount(), 0);
    std::vector<double> y = chart.Series(0)->YValues();
    ASSERT_EQ(y.size(), plain.size());
    for (size_t k = 0; k < y.size(); ++k)
        ASSERT_NEAR(y[k], plain[k] - 6.0, 1e-9) << "at bin " << k;
    expectNoProblems();

    // The channel's file gone: the message, and the response as it is.
    std::filesystem::remove(folder / "TestMic_ch1.txt");
    prompts.clear();
    ASSERT_TRUE(v->RefreshAllPlots(false));
    ASSERT_GT(chart.SeriesCount(), 0);
    y = chart.Series(0)->YValues();
    ASSERT_EQ(y.size(), plain.size());
    for (size_t k = 0; k < y.size(); ++k)
        ASSERT_NEAR(y[k], plain[k], 1e-9) << "at bin " << k;
    ASSERT_FALSE(prompts.asked().empty());
    EXPECT_EQ(prompts.asked()[0].text,
              "Microphone compensation is turned on, but no microphone compensation file is selected.\n"
              "Turn off the microphone compensation or select a microphone compensation file in\n"
              "Plot->Plot Type Settings->Frequency Response/Spectrum...");
    prompts.clear();
}

// The comb of the 0-100 ms window divided by the same measurement read from its file is flat: the
// reference is cut with the same window. A reference file that is not there is told once, however
// often the plots are drawn, and the plots go on without the division.
TEST_F(PlotSettingsNumbersTest, DividedByItsOwnFileTheResponseIsFlat)
{
    CPlotWindowView* v = opened();
    ASSERT_NE(v, nullptr);
    setWindow("100");
    ASSERT_NEAR(spreadOfLowerPlot(v), kCombSpreadDb, 1e-6);
    // Plot > Plot Type Settings > General Frequency Domain...: divide by the file.
    using D = CFreqDomainSettingsDlg;
    script.on(D::IDD).select(D::IDC_OPERATION, 1).check(D::IDC_FILE).set(D::IDC_REF_FILE, CString(file.c_str())).press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(32833));
    EXPECT_EQ(v->m_settings.freqDomain.divideUsingRefMeasAsDivisor, 1);
    EXPECT_EQ(v->m_settings.freqDomain.divisionMeasurementFromFile, 1);
    EXPECT_EQ(v->m_settings.freqDomain.referenceMeasFilename, CString(file.c_str()));
    EXPECT_LT(spreadOfLowerPlot(v), 1e-9);
    expectNoProblems();

    const std::string gone = file + ".gone.wav";
    v->m_settings.freqDomain.referenceMeasFilename = CString(gone.c_str());
    for (int k = 0; k < 3; ++k)
        ASSERT_TRUE(v->RefreshAllPlots(false));
    const CString told = "Could not open the reference measurement file: '" + CString(gone.c_str()) +
                         "'.\nPlease select a valid reference file in Plot->Plot Type Settings->General Frequency Domain...";
    int times = 0;
    for (const MessageBoxRequest& r : prompts.asked())
        times += r.text == told ? 1 : 0;
    EXPECT_EQ(times, 1);
    prompts.clear();
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
