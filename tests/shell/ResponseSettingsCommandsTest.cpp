// The response, phase, group-delay, time-data and filter settings through the real main frame:
// each opens from its menu command, and a filter chosen there filters the time plot.
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "LoopbackFixture.h"
#include "app/PlotDialogRunners.h"
#include "charts/CPlot.h"
#include "charts/CPlotTypeDlg.h"
#include "engine/CMeasurementEngine.h"
#include "framework/CDialog.h"
#include "plot/ShortWindowResponse.h"
#include "view/PlotDialogRegistry.h"

namespace {
namespace TAVELO_UNITY_ID {

class ResponseSettingsCommandsTest : public LoopbackShellTest {
protected:
    void TearDown() override
    {
        LoopbackShellTest::TearDown();
        for (int id : {178, 187, 264, 168, 290, 291, 292, 400, int(PlotDialogRegistry::kPlotTypeRouting)})
            PlotDialogRegistry::Register(id, nullptr);
    }

    bool measureMls()
    {
        RegisterPlotDialogRunners();
        InstallShortWindowResponseHook();   // as the program does at start
        if (!start() || !view())
            return false;
        chooseMls();
        return measure() && CMeasurementEngine::Instance().abortText.IsEmpty();
    }

    // The first plot shows the plot type.
    void showPlotType(int type)
    {
        script.on(CPlotTypeDlg::IDD).select(CPlotTypeDlg::IDC_PLOT_COUNT, 0).select(CPlotTypeDlg::IDC_ROW_TYPE, type).press(IDOK);
        ASSERT_TRUE(frame()->ExecuteCommand(32845));
    }

    // With TAVELO_SCREENSHOT_DIR set (tools/screenshot_plot_settings_1.sh), a picture of the
    // dialog as it is shown.
    static void dialogPicture(CDialog& d, const char* file)
    {
        const char* dir = std::getenv("TAVELO_SCREENSHOT_DIR");
        if (!dir || !*dir || !d.m_hWnd)
            return;
        tavelo_test::letTheScreenDraw(200);
        d.m_hWnd->grab().save(QString::fromUtf8((std::string(dir) + "/" + file).c_str()));
    }

    void expectNothingWentWrong()
    {
        for (const CString& p : script.problems())
            ADD_FAILURE() << p.str();
        for (const MessageBoxRequest& r : prompts.asked())
            ADD_FAILURE() << "asked: " << r.text.str();
    }
};

TEST_F(ResponseSettingsCommandsTest, EachSettingsCommandOpensItsDialog)
{
    ASSERT_TRUE(measureMls());
    // Frequency response, phase, group delay, time data, step response, energy-time, Schroeder.
    // The response settings' smoothing button and the time data's filter options open theirs.
    // A check box that enables the button (0: none); the outer dialog is then cancelled.
    struct Nested {
        int button, templateId;
        const char* picture;
        int enable;
    };
    const struct {
        unsigned id;
        int templateId;
        const char* picture;
        Nested nested;
    } commands[] = {{32836, 178, "frequency-response.png", {1192, 229, "smoothing.png", 1095}},
                    {32862, 187, "phase.png", {}},
                    {32905, 264, "group-delay.png", {}},
                    {32872, 168, "time-data.png", {1200, 400, "filter.png", 0}},
                    {32904, 292, "step-response.png", {}},
                    {32902, 291, "energy-time.png", {}},
                    {32903, 290, "schroeder.png", {}}};
    for (const auto& c : commands) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(frame()->IsCommandEnabled(c.id));
        const char* file = c.picture;
        if (c.nested.templateId) {
            const char* inner = c.nested.picture;
            script.on(c.nested.templateId).inspect([inner](CDialog& d) { dialogPicture(d, inner); }).press(IDCANCEL);
            auto& steps = script.on(c.templateId).inspect([file](CDialog& d) { dialogPicture(d, file); });
            if (c.nested.enable)
                steps.check(c.nested.enable);
            steps.press(c.nested.button).press(c.nested.enable ? IDCANCEL : IDOK);
        } else {
            script.on(c.templateId).inspect([file](CDialog& d) { dialogPicture(d, file); }).press(IDOK);
        }
        ASSERT_TRUE(frame()->ExecuteCommand(c.id));
        EXPECT_EQ(script.opened(c.templateId), 1);
        if (c.nested.templateId) {
            EXPECT_EQ(script.opened(c.nested.templateId), 1);
        }
    }
    expectNothingWentWrong();
}

TEST_F(ResponseSettingsCommandsTest, AFilterChosenInTheTimeDataSettingsFiltersTheTimePlot)
{
    ASSERT_TRUE(measureMls());
    showPlotType(0);
    CPlot* plot = view()->Plots().GetPlot(0);
    ASSERT_EQ(plot->GetPlotInfo()->GetPlotType(), 0);
    ASSERT_GE(plot->Chart().SeriesCount(), 1);
    std::vector<double> plain = plot->Chart().Series(0)->YValues();
    ASSERT_FALSE(plain.empty());

    // Filtering on, and through "Options..." a one-octave band-pass at 1 kHz, zero phase.
    script.on(400).select(1075, 0).set(1065, "1000").select(1078, 1).press(IDOK);
    script.on(168).check(1073).check(1079, 0).press(1200).press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(32872));
    EXPECT_EQ(script.opened(400), 1);
    expectNothingWentWrong();
    const FilterSettings& f = view()->m_settings.TimeFilter();
    EXPECT_EQ(f.bpBsCenterFreq, "1000");
    EXPECT_EQ(f.bpBsType, 1);
    EXPECT_TRUE(view()->m_settings.timeData[0].filtering);

