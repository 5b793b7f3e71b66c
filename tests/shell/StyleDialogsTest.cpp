// The curve style, refresh, erase, plot-text and copy-plot options dialogs as a user reaches them
// in the program: their menu commands in a window showing a three-channel file (impulses at
// samples 100, 110 and 120, 48 kHz).
#include <QScreen>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "FileBytes.h"
#include "LoopbackFixture.h"
#include "framework/CComboBox.h"
#include "app/PlotDialogRunners.h"
#include "charts/CPlot.h"
#include "plotsettings/CCopyActivePlotOptionsDlg.h"
#include "plotsettings/CCopyDataOptionsDlg.h"
#include "shell/CMainFrame.h"
#include "setups/CSetupDlg.h"
#include "plotsettings/CCurveStylesDlg.h"
#include "plotsettings/CEraseCurvesDlg.h"
#include "plotsettings/CManualRefreshDlg.h"
#include "plotsettings/CRefreshCurvesDlg.h"
#include "plotsettings/CRefreshTextDlg.h"
#include "plotsettings/CStatisticsStylesDlg.h"
#include "view/PostProcSetupFile.h"

namespace {
namespace TAVELO_UNITY_ID {

class StyleDialogsTest : public LoopbackShellTest {
protected:
    bool startOnFile()
    {
        file = std::filesystem::temp_directory_path().string() + "/tavelo-styles-" + std::to_string(::getpid()) + ".wav";
        std::filesystem::copy_file(TAVELO_TEST_DATA "/view/impulses3.wav", file,
                                   std::filesystem::copy_options::overwrite_existing);
        RegisterPlotDialogRunners();
        realDocument = true;
        return start({file.c_str()}) && view() && view()->Plots().GetPlot(0) &&
               view()->Plots().GetPlot(0)->CountCurves() == 3;
    }
    void expectNoProblems()
    {
        for (const CString& p : script.problems())
            ADD_FAILURE() << p.str();
    }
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

constexpr unsigned kCurveStylesCommand = 32885, kRefreshCommand = 33146, kEraseCommand = 32961,
                   kTextCommand = 33049, kCopyPlotOptionsCommand = 33275;

// Row 0 "2 (Dot)", row 1 orange, styles repeating after two rows: new curves take rows 1, 2, 1
// and the window's setup carries the rows.
TEST_F(StyleDialogsTest, CurveStylesFromTheMenuReachTheNextCurvesAndTheSetup)
{
    ASSERT_TRUE(startOnFile());
    // Plots draw again by themselves, all their curves, when their settings change.
    view()->m_bAutoRefresh = true;
    view()->m_bRefreshAll = true;
    const int orange = 16744448;   // 0x00FF8000
    ColorDialogAnswer colour;
    colour.result = IDOK;
    colour.color = static_cast<unsigned>(orange);
    // The user leaves the chooser's custom colours (the dialog's rows) as they were.
    for (size_t i = 0; i < colour.customColors.size(); ++i)
        colour.customColors[i] = static_cast<unsigned>(view()->m_curveStyleTable[i].color);
    const int firstColour = view()->m_curveStyleTable[0].color;
    prompts.queueColor(colour);
    using D = CCurveStylesDlg;
    script.on(D::IDD)
        .select(D::kComboIds[0], 7)
        .press(D::kButtonIds[1])
        .select(D::IDC_REPEAT, 1)
        .inspect(shot("curve_styles"))
        .press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(kCurveStylesCommand));
    expectNoProblems();
    ASSERT_EQ(script.opened(D::IDD), 1);

    EXPECT_EQ(view()->m_curveStyleTable[0].width, 2);
    EXPECT_EQ(view()->m_curveStyleTable[0].style, 2);
    EXPECT_EQ(view()->m_curveStyleTable[0].color, firstColour);
    // The next curves of a cleared plot take rows 1, 2, 1: orange second, repeating after two.
    view()->SetSlotCounter(0, 1);
    const CurveStyle a = view()->GetSlotStyle(0), b = view()->GetSlotStyle(0), c = view()->GetSlotStyle(0);
    EXPECT_EQ(a.width, 2);
    EXPECT_EQ(a.style, 2);
    EXPECT_EQ(b.color, orange);
    EXPECT_EQ(c, a);

