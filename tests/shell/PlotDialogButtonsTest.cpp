// The buttons of the plot window's settings dialogs that open other dialogs, pressed through the
// program's menus in a window showing a three-channel file: each opens the dialog it names, in
// the state its caller asks for.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "LoopbackFixture.h"
#include "app/PlotDialogRunners.h"
#include "chart/ChartFile.h"
#include "chart/ui/ChartWidget.h"
#include "charts/CPlot.h"
#include "charts/CPlotTypeDlg.h"
#include "core/ui/ShowHelpTopic.h"
#include "framework/CComboBox.h"
#include "framework/CDialog.h"
#include "platform/StoredPath.h"
#include "plotsettings/CAdvancedLayoutSettingsDlg.h"
#include "plotsettings/CCurveStylesDlg.h"
#include "plotsettings/CFreqDomainSettingsDlg.h"
#include "plotsettings/CFreqResponseSettingsDlg.h"
#include "plotsettings/CParameterPlotSettingsDlg.h"
#include "plotsettings/CRefreshTextDlg.h"
#include "plotsettings/CTestCurveStylesDlg.h"
#include "plotsettings/CTimeDataSettingsDlg.h"
#include "rat/ui/CAdvancedCalculationOptionsDlg.h"
#include "rat/ui/CCalculationOptionsDlg.h"
#include "rat/ui/CRoomAcousticsPlotSettingsDlg.h"

namespace fs = std::filesystem;

namespace {
namespace TAVELO_UNITY_ID {

class PlotDialogButtonsTest : public LoopbackShellTest {
protected:
    void TearDown() override
    {
        SetHelpViewer(nullptr);
        LoopbackShellTest::TearDown();
        if (!file.empty())
            fs::remove(file);
    }
    bool startOnFile()
    {
        file = fs::temp_directory_path().string() + "/tavelo-buttons-" + std::to_string(::getpid()) + ".wav";
        fs::copy_file(TAVELO_TEST_DATA "/view/impulses3.wav", file, fs::copy_options::overwrite_existing);
        RegisterPlotDialogRunners();
        return start({file.c_str()}) && view();
    }
    std::string file;
};

// The Time Data settings opened from another settings dialog offer only the processing options.
void expectLimitedTimeData(CDialog& d)
{
    using T = CTimeDataSettingsDlg;
    for (int id : {T::IDC_YAXIS, T::IDC_SCALING, T::IDC_SCALE_FACTOR, T::IDC_DISPLAY_WINDOW})
        EXPECT_FALSE(d.GetDlgItem(id)->IsWindowEnabled()) << id;
}

TEST_F(PlotDialogButtonsTest, EachButtonOpensItsDialog)
{
    ASSERT_TRUE(startOnFile());
    std::vector<unsigned> topics;
    SetHelpViewer([&](const CString&, unsigned topic) {
        topics.push_back(topic);
        return true;
    });
    // The record the room-acoustics plot shows decides the calculation options' lists.
    view()->m_settings.roomAcPlot.plotType = 0;

    using R = CFreqResponseSettingsDlg;
    using T = CTimeDataSettingsDlg;
    using F = CFreqDomainSettingsDlg;
    using P = CParameterPlotSettingsDlg;
    using O = CCalculationOptionsDlg;
    const struct Case {
        const char* what;
        unsigned command;
        int templateId;
        std::function<void(DialogScript::Steps&)> steps;   // up to the button
        int button;
        int opens;
        std::function<void(CDialog&)> check;   // of the dialog the button opened
    } cases[] = {
        {"airborne settings", 32836, R::IDD, [](auto& s) { s.select(R::IDC_TYPE, 7); }, R::IDC_TYPE_SETTINGS, 488, {}},
        {"impact settings", 32836, R::IDD, [](auto& s) { s.select(R::IDC_TYPE, 10); }, R::IDC_TYPE_SETTINGS, 561, {}},
        {"room acoustics options of the Schroeder curve", 32903, T::IDD_SCHROEDER, {}, T::IDC_ROOM_OPTIONS,
         CAdvancedCalculationOptionsDlg::IDD, {}},
        {"limit curve styles", 32885, CCurveStylesDlg::IDD, {}, CCurveStylesDlg::IDC_LIMIT_CURVES,
         CTestCurveStylesDlg::IDD, {}},
        {"time data from the parameter plot", 32994, P::IDD, {}, P::IDC_TIME_DATA_SETTINGS, T::IDD_TIME_DATA,
         expectLimitedTimeData},
        {"time data from the frequency domain", 32833, F::IDD, [](auto& s) { s.check(F::IDC_TIME_PROCESSING); },
         F::IDC_TIME_DATA_SETTINGS, T::IDD_TIME_DATA, expectLimitedTimeData},
        {"calculation options of an initial time delay plot", 32996, CRoomAcousticsPlotSettingsDlg::IDD, {},
         CRoomAcousticsPlotSettingsDlg::IDC_CALCULATION_OPTIONS, O::IDD,
         [](CDialog& d) {
             EXPECT_FALSE(d.GetDlgItem(O::IDC_BANDWIDTH)->IsWindowEnabled());
             EXPECT_FALSE(d.GetDlgItem(O::IDC_MICROPHONE)->IsWindowEnabled());
         }},
    };
    std::map<int, int> opened;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& inner = script.on(c.opens);
        if (c.check)
            inner.inspect(c.check);
        inner.press(IDCANCEL);
        auto& outer = script.on(c.templateId);
        if (c.steps)
            c.steps(outer);
        outer.press(c.button).press(IDCANCEL);
        ASSERT_TRUE(frame()->ExecuteCommand(c.command));
        EXPECT_EQ(script.opened(c.opens), ++opened[c.opens]);
    }
    for (const CString& p : script.problems())
        ADD_FAILURE() << p.str();
    // After its run the Time Data settings offer everything again.
    script.on(T::IDD_TIME_DATA)
        .inspect([](CDialog& d) { EXPECT_TRUE(d.GetDlgItem(T::IDC_YAXIS)->IsWindowEnabled()); })
        .press(IDCANCEL);
    ASSERT_TRUE(frame()->ExecuteCommand(32872));