    // The plot now holds the filtered response: a curve of finite values, and not the plain one.
    const ChartModel& chart = plot->Chart();
    const std::vector<double>* filtered = nullptr;
    for (int k = 0; k < chart.SeriesCount(); ++k)
        if (chart.Series(k)->YValues().size() == plain.size() && chart.Series(k)->YValues() != plain)
            filtered = &chart.Series(k)->YValues();
    ASSERT_NE(filtered, nullptr) << "no filtered curve";
    EXPECT_TRUE(std::all_of(filtered->begin(), filtered->end(), [](double y) { return std::isfinite(y); }));

    if (const char* path = std::getenv("TAVELO_SCREENSHOT"); path && *path) {
        tavelo_test::letTheScreenDraw(500);
        EXPECT_TRUE(screenPicture().save(QString::fromUtf8(path)));
    }
}

TEST_F(ResponseSettingsCommandsTest, AFilterThatCannotBeDesignedSaysWhyAndOpensItsSettings)
{
    ASSERT_TRUE(measureMls());
    // A band centred above half the sampling rate, as a setup file may hold it.
    FilterSettings& f = view()->m_settings.timeData[0].filter;
    f.bpBsCenterFreq = "30000";
    script.on(400).set(1065, "1000").press(IDOK);
    mlib::M<double> a, b, fc;
    EXPECT_FALSE(view()->FilterTimeData(a, b, fc, 48000.0, 0));
    EXPECT_EQ(script.opened(400), 1);
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text.Left(17), "Filtering error.\n");
    EXPECT_NE(prompts.asked()[0].text.Find("The 'Filter settings' dialog box will now be opened."), -1);
    EXPECT_EQ(f.bpBsCenterFreq, "1000");
    // Mended, it designs.
    EXPECT_TRUE(view()->FilterTimeData(a, b, fc, 48000.0, 0));
}

TEST_F(ResponseSettingsCommandsTest, TheFilterOfTheLimitedTimeDataSettingsOffersOneBandOnly)
{
    ASSERT_TRUE(measureMls());
    // A band-pass offers "Filter several bands" (1199) where the time-data settings are the
    // plot type's own; reached from the frequency-domain or the parameter plot settings they
    // set processing only, and so does the filter they open.
    ASSERT_EQ(view()->m_settings.TimeFilter().type, 0);
    const struct {
        const char* what;
        unsigned command;
        int outer;         // the dialog that opens the time-data settings (0: the command does)
        int enable;        // its check box that enables the button (0: none)
        bool severalShown;
    } paths[] = {{"Plot > Type Settings > Time Data", 32872, 0, 0, true},
                 {"General Frequency Domain > Time Data plot type settings", 32833, 175, 1093, false},
                 {"Parameter > Time Data plot type settings", 32994, 402, 0, false},
                 {"and again from the plot type's own", 32872, 0, 0, true}};
    int openings = 0;
    for (const auto& p : paths) {
        SCOPED_TRACE(p.what);
        bool shown = !p.severalShown;
        bool centreEndShown = !p.severalShown;
        script.on(400)
            .inspect([&](CDialog& d) {
                shown = d.GetDlgItem(1199)->IsWindowVisible();
                centreEndShown = d.GetDlgItem(1077)->IsWindowVisible();
            })
            .press(IDCANCEL);
        script.on(168).press(1200).press(IDCANCEL);
        if (p.outer) {
            auto& outer = script.on(p.outer);
            if (p.enable)
                outer.check(p.enable);
            outer.press(1076).press(IDCANCEL);
        }
        ASSERT_TRUE(frame()->ExecuteCommand(p.command));
        EXPECT_EQ(script.opened(400), ++openings);
        EXPECT_EQ(shown, p.severalShown);
        EXPECT_EQ(centreEndShown, p.severalShown);
    }
    expectNothingWentWrong();
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
