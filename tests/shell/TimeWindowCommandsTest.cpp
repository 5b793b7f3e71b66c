// The time window and the general frequency-domain settings, opened by their menu commands in the
// plot window after a loopback measurement: the window's limits and the transform size reach the
// computations of the window's plots.
#include <QWidget>
#include <cstdlib>
#include <string>

#include "LoopbackFixture.h"
#include "app/PlotDialogRunners.h"
#include "charts/CPlot.h"
#include "core/CMeasurement.h"
#include "framework/AfxFrameResources.h"
#include "framework/CDialog.h"
#include "plot/ShortWindowResponse.h"
#include "plotsettings/CFreqDomainSettingsDlg.h"
#include "plotsettings/CTimeWindowDlg.h"

namespace {
namespace TAVELO_UNITY_ID {

class TimeWindowCommandsTest : public LoopbackShellTest {
protected:
    // One run shown as its impulse response and its frequency response.
    CPlotWindowView* measured()
    {
        RegisterPlotDialogRunners();
        InstallShortWindowResponseHook();
        if (!start())
            return nullptr;
        CPlotWindowView* v = view();
        if (!v)
            return nullptr;
        v->PlotTypeSettings().m_nPlotCountChoice = 1;
        v->PlotTypeSettings().SetPlotType(1, 4);
        v->ApplyPlotLayout();
        chooseMls();
        if (!measure())
            return nullptr;
        return v;
    }
    // With TAVELO_SCREENSHOT_DIR set (tools/screenshot_plot_settings_1.sh), a picture of the
    // dialog as it is shown.
    static void picture(CDialog& d, const char* file)
    {
        const char* dir = std::getenv("TAVELO_SCREENSHOT_DIR");
        if (!dir || !*dir || !d.m_hWnd)
            return;
        tavelo_test::letTheScreenDraw(200);
        d.m_hWnd->grab().save(QString::fromUtf8((std::string(dir) + "/" + file).c_str()));
    }
    static bool inMenus(unsigned id)
    {
        const std::vector<unsigned> ids = AfxMenuCommandIds(*AfxFindMenu(129));
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }
};

TEST_F(TimeWindowCommandsTest, TimeWindowAndTransformSizeFromTheMenusReachThePlots)
{
    CPlotWindowView* v = measured();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(inMenus(33160));
    ASSERT_TRUE(inMenus(32833));
    const CMeasurement* m = v->GetActivePlotChannel().measurement;
    ASSERT_NE(m, nullptr);
    const int length = m->GetChannelInfo(0).length;
    const double fs = m->GetChannelInfo(0).samplingFrequency;
    ASSERT_GT(fs, 0);

    // A new measurement brings its end as the upper limit.
    TimeWindowSettings& w = v->m_settings.freqDomain.timeWindow;
    EXPECT_EQ(w.windowUpperLimitSamples, length - 1);

    // 0 to 10 ms, rectangular, from Plot > Plot Type Settings > Time Window...
    DialogScript script;
    CString name;
    script.on(CTimeWindowDlg::IDD)
        .inspect([&](CDialog& d) {
            d.GetDlgItemText(CTimeWindowDlg::IDC_MEASUREMENT, name);
            picture(d, "time-window.png");
        })
        .select(CTimeWindowDlg::IDC_WINDOW_TYPE, 0)
        .set(CTimeWindowDlg::IDC_LOWER, "0")
        .set(CTimeWindowDlg::IDC_UPPER, "10")
        .press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(33160));
    EXPECT_TRUE(script.problems().empty()) << (script.problems().empty() ? "" : script.problems()[0].c_str());
    EXPECT_FALSE(name.IsEmpty());
    const int upper = static_cast<int>(10 * fs / 1000 + 0.5);
    EXPECT_DOUBLE_EQ(w.upperLimit, 10.0);
    EXPECT_EQ(w.windowLowerLimitSamples, 0);
    EXPECT_EQ(w.windowUpperLimitSamples, upper);