    std::ostringstream os;
    PostProcSetupFile setup(&view()->m_settings);
    ASSERT_TRUE(setup.WriteTo(os));
    const std::string text = os.str();
    EXPECT_NE(text.find("[PlotStyle_LineStyle1]\t7\n"), std::string::npos);
    EXPECT_NE(text.find("[PlotStyle_WrapIndex]\t1\n"), std::string::npos);
    EXPECT_NE(text.find("[PlotStyle_Color1]\t16744448\n"), std::string::npos);
}

// "Apply color changes to all windows" off: the second window keeps its own styles.
TEST_F(StyleDialogsTest, StylesStayInTheirWindowWhenNotAppliedToAll)
{
    ASSERT_TRUE(startOnFile());
    CPlotWindowView* first = view();
    const CurveStyle before = first->m_curveStyleTable[0];
    script.on(CSetupDlg::IDD).press(IDCANCEL);   // the new window keeps the first one's setup
    ASSERT_TRUE(frame()->ExecuteCommand(57600));   // a second window on the document
    CPlotWindowView* second = view();
    ASSERT_NE(second, first);
    using D = CCurveStylesDlg;
    script.on(D::IDD).select(D::kComboIds[0], 24).check(D::IDC_APPLY_TO_ALL, 0).press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(kCurveStylesCommand));
    expectNoProblems();
    EXPECT_EQ(second->m_curveStyleTable[0].width, 5);
    EXPECT_EQ(first->m_curveStyleTable[0], before);

    script.on(D::IDD).select(D::kComboIds[0], 9).check(D::IDC_APPLY_TO_ALL, 1).press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(kCurveStylesCommand));
    expectNoProblems();
    EXPECT_EQ(first->m_curveStyleTable[0].width, 2);   // widths and colours go over
    EXPECT_EQ(first->m_curveStyleTable[0].style, before.style);
}

// Refresh, erase, plot text and copy-plot options open from their commands and the window takes
// what was chosen.
TEST_F(StyleDialogsTest, RefreshEraseTextAndCopyOptionsOpenFromTheirCommands)
{
    ASSERT_TRUE(startOnFile());
    script.on(CManualRefreshDlg::IDD).select(CManualRefreshDlg::IDC_CURVES, 1).inspect(shot("manual_refresh")).press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(kRefreshCommand));
    EXPECT_EQ(view()->m_manualRefresh.which, 1);
    EXPECT_EQ(view()->Plots().GetPlot(0)->CountCurves(), 3);

    script.on(CRefreshTextDlg::IDD).check(CRefreshTextDlg::IDC_MEASUREMENT_NAME).set(CRefreshTextDlg::IDC_INITIAL_NAME, "Mic").inspect(shot("refresh_text")).press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(kTextCommand));
    EXPECT_TRUE(view()->m_refreshText.measurementName);
    EXPECT_EQ(frame()->GetInitialCurveTitle(), "Mic") << "the name new measurements get";

    script.on(CCopyActivePlotOptionsDlg::IDD)
        .select(CCopyActivePlotOptionsDlg::IDC_SIZE_MODE, 1)
        .set(CCopyActivePlotOptionsDlg::IDC_WIDTH, "640")
        .set(CCopyActivePlotOptionsDlg::IDC_HEIGHT, "480")
        .inspect(shot("copy_plot_options"))
        .press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(kCopyPlotOptionsCommand));
    EXPECT_FALSE(view()->m_copyOptions.useDisplayedSize);
    EXPECT_EQ(view()->m_copyOptions.width, 640);
    EXPECT_EQ(view()->m_copyOptions.height, 480);

    view()->m_bAutoRefresh = false;
    CString caption;
    script.on(CRefreshCurvesDlg::IDD)
        .inspect([&](CDialog& d) { caption = CString(d.m_hWnd->windowTitle().toStdString()); })
        .check(CRefreshCurvesDlg::IDC_AUTO_REFRESH, 1)
        .select(CRefreshCurvesDlg::IDC_SCOPE, 1)
        .inspect(shot("refresh_curves"))
        .press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(33079));
    EXPECT_EQ(caption, "Refreshing of Curve(s) in Plot");
    EXPECT_TRUE(view()->m_bAutoRefresh);
    EXPECT_TRUE(view()->m_bRefreshAll);

    script.on(CEraseCurvesDlg::IDD).inspect(shot("erase_curves")).press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(kEraseCommand));
    expectNoProblems();
    EXPECT_EQ(script.opened(CEraseCurvesDlg::IDD), 1);
    EXPECT_EQ(view()->Plots().GetPlot(0)->Chart().SeriesCount(), 0);
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
}