    // The plot-type dialog's Help.
    script.on(CPlotTypeDlg::IDD).press(IDHELP).press(IDCANCEL);
    ASSERT_TRUE(frame()->ExecuteCommand(32845));
    EXPECT_EQ(topics, std::vector<unsigned>{746});
}

// "&Display legend inside axis" of the text refreshing dialog puts the active chart's legend in
// the top right corner within the axes; the chart file keeps it, and the pointer shows the
// arrow over it.
TEST_F(PlotDialogButtonsTest, TheLegendGoesInsideTheAxesAndTheChartFileKeepsIt)
{
    ASSERT_TRUE(startOnFile());
    ChartModel& chart = view()->Plots().GetPlot(0)->Chart();
    ASSERT_FALSE(chart.legend.inside);
    ASSERT_TRUE(chart.legend.visible);
    chart.Repaint();
    ASSERT_TRUE(tavelo_test::spinUntil([&] { return chart.LegendRect().right > chart.LegendRect().left; }, 2000));
    // Beside the axes to begin with.
    EXPECT_GE(chart.LegendRect().left, chart.PlotRect().right);

    using D = CRefreshTextDlg;
    script.on(D::IDD)
        .inspect([](CDialog& d) { EXPECT_FALSE(d.IsDlgButtonChecked(D::IDC_LEGEND_INSIDE)); })
        .check(D::IDC_LEGEND_INSIDE)
        .press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(33049));
    EXPECT_TRUE(chart.legend.inside);
    ASSERT_TRUE(tavelo_test::spinUntil([&] { return chart.LegendRect().right <= chart.PlotRect().right; }, 2000));
    const ChartModel::Rect l = chart.LegendRect(), p = chart.PlotRect();
    EXPECT_GE(l.left, p.left);
    EXPECT_GE(l.top, p.top);
    EXPECT_LE(l.bottom, p.bottom);
    EXPECT_LT(p.right - l.right, 30) << "at the right";
    EXPECT_LT(l.top - p.top, 30) << "at the top";
    EXPECT_EQ(view()->GetLegendRect(), CRect(l.left, l.top, l.right, l.bottom));
    EXPECT_TRUE(view()->m_bSetupModified);
    // The time window's texts on the impulse response keep clear of it.
    {
        auto* widget = dynamic_cast<ChartWidget*>(view()->Plots().GetPlot(0)->GetChartCtrl().m_hWnd);
        ASSERT_NE(widget, nullptr);
        const QRectF legend = widget->legend->outerRect();
        const std::vector<QRectF> texts = widget->ShapeTextBoxes();
        EXPECT_FALSE(texts.empty());
        for (const QRectF& t : texts)
            EXPECT_FALSE(t.intersects(legend)) << t.x() << "," << t.y() << " " << t.width() << "x" << t.height()
                                               << " legend " << legend.x() << "," << legend.y() << " "
                                               << legend.width() << "x" << legend.height();
    }
    if (const char* dir = std::getenv("TAVELO_SCREENSHOT_DIR"); dir && *dir)
        screenPicture().save(QString::fromUtf8(dir) + "/legend_inside.png");

