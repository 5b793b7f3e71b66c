// The plot window's commands as a user reaches them in the program: a three-channel file opened
// at start (impulses of 0.5, 0.25 and 0.125 full scale at samples 100, 110 and 120, 48 kHz), the
// plot-type dialog, the log axis, the File menu's exports, the right-click menu, the time-axis
// unit button, the axis titles and the animation of a 3-D chart.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QMouseEvent>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "LoopbackFixture.h"
#include "app/PlotDialogRunners.h"
#include "chart/ui/ChartWidget.h"
#include "charts/CPlot.h"
#include "framework/AfxFrameResources.h"
#include "plot/ShortWindowResponse.h"
#include "setups/CStorePostProcSetupDlg.h"
#include "platform/AppFolders.h"
#include "platform/StoredPath.h"
#include "view/PlotDialogRegistry.h"

namespace {
namespace TAVELO_UNITY_ID {

// Every command id of a menu resource, popups walked.
std::vector<unsigned> menuIds(int menuId) { return AfxMenuCommandIds(*AfxFindMenu(menuId)); }

bool contains(const std::vector<unsigned>& ids, unsigned id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// The texts and ids of a popup's items, its submenus walked.
void collect(QMenu* menu, std::vector<std::pair<QString, unsigned>>& out)
{
    for (QAction* a : menu->actions()) {
        if (a->menu())
            collect(a->menu(), out);
        else if (!a->isSeparator())
            out.emplace_back(a->text(), a->data().toUInt());
    }
}

// A mouse event sent straight to a widget, as the window system delivers it.
void mouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, QPoint at)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), type == QEvent::MouseMove ? Qt::NoButton : button,
                  held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void drag(QWidget* w, Qt::MouseButton button, QPoint from, QPoint to)
{
    mouse(w, QEvent::MouseButtonPress, button, from);
    mouse(w, QEvent::MouseMove, button, to);
    mouse(w, QEvent::MouseButtonRelease, button, to);
}

void click(QWidget* w, Qt::MouseButton button, QPoint at) { drag(w, button, at, at); }

class PlotWindowCommandsTest : public LoopbackShellTest {
protected:
    void TearDown() override
    {
        LoopbackShellTest::TearDown();
        PlotDialogRegistry::Register(PlotDialogRegistry::kPlotTypeRouting, nullptr);
    }

    // The program started on the three-channel file, its plot window showing it.
    bool startOnFile()
    {
        file = std::filesystem::temp_directory_path().string() + "/tavelo-cmds-" + std::to_string(::getpid()) + ".wav";
        std::filesystem::copy_file(TAVELO_TEST_DATA "/view/impulses3.wav", file,
                                   std::filesystem::copy_options::overwrite_existing);
        RegisterPlotDialogRunners();
        InstallShortWindowResponseHook();   // as the program does at start
        return start({file.c_str()}) && view() && document() && document()->GetCurrentMeasurement() &&
               document()->GetCurrentMeasurement()->GetChannelCount() == 3;
    }

    std::string folder() const { return std::filesystem::temp_directory_path().string(); }

