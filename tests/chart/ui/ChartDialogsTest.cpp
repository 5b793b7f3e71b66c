// The chart control's editor and export dialogs on a chart of their own: what the editor shows of
// an automatic range, what it refuses, what OK writes; the export's file names, refusals and the
// picture it writes; and a double click and an axis click reported as the chart's events.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <filesystem>

#include "chart/ChartEventSink.h"
#include "chart/ui/ChartEditorDlg.h"
#include "chart/ui/ChartExportDlg.h"
#include "chart/ui/ChartWidget.h"
#include "framework/DialogScript.h"
#include "framework/QtTestApp.h"
#include "platform/PromptService.h"

namespace {

namespace fs = std::filesystem;

// One Line series whose odd end values make the editor's rounding visible: 2.9296875 becomes
// 2.929, 71.2907 becomes 71.29 and 77.3101 becomes 77.32.
void fill(ChartModel& chart)
{
    const int s = chart.AddSeries(ChartSeries::Line);
    chart.Series(s)->AddXY(2.9296875, 71.2907075645484);
    chart.Series(s)->AddXY(24000, 77.3101241330255);
}

}  // namespace

TEST(ChartEditorDlg, ShowsAnAutomaticRangeRoundedOutwardsAndWritesOnlyOnOk)
{
    ChartModel chart;
    fill(chart);
    // The dialog reads the model's automatic ranges when it is constructed, before DoModal runs.
    ChartEditorDlg dlg(chart);
    // Four significant digits, the minimum down and the maximum up.
    EXPECT_DOUBLE_EQ(dlg.m_left.minimum, 71.29);
    EXPECT_DOUBLE_EQ(dlg.m_left.maximum, 77.32);
    EXPECT_DOUBLE_EQ(dlg.m_bottom.minimum, 2.929);
    EXPECT_DOUBLE_EQ(dlg.m_bottom.maximum, 24000);

    // The prompts the dialog raises are collected rather than shown, so the test can count and
    // read them.
    QueuedPrompts prompts;
    DialogScript script;
    // The first OK must fail validation and leave the dialog open; only the second OK, after the
    // minimum becomes 20, closes it and writes to the model.
    script.on(ChartEditorDlg::IDD)
        .check(ChartEditorDlg::IDC_BOTTOM_AUTO, 0)
        .check(ChartEditorDlg::IDC_BOTTOM_LOG, 1)
        .set(ChartEditorDlg::IDC_BOTTOM_MIN, "0")
        .set(ChartEditorDlg::IDC_BOTTOM_MAX, "20000")
        .press(IDOK)   // a log axis from 0: refused
        .set(ChartEditorDlg::IDC_BOTTOM_MIN, "20")
        .set(ChartEditorDlg::IDC_BOTTOM_TITLE, "f [Hz]")
        .check(ChartEditorDlg::IDC_GRID, 0)
        .press(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(script.problems().empty());
    // Exactly one prompt: the title and grid changes raise none, only the refusal of a log axis
    // from 0.
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text, "A logarithmic horizontal axis needs a minimum above 0.");
    const ChartAxis& bottom = *chart.Axis(ChartAxis::Bottom);
    EXPECT_TRUE(bottom.logarithmic);
    EXPECT_FALSE(bottom.automatic);
    EXPECT_DOUBLE_EQ(bottom.minimum, 20);
    EXPECT_DOUBLE_EQ(bottom.maximum, 20000);
    EXPECT_EQ(bottom.title, "f [Hz]");
    EXPECT_FALSE(bottom.gridVisible);
    // One grid check box governs both axes, so clearing IDC_GRID also hides the left axis's grid.
    EXPECT_FALSE(chart.Axis(ChartAxis::Left)->gridVisible);
    EXPECT_TRUE(chart.Axis(ChartAxis::Left)->automatic) << "the untouched axis stays automatic";
}

