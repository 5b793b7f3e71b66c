// Measurement setups that load their hardware settings: stored by the program and loaded back
// through the main frame, and the shipped default setup switched to load its hardware, read
// without an error box and with the sound-card, calibration and sheet values they hold.
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "ShellFixture.h"
#include "engine/CSoundCardSetup.h"
#include "platform/WaveDevices.h"
#include "setups/CMeasBarSettings.h"
#include "setups/CMeasSheet.h"

namespace fs = std::filesystem;

namespace {

int inputDeviceNamed(const char* name)
{
    const int n = WaveDevices::GetNumDevs(WaveDevices::Direction::Input);
    for (int id = 0; id < n; ++id) {
        WaveDeviceCaps caps;
        if (WaveDevices::GetDevCaps(WaveDevices::Direction::Input, id, &caps) == MMSYSERR_NOERROR && caps.name == name)
            return id;
    }
    return -1;
}

class HardwareSetupLoadTest : public ShellTest {
protected:
    void TearDown() override
    {
        ShellTest::TearDown();
        // The program-wide settings the loaded setups changed: later tests in this process
        // start from the program's own defaults (a device left on pair 1 stalls their runs).
        CMeasBarSettings::Instance().loadHardware = false;
        CSoundCardSetup::Instance() = CSoundCardSetup();
    }

    MeasSheetValues& sheet() { return frame()->GetMeasSheet()->Values(); }
    static CSoundCardSetup& card() { return CSoundCardSetup::Instance(); }
};

// A setup stored with its hardware settings reads back through the frame: the sound-card devices,
// the calibration section's levels, the reference channel and the description after the
// sound-card section are the stored ones.
TEST_F(HardwareSetupLoadTest, AStoredSetupWithItsHardwareLoadsBack)
{
    ASSERT_TRUE(start());
    const int pair1 = inputDeviceNamed("Virtual loopback 3-4");
    ASSERT_GE(pair1, 0);
    fs::create_directories(fs::path(AppFolders::dataDir()) / "SetupsMeasurement");

    CMeasBarSettings& settings = CMeasBarSettings::Instance();
    settings.loadHardware = true;
    settings.description = "Two channels on the loopback card";
    card().DeviceMap().SetDeviceId(1, pair1);
    card().Values().iVolMLSOut = 41000;
    sheet().general.reference = 2;
    sheet().levels.mlsLevel = -7.5;
    ASSERT_TRUE(frame()->WriteMeasSetupFile(frame()->GetMeasSetupPath("With Hardware")));
    {
        std::ifstream in(fs::path(AppFolders::dataDir()) / "SetupsMeasurement" / "With Hardware.tvm");
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_NE(text.find("[LoadHardwareSettings]\t1\n"), std::string::npos);
    }

    settings.description = "";
    card().DeviceMap().SetDeviceId(1, -1);
    card().Values().iVolMLSOut = 0;
    sheet().general.reference = 0;
    sheet().levels.mlsLevel = -13;
    prompts.clear();
    ASSERT_TRUE(frame()->LoadMeasSetup("With Hardware", false, false, false));
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
    EXPECT_EQ(frame()->GetMeasSetupName(), "With Hardware");
    EXPECT_TRUE(settings.loadHardware);
    EXPECT_TRUE(settings.calibrationRead);
    EXPECT_EQ(settings.description, "Two channels on the loopback card");
    EXPECT_EQ(card().DeviceMap().GetDeviceId(1), pair1);
    EXPECT_EQ(card().Values().iVolMLSOut, 41000);
    EXPECT_EQ(sheet().general.reference, 2);
    EXPECT_EQ(sheet().levels.mlsLevel, -7.5);
}

// The shipped default setup with its hardware switched on, named on the command line and loaded
// from the frame later.
TEST_F(HardwareSetupLoadTest, TheShippedDefaultSetupLoadsWithItsHardware)
{
    const fs::path folder = fs::path(AppFolders::dataDir()) / "SetupsMeasurement";
    fs::create_directories(folder);
    {
        std::ifstream in(fs::path(AppFolders::resourceDir()) / "setups" / "SetupsMeasurement" / "Sound Cards_Default.tvm");
        ASSERT_TRUE(in);
        std::ofstream out(folder / "Default Hardware.tvm");
        for (std::string line; std::getline(in, line);) {
            const std::map<std::string, std::string> changed = {{"[LoadHardwareSettings]", "1"},
                                                                {"[SetupDescription]", "shipped, hardware on"}};
            const std::string key = line.substr(0, line.find('\t'));
            const auto it = changed.find(key);
            out << (it != changed.end() ? key + "\t" + it->second : line) << "\n";
        }
    }
    ASSERT_TRUE(start({"/M", "Default Hardware"}));
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
    EXPECT_EQ(frame()->GetMeasSetupName(), "Default Hardware");
    EXPECT_TRUE(CMeasBarSettings::Instance().loadHardware);
    EXPECT_EQ(CMeasBarSettings::Instance().description, "shipped, hardware on");
    EXPECT_EQ(card().GetRecDeviceId(1), -1);   // "<NotUsed>"

    prompts.clear();
    CMeasBarSettings::Instance().description = "";
    ASSERT_TRUE(frame()->LoadMeasSetup("Default Hardware", false, false, false));
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
    EXPECT_EQ(CMeasBarSettings::Instance().description, "shipped, hardware on");
}

}  // namespace
