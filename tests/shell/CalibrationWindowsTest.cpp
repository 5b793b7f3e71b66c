// The calibration windows reached as a user reaches them: the main menu's hardware calibration,
// the settings sheet's "&Options..." and "Cal...", the input calibration command, and from the
// calibration centre its absolute calibration, calibrator, advanced settings and gain-step
// search; the clipping warning of a run; the status panes that show levels.
#include <QFontMetrics>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QLabel>
#include <QStatusBar>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/CChannelInfo.h"
#include "engine/CEngineHost.h"
#include "engine/CGainStepSearch.h"
#include "engine/CLevelCalibration.h"
#include "engine/CMeasurementEngine.h"
#include "engine/CMeasurementSettings.h"
#include "engine/CSoundCardSetup.h"
#include "engine/ui/CCalibratorDlg.h"
#include "engine/ui/CFindingMixerGainStepsDlg.h"
#include "engine/ui/CInputLevelCalibrationDlg.h"
#include "engine/ui/CLevelCalibrationDlg.h"
#include "engine/ui/CMeasAdvancedSettingsDlg.h"
#include "framework/CComboBox.h"
#include "framework/CDialog.h"
#include "framework/CStatusBar.h"
#include "framework/CWarningDlg.h"
#include "platform/ProfileStore.h"
#include "setups/CMeasBarSettings.h"
#include "setups/CMeasLevels.h"
#include "setups/CMeasSheet.h"
#include "LoopbackFixture.h"