TEST(ChartExportDlg, AddsTheFormatsExtensionOnlyWhereItIsMissing)
{
    struct Case {
        const char* path;
        int format;
        const char* expected;
    };
    // Extensions match without regard to case, and jpeg counts for Jpeg. Another format's
    // extension, or a dotted name like plot.v2, gets the chosen one appended, never replaced.
    const Case cases[] = {
        {"/tmp/a", ChartExportDlg::Png, "/tmp/a.png"},
        {"/tmp/a.PNG", ChartExportDlg::Png, "/tmp/a.PNG"},
        {"/tmp/a.jpeg", ChartExportDlg::Jpeg, "/tmp/a.jpeg"},
        {"/tmp/a.png", ChartExportDlg::Pdf, "/tmp/a.png.pdf"},
        {"/tmp/plot.v2", ChartExportDlg::Svg, "/tmp/plot.v2.svg"},
        {"/tmp/b.bmp", ChartExportDlg::Bmp, "/tmp/b.bmp"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChartExportDlg::WithExtension(c.path, c.format), c.expected) << c.path;
}

TEST(ChartExportDlg, RefusesBadSizesAndWritesThePictureAtTheChosenSize)
{
    ChartWidget chart;
    chart.resize(500, 300);
    fill(chart.Model());
    chart.Rebuild();
    // The process id keeps parallel runs out of each other's folders.
    const fs::path dir = fs::temp_directory_path() / ("chart-export-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path target = dir / "response";

    QueuedPrompts prompts;
    DialogScript script;
    // The script is set up before the dialog is built and applies once DoModal shows it. Width 0
    // is refused; the second OK writes a 320 by 200 BMP, and ".bmp" is appended because "response"
    // has no extension.
    script.on(ChartExportDlg::IDD)
        .set(ChartExportDlg::IDC_FILE, target.string().c_str())
        .set(ChartExportDlg::IDC_WIDTH, "0")
        .press(IDOK)   // refused
        .set(ChartExportDlg::IDC_WIDTH, "320")
        .set(ChartExportDlg::IDC_HEIGHT, "200")
        .select(ChartExportDlg::IDC_FORMAT, ChartExportDlg::Bmp)
        .press(IDOK);
    ChartExportDlg dlg(chart);
    // The width field starts at the widget's current width.
    EXPECT_EQ(dlg.m_nWidth, 500);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(script.problems().empty());
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text, ChartExportDlg::kSizeMessage);
    EXPECT_EQ(dlg.WrittenFile(), (target.string() + ".bmp").c_str());
    EXPECT_EQ(QImage(QString::fromStdString(target.string() + ".bmp")).size(), QSize(320, 200));
    // Exporting at another size must not resize the widget on screen.
    EXPECT_EQ(chart.size(), QSize(500, 300)) << "the chart on screen keeps its size";

    // A folder that does not exist: the reason is shown and the dialog stays open.
    script.on(ChartExportDlg::IDD).set(ChartExportDlg::IDC_FILE, (dir / "missing" / "x.png").string().c_str()).press(IDOK);
    prompts.clear();
    // The failed OK leaves this dialog open, so it ends with IDCANCEL rather than IDOK.
    ChartExportDlg again(chart);
    EXPECT_EQ(again.DoModal(), IDCANCEL);
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_GE(prompts.asked()[0].text.Find("could not be written"), 0);
    // The export must not create the missing folder.
    EXPECT_FALSE(fs::exists(dir / "missing"));
    fs::remove_all(dir);
}

TEST(ChartWidgetEvents, DoubleClicksAndAxisClicksAreReportedWithTheControlId)
{
    // Each event is stored as kind * 100000 + id, so one integer checks both the event kind and
    // the control id.
    struct Recorder : ChartEventSink {
        std::vector<int> kinds;
        void OnChartEvent(const ChartEvent& e, ChartCanvas*) override
        {
            if (e.kind == ChartEvent::DblClick || e.kind == ChartEvent::ClickAxis)
                kinds.push_back(e.kind * 100000 + e.id);
        }
    } sink;
    ChartWidget chart;
    // The object name supplies the control id, 10002, that the events carry.
    chart.setObjectName("10002");
    chart.resize(400, 300);
    fill(chart.Model());
    chart.SetEventSink(&sink);
    // The widget is shown and rebuilt before the clicks so the plot rectangle is laid out and the
    // mouse events reach it.
    chart.show();
    chart.Rebuild();
    QTest::mouseDClick(&chart, Qt::LeftButton, Qt::NoModifier, QPoint(200, 120));
    // On the bottom axis's tick labels.
    const ChartModel::Rect& r = chart.Model().PlotRect();
    QTest::mouseClick(&chart, Qt::LeftButton, Qt::NoModifier, QPoint((r.left + r.right) / 2, r.bottom + 8));
    EXPECT_NE(std::find(sink.kinds.begin(), sink.kinds.end(), ChartEvent::DblClick * 100000 + 10002), sink.kinds.end());
    EXPECT_NE(std::find(sink.kinds.begin(), sink.kinds.end(), ChartEvent::ClickAxis * 100000 + 10002), sink.kinds.end());
}
