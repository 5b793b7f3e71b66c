// The window's reference measurements as a user reaches them: "Divide (complex)" in the plot-type
// dialog with the reference chosen in the toolbar's combo box, and the Time Data settings' "Set
// active as ref." with "Subtract with ref.".
#include <QComboBox>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "LoopbackFixture.h"
#include "app/PlotDialogRunners.h"
#include "charts/CPlot.h"
#include "charts/CPlotTypeDlg.h"
#include "framework/CComboBox.h"
#include "platform/StoredPath.h"
#include "plot/ShortWindowResponse.h"
#include "plotsettings/CTimeDataSettingsDlg.h"
#include "shell/CComboToolBar.h"
#include "view/PostProcSetupFile.h"

namespace fs = std::filesystem;

namespace {
namespace TAVELO_UNITY_ID {

class PlotReferenceTest : public LoopbackShellTest {
protected:
    // The program's wiring as main() makes it: without the response hook no frequency plot gets a
    // curve (a test alone in its process has no earlier test that installed it).
    void SetUp() override
    {
        LoopbackShellTest::SetUp();
        InstallShortWindowResponseHook();
    }
    void TearDown() override
    {
        LoopbackShellTest::TearDown();
        for (const std::string& f : files)
            fs::remove(f);
    }

    // A copy of a fixture in the temporary folder (the program may rename or save next to it).
    std::string copy(const char* fixture, const char* name)
    {
        const std::string file = fs::temp_directory_path().string() + "/tavelo-ref-" + std::to_string(::getpid()) + "-" + name;
        fs::copy_file(fixture, file, fs::copy_options::overwrite_existing);
        files.push_back(file);
        return file;
    }

    void expectNoProblems()
    {
        for (const CString& p : script.problems())
            ADD_FAILURE() << p.str();
    }

    // The series of the plot whose title starts with the text.
    static const ChartSeries* seriesStarting(const ChartModel& chart, const CString& text)
    {
        for (int k = 0; k < chart.SeriesCount(); ++k)
            if (chart.Series(k)->title.Left(text.GetLength()) == text)
                return chart.Series(k);
        return nullptr;
    }

    std::vector<std::string> files;
};

// Frequency [Hz] and level [dB] rows of a committed reference table.
std::vector<std::pair<double, double>> referenceRows(const char* path)
{
    std::vector<std::pair<double, double>> rows;
    std::ifstream in(path);
    for (double f, db; in >> f >> db;)
        rows.emplace_back(f, db);
    return rows;
}

// B is A through the two-tap filter [1, 0.5]: divided by A it is the filter's response, whatever
// the window (tools/make_two_tap_division_fixture.py gives the magnitudes).
TEST_F(PlotReferenceTest, DivisionByTheReferenceChosenInTheToolbarPlotsTheFilter)
{
    const std::string a = copy(TAVELO_TEST_DATA "/shell/two_tap_a.wav", "a.wav");
    const std::string b = copy(TAVELO_TEST_DATA "/shell/two_tap_b.wav", "b.wav");
    RegisterPlotDialogRunners();
    ASSERT_TRUE(start({a.c_str()}));
    ASSERT_TRUE(app->OpenDocumentFile(CString(b.c_str())));
    CPlotWindowView* v = view();
    ASSERT_NE(v, nullptr);
    CTaveloDoc* doc = v->GetTaveloDoc();
    ASSERT_EQ(doc->GetMeasurements().size(), 2u);
    CMeasurement* ma = doc->GetMeasurements()[0];
    CMeasurement* mb = doc->GetMeasurements()[1];

    // The frequency toolbar is shown (the full menu's toolbars), then one frequency plot.
    frame()->ShowControlBar(frame()->GetPlotTypeToolbar(), true, false);
    CComboToolBar* bar = frame()->GetPlotTypeToolbarAt(1);
    script.on(CPlotTypeDlg::IDD).select(CPlotTypeDlg::IDC_PLOT_COUNT, 0).select(CPlotTypeDlg::IDC_ROW_TYPE, 4).press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(32845));
    expectNoProblems();

