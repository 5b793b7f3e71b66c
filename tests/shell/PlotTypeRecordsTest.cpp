// The record a plot window keeps for each plot type (chart file, curve type, emphasis of the routed
// curve, statistics) as a user changes it in the program: through the advanced layout, curve
// styles and overlay dialogs opened by their menu commands, drawn at once, stored with the
// window's post-processing setup and brought back into a fresh window from it.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "LoopbackFixture.h"
#include "app/PlotDialogRunners.h"
#include "chart/ChartModel.h"
#include "charts/CPlot.h"
#include "core/ui/CInputBoxDlg.h"
#include "plotsettings/CAdvancedLayoutSettingsDlg.h"
#include "plotsettings/CCurveStylesDlg.h"
#include "plotsettings/COverlaySettingsDlg.h"
#include "setups/CStorePostProcSetupDlg.h"

namespace {
namespace TAVELO_UNITY_ID {

class PlotTypeRecordsTest : public LoopbackShellTest {
protected:
    bool startOnFile()
    {
        dir = std::filesystem::temp_directory_path() / ("tavelo-records-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        file = (dir / "impulses3.wav").string();
        std::filesystem::copy_file(TAVELO_TEST_DATA "/view/impulses3.wav", file,
                                   std::filesystem::copy_options::overwrite_existing);
        RegisterPlotDialogRunners();
        return start({file.c_str()}) && view() && view()->Plots().GetPlot(0) &&
               view()->Plots().GetPlot(0)->CountCurves() == 3;
    }
    void TearDown() override
    {
        LoopbackShellTest::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    static std::string readAll(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::filesystem::path dir;
    std::string file;
};

// With TAVELO_SCREENSHOT_DIR set, the dialog is saved there as the user sees it.
std::function<void(CDialog&)> shot(const char* name)
{
    return [name](CDialog& dlg) {
        if (const char* dir = std::getenv("TAVELO_SCREENSHOT_DIR"))
            dlg.m_hWnd->grab().save(QString::fromUtf8(dir) + "/" + name + ".png");
    };
}

TEST_F(PlotTypeRecordsTest, ChangesThroughTheDialogsAreDrawnStoredAndComeBackInAFreshWindow)
{
    ASSERT_TRUE(startOnFile());
    CPlotWindowView* first = view();
    const int type = first->GetPlotType(0);
    ASSERT_TRUE(type >= 0 && type < CPlotInfo::kPlotTypes);
    ASSERT_EQ(*first->AdvancedLayoutPlotInfo(type), *CPlotInfo::Template(type));

    // Advanced layout (32828): the type's chart file stored under "Mine", the curves kept.
    using A = CAdvancedLayoutSettingsDlg;
    script.on(A::IDD).inspect(shot("advanced_layout_in_window")).press(A::IDC_SAVE_AS).press(IDOK);
    script.on(CInputBoxDlg::IDD).set(CInputBoxDlg::IDC_VALUE, "Mine").press(IDOK);
    prompts.queue(IDOK);
    prompts.queue(IDNO);   // the new chart file is not loaded over the curves
    ASSERT_TRUE(frame()->ExecuteCommand(32828u));
    // Curve styles (32885): "Fast Line" curves, the routed curve emphasised with width "6".
    using S = CCurveStylesDlg;
    script.on(S::IDD).select(S::IDC_CURVE_TYPE, 6).check(S::IDC_EMPHASISE, 1).select(S::IDC_EMPHASISE_WIDTH, 5).press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(32885u));
    // Opened again, the dialog shows the type's record.
    int shownType = -1, shownWidth = -1;
    bool shownEmphasis = false;
    script.on(S::IDD)
        .inspect([&](CDialog& d) {
            shownType = static_cast<CComboBox*>(d.GetDlgItem(S::IDC_CURVE_TYPE))->GetCurSel();
            shownWidth = static_cast<CComboBox*>(d.GetDlgItem(S::IDC_EMPHASISE_WIDTH))->GetCurSel();
            shownEmphasis = d.IsDlgButtonChecked(S::IDC_EMPHASISE) != 0;
        })
        .inspect(shot("curve_styles_type_record"))
        .press(IDCANCEL);
    ASSERT_TRUE(frame()->ExecuteCommand(32885u));
    EXPECT_EQ(shownType, 6);
    EXPECT_EQ(shownWidth, 5);
    EXPECT_TRUE(shownEmphasis);
    // Overlay settings (33036): statistics updated automatically, mean and spread (min/max).
    using O = COverlaySettingsDlg;
    script.on(O::IDD).press(O::IDC_MORE).check(O::IDC_STATISTICS_ON, 1).select(O::IDC_STATISTICS_TYPE, 2).press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(33036u));
    for (const CString& p : script.problems())
        ADD_FAILURE() << p.str();
    EXPECT_EQ(script.opened(A::IDD), 1);
    EXPECT_EQ(script.opened(S::IDD), 2);
    EXPECT_EQ(script.opened(O::IDD), 1);

    const CPlotInfo changed = *first->AdvancedLayoutPlotInfo(type);
    EXPECT_EQ(changed.GetSelectedFile(), "Mine");
    EXPECT_EQ(changed.GetSelectedSeries(), 6);
    EXPECT_EQ(changed.m_nEmphasizeSelectedCurve, 1);
    EXPECT_EQ(changed.m_nSelectedCurveWidth, 5);
    EXPECT_EQ(changed.m_nStatisticsUse, 1);
    EXPECT_EQ(changed.m_nStatisticsType, 2);
    // Drawn at once: the routed curve 6 pixels wide, the others not.
    auto mainSeries = [](CPlotWindowView* v, auto&& count) {
        const ChartModel& chart = v->Plots().GetPlot(0)->Chart();
        int n = 0;
        for (int i = 0; i < chart.SeriesCount(); ++i)
            if (chart.Series(i)->name.Find("Main") >= 0)
                n += count(*chart.Series(i)) ? 1 : 0;
        return n;
    };
    EXPECT_EQ(mainSeries(first, [](const ChartSeries& s) { return s.pen.width == 6; }), 1);
    EXPECT_EQ(mainSeries(first, [](const ChartSeries&) { return true; }), 3);

    // Window > Save Post-processing (33012): the type's lines follow the record.
    script.on(CStorePostProcSetupDlg::IDD).set(CStorePostProcSetupDlg::IDC_NAME, "Records").press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(33012u));
    const std::string tvq = readAll((CTaveloView::PostProcSetupsFolder() + "Records.tvq").str());
    const size_t ex = tvq.find("[PlotOpt_PlotTypesNo_Ex]\t11\n");
    ASSERT_NE(ex, std::string::npos);
    size_t at = ex;
    for (int t = 0; t <= type; ++t)
        at = tvq.find("[PlotInfoEx_PropertyCount]\t4\n", at + 1);
    ASSERT_NE(at, std::string::npos);
    const std::string lines = "[PlotInfoEx_PropertyCount]\t4\n[PlotInfoEx_EmphasizeSelectedCurve]\t1\n"
                              "[PlotInfoEx_SelectedCurveWidth]\t5\n[Statistics_Use]\t1\n[Statistics_Type]\t2\n";
    EXPECT_EQ(tvq.substr(at, lines.size()), lines);
    EXPECT_NE(tvq.find("[PlotInfo_SelectedFile]\tMine\n"), std::string::npos);

