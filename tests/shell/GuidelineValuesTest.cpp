// The guidelines of a frequency response with their levels written on the plot, as a user gets
// them in the program: a direct sound and a reflection half as strong 20 ms later
// (tests/data/shell/two_impulses.wav) opened and shown as impulse and frequency response, the
// time window taking in the reflection (a comb from 1.5 to 0.5 times the direct sound), the
// guidelines switched on by their toolbar command, and the values hidden or drawn without their
// background from the guideline settings, reached from the frequency response settings.
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "LoopbackFixture.h"
#include "app/PlotDialogRunners.h"
#include "chart/ui/ChartWidget.h"
#include "charts/CPlot.h"
#include "charts/CPlotTypeDlg.h"
#include "plot/ShortWindowResponse.h"
#include "plotsettings/CFreqResponseSettingsDlg.h"
#include "plotsettings/CGuidelinesSettingsDlg.h"
#include "plotsettings/CTimeWindowDlg.h"

namespace {
namespace TAVELO_UNITY_ID {

class GuidelineValuesTest : public LoopbackShellTest {
protected:
    void TearDown() override
    {
        LoopbackShellTest::TearDown();
        std::filesystem::remove(file);
    }

    // The file opened in its own window: impulse response above, frequency response below
    // (active), windowed from 0 to 100 ms.
    bool startOnResponse()
    {
        RegisterPlotDialogRunners();
        InstallShortWindowResponseHook();
        if (!start())
            return false;
        file = std::filesystem::temp_directory_path().string() + "/tavelo-guidelines-" + std::to_string(::getpid()) +
               ".wav";
        std::filesystem::copy_file(TAVELO_TEST_DATA "/shell/two_impulses.wav", file,
                                   std::filesystem::copy_options::overwrite_existing);
        if (!view())
            return false;
        view()->PlotTypeSettings().m_nPlotCountChoice = 1;
        view()->PlotTypeSettings().SetPlotType(0, 0);
        view()->PlotTypeSettings().SetPlotType(1, 4);
        view()->ApplyPlotLayout();
        if (!app->OpenDocumentFile(CString(file.c_str())) || !view())
            return false;
        view()->SetActivePlot(1, false);
        // Plot > Plot Type Settings > Time Window...: rectangular from 0 to 100 ms.
        script.on(CTimeWindowDlg::IDD)
            .select(CTimeWindowDlg::IDC_WINDOW_TYPE, 0)
            .set(CTimeWindowDlg::IDC_LOWER, "0")
            .set(CTimeWindowDlg::IDC_UPPER, "100")
            .press(IDOK);
        return frame()->ExecuteCommand(33160) && view()->GetPlotType(view()->GetActivePlotIndex()) == 4;
    }

    ChartWidget* widget() const { return view()->Plots().GetActivePlot()->GetChartCtrl().Widget(); }

    // The guideline series of the active plot by name, with their levels.
    std::map<CString, double> guidelines() const
    {
        std::map<CString, double> levels;
        const ChartModel& chart = view()->Plots().GetActivePlot()->Chart();
        for (int i = 0; i < chart.SeriesCount(); ++i)
            if (chart.Series(i)->name.Left(9) == "Guideline")
                levels[chart.Series(i)->name] = chart.Series(i)->shapeY0;
        return levels;
    }

    // The values the chart shows once it has drawn what the window changed.
    std::vector<ChartWidget::ValueMark> shownValues(size_t expected) const
    {
        tavelo_test::spinUntil([&] { return widget()->ShapeValueMarks().size() == expected; }, 2000);
        widget()->Rebuild();
        return widget()->ShapeValueMarks();
    }

    void expectNothingWentWrong()
    {
        for (const CString& p : script.problems())
            ADD_FAILURE() << p.str();
        for (const MessageBoxRequest& r : prompts.asked())
            ADD_FAILURE() << "asked: " << r.text.str();
    }

