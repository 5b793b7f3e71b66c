// Setup > Load Sound Card... in the running program: the recording device chosen in "Load Sound
// Card Setup" finds the sound-card setups stored for it; one is still offered in the list; the
// list's Cancel and a device without a setup lead to the setup dialog at "Sound Cards_Default".
// After a sound-card setup: a changed setup is offered for storing, then a measurement setup. The
// setup folder's choice leaves a start-up setup the setup dialog can open; a shortcut key whose
// setup cannot be read starts no run.
#include <filesystem>
#include <fstream>

#include "LoopbackFixture.h"
#include "core/SetupLines.h"
#include "engine/WaveDeviceNames.h"
#include "engine/ui/CLoadSoundCardSetupDlg.h"
#include "framework/CComboBox.h"
#include "framework/CListBox.h"
#include "platform/AppFolders.h"
#include "setups/CMeasBarSettings.h"
#include "setups/CMeasSetupDlg.h"
#include "setups/CSelectSoundCardSetupDlg.h"
#include "setups/CSetupDlg.h"
#include "setups/CSetupFolderDlg.h"
#include "setups/CSetupShortcutsDlg.h"

namespace {
namespace TAVELO_UNITY_ID {

namespace fs = std::filesystem;

constexpr unsigned kLoadSoundCard = 33279;
const char* const kAfterSoundCard = "After loading a sound card setup, it is strongly recommended";
const char* const kStoreQuestion = "If you have made changes to the sound card settings, you should store this setup.";

class SoundCardSetupCommandsTest : public LoopbackShellTest {
protected:
    // A sound-card setup for the card in use, as the program writes it, under `name`.
    CString storeSoundCardSetup(const char* name)
    {
        // The card's first recording pair measures, as after the sound-card settings.
        CSoundCardSetup::Instance().DeviceMap().SetDeviceId(0, 0);
        const CString path = frame()->GetMeasSetupPath(name);
        EXPECT_TRUE(CMeasBarSettings::Instance().Write(path));
        return path;
    }
    CString recordingDevice(const CString& path)
    {
        CString value;
        ReadSetupKeyValue(path, "[GetRecDevID_0]", value, 1);
        return value;
    }
    // The index of a recording device by name in the device list of dialog 420.
    int deviceIndex(const CString& name)
    {
        const int count = WaveDevices::GetNumDevs(WaveDevices::Direction::Input);
        for (int d = 0; d < count; ++d)
            if (GetWaveInDeviceName(d) == name)
                return d;
        return -1;
    }
    std::vector<std::string> asked() const
    {
        std::vector<std::string> out;
        for (const MessageBoxRequest& r : prompts.asked())
            out.push_back(r.text.str());
        return out;
    }
    bool askedStartingWith(const char* text) const
    {
        for (const std::string& t : asked())
            if (t.rfind(text, 0) == 0)
                return true;
        return false;
    }
    std::string problems() const { return script.problems().empty() ? "" : script.problems()[0].str(); }
};

TEST_F(SoundCardSetupCommandsTest, OneMatchingSetupIsStillListedAndLoadsThenAMeasurementSetupIsOffered)
{
    ASSERT_TRUE(start());
    const CString path = storeSoundCardSetup("Sound Cards_Loop");
    // A measurement setup of another kind, for the question after the sound-card setup to offer.
    storeSoundCardSetup("Room");
    const CString device = recordingDevice(path);
    ASSERT_FALSE(device.IsEmpty());
    const int index = deviceIndex(device);
    ASSERT_GE(index, 0) << "the setup names a recording device of this computer: " << device.str();
    // Another card's setup is not offered.
    {
        std::ifstream in(path.str(), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        const std::string key = "[GetRecDevID_0]\t" + device.str();
        text.replace(text.find(key), key.size(), "[GetRecDevID_0]\tSome other card");
        std::ofstream(frame()->GetMeasSetupPath("Sound Cards_Other").str(), std::ios::binary) << text;
    }

    ASSERT_TRUE(frame()->IsCommandEnabled(kLoadSoundCard));
    script.on(CLoadSoundCardSetupDlg::IDD)
        .inspect([&](CDialog& d) {
            EXPECT_EQ(d.GetWindowText(), CString("Load Sound Card Setup"));
            auto* combo = static_cast<CComboBox*>(d.GetDlgItem(CLoadSoundCardSetupDlg::IDC_DEVICES));
            ASSERT_NE(combo, nullptr);
            EXPECT_EQ(combo->GetCount(), WaveDevices::GetNumDevs(WaveDevices::Direction::Input));
            EXPECT_EQ(combo->GetCurSel(), 0) << "the first device is chosen";
        })
        .select(CLoadSoundCardSetupDlg::IDC_DEVICES, index)
        .press(IDOK);
    script.on(CSelectSoundCardSetupDlg::IDD)
        .inspect([&](CDialog& d) {
            auto* list = static_cast<CListBox*>(d.GetDlgItem(CSelectSoundCardSetupDlg::IDC_SETUPS));
            ASSERT_NE(list, nullptr);
            ASSERT_EQ(list->GetCount(), 1) << "one setup for the card, still a list";
            CString text;
            list->GetText(0, text);
            EXPECT_EQ(text, CString("Sound Cards_Loop"));
        })
        .press(IDOK);
    // The setup just loaded equals its file: no store question, straight on to a measurement setup.
    prompts.queue(IDNO);
    ASSERT_TRUE(frame()->ExecuteCommand(kLoadSoundCard));
    EXPECT_TRUE(script.problems().empty()) << problems();
    EXPECT_EQ(frame()->GetMeasSetupName(), CString("Sound Cards_Loop"));
    EXPECT_FALSE(askedStartingWith(kStoreQuestion));
    EXPECT_TRUE(askedStartingWith(kAfterSoundCard));
}

TEST_F(SoundCardSetupCommandsTest, CancelInTheListOrNoSetupForTheCardOpensTheSetupDialogAtTheDefault)
{
    ASSERT_TRUE(start());
    const CString path = storeSoundCardSetup("Sound Cards_Loop");
    const int index = deviceIndex(recordingDevice(path));
    ASSERT_GE(index, 0);
    // Another setup in use, so that the setup dialog's choice shows where it came from.
    storeSoundCardSetup("Plain");
    ASSERT_TRUE(frame()->LoadMeasSetup("Plain", false, false, false));

    struct Case {
        const char* how;
        int device;          // -1: a device no setup names
        bool listShown;
    };
    const int count = WaveDevices::GetNumDevs(WaveDevices::Direction::Input);
    int other = -1;
    for (int d = 0; d < count && other < 0; ++d)
        if (d != index && GetWaveInDeviceName(d) != GetWaveInDeviceName(index))
            other = d;
    ASSERT_GE(other, 0) << "the loopback card lists several recording pairs";
    const Case cases[] = {{"list cancelled", index, true}, {"no setup for the card", other, false}};
    for (const Case& c : cases) {
        prompts.clear();
        script.on(CLoadSoundCardSetupDlg::IDD).select(CLoadSoundCardSetupDlg::IDC_DEVICES, c.device).press(IDOK);
        if (c.listShown)
            script.on(CSelectSoundCardSetupDlg::IDD).press(IDCANCEL);
        CString offered;
        script.on(CSetupDlg::IDD)
            .inspect([&](CDialog& d) { offered = dynamic_cast<CSetupDlg&>(d).GetSetupName(); })
            .press(IDCANCEL);
        prompts.queue(IDOK);
        ASSERT_TRUE(frame()->ExecuteCommand(kLoadSoundCard)) << c.how;
        EXPECT_TRUE(script.problems().empty()) << c.how << ": " << problems();
        EXPECT_EQ(script.opened(CSelectSoundCardSetupDlg::IDD), 1) << c.how;
        EXPECT_EQ(offered, CString("Sound Cards_Default")) << c.how;
        EXPECT_EQ(askedStartingWith("No setup for this sound card was found."), !c.listShown) << c.how;
        EXPECT_EQ(frame()->GetMeasSetupName(), CString("Plain")) << c.how << ": nothing loaded";
    }

    // Cancel in "Load Sound Card Setup" ends it there.
    script.on(CLoadSoundCardSetupDlg::IDD).press(IDCANCEL);
    ASSERT_TRUE(frame()->ExecuteCommand(kLoadSoundCard));
    EXPECT_EQ(script.opened(CSetupDlg::IDD), 2);
}

TEST_F(SoundCardSetupCommandsTest, AChangedSoundCardSetupIsOfferedForStoringAndTheMarkFollowsTheFile)
{
    realDocument = true;
    ASSERT_TRUE(start());
    const CString path = storeSoundCardSetup("Sound Cards_Loop");
    storeSoundCardSetup("Room");   // a measurement setup the question after it can offer
    ASSERT_TRUE(frame()->LoadMeasSetup("Sound Cards_Loop", false, false, false));
    EXPECT_FALSE(frame()->UpdateSetupModified()) << "the settings equal the file just read";
    auto* doc = dynamic_cast<CTaveloDoc*>(app->GetMainDocument());
    ASSERT_NE(doc, nullptr);

    MeasSheetValues& values = CMeasBarSettings::Instance().Sheet();
    const CString before = values.general.strFs;
    values.general.strFs = before == "44100" ? "48000" : "44100";
    EXPECT_TRUE(frame()->UpdateSetupModified());
    EXPECT_TRUE(doc->IsSetupModified());

    // The wizard's end on a sound-card setup: store it? No; then a measurement setup? No.
    prompts.queue(IDNO);
    prompts.queue(IDNO);
    frame()->AskStoreSoundCardSetup();
    ASSERT_EQ(asked().size(), 2u) << prompts.askedTexts();
    EXPECT_EQ(asked()[0].rfind(kStoreQuestion, 0), 0u);
    EXPECT_EQ(asked()[1].rfind(kAfterSoundCard, 0), 0u);

    values.general.strFs = before;
    EXPECT_FALSE(frame()->UpdateSetupModified()) << "back to the stored value";
    EXPECT_FALSE(doc->IsSetupModified());

    // Another setup than a sound-card setup asks nothing.
    prompts.clear();
    storeSoundCardSetup("Plain");
    ASSERT_TRUE(frame()->LoadMeasSetup("Plain", false, false, false));
    frame()->AskStoreSoundCardSetup();
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
}

TEST_F(SoundCardSetupCommandsTest, TheChosenSetupFolderLeavesAStartUpSetupTheSetupDialogOpens)
{
    ASSERT_TRUE(start());
    const fs::path mine = fs::path(AppFolders::dataDir()).parent_path() / "Mine";
    script.on(CSetupFolderDlg::IDD)
        .check(CSetupFolderDlg::IDC_USE_OWN, 1)
        .set(CSetupFolderDlg::IDC_FOLDER, (mine.string() + "/").c_str())
        .press(IDOK);
    prompts.queue(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(33008));
    const CString master = ProfileStore::instance().GetProfileString("Tavelo", "MasterSetup", "");
    EXPECT_EQ(master.str(), (mine / "SetupsMeasurement" / (frame()->GetMeasSetupName().str() + ".tvm")).string());
    EXPECT_TRUE(fs::exists(master.str())) << "the start-up setup names a file";
    // A setup dialog made now starts at that setup.
    CMeasSetupDlg dlg;
    EXPECT_EQ(dlg.GetSetupName(), frame()->GetMeasSetupName());
}

TEST_F(SoundCardSetupCommandsTest, AShortcutWhoseSetupCannotBeReadStartsNoRun)
{
    ASSERT_TRUE(start());
    chooseMls();
    {
        std::ofstream broken(frame()->GetMeasSetupPath("Broken").str(), std::ios::binary);
        broken << "[Not a setup]\t1\n";
    }
    CSetupShortcutsDlg& keys = frame()->GetSetupShortcutsDlg();
    const int k = CSetupShortcutsDlg::KeyOfCommand(33067);   // Alt+F10
    ASSERT_GE(k, 0);
    keys.m_names[static_cast<size_t>(k)] = "Broken";
    keys.m_startFlags[static_cast<size_t>(k)] = 1;
    CTaveloDoc* doc = document();
    ASSERT_NE(doc, nullptr);
    for (int i = 0; i < 4; ++i)
        prompts.queue(IDOK);
    ASSERT_TRUE(frame()->TranslateAccelerator("Alt+F10"));
    EXPECT_FALSE(prompts.asked().empty()) << "the reader says what is wrong";
    tavelo_test::letTimePass(500);
    EXPECT_FALSE(frame()->GetRunWindow()->IsRunActive());
    EXPECT_EQ(doc->GetCurrentMeasurement()->GetChannelCount(), 0) << "no run on the fallback settings";

    // A setup that reads starts its run.
    ASSERT_TRUE(CMeasBarSettings::Instance().Write(frame()->GetMeasSetupPath("Fine")));
    keys.m_names[static_cast<size_t>(k)] = "Fine";
    ASSERT_TRUE(frame()->TranslateAccelerator("Alt+F10"));
    EXPECT_TRUE(waitForRun(doc));
    EXPECT_GT(doc->GetCurrentMeasurement()->GetChannelCount(), 0);
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