    // A second window on the document starts as a copy of the first; whatever it holds, loading
    // the stored setup gives it every record, and its new curves are drawn with them.
    ASSERT_TRUE(frame()->ExecuteCommand(57600));
    CPlotWindowView* fresh = view();
    ASSERT_NE(fresh, first);
    fresh->m_settings.layout.records = CPlotInfo::Templates();
    fresh->LoadPostProcessingSetup("Records", false, true);
    for (int t = 0; t < CPlotInfo::kPlotTypes; ++t)
        EXPECT_EQ(*fresh->AdvancedLayoutPlotInfo(t), *first->AdvancedLayoutPlotInfo(t)) << t;
    EXPECT_TRUE(fresh->m_settings.layout.IsStatisticsAutoUpdate(type));
    EXPECT_EQ(fresh->m_settings.layout.GetStatisticsType(type), 2);
    fresh->Plots().GetPlot(0)->ClearChart();
    fresh->SetActivePlot(0, false);
    fresh->PlotActiveChannel();
    EXPECT_GE(mainSeries(fresh, [](const ChartSeries&) { return true; }), 1);
    EXPECT_EQ(mainSeries(fresh, [](const ChartSeries& s) { return s.kind != ChartSeries::FastLine; }), 0);
    EXPECT_EQ(mainSeries(fresh, [](const ChartSeries& s) { return s.pen.width == 6; }), 1);
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