    std::string file;
};

TEST_F(GuidelineValuesTest, EachGuidelineShowsItsLevelUntilTheValuesAreSwitchedOff)
{
    ASSERT_TRUE(startOnResponse());
    ASSERT_TRUE(view()->m_settings.guidelines.displayNumVal) << "on for a new window";
    ASSERT_FALSE(view()->m_settings.freqResponse.guidelines);
    EXPECT_TRUE(widget()->ShapeValueMarks().empty());

    // "Guidelines for frequency response (magnitude)" on the frequency response toolbar.
    frame()->UpdateAllCommandUI();
    ASSERT_TRUE(frame()->IsCommandEnabled(32928));
    ASSERT_TRUE(frame()->ExecuteCommand(32928));
    const std::map<CString, double> levels = guidelines();
    // Maximum, minimum, average and the two offsets a new window has switched on.
    ASSERT_EQ(levels.size(), 5u);
    const double maximum = levels.at("GuidelineMaxGain"), minimum = levels.at("GuidelineMinGain");
    const double average = levels.at("GuidelineAvgGain");
    // The comb 1 + 0.5 exp(-j 2 pi f 20 ms) from 1.5 to 0.5 over the band: 20 log10(3) dB apart,
    // and (by Jensen's formula: the mean of log|1 + 0.5 exp(j theta)| over a period is 0) an
    // average at the direct sound's level, 20 log10(1.5) dB below the top.
    EXPECT_NEAR(maximum - minimum, 20.0 * std::log10(3.0), 1e-3);
    EXPECT_NEAR(maximum - average, 20.0 * std::log10(1.5), 0.02);
    EXPECT_NEAR(levels.at("GuidelineAvgGainOffset1") - average, 2.5, 1e-9);
    EXPECT_NEAR(levels.at("GuidelineAvgGainOffset2") - average, -2.5, 1e-9);

    std::vector<ChartWidget::ValueMark> marks = shownValues(5);
    ASSERT_EQ(marks.size(), 5u);
    std::vector<QString> shown, expected;
    for (const ChartWidget::ValueMark& m : marks) {
        shown.push_back(m.text);
        EXPECT_TRUE(m.framed);
    }
    for (const auto& [name, level] : levels)
        expected.push_back(QString::number(level, 'f', 2));
    std::sort(shown.begin(), shown.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected);
    // Each readable: no value covers another.
    for (size_t a = 0; a < marks.size(); ++a)
        for (size_t b = a + 1; b < marks.size(); ++b)
            EXPECT_FALSE(marks[a].box.intersects(marks[b].box)) << marks[a].text.toStdString() << " and "
                                                                << marks[b].text.toStdString();
    if (const char* dir = std::getenv("TAVELO_SCREENSHOT_DIR"); dir && *dir) {
        tavelo_test::letTheScreenDraw();
        EXPECT_TRUE(screenPicture().save(QString::fromUtf8(dir) + "/guideline_values.png"));
    }

    // Plot > Type Settings > Frequency Response, its guideline "Se&ttings...": values off. The
    // lines stay, their values go.
    using G = CGuidelinesSettingsDlg;
    script.on(G::IDD).check(G::IDC_DISPLAY_NUM, 0).press(IDOK);
    script.on(178).press(1193).press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(32836));
    EXPECT_FALSE(view()->m_settings.guidelines.displayNumVal);
    EXPECT_EQ(guidelines().size(), 5u);
    EXPECT_TRUE(shownValues(0).empty());

    // On again, transparent: the values without their framed background.
    script.on(G::IDD).check(G::IDC_DISPLAY_NUM, 1).check(G::IDC_TRANSPARENT, 1).press(IDOK);
    script.on(178).press(1193).press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(32836));
    marks = shownValues(5);
    ASSERT_EQ(marks.size(), 5u);
    for (const ChartWidget::ValueMark& m : marks)
        EXPECT_FALSE(m.framed) << m.text.toStdString();

    // The guidelines switched off take their values with them.
    ASSERT_TRUE(frame()->ExecuteCommand(32928));
    EXPECT_TRUE(guidelines().empty());
    EXPECT_TRUE(shownValues(0).empty());
    expectNothingWentWrong();
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
