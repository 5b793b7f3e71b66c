// A stored measurement setup that nobody changes reads back unmarked: right after Store, after
// Load, and after every restart, also when it links its measurements and when its plot-type
// toolbar is hidden; a bar the user really moves is still a change, and is stored.
#include <QApplication>
#include <QDockWidget>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "LoopbackFixture.h"
#include "app/PlotDialogRunners.h"
#include "charts/CPlotTypeDlg.h"
#include "platform/StoredPath.h"
#include "setups/CMeasBarSettings.h"
#include "setups/CStoreSetupDlg.h"
#include "shell/CStartupHelpDlg.h"
#include "view/PlotDialogRegistry.h"

namespace {
namespace TAVELO_UNITY_ID {

namespace fs = std::filesystem;

class StoredSetupUnmarkedTest : public LoopbackShellTest {
protected:
    void TearDown() override
    {
        LoopbackShellTest::TearDown();
        PlotDialogRegistry::Register(PlotDialogRegistry::kPlotTypeRouting, nullptr);
    }

    std::string title() const { return frame()->GetMainWindow()->windowTitle().toStdString(); }

    // The rows in which the settings now differ from the stored setup.
    std::string changedRows(const char* name)
    {
        frame()->SaveTempSetup();
        std::ifstream now(CMeasBarSettings::GetTempSetupPath().str(), std::ios::binary);
        std::ifstream stored(frame()->GetMeasSetupPath(name).str(), std::ios::binary);
        std::string out;
        for (std::string a, b; std::getline(now, a) && std::getline(stored, b);)
            if (a != b)
                out += "\n  now " + a + ", stored " + b;
        return out;
    }

    // Setup > Store under the name, the window's post-processing setup kept as it is.
    void store(const char* name, bool linkMeasurements = false)
    {
        script.on(CStoreSetupDlg::IDD)
            .set(CStoreSetupDlg::IDC_NAME, name)
            .check(CStoreSetupDlg::IDC_MEASUREMENTS, linkMeasurements)
            .press(IDOK);
        prompts.queue(IDNO);
        frame()->OnStoreSetup();
        ASSERT_EQ(frame()->GetMeasSetupName(), CString(name));
        prompts.clear();
    }

    // File > Exit, and the next start, with or without the start-up help ("&Close" goes on as
    // the program was).
    void exitAndStart(bool withStartupHelp)
    {
        // A user who has set the program up: "&Close" asks for no first setup.
        ProfileStore::instance().WriteProfileInt("Tavelo", "Has configured hardware", 1);
        prompts.clear();
        ASSERT_TRUE(exitProgram()) << "the program did not end";
        startupHelp = withStartupHelp;
        ProfileStore::instance().WriteProfileInt("Tavelo", "DontDisplayStartupDialogBox", withStartupHelp ? 0 : 1);
        if (withStartupHelp)
            script.on(CStartupHelpDlg::IDD).press(IDCANCEL);
        ASSERT_TRUE(start());
        EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
    }

    // The setup in use is the named one and reads as stored: no row differs and the title is
    // unmarked after the check.
    void expectUnmarked(const char* name, const std::string& when)
    {
        EXPECT_EQ(frame()->GetMeasSetupName(), CString(name)) << when;
        const std::string rows = changedRows(name);
        EXPECT_FALSE(frame()->UpdateSetupModified()) << when << rows;
        EXPECT_EQ(title(), std::string("Tavelo - ") + name) << when << rows;
    }

    // Plot > Plot Type/Routing/Test...: the first plot becomes the given type.
    void chooseType(int type)
    {
        RegisterPlotDialogRunners();
        using D = CPlotTypeDlg;
        script.on(D::IDD).select(D::IDC_ROW_TYPE + 0, type).press(IDOK);
        ASSERT_TRUE(frame()->ExecuteCommand(32845));
        // The bars' turn and the windows' new layout are posted.
        tavelo_test::handlePosted();
    }