// "Copy Data Options..." changes the main frame's export options on OK only; its dialog has no
// "Copy" button there.
TEST_F(StyleDialogsTest, CopyDataOptionsReachTheMainFrameOnOkOnly)
{
    ASSERT_TRUE(startOnFile());
    ASSERT_TRUE(frame()->GetExportOptions().includeHeader);
    using D = CCopyDataOptionsDlg;
    bool copyShown = true;
    script.on(D::IDD)
        .check(D::IDC_INCLUDE_HEADER, 0)
        .inspect([&](CDialog& d) { copyShown = d.GetDlgItem(D::IDC_COPY)->IsWindowVisible(); })
        .inspect(shot("copy_data_options"))
        .press(IDCANCEL);
    ASSERT_TRUE(frame()->ExecuteCommand(33170));
    EXPECT_FALSE(copyShown);
    EXPECT_TRUE(frame()->GetExportOptions().includeHeader);

    script.on(D::IDD).check(D::IDC_INCLUDE_HEADER, 0).check(D::IDC_MULTIPLE_X, 1).press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(33170));
    expectNoProblems();
    EXPECT_EQ(script.opened(D::IDD), 2);
    const CDataExportOptions options = frame()->GetExportOptions();
    EXPECT_FALSE(options.includeHeader);
    EXPECT_TRUE(options.multipleXAxis);
    EXPECT_FALSE(options.mergeWindows);
}

// "Statistics..." of the curve styles dialog opens the statistics styles; their OK stands even
// when the curve styles are then cancelled.
TEST_F(StyleDialogsTest, StatisticsStylesOpenFromTheCurveStylesDialog)
{
    ASSERT_TRUE(startOnFile());
    bool statisticsEnabled = false;
    script.on(CCurveStylesDlg::IDD)
        .inspect([&](CDialog& d) { statisticsEnabled = d.GetDlgItem(CCurveStylesDlg::IDC_STATISTICS)->IsWindowEnabled(); })
        .press(CCurveStylesDlg::IDC_STATISTICS)
        .press(IDCANCEL);
    script.on(CStatisticsStylesDlg::IDD)
        .select(CStatisticsStylesDlg::IDC_WIDTH_AUTO, 3)
        .select(CStatisticsStylesDlg::IDC_STYLE_LOWER, 2)
        .inspect(shot("statistics_styles"))
        .press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(kCurveStylesCommand));
    expectNoProblems();
    EXPECT_TRUE(statisticsEnabled);
    EXPECT_EQ(script.opened(CStatisticsStylesDlg::IDD), 1);
    EXPECT_EQ(view()->m_settings.statisticsStyles.widths[0], 3);
    EXPECT_EQ(view()->m_settings.statisticsStyles.styles[2], 2);
}