    // The toolbar's combo lists the channels, the newest measurement first.
    CComboBox* combo = bar->GetComboBox();
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->GetCount(), 2);
    EXPECT_EQ(combo->GetLBText(0), mb->GetChannelTitle(0));
    EXPECT_EQ(combo->GetLBText(1), ma->GetChannelTitle(0));
    const auto pick = [&](int k) {
        bar->GetCombo()->setCurrentIndex(k);
        emit bar->GetCombo()->activated(k);
    };
    const ChartModel& chart = v->Plots().GetPlot(0)->Chart();

    // B picked and the toolbar's divide button: B divided by itself is 0 dB everywhere.
    pick(0);
    ASSERT_EQ(v->GetFreqReference().measurement, mb);
    ASSERT_TRUE(frame()->ExecuteCommand(32925));
    EXPECT_EQ(v->m_settings.freqDomain.divideUsingRefMeasAsDivisor, 1);
    const ChartSeries* divided = seriesStarting(chart, mb->GetChannelTitle(0) + " / ");
    ASSERT_NE(divided, nullptr);
    for (double y : divided->YValues())
        ASSERT_NEAR(y, 0.0, 1e-6);
    // The reference's own window settings (toolbar button 1074) only with a unique window.
    EXPECT_FALSE(frame()->IsCommandEnabled(1074));
    v->m_settings.freqDomain.divideUsingSpecialRefMeasTimeWindow = true;
    EXPECT_TRUE(frame()->IsCommandEnabled(1074));
    v->m_settings.freqDomain.divideUsingSpecialRefMeasTimeWindow = false;
    std::ostringstream setup;
    ASSERT_TRUE(PostProcSetupFile(&v->m_settings).WriteTo(setup));
    EXPECT_NE(setup.str().find("[DivideUsingRefMeasAsDivisor]\t1\n"), std::string::npos);

    // Picking A re-plots at once: B / A is the filter.
    pick(1);
    ASSERT_EQ(v->GetFreqReference().measurement, ma);
    divided = seriesStarting(chart, mb->GetChannelTitle(0) + " / ");
    ASSERT_NE(divided, nullptr);
    const auto rows = referenceRows(TAVELO_TEST_DATA "/shell/two_tap_magnitude.txt");
    ASSERT_EQ(rows.size(), 6u);
    for (const auto& [f, db] : rows) {
        SCOPED_TRACE(f);
        const std::vector<double>& x = divided->XValues();
        size_t k = 0;
        while (k < x.size() && std::abs(x[k] - f) > 1e-6)
            ++k;
        ASSERT_LT(k, x.size()) << "no bin at the frequency";
        EXPECT_NEAR(divided->YValues()[k], db, 0.01);
    }
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
    // The toolbar with its list open over the divided curve.
    if (const char* dir = std::getenv("TAVELO_SCREENSHOT_DIR"); dir && *dir) {
        bar->GetCombo()->showPopup();
        tavelo_test::letTheScreenDraw();
        screenPicture().save(QString::fromUtf8(dir) + "/reference_combo.png");
        bar->GetCombo()->hidePopup();
    }
}