    // The values of the given key in the setup file, in file order.
    static std::vector<std::string> rowsOf(const std::string& text, const std::string& key)
    {
        std::vector<std::string> out;
        for (const std::string& line : textLines(text))
            if (line.rfind(key + "\t", 0) == 0)
                out.push_back(line.substr(key.size() + 1));
        return out;
    }
};

// The setup links a measurement that lies in the setups folder: the stored file names it relative
// to the folder, and so does the copy the program compares it with.
TEST_F(StoredSetupUnmarkedTest, ASetupLinkingItsMeasurementsIsNotMarkedAfterStoreLoadAndRestart)
{
    realDocument = true;
    ASSERT_TRUE(start());
    const fs::path root = StoredPath::SetupsRoot();
    fs::create_directories(root / "Measurements");
    const fs::path file = root / "Measurements" / "linked.wav";
    fs::copy_file(TAVELO_TEST_DATA "/shell/two_tap_a.wav", file, fs::copy_options::overwrite_existing);
    ASSERT_TRUE(app->OpenDocumentFile(CString(file.string().c_str())));
    tavelo_test::handlePosted();

    store("Linked", true);
    const std::string stored = readAll(frame()->GetMeasSetupPath("Linked").str());
    const std::vector<std::string> paths = rowsOf(stored, "[SavedMeasurements]");
    ASSERT_FALSE(paths.empty()) << "the setup lists no measurement";
    for (const std::string& p : paths)
        EXPECT_EQ(p, "Measurements/linked.wav") << "the stored setup names its measurement relative to the folder";
    expectUnmarked("Linked", "after Store");

    ASSERT_TRUE(frame()->LoadMeasSetupByName("Linked", false, false));
    tavelo_test::handlePosted();
    expectUnmarked("Linked", "after Load");

    for (int restart = 1; restart <= 4; ++restart) {
        ASSERT_NO_FATAL_FAILURE(exitAndStart(restart % 2 == 0));
        expectUnmarked("Linked", "after restart " + std::to_string(restart));
        // The measurement is back with the setup, once.
        EXPECT_EQ(frame()->GetMeasSetupName(), CString("Linked"));
    }
    EXPECT_EQ(readAll(frame()->GetMeasSetupPath("Linked").str()), stored) << "nobody stored the setup again";
    for (const std::string& p : rowsOf(readAll(CMeasBarSettings::GetTempSetupPath().str()), "[SavedMeasurements]"))
        EXPECT_EQ(p, "Measurements/linked.wav");
}

// The hidden plot-type toolbar is never moved by anyone: when the active plot's type brings
// another of its four variants, neither the bar's record nor the dock state of any bar changes,
// so the stored setup reads back unchanged at Exit and after each restart. A bar the user
// moves is a change, and Store keeps its new place.
TEST_F(StoredSetupUnmarkedTest, AHiddenToolbarKeepsItsStoredPlaceAndARealMoveIsStored)
{
    realDocument = true;
    ASSERT_TRUE(start());
    ASSERT_FALSE(frame()->GetPlotTypeToolbar()->IsBarVisible());
    store("Mine");
    const std::string stored = readAll(frame()->GetMeasSetupPath("Mine").str());
    expectUnmarked("Mine", "after Store");
    // The active plot becomes a frequency response: the frequency toolbar takes the time one's
    // turn, hidden as it was.
    ASSERT_NO_FATAL_FAILURE(chooseType(4));
    ASSERT_EQ(frame()->GetPlotTypeToolbar(), frame()->GetPlotTypeToolbarAt(1));
    ASSERT_FALSE(frame()->GetPlotTypeToolbar()->IsBarVisible());
    EXPECT_EQ(changedRows("Mine").find("Pos]"), std::string::npos) << changedRows("Mine");
    EXPECT_EQ(changedRows("Mine").find("PlotTypeToolBar"), std::string::npos) << changedRows("Mine");
    // Stored so, the next starts read the variant's place into the time toolbar first.
    store("Mine");
    const std::string storedFrequency = readAll(frame()->GetMeasSetupPath("Mine").str());
    EXPECT_TRUE(storedFrequency == stored) << "the variant's turn moved a bar";
    expectUnmarked("Mine", "after the second Store");
    for (int restart = 1; restart <= 4; ++restart) {
        ASSERT_NO_FATAL_FAILURE(exitAndStart(restart % 2 == 0));
        expectUnmarked("Mine", "after restart " + std::to_string(restart));
        EXPECT_FALSE(frame()->GetPlotTypeToolbar()->IsBarVisible()) << restart;
    }
    EXPECT_EQ(readAll(frame()->GetMeasSetupPath("Mine").str()), storedFrequency);

    // The user shows the toolbar and drags it: a change, stored by Store and brought back.
    ASSERT_TRUE(frame()->ExecuteCommand(32977));
    CToolBar* bar = frame()->GetPlotTypeToolbar();
    ASSERT_TRUE(bar->IsBarVisible());
    ASSERT_TRUE(bar->IsFloating());
    const CRect main = frame()->GetMainWindowRect();
    bar->GetDockWidget()->move(main.left + 310, main.top + 260);
    // The window system moves the floating bar and tells the toolkit so.
    ASSERT_TRUE(tavelo_test::spinUntil(
        [&] {
            const CRect r = bar->GetBarRect();
            return r.left - main.left == 310 && r.top - main.top == 260;
        },
        20000));
    EXPECT_TRUE(frame()->UpdateSetupModified()) << "a bar shown and moved is a change";
    EXPECT_EQ(title(), "Tavelo - Mine *");
    store("Mine");
    const std::string moved = readAll(frame()->GetMeasSetupPath("Mine").str());
    EXPECT_EQ(rowsOf(moved, "[PlotTypeToolBar_Top]"), std::vector<std::string>{"260"});
    EXPECT_EQ(rowsOf(moved, "[PlotTypeToolBar_Left]"), std::vector<std::string>{"310"});
    expectUnmarked("Mine", "after storing the move");
    ASSERT_NO_FATAL_FAILURE(exitAndStart(true));
    expectUnmarked("Mine", "after the restart with the moved bar");
    bar = frame()->GetPlotTypeToolbar();
    ASSERT_TRUE(bar->IsBarVisible());
    const CRect back = bar->GetBarRect();
    const CRect mainNow = frame()->GetMainWindowRect();
    EXPECT_EQ(back.left - mainNow.left, 310);
    EXPECT_EQ(back.top - mainNow.top, 260);
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
