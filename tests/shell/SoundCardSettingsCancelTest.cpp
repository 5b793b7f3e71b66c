// Measurement > Sound Card Settings (F8) cancelled, with the button or with Esc, after a stored
// MLS setup was loaded: whatever the user changed in the dialog goes back, so the setup stays
// unmarked (no " *" in the title) and the devices are those the setup named. A setup whose
// first input pair is "<NotUsed>" is the exception the dialog cannot avoid: its input list
// holds only devices, so it starts from the first one, and Cancel keeps that, as it keeps the
// first output device for one that was not found.
#include <QTest>
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "LoopbackFixture.h"
#include "SetupLineValue.h"
#include "engine/WaveDeviceNames.h"
#include "engine/ui/CSoundCardSettingsDlg.h"
#include "framework/CComboBox.h"
#include "setups/CMeasBarSettings.h"

namespace {
namespace TAVELO_UNITY_ID {

namespace fs = std::filesystem;
using Dlg = CSoundCardSettingsDlg;

// The lines in which two setup texts differ, "-" for a's, "+" for b's (empty when equal).
std::string differingLines(const std::string& a, const std::string& b)
{
    const std::vector<std::string> la = textLines(a), lb = textLines(b);
    std::string out;
    for (size_t i = 0; i < std::max(la.size(), lb.size()); ++i) {
        const std::string x = i < la.size() ? la[i] : "", y = i < lb.size() ? lb[i] : "";
        if (x != y)
            out += "-" + x + "\n+" + y + "\n";
    }
    return out;
}

class SoundCardSettingsCancelTest : public LoopbackShellTest {
protected:
    // The devices a setup names, as the program holds them.
    struct Devices {
        int play = 0;
        std::array<int, 12> record{};
        int recBits = 0, playBits = 0;
        bool operator==(const Devices& o) const
        {
            return play == o.play && record == o.record && recBits == o.recBits && playBits == o.playBits;
        }
    };
    static Devices devices()
    {
        CSoundCardSetup& s = CSoundCardSetup::Instance();
        Devices d;
        d.play = s.Values().iPlayDev;
        for (int p = 0; p < 12; ++p)
            d.record[static_cast<size_t>(p)] = s.DeviceMap().GetDeviceId(p);
        d.recBits = s.Values().iRecBits;
        d.playBits = s.Values().iPlayBits;
        return d;
    }
    std::string title() const { return frame()->GetMainWindow()->windowTitle().toStdString(); }

    // The program's MLS setup stored under `name` with `input` as its first recording device, and
    // loaded as a user loads a stored setup.
    void loadStoredSetup(const char* name, const std::string& input)
    {
        chooseMls();
        // Measurement > Settings opened and closed: the sheet stores the run's values as its
        // rules have them, as a setup the program wrote holds them.
        for (int i = 0; i < 2; ++i)
            frame()->SendMessage(WM_COMMAND, 33158, 0);
        ASSERT_FALSE(frame()->GetMeasSheet()->IsOpen());
        std::ostringstream os;
        ASSERT_TRUE(frame()->WriteMeasSetupTo(os));
        const fs::path path = frame()->GetMeasSetupPath(name).str();
        fs::create_directories(path.parent_path());
        // The setup brings its sound-card devices along.
        std::ofstream(path, std::ios::binary)
            << withValue(withValue(os.str(), "GetRecDevID_0", input), "LoadHardwareSettings", "1");
        frame()->LoadMeasSetupByName(name, false, false);
        ASSERT_EQ(frame()->GetMeasSetupName(), CString(name));
        ASSERT_EQ(title(), std::string("Tavelo - ") + name) << "loaded as stored";
    }

    // F8, the user changes the devices and sample widths, then leaves with Cancel or Esc.
    void changeAndCancel(bool esc)
    {
        const int inputs = WaveDevices::GetNumDevs(WaveDevices::Direction::Input);
        const int outputs = WaveDevices::GetNumDevs(WaveDevices::Direction::Output);
        DialogScript::Steps& steps = script.on(Dlg::IDD_SETTINGS);
        if (outputs > 1)
            steps.select(Dlg::IDC_OUTPUT_DEVICE, outputs - 1);
        if (inputs > 1)
            steps.select(Dlg::IDC_INPUT_DEVICE, inputs - 1);
        steps.select(Dlg::IDC_REC_BITS, 2).select(Dlg::IDC_PLAY_BITS, 1);
        steps.inspect([&](CDialog& d) {
            // The changes took effect at once: Cancel has something to put back.
            EXPECT_EQ(CSoundCardSetup::Instance().Values().iRecBits, 32);
            if (inputs > 1) {
                EXPECT_EQ(CSoundCardSetup::Instance().DeviceMap().GetDeviceId(0), inputs - 1);
            }
            if (esc)
                QTest::keyClick(d.m_hWnd, Qt::Key_Escape);
        });
        if (!esc)
            steps.press(IDCANCEL);
        const int opened = script.opened(Dlg::IDD_SETTINGS);
        ASSERT_TRUE(frame()->TranslateAccelerator("F8"));
        EXPECT_EQ(script.opened(Dlg::IDD_SETTINGS), opened + 1);
        for (const CString& p : script.problems())
            ADD_FAILURE() << p.str();
    }
};

TEST_F(SoundCardSettingsCancelTest, CancelOrEscPutsBackWhatTheStoredSetupNamed)
{
    ASSERT_TRUE(start());
    ASSERT_GE(WaveDevices::GetNumDevs(WaveDevices::Direction::Input), 1);
    loadStoredSetup("Newcomer_MLS", GetWaveInDeviceName(0).str());
    const Devices stored = devices();
    ASSERT_EQ(stored.record[0], 0);
    const std::string file = readAll(frame()->GetMeasSetupPath("Newcomer_MLS").str());

    for (bool esc : {false, true}) {
        SCOPED_TRACE(esc ? "Esc" : "Cancel");
        changeAndCancel(esc);
        EXPECT_TRUE(devices() == stored);
        EXPECT_EQ(title(), "Tavelo - Newcomer_MLS");
        EXPECT_FALSE(document()->IsSetupModified());
        // What the program would store now is what the file holds.
        EXPECT_EQ(differingLines(file, readAll(CMeasBarSettings::GetTempSetupPath().str())), "");
    }
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
}

TEST_F(SoundCardSettingsCancelTest, AnUnusedFirstInputStartsFromTheFirstDeviceAndCancelKeepsIt)
{
    ASSERT_TRUE(start());
    loadStoredSetup("Newcomer_MLS", "<NotUsed>");
    const Devices stored = devices();
    ASSERT_EQ(stored.record[0], -1) << "the setup's \"<NotUsed>\"";

    for (bool esc : {false, true}) {
        SCOPED_TRACE(esc ? "Esc" : "Cancel");
        changeAndCancel(esc);
        Devices expected = stored;
        expected.record[0] = 0;
        EXPECT_TRUE(devices() == expected);
        // Only the first input differs from the file, and the title says the setup changed.
        EXPECT_EQ(title(), "Tavelo - Newcomer_MLS *");
        const std::string file = readAll(frame()->GetMeasSetupPath("Newcomer_MLS").str());
        EXPECT_EQ(differingLines(file, readAll(CMeasBarSettings::GetTempSetupPath().str())),
                  "-[GetRecDevID_0]\t<NotUsed>\n+[GetRecDevID_0]\t" + GetWaveInDeviceName(0).str() + "\n");
    }
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
