// Room acoustics in a plot window, end to end: a stereo room response of known reverberation
// (tools/make_room_acoustics_fixture.py: 60 dB decay in 1 s on channel 1, 0.5 s on channel 2)
// opened from a file and shown as the room-acoustics plot type in both plots, then calculated
// from the Calculate menu.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QProcess>
#include <QScrollBar>
#include <QTableWidget>

#include "LoopbackFixture.h"
#include "app/PlotDialogRunners.h"
#include "charts/CPlot.h"
#include "charts/CPlotTypeDlg.h"
#include "framework/CClipboard.h"
#include "plot/ShortWindowResponse.h"
#include "rat/ui/CRoomAcResultsDlg.h"
#include "view/PlotDialogRegistry.h"

namespace {
namespace TAVELO_UNITY_ID {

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
    bool startOnRoomResponse(const std::function<void(PlotViewSettings&)>& before = {})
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
        if (before)
            before(v->m_settings);
        if (!plotBoth())
            return false;
        return v->GetPlotType(0) == 9 && v->GetPlotType(1) == 9;
    }
    // The user picks two plots of the room-acoustics type in the plot-type dialog, the file's
    // first channel routed to the upper and its second to the lower; both are drawn.
    bool plotBoth()
    {
        using D = CPlotTypeDlg;
        script.on(D::IDD)
            .select(D::IDC_PLOT_COUNT, 1)
            .select(D::IDC_ROW_TYPE + 0, 9)
            .select(D::IDC_ROW_TYPE + 1, 9)
            .select(D::IDC_ROW_ROUTING + 0, 2)   // channel 1
            .select(D::IDC_ROW_ROUTING + 1, 3)   // channel 2
            .press(IDOK);
        return frame()->ExecuteCommand(32845);
    }
    // The text of a PDF file as poppler reads it; empty when there is none.
    static std::string pdfText(const std::filesystem::path& pdf)
    {
        if (!std::filesystem::exists(pdf))
            return {};
        QProcess p;
        p.start("pdftotext", {QString::fromStdString(pdf.string()), "-"});
        if (!p.waitForFinished(20000))
            return {};
        return p.readAllStandardOutput().toStdString();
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

TEST_F(RoomAcousticsPlotTest, ReverberationTimesAndClarityOfAKnownDecay)
{
    ASSERT_TRUE(startOnRoomResponse());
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
        tavelo_test::letTheScreenDraw(500);
        EXPECT_TRUE(screenPicture().save(QString::fromUtf8(dir) + "/room_acoustics_plot_t30.png"));
    }

}

TEST_F(RoomAcousticsPlotTest, ClarityOfAKnownDecay)
{
    // Clarity with an 80 ms early time: C80 = 10 log10(exp(0.08 k) - 1), k = 13.8155 / T.
    ASSERT_TRUE(startOnRoomResponse([](PlotViewSettings& s) {
        s.roomAcPlot.plotType = 5;
        s.userDefined.clarityEarly = "80";
    }));
    noMessages();
    const double T[2] = {1.0, 0.5};
    for (int plot = 0; plot < 2; ++plot) {
        const double k = 13.8155 / T[plot];
        const double c80 = 10 * std::log10(std::exp(0.08 * k) - 1);
        for (double f : {500.0, 1000.0, 2000.0})
            EXPECT_NEAR(valueAt(plot, f), c80, 0.1) << "plot " << plot << " at " << f << " Hz";
    }
}

TEST_F(RoomAcousticsPlotTest, ParametersNeedingTwoResponsesAreRefusedInTheLowerPlot)
{
    int microphone = -1;
    ASSERT_TRUE(startOnRoomResponse([&](PlotViewSettings& s) {
        s.roomAcPlot.plotType = 9;   // LF
        microphone = s.calculation.microphoneType;
    }));
    int refused = 0;
    for (const MessageBoxRequest& r : prompts.asked())
        refused += r.text.Left(58) == "It is not supported to use Room Acoustics Parameters as pl";
    EXPECT_GE(refused, 1);
    EXPECT_EQ(view()->m_settings.calculation.microphoneType, microphone);
}

TEST_F(RoomAcousticsPlotTest, TheCalculateMenuAnalysesTheUpperPlot)
{
    ASSERT_TRUE(startOnRoomResponse());
    CPlotWindowView* v = view();
    CalculationOptions& c = v->m_settings.calculation;
    c.microphoneType = 0;
    c.toTextFile = true;
    c.manualDetectionImpResStart = 0;
    v->m_settings.freqDomain.timeWindow.windowLowerLimitSamples = 0;
    CMeasurement* m = document()->GetCurrentMeasurement();
    v->RouteChannel(0, CChannelRef(m, 0), false);
    v->RouteChannel(1, CChannelRef(m, 1), false);
    // Channel 1 of the stereo file has its own name, and the text table is named after it.
    const std::string text = file.substr(0, file.size() - 4) + "_ch1.txt";
    std::filesystem::remove(text);
    ASSERT_TRUE(frame()->ExecuteCommand(33126));   // "&Calculate > &ISO 3382"
    for (const MessageBoxRequest& r : prompts.asked())
        EXPECT_NE(r.text.Left(9), "Error in ") << r.text.str();
    ASSERT_TRUE(std::filesystem::exists(text)) << (prompts.asked().empty() ? "" : prompts.asked()[0].text.str());
    std::ifstream in(text);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(text);
    // The upper plot's response (1 s); the distance is that of the 1000-sample delay before the
    // impulse.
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
            EXPECT_NEAR(std::atof(t30[i].c_str()), 1.0, 0.01) << band << " Hz\n" << all;
            ++checked;
        }
    }
    EXPECT_EQ(checked, 5) << all;
    EXPECT_EQ(row("r[m]"), (std::vector<std::string>{"r[m]", "7.15"})) << all;
    // The general time window starts at the detected start (0-based sample 1000).
    EXPECT_EQ(v->m_settings.freqDomain.timeWindow.windowLowerLimitSamples, 1000);
}

