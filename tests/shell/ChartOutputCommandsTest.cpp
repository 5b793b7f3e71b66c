// The ways a plot leaves the plot window, run as the main frame's menu commands after a loopback
// measurement: Copy Plot at a chosen size, Print into a PDF file, Print Preview, and the chart
// control's editor and export dialogs, each reached from the window's menus.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPrintPreviewDialog>
#include <QTimer>
#include <fstream>
#include <iterator>

#include "LoopbackFixture.h"
#include "app/PlotDialogRunners.h"
#include "chart/ui/ChartEditorDlg.h"
#include "chart/ui/ChartExportDlg.h"
#include "chart/ui/ChartPrintPanel.h"
#include "charts/CPrintPreviewAllDlg.h"
#include "charts/CReportSettingsDlg.h"
#include "chart/ChartFile.h"
#include "chart/ui/ChartWidget.h"
#include "charts/CPlot.h"
#include "engine/ui/CLevelsWindow.h"
#include "framework/AfxFrameResources.h"
#include "framework/CClipboard.h"
#include "framework/CDialog.h"
#include "plot/ShortWindowResponse.h"
#include "view/PlotViewHost.h"

namespace {
namespace TAVELO_UNITY_ID {

namespace fs = std::filesystem;

// Reads the whole file as raw bytes; a missing file gives an empty string, which the callers' size
// checks then catch.
std::string readBytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Each test starts from one loopback run shown in two plots, with the second plot active, so the
// commands act on that plot's chart.
class ChartOutputCommandsTest : public LoopbackShellTest {
protected:
    // One run shown in two plots: the impulse response and the frequency response.
    CPlotWindowView* measured()
    {
        // The runners and the hook go in before start(), since the program itself installs them at
        // launch.
        RegisterPlotDialogRunners();   // as the program does at start
        InstallShortWindowResponseHook();
        if (!start())
            return nullptr;
        CPlotWindowView* v = view();
        if (!v)
            return nullptr;
        // The plot count, the type of the second plot and the applied layout are set before the
        // run, so the run fills both plots.
        v->PlotTypeSettings().m_nPlotCountChoice = 1;
        v->PlotTypeSettings().SetPlotType(1, 4);
        v->ApplyPlotLayout();
        chooseMls();
        if (!measure())
            return nullptr;
        // A null result when the active plot has no series makes the caller's ASSERT_NE stop the
        // test there, rather than later on an empty chart.
        v->SetActivePlot(1, false);
        if (v->Plots().GetPlot(1)->Chart().SeriesCount() == 0)
            return nullptr;
        return v;
    }
    // Only checks that the id is listed in the menu, not whether it is enabled.
    static bool inMenus(unsigned id)
    {
        // The menu of the main window while plot windows are open.
        const std::vector<unsigned> ids = AfxMenuCommandIds(*AfxFindMenu(129));
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }
    // The folder is created on each call, so callers can write into it without checking first.
    fs::path outDir() const
    {
        const fs::path d = fs::path(AppFolders::dataDir()) / "out";
        fs::create_directories(d);
        return d;
    }
};

TEST_F(ChartOutputCommandsTest, CopyPlotPutsAPictureOfTheAskedSizeOnTheClipboardAndLeavesTheChartWhereItWas)
{
    CPlotWindowView* v = measured();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(inMenus(57634));
    QWidget* chart = v->Plots().GetPlot(1)->GetChartCtrl().m_hWnd;
    const QRect before = chart->geometry();
    // The chart starts narrower than 800 pixels, so an 800x600 copy shows the asked size was used,
    // not the window's.
    ASSERT_LT(before.width(), 800);
    // With showBeforeCopy off, the command copies straight away using width and height.
    v->m_copyOptions.showBeforeCopy = false;
    v->m_copyOptions.useDisplayedSize = false;
    v->m_copyOptions.width = 800;
    v->m_copyOptions.height = 600;
    ASSERT_TRUE(frame()->ExecuteCommand(57634));
    const QImage copied = CClipboard::GetImage();
    EXPECT_EQ(copied.size(), QSize(800, 600));
    // The chart widget keeps its geometry after being copied at another size.
    EXPECT_EQ(chart->geometry(), before);
    // Copied with the white background the window asks for: the corners are white, the curve is not.
    EXPECT_EQ(copied.pixelColor(2, 2), QColor(Qt::white));
    // Every second pixel in each direction is sampled; at 800x600 that is 400 x 300 = 120000
    // samples. More than 200 with a gray below 128 means something dark, such as the curve, was
    // drawn.
    int dark = 0;
    for (int y = 0; y < copied.height(); y += 2)
        for (int x = 0; x < copied.width(); x += 2)
            dark += qGray(copied.pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_GT(dark, 200);

    // The displayed size when the options say so.
    v->m_copyOptions.useDisplayedSize = true;
    ASSERT_TRUE(frame()->ExecuteCommand(57634));
    // With useDisplayedSize on, the 800x600 above is ignored and the picture matches the widget's
    // size from before the first copy.
    EXPECT_EQ(CClipboard::GetImage().size(), before.size());
}

TEST_F(ChartOutputCommandsTest, PrintWritesThePlotIntoTheChosenPdfAndCancelWritesNothing)
{
    CPlotWindowView* v = measured();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(inMenus(57607));
    const fs::path pdf = outDir() / "plot.pdf";
    // An old file from an earlier run is removed, so it cannot pass the exists check.
    fs::remove(pdf);

    // Print answers are used in queue order, so the first run of the command takes Cancel and must
    // write no file.
    PrintAnswer cancel;
    cancel.result = IDCANCEL;
    prompts.queuePrint(cancel);
    ASSERT_TRUE(frame()->ExecuteCommand(57607));
    EXPECT_FALSE(fs::exists(pdf));

    const int colorsBefore = v->Plots().GetPlot(1)->Chart().panel.color;
    PrintAnswer toFile;
    toFile.result = IDOK;
    toFile.outputFile = pdf.string();
    prompts.queuePrint(toFile);
    ASSERT_TRUE(frame()->ExecuteCommand(57607));
    // Both runs asked for a printer; the second was a real print, not a page-setup request.
    ASSERT_EQ(prompts.askedPrints().size(), 2u);
    EXPECT_FALSE(prompts.askedPrints()[1].setupOnly);
    const std::string bytes = readBytes(pdf);
    // More than 1000 bytes and the %PDF header show that a real PDF was written, not an empty
    // file.
    ASSERT_GT(bytes.size(), 1000u);
    EXPECT_EQ(bytes.substr(0, 4), "%PDF");
    // The panel colour may be changed for paper while printing, but it must be back afterwards,
    // with print-all mode off.
    EXPECT_EQ(v->Plots().GetPlot(1)->Chart().panel.color, colorsBefore) << "the screen colours come back";
    EXPECT_FALSE(PlotViewHost::Current().IsPrintAllMode());
}

TEST_F(ChartOutputCommandsTest, PrintPreviewShowsThePageAndRestoresTheChart)
{
    CPlotWindowView* v = measured();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(inMenus(57609));
    bool shown = false;
    // The timer is queued before the command because the modal preview blocks ExecuteCommand until
    // it closes; after 200 ms it finds the preview as the active modal widget and rejects it.
    QTimer::singleShot(200, [&] {
        if (auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget())) {
            shown = true;
            preview->reject();
        }
    });
    const int colorsBefore = v->Plots().GetPlot(1)->Chart().panel.color;
    ASSERT_TRUE(frame()->ExecuteCommand(57609));
    EXPECT_TRUE(shown);
    EXPECT_EQ(v->Plots().GetPlot(1)->Chart().panel.color, colorsBefore);
    // A preview must not go through the queued print answers.
    EXPECT_TRUE(prompts.askedPrints().empty()) << "a preview asks for no printer";
}

TEST_F(ChartOutputCommandsTest, ChartEditorChangesTheChartOnOkAndCancelKeepsTheChartFileBytes)
{
    CPlotWindowView* v = measured();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(inMenus(32802));
    // The command states are refreshed before the editor command runs.
    frame()->UpdateAllCommandUI();
    CPlot& plot = *v->Plots().GetPlot(1);
    const fs::path before = outDir() / "before.tee", after = outDir() / "after.tee";
    // A byte snapshot of the chart file taken before editing, for comparing with the file saved
    // after Cancel.
    ASSERT_TRUE(plot.SaveChartFile(before.string(), true));

    DialogScript script;
    script.on(ChartEditorDlg::IDD)
        .set(ChartEditorDlg::IDC_TITLE, "Loudspeaker A")
        .check(ChartEditorDlg::IDC_LEFT_AUTO, 0)
        .set(ChartEditorDlg::IDC_LEFT_MIN, "-40")
        .set(ChartEditorDlg::IDC_LEFT_MAX, "10")
        .check(ChartEditorDlg::IDC_LEGEND, 0)
        .press(IDCANCEL);
    ASSERT_TRUE(frame()->ExecuteCommand(32802));
    ASSERT_TRUE(plot.SaveChartFile(after.string(), true));
    // Identical bytes mean none of the scripted edits survived Cancel.
    EXPECT_EQ(readBytes(after), readBytes(before));
    // No " *" in the frame title means the window is not marked as modified.
    EXPECT_LT(v->GetFrameTitle().Find(" *"), 0) << "nothing changed";

    // A reversed range is refused and the dialog stays open; the corrected one is taken.
    script.on(ChartEditorDlg::IDD)
        .set(ChartEditorDlg::IDC_TITLE, "Loudspeaker A")
        .check(ChartEditorDlg::IDC_LEFT_AUTO, 0)
        .set(ChartEditorDlg::IDC_LEFT_MIN, "10")
        .set(ChartEditorDlg::IDC_LEFT_MAX, "-40")
        .press(IDOK)
        .set(ChartEditorDlg::IDC_LEFT_MIN, "-40")
        .set(ChartEditorDlg::IDC_LEFT_MAX, "10")
        .check(ChartEditorDlg::IDC_LEGEND, 0)
        .press(IDOK);
    // Messages from before are dropped, so exactly one is expected: the refusal of min 10 above
    // max -40 at the first OK.
    prompts.clear();
    ASSERT_TRUE(frame()->ExecuteCommand(32802));
    // The streamed text is built only when there is a problem, so [0] is never read on an empty
    // list.
    EXPECT_TRUE(script.problems().empty()) << (script.problems().empty() ? "" : script.problems()[0].c_str());
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text, "The minimum of the vertical axis must be below its maximum.");
    const ChartModel& chart = plot.Chart();
    // The list is checked for being non-empty first, so front() is never taken on an empty list.
    ASSERT_FALSE(chart.TextBlock(22)->lines.empty());
    EXPECT_EQ(chart.TextBlock(22)->lines.front(), "Loudspeaker A");
    EXPECT_FALSE(chart.Axis(ChartAxis::Left)->automatic);
    EXPECT_DOUBLE_EQ(chart.Axis(ChartAxis::Left)->minimum, -40);
    EXPECT_DOUBLE_EQ(chart.Axis(ChartAxis::Left)->maximum, 10);
    EXPECT_FALSE(chart.legend.visible);
    // An accepted edit marks the window as modified with " *".
    EXPECT_GE(v->GetFrameTitle().Find(" *"), 0);
}

TEST_F(ChartOutputCommandsTest, ExportDialogWritesThePictureAtTheChosenSize)
{
    CPlotWindowView* v = measured();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(inMenus(33075));
    const fs::path base = outDir() / "response";
    // The old picture is removed, so the size check reads only what this run writes.
    fs::remove(base.string() + ".png");

    // The first OK comes before any file is named and is refused with kNoFileMessage; the script
    // then fills the fields and presses OK again.
    DialogScript script;
    script.on(ChartExportDlg::IDD)
        .press(IDOK)   // no file yet: refused
        .select(ChartExportDlg::IDC_FORMAT, ChartExportDlg::Png)
        .set(ChartExportDlg::IDC_WIDTH, "640")
        .set(ChartExportDlg::IDC_HEIGHT, "480")
        .set(ChartExportDlg::IDC_FILE, base.string().c_str())
        .press(IDOK);
    prompts.clear();
    ASSERT_TRUE(frame()->ExecuteCommand(33075));
    EXPECT_TRUE(script.problems().empty()) << (script.problems().empty() ? "" : script.problems()[0].c_str());
    // At least one message is expected, and the first must be the refusal.
    ASSERT_GE(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text, ChartExportDlg::kNoFileMessage);
    QImage written(QString::fromStdString(base.string() + ".png"));
    // Only the ".png" name is checked, so the format choice has to add that extension to the base
    // name.
    EXPECT_EQ(written.size(), QSize(640, 480));
    EXPECT_EQ(written.pixelColor(2, 2), QColor(Qt::white)) << "exported with the white background";
}

TEST_F(ChartOutputCommandsTest, SavePlotToFileWritesTheActiveChartAsAChartFileThatReadsBack)
{
    CPlotWindowView* v = measured();
    ASSERT_NE(v, nullptr);
    // No menu or toolbar offers it: the command itself, as its prompt "Save plot to file" names it.
    // The prompt is the string table's, status line and tool tip, as for every command.
    frame()->UpdateAllCommandUI();
    ASSERT_TRUE(frame()->IsCommandEnabled(32821));
    const QAction* action = frame()->GetCommandAction(32821);
    EXPECT_EQ(action->statusTip().toStdString(), "Save plot and plotwindow configuration file");
    EXPECT_EQ(action->toolTip().toStdString(), "Save plot to file");
    const fs::path file = outDir() / "saved-plot.tee";
    fs::remove(file);

    // Cancel writes nothing.
    prompts.clear();
    // Cancel is answered first; the file dialog request is still recorded, so its filter,
    // extension and flags can be checked.
    prompts.queueFile({IDCANCEL, {}, 1});
    ASSERT_TRUE(frame()->ExecuteCommand(32821));
    ASSERT_EQ(prompts.askedFiles().size(), 1u);
    const FileDialogRequest& asked = prompts.askedFiles()[0];
    // open is false, so a save dialog was asked for, with an overwrite prompt.
    EXPECT_FALSE(asked.open);
    EXPECT_EQ(asked.filter, "Plot files(*.tee)|*.tee||");
    EXPECT_EQ(asked.defaultExt, "tee");
    EXPECT_NE(asked.flags & OFN_OVERWRITEPROMPT, 0u);
    EXPECT_FALSE(fs::exists(file));

    // This time OK with the file's name, which must write it without any message box.
    prompts.queueFile({IDOK, {CString(file.string())}, 1});
    ASSERT_TRUE(frame()->ExecuteCommand(32821));
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
    ASSERT_TRUE(fs::exists(file));

    // The active plot (the frequency response), its curves with their points and its axes.
    const ChartModel& shown = v->Plots().GetPlot(1)->Chart();
    // The file is read into a fresh model and compared series by series, by name, title, point
    // count and y values, and then by two axis properties.
    ChartModel read;
    ASSERT_TRUE(ChartFile::Load(read, file.string()));
    ASSERT_EQ(read.SeriesCount(), shown.SeriesCount());
    for (int i = 0; i < shown.SeriesCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read.Series(i)->name, shown.Series(i)->name);
        EXPECT_EQ(read.Series(i)->title, shown.Series(i)->title);
        EXPECT_EQ(read.Series(i)->Count(), shown.Series(i)->Count());
        EXPECT_EQ(read.Series(i)->YValues(), shown.Series(i)->YValues());
    }
    EXPECT_EQ(read.Axis(ChartAxis::Bottom)->logarithmic, shown.Axis(ChartAxis::Bottom)->logarithmic);
    EXPECT_EQ(read.Axis(ChartAxis::Left)->title, shown.Axis(ChartAxis::Left)->title);
    // And a plot loads it as a chart file, series and all.
    CPlot& other = *v->Plots().GetPlot(0);
    // The same file loads into the other plot with the same number of series.
    ASSERT_TRUE(other.LoadChartFileEx(file.string(), false, false));
    EXPECT_EQ(other.Chart().SeriesCount(), shown.SeriesCount());
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
}