namespace {
namespace TAVELO_UNITY_ID {

using L = CLevelCalibrationDlg;
using A = CInputLevelCalibrationDlg;
using C = CCalibratorDlg;

class CalibrationWindowsTest : public LoopbackShellTest {
protected:
    void TearDown() override
    {
        CMeasurementSettings& s = CMeasurementSettings::Current();
        s.inputCalibrationOn = s.outputCalibrationOn = false;
        s.mixerInputCalibrated = s.mixerOutputCalibrated = false;
        s.calibratorOutputLevel = -10.0;
        s.channelCount = 1;
        CLevelCalibration::Instance() = CLevelCalibration();
        LoopbackShellTest::TearDown();
    }
    bool asked(const char* start) const
    {
        for (const auto& r : prompts.asked())
            if (r.text.str().rfind(start, 0) == 0)
                return true;
        return false;
    }
    static CString caption(CDialog& d) { return d.GetWindowText(); }
};

// A card whose measured input is the left output twenty times louder: the MLS clips.
class ClippingTest : public LoopbackShellTest {
protected:
    ClippingTest() : LoopbackShellTest({{"Gain1", "20"}, {"Source1", "1"}, {"Source2", "2"}, {"RealTime", "0"}}) {}
};

// A card whose input 1 hears only a calibrator: 1 kHz at -20 dB re full scale (peak), the
// "94 dB SPL" of a microphone whose full scale is 114 dB SPL.
class CalibratorCardTest : public CalibrationWindowsTest {
protected:
    CalibratorCardTest()
    {
        card = {{"Gain1", "0"},          {"Source1", "1"},       {"SineFrequency1", "1000"},
                {"SineLevel1", "-20"},   {"Source2", "2"},       {"RealTime", "0"}};
    }
};

// The calibrator card calibrated from the main menu as a user does it, then measured with the
// scope: the stored samples are pascals.
class CalibratedScopeTest : public CalibratorCardTest {
protected:
    void calibrate()
    {
        script.on(L::IDD).select(L::IDC_CHANNEL, 0).check(L::IDC_USE_INPUT).press(L::IDC_IN_CAL).press(IDOK);
        script.on(A::IDD)
            .check(A::IDC_TRANSDUCER)
            .select(A::IDC_UNIT, 0)
            .select(A::IDC_METHOD, 1)
            .press(A::IDC_CAL_TOTAL)
            .press(IDOK);
        script.on(C::IDD)
            .select(C::IDC_SOURCE, 1)
            .set(C::IDC_FREQ, "1000")
            .set(C::IDC_LEVEL, "94")
            .press(C::IDC_CALIBRATE)
            .inspect([&](CDialog& d) {
                tavelo_test::spinUntil([&] { return d.GetSafeHwnd() == nullptr || !d.GetSafeHwnd()->isVisible(); },
                                       30000);
            });
        frame()->SendMessage(WM_COMMAND, 32882, 0);
    }
    // One scope average of the input alone at 48 kHz.
    void chooseScope()
    {
        MeasSheetValues& v = frame()->GetMeasSheet()->Values();
        v.mode = 1;
        v.channelIndex = 0;
        v.general.dontDisplayBeforeMeas = true;
        v.general.strFs = "48000";
        v.scope.useGenerator = false;
        v.scope.useTrigger = false;
        v.scope.strAvgNo = "1";
        // The calibrator's tone is steady from the start: no pre-send time (300 ms for a new
        // user) to wait before the recorded block.
        v.scope.strPresendMilliSec = "0";
    }
    // dB SPL of the stored 1 kHz samples, over whole periods.
    double measuredSpl()
    {
        if (!measure())
            return -1000.0;
        const std::vector<double> x = samples(*document()->GetCurrentMeasurement(), 0);
        const size_t n = x.size() / 48 * 48;
        double sum = 0.0;
        for (size_t i = 0; i < n; ++i)
            sum += x[i] * x[i];
        return n ? 10.0 * std::log10(sum / static_cast<double>(n)) - 20.0 * std::log10(2e-5) : -1000.0;
    }
    void setCalibratorPeak(double dbfs)
    {
        LoopbackConfig c = LoopbackCard::Instance().GetConfig();
        c.channels[0].sinePeakDb = dbfs;
        LoopbackCard::Instance().Configure(c);
    }
};

TEST_F(CalibratedScopeTest, TheScopeReadsTheCalibratorsLevelInPascals)
{
    ASSERT_TRUE(start());
    chooseMls();
    calibrate();
    ASSERT_NEAR(CMeasurementSettings::Current().levelParams[1].totalConversion, 114.0, 0.001);
    chooseScope();
    EXPECT_NEAR(measuredSpl(), 94.0, 0.01);
    const CChannelInfo& info = document()->GetCurrentMeasurement()->GetChannelInfo(0);
    EXPECT_EQ(std::string(info.inputUnit, strnlen(info.inputUnit, sizeof info.inputUnit)).rfind("Pres. [Pa]", 0), 0u);
    // 10 dB less at the microphone.
    setCalibratorPeak(-30.0);
    EXPECT_NEAR(measuredSpl(), 84.0, 0.01);
    // With the page's pre-send time the block comes 300 ms later, at the same level.
    frame()->GetMeasSheet()->Values().scope.strPresendMilliSec = "300";
    EXPECT_NEAR(measuredSpl(), 84.0, 0.01);
    for (const auto& p : script.problems())
        ADD_FAILURE() << p.str();
}

TEST_F(CalibratedScopeTest, CalibratedGainStepsKeepTheCalibrationWhenTheInputVolumeMoves)
{
    ASSERT_TRUE(start());
    chooseMls();
    // The program's mixer, as the sound-card settings take it: open, its lines known, the master
    // volume fully open.
    CSoundCardSetup& setup = CSoundCardSetup::Instance();
    setup.Values().bMixer = true;
    setup.Values().iPlayMasterVol = 65535;
    setup.CollectPlayLines();
    setup.CollectRecordLines();
    // The virtual mixer's law in 0.5 dB steps, as a search of it writes it.
    std::vector<double> positions, gains;
    for (int k = 0; k <= 80; ++k) {
        positions.push_back(std::round(65535.0 * std::pow(10.0, -k / 40.0)));
        gains.push_back(20.0 * std::log10(positions.back() / 65535.0));
    }
    CString message;
    const CString path = CLevelCalibration::GainStepPath(true, "virtual law");
    std::filesystem::create_directories(std::filesystem::path(path.str()).parent_path());
    ASSERT_TRUE(CGainStepSearch::WriteGainStepFile(path, "Tavelo mixer calibration for input Device: virtual",
                                                   positions, gains, message));
    CMeasurementSettings& s = CMeasurementSettings::Current();
    CLevelCalibration::Instance().inputMixerFile = "virtual law";
    s.mixerInputCalibrated = true;
    s.inputGainStepPositions = positions;
    s.inputGainStepGains = gains;
    // Calibrated at -6 dB of input volume ...
    setup.Values().iVolCh1In = static_cast<int>(positions[12]);
    setup.SetCh1InputVolume(setup.Values().iVolCh1In);
    calibrate();
    ASSERT_TRUE(s.inputCalibrationOn);
    ASSERT_TRUE(s.mixerInputCalibrated);
    // ... measured at -12 dB: the calibrator still reads 94 dB SPL.
    setup.Values().iVolCh1In = static_cast<int>(positions[24]);
    setup.SetCh1InputVolume(setup.Values().iVolCh1In);
    chooseScope();
    EXPECT_NEAR(measuredSpl(), 94.0, 0.1);

    // Stored in a setup with its hardware and read by a program that has forgotten it.
    CMeasBarSettings& setupFile = CMeasBarSettings::Instance();
    setupFile.loadHardware = true;
    const CString stored = (std::string(std::getenv("TAVELO_HOME")) + "/calibrated.tvm").c_str();
    ASSERT_TRUE(setupFile.Write(stored));
    s.inputCalibrationOn = s.mixerInputCalibrated = false;
    s.levelParams[1] = CInputLevelParams();
    s.inputGainStepPositions.clear();
    s.inputGainStepGains.clear();
    CLevelCalibration::Instance().inputMixerFile.Empty();
    ASSERT_TRUE(setupFile.Read(stored));
    ASSERT_TRUE(s.inputCalibrationOn);
    ASSERT_TRUE(s.mixerInputCalibrated);
    EXPECT_EQ(s.inputGainStepPositions, positions);
    chooseScope();
    EXPECT_NEAR(measuredSpl(), 94.0, 0.1);
    for (const auto& p : script.problems())
        ADD_FAILURE() << p.str();
}

TEST_F(CalibrationWindowsTest, TheLevelsPageShowsTheOutputLevelInTheCalibratedUnit)
{
    ASSERT_TRUE(start());
    // An output chain whose full-scale sine is 1 Vrms (0 dBV).
    CInputLevelParams& out = CMeasurementSettings::Current().levelParams[0];
    out = CInputLevelParams();
    out.soundCardLevel = 0.0;
    CMeasSheet* sheet = frame()->GetMeasSheet();
    ASSERT_TRUE(sheet->Open());
    ASSERT_TRUE(sheet->SetActivePage(&sheet->m_pageLevels));
    CMeasLevels& page = sheet->m_pageLevels;
    EXPECT_TRUE(page.GetDlgItem(CMeasLevels::IDC_CALIBRATED)->m_hWnd->isHidden());
    script.on(L::IDD).check(L::IDC_USE_OUTPUT).press(IDOK);
    frame()->SendMessage(WM_COMMAND, 32882, 0);
    ASSERT_TRUE(CMeasurementSettings::Current().outputCalibrationOn);
    const double level = page.GetOutputLevel();
    EXPECT_FALSE(page.GetDlgItem(CMeasLevels::IDC_CALIBRATED)->m_hWnd->isHidden());
    // Vrms, the page's first unit: 10^(level / 20) volts.
    EXPECT_EQ(page.GetDlgItem(CMeasLevels::IDC_CALIBRATED)->GetWindowText().str(),
              CString::Formatted("%3.4f", std::pow(10.0, level / 20.0)).str());
    if (const char* dir = std::getenv("TAVELO_SCREENSHOT_DIR"); dir && *dir) {
        tavelo_test::letTheScreenDraw(400);
        QWidget* w = sheet->GetSafeHwnd();
        QPixmap picture = w->screen() ? w->screen()->grabWindow(0) : QPixmap();
        if (picture.isNull() || picture.size().isEmpty())
            picture = w->grab();
        EXPECT_TRUE(picture.save(QString::fromStdString(std::string(dir) + "/levels-page-calibrated.png")));
    }
    sheet->OnClose();
    for (const auto& p : script.problems())
        ADD_FAILURE() << p.str();
}

TEST_F(CalibratorCardTest, CalibratingAgainstACalibratorGivesTheLevelAtFullScale)
{
    ASSERT_TRUE(start());
    chooseMls();
    bool closed = false;
    script.on(L::IDD).select(L::IDC_CHANNEL, 0).check(L::IDC_USE_INPUT).press(L::IDC_IN_CAL).press(IDOK);
    script.on(A::IDD)
        .check(A::IDC_TRANSDUCER)
        .select(A::IDC_UNIT, 0)
        .select(A::IDC_METHOD, 1)
        .press(A::IDC_CAL_TOTAL)
        .press(IDOK);
    script.on(C::IDD)
        .select(C::IDC_SOURCE, 1)
        .set(C::IDC_FREQ, "1000")
        .set(C::IDC_LEVEL, "94")
        .press(C::IDC_CALIBRATE)
        .inspect([&](CDialog& d) {
            closed = tavelo_test::spinUntil([&] { return d.GetSafeHwnd() == nullptr || !d.GetSafeHwnd()->isVisible(); },
                                            30000);
        });
    frame()->SendMessage(WM_COMMAND, 32882, 0);
    EXPECT_TRUE(closed);
    const CInputLevelParams& r = CMeasurementSettings::Current().levelParams[1];
    EXPECT_TRUE(CMeasurementSettings::Current().inputCalibrationOn);
    EXPECT_TRUE(r.combinedCalibration);
    EXPECT_TRUE(r.useTransducer);
    EXPECT_EQ(r.transducerUnit.str(), "Pres. [Pa] (Microphone)");
    EXPECT_NEAR(r.totalConversion, 114.0, 0.001);
    // dB re 1 Pa of a full-scale rms: 114 dB SPL at full scale is 114 - 93.98 dB re 1 Pa, plus the
    // 3.01 dB between a full-scale sine's peak and its rms.
    EXPECT_NEAR(r.GetConversionDb(), 114.0 + 20 * std::log10(2e-5) - 10 * std::log10(0.5), 0.001);
    EXPECT_EQ(r.totalCalDate.Find("Last cal: "), 0);
    for (const auto& p : script.problems())
        ADD_FAILURE() << p.str();
}

// "&Test level" plays the calibration tone until "&End test": a run of the calibration's own
// (a continuous tone of 65536-sample blocks), not the measurement the sheet is set to.
TEST_F(CalibratorCardTest, TestLevelPlaysTheCalibrationToneUntilEndTest)
{
    ASSERT_TRUE(start());
    chooseMls();
    CMeasurementEngine& engine = CMeasurementEngine::Instance();
    bool running = false, tone = false, calibration = false, stopped = false;
    int blockLength = 0;
    script.on(L::IDD).select(L::IDC_CHANNEL, 0).check(L::IDC_USE_INPUT).press(L::IDC_IN_CAL).press(IDOK);
    script.on(A::IDD).check(A::IDC_TRANSDUCER).select(A::IDC_METHOD, 1).press(A::IDC_CAL_TOTAL).press(IDCANCEL);
    script.on(C::IDD)
        .select(C::IDC_SOURCE, 1)
        .set(C::IDC_FREQ, "1000")
        .press(C::IDC_TEST)
        .inspect([&](CDialog&) {
            running = tavelo_test::spinUntil([&] { return frame()->GetRunWindow()->IsRunActive(); }, 10000);
            tone = engine.continuousTone && engine.levelTest;
            calibration = engine.levelCalibration;
            blockLength = engine.sequenceLength;
        })
        .press(C::IDC_END_TEST)
        .inspect([&](CDialog&) {
            stopped = tavelo_test::spinUntil([&] { return !frame()->GetRunWindow()->IsRunActive(); }, 10000);
        })
        .press(IDCANCEL);
    frame()->SendMessage(WM_COMMAND, 32882, 0);
    EXPECT_TRUE(running);
    EXPECT_TRUE(tone);
    EXPECT_TRUE(calibration);
    EXPECT_EQ(blockLength, 65536);
    EXPECT_TRUE(stopped);
    // Closing the calibrator leaves the next F2 a measurement again.
    EXPECT_FALSE(engine.levelCalibration || engine.continuousTone || engine.levelTest);
    for (const auto& p : script.problems())
        ADD_FAILURE() << p.str();
}

// A new attempt after a lost end sync runs again what was running: a level test stays a level
// test (the start command F2 would have reset the engine's modes to a plain measurement).
TEST_F(CalibratorCardTest, ANewAttemptKeepsTheModeOfTheRun)
{
    ASSERT_TRUE(start());
    chooseMls();
    CMeasurementEngine& engine = CMeasurementEngine::Instance();
    engine.levelTest = true;
    CEngineHost::Current().StartMeasurement();
    EXPECT_TRUE(engine.levelTest);
    EXPECT_TRUE(tavelo_test::spinUntil([&] { return frame()->GetRunWindow()->IsRunActive(); }, 10000));
    EXPECT_TRUE(engine.levelTest);
    CEngineHost::Current().StopMeasurement();
    EXPECT_TRUE(tavelo_test::spinUntil([&] { return !frame()->GetRunWindow()->IsRunActive(); }, 10000));
    engine.levelTest = false;
}

TEST_F(CalibrationWindowsTest, HardwareCalibrationOpensTheCentreWithItsAdvancedSettings)
{
    ASSERT_TRUE(start());
    frame()->UpdateAllCommandUI();
    ASSERT_NE(frame()->GetCommandAction(32882), nullptr);
    EXPECT_TRUE(frame()->GetCommandAction(32882)->isEnabled());

    CString centreCaption;
    script.on(L::IDD)
        .inspect([&](CDialog& d) { centreCaption = caption(d); })
        .press(L::IDC_ADVANCED)
        .press(IDOK);
    // Out of range: the framework's message and the dialog stays; then accepted.
    script.on(CMeasAdvancedSettingsDlg::IDD)
        .set(CMeasAdvancedSettingsDlg::IDC_CAL_GAIN, "-81")
        .press(IDOK)
        .set(CMeasAdvancedSettingsDlg::IDC_CAL_GAIN, "-6")
        .set(CMeasAdvancedSettingsDlg::IDC_MIN_INPUT, "-20")
        .press(IDOK);
    frame()->SendMessage(WM_COMMAND, 32882, 0);
    EXPECT_EQ(centreCaption.str(), "Calibration of Levels and Mixer Gain Steps");
    EXPECT_TRUE(asked("Please enter a number between -80 and 0."));
    EXPECT_EQ(CMeasurementSettings::Current().calibratorOutputLevel, -6.0);
    EXPECT_EQ(CMeasurementSettings::Current().inputLowLimit, -20.0);
    EXPECT_TRUE(script.problems().empty()) << script.problems().front().str();
}

TEST_F(CalibrationWindowsTest, SliderUnitsAndGainStepFilesAreCheckedOnTheWay)
{
    ASSERT_TRUE(start());
    CSoundCardSetup::Instance().Values().bMixer = false;
    // Calibrated steps without the program's mixer: refused, back to uncalibrated.
    int unitAfter = -1;
    script.on(L::IDD)
        .select(L::IDC_OUT_UNIT, 1)
        .inspect([&](CDialog& d) {
            unitAfter = static_cast<CComboBox*>(d.GetDlgItem(L::IDC_OUT_UNIT))->GetCurSel();
        })
        .press(IDCANCEL);
    frame()->SendMessage(WM_COMMAND, 32882, 0);
    EXPECT_TRUE(asked("Can not perform operation. The mixer is either not"));
    EXPECT_EQ(unitAfter, 0);

    // With the mixer: a gain-step file that went away after the list was filled keeps the dialog
    // open on OK, with its path in the message.
    CSoundCardSetup::Instance().Values().bMixer = true;
    const CString path = CLevelCalibration::GainStepPath(true, "card");
    std::filesystem::create_directories(std::filesystem::path(path.str()).parent_path());
    CString message;
    ASSERT_TRUE(CGainStepSearch::WriteGainStepFile(path, "title", {65535, 32768}, {0, -6.0206}, message));
    prompts.clear();
    bool stillOpen = false;
    script.on(L::IDD)
        .select(L::IDC_IN_UNIT, 1)
        .select(L::IDC_IN_STEPS, 0)
        .inspect([&](CDialog&) { std::filesystem::remove(path.str()); })
        .press(IDOK)
        .inspect([&](CDialog& d) { stillOpen = d.GetSafeHwnd() != nullptr; })
        .press(IDCANCEL);
    frame()->SendMessage(WM_COMMAND, 32882, 0);
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(asked(("Could not read the mixer file:\n" + path + "\n Select a mixer file from "
                       "Measurement->Calibration").c_str()));
    EXPECT_FALSE(CMeasurementSettings::Current().mixerInputCalibrated);

    // A table that is there is loaded on OK.
    ASSERT_TRUE(CGainStepSearch::WriteGainStepFile(path, "title", {65535, 32768}, {0, -6.0206}, message));
    script.on(L::IDD).select(L::IDC_IN_UNIT, 1).select(L::IDC_IN_STEPS, 0).press(IDOK);
    frame()->SendMessage(WM_COMMAND, 32882, 0);
    EXPECT_TRUE(CMeasurementSettings::Current().mixerInputCalibrated);
    EXPECT_EQ(CLevelCalibration::Instance().inputMixerFile.str(), "card");
    EXPECT_EQ(CMeasurementSettings::Current().inputGainStepGains, (std::vector<double>{0, -6.0206}));
    EXPECT_TRUE(script.problems().empty()) << script.problems().front().str();
}

TEST_F(CalibrationWindowsTest, TheCentreOpensTheAbsoluteCalibrationTheCalibratorAndTheSearch)
{
    ASSERT_TRUE(start());
    CSoundCardSetup::Instance().Values().bMixer = true;
    CString absoluteCaption, calibratorCaption, searchText;
    script.on(L::IDD).select(L::IDC_CHANNEL, 0).press(L::IDC_IN_CAL).press(L::IDC_IN_NEW).press(IDCANCEL);
    script.on(A::IDD)
        .inspect([&](CDialog& d) { absoluteCaption = caption(d); })
        .select(A::IDC_METHOD, 1)
        .press(A::IDC_CAL_TOTAL)
        .press(IDCANCEL);
    script.on(C::IDD).inspect([&](CDialog& d) { calibratorCaption = caption(d); }).press(IDCANCEL);
    script.on(CFindingMixerGainStepsDlg::IDD)
        .inspect([&](CDialog& d) { d.GetDlgItemText(CFindingMixerGainStepsDlg::IDC_TEXT, searchText); })
        .press(CFindingMixerGainStepsDlg::IDC_CLOSE);
    frame()->SendMessage(WM_COMMAND, 32882, 0);
    EXPECT_EQ(absoluteCaption.str(), "Input Level Calibration for Channel 1");
    EXPECT_EQ(calibratorCaption.str(), "Calibration Procedure");
    EXPECT_EQ(searchText.Find("Connect a cable from the sound card input to the output"), 0);
    EXPECT_TRUE(script.problems().empty()) << script.problems().front().str();
}

TEST_F(CalibrationWindowsTest, TheCalibratorRefusesFrequenciesItCannotMeasure)
{
    ASSERT_TRUE(start());
    CMeasurementSettings::Current().samplingRate = 48000.0f;
    script.on(L::IDD).press(L::IDC_IN_CAL).press(IDCANCEL);
    script.on(A::IDD).select(A::IDC_METHOD, 1).press(A::IDC_CAL_TOTAL).press(IDCANCEL);
    script.on(C::IDD)
        .set(C::IDC_FREQ, "40")
        .press(C::IDC_CALIBRATE)
        .set(C::IDC_FREQ, "16971")
        .press(C::IDC_CALIBRATE)
        .press(IDCANCEL);
    frame()->SendMessage(WM_COMMAND, 32882, 0);
    EXPECT_TRUE(asked("Error. The calibration frequency in step 2 is too low"));
    EXPECT_TRUE(asked("Error. The calibration frequency in step 2 is too high"));
    EXPECT_TRUE(script.problems().empty()) << script.problems().front().str();
}

TEST_F(CalibrationWindowsTest, InputAndOutputQuestionsAndTheSheetsButtons)
{
    ASSERT_TRUE(start());
    // Input calibration with one channel: the question; No ends it, Yes opens channel 1.
    CMeasurementSettings::Current().channelCount = 1;
    prompts.queue(IDNO);
    frame()->SendMessage(WM_COMMAND, 1200, 0);
    EXPECT_FALSE(CMeasurementSettings::Current().inputCalibrationOn);
    EXPECT_EQ(script.opened(A::IDD), 0);
    CString inputCaption, outputCaption;
    prompts.queue(IDYES);
    script.on(A::IDD).inspect([&](CDialog& d) { inputCaption = caption(d); }).press(IDCANCEL);
    frame()->SendMessage(WM_COMMAND, 1200, 0);
    EXPECT_TRUE(CMeasurementSettings::Current().inputCalibrationOn);
    EXPECT_EQ(inputCaption.str(), "Input Level Calibration for Channel 1");

    // The sheet's "&Options..." opens the centre; the Levels page's "Cal..." the output question.
    frame()->SendMessage(WM_COMMAND, 33158, 0);
    CMeasSheet* sheet = frame()->GetMeasSheet();
    ASSERT_TRUE(sheet && sheet->IsOpen());
    script.on(L::IDD).press(IDCANCEL);
    sheet->m_pageGeneral.SendMessage(WM_COMMAND, MAKEWPARAM(1617, BN_CLICKED), 0);
    EXPECT_EQ(script.opened(L::IDD), 1);

    prompts.clear();
    prompts.queue(IDYES);
    script.on(A::IDD).inspect([&](CDialog& d) { outputCaption = caption(d); }).press(IDCANCEL);
    sheet->SetActivePage(&sheet->m_pageLevels);
    ASSERT_NE(sheet->m_pageLevels.GetSafeHwnd(), nullptr);
    sheet->m_pageLevels.SendMessage(WM_COMMAND, MAKEWPARAM(1753, BN_CLICKED), 0);
    EXPECT_TRUE(asked("Do you want to calibrate?\nIf you click 'Yes', calibration will be activated and the dialog box "
                      "for calibrating output"));
    EXPECT_TRUE(CMeasurementSettings::Current().outputCalibrationOn);
    EXPECT_EQ(outputCaption.str(), "Output Level Calibration");
    EXPECT_TRUE(script.problems().empty()) << script.problems().front().str();
}

TEST_F(CalibrationWindowsTest, AutomaticVolumesNeedTheProgramsMixer)
{
    ASSERT_TRUE(start());
    CSoundCardSetup::Instance().Values().bMixer = false;
    for (unsigned id : {32989u, 32990u}) {
        prompts.clear();
        frame()->SendMessage(WM_COMMAND, id, 0);
        EXPECT_TRUE(asked("Can not perform operation. The mixer is either not")) << id;
        EXPECT_FALSE(CMeasurementEngine::Instance().AutoVolume()) << id;
    }
}

// Panes 4 and 5 show levels; panes 1 to 5 show cursor readouts, value and unit. At 80 pixels
// a readout lost its unit ("x=12.900 Ba", "y=-243.67 dE").
TEST_F(CalibrationWindowsTest, StatusPanesShowALevelAndAReadoutWhole)
{
    ASSERT_TRUE(start());
    CStatusBar* bar = frame()->GetStatusBar();
    ASSERT_NE(bar, nullptr);
    for (int pane : {4, 5}) {
        bar->SetPaneText(pane, "-100.00 dBFS");
        EXPECT_GE(bar->GetPaneWidth(pane), bar->GetTextWidth(pane, "-100.00 dBFS")) << pane;
        EXPECT_GT(bar->GetTextWidth(pane, "-6.00 dBFS"), 0);
    }
    for (const char* text : {"x=12.900 Bark", "y=-243.67 dB", "y=-243.67 dBFS", "dy=-0.1234 m/s^2", "x=-12345 samples",
                             "dx=-99.999 ms", "w/2: 562.664 ft"})
        for (int pane = 1; pane <= 5; ++pane)
            EXPECT_GE(bar->GetPaneWidth(pane), bar->GetTextWidth(pane, text)) << pane << " " << text;
    // And the bar fits the smallest screen the program runs on, with the main window.
    EXPECT_LT(bar->m_hWnd->minimumSizeHint().width(), 800);
}

TEST_F(ClippingTest, AClippingRunWarnsUntilTheBoxIsTicked)
{
    ASSERT_TRUE(start());
    chooseMls();
    ProfileStore::instance().WriteProfileInt("Tavelo", "Warn Overload", 1);
    CString text;
    script.on(CWarningDlg::IDD_WARN)
        .inspect([&](CDialog& d) { d.GetDlgItemText(CWarningDlg::IDC_MESSAGE, text); })
        .check(CWarningDlg::IDC_CHECK)
        .press(CWarningDlg::IDC_BUTTON_OK);
    ASSERT_TRUE(measure());
    EXPECT_EQ(script.opened(CWarningDlg::IDD_WARN), 1);
    EXPECT_EQ(text.Find("Warning: The input is clipping, you may get wrong results."), 0);
    EXPECT_EQ(ProfileStore::instance().GetProfileInt("Tavelo", "Warn Overload", 1), 0);
    ASSERT_TRUE(measure());
    EXPECT_EQ(script.opened(CWarningDlg::IDD_WARN), 1);
    EXPECT_TRUE(script.problems().empty()) << script.problems().front().str();
}

// With TAVELO_SCREENSHOT_DIR set (tools/screenshot_engine_windows.sh, under Xvfb): each
// calibration window as it opens from the main menu's "&Hardware Calibration...".
TEST_F(CalibrationWindowsTest, Screenshots)
{
    const char* dir = std::getenv("TAVELO_SCREENSHOT_DIR");
    if (!dir || !*dir)
        GTEST_SKIP() << "set TAVELO_SCREENSHOT_DIR to a folder to save pictures";
    int saved = 0;
    const auto grab = [&](CDialog& d, const char* name) {
        tavelo_test::letTheScreenDraw(400);
        QWidget* w = d.GetSafeHwnd();
        QPixmap picture = w->screen() ? w->screen()->grabWindow(0) : QPixmap();
        if (picture.isNull() || picture.size().isEmpty())
            picture = w->grab();
        saved += picture.save(QString::fromStdString(std::string(dir) + "/" + name)) ? 1 : 0;
    };
    ASSERT_TRUE(start());
    CSoundCardSetup::Instance().Values().bMixer = true;
    script.on(L::IDD)
        .inspect([&](CDialog& d) { grab(d, "calibration-centre-205.png"); })
        .press(L::IDC_ADVANCED)
        .press(L::IDC_IN_CAL)
        .press(L::IDC_IN_NEW)
        .press(IDCANCEL);
    script.on(CMeasAdvancedSettingsDlg::IDD)
        .inspect([&](CDialog& d) { grab(d, "advanced-settings-412.png"); })
        .press(IDCANCEL);
    // An amplifier with its gain steps, individual calibration: the gain list shows.
    const std::filesystem::path amplifier(CLevelCalibration::AmpGainStepFolder(true).str());
    std::filesystem::create_directories(amplifier);
    std::ofstream(amplifier / "test.txt") << "0\n10\n20\n30\n40\n";
    script.on(A::IDD)
        .select(A::IDC_METHOD, 0)
        .select(A::IDC_AMP, 1)
        .inspect([&](CDialog& d) { grab(d, "absolute-calibration-261-individual.png"); })
        .select(A::IDC_METHOD, 1)
        .inspect([&](CDialog& d) { grab(d, "absolute-calibration-261-combined.png"); })
        .press(A::IDC_CAL_TOTAL)
        .press(IDCANCEL);
    script.on(C::IDD).inspect([&](CDialog& d) { grab(d, "calibrator-408.png"); }).press(IDCANCEL);
    script.on(CFindingMixerGainStepsDlg::IDD)
        .inspect([&](CDialog& d) { grab(d, "gain-step-search-282.png"); })
        .press(CFindingMixerGainStepsDlg::IDC_CLOSE);
    frame()->SendMessage(WM_COMMAND, 32882, 0);
    EXPECT_EQ(saved, 6);
}

// The end of a gain-step search: the file in the setups folder with its title and table, the
// message naming it, the table in use for the side, and the search dialog's finished state.
TEST_F(CalibrationWindowsTest, AFinishedSearchWritesItsFileAndTakesItsTable)
{
    ASSERT_TRUE(start());
    CSoundCardSetup::Instance().Values().bMixer = true;
    // A search over the virtual mixer's law (gain = position / 65535), at 24 bits.
    CGainStepSearch& search = CLevelCalibration::Instance().search;
    search.Reset();
    int P = 65535;
    for (int blocks = 0; blocks < 100000; ++blocks) {
        std::vector<double> x(4800);
        for (size_t i = 0; i < x.size(); ++i)
            x[i] = std::round(0.5 * 8388607.0 * P / 65535.0 * std::sin(2 * 3.14159265358979 * i / 48.0));
        if (!search.ProcessBlock(x.data(), static_cast<int>(x.size()), P, 50000).goOn)
            break;
    }
    std::vector<double> positions, gains;
    ASSERT_TRUE(search.BuildTable(positions, gains));

    CString finishedText;
    script.on(CFindingMixerGainStepsDlg::IDD)
        .inspect([&](CDialog& d) {
            CLevelCalibrationDlg::FinishGainStepSearch(true);
            d.GetDlgItemText(CFindingMixerGainStepsDlg::IDC_TEXT, finishedText);
        })
        .press(CFindingMixerGainStepsDlg::IDC_CLOSE);
    script.on(L::IDD).press(L::IDC_IN_NEW).press(IDOK);
    frame()->SendMessage(WM_COMMAND, 32882, 0);

    const CString name = CLevelCalibration::Instance().inputMixerFile;
    ASSERT_FALSE(name.IsEmpty());
    EXPECT_EQ(name.Find("/"), -1);
    EXPECT_EQ(name.Find(":"), -1);
    EXPECT_TRUE(asked(("Calibration is finished.\nThe result is saved as " + name + ".mxi, and set as active.").c_str()));
    EXPECT_NE(finishedText.Find("Finding mixer input gain steps is now successfully finished."), -1);
    std::vector<double> p, g;
    ASSERT_TRUE(CLevelCalibration::ReadTwoColumnTable(CLevelCalibration::GainStepPath(true, name), p, g));
    EXPECT_EQ(p, positions);
    EXPECT_EQ(g.size(), gains.size());
    for (size_t i = 0; i < g.size() && i < gains.size(); ++i)
        EXPECT_NEAR(g[i], gains[i], 5e-5 * std::max(1.0, std::fabs(gains[i])));
    // OK in the centre takes the new table for the input slider.
    EXPECT_TRUE(CMeasurementSettings::Current().mixerInputCalibrated);
    EXPECT_EQ(CMeasurementSettings::Current().inputGainStepPositions, p);
    for (const auto& problem : script.problems())
        ADD_FAILURE() << problem.str();
}

TEST_F(CalibrationWindowsTest, TheAmplifierGainListComesFromTheChainsFileAndANewFileTravelsInTheSetup)
{
    ASSERT_TRUE(start());
    const std::filesystem::path input(CLevelCalibration::AmpGainStepFolder(true).str());
    std::filesystem::create_directories(input);
    std::ofstream(input / "test.txt") << "0\n10\r\n20.5\n";
    std::ofstream(input / "studio.txt") << "6\n12\n";
    CMeasurementSettings::Current().levelParams[1].preampGain = 12.0;
    const auto entries = [](CDialog& d) {
        auto* list = static_cast<CComboBox*>(d.GetDlgItem(A::IDC_GAIN));
        std::vector<std::string> texts;
        for (int i = 0; i < list->GetCount(); ++i)
            texts.push_back(list->GetLBText(i).str());
        return texts;
    };
    std::vector<std::string> before, after;
    CString gainBefore, gainAfter;
    FileDialogAnswer studio;
    studio.result = IDOK;
    studio.paths = {CString((input / "studio.txt").string().c_str())};
    prompts.queueFile(studio);
    script.on(L::IDD).select(L::IDC_CHANNEL, 0).press(L::IDC_IN_CAL).press(L::IDC_OUT_CAL).press(IDCANCEL);
    script.on(A::IDD)
        .inspect([&](CDialog& d) {
            before = entries(d);
            d.GetDlgItemText(A::IDC_GAIN, gainBefore);
        })
        .select(A::IDC_METHOD, 0)
        .select(A::IDC_AMP, 1)
        .press(A::IDC_NEW_GAIN)
        .inspect([&](CDialog& d) {
            after = entries(d);
            d.GetDlgItemText(A::IDC_GAIN, gainAfter);
        })
        .press(IDCANCEL);
    // The output chain's folder has no file: its list stays empty after the message.
    std::vector<std::string> output{"not read"};
    script.on(A::IDD).inspect([&](CDialog& d) { output = entries(d); }).press(IDCANCEL);
    frame()->SendMessage(WM_COMMAND, 32882, 0);
    for (const auto& p : script.problems())
        ADD_FAILURE() << p.str();

    EXPECT_EQ(before, (std::vector<std::string>{"0", "10", "20.5"}));
    EXPECT_EQ(after, (std::vector<std::string>{"6", "12"}));
    // The gain in use stays in the edit field.
    EXPECT_EQ(gainBefore.str(), "12.000");
    EXPECT_EQ(gainAfter.str(), "12.000");
    ASSERT_EQ(prompts.askedFiles().size(), 1u);
    EXPECT_EQ(prompts.askedFiles()[0].title.str(), "Select Amplifier Gain Steps");
    EXPECT_EQ(prompts.askedFiles()[0].filter.str(), "Column Text Files (*.txt)|*.txt||");
    EXPECT_EQ(std::filesystem::path(prompts.askedFiles()[0].initialFolder.str()), input);
    EXPECT_TRUE(output.empty());
    EXPECT_TRUE(asked(("Could not open the file " + CLevelCalibration::AmpGainStepPath(false).str() + " for writing.").c_str()));

    // The chosen file is the input chain's from now on, also in the setup the program writes.
    EXPECT_EQ(CLevelCalibration::Instance().inputAmpGainStepFile, "studio.txt");
    std::ostringstream os;
    CMeasBarSettings::Instance().WriteTo(os);
    EXPECT_NE(os.str().find("[Calibration_GainstepInputFile]\tstudio.txt\n"), std::string::npos);
    EXPECT_NE(os.str().find("[Calibration_GainstepOutputFile]\ttest.txt\n"), std::string::npos);
}

// "Advanced measurement settings" straight from the frame, without the calibration centre.
TEST_F(CalibrationWindowsTest, AdvancedMeasurementSettingsSetTheVolumeWindowAndMarkTheSetupChanged)
{
    ASSERT_TRUE(start());
    CMeasurementSettings& s = CMeasurementSettings::Current();
    const double low = s.inputLowLimit;
    auto* doc = dynamic_cast<CTaveloDoc*>(CTaveloApp::Get()->GetMainDocument());
    ASSERT_NE(doc, nullptr);
    doc->SetSetupModified(false);
    // Cancel changes nothing.
    script.on(CMeasAdvancedSettingsDlg::IDD).set(CMeasAdvancedSettingsDlg::IDC_MIN_INPUT, "-20").press(IDCANCEL);
    frame()->SendMessage(WM_COMMAND, 33003, 0);
    EXPECT_DOUBLE_EQ(s.inputLowLimit, low);
    EXPECT_FALSE(doc->IsSetupModified());
    script.on(CMeasAdvancedSettingsDlg::IDD)
        .set(CMeasAdvancedSettingsDlg::IDC_CAL_GAIN, "-12")
        .set(CMeasAdvancedSettingsDlg::IDC_MIN_INPUT, "-20")
        .press(IDOK);
    frame()->SendMessage(WM_COMMAND, 33003, 0);
    EXPECT_DOUBLE_EQ(s.inputLowLimit, -20.0);
    EXPECT_DOUBLE_EQ(s.calibratorOutputLevel, -12.0);
    EXPECT_TRUE(doc->IsSetupModified());
    for (const auto& p : script.problems())
        ADD_FAILURE() << p.str();
    s.inputLowLimit = low;
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