TEST_F(RoomAcousticsPlotTest, ResultsGoToTheirWindowAndTheClipboard)
{
    ASSERT_TRUE(startOnRoomResponse());
    CPlotWindowView* v = view();
    CalculationOptions& c = v->m_settings.calculation;
    c.microphoneType = 0;
    c.toTextFile = false;
    c.toPopup = true;
    c.toClipboard = true;
    c.toPrinter = false;
    CMeasurement* m = document()->GetCurrentMeasurement();
    v->RouteChannel(0, CChannelRef(m, 0), false);
    v->RouteChannel(1, CChannelRef(m, 1), false);
    CClipboard::SetText("before");
    const size_t open = CRoomAcResultsDlg::OpenWindows().size();
    ASSERT_TRUE(frame()->ExecuteCommand(33126));   // "&Calculate > &ISO 3382"
    noMessages();
    ASSERT_EQ(CRoomAcResultsDlg::OpenWindows().size(), open + 1);
    CRoomAcResultsDlg* dlg = CRoomAcResultsDlg::OpenWindows().back();
    ASSERT_TRUE(dlg->GetSafeHwnd() && dlg->GetSafeHwnd()->isVisible());
    EXPECT_TRUE(dlg->GetSafeHwnd()->windowTitle().endsWith(" (Room acoustics parameters)"))
        << dlg->GetSafeHwnd()->windowTitle().toStdString();

    // The grid: T30 of the 1 s decay in every band from 250 Hz to 4 kHz, and the distance of the
    // 1000-sample delay at 48 kHz (1000 * 343.4 / 48000 = 7.15 m).
    QTableWidget* grid = dlg->Grid();
    ASSERT_NE(grid, nullptr);
    auto text = [&](int r, int col) { return grid->item(r, col) ? grid->item(r, col)->text().toStdString() : ""; };
    int t30Row = -1;
    for (int r = 0; r < grid->rowCount(); ++r)
        if (text(r, 0) == "T30[s]")
            t30Row = r;
    ASSERT_GE(t30Row, 0);
    int checked = 0;
    for (int col = 1; col < grid->columnCount(); ++col) {
        const double band = std::atof(text(0, col).c_str());
        if (band >= 250 && band <= 4000) {
            EXPECT_EQ(text(t30Row, col), "1.00") << band;
            ++checked;
        }
    }
    EXPECT_EQ(checked, 5);
    EXPECT_EQ(text(grid->rowCount() - 1, 0), "r[m]");
    EXPECT_EQ(text(grid->rowCount() - 1, 1), " 7.2");

    // The clipboard destination copied the whole table as the window's Copy would.
    const std::string copied = CClipboard::GetText().str();
    EXPECT_EQ(copied, dlg->Table().Text(0, 0, 0, 0, false));
    EXPECT_NE(copied.find("\nT30[s]\t"), std::string::npos) << copied;

    if (const char* dir = std::getenv("TAVELO_SCREENSHOT_DIR"); dir && *dir) {
        tavelo_test::letTheScreenDraw(500);
        EXPECT_TRUE(dlg->GetSafeHwnd()->grab().save(QString::fromUtf8(dir) + "/room_acoustics_results.png"));
    }

    // The window takes its table's size: every row and every column shows, nothing scrolls,
    // and the grid is not padded beyond the table either.
    tavelo_test::handlePosted();
    int tableWidth = 0, tableHeight = 0;
    for (int col = 0; col < grid->columnCount(); ++col)
        tableWidth += grid->columnWidth(col);
    for (int r = 0; r < grid->rowCount(); ++r)
        tableHeight += grid->rowHeight(r);
    ASSERT_LT(grid->columnCount(), 12) << "a narrower table than the window's limit";
    EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(grid->verticalScrollBar()->maximum(), 0);
    EXPECT_GE(grid->viewport()->width(), tableWidth);
    EXPECT_GE(grid->viewport()->height(), tableHeight);
    EXPECT_LE(grid->viewport()->width(), tableWidth + 24);
    EXPECT_LE(grid->viewport()->height(), tableHeight + 24);
    // The user may make it smaller, down to 200 by 100; then the table scrolls.
    QWidget* window = dlg->GetSafeHwnd();
    window->resize(200, 100);
    tavelo_test::handlePosted();
    EXPECT_EQ(window->size(), QSize(200, 100));
    EXPECT_GT(grid->horizontalScrollBar()->maximum(), 0);
    window->resize(150, 50);
    tavelo_test::handlePosted();
    EXPECT_EQ(window->size(), QSize(200, 100));

    // Print: the print dialog of every print (here a PDF file), the whole table with its labels;
    // Cancel there prints nothing.
    const std::filesystem::path pdf =
        std::filesystem::temp_directory_path() / ("tavelo-room-results-" + std::to_string(::getpid()) + ".pdf");
    std::filesystem::remove(pdf);
    auto pressPrint = [&] {
        auto* button = qobject_cast<QAbstractButton*>(dlg->GetDlgItem(CRoomAcResultsDlg::ID_PRINT)->GetSafeHwnd());
        ASSERT_NE(button, nullptr);
        button->click();
    };
    PrintAnswer cancel;
    cancel.result = IDCANCEL;
    prompts.queuePrint(cancel);
    pressPrint();
    EXPECT_EQ(prompts.askedPrints().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(pdf));
    PrintAnswer toFile;
    toFile.result = IDOK;
    toFile.outputFile = pdf.string();
    prompts.queuePrint(toFile);
    pressPrint();
    EXPECT_EQ(prompts.askedPrints().size(), 2u);
    const std::string printed = pdfText(pdf);
    for (int r = 0; r < grid->rowCount(); ++r) {
        const QString label = grid->item(r, 0) ? grid->item(r, 0)->text().trimmed() : QString();
        EXPECT_TRUE(QString::fromStdString(printed).contains(label)) << label.toStdString() << "\n" << printed;
    }
    EXPECT_NE(printed.find("1.00"), std::string::npos) << printed;
    std::filesystem::remove(pdf);

    // A 2-by-3 selection copies its cells alone.
    grid->setRangeSelected(QTableWidgetSelectionRange(t30Row, 2, t30Row + 1, 4), true);
    dlg->OnCopy();
    const std::string block = CClipboard::GetText().str();
    EXPECT_EQ(std::count(block.begin(), block.end(), '\n'), 2) << block;
    EXPECT_EQ(std::count(block.begin(), block.end(), '\t'), 4) << block;
    EXPECT_EQ(block.substr(0, 4), "1.00") << block;

    // A second calculation opens a second window; closing one deletes it and leaves the other.
    ASSERT_TRUE(frame()->ExecuteCommand(33126));
    ASSERT_EQ(CRoomAcResultsDlg::OpenWindows().size(), open + 2);
    dlg->SendMessage(WM_COMMAND, IDCANCEL, 0);
    tavelo_test::spinUntil([&] { return CRoomAcResultsDlg::OpenWindows().size() == open + 1; }, 2000);
    ASSERT_EQ(CRoomAcResultsDlg::OpenWindows().size(), open + 1);

    // Without the window the clipboard still gets the table, and no window stays.
    c.toPopup = false;
    CClipboard::SetText("before");
    ASSERT_TRUE(frame()->ExecuteCommand(33126));
    EXPECT_EQ(CRoomAcResultsDlg::OpenWindows().size(), open + 1);
    EXPECT_NE(CClipboard::GetText().str().find("\nT30[s]\t"), std::string::npos);

    // The printer destination prints the table as it is filled, without a window too.
    c.toClipboard = false;
    c.toPrinter = true;
    const size_t asked = prompts.askedPrints().size();
    prompts.queuePrint(toFile);
    ASSERT_TRUE(frame()->ExecuteCommand(33126));
    EXPECT_EQ(prompts.askedPrints().size(), asked + 1);
    EXPECT_NE(pdfText(pdf).find("T30[s]"), std::string::npos);
    std::filesystem::remove(pdf);
    while (!CRoomAcResultsDlg::OpenWindows().empty())
        delete CRoomAcResultsDlg::OpenWindows().back();
}