TEST_F(ChartOutputCommandsTest, Screenshot)
{
    // Skipped unless the variable names a folder, so ordinary runs write no pictures.
    const char* dir = std::getenv("TAVELO_SCREENSHOT_DIR");
    if (!dir || !*dir)
        GTEST_SKIP() << "set TAVELO_SCREENSHOT_DIR to a folder to save pictures";
    CPlotWindowView* v = measured();
    ASSERT_NE(v, nullptr);
    // The run leaves its levels window open over the plots; the user closes it to read them.
    if (CLevelsWindow::Instance().IsOpen())
        CLevelsWindow::Instance().Close();
    frame()->GetMainWindow()->showMaximized();
    tavelo_test::letTheScreenDraw();
    auto grabScreen = [&](const char* name) {
        QWidget* top = frame()->GetSafeHwnd();
        // A grab of the whole screen where the window has one, otherwise a grab of the window
        // itself when the screen grab comes back empty.
        QPixmap picture = top->screen() ? top->screen()->grabWindow(0) : QPixmap();
        if (picture.isNull() || picture.size().isEmpty())
            picture = top->grab();
        EXPECT_TRUE(picture.save(QString::fromUtf8(dir) + "/" + name));
    };

    // The splitter dragged from the middle to 30 % of the height, by the pointer.
    v->SetActivePlot(0, false);
    QWidget* w = v->GetSafeHwnd();
    // The drag starts at the bottom edge of the active plot's frame.
    const CRect frameRect = v->GetActiveFrameRect();
    const int height = w->height();
    auto send = [&](QEvent::Type type, int y, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(200, y), w->mapToGlobal(QPointF(200, y)), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    // Hover, press, drag with the button held, release: the same order of events a real pointer
    // gives. With a height of 600, the drag ends at y = 180, 30 % of the height.
    send(QEvent::MouseMove, frameRect.bottom, Qt::NoButton);
    send(QEvent::MouseButtonPress, frameRect.bottom, Qt::LeftButton);
    send(QEvent::MouseMove, height * 30 / 100, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, height * 30 / 100 - 1, Qt::NoButton);
    tavelo_test::letTheScreenDraw();
    // A ratio within 1 of 30 allows for the release point being one pixel above the drag point.
    EXPECT_NEAR(v->PlotTypeSettings().GetRatio(), 30, 1);
    grabScreen("split_30_70.png");

    // The Plot menu pulled down from the menu bar, its items updated as they show.
    QMenu* plotMenu = nullptr;
    // The menu is found by its text with the ampersand, as the menu bar holds it.
    for (QAction* a : frame()->GetMainWindow()->menuBar()->actions())
        if (a->menu() && a->text() == "&Plot")
            plotMenu = a->menu();
    ASSERT_NE(plotMenu, nullptr);
    const QRect title = frame()->GetMainWindow()->menuBar()->actionGeometry(plotMenu->menuAction());
    // Popped up under its title on the menu bar, as a click on the title would place it.
    plotMenu->popup(frame()->GetMainWindow()->menuBar()->mapToGlobal(title.bottomLeft()));
    tavelo_test::letTheScreenDraw();
    int enabled = 0, items = 0;
    for (QAction* a : plotMenu->actions())
        if (!a->isSeparator()) {
            ++items;
            enabled += a->isEnabled() ? 1 : 0;
        }
    EXPECT_EQ(enabled, items) << "after a run every item of the Plot menu is enabled";
    grabScreen("plot_menu.png");
    plotMenu->hide();

    // Both plots in 3-D view, from Plot > Layout > 3D.
    for (int plot : {0, 1}) {
        v->SetActivePlot(plot, false);
        ASSERT_TRUE(frame()->ExecuteCommand(33148));
    }
    tavelo_test::letTheScreenDraw();
    grabScreen("view_3d.png");
    for (int plot : {0, 1}) {
        v->SetActivePlot(plot, false);
        ASSERT_TRUE(frame()->ExecuteCommand(33148));
    }

    v->SetActivePlot(1, false);
    DialogScript script;
    // Both dialogs are filled only for the pictures and closed with Cancel, so the chart stays as
    // it was.
    script.on(ChartEditorDlg::IDD)
        .set(ChartEditorDlg::IDC_TITLE, "Loudspeaker A, on axis")
        .inspect([&](CDialog&) {
            tavelo_test::letTheScreenDraw();
            grabScreen("chart_editor.png");
        })
        .press(IDCANCEL);
    script.on(ChartExportDlg::IDD)
        .set(ChartExportDlg::IDC_FILE, "/tmp/response.png")
        .inspect([&](CDialog&) {
            tavelo_test::letTheScreenDraw();
            grabScreen("chart_export.png");
        })
        .press(IDCANCEL);
    ASSERT_TRUE(frame()->ExecuteCommand(32802));
    ASSERT_TRUE(frame()->ExecuteCommand(33075));
    EXPECT_TRUE(script.problems().empty());

    // What the copy and the print give, to look at beside the screen.
    v->m_copyOptions.showBeforeCopy = false;
    v->m_copyOptions.useDisplayedSize = false;
    v->m_copyOptions.width = 800;
    v->m_copyOptions.height = 600;
    ASSERT_TRUE(frame()->ExecuteCommand(57634));
    EXPECT_TRUE(CClipboard::GetImage().save(QString::fromUtf8(dir) + "/copy_800x600.png"));
    PrintAnswer toFile;
    toFile.result = IDOK;
    toFile.outputFile = std::string(dir) + "/print.pdf";
    toFile.landscape = true;
    prompts.queuePrint(toFile);
    ASSERT_TRUE(frame()->ExecuteCommand(57607));
}

// Print All and Print Preview All from the File menu take every visible plot of every window; the
// report settings from File > Report keep their choices with the setup's main-frame lines.
TEST_F(ChartOutputCommandsTest, PrintAllPutsEveryPlotOfTheWindowsOnOnePage)
{
    // Both print-all commands must be in the menu before either is run.
    CPlotWindowView* v = measured();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(inMenus(33099));
    ASSERT_TRUE(inMenus(33100));
    const int colorsBefore = v->Plots().GetPlot(1)->Chart().panel.color;

    // The inspection runs while the dialog is open, the only time print-all mode and the per-chart
    // printer margins are set.
    script.on(CPrintPreviewAllDlg::IDD)
        .inspect([&](CDialog& d) {
            EXPECT_TRUE(frame()->IsPrintPreviewAll());
            EXPECT_TRUE(PlotViewHost::Current().IsPrintAllMode());
            auto* panel = dynamic_cast<ChartPrintPanel*>(d.GetDlgItem(CPrintPreviewAllDlg::IDC_PANEL)->GetSafeHwnd());
            ASSERT_NE(panel, nullptr);
            EXPECT_EQ(panel->Charts().size(), 2u);
            // Two plots one above the other in a window wider than tall, on a portrait page: both
            // take the usable width, the upper one from the top, the lower one right below it.
            const ChartModel::Printer& top = v->Plots().GetPlot(0)->Chart().printer;
            const ChartModel::Printer& bottom = v->Plots().GetPlot(1)->Chart().printer;
            for (const ChartModel::Printer* p : {&top, &bottom}) {
                EXPECT_EQ(p->marginLeft, 5);
                EXPECT_EQ(p->marginRight, 5);
            }
            EXPECT_EQ(top.marginTop, 5);
            // Margins are percentages of the page, so the lower plot starts where the upper one
            // ends. For example, a top plot with marginBottom 52 ends at 48 %, so the lower one's
            // marginTop is within 1 of 48.
            EXPECT_NEAR(100 - top.marginBottom, bottom.marginTop, 1);
            EXPECT_GT(bottom.marginBottom, 5);
            if (const char* dir = std::getenv("TAVELO_SCREENSHOT_DIR"))
                d.m_hWnd->grab().save(QString(dir) + "/print_preview_all_window.png");
        })
        .press(IDCANCEL);
    ASSERT_TRUE(frame()->ExecuteCommand(33100));
    EXPECT_EQ(script.opened(CPrintPreviewAllDlg::IDD), 1);
    EXPECT_FALSE(frame()->IsPrintPreviewAll());
    // After Cancel every printer setting of the chart is back to its default.
    EXPECT_EQ(v->Plots().GetPlot(0)->Chart().printer, ChartModel::Printer());

    const fs::path pdf = outDir() / "all.pdf";
    fs::remove(pdf);
    PrintAnswer toFile;
    toFile.result = IDOK;
    toFile.outputFile = pdf.string();
    prompts.queuePrint(toFile);
    ASSERT_TRUE(frame()->ExecuteCommand(33099));
    const std::string bytes = readBytes(pdf);
    ASSERT_GT(bytes.size(), 1000u);
    EXPECT_EQ(bytes.substr(0, 4), "%PDF");
    // As with the single print, the screen colours must return after Print All.
    EXPECT_EQ(v->Plots().GetPlot(1)->Chart().panel.color, colorsBefore);
    EXPECT_FALSE(PlotViewHost::Current().IsPrintAllMode());
}

TEST_F(ChartOutputCommandsTest, ReportSettingsKeepTheirChoicesInTheSetupLines)
{
    CPlotWindowView* v = measured();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(inMenus(33274));
    script.on(CReportSettingsDlg::IDD)
        .inspect([&](CDialog& d) {
            CString name;
            d.GetDlgItemText(CReportSettingsDlg::IDC_FILE_NAME, name);
            // The dialog opens showing the stored template name, before the script replaces it.
            EXPECT_EQ(name, CString("TestTemplate.doc"));
        })
        .set(CReportSettingsDlg::IDC_FILE_NAME, "lab.odt")
        .check(CReportSettingsDlg::IDC_SHOW_THIS, 0)
        .press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(33274));
    EXPECT_EQ(script.opened(CReportSettingsDlg::IDD), 1);
    // A line counts only if it starts with "[key]" and a tab; the value is what follows those
    // key.size() + 3 characters. "(none)" shows up in the failure message when no line matches.
    auto kept = [&](const std::string& key) {
        for (const auto& run : frame()->m_keptTail)
            for (const std::string& line : run)
                if (line.rfind("[" + key + "]\t", 0) == 0)
                    return line.substr(key.size() + 3);
        return std::string("(none)");
    };
    EXPECT_EQ(kept("Report_StaticTemplateFileName"), "lab.odt");
    EXPECT_EQ(kept("Report_OpenDlgBeforeCreating"), "0");
    // The setup lines also record which measurement window the report belongs to.
    EXPECT_EQ(kept("ReportMeasurementWindow"), v->GetSetupName().str());
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
