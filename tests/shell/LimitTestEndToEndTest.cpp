// The limit test as a user reaches it: the plot type dialog's limit file, "Test Options" from its
// button, a frequency response of the opened file tested against it, the failed look on the
// chart, the tolerance reference written from the File menu and the same curve passing against
// it; and the export of the plot from the File menu.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "LoopbackFixture.h"
#include "app/PlotDialogRunners.h"
#include "chart/ui/ChartWidget.h"
#include "charts/CPlot.h"
#include "charts/CPlotTypeDlg.h"
#include "plot/ShortWindowResponse.h"
#include "plotsettings/CTestOptionsDlg.h"
#include "platform/StoredPath.h"
#include "view/PlotDialogRegistry.h"

namespace fs = std::filesystem;

namespace {
namespace TAVELO_UNITY_ID {

class LimitTestEndToEnd : public LoopbackShellTest {
protected:
    void TearDown() override
    {
        LoopbackShellTest::TearDown();
        PlotDialogRegistry::Register(PlotDialogRegistry::kPlotTypeRouting, nullptr);
    }
    // The program started on a three-channel file of impulses, plot 0 its frequency response.
    bool startOnResponse()
    {
        file = fs::temp_directory_path().string() + "/tavelo-limit-" + std::to_string(::getpid()) + ".wav";
        fs::copy_file(TAVELO_TEST_DATA "/view/impulses3.wav", file, fs::copy_options::overwrite_existing);
        RegisterPlotDialogRunners();
        InstallShortWindowResponseHook();
        if (!start({file.c_str()}) || !view())
            return false;
        using D = CPlotTypeDlg;
        script.on(D::IDD).select(D::IDC_PLOT_COUNT, 0).select(D::IDC_ROW_TYPE + 0, 4).press(IDOK);
        return frame()->ExecuteCommand(32845) && view()->GetPlotType(0) == 4;
    }
    CPlot& plot() { return *view()->Plots().GetPlot(0); }
    const ChartSeries* series(const char* name) { return plot().Chart().Series(plot().FindSeriesByName(name)); }
    fs::path limitFolder() const { return fs::path(StoredPath::SetupsRoot()) / "LimitCurves"; }
    void limitFile(const char* text)
    {
        fs::create_directories(limitFolder());
        std::ofstream(limitFolder() / "limit.txt") << text;
        view()->PlotTypeSettings().SetLimitTest(0, true, "limit.txt");
    }