TEST_F(RoomAcousticsPlotTest, ADualOmniPairGivesTwoResultWindows)
{
    // The plot-type dialog routed the stereo file's channels to the two plots: the pair is the
    // upper plot's response (1 s) and the lower's (0.5 s), each with its own results window.
    ASSERT_TRUE(startOnRoomResponse());
    CalculationOptions& c = view()->m_settings.calculation;
    c.microphoneType = 1;   // a pair of omni-directional microphones
    c.toTextFile = false;
    c.toPopup = true;
    c.toClipboard = false;
    c.toPrinter = false;
    const size_t open = CRoomAcResultsDlg::OpenWindows().size();
    ASSERT_TRUE(frame()->ExecuteCommand(33126));   // "&Calculate > &ISO 3382"
    noMessages();
    ASSERT_EQ(CRoomAcResultsDlg::OpenWindows().size(), open + 2);
    const double T[2] = {1.0, 0.5};
    for (int k = 0; k < 2; ++k) {
        const RoomAcResultsTable& t = CRoomAcResultsDlg::OpenWindows()[open + k]->Table();
        int row = -1;
        for (int r = 0; r < t.Rows(); ++r)
            if (t.At(r, 0).text == "T30[s]")
                row = r;
        ASSERT_GE(row, 0);
        int checked = 0;
        for (int col = 1; col < t.Cols(); ++col) {
            const double band = std::atof(t.At(0, col).text.c_str());
            if (band >= 250 && band <= 4000) {
                EXPECT_NEAR(std::atof(t.At(row, col).text.c_str()), T[k], 0.01 * T[k]) << k << " " << band;
                ++checked;
            }
        }
        EXPECT_EQ(checked, 5) << k;
        EXPECT_EQ(t.At(t.Rows() - 1, 1).text, " 7.2") << k;
    }
    while (CRoomAcResultsDlg::OpenWindows().size() > open)
        delete CRoomAcResultsDlg::OpenWindows().back();
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