    // The dialog shows the chart's state; the chart file carries it.
    script.on(D::IDD).inspect([](CDialog& d) { EXPECT_TRUE(d.IsDlgButtonChecked(D::IDC_LEGEND_INSIDE)); }).press(IDCANCEL);
    ASSERT_TRUE(frame()->ExecuteCommand(33049));
    const std::string path = fs::temp_directory_path().string() + "/tavelo-legend-" + std::to_string(::getpid()) + ".tee";
    ASSERT_TRUE(ChartFile::Save(chart, path, false));
    ChartModel loaded;
    ASSERT_TRUE(ChartFile::Load(loaded, path));
    EXPECT_TRUE(loaded.legend.inside);
    fs::remove(path);
    for (const CString& problem : script.problems())
        ADD_FAILURE() << problem.str();
}

// Advanced Layout with another chart file for the plot's type: the user is asked before the
// curves go; No keeps the plot as it is, Yes loads the file and plots the measurement again.
TEST_F(PlotDialogButtonsTest, AnotherChartFileIsLoadedOnlyWhenTheUserAgrees)
{
    ASSERT_TRUE(startOnFile());
    CPlot* plot = view()->Plots().GetActivePlot();
    ASSERT_NE(plot, nullptr);
    const int curves = plot->CountCurves();
    ASSERT_GE(curves, 1);
    const int type = view()->GetPlotType(view()->GetActivePlotIndex());
    const CString folder = view()->SetupsFolder() + "Chart/" + view()->AdvancedLayoutPlotInfo(type)->m_strSetupsName + "/";
    const CString before = view()->AdvancedLayoutPlotInfo(type)->GetSelectedFile();
    // A chart file of the type whose look differs from the window's: a dark panel.
    const std::string dark = StoredPath::Resolve((folder + "Dark.tee").str());
    fs::create_directories(StoredPath::Resolve(folder.str()));
    ASSERT_TRUE(ChartFile::Save(plot->Chart(), dark, false));
    ChartModel look;
    ASSERT_TRUE(ChartFile::Load(look, dark));
    look.panel.color = 0x203040;
    ASSERT_TRUE(ChartFile::Save(look, dark, false));
    const int panel = plot->Chart().panel.color;

    using A = CAdvancedLayoutSettingsDlg;
    const CString question = "All curves that have been plotted will be erased\nand the active measurement will be "
                             "replotted using the current settings.\nDo you want to proceed?";
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        prompts.clear();
        // The type's file goes back to the one it had, so that "Dark" is a change each time.
        view()->m_settings.layout.records[static_cast<size_t>(type)].SetSelectedFile(before);
        plot->CopyPlotInfoSelection(*view()->AdvancedLayoutPlotInfo(type));
        const std::vector<CString> names = A::ListChartFiles(folder);
        const int at = static_cast<int>(std::find(names.begin(), names.end(), CString("Dark")) - names.begin());
        ASSERT_LT(at, static_cast<int>(names.size()));
        script.on(A::IDD).select(A::IDC_FILES, at).press(IDOK);
        prompts.queue(answer);
        ASSERT_TRUE(frame()->ExecuteCommand(32828u));
        ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
        EXPECT_EQ(prompts.asked()[0].text, question);
        EXPECT_NE(prompts.asked()[0].type & MB_ICONSTOP, 0u);
        EXPECT_EQ(view()->AdvancedLayoutPlotInfo(type)->GetSelectedFile(), "Dark");
        if (answer == IDNO) {
            EXPECT_EQ(plot->Chart().panel.color, panel);
            EXPECT_EQ(plot->CountCurves(), curves);
        } else {
            EXPECT_EQ(plot->Chart().panel.color, 0x203040);
            EXPECT_GE(plot->CountCurves(), 1) << "plotted again";
        }
    }
    for (const CString& problem : script.problems())
        ADD_FAILURE() << problem.str();
    fs::remove_all(StoredPath::Resolve(folder.str()));
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