// What the text, copy-plot, statistics and erase dialogs chose travels with the window's setup
// and comes back when the setup is applied; the footer then names the measurement.
TEST_F(StyleDialogsTest, DialogChoicesTravelWithTheWindowsSetup)
{
    ASSERT_TRUE(startOnFile());
    script.on(CRefreshTextDlg::IDD)
        .check(CRefreshTextDlg::IDC_UNITS, 0)
        .check(CRefreshTextDlg::IDC_FILE_EXTENSION, 1)
        .check(CRefreshTextDlg::IDC_MEASUREMENT_NAME, 1)
        .press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(kTextCommand));
    script.on(CCopyActivePlotOptionsDlg::IDD)
        .select(CCopyActivePlotOptionsDlg::IDC_SIZE_MODE, 1)
        .set(CCopyActivePlotOptionsDlg::IDC_WIDTH, "640")
        .set(CCopyActivePlotOptionsDlg::IDC_HEIGHT, "480")
        .press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(kCopyPlotOptionsCommand));
    script.on(CCurveStylesDlg::IDD).press(CCurveStylesDlg::IDC_STATISTICS).press(IDCANCEL);
    script.on(CStatisticsStylesDlg::IDD)
        .select(CStatisticsStylesDlg::IDC_WIDTH_AUTO, 3)
        .check(CStatisticsStylesDlg::IDC_SHOW_VALUES, 1)
        .press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(kCurveStylesCommand));
    // A manual refresh draws the curves anew with the texts chosen.
    script.on(CManualRefreshDlg::IDD).select(CManualRefreshDlg::IDC_CURVES, 1).press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(kRefreshCommand));
    expectNoProblems();
    const ChartTextBlock* footer = view()->Plots().GetPlot(0)->Chart().TextBlock(10);
    ASSERT_NE(footer, nullptr);
    ASSERT_FALSE(footer->lines.empty());
    EXPECT_EQ(footer->lines[0].Left(6), "Name: ") << footer->lines[0].str();

    view()->SaveTempSetup("tmp_dialogs");
    const CString path = view()->GetTempSetupPath("tmp_dialogs");
    std::ifstream in(path.str(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string tvq = ss.str();
    for (const char* line : {"[PlotOpt_AddName]\t1\n", "[LayoutText_AddAxisLabels]\t0\n",
                             "[TextRefreshing_ExtInCurveName]\t1\n", "[Statistics_LineWidth_AutoStat]\t3\n",
                             "[Statistics_DisplayNumVal]\t1\n", "[CopyOptions_UseDefault]\t0\n",
                             "[CopyOptions_Width]\t640\n", "[CopyOptions_Height]\t480\n"})
        EXPECT_NE(tvq.find(line), std::string::npos) << line;

    // Back to the dialogs' defaults, then the setup applied again.
    PlotViewSettings& s = view()->m_settings;
    s.textRefresh = TextRefreshSettings();
    s.copyPlot = CopyPlotOptions();
    s.statisticsStyles = StatisticsStyles();
    ASSERT_TRUE(view()->ExecutePostProcSetup(path, true));
    EXPECT_TRUE(s.textRefresh.measurementName);
    EXPECT_FALSE(s.textRefresh.units);
    EXPECT_TRUE(s.textRefresh.fileExtensionInNames);
    EXPECT_EQ(s.copyPlot.width, 640);
    EXPECT_FALSE(s.copyPlot.useDisplayedSize);
    EXPECT_EQ(s.statisticsStyles.widths[0], 3);
    EXPECT_TRUE(s.statisticsStyles.showValues);

    // The erase question's memory choice goes into the setup too (it starts checked).
    ASSERT_TRUE(s.eraseCurves.clearMemory);
    script.on(CEraseCurvesDlg::IDD).check(CEraseCurvesDlg::IDC_CLEAR_MEMORY, 0).press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(kEraseCommand));
    EXPECT_FALSE(s.eraseCurves.clearMemory);
    view()->SaveTempSetup("tmp_dialogs");
    std::ifstream again(path.str(), std::ios::binary);
    std::stringstream ss2;
    ss2 << again.rdbuf();
    EXPECT_NE(ss2.str().find("[PlotErase_ClearMemory]\t0\n"), std::string::npos);
}

