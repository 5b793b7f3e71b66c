// The add-curve, overlay and data-export dialogs and the restyling after the curve-styles dialog,
// as a user reaches them in the program: their menu commands in a window showing a three-channel
// file (impulses at samples 100, 110 and 120, 48 kHz).
#include <QListWidget>
#include <QWidget>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "LoopbackFixture.h"
#include "app/PlotDialogRunners.h"
#include "app/PlotDialogRunnersOverlay.h"
#include "charts/CPlot.h"
#include "core/ui/CInputBoxDlg.h"
#include "core/ui/CSaveExportOptionsDlg.h"
#include "plotsettings/CAddCurveDlg.h"
#include "plotsettings/CCopyActivePlotOptionsDlg.h"
#include "plotsettings/CCurveStylesDlg.h"
#include "plotsettings/COverlaySettingsDlg.h"
#include "platform/ProfileStore.h"
#include "shell/CMainFrame.h"
#include "view/PlotDialogRegistry.h"
#include "view/ExportChartOptionsFileDlg.h"
#include "view/PlotViewHost.h"

namespace {
namespace TAVELO_UNITY_ID {

class OverlayExportDialogsTest : public LoopbackShellTest {
protected:
    bool startOnFile()
    {
        dir = std::filesystem::temp_directory_path() / ("tavelo-overlay-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        file = (dir / "impulses3.wav").string();
        std::filesystem::copy_file(TAVELO_TEST_DATA "/view/impulses3.wav", file,
                                   std::filesystem::copy_options::overwrite_existing);
        RegisterPlotDialogRunners();
        realDocument = true;
        return start({file.c_str()}) && view() && view()->Plots().GetPlot(0) &&
               view()->Plots().GetPlot(0)->CountCurves() == 3;
    }
    void TearDown() override
    {
        LoopbackShellTest::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void expectNoProblems()
    {
        for (const CString& p : script.problems())
            ADD_FAILURE() << p.str();
    }
    static std::string readAll(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    ChartModel& chart() { return view()->Plots().GetPlot(0)->Chart(); }
    // The curves of the measurements (a time window drawn over them is none); they come first.
    int curves() { return view()->Plots().GetPlot(0)->CountCurves(); }
    std::filesystem::path dir;
    std::string file;
};

// With TAVELO_SCREENSHOT_DIR set, each dialog is saved there as the user sees it.
std::function<void(CDialog&)> shot(const char* name)
{
    return [name](CDialog& dlg) {
        if (const char* dir = std::getenv("TAVELO_SCREENSHOT_DIR"))
            dlg.m_hWnd->grab().save(QString::fromUtf8(dir) + "/" + name + ".png");
    };
}

constexpr unsigned kAddCurveCommand = 33101, kOverlayCommand = 33036, kCurveStylesCommand = 32885,
                   kExportDataCommand = 33002;

// A mono 16-bit PCM WAV file of `samples` samples at 48 kHz: a decaying 997 Hz tone.
void writeDecayingTone(const std::string& path, int samples)
{
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) {
        for (int b = 0; b < 4; ++b)
            out.put(static_cast<char>((v >> (8 * b)) & 0xff));
    };
    auto u16 = [&](uint16_t v) {
        out.put(static_cast<char>(v & 0xff));
        out.put(static_cast<char>(v >> 8));
    };
    out.write("RIFF", 4);
    u32(36 + static_cast<uint32_t>(samples) * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(48000);
    u32(48000 * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(static_cast<uint32_t>(samples) * 2);
    for (int i = 0; i < samples; ++i)
        u16(static_cast<uint16_t>(static_cast<int16_t>(
            std::lround(23456.0 * std::exp(-i / 9000.0) * std::sin(2 * 3.14159265358979 * 997.0 * i / 48000.0)))));
}

// Selects exactly the given rows of a multiple-selection list, as a user's ctrl-clicks do.
std::function<void(CDialog&)> selectRows(int id, std::vector<int> rows)
{
    return [id, rows](CDialog& d) {
        auto* list = d.m_hWnd->findChild<QListWidget*>(QString::number(id));
        ASSERT_NE(list, nullptr);
        list->clearSelection();
        for (int r : rows)
            list->item(r)->setSelected(true);
    };
}

// Three curves and one stored weight: the list shows it and 100 twice, and the window keeps three
// weights. Typed weights are held to 1..100, text that is no number keeps the weight, and they
// reach the window's setup file whichever way the dialog closes.
TEST_F(OverlayExportDialogsTest, WeightsTypedFromTheAddCurveDialogReachTheSetup)
{
    ASSERT_TRUE(startOnFile());
    view()->m_window.statWeights = {40};
    using D = CAddCurveDlg;
    std::vector<CString> shown;
    int width = 0;
    script.on(D::IDD)
        .check(D::IDC_STATISTICS)
        .check(D::IDC_USE_WEIGHTS)
        .inspect([&](CDialog& d) {
            width = d.m_hWnd->width();
            auto* list = d.m_hWnd->findChild<QListWidget*>(QString::number(D::IDC_WEIGHTS_LIST));
            for (int i = 0; list && i < list->count(); ++i)
                shown.push_back(CString(list->item(i)->text().toStdString()));
        })
        .inspect(shot("add_curve"))
        .select(D::IDC_WEIGHTS_LIST, 1)
        .select(D::IDC_WEIGHTS_LIST, 2)
        .select(D::IDC_WEIGHTS_LIST, 0)
        .press(IDCANCEL);
    CString prompt;
    script.on(CInputBoxDlg::IDD)
        .inspect([&](CDialog& d) { d.GetDlgItemText(CInputBoxDlg::IDC_PROMPT, prompt); })
        .inspect(shot("add_curve_weight"))
        .set(CInputBoxDlg::IDC_VALUE, "150")
        .press(IDOK);
    script.on(CInputBoxDlg::IDD).set(CInputBoxDlg::IDC_VALUE, "0").press(IDOK);
    script.on(CInputBoxDlg::IDD).set(CInputBoxDlg::IDC_VALUE, "heavy").press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(kAddCurveCommand));
    expectNoProblems();
    EXPECT_EQ(shown, (std::vector<CString>{"40", "100", "100"}));
    // A dialog of two lists and a row of buttons, not the width of the screen.
    EXPECT_GT(width, 250);
    EXPECT_LT(width, 700);
    EXPECT_EQ(prompt, "Weight (integer in the range 1-100):");
    EXPECT_EQ(view()->m_window.statWeights, (std::vector<double>{40, 100, 1}));
    EXPECT_EQ(curves(), 3);

    const std::string tvq = (dir / "weights.tvq").string();
    ASSERT_TRUE(view()->WritePostProcSetup(CString(tvq)));
    const std::string text = readAll(tvq);
    EXPECT_NE(text.find("[StatWeights]\t3\n[StatWeightsNo]\t40\n[StatWeightsNo]\t100\n[StatWeightsNo]\t1\n"), std::string::npos);
}

// "Erase selected curve(s)" on the first and the last of three curves leaves the middle one, and
// OK hands the chosen curves and statistics type to the window.
TEST_F(OverlayExportDialogsTest, AddCurveErasesExactlyTheChosenCurves)
{
    ASSERT_TRUE(startOnFile());
    const CString middle = chart().Series(1)->name;
    using D = CAddCurveDlg;
    script.on(D::IDD).check(D::IDC_STATISTICS).select(D::IDC_STATISTICS_TYPE, 2).inspect(selectRows(D::IDC_CURVES, {0, 2}))
        .press(D::IDC_ERASE_SELECTED);
    ASSERT_TRUE(frame()->ExecuteCommand(kAddCurveCommand));
    expectNoProblems();
    ASSERT_EQ(curves(), 1);
    EXPECT_EQ(chart().Series(0)->name, middle);
    EXPECT_EQ(view()->Plots().GetPlot(0)->CountCurves(), 1);
}

TEST_F(OverlayExportDialogsTest, AddCurveOkGivesTheChosenStatistics)
{
    ASSERT_TRUE(startOnFile());
    using D = CAddCurveDlg;
    // The overlay settings come next, before the statistics curve is drawn; cancelling them
    // draws nothing.
    PlotViewHost::Current().SetOverlaySettingsBeforePlot(true);
    script.on(D::IDD).check(D::IDC_STATISTICS).select(D::IDC_STATISTICS_TYPE, 3).inspect(selectRows(D::IDC_CURVES, {0, 2}))
        .press(IDOK);
    CString title;
    script.on(COverlaySettingsDlg::IDD)
        .inspect([&](CDialog& d) { title = CString(d.m_hWnd->windowTitle().toStdString()); })
        .press(IDCANCEL);
    ASSERT_TRUE(frame()->ExecuteCommand(kAddCurveCommand));
    expectNoProblems();
    EXPECT_EQ(title.str(), "Adding new curve(s) to " + view()->GetViewName().str());
    EXPECT_EQ(view()->m_addCurve.curveType, 1);
    EXPECT_EQ(view()->m_addCurve.statisticsKind, 3);
    EXPECT_EQ(view()->m_addCurve.selectedSeries, (std::vector<int>{0, 2}));
    EXPECT_EQ(view()->m_statisticsSeries[0], (std::vector<int>{0, 2}));
    EXPECT_EQ(script.opened(COverlaySettingsDlg::IDD), 1);
    EXPECT_EQ(curves(), 3);
}

// The overlay settings from their command: ERASE greys out SHOW/SOLO, OK sets the window's
// erase flag, the axes of new curves and whether the dialog shows before adding; Cancel keeps all.
TEST_F(OverlayExportDialogsTest, OverlaySettingsFromTheirCommand)
{
    ASSERT_TRUE(startOnFile());
    view()->m_bEraseBeforePlot = false;
    using D = COverlaySettingsDlg;
    bool showEnabled = true;
    CString title;
    script.on(D::IDD)
        .select(D::IDC_OVERLAY, 1)
        .inspect([&](CDialog& d) {
            showEnabled = d.GetDlgItem(D::IDC_SHOW)->IsWindowEnabled();
            title = CString(d.m_hWnd->windowTitle().toStdString());
        })
        .press(D::IDC_MORE)
        .inspect(shot("overlay_settings"))
        .select(D::IDC_HORIZONTAL_AXIS, 0)
        .select(D::IDC_VERTICAL_AXIS, 1)
        .check(D::IDC_DISPLAY_BEFORE, 1)
        .press(IDCANCEL);
    ASSERT_TRUE(frame()->ExecuteCommand(kOverlayCommand));
    EXPECT_FALSE(showEnabled);
    EXPECT_EQ(title, "Adding New Curve(s) to view");
    EXPECT_FALSE(view()->m_bEraseBeforePlot);
    EXPECT_EQ(view()->m_strNewCurveXAxis, "Bottom");

    script.on(D::IDD)
        .select(D::IDC_OVERLAY, 1)
        .press(D::IDC_MORE)
        .select(D::IDC_HORIZONTAL_AXIS, 0)
        .select(D::IDC_VERTICAL_AXIS, 1)
        .check(D::IDC_DISPLAY_BEFORE, 1)
        .press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(kOverlayCommand));
    expectNoProblems();
    EXPECT_TRUE(view()->m_bEraseBeforePlot);
    EXPECT_EQ(view()->m_strNewCurveXAxis, "Top");
    EXPECT_EQ(view()->m_strNewCurveYAxis, "Right");
    EXPECT_TRUE(PlotViewHost::Current().OverlaySettingsBeforePlot());
}

// Curve styles row 0 "2 (Dot)", row 1 orange, repeating after two rows: the curves already drawn
// take them at once (series 0 and 2 width 2 dotted, series 1 orange).
TEST_F(OverlayExportDialogsTest, CurveStylesRestyleTheDrawnCurves)
{
    ASSERT_TRUE(startOnFile());
    const int orange = 16744448;   // 0x00FF8000
    ColorDialogAnswer colour;
    colour.result = IDOK;
    colour.color = static_cast<unsigned>(orange);
    for (size_t i = 0; i < colour.customColors.size(); ++i)
        colour.customColors[i] = static_cast<unsigned>(view()->m_curveStyleTable[i].color);
    prompts.queueColor(colour);
    using D = CCurveStylesDlg;
    script.on(D::IDD).select(D::kComboIds[0], 7).press(D::kButtonIds[1]).select(D::IDC_REPEAT, 1).press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(kCurveStylesCommand));
    expectNoProblems();
    ASSERT_EQ(curves(), 3);
    EXPECT_EQ(chart().Series(0)->pen.width, 2);
    EXPECT_EQ(chart().Series(0)->pen.style, 2);
    EXPECT_EQ(chart().Series(1)->pen.color, orange);
    EXPECT_EQ(chart().Series(2)->pen.width, chart().Series(0)->pen.width);
    EXPECT_EQ(chart().Series(2)->pen.style, chart().Series(0)->pen.style);
    EXPECT_EQ(chart().Series(2)->pen.color, chart().Series(0)->pen.color);
}

// "Export Data..." shows the export options beside the file name: with "Fixed" and 3 digits and
// no header the file holds fixed numbers only, the main frame keeps the choice and the setup
// carries "ExportPrecision" 3. A cancelled export changes nothing.
TEST_F(OverlayExportDialogsTest, ExportOptionsBesideTheFileNameReachTheMainFrame)
{
    ASSERT_TRUE(startOnFile());
    using D = CSaveExportOptionsDlg;
    const CDataExportOptions before = frame()->GetExportOptions();
    ASSERT_TRUE(before.includeHeader);

    FileDialogAnswer cancel;
    cancel.result = IDCANCEL;
    prompts.queueFile(cancel);
    script.on(D::IDD).check(D::IDC_INCLUDE_HEADER, 0).set(D::IDC_DIGITS, "9");
    ASSERT_TRUE(frame()->ExecuteCommand(kExportDataCommand));
    EXPECT_TRUE(frame()->GetExportOptions().includeHeader);
    EXPECT_EQ(frame()->GetExportOptions().digits, before.digits);

    const std::string out = (dir / "data.txt").string();
    FileDialogAnswer ok;
    ok.result = IDOK;
    ok.paths = {CString(out)};
    prompts.queueFile(ok);
    CString sample, label;
    bool allShown = true;
    script.on(D::IDD)
        .check(D::IDC_INCLUDE_HEADER, 0)
        .select(D::IDC_FORMAT, 1)
        .set(D::IDC_DIGITS, "3")
        .inspect([&](CDialog& d) {
            d.GetDlgItemText(D::IDC_SAMPLE, sample);
            d.GetDlgItemText(D::IDC_DIGITS_LABEL, label);
            allShown = !d.GetDlgItem(D::IDC_ALL_WINDOWS)->m_hWnd->isHidden();
        })
        .inspect(shot("export_data_options"));
    ASSERT_TRUE(frame()->ExecuteCommand(kExportDataCommand));
    expectNoProblems();
    EXPECT_EQ(sample, "Sample: 3141592.654");
    EXPECT_EQ(label, "# of digits after decimal point:");
    EXPECT_FALSE(allShown);   // one window showing one plot
    const CDataExportOptions after = frame()->GetExportOptions();
    EXPECT_FALSE(after.includeHeader);
    EXPECT_EQ(after.digits, 3);
    EXPECT_EQ(after.numberFormat, CDataExportOptions::Fixed);

    const std::string text = readAll(out);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.find("x-axis"), std::string::npos);
    // Every field of the first row has three digits after the point.
    const std::string first = text.substr(0, text.find('\n'));
    std::istringstream fields(first);
    std::string field;
    int count = 0;
    while (std::getline(fields, field, '\t')) {
        ++count;
        const size_t dot = field.find('.');
        ASSERT_NE(dot, std::string::npos) << field;
        EXPECT_EQ(field.size() - dot - 1, 3u) << field;
    }
    EXPECT_EQ(count, 4);