    std::string file;
};

// Plots 0 and 1 become frequency responses of channels 0 and 1: the second impulse is half the
// first, so its flat spectrum lies 20*log10(0.5) dB below at every frequency. The log-axis
// button then makes the active plot's frequency axis logarithmic.
TEST_F(PlotWindowCommandsTest, TwoFrequencyResponsesOfTheFileLie6dBApartAndTheLogAxisButtonReachesThem)
{
    ASSERT_TRUE(startOnFile());
    using D = CPlotTypeDlg;
    script.on(D::IDD)
        .select(D::IDC_PLOT_COUNT, 1)
        .select(D::IDC_ROW_TYPE + 0, 4)
        .select(D::IDC_ROW_TYPE + 1, 4)
        .select(D::IDC_ROW_ROUTING + 0, 2)
        .select(D::IDC_ROW_ROUTING + 1, 3)
        .press(IDOK);
    ASSERT_TRUE(contains(menuIds(129), 32845));
    ASSERT_TRUE(frame()->ExecuteCommand(32845));
    for (const CString& p : script.problems())
        ADD_FAILURE() << p.str();
    ASSERT_EQ(view()->GetVisiblePlotCount(), 2);
    CMeasurement* m = document()->GetCurrentMeasurement();
    for (int p = 0; p < 2; ++p) {
        EXPECT_EQ(view()->GetPlotType(p), 4) << p;
        EXPECT_EQ(view()->PlotTypeSettings().GetRoutingRef(p), CChannelRef(m, p)) << p;
    }
    const ChartModel& first = view()->Plots().GetPlot(0)->Chart();
    const ChartModel& second = view()->Plots().GetPlot(1)->Chart();
    ASSERT_GE(first.SeriesCount(), 1);
    ASSERT_GE(second.SeriesCount(), 1);
    const auto& a = first.Series(0)->YValues();
    const auto& b = second.Series(0)->YValues();
    ASSERT_FALSE(a.empty());
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(first.Series(0)->XValues(), second.Series(0)->XValues());
    const double expected = 20.0 * std::log10(0.5);   // -6.0206 dB
    for (size_t i = 0; i < a.size(); ++i)
        ASSERT_NEAR(b[i] - a[i], expected, 0.01) << "at " << first.Series(0)->XValue(static_cast<int>(i)) << " Hz";

    view()->SetActivePlot(1, false);
    const ChartAxis& bottom = *view()->Plots().GetPlot(1)->Chart().Axis(ChartAxis::Bottom);
    const bool before = bottom.logarithmic;
    ASSERT_TRUE(frame()->ExecuteCommand(32924));
    EXPECT_NE(bottom.logarithmic, before);
    if (!bottom.logarithmic) {
        ASSERT_TRUE(frame()->ExecuteCommand(32924));
    }
    EXPECT_TRUE(bottom.logarithmic);
    EXPECT_FALSE(view()->Plots().GetPlot(0)->Chart().Axis(ChartAxis::Bottom)->logarithmic && !before)
        << "only the active plot changes";
}

// The window made above is stored as a setup that a measurement setup lists for the start and
// links with the file: the next start opens it with its plots, each drawing its channel of the
// file as before, and without the modified mark (plotting the file is no change to the setup).
TEST_F(PlotWindowCommandsTest, TheStoredWindowReopensAtTheNextStartWithTheSameCurvesUnmarked)
{
    ASSERT_TRUE(startOnFile());
    using D = CPlotTypeDlg;
    script.on(D::IDD)
        .select(D::IDC_PLOT_COUNT, 1)
        .select(D::IDC_ROW_TYPE + 0, 4)
        .select(D::IDC_ROW_TYPE + 1, 4)
        .select(D::IDC_ROW_ROUTING + 0, 2)
        .select(D::IDC_ROW_ROUTING + 1, 3)
        .press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(32845));
    view()->SetActivePlot(1, false);
    ASSERT_TRUE(frame()->ExecuteCommand(32924));
    if (!view()->Plots().GetPlot(1)->Chart().Axis(ChartAxis::Bottom)->logarithmic) {
        ASSERT_TRUE(frame()->ExecuteCommand(32924));
    }
    ASSERT_TRUE(view()->Plots().GetPlot(1)->Chart().Axis(ChartAxis::Bottom)->logarithmic);
    // Window > Save Post-processing under the name the user types.
    script.on(CStorePostProcSetupDlg::IDD).set(CStorePostProcSetupDlg::IDC_NAME, "Two responses").press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(33012));
    for (const CString& p : script.problems())
        ADD_FAILURE() << p.str();
    const std::filesystem::path root = StoredPath::SetupsRoot();
    ASSERT_TRUE(std::filesystem::exists(root / "SetupsPostProcessing" / "Two responses.tvq"));
    auto curves = [this] {
        std::vector<std::vector<double>> out;
        for (int p = 0; p < view()->GetVisiblePlotCount(); ++p) {
            const ChartModel& chart = view()->Plots().GetPlot(p)->Chart();
            for (int s = 0; s < chart.SeriesCount(); ++s)
                if (chart.Series(s)->active && !chart.Series(s)->YValues().empty())
                    out.push_back(chart.Series(s)->YValues());
        }
        return out;
    };
    const std::vector<std::vector<double>> before = curves();
    ASSERT_EQ(before.size(), 2u);

    // The measurement setup lists the window and carries the file.
    {
        std::ifstream in(std::filesystem::path(AppFolders::resourceDir()) / "setups" / "SetupsMeasurement" /
                             "Sound Cards_Default.tvm",
                         std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string tvm = text.str();
        auto replaceLine = [&tvm](const std::string& key, const std::string& value) {
            const size_t at = tvm.find(key + "\t");
            ASSERT_NE(at, std::string::npos) << key;
            tvm.replace(at, tvm.find('\n', at) - at, key + "\t" + value);
        };
        replaceLine("[OpenWindowsOnStartup]", "Two responses");
        replaceLine("[LinkMeasurementsToMeasSetup]", "1\n[SavedMeasurementsNo]\t1\n[SavedMeasurements]\t" + file);
        std::filesystem::create_directories(root / "SetupsMeasurement");
        std::ofstream(root / "SetupsMeasurement" / "Responses.tvm", std::ios::binary) << tvm;
    }
    ASSERT_TRUE(exitProgram()) << "the program did not end";

    ASSERT_TRUE(start({"/M", "Responses"}));
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
    ASSERT_NE(view(), nullptr);
    EXPECT_EQ(app->GetMainDocumentFrames().size(), 1u);
    EXPECT_EQ(view()->GetSetupName(), CString("Two responses"));
    ASSERT_EQ(view()->GetVisiblePlotCount(), 2);
    for (int p = 0; p < 2; ++p)
        EXPECT_EQ(view()->GetPlotType(p), 4) << p;
    // The first plot's curve, of the file's first channel, is the one drawn before the restart;
    // the second plot again shows the file's second channel, half the first: 20*log10(0.5) dB below.
    const std::vector<std::vector<double>> after = curves();
    ASSERT_EQ(after.size(), 2u);
    ASSERT_EQ(after[0].size(), before[0].size());
    for (size_t i = 0; i < after[0].size(); ++i)
        ASSERT_NEAR(after[0][i], before[0][i], 1e-9) << "point " << i;
    ASSERT_EQ(after[1].size(), after[0].size());
    for (size_t i = 0; i < after[1].size(); ++i)
        ASSERT_NEAR(after[1][i] - after[0][i], 20.0 * std::log10(0.5), 0.01) << "point " << i;
    EXPECT_EQ(view()->PlotTypeSettings().GetRoutingRef(1), CChannelRef(document()->GetCurrentMeasurement(), 1));
    EXPECT_EQ(view()->GetFrameTitle().Find(" *"), -1) << view()->GetFrameTitle().str();
    // With TAVELO_SCREENSHOT_DIR set (tools/screenshot_restart.sh), a picture of the reopened window.
    if (const char* dir = std::getenv("TAVELO_SCREENSHOT_DIR"); dir && *dir) {
        frame()->GetMainWindow()->showMaximized();
        tavelo_test::letTheScreenDraw();
        EXPECT_TRUE(screenPicture().save(QString::fromUtf8(dir) + "/reopened_two_responses.png"));
    }
}

