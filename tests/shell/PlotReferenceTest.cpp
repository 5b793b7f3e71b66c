// The window's reference measurements as a user reaches them: "Divide (complex)" in the plot-type
// dialog with the reference chosen in the toolbar's combo box, and the Time Data settings' "Set
// active as ref." with "Subtract with ref.".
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
#include "plotsettings/CTimeDataSettingsDlg.h"

namespace fs = std::filesystem;

namespace {

class PlotReferenceTest : public LoopbackShellTest {
protected:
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

}  // namespace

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
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_NE(prompts.asked()[0].text.Find("Could not find time domain reference measurement"), -1);
    EXPECT_FALSE(v->m_settings.timeData[0].subtractReference);
}