// A fresh window asks to erase the invisible curves of all its plots and to clear the memory.
// With a curve hidden the user picks "all visible" and keeps the memory; once every curve is
// shown the dialog forces "all" for this one erase, and the window keeps the user's choice for
// the next time and in its setup.
TEST_F(StyleDialogsTest, EraseCurvesStartsFromItsDefaultsAndKeepsTheChoiceWhenAllIsForced)
{
    ASSERT_TRUE(startOnFile());
    using D = CEraseCurvesDlg;
    struct Shown {
        int scope = -1, scopeItems = 0, which = -1, clear = -1;
        bool whichEnabled = false;
    };
    const auto look = [](Shown& shown) {
        return [&shown](CDialog& d) {
            auto* scope = static_cast<CComboBox*>(d.GetDlgItem(D::IDC_SCOPE));
            auto* which = static_cast<CComboBox*>(d.GetDlgItem(D::IDC_WHICH));
            shown.scope = scope->GetCurSel();
            shown.scopeItems = scope->GetCount();
            shown.which = which->GetCurSel();
            shown.whichEnabled = which->IsWindowEnabled();
            shown.clear = static_cast<int>(d.IsDlgButtonChecked(D::IDC_CLEAR_MEMORY));
        };
    };
    ChartModel& chart = view()->Plots().GetPlot(0)->Chart();
    chart.Series(2)->active = false;   // unchecked in the legend
    Shown fresh;
    script.on(D::IDD).inspect(look(fresh)).inspect(shot("erase_curves_fresh")).select(D::IDC_WHICH, 1).check(D::IDC_CLEAR_MEMORY, 0).press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(kEraseCommand));
    expectNoProblems();
    EXPECT_EQ(fresh.scopeItems, 3);
    EXPECT_EQ(fresh.scope, 1) << "all plots in active window?";
    EXPECT_EQ(fresh.which, 0) << "all invisible";
    EXPECT_TRUE(fresh.whichEnabled);
    EXPECT_EQ(fresh.clear, 1);
    EXPECT_EQ(view()->Plots().GetPlot(0)->CountCurves(), 1) << "the hidden curve stays";
    EXPECT_EQ(view()->m_erase.which, 1);
    EXPECT_FALSE(view()->m_erase.clearMemory);

    chart.Series(0)->active = true;
    Shown forced;
    script.on(D::IDD).inspect(look(forced)).press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(kEraseCommand));
    expectNoProblems();
    EXPECT_EQ(forced.which, 2) << "all";
    EXPECT_FALSE(forced.whichEnabled);
    EXPECT_EQ(chart.SeriesCount(), 0);
    EXPECT_EQ(view()->m_erase.which, 1) << "the stored choice survives the forced one";
    EXPECT_EQ(view()->m_erase.scope, 1);

    view()->SaveTempSetup("tmp_erase");
    const std::string tvq = readAll(view()->GetTempSetupPath("tmp_erase").str());
    EXPECT_NE(tvq.find("[PlotErase_AllCurves]\t1\n[PlotErase_ActivePlot]\t1\n"), std::string::npos);
    EXPECT_NE(tvq.find("[PlotErase_ClearMemory]\t0\n"), std::string::npos);
}

// Curve names show the measurement's file as the plot text dialog's legend options ask: without
// folder and extension at first, with both once the user checks them in the dialog its menu
// command opens; the window draws its curves again under the new names.
TEST_F(StyleDialogsTest, CurveNamesFollowTheFolderAndExtensionOptionsOfThePlotTextDialog)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tavelo-names-" + std::to_string(::getpid())) / "room";
    std::filesystem::create_directories(folder);
    file = (folder / "a.wav").string();
    std::filesystem::copy_file(TAVELO_TEST_DATA "/view/impulses3.wav", file,
                               std::filesystem::copy_options::overwrite_existing);
    RegisterPlotDialogRunners();
    realDocument = true;
    ASSERT_TRUE(start({file.c_str()}));
    ASSERT_NE(view(), nullptr);
    const ChartModel& chart = view()->Plots().GetPlot(0)->Chart();
    ASSERT_EQ(view()->Plots().GetPlot(0)->CountCurves(), 3);
    // The file's channels are kept one file each beside it: a_ch1.wav, a_ch2.wav, a_ch3.wav.
    EXPECT_EQ(chart.Series(0)->title, ".../a_ch1");
    EXPECT_EQ(chart.Series(1)->title, ".../a_ch2");

    view()->m_bAutoRefresh = true;
    view()->m_bRefreshAll = true;
    using T = CRefreshTextDlg;
    script.on(T::IDD).check(T::IDC_FOLDER, 1).check(T::IDC_FILE_EXTENSION, 1).press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(kTextCommand));
    expectNoProblems();
    EXPECT_TRUE(view()->m_refreshText.folderInNames);
    EXPECT_TRUE(view()->m_refreshText.fileExtensionInNames);
    ASSERT_EQ(view()->Plots().GetPlot(0)->CountCurves(), 3);
    EXPECT_EQ(chart.Series(0)->title, ".../room/a_ch1.wav");
    EXPECT_EQ(chart.Series(2)->title, ".../room/a_ch3.wav");
    if (const char* dir = std::getenv("TAVELO_SCREENSHOT_DIR")) {
        tavelo_test::letTheScreenDraw();
        QWidget* top = frame()->GetSafeHwnd();
        QPixmap picture = top->screen() ? top->screen()->grabWindow(0) : QPixmap();
        if (picture.isNull() || picture.size().isEmpty())
            picture = top->grab();
        EXPECT_TRUE(picture.save(QString::fromUtf8(dir) + "/curve_names_folder_extension.png"));
    }

    // The extension alone.
    script.on(T::IDD).check(T::IDC_FOLDER, 0).press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(kTextCommand));
    EXPECT_EQ(chart.Series(0)->title, ".../a_ch1.wav");
    std::filesystem::remove_all(folder.parent_path());
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