// Export Plot and Export Data sit in the File menu with their keys and write where the user
// chose: a picture, and the curves' columns (x, then one column per curve).
TEST_F(PlotWindowCommandsTest, ExportPlotAndExportDataFromTheFileMenuWriteTheChosenFiles)
{
    ASSERT_TRUE(startOnFile());
    const std::vector<unsigned> ids = menuIds(129);
    EXPECT_TRUE(contains(ids, 32847));
    EXPECT_TRUE(contains(ids, 33002));
    bool ctrlA = false, ctrlE = false;
    for (const auto& [key, id] : frame()->GetAccelerators()) {
        ctrlA = ctrlA || (key == "Ctrl+A" && id == 32847);
        ctrlE = ctrlE || (key == "Ctrl+E" && id == 33002);
    }
    EXPECT_TRUE(ctrlA);
    EXPECT_TRUE(ctrlE);

    const std::string picture = folder() + "/tavelo-export-" + std::to_string(::getpid()) + ".png";
    const std::string data = folder() + "/tavelo-export-" + std::to_string(::getpid()) + ".txt";
    std::filesystem::remove(picture);
    std::filesystem::remove(data);
    FileDialogAnswer answer;
    answer.result = IDOK;
    answer.paths = {picture.c_str()};
    prompts.queueFile(answer);
    ASSERT_TRUE(frame()->TranslateAccelerator("Ctrl+A"));
    ASSERT_EQ(prompts.askedFiles().size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(picture));
    EXPECT_GT(std::filesystem::file_size(picture), 1000u);

    // The user writes six significant digits (two until chosen).
    CDataExportOptions six = frame()->GetExportOptions();
    six.digits = 6;
    frame()->SetExportOptions(six);
    answer.paths = {data.c_str()};
    prompts.queueFile(answer);
    ASSERT_TRUE(frame()->ExecuteCommand(33002));
    ASSERT_EQ(prompts.askedFiles().size(), 2u);
    std::ifstream in(data);
    ASSERT_TRUE(in.good());
    std::string header;
    std::getline(in, header);
    EXPECT_EQ(header.rfind("x-axis\t", 0), 0u) << header;
    // Three curves, one per channel: four columns in every row, as many rows as time samples.
    int rows = 0;
    double peak0 = -1e300, peak0At = -1;
    for (std::string line; std::getline(in, line); ++rows) {
        std::istringstream cells(line);
        std::vector<double> v;
        for (double x; cells >> x;)
            v.push_back(x);
        ASSERT_EQ(v.size(), 4u) << line;
        if (v[1] > peak0) {
            peak0 = v[1];
            peak0At = v[0];
        }
    }
    EXPECT_EQ(rows, 1024);
    // The first channel's impulse at sample 100 of 48 kHz: 2.083 ms, written with six digits.
    EXPECT_NEAR(peak0At, 100.0 / 48.0, 1e-5);
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
}

