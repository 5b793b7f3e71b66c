// The level-calibration section of a measurement setup reaches its owners: a setup written from
// a calibrated program and read by a program that has forgotten everything calibrates it again,
// record by record, without the values a setup does not move.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "FileBytes.h"
#include "engine/CInputLevelParams.h"
#include "engine/CLevelCalibration.h"
#include "engine/CMeasurementSettings.h"
#include "platform/PromptService.h"
#include "platform/StoredPath.h"
#include "setups/CMeasBarSettings.h"
#include "setups/SetupsHost.h"
#include "SetupsHostBase.h"

namespace fs = std::filesystem;

namespace {
namespace TAVELO_UNITY_ID {

// Returns true for any device name, so in these tests a setup's hardware is always treated as
// matching.
class MatchingDevicesHost : public SetupsHostBase {
public:
    bool SoundDevicesMatch(const CString&) const override { return true; }
};

class LevelCalibrationSetup : public ::testing::Test {
protected:
    // The host is installed and the folder emptied before forget(), so each test starts from the
    // program's startup state with an empty setups root.
    void SetUp() override
    {
        SetupsHost::Install(&host);
        root = fs::path(TAVELO_TEST_SCRATCH) / "levelcal" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(root);
        fs::create_directories(root / "SetupsMeasurement");
        setenv("TAVELO_HOME", (root / "home").c_str(), 1);
        StoredPath::SetSetupsRootProvider([this] { return root.string() + "/"; });
        forget();
    }
    // Forgets again so calibration left by one test cannot reach the next, then restores the root
    // provider and the neutral host.
    void TearDown() override
    {
        forget();
        StoredPath::SetSetupsRootProvider({});
        SetupsHostBase::InstallNeutral();
    }
    // The program as it starts.
    static void forget()
    {
        // The current settings and the calibration are single shared objects. They are reset field
        // by field, and a default-constructed settings object supplies the start values for the
        // calibrator level and the limits.
        const CMeasurementSettings fresh;
        CMeasurementSettings& s = CMeasurementSettings::Current();
        s.inputCalibrationOn = s.outputCalibrationOn = false;
        s.mixerInputCalibrated = s.mixerOutputCalibrated = false;
        s.calibratorOutputLevel = fresh.calibratorOutputLevel;
        // Each record becomes a default record with its owner defaults; later checks expect 0.2
        // for conversion and sensitivity in such a record.
        for (CInputLevelParams& r : s.levelParams) {
            r = CInputLevelParams();
            r.SetOwnerDefaults();
        }
        s.inputGainStepPositions.clear();
        s.inputGainStepGains.clear();
        s.outputGainStepPositions.clear();
        s.outputGainStepGains.clear();
        s.inputLowLimit = fresh.inputLowLimit;
        s.inputHighLimit = fresh.inputHighLimit;
        s.outputLowLimit = fresh.outputLowLimit;
        s.outputHighLimit = fresh.outputHighLimit;
        // Assigning a default object resets the calibration singleton in place.
        CLevelCalibration::Instance() = CLevelCalibration();
    }
    CString path(const char* name) const { return CString((root / name).string().c_str()); }
    // A program calibrated in every part the section holds.
    static void calibrate()
    {
        CMeasurementSettings& s = CMeasurementSettings::Current();
        CLevelCalibration& cal = CLevelCalibration::Instance();
        s.inputCalibrationOn = true;
        s.outputCalibrationOn = true;
        s.mixerOutputCalibrated = true;
        s.calibratorOutputLevel = -12.5;
        cal.outputMixerFile = "card_2026";
        cal.inputMixerFile = "card_line_2026";
        cal.selectedChannel = 5;
        cal.emphasisFilterInTimeDomain = 0;
        cal.gainStepOutputLevelText = "-7";
        CInputLevelParams& mic = s.levelParams[3];
        mic.transducerUnit = "Pres. [Pa] (Microphone)";
        mic.totalConversion = 114.0;
        mic.mixerRelativelyCalibrated = true;
        mic.mixerLevelAtCalibration = -6.0;
        mic.totalCalDate = "Last cal: 10:11:12, 13Dec2026";
        mic.calibratorLevel[2] = 104.0f;
        mic.calibratorFrequency[2] = 250.0f;
        mic.calibratorExternal[2] = true;
        CInputLevelParams& out = s.levelParams[0];
        out.combinedCalibration = false;
        out.preAmpUsed = false;
        out.soundCardLevel = 6.0206;
        out.transducerSensitivity = 2.5;
        CInputLevelParams& last = s.levelParams[24];
        last.useTransducer = false;
        last.preampGain = 20.0;
        // These gain steps differ from the mixer file written by writeGainSteps; after reading,
        // the first test expects the file's table instead.
        s.outputGainStepPositions = {65535, 32768};
        s.outputGainStepGains = {0, -6.02};
    }
    void writeGainSteps()
    {
        fs::create_directories(root / "Mixer" / "Output");
        // A header line followed by three tab-separated position and gain pairs. Its name is the
        // outputMixerFile that calibrate() sets.
        std::ofstream(root / "Mixer" / "Output" / "card_2026.mxo") << "Tavelo mixer calibration\n65535\t0\n40000\t-4.29\n100\t-56.3\n";
    }

