// The voltage reference of the level calibration reaches the plots, through the real main frame:
// a loopback run with the input calibrated in volts, shown as a frequency response in scope mode,
// is in dBV; with dBu chosen in the calibration centre the same response is 20 log10(1 / 0.775) dB
// higher and its axis says "[dBu]". A vertical axis that is not the plain dB one shows values that
// no reference changes.
#include <algorithm>
#include <cmath>
#include <vector>

#include "LoopbackFixture.h"
#include "app/PlotDialogRunners.h"
#include "charts/CPlot.h"
#include "charts/CPlotTypeDlg.h"
#include "engine/CLevelCalibration.h"
#include "engine/CMeasurementSettings.h"
#include "engine/ui/CInputLevelCalibrationDlg.h"
#include "engine/ui/CLevelCalibrationDlg.h"
#include "plot/ShortWindowResponse.h"
#include "plotsettings/CFreqDomainSettingsDlg.h"
#include "plotsettings/CFreqResponseSettingsDlg.h"

namespace {
namespace TAVELO_UNITY_ID {

class VoltageReferenceLevelsTest : public LoopbackShellTest {
protected:
    void SetUp() override
    {
        LoopbackShellTest::SetUp();
        savedReference = CLevelCalibration::Instance().voltageReference;
        savedInputOn = CMeasurementSettings::Current().inputCalibrationOn;
    }
    void TearDown() override
    {
        LoopbackShellTest::TearDown();
        CLevelCalibration::Instance().voltageReference = savedReference;
        CMeasurementSettings::Current().inputCalibrationOn = savedInputOn;
    }

    // Measurement > Hardware Calibration: the input calibrated, levels re the reference chosen
    // (0 dBV, 1 dBu); first (`inVolts`) the input's own calibration without a transducer, so that
    // channel 1 measures volts.
    void calibrationCentre(int reference, bool inVolts = false)
    {
        using L = CLevelCalibrationDlg;
        auto& centre = script.on(L::IDD).check(L::IDC_USE_INPUT, 1);
        if (inVolts) {
            script.on(CInputLevelCalibrationDlg::IDD).check(CInputLevelCalibrationDlg::IDC_TRANSDUCER, 0).press(IDOK);
            centre.press(L::IDC_IN_CAL);
        }
        centre.select(L::IDC_VREF, reference).press(IDOK);
        ASSERT_TRUE(frame()->ExecuteCommand(32882));
        ASSERT_EQ(CLevelCalibration::Instance().voltageReference, reference);
    }

    // The measured curve of the active plot (the auxiliary series have few points or none).
    const ChartSeries* curve() const
    {
        const ChartModel& chart = view()->Plots().GetActivePlot()->Chart();
        for (int i = 0; i < chart.SeriesCount(); ++i)
            if (chart.Series(i)->kind != ChartSeries::Shape && chart.Series(i)->Count() > 100)
                return chart.Series(i);
        return nullptr;
    }

    struct Shown {
        std::vector<double> y;
        CString title;
    };
    // "Refresh All (in the active plot)", then what the plot shows.
    Shown refreshed()
    {
        EXPECT_TRUE(frame()->ExecuteCommand(32832));
        Shown s;
        if (const ChartSeries* c = curve())
            s.y = c->YValues();
        s.title = view()->Plots().GetActivePlot()->Chart().Axis(ChartAxis::Left)->title;
        return s;
    }

    int savedReference = 0;
    bool savedInputOn = false;
};

TEST_F(VoltageReferenceLevelsTest, DbuLevelsAreTheDbvLevelsRaisedByTheReferenceRatioAndSaySo)
{
    RegisterPlotDialogRunners();
    InstallShortWindowResponseHook();
    ASSERT_TRUE(start());
    ASSERT_NE(view(), nullptr);
    chooseMls();
    calibrationCentre(0, true);
    ASSERT_TRUE(CMeasurementSettings::Current().inputCalibrationOn);
    ASSERT_EQ(CMeasurementSettings::Current().levelParams[1].GetQuantityName(), "[Volts]");
    // A new setups folder has no amplifier gain-step list for the calibration dialog to show.
    for (const MessageBoxRequest& r : prompts.asked())
        EXPECT_EQ(r.text.Left(23), "Could not open the file") << r.text.str();
    prompts.clear();
    ASSERT_TRUE(measure()) << CMeasurementEngine::Instance().abortText.str();

    // The first plot a frequency response, in scope mode (the run's levels, not its transfer
    // function's).
    script.on(CPlotTypeDlg::IDD).select(CPlotTypeDlg::IDC_PLOT_COUNT, 0).select(CPlotTypeDlg::IDC_ROW_TYPE, 4).press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(32845));
    script.on(CFreqDomainSettingsDlg::IDD).check(CFreqDomainSettingsDlg::IDC_SCOPE_TRANSFER, 1).press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(32833));
    ASSERT_EQ(view()->GetPlotType(view()->GetActivePlotIndex()), 4);
    ASSERT_EQ(view()->m_settings.freqResponse.yAxis, 0);

    const Shown dbv = refreshed();
    ASSERT_GT(dbv.y.size(), 100u);
    EXPECT_EQ(dbv.title, "[dBV]");

    calibrationCentre(1);
    const Shown dbu = refreshed();
    EXPECT_EQ(dbu.title, "[dBu]");
    ASSERT_EQ(dbu.y.size(), dbv.y.size());
    // 0 dBu is 0.775 V: a level re it is 20 log10(1 / 0.775) = 2.2141 dB above the level re 1 V,
    // within 0.005 dB of the exact dBu reference, sqrt(0.6) V (2.2185 dB).
    const double shift = -20.0 * std::log10(0.775);
    size_t compared = 0, off = 0;
    for (size_t k = 0; k < dbv.y.size(); ++k) {
        if (!std::isfinite(dbv.y[k]) || dbv.y[k] < -200)
            continue;   // a null point of the curve
        ++compared;
        if (std::fabs(dbu.y[k] - dbv.y[k] - shift) > 1e-6 && off++ == 0)
            ADD_FAILURE() << "at point " << k << ": " << dbu.y[k] << " dBu, " << dbv.y[k] << " dBV";
    }
    EXPECT_EQ(off, 0u);
    EXPECT_GT(compared, dbv.y.size() / 2);
    EXPECT_NEAR(shift, -20.0 * std::log10(std::sqrt(0.6)), 0.005);

    // A linear vertical axis is not the plain variant: volts, whatever the reference.
    script.on(178).select(CFreqResponseSettingsDlg::IDC_YAXIS, 1).press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(32836));
    ASSERT_EQ(view()->m_settings.freqResponse.yAxis, 1);
    const Shown linearDbu = refreshed();
    calibrationCentre(0);
    const Shown linearDbv = refreshed();
    EXPECT_EQ(linearDbu.title, "[Volts][Linear]");
    EXPECT_EQ(linearDbv.title, "[Volts][Linear]");
    ASSERT_EQ(linearDbu.y.size(), linearDbv.y.size());
    EXPECT_EQ(linearDbu.y, linearDbv.y);
    for (const CString& p : script.problems())
        ADD_FAILURE() << p.str();
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