    // The transform exactly as long as the window, from General Frequency Domain...
    script.on(CFreqDomainSettingsDlg::IDD)
        .check(CFreqDomainSettingsDlg::IDC_FFT_EXACT)
        .inspect([](CDialog& d) { picture(d, "frequency-domain.png"); })
        .press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(32833));
    EXPECT_TRUE(script.problems().empty()) << (script.problems().empty() ? "" : script.problems()[0].c_str());
    EXPECT_EQ(v->m_settings.freqDomain.fftSizeMode, 1);
    EXPECT_EQ(v->m_settings.freqDomain.fftSize, upper + 1);

    // The frequency plot, drawn again, has the bins of that transform: fs / (upper + 1) apart.
    v->SetActivePlot(1, false);
    ASSERT_TRUE(v->RefreshAllPlots(false));
    const ChartModel& chart = v->Plots().GetPlot(1)->Chart();
    ASSERT_GT(chart.SeriesCount(), 0);
    const ChartSeries& curve = *chart.Series(0);
    ASSERT_GT(curve.Count(), 3);
    EXPECT_NEAR(curve.XValue(2) - curve.XValue(1), fs / (upper + 1), 1e-6 * fs);
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
    if (const char* dir = std::getenv("TAVELO_SCREENSHOT_DIR"); dir && *dir) {
        // The closed dialogs' area painted again before the screen is taken.
        tavelo_test::letTheScreenDraw();
        EXPECT_TRUE(screenPicture().save(QString::fromUtf8((std::string(dir) + "/plot-window.png").c_str())));
    }
}

// The reference measurement deleted from the document is no reference any more: its window, opened
// from General Frequency Domain's reference "Settings...", names it "<Unavailable>" and reads
// nothing of the deleted measurement.
TEST_F(TimeWindowCommandsTest, AReferenceDeletedFromTheDocumentIsUnavailable)
{
    CPlotWindowView* v = measured();
    ASSERT_NE(v, nullptr);
    CTaveloDoc* doc = document();
    ASSERT_NE(doc, nullptr);
    CMeasurement* first = doc->GetCurrentMeasurement();
    ASSERT_TRUE(measure());
    ASSERT_NE(doc->GetCurrentMeasurement(), first);
    FreqDomainSettings& fd = v->m_settings.freqDomain;
    v->SetFreqReference(CChannelRef(first, 0));
    fd.divideUsingRefMeasAsDivisor = 1;
    fd.divideUsingSpecialRefMeasTimeWindow = true;
    CString name;
    script.on(CTimeWindowDlg::IDD)
        .inspect([&](CDialog& d) { d.GetDlgItemText(CTimeWindowDlg::IDC_MEASUREMENT, name); })
        .press(IDCANCEL);
    script.on(CFreqDomainSettingsDlg::IDD).press(CFreqDomainSettingsDlg::IDC_REF_WINDOW).press(IDCANCEL);
    ASSERT_TRUE(frame()->ExecuteCommand(32833));
    EXPECT_NE(name, "<Unavailable>") << "while the reference is there, its name";

    ASSERT_TRUE(doc->RemoveMeasurement(first));
    EXPECT_EQ(v->DataAccess().GetReferenceMeasurement(), nullptr);
    name.Empty();
    script.on(CTimeWindowDlg::IDD)
        .inspect([&](CDialog& d) { d.GetDlgItemText(CTimeWindowDlg::IDC_MEASUREMENT, name); })
        .press(IDCANCEL);
    script.on(CFreqDomainSettingsDlg::IDD).press(CFreqDomainSettingsDlg::IDC_REF_WINDOW).press(IDCANCEL);
    ASSERT_TRUE(frame()->ExecuteCommand(32833));
    EXPECT_EQ(name, "<Unavailable>");
    EXPECT_TRUE(script.problems().empty()) << (script.problems().empty() ? "" : script.problems()[0].c_str());
    prompts.clear();
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