    std::ostringstream section;
    ASSERT_TRUE(frame()->WriteMeasSetup(section));
    const std::string s = section.str();
    EXPECT_NE(s.find("[IncludeHeader]\t0\n[ExportAllWindows]\t0\n[MultipleXAxis]\t0\n[MergeWindows]\t0\n"), std::string::npos);
    EXPECT_NE(s.find("[ExportPrecision]\t3\n"), std::string::npos);
}

// "Export Plot..." offers the copy-plot options beside the file name: "&Options..." opens them as
// the export's caller, and the size chosen there is the window's even when no file is written.
TEST_F(OverlayExportDialogsTest, ExportPlotOffersThePictureOptionsBesideTheFileName)
{
    ASSERT_TRUE(startOnFile());
    using O = CCopyActivePlotOptionsDlg;
    using E = ExportChartOptionsFileDlg;
    FileDialogAnswer cancel;
    cancel.result = IDCANCEL;
    prompts.queueFile(cancel);
    int flag = -1;
    script.on(E::IDD).inspect(shot("export_plot_options")).press(E::IDC_OPTIONS);
    script.on(O::IDD)
        .inspect([&](CDialog& d) { flag = static_cast<O&>(d).m_nCallerFlag; })
        .select(O::IDC_SIZE_MODE, 1)
        .set(O::IDC_WIDTH, "640")
        .set(O::IDC_HEIGHT, "480")
        .press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(32847));
    expectNoProblems();
    EXPECT_EQ(script.opened(E::IDD), 1);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(view()->m_copyOptions.width, 640);
    EXPECT_EQ(view()->m_copyOptions.height, 480);
    EXPECT_FALSE(view()->m_copyOptions.useDisplayedSize);
    ASSERT_EQ(prompts.askedFiles().size(), 1u);
    EXPECT_EQ(prompts.askedFiles()[0].templateId, E::IDD);
    EXPECT_EQ(prompts.askedFiles()[0].filter.Find("JPEG interchange format Files(*.jpg)|*.jpg|"), 0);
}

// A new user is asked how a curve joins the plot before it is drawn: the program's own runner
// shows the overlay settings, and "Cancel" there draws nothing. A curve the chart already holds,
// drawn again, asks nothing.
TEST_F(OverlayExportDialogsTest, ANewUserIsAskedHowANewCurveJoinsThePlot)
{
    overlayBeforePlot = true;
    ASSERT_TRUE(startOnFile());
    EXPECT_TRUE(PlotViewHost::Current().OverlaySettingsBeforePlot());
    // The routed channel is not in the chart yet; the other two channels are.
    ASSERT_TRUE(view()->Plots().GetPlot(0)->RemoveCurve(view()->GetActivePlotChannel()));
    const int curves = view()->Plots().GetPlot(0)->CountCurves();
    ASSERT_EQ(curves, 2);
    view()->m_bEraseBeforePlot = true;
    CString title;
    script.on(COverlaySettingsDlg::IDD)
        .inspect([&](CDialog& d) { title = CString(d.m_hWnd->windowTitle().toStdString()); })
        .press(IDCANCEL);
    view()->PlotActiveChannel();
    EXPECT_EQ(script.opened(COverlaySettingsDlg::IDD), 1);
    // The question names the window's setup the curve is about to join.
    ASSERT_FALSE(view()->GetViewName().IsEmpty());
    EXPECT_EQ(title.str(), "Adding new curve(s) to " + view()->GetViewName().str());
    EXPECT_EQ(view()->Plots().GetPlot(0)->CountCurves(), curves);

    // OK there draws the routing (all three channels) again.
    script.on(COverlaySettingsDlg::IDD).press(IDOK);
    view()->PlotActiveChannel();
    EXPECT_EQ(script.opened(COverlaySettingsDlg::IDD), 2);
    EXPECT_EQ(view()->Plots().GetPlot(0)->CountCurves(), 3);
    EXPECT_GE(view()->FindActiveCurve(), 0);

    // Drawn again, the curve is already there: no question.
    view()->PlotActiveChannel();
    EXPECT_EQ(script.opened(COverlaySettingsDlg::IDD), 2);
    EXPECT_EQ(view()->Plots().GetPlot(0)->CountCurves(), 3);
    expectNoProblems();
}

// Export Data of a long impulse response with the shipped setup's options wrote two significant
// digits ("0.021", "21 7.8"), so neighbouring times merged, and its length question named the
// curve by an internal id ("C0NormalMain0_5DE3E7A5..."). Each row now reads back as the plotted
// point within half a unit of the seventh significant digit (the precision of the samples), and
// the question names the curve as its legend does.
TEST_F(OverlayExportDialogsTest, ExportDataKeepsThePrecisionOfThePlottedPointsAndNamesTheCurve)
{
    constexpr int kSamples = 40000;   // more points than the export asks about
    dir = std::filesystem::temp_directory_path() / ("tavelo-export-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    file = (dir / "decay.wav").string();
    writeDecayingTone(file, kSamples);
    RegisterPlotDialogRunners();
    realDocument = true;
    ASSERT_TRUE(start({file.c_str()}));
    ASSERT_NE(view(), nullptr);
    view()->PlotTypeSettings().m_nPlotCountChoice = 0;
    view()->PlotTypeSettings().SetPlotType(0, 0);   // the impulse response
    view()->ApplyPlotLayout();
    ASSERT_TRUE(view()->RefreshAllPlots(false));
    CPlot* plot = view()->Plots().GetPlot(0);
    const int curve = plot->FindCurveIndex(view()->GetActivePlotChannel());
    ASSERT_GE(curve, 0);
    const ChartSeries& series = *plot->Chart().Series(curve);
    ASSERT_EQ(series.Count(), kSamples);
    ASSERT_FALSE(series.title.IsEmpty());
    ASSERT_NE(series.title, series.name);

    using D = CSaveExportOptionsDlg;
    const std::string out = (dir / "decay.txt").string();
    FileDialogAnswer ok;
    ok.result = IDOK;
    ok.paths = {CString(out)};
    prompts.queueFile(ok);
    prompts.queue(IDOK);   // go on with the long curve
    CString digits;
    script.on(D::IDD).inspect([&](CDialog& d) { d.GetDlgItemText(D::IDC_DIGITS, digits); });
    ASSERT_TRUE(frame()->ExecuteCommand(kExportDataCommand));
    expectNoProblems();
    EXPECT_EQ(digits, "7") << "the digits the dialog offers a new user";
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text, "The curve " + series.title + " has a length of 40000 points. This may make "
                                                                      "copying of data very slow, click CANCEL to "
                                                                      "cancel the operation.");

    std::ifstream in(out);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, "x-axis\t" + series.title.Left(30).str());
    auto near7 = [](double read, double plotted) {
        return std::fabs(read - plotted) <= 5e-7 * std::fabs(plotted) + 1e-300;
    };
    int row = 0;
    int wrong = 0;
    while (std::getline(in, line)) {
        ASSERT_LT(row, series.Count()) << "more rows than points: " << line;
        const size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        const double x = std::strtod(line.c_str(), nullptr);
        const double y = std::strtod(line.c_str() + tab + 1, nullptr);
        if (!near7(x, series.XValue(row)) || !near7(y, series.YValue(row))) {
            if (++wrong <= 3)
                ADD_FAILURE() << "row " << row << " \"" << line << "\" for the point " << series.XValue(row) << ", "
                              << series.YValue(row);
        }
        ++row;
    }
    EXPECT_EQ(row, series.Count()) << "every point has its own row";
    EXPECT_EQ(wrong, 0);
}