    fs::path root;
    QueuedPrompts prompts;
    MatchingDevicesHost host;
};

TEST_F(LevelCalibrationSetup, ASetupWithItsHardwareCalibratesAForgettingProgramAgain)
{
    writeGainSteps();
    calibrate();
    CMeasBarSettings writer;
    // With loadHardware set, the written setup carries the calibration section; the second test
    // shows that a setup whose hardware flag is 0 is read without it.
    writer.loadHardware = true;
    ASSERT_TRUE(writer.Write(path("calibrated.tvm")));

    // Everything checked after this point must have come from the file, because the program state
    // is forgotten here.
    forget();
    // Limits set meanwhile: a setup does not move them.
    CMeasurementSettings& s = CMeasurementSettings::Current();
    // Limits set after forgetting must survive the read, since the setup does not carry them.
    s.inputLowLimit = -20.0;
    s.inputHighLimit = -3.0;
    s.outputLowLimit = -30.0;
    s.outputHighLimit = -4.0;
    CMeasBarSettings reader;
    ASSERT_TRUE(reader.Read(path("calibrated.tvm")));
    ASSERT_TRUE(reader.calibrationRead);
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();

    const CLevelCalibration& cal = CLevelCalibration::Instance();
    EXPECT_TRUE(s.inputCalibrationOn);
    EXPECT_TRUE(s.outputCalibrationOn);
    // Stays false because calibrate() never set mixerInputCalibrated.
    EXPECT_FALSE(s.mixerInputCalibrated);
    EXPECT_TRUE(s.mixerOutputCalibrated);
    EXPECT_DOUBLE_EQ(s.calibratorOutputLevel, -12.5);
    EXPECT_EQ(cal.outputMixerFile, "card_2026");
    EXPECT_EQ(cal.inputMixerFile, "card_line_2026");
    EXPECT_EQ(cal.selectedChannel, 5);
    EXPECT_EQ(cal.emphasisFilterInTimeDomain, 0);
    EXPECT_EQ(cal.gainStepOutputLevelText, "-7");
    EXPECT_EQ(cal.displayLevelsInput, 0);
    EXPECT_EQ(cal.displayLevelsOutput, 0);
    EXPECT_DOUBLE_EQ(s.inputLowLimit, -20.0);
    EXPECT_DOUBLE_EQ(s.inputHighLimit, -3.0);
    EXPECT_DOUBLE_EQ(s.outputLowLimit, -30.0);
    EXPECT_DOUBLE_EQ(s.outputHighLimit, -4.0);
    // The calibrated output slider's table came from its file.
    EXPECT_EQ(s.outputGainStepPositions, (std::vector<double>{65535, 40000, 100}));
    EXPECT_EQ(s.outputGainStepGains, (std::vector<double>{0, -4.29, -56.3}));

    // Every record its own values.
    const CInputLevelParams& mic = s.levelParams[3];
    EXPECT_EQ(mic.transducerUnit, "Pres. [Pa] (Microphone)");
    EXPECT_DOUBLE_EQ(mic.totalConversion, 114.0);
    EXPECT_TRUE(mic.mixerRelativelyCalibrated);
    EXPECT_DOUBLE_EQ(mic.mixerLevelAtCalibration, -6.0);
    EXPECT_EQ(mic.totalCalDate, "Last cal: 10:11:12, 13Dec2026");
    EXPECT_FLOAT_EQ(mic.calibratorLevel[2], 104.0f);
    EXPECT_FLOAT_EQ(mic.calibratorFrequency[2], 250.0f);
    EXPECT_TRUE(mic.calibratorExternal[2]);
    // 114 dB re 20 uPa at full scale, calibrated at a mixer level of -6 dB: 114 - 6 - 93.979 +
    // 3.0103 dB re 1 Pa.
    EXPECT_NEAR(mic.GetConversionDb(), 114.0 - 6.0 + 20 * std::log10(2e-5) + 3.0103, 1e-3);
    const CInputLevelParams& out = s.levelParams[0];
    EXPECT_FALSE(out.combinedCalibration);
    EXPECT_FALSE(out.preAmpUsed);
    EXPECT_DOUBLE_EQ(out.soundCardLevel, 6.0206);
    EXPECT_DOUBLE_EQ(out.transducerSensitivity, 2.5);
    EXPECT_FALSE(s.levelParams[24].useTransducer);
    EXPECT_DOUBLE_EQ(s.levelParams[24].preampGain, 20.0);
    // An untouched record has the calibration object's defaults.
    const CInputLevelParams& plain = s.levelParams[7];
    EXPECT_TRUE(plain.preAmpUsed && plain.useTransducer && plain.combinedCalibration);
    // 0.2 is the default that forget() gave every record, showing that record 7 was not filled
    // from the file.
    EXPECT_DOUBLE_EQ(plain.totalConversion, 0.2);
    EXPECT_DOUBLE_EQ(plain.transducerSensitivity, 0.2);
    EXPECT_EQ(plain.transducerUnit, "");

    // Written again, the section is the same file.
    CMeasBarSettings again;
    again.loadHardware = true;
    ASSERT_TRUE(again.Write(path("again.tvm")));
    // Its 25 records are the same lines (the limits and display choices are this program's own).
    const auto records = [](const std::string& text) {
        const size_t from = text.find("[LevelCal_Input_Channel]");
        return text.substr(from, text.find("[LoadPostProcSetupWhenLoadingMeasSetup]") - from);
    };
    EXPECT_EQ(records(readAll(root / "again.tvm")), records(readAll(root / "calibrated.tvm")));
}

TEST_F(LevelCalibrationSetup, WhatASetupCannotSetIsRefusedOrLeftAlone)
{
    calibrate();
    CMeasBarSettings writer;
    writer.loadHardware = true;
    // A sweep level above full scale is written deliberately, so the read can show it replaced by
    // -20.0.
    writer.Sheet().levels.sweepLevel = 3.0;
    std::ostringstream os;
    writer.WriteTo(os);
    std::string text = os.str();
    // Fails the test if the text is absent. The ASSERT inside the lambda returns only from the
    // lambda, so the test itself goes on.
    auto replace = [&](const std::string& from, const std::string& to) {
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    };
    // calibrate() stores channel 5; it is swapped for 31, so the read meets a channel the list
    // cannot select.
    replace("[LevelCal_InputChannelNr]\t5", "[LevelCal_InputChannelNr]\t31");
    writeAll(root / "odd.tvm", text);

    // The gain-step file of the calibrated output is missing.
    forget();
    // Values chosen to differ from the setup, so the checks show they survive the read.
    CLevelCalibration::Instance().selectedChannel = 2;
    CMeasurementSettings::Current().outputGainStepPositions = {65535, 1000};
    CMeasBarSettings reader;
    ASSERT_TRUE(reader.Read(path("odd.tvm")));
    // A sweep cannot play above full scale.
    EXPECT_DOUBLE_EQ(reader.Sheet().levels.sweepLevel, -20.0);
    // Channel 32 is not in the list: the chosen channel stays.
    EXPECT_EQ(CLevelCalibration::Instance().selectedChannel, 2);
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text.str(),
              "Could not read the mixer file:\n" + (root / "Mixer/Output/card_2026.mxo").string());
    // With the mixer file unreadable, one message names its path and the gain-step table set
    // before the read is kept.
    EXPECT_EQ(CMeasurementSettings::Current().outputGainStepPositions, (std::vector<double>{65535, 1000}));

    // Without its hardware a setup leaves the calibration as it is.
    forget();
    // The replacement works on the text that already carries channel 31, so this file has both
    // edits.
    replace("[LoadHardwareSettings]\t1", "[LoadHardwareSettings]\t0");
    writeAll(root / "nohw.tvm", text);
    CMeasBarSettings plain;
    ASSERT_TRUE(plain.Read(path("nohw.tvm")));
    EXPECT_FALSE(plain.calibrationRead);
    EXPECT_FALSE(CMeasurementSettings::Current().inputCalibrationOn);
    // 0.2 is the forgotten default, so no record was loaded from a setup without hardware.
    EXPECT_DOUBLE_EQ(CMeasurementSettings::Current().levelParams[3].totalConversion, 0.2);
    EXPECT_EQ(CLevelCalibration::Instance().outputMixerFile, "");
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