    std::string file;
};

TEST_F(LimitTestEndToEnd, AFailedResponseShowsItAndPassesAgainstItsOwnTolerenceReference)
{
    ASSERT_TRUE(startOnResponse());
    // An upper limit far below any level of the response: every tested point fails.
    limitFile("Hz\tLower\tUpper\n100\t-2000\t-1000\n10000\t-2000\t-1000\n");
    using O = CTestOptionsDlg;
    script.on(O::IDD).check(O::IDC_SHOW_PASS_FAIL).check(O::IDC_EMPHASISE).check(O::IDC_MESSAGE_BOX).press(IDOK);
    EXPECT_EQ(view()->RunDialog(O::IDD), IDOK);
    EXPECT_TRUE(view()->m_settings.testOptions.showPassFail);
    EXPECT_TRUE(view()->m_settings.testOptions.emphasiseErrors);

    ASSERT_TRUE(view()->ReplotActivePlot(true));
    ASSERT_NE(series("UpperLimit"), nullptr);
    ASSERT_NE(series("UpperError"), nullptr);
    EXPECT_GE(series("UpperLimit")->XValues().front(), 100.0);
    EXPECT_LE(series("UpperLimit")->XValues().back(), 10000.0);
    EXPECT_TRUE(plot().IsFailStateShown());
    EXPECT_EQ(plot().Chart().panel.color, view()->m_settings.testCurveStyles.BackgroundColour());
    EXPECT_TRUE(plot().Chart().panel.picturePath.Right(10) == "failed.bmp");
    EXPECT_TRUE(fs::exists(plot().Chart().panel.picturePath.str()));
    bool told = false;
    for (const MessageBoxRequest& r : prompts.asked())
        told = told || r.text == "FAILED. Result is outside legal range.";
    EXPECT_TRUE(told);
    if (const char* dir = std::getenv("TAVELO_SCREENSHOT_DIR"); dir && *dir) {
        tavelo_test::letTheScreenDraw();
        EXPECT_TRUE(screenPicture().save(QString::fromUtf8((std::string(dir) + "/limit_test_failed.png").c_str())));
    }

    // File > Save > Curve(s) as Tolerance Reference(s): the window's reference of plot 1.
    prompts.clear();
    ASSERT_TRUE(frame()->ExecuteCommand(33120));
    const fs::path reference = limitFolder() / (view()->GetViewName().str() + "Plot1.ref");
    ASSERT_TRUE(fs::exists(reference)) << reference;
    std::ifstream in(reference);
    std::string header;
    std::getline(in, header);
    EXPECT_EQ(header.rfind("x-axis\t", 0), 0u) << header;

    // Relative limits of +-1 dB around that reference: the same curve passes and the chart gets
    // its own look back.
    limitFile("Hz\tLower\tUpper\n100\t-1\t1\n10000\t-1\t1\n");
    view()->m_settings.testOptions.tolerances = true;
    view()->m_settings.testOptions.messageBox = false;
    prompts.clear();
    ASSERT_TRUE(view()->ReplotActivePlot(true));
    EXPECT_FALSE(plot().IsFailStateShown());
    EXPECT_EQ(series("UpperError"), nullptr);
    EXPECT_EQ(series("LowerError"), nullptr);
    EXPECT_TRUE(plot().Chart().panel.picturePath.Right(10) == "passed.bmp");
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
    if (const char* dir = std::getenv("TAVELO_SCREENSHOT_DIR"); dir && *dir) {
        tavelo_test::letTheScreenDraw();
        EXPECT_TRUE(screenPicture().save(QString::fromUtf8((std::string(dir) + "/limit_test_passed.png").c_str())));
    }
}

// A plot's limit curve as a user chooses it: Plot > Type/Routing/Test, the row's limit box ticked,
// "New..." opens the file chooser "Select Limit curve" in the setups' "LimitCurves" folder (the
// dialog's "New..." chooses the curve file; it does not start an editor), a file of a sub-folder
// there is taken by its place in that folder, and after OK the response is tested against it.
TEST_F(LimitTestEndToEnd, NewChoosesTheLimitCurveTheResponseIsTestedAgainst)
{
    ASSERT_TRUE(startOnResponse());
    fs::create_directories(limitFolder() / "Speakers");
    const fs::path chosen = limitFolder() / "Speakers" / "upper.txt";
    std::ofstream(chosen) << "Hz\tLower\tUpper\n200\t-2000\t-1000\n5000\t-2000\t-1000\n";
    prompts.clear();
    FileDialogAnswer answer;
    answer.result = IDOK;
    answer.paths = {CString(chosen.string())};
    prompts.queueFile(answer);
    using D = CPlotTypeDlg;
    script.on(D::IDD).check(D::IDC_ROW_LIMIT + 0, 1).press(D::IDC_ROW_NEW + 0).press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(32845));
    for (const CString& p : script.problems())
        ADD_FAILURE() << p.str();
    ASSERT_EQ(prompts.askedFiles().size(), 1u);
    const FileDialogRequest& asked = prompts.askedFiles()[0];
    EXPECT_TRUE(asked.open);
    EXPECT_EQ(asked.title, "Select Limit curve");
    EXPECT_EQ(asked.filter, "Column Text Files (*.txt)|*.txt||");
    EXPECT_EQ(fs::path(asked.initialFolder.str()).lexically_normal(), (limitFolder() / "").lexically_normal());
    EXPECT_TRUE(view()->PlotTypeSettings().IsLimitTestOn(0));
    EXPECT_EQ(fs::path(view()->PlotTypeSettings().GetLimitFilePath(0).str()).lexically_normal(),
              chosen.lexically_normal());

