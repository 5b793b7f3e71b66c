// The waterfall, harmonic distortion, parameter plot, guidelines and advanced layout settings as
// a user reaches them in the program: a three-channel file (1024 samples at 48 kHz) opened at
// start, each dialog opened by its menu command through the main frame, and what its OK leaves in
// the window's records, its plots and its post-processing setup.
#include <fstream>
#include <sstream>

#include "LoopbackFixture.h"
#include "app/PlotDialogRunners.h"
#include "chart/ChartFile.h"
#include "chart/ChartModel.h"
#include "charts/CPlot.h"
#include "framework/AfxFrameResources.h"
#include "core/ui/CInputBoxDlg.h"
#include "plot/ShortWindowResponse.h"
#include "plotsettings/CAdvancedLayoutSettingsDlg.h"
#include "plotsettings/CGuidelinesSettingsDlg.h"
#include "plotsettings/CHarmonicDistortionSettingsDlg.h"
#include "plotsettings/CParameterPlotSettingsDlg.h"
#include "plotsettings/CWaterfallSettingsDlg.h"
#include "view/PlotDialogRegistry.h"

namespace {
namespace TAVELO_UNITY_ID {

bool inMenu(unsigned id)
{
    for (int menu : {129, 130, 131})
        if (const auto* m = AfxFindMenu(menu)) {
            const std::vector<unsigned> ids = AfxMenuCommandIds(*m);
            if (std::find(ids.begin(), ids.end(), id) != ids.end())
                return true;
        }
    return false;
}

std::string readAll(const CString& path)
{
    std::ifstream in(path.str(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class LayoutSettingsCommandsTest : public LoopbackShellTest {
protected:
    void TearDown() override
    {
        LoopbackShellTest::TearDown();
        for (int id : {int(CWaterfallSettingsDlg::IDD), int(CHarmonicDistortionSettingsDlg::IDD), int(CParameterPlotSettingsDlg::IDD),
                       int(CGuidelinesSettingsDlg::IDD), int(CAdvancedLayoutSettingsDlg::IDD),
                       int(PlotDialogRegistry::kPlotTypeRouting)})
            PlotDialogRegistry::Register(id, nullptr);
        std::filesystem::remove(file);
    }

    bool startOnFile()
    {
        file = std::filesystem::temp_directory_path().string() + "/tavelo-layout-" + std::to_string(::getpid()) + ".wav";
        std::filesystem::copy_file(TAVELO_TEST_DATA "/view/impulses3.wav", file,
                                   std::filesystem::copy_options::overwrite_existing);
        RegisterPlotDialogRunners();
        InstallShortWindowResponseHook();
        return start({file.c_str()}) && view() && document() && document()->GetCurrentMeasurement();
    }

    void expectNoProblems()
    {
        for (const CString& p : script.problems())
            ADD_FAILURE() << p.str();
        for (const MessageBoxRequest& r : prompts.asked())
            ADD_FAILURE() << "asked: " << r.text.str();
    }

    std::string file;
};

TEST_F(LayoutSettingsCommandsTest, EachDialogOpensFromItsMenuCommandAndOkReachesTheWindow)
{
    ASSERT_TRUE(startOnFile());
    using W = CWaterfallSettingsDlg;
    using H = CHarmonicDistortionSettingsDlg;
    using P = CParameterPlotSettingsDlg;
    using A = CAdvancedLayoutSettingsDlg;

    // Waterfall: the read-out uses the file's 48 kHz; CSD with 25 cycles is kept.
    CString fftMs;
    script.on(W::IDD)
        .inspect([&](CDialog& d) { d.GetDlgItemText(W::IDC_FFT_MS, fftMs); })
        .select(W::IDC_MODE, 1)
        .set(W::IDC_SLICES, "25")
        .press(IDOK);
    // Harmonic distortion: all orders, and the weight of order 2 typed into the input box.
    view()->m_settings.freqResponse.distortionType = 1;
    script.on(H::IDD).press(H::IDC_SELECT_ALL).check(H::IDC_USE_WEIGHTS).select(H::IDC_WEIGHTS, 0).press(IDOK);
    script.on(484).set(1565, "150").press(IDOK);
    // Parameter plot: polarity.
    script.on(P::IDD).select(P::IDC_TYPE, 12).press(IDOK);
    // Advanced layout: every 5th point of any curve.
    script.on(A::IDD).check(A::IDC_THIN_OUT).set(A::IDC_SEPARATION, "5").set(A::IDC_SPEED_LIMIT, "0").press(IDOK);

    for (unsigned command : {32866u, 33150u, 32994u, 32828u}) {
        EXPECT_TRUE(inMenu(command)) << command;
        ASSERT_TRUE(frame()->IsCommandEnabled(command)) << command;
        ASSERT_TRUE(frame()->ExecuteCommand(command)) << command;
    }
    expectNoProblems();
    for (int id : {int(W::IDD), int(H::IDD), int(P::IDD), int(A::IDD), 484})
        EXPECT_EQ(script.opened(id), 1) << id;

    EXPECT_EQ(fftMs, "21.33");
    const PlotViewSettings& s = view()->m_settings;
    EXPECT_EQ(s.waterfall.mode, 1);
    EXPECT_EQ(s.waterfall.cyclesCSD, 25);
    int selected = 0;
    for (int n = 2; n <= 49; ++n)
        selected += s.harmonics.orderSelected[n] ? 1 : 0;
    EXPECT_EQ(selected, 48);
    EXPECT_EQ(s.harmonics.weight[2], 100) << "150 is held to 100";
    EXPECT_TRUE(s.harmonics.useWeights);
    EXPECT_EQ(s.parameterPlot.type, 12);
    EXPECT_TRUE(s.layout.plotOnlyEach);
    EXPECT_EQ(s.layout.plotEachStep, 5);
    EXPECT_EQ(s.layout.plotEachThreshold, 0);

    // The window's setup carries them.
    view()->SaveTempSetup("tmp_layout");
    const std::string tvq = readAll(view()->GetTempSetupPath("tmp_layout"));
    EXPECT_NE(tvq.find("[Waterfall_nMode]\t1\n"), std::string::npos);
    EXPECT_NE(tvq.find("[Waterfall_nCyclesCSD]\t25\n"), std::string::npos);
    EXPECT_NE(tvq.find("[LevelsPlotType_nType]\t12\n"), std::string::npos);
    EXPECT_NE(tvq.find("[PlotOpt_PlotSeparation]\t5\n"), std::string::npos);
    EXPECT_NE(tvq.find("[PlotOpt_IncPlotSpeedLimit]\t0\n"), std::string::npos);
    std::string orders = "[SweepDistortion_Orders]\t0\t0\t";
    for (int n = 2; n <= 49; ++n)
        orders += "1\t";
    EXPECT_NE(tvq.find(orders + "\n"), std::string::npos);
    EXPECT_NE(tvq.find("[SweepDistortion_UseWeights]\t1\n"), std::string::npos);
}

TEST_F(LayoutSettingsCommandsTest, GuidelinesOpenFromTheWindowAndARefusedRangeChangesNothing)
{
    ASSERT_TRUE(startOnFile());
    using G = CGuidelinesSettingsDlg;
    const GuidelinesSettings before = view()->m_settings.guidelines;
    script.on(G::IDD).set(G::IDC_FREQ_MIN, "20000").set(G::IDC_FREQ_MAX, "20000").press(IDOK).press(IDCANCEL);
    view()->EditGuidelines();
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text, "The minimum frequency must be less than the maximum frequency.");
    EXPECT_TRUE(view()->m_settings.guidelines == before);

    script.on(G::IDD).set(G::IDC_FREQ_MIN, "100").select(G::kWidthIds[2], 1).press(IDOK);
    view()->EditGuidelines();
    EXPECT_EQ(view()->m_settings.guidelines.freqMin, 100.0);
    EXPECT_EQ(view()->m_settings.guidelines.lineWidth[2], 1);
    view()->SaveTempSetup("tmp_guides");
    const std::string tvq = readAll(view()->GetTempSetupPath("tmp_guides"));
    EXPECT_NE(tvq.find("[GuideLinesOpt_ColAvg]\t16730184\n"), std::string::npos);
    EXPECT_NE(tvq.find("[GuideLinesOpt_LineWidth2]\t1\n"), std::string::npos);
}

// Storing the active plot's chart file from the advanced layout settings: "Save As" under a name
// typed into the input box, then OK to the question whether the curves go. The file holds the
// look without series, the window keeps its curves and the plot type takes the name. A file that
// cannot be made gives the message, and the window and the chosen file stay as they were.
TEST_F(LayoutSettingsCommandsTest, SaveAsStoresTheChartWithoutCurvesAndTheWindowKeepsThem)
{
    ASSERT_TRUE(startOnFile());
    using A = CAdvancedLayoutSettingsDlg;
    CPlot* plot = view()->Plots().GetActivePlot();
    ASSERT_NE(plot, nullptr);
    const int curves = plot->CountCurves();
    ASSERT_GE(curves, 1);
    const int type = view()->GetPlotType(view()->GetActivePlotIndex());
    const CString folder =
        view()->SetupsFolder() + "Chart/" + view()->AdvancedLayoutPlotInfo(type)->m_strSetupsName + "/";

    script.on(A::IDD).press(A::IDC_SAVE_AS).press(IDOK);
    script.on(CInputBoxDlg::IDD).set(CInputBoxDlg::IDC_VALUE, "L1").press(IDOK);
    prompts.queue(IDOK);
    // The type now names another chart file: the window asks before loading it, and No keeps
    // the plot as it is.
    prompts.queue(IDNO);
    ASSERT_TRUE(frame()->ExecuteCommand(32828u));
    for (const CString& p : script.problems())
        ADD_FAILURE() << p.str();
    ASSERT_EQ(prompts.asked().size(), 2u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text, "Do you want to delete the curves (series)?");
    EXPECT_EQ(prompts.asked()[1].text.Left(49), "All curves that have been plotted will be erased\n");
    EXPECT_EQ(plot->CountCurves(), curves);
    ChartModel stored;
    ASSERT_TRUE(ChartFile::Load(stored, (folder + "L1.tee").str()));
    EXPECT_EQ(stored.SeriesCount(), 0);
    EXPECT_EQ(view()->AdvancedLayoutPlotInfo(type)->GetSelectedFile(), "L1");

    // A target that cannot be written (a folder stands where the file would go).
    std::filesystem::create_directories((folder + "L2.tee").str());
    script.on(A::IDD).press(A::IDC_SAVE_AS).press(IDOK);
    script.on(CInputBoxDlg::IDD).set(CInputBoxDlg::IDC_VALUE, "L2").press(IDOK);
    prompts.queue(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(32828u));
    ASSERT_EQ(prompts.asked().size(), 4u) << prompts.askedTexts();
    EXPECT_NE(prompts.asked()[3].text.Find("could not be written"), -1) << prompts.asked()[3].text.str();
    EXPECT_EQ(plot->CountCurves(), curves);
    EXPECT_EQ(view()->AdvancedLayoutPlotInfo(type)->GetSelectedFile(), "L1");
    std::filesystem::remove_all(folder.str());
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
