// A setup that links its measurements, and the linked file removed between Exit and the next
// start: the start finds nothing to reopen, and the document holds only its empty measurement.
// The warning about unsaved measurements is for a user who stores a setup; the copies the program
// writes for itself while it starts, and at each later start, are no place for it.
#include <filesystem>
#include <string>

#include "FileBytes.h"
#include "ShellFixture.h"
#include "platform/StoredPath.h"
#include "setups/CStoreSetupDlg.h"

namespace {
namespace TAVELO_UNITY_ID {

namespace fs = std::filesystem;

constexpr const char kUnsavedWarning[] =
    "Warning. The option for loading measurements when loading setup is enabled. But one or more measurements "
    "were not saved.";

int countStarting(const QueuedPrompts& prompts, const std::string& start)
{
    int n = 0;
    for (const MessageBoxRequest& r : prompts.asked())
        n += r.text.str().rfind(start, 0) == 0 ? 1 : 0;
    return n;
}

std::string replaceLine(std::string text, const std::string& key, const std::string& value)
{
    const size_t at = text.find(key + "\t");
    EXPECT_NE(at, std::string::npos) << key;
    if (at == std::string::npos)
        return text;
    return text.replace(at, text.find('\n', at) - at, key + "\t" + value);
}

class LinkedMeasurementGoneTest : public ShellTest {};

TEST_F(LinkedMeasurementGoneTest, OnlyStoringTheSetupWarnsAboutTheEmptyMeasurement)
{
    realDocument = true;
    const fs::path root = StoredPath::SetupsRoot();
    fs::create_directories(root / "Measurements");
    const fs::path wav = root / "Measurements" / "linked.wav";
    fs::copy_file(TAVELO_TEST_DATA "/shell/two_tap_a.wav", wav, fs::copy_options::overwrite_existing);
    std::string tvm =
        ::readAll(fs::path(AppFolders::resourceDir()) / "setups" / "SetupsMeasurement" / "Sound Cards_Default.tvm");
    tvm = replaceLine(tvm, "[LinkMeasurementsToMeasSetup]",
                      "1\n[SavedMeasurementsNo]\t1\n[SavedMeasurements]\tMeasurements/linked.wav");
    fs::create_directories(root / "SetupsMeasurement");
    writeAll(root / "SetupsMeasurement" / "Linked.tvm", tvm);

    ASSERT_TRUE(start({"/M", "Linked"}));
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
    ASSERT_TRUE(exitProgram());
    fs::remove(wav);

    // The start after the removal, and the ones after it.
    for (int restart = 1; restart <= 3; ++restart) {
        prompts.clear();
        ASSERT_TRUE(start()) << "restart " << restart;
        EXPECT_EQ(frame()->GetMeasSetupName(), CString("Linked")) << "restart " << restart;
        EXPECT_EQ(countStarting(prompts, kUnsavedWarning), 0) << "restart " << restart << "\n" << prompts.askedTexts();
        if (restart < 3) {
            ASSERT_TRUE(exitProgram()) << "restart " << restart;
        }
    }

    // Setup > Store, the measurements linked: the one measurement is not saved, and the user
    // hears it once.
    prompts.clear();
    script.on(CStoreSetupDlg::IDD)
        .set(CStoreSetupDlg::IDC_NAME, "Linked")
        .check(CStoreSetupDlg::IDC_MEASUREMENTS, true)
        .press(IDOK);
    frame()->OnStoreSetup();
    EXPECT_EQ(countStarting(prompts, kUnsavedWarning), 1) << prompts.askedTexts();
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