// "Adding new curve(s)" with its "More" part closed shows no label of a combo it hides: the axis
// labels go and come back with their combos, each standing to the left of its own on one row.
TEST_F(OverlayExportDialogsTest, AxisLabelsGoWithTheirCombosInTheMorePart)
{
    ASSERT_TRUE(startOnFile());
    ProfileStore::instance().WriteProfileInt("Tavelo", "ShowMoreAddCurve", 0);
    using D = COverlaySettingsDlg;
    struct Seen {
        bool labelShown[2] = {true, true};
        bool comboShown[2] = {true, true};
        QRect label[2], combo[2];
    };
    auto look = [](Seen& seen) {
        return [&seen](CDialog& d) {
            const int labels[] = {D::IDC_HORIZONTAL_AXIS_LABEL, D::IDC_VERTICAL_AXIS_LABEL};
            const int combos[] = {D::IDC_HORIZONTAL_AXIS, D::IDC_VERTICAL_AXIS};
            for (int i = 0; i < 2; ++i) {
                CWnd* label = d.GetDlgItem(labels[i]);
                CWnd* combo = d.GetDlgItem(combos[i]);
                ASSERT_NE(label, nullptr);
                ASSERT_NE(combo, nullptr);
                seen.labelShown[i] = label->IsWindowVisible();
                seen.comboShown[i] = combo->IsWindowVisible();
                seen.label[i] = QRect(label->m_hWnd->mapTo(d.m_hWnd, QPoint(0, 0)), label->m_hWnd->size());
                seen.combo[i] = QRect(combo->m_hWnd->mapTo(d.m_hWnd, QPoint(0, 0)), combo->m_hWnd->size());
            }
        };
    };
    Seen closed, opened;
    std::string texts[2];
    script.on(D::IDD)
        .inspect(shot("overlay_settings_less"))
        .inspect(look(closed))
        .press(D::IDC_MORE)
        .inspect(shot("overlay_settings_more"))
        .inspect(look(opened))
        .inspect([&](CDialog& d) {
            texts[0] = d.GetDlgItem(D::IDC_HORIZONTAL_AXIS_LABEL)->GetWindowText().str();
            texts[1] = d.GetDlgItem(D::IDC_VERTICAL_AXIS_LABEL)->GetWindowText().str();
        })
        .press(IDCANCEL);
    ASSERT_TRUE(frame()->ExecuteCommand(kOverlayCommand));
    expectNoProblems();
    EXPECT_EQ(texts[0], "Horizontal axis:");
    EXPECT_EQ(texts[1], "Vertical axis:");
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(texts[i]);
        EXPECT_FALSE(closed.comboShown[i]);
        EXPECT_FALSE(closed.labelShown[i]) << "a label stands alone while its combo is hidden";
        EXPECT_TRUE(opened.comboShown[i]);
        EXPECT_TRUE(opened.labelShown[i]);
        // Beside its combo: to its left, on the same row.
        EXPECT_LE(opened.label[i].right(), opened.combo[i].left());
        EXPECT_LT(opened.label[i].top(), opened.combo[i].bottom());
        EXPECT_GT(opened.label[i].bottom(), opened.combo[i].top());
    }
    // The vertical axis' pair follows the horizontal one's on that row.
    EXPECT_LE(opened.combo[0].right(), opened.label[1].left());
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