    ASSERT_TRUE(view()->ReplotActivePlot(true));
    const ChartSeries* upper = series("UpperLimit");
    ASSERT_NE(upper, nullptr);
    EXPECT_GE(upper->XValues().front(), 200.0);
    EXPECT_LE(upper->XValues().back(), 5000.0);
    EXPECT_EQ(upper->YValues().front(), -1000.0);
    for (const MessageBoxRequest& r : prompts.asked())
        if (r.text != "FAILED. Result is outside legal range.")
            ADD_FAILURE() << "asked: " << r.text.str();
}

TEST_F(LimitTestEndToEnd, ExportPlotFromTheFileMenuWritesPictureAndCurveText)
{
    ASSERT_TRUE(startOnResponse());
    const std::string base = fs::temp_directory_path().string() + "/tavelo-limit-export-" + std::to_string(::getpid());
    struct Case {
        std::string path;      // as typed
        int filterIndex;       // the type chosen in the dialog (1 JPEG ... 5 PNG, 2 and 3 metafiles)
        std::string written;   // where the file lands
        const char* starts;    // the file's first bytes
    } cases[] = {
        {base + ".JPG", 1, base + ".JPG", "\xFF\xD8"},
        {base + ".svg", 1, base + ".svg", "<?xml"},
        {base + ".pcx", 1, base + ".pcx", "\x0A\x05\x01\x08"},
        {base + ".txt", 1, base + ".txt", "x-axis\t"},
        // A name without an extension takes the chosen type's.
        {base, 5, base + ".png", "\x89PNG"},
        {base, 6, base + ".pcx", "\x0A\x05\x01\x08"},
        // The metafile types write SVG, under a name that says so.
        {base + ".emf", 2, base + ".svg", "<?xml"},
        {base, 3, base + ".svg", "<?xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " as type " + std::to_string(c.filterIndex));
        fs::remove(c.written);
        FileDialogAnswer answer;
        answer.result = IDOK;
        answer.filterIndex = c.filterIndex;
        answer.paths = {c.path.c_str()};
        prompts.queueFile(answer);
        ASSERT_TRUE(frame()->ExecuteCommand(32847));
        std::ifstream in(c.written, std::ios::binary);
        std::string head(std::strlen(c.starts), '\0');
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        EXPECT_EQ(head, c.starts);
        if (c.written != c.path) {
            EXPECT_FALSE(fs::exists(c.path));
        }
        fs::remove(c.written);
    }
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
}

TEST_F(LimitTestEndToEnd, AThirdOctaveResponseFailsWithItsBandsLabelledOnTheAxis)
{
    ASSERT_TRUE(startOnResponse());
    view()->m_settings.freqResponse.type = 4;   // third-octave bands
    limitFile("Hz\tLower\tUpper\n100\t-2000\t-1000\n10000\t-2000\t-1000\n");
    view()->m_settings.testOptions.showPassFail = true;
    ASSERT_TRUE(view()->ReplotActivePlot(true));
    EXPECT_TRUE(plot().IsFailStateShown());
    // The band centres name the frequency axis; the labels stand first, behind the curves.
    ASSERT_EQ(plot().FindSeriesByName("XaxisLabels"), 0);
    ChartWidget* widget = plot().GetChartCtrl().Widget();
    ASSERT_NE(widget, nullptr);
    widget->Rebuild();
    widget->replot();
    const QVector<QString> labels = widget->xAxis->tickVectorLabels();
    EXPECT_TRUE(labels.contains("1k")) << labels.join(' ').toStdString();
    EXPECT_TRUE(labels.contains("125")) << labels.join(' ').toStdString();
    if (const char* dir = std::getenv("TAVELO_SCREENSHOT_DIR"); dir && *dir) {
        tavelo_test::letTheScreenDraw();
        EXPECT_TRUE(screenPicture().save(QString::fromUtf8((std::string(dir) + "/limit_test_failed_bands.png").c_str())));
    }
    // Back to the narrow-band response: the labels go.
    view()->m_settings.freqResponse.type = 0;
    ASSERT_TRUE(view()->ReplotActivePlot(true));
    EXPECT_EQ(plot().FindSeriesByName("XaxisLabels"), -1);
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