// Channel 1 of the three impulses (0.5 at sample 100) becomes the time reference; subtracted,
// it leaves nothing of itself and channel 2 minus it. Without the stored reference the option
// goes off with one message.
TEST_F(PlotReferenceTest, SubtractingTheTimeReferenceAndLosingIt)
{
    const std::string file = copy(TAVELO_TEST_DATA "/view/impulses3.wav", "impulses3.wav");
    RegisterPlotDialogRunners();
    ASSERT_TRUE(start({file.c_str()}));
    CPlotWindowView* v = view();
    ASSERT_NE(v, nullptr);
    script.on(CPlotTypeDlg::IDD).select(CPlotTypeDlg::IDC_PLOT_COUNT, 0).select(CPlotTypeDlg::IDC_ROW_TYPE, 0).press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(32845));
    // The linear axis shows the samples as they are.
    v->m_settings.timeData[0].yAxis = 1;
    const CString stored = CString(StoredPath::SetupsRoot()) + "TimeDomainRefMeas.mat";
    fs::remove(StoredPath::Resolve(stored.str()));

    using D = CTimeDataSettingsDlg;
    script.on(D::TemplateOf(0)).press(D::IDC_SET_ACTIVE_AS_REFERENCE).check(D::IDC_SUBTRACT_REFERENCE).press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(32872));
    expectNoProblems();
    ASSERT_TRUE(fs::exists(StoredPath::Resolve(stored.str())));
    EXPECT_TRUE(v->m_settings.timeData[0].subtractReference);
    EXPECT_TRUE(v->DataAccess().SubtractTimeReference());

    CMeasurement* m = v->GetTaveloDoc()->GetMeasurements().front();
    const ChartModel& chart = v->Plots().GetPlot(0)->Chart();
    // The fixture's channels: 0.5 * 0.5^c of full scale at sample 100 + 10c. Uncalibrated 16-bit
    // channels plot in sample units, full scale being 32768.
    auto expected = [](int c, size_t n) {
        const double own = n == static_cast<size_t>(100 + 10 * c) ? 0.5 * std::pow(0.5, c) : 0.0;
        return 32768.0 * (own - (n == 100 ? 0.5 : 0.0));
    };
    for (int c : {0, 1}) {
        SCOPED_TRACE(c);
        const ChartSeries* s = seriesStarting(chart, m->GetChannelTitle(c));
        ASSERT_NE(s, nullptr);
        ASSERT_GE(s->YValues().size(), 200u);
        for (size_t n = 0; n < s->YValues().size(); ++n)
            ASSERT_NEAR(s->YValues()[n], expected(c, n), 1e-9) << n;
    }

    // The stored reference is gone: one message, the option off.
    prompts.clear();
    fs::remove(StoredPath::Resolve(stored.str()));
    v->RefreshAllPlots(true);
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_NE(prompts.asked()[0].text.Find("Could not find time domain reference measurement"), -1);
    EXPECT_FALSE(v->m_settings.timeData[0].subtractReference);
}

// Ctrl+Alt+R (File > Advanced Save > Frequency Domain Ref. Measurement) re-plots the window and
// stores the active measurement's response as the frequency-domain reference; dividing by it
// leaves 0 dB. A window without a frequency plot stores nothing, and the request does not wait
// for the next frequency plot.
TEST_F(PlotReferenceTest, TheActiveMeasurementBecomesTheFrequencyReference)
{
    const std::string file = copy(TAVELO_TEST_DATA "/shell/two_tap_b.wav", "b.wav");
    RegisterPlotDialogRunners();
    ASSERT_TRUE(start({file.c_str()}));
    CPlotWindowView* v = view();
    ASSERT_NE(v, nullptr);
    const CString stored = CString(StoredPath::SetupsRoot()) + "FreqDomainRefMeas.mat";
    fs::remove(StoredPath::Resolve(stored.str()));
    const auto layout = [&](int type) {
        script.on(CPlotTypeDlg::IDD)
            .select(CPlotTypeDlg::IDC_PLOT_COUNT, 0)
            .select(CPlotTypeDlg::IDC_ROW_TYPE, type)
            .press(IDOK);
        return frame()->ExecuteCommand(32845);
    };
    ASSERT_TRUE(layout(0));
    ASSERT_TRUE(frame()->ExecuteCommand(33266));
    EXPECT_FALSE(fs::exists(StoredPath::Resolve(stored.str())));
    ASSERT_TRUE(layout(4));
    ASSERT_GE(v->Plots().GetPlot(0)->CountCurves(), 1);
    EXPECT_FALSE(fs::exists(StoredPath::Resolve(stored.str()))) << "a request left behind";

    ASSERT_TRUE(frame()->ExecuteCommand(33266));
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
    ASSERT_TRUE(fs::exists(StoredPath::Resolve(stored.str())));

    v->m_settings.freqDomain.divideFreqRefMeas = true;
    ASSERT_TRUE(v->RefreshAllPlots(false));
    const ChartModel& chart = v->Plots().GetPlot(0)->Chart();
    ASSERT_GE(chart.SeriesCount(), 1);
    for (double y : chart.Series(0)->YValues())
        ASSERT_NEAR(y, 0.0, 1e-6);
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
