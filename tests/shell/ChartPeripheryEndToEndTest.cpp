// What the plot windows give the user around their charts, in the running program: the cursor
// readout in the status bar while the pointer moves over a chart, the results file every
// measurement appends to, and band labels on a third-octave response.
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "LoopbackFixture.h"
#include "app/PlotDialogRunners.h"
#include "charts/CPlotTypeDlg.h"
#include "view/PlotDialogRegistry.h"
#include "chart/ui/ChartWidget.h"
#include "charts/CPlot.h"
#include "charts/CReadout.h"
#include "framework/CStatusBar.h"
#include "plot/ShortWindowResponse.h"
#include "setups/CMeasTasksDlg.h"

namespace fs = std::filesystem;

namespace {
namespace TAVELO_UNITY_ID {

class ChartPeripheryTest : public LoopbackShellTest {
protected:
    void TearDown() override
    {
        LoopbackShellTest::TearDown();
        PlotDialogRegistry::Register(PlotDialogRegistry::kPlotTypeRouting, nullptr);
    }
    // Plot > Plot Type...: `count` plots, the first of type `type`.
    bool choosePlots(int count, int type)
    {
        using D = CPlotTypeDlg;
        script.on(D::IDD).select(D::IDC_PLOT_COUNT, count - 1).select(D::IDC_ROW_TYPE + 0, type).press(IDOK);
        return frame()->ExecuteCommand(32845) && view()->GetVisiblePlotCount() == count && view()->GetPlotType(0) == type;
    }
    CPlot& plot(int i = 0) { return *view()->Plots().GetPlot(i); }
    std::string pane(int i) { return frame()->GetStatusBar()->GetPaneText(i).str(); }
    static std::string readAll(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static size_t count(const std::string& text, const std::string& what)
    {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }
};

TEST_F(ChartPeripheryTest, MovingOverAFrequencyResponseReadsItsPointAndWavelengthIntoTheStatusBar)
{
    RegisterPlotDialogRunners();
    InstallShortWindowResponseHook();
    ASSERT_TRUE(start());
    chooseMls();
    ASSERT_TRUE(measure()) << "the run did not end";
    ASSERT_TRUE(choosePlots(1, 4));
    ASSERT_TRUE(view()->ReplotActivePlot(true));
    ChartWidget* widget = plot().GetChartCtrl().Widget();
    ASSERT_NE(widget, nullptr);
    widget->Rebuild();
    const ChartModel::Rect r = plot().Chart().PlotRect();
    ASSERT_GT(r.right, r.left);
    // The middle of the chart: about 630 Hz on the 20 Hz - 20 kHz axis.
    const QPoint at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    QMouseEvent move(QEvent::MouseMove, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QTest::mouseMove(widget, at);
    QCoreApplication::sendEvent(widget, &move);

    EXPECT_EQ(pane(1).rfind("x=", 0), 0u) << pane(1);
    EXPECT_NE(pane(1).find(" Hz"), std::string::npos) << pane(1);
    EXPECT_EQ(pane(2).rfind("y=", 0), 0u) << pane(2);
    EXPECT_NE(pane(2).find(" dB"), std::string::npos) << pane(2);
    // The wavelength at the frequency read: c / f, in metres.
    const double f = plot().GetReadout()->XValue();
    EXPECT_GT(f, 100.0);
    EXPECT_LT(f, 4000.0);
    char expected[64];
    std::snprintf(expected, sizeof expected, "w: %4.3f m", view()->m_settings.timeData[0].speedOfSoundInMeterPerSec / f);
    const double lambda = view()->m_settings.timeData[0].speedOfSoundInMeterPerSec / f;
    // Without a marker the difference panes stay (empty) and the four wavelength texts take
    // panes of their own after them: the key indicators move on, none is written over.
    CStatusBar* bar = frame()->GetStatusBar();
    EXPECT_EQ(pane(3), "");
    EXPECT_EQ(pane(4), "");
    const struct {
        int pane;
        const char* format;
        double value;
    } wavelengths[] = {{5, "w: %4.3f m", lambda}, {6, "w/2: %4.3f m", lambda / 2}, {7, "w/4: %4.3f m", lambda / 4}};
    for (const auto& w : wavelengths) {
        std::snprintf(expected, sizeof expected, w.format, w.value);
        EXPECT_EQ(pane(w.pane), expected) << w.pane;
        EXPECT_EQ(bar->GetItemID(w.pane), ID_SEPARATOR) << w.pane;
    }
    EXPECT_EQ(pane(8), "-");
    ASSERT_EQ(bar->GetCount(), 12);
    EXPECT_EQ(bar->GetItemID(9), unsigned(ID_INDICATOR_CAPS));
    EXPECT_EQ(bar->GetItemID(10), unsigned(ID_INDICATOR_NUM));
    EXPECT_EQ(bar->GetItemID(11), unsigned(ID_INDICATOR_SCRL));
    EXPECT_EQ(pane(9), "CAP");
    // The panes show their texts side by side on the bar, in pane order.
    bar->GetSafeHwnd()->window()->show();
    tavelo_test::handlePosted();
    auto label = [&](int i) { return bar->GetSafeHwnd()->findChild<QLabel*>(QString("pane%1").arg(i)); };
    for (int i = 5; i <= 9; ++i) {
        ASSERT_NE(label(i), nullptr) << i;
        EXPECT_LT(label(i - 1)->geometry().x(), label(i)->geometry().x()) << i;
    }
    if (const char* dir = std::getenv("TAVELO_SCREENSHOT_DIR"); dir && *dir) {
        EXPECT_TRUE(bar->GetSafeHwnd()->grab().save(QString::fromUtf8(dir) + "/readout_status_bar.png"));
    }

    // A time plot's readout has no wavelengths: their panes are emptied, and a second frequency
    // readout finds its panes there, adding none.
    ASSERT_TRUE(choosePlots(1, 0));
    ASSERT_TRUE(view()->ReplotActivePlot(true));
    widget = plot().GetChartCtrl().Widget();
    widget->Rebuild();
    QTest::mouseMove(widget, at);
    QCoreApplication::sendEvent(widget, &move);
    EXPECT_EQ(pane(1).rfind("x=", 0), 0u) << pane(1);
    for (int i = 5; i <= 8; ++i)
        EXPECT_EQ(pane(i), "") << i;
    ASSERT_TRUE(choosePlots(1, 4));
    ASSERT_TRUE(view()->ReplotActivePlot(true));
    widget = plot().GetChartCtrl().Widget();
    widget->Rebuild();
    QTest::mouseMove(widget, at);
    QCoreApplication::sendEvent(widget, &move);
    EXPECT_EQ(pane(5).rfind("w: ", 0), 0u) << pane(5);
    EXPECT_EQ(bar->GetCount(), 12);
    for (const MessageBoxRequest& q : prompts.asked())
        ADD_FAILURE() << "asked: " << q.text.str();
}

TEST_F(ChartPeripheryTest, EachMeasurementAppendsEveryPlotToTheTasksResultsFile)
{
    const fs::path results = fs::temp_directory_path() / ("tavelo-results-e2e-" + std::to_string(::getpid()) + ".txt");
    fs::remove(results);
    RegisterPlotDialogRunners();
    ASSERT_TRUE(start());
    CMeasTasksDlg& tasks = frame()->GetMeasTasksDlg();
    tasks.m_nExport = 2;
    tasks.m_strLogFile = results.string().c_str();
    frame()->StoreTasksInKeptLines();   // what OK in Measurement > Tasks... keeps
    chooseMls();
    ASSERT_TRUE(measure()) << "the run did not end";
    ASSERT_TRUE(measure()) << "the second run did not end";

    const std::string text = readAll(results);
    const int plots = view()->GetVisiblePlotCount();
    const std::string header = "[Version]\t1\n[WindowsCount]\t1\n[WindowName]\t" + view()->GetSetupName().str() +
                               "\n[PlotCount]\t" + std::to_string(plots) + "\n";
    EXPECT_EQ(text.substr(0, header.size()), header);
    EXPECT_EQ(count(text, "[WindowName]"), 3u) << "the header and one block per run";
    EXPECT_EQ(count(text, "[PlotNumber]\t0\n"), 2u);
    // The time plot's rows: one per sample of the response, x then y.
    const size_t first = text.find("[PlotNumber]\t0\n") + std::strlen("[PlotNumber]\t0\n");
    EXPECT_NE(text.find('\t', first), std::string::npos);
    for (const MessageBoxRequest& q : prompts.asked())
        ADD_FAILURE() << "asked: " << q.text.str();

    // Another number of plots no longer matches the file: the run is told and the file stays.
    ASSERT_TRUE(choosePlots(plots + 1, view()->GetPlotType(0)));
    prompts.clear();
    ASSERT_TRUE(measure()) << "the third run did not end";
    EXPECT_EQ(readAll(results), text);
    bool told = false;
    for (const MessageBoxRequest& q : prompts.asked())
        told = told || q.text.str() == "Could not append data to file " + results.string();
    EXPECT_TRUE(told);
    fs::remove(results);
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