// A right click on a chart opens the window's popup menu; its items run the main menus' commands.
TEST_F(PlotWindowCommandsTest, RightClickOpensThePlotPopupMenu)
{
    ASSERT_TRUE(startOnFile());
    ChartWidget* chart = view()->Plots().GetPlot(0)->GetChartCtrl().Widget();
    ASSERT_NE(chart, nullptr);
    const QPoint at = chart->rect().center();
    click(chart, Qt::RightButton, at);
    QMenu* popup = nullptr;
    tavelo_test::spinUntil([&] { return (popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; },
                           2000);
    ASSERT_NE(popup, nullptr) << "no popup after a right click";
    std::vector<std::pair<QString, unsigned>> items;
    collect(popup, items);
    const std::vector<unsigned> resource = menuIds(348);
    ASSERT_EQ(items.size(), resource.size());
    EXPECT_EQ(items.front().first.toStdString(), "&Erase Curves...     Ctrl+X");
    EXPECT_EQ(items.front().second, 32961u);
    // Every command of the popup is also in the plot window's menus, so it does what they do.
    const std::vector<unsigned> main = menuIds(129);
    for (const auto& [text, id] : items)
        EXPECT_TRUE(contains(main, id)) << text.toStdString() << " " << id;

    // Legend from the popup toggles the legend of the active chart, as the menu item does.
    QAction* legend = nullptr;
    for (QAction* a : popup->actions())
        if (a->data().toUInt() == 32969)
            legend = a;
    ASSERT_NE(legend, nullptr);
    const bool shown = view()->Plots().GetPlot(0)->Chart().legend.visible;
    legend->trigger();
    popup->close();
    tavelo_test::spinUntil([&] { return view()->Plots().GetPlot(0)->Chart().legend.visible != shown; }, 2000);
    EXPECT_NE(view()->Plots().GetPlot(0)->Chart().legend.visible, shown);
}

// The time-axis button steps a time-data plot through samples, ms, metres and feet; a fixed range
// keeps showing the same stretch of data: at 48 kHz and 344 m/s, 480 samples are 10 ms, 3.44 m
// and 3.44 / 0.3048 = 11.2861 ft.
TEST_F(PlotWindowCommandsTest, TimeAxisButtonConvertsAFixedRangeThroughEveryUnit)
{
    ASSERT_TRUE(startOnFile());
    CPlotWindowView* v = view();
    v->SetActivePlot(0, false);
    ASSERT_EQ(v->GetPlotType(0), 0);
    v->m_settings.timeData[0].xAxis = 0;
    v->m_settings.timeData[0].speedOfSoundInMeterPerSec = 344.0;
    ASSERT_TRUE(frame()->IsCommandEnabled(33048));
    // With auto-refresh on the curves are drawn again in each new unit; all three of them. The
    // button toggles it (on for a new window).
    ASSERT_TRUE(v->m_bAutoRefresh);
    ASSERT_TRUE(frame()->ExecuteCommand(32853));
    ASSERT_FALSE(v->m_bAutoRefresh);
    ASSERT_TRUE(frame()->ExecuteCommand(32853));
    ASSERT_TRUE(v->m_bAutoRefresh);
    ChartAxis& bottom = *v->Plots().GetPlot(0)->Chart().Axis(ChartAxis::Bottom);
    bottom.automatic = false;
    bottom.minimum = 0;
    bottom.maximum = 480;
    struct Step {
        int unit;
        double maximum;
    };
    const Step steps[] = {{1, 10.0}, {2, 3.44}, {3, 11.2861}, {0, 480.0}};
    for (const Step& s : steps) {
        prompts.queue(IDYES);
        prompts.queue(IDYES);
        ASSERT_TRUE(frame()->ExecuteCommand(33048));
        EXPECT_EQ(v->m_settings.timeData[0].xAxis, s.unit);
        EXPECT_NEAR(bottom.maximum, s.maximum, 1e-4) << "unit " << s.unit;
        EXPECT_NEAR(bottom.minimum, 0.0, 1e-12);
        EXPECT_FALSE(bottom.automatic);
        // The curves are drawn in the new unit too: the first impulse's peak at sample 100.
        const ChartSeries& curve = *v->Plots().GetPlot(0)->Chart().Series(0);
        int peak = 0;
        for (int i = 1; i < curve.Count(); ++i)
            if (curve.YValue(i) > curve.YValue(peak))
                peak = i;
        const double at[] = {100.0, 100.0 / 48.0, 100.0 / 48000.0 * 344.0, 100.0 / 48000.0 * 344.0 / 0.3048};
        EXPECT_NEAR(curve.XValue(peak), at[s.unit], 1e-6) << "unit " << s.unit;
    }
}

// The filter buttons belong to time-data plots: on a frequency response they change nothing.
TEST_F(PlotWindowCommandsTest, FilterButtonsLeaveAFrequencyPlotAlone)
{
    ASSERT_TRUE(startOnFile());
    CPlotWindowView* v = view();
    v->PlotTypeSettings().SetPlotType(0, 4);
    v->ApplyPlotLayout();
    v->RefreshAllPlots(true);
    ASSERT_EQ(v->GetPlotType(0), 4);
    const FilterSettings before = v->m_settings.timeData[0].filter;
    for (unsigned id : {33050u, 33051u}) {
        EXPECT_TRUE(frame()->IsCommandEnabled(id)) << id;
        frame()->ExecuteCommand(id);
    }
    EXPECT_FALSE(v->m_settings.timeData[0].filtering);
    EXPECT_EQ(v->m_settings.timeData[0].filter.bpBsCenterFreq, before.bpBsCenterFreq);
    EXPECT_EQ(v->m_settings.timeData[0].filter.octave, before.octave);
    // On the time data the same button switches the filter on at the lowest band.
    v->PlotTypeSettings().SetPlotType(0, 0);
    v->ApplyPlotLayout();
    v->RefreshAllPlots(true);
    ASSERT_EQ(v->GetPlotType(0), 0);
    ASSERT_TRUE(frame()->ExecuteCommand(33050));
    EXPECT_TRUE(v->m_settings.timeData[0].filtering);
    EXPECT_EQ(v->m_settings.timeData[0].filter.bpBsCenterFreq, "63");
}

// Axis Title hides the titles the chart draws and brings the same texts back; the animation turns
// a chart in 3-D and gives back its own view, keeping the turn.
TEST_F(PlotWindowCommandsTest, AxisTitlesHideInTheChartAndAnimationGivesBackTheView)
{
    ASSERT_TRUE(startOnFile());
    CPlotWindowView* v = view();
    v->SetActivePlot(0, false);
    ChartWidget* chart = v->Plots().GetPlot(0)->GetChartCtrl().Widget();
    ASSERT_NE(chart, nullptr);
    chart->replot();
    const QString title = chart->xAxis->label();
    ASSERT_FALSE(title.isEmpty());
    ASSERT_TRUE(frame()->ExecuteCommand(32987));
    chart->Rebuild();
    EXPECT_TRUE(chart->xAxis->label().isEmpty());
    EXPECT_TRUE(chart->yAxis->label().isEmpty());
    ASSERT_TRUE(frame()->ExecuteCommand(32987));
    chart->Rebuild();
    EXPECT_EQ(chart->xAxis->label(), title);

    ChartModel& model = v->Plots().GetPlot(0)->Chart();
    model.view3D.tilt = 7;
    const int elevation = model.view3D.elevation;
    ASSERT_FALSE(model.view3D.enabled);
    ASSERT_TRUE(contains(menuIds(129), 33111));
    ASSERT_TRUE(frame()->ExecuteCommand(33111));
    EXPECT_TRUE(v->IsAnimating(0));
    EXPECT_TRUE(model.view3D.enabled);
    EXPECT_EQ(model.view3D.rotation, 300);
    model.view3D.tilt = 40;   // as the timer would have turned it
    ASSERT_TRUE(frame()->TranslateAccelerator("Ctrl+Shift+M"));
    EXPECT_FALSE(v->IsAnimating(0));
    EXPECT_FALSE(model.view3D.enabled);
    EXPECT_EQ(model.view3D.tilt, 7);
    EXPECT_EQ(model.view3D.rotation, 300) << "the turn stays";
    EXPECT_EQ(model.view3D.elevation, elevation);
}

// A new user's first steps after one run through the loopback card: a right click opens the
// popup, drag-zooming and undoing it work again and again, and File > Close's advice points to an
// item that is there and enabled.
TEST_F(PlotWindowCommandsTest, AfterOneRunTheChartZoomsAndUndoesTenTimesAndThePopupOpens)
{
    RegisterPlotDialogRunners();   // as the program does at start
    ASSERT_TRUE(start());
    ASSERT_NE(view(), nullptr);
    chooseMls();
    ASSERT_TRUE(measure()) << CMeasurementEngine::Instance().abortText.str();
    CPlot* plot = view()->Plots().GetPlot(view()->GetActivePlotIndex());
    ASSERT_NE(plot, nullptr);
    ASSERT_GT(plot->Chart().SeriesCount(), 0);
    ChartWidget* chart = plot->GetChartCtrl().Widget();
    ASSERT_NE(chart, nullptr);
    chart->Rebuild();
    double lo0 = 0, hi0 = 0;
    plot->Chart().AxisRange(ChartAxis::Bottom, &lo0, &hi0);
    const ChartModel::Rect r = plot->Chart().PlotRect();
    const QPoint from(r.left + (r.right - r.left) / 4, r.top + (r.bottom - r.top) / 4);
    const QPoint to(r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2);
    for (int i = 0; i < 10; ++i) {
        drag(chart, Qt::LeftButton, from, to);
        double lo = 0, hi = 0;
        plot->Chart().AxisRange(ChartAxis::Bottom, &lo, &hi);
        EXPECT_GT(lo, lo0) << "zoom " << i;
        EXPECT_LT(hi, hi0) << "zoom " << i;
        drag(chart, Qt::LeftButton, to, from);
        plot->Chart().AxisRange(ChartAxis::Bottom, &lo, &hi);
        EXPECT_DOUBLE_EQ(lo, lo0) << "undo " << i;
        EXPECT_DOUBLE_EQ(hi, hi0) << "undo " << i;
        EXPECT_TRUE(plot->Chart().Axis(ChartAxis::Bottom)->automatic) << "undo " << i;
    }

    click(chart, Qt::RightButton, to);
    QMenu* popup = nullptr;
    tavelo_test::spinUntil([&] { return (popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; },
                           2000);
    ASSERT_NE(popup, nullptr);
    popup->close();

    // Window > Load Post-processing, where the advice on closing the last window sends the user.
    EXPECT_TRUE(contains(menuIds(129), 32831));
    EXPECT_TRUE(frame()->IsCommandEnabled(32831));
}

// A picture of the program with the frequency response in 3-D and the Plot menu open.
TEST_F(PlotWindowCommandsTest, Screenshot)
{
    const char* path = std::getenv("TAVELO_SCREENSHOT");
    if (!path || !*path)
        GTEST_SKIP() << "set TAVELO_SCREENSHOT to a file name to save a picture";
    ASSERT_TRUE(startOnFile());
    CPlotWindowView* v = view();
    using D = CPlotTypeDlg;
    script.on(D::IDD)
        .select(D::IDC_PLOT_COUNT, 1)
        .select(D::IDC_ROW_TYPE + 1, 4)
        .select(D::IDC_ROW_ROUTING + 1, 2)
        .press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(32845));
    v->SetActivePlot(1, false);
    ASSERT_GT(v->Plots().GetPlot(1)->Chart().SeriesCount(), 0);
    ASSERT_TRUE(frame()->ExecuteCommand(32924));
    ASSERT_TRUE(frame()->ExecuteCommand(33148));
    frame()->UpdateAllCommandUI();
    tavelo_test::letTheScreenDraw();
    QMenu* plotMenu = nullptr;
    for (QAction* a : frame()->GetMainWindow()->menuBar()->actions())
        if (a->text() == "&Plot")
            plotMenu = a->menu();
    ASSERT_NE(plotMenu, nullptr);
    QMenuBar* bar = frame()->GetMainWindow()->menuBar();
    for (QAction* a : bar->actions())
        if (a->menu() == plotMenu)
            bar->setActiveAction(a);
    tavelo_test::letTheScreenDraw(500);
    QWidget* top = frame()->GetSafeHwnd();
    QPixmap picture = top->screen() ? top->screen()->grabWindow(0) : QPixmap();
    if (picture.isNull() || picture.size().isEmpty())
        picture = top->grab();
    EXPECT_TRUE(picture.save(QString::fromUtf8(path)));
    plotMenu->close();
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
