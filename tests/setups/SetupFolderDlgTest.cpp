// The setup folder dialog offscreen: choosing a new folder copies the setups of the folder in use
// (its subfolders and the wisdom file, not its loose files) after the OK/Cancel question; the same
// folder in another spelling copies nothing; a folder inside the one in use is refused; a failed
// copy ends in one warning; restoring over the folder in use asks first, and No touches nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/FileUtilities.h"
#include "framework/DialogScript.h"
#include "framework/QtTestApp.h"
#include "platform/ProfileStore.h"
#include "platform/PromptService.h"
#include "setups/CSetupFolderDlg.h"
#include "setups/SetupsHost.h"
#include "SetupsHostBase.h"

namespace fs = std::filesystem;

namespace {
namespace TAVELO_UNITY_ID {

class StatusHost : public SetupsHostBase {
public:
    void SetStatusText(const CString& text) override { texts.push_back(text.str()); }
    std::vector<std::string> texts;
};

std::string fileText(const fs::path& p)
{
    std::ifstream is(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(is), {});
}

class SetupFolderDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Full paths, as the folders a user picks are.
        root = fs::absolute(TAVELO_TEST_SCRATCH) / "folder" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(root);
        source = root / "Program";
        fs::create_directories(source / "SetupsMeasurement");
        fs::create_directories(source / "SetupsPostProcessing" / "Speaker");
        std::ofstream(source / "SetupsMeasurement" / "Room_A.tvm") << "[SetupDescription]\tA\n";
        std::ofstream(source / "SetupsPostProcessing" / "Speaker" / "Near.tvq") << "near\n";
        std::ofstream(source / ".fpla") << "wisdom\n";
        std::ofstream(source / "readme.txt") << "not a setup\n";
        setenv("TAVELO_HOME", (root / "home").c_str(), 1);
        ProfileStore& profile = ProfileStore::instance();
        for (const std::string& section : profile.SectionNames())
            profile.DeleteSection(section.c_str());
        SetupsHost::Install(&host);
    }
    void TearDown() override { SetupsHostBase::InstallNeutral(); }

    std::vector<std::string> asked() const
    {
        std::vector<std::string> out;
        for (const MessageBoxRequest& r : prompts.asked())
            out.push_back(r.text.str());
        return out;
    }
    // The dialog as the frame makes it, with the program's folder in use.
    void prepare(CSetupFolderDlg& dlg) const
    {
        dlg.m_strCurrentFolder = (source.string() + "/").c_str();
        dlg.m_strProgramFolder = (source.string() + "/").c_str();
    }

    fs::path root, source;
    StatusHost host;
    QueuedPrompts prompts;
    DialogScript script;
};

TEST_F(SetupFolderDlgTest, ANewEmptyFolderGetsTheSubfoldersAndTheWisdomFileAfterTheQuestion)
{
    // Every file copied is named: the clock moves on a second between two looks at it.
    auto ticks = std::make_shared<int>(0);
    SetCopyProgressClock([ticks] { return std::chrono::steady_clock::time_point(std::chrono::seconds(++*ticks)); });
    CSetupFolderDlg dlg;
    prepare(dlg);
    // First use: the documents folder's "Tavelo Files/", not editable until the box is ticked.
    EXPECT_EQ(dlg.m_strFolder, CString((root / "home" / "Documents" / "Tavelo Files").string().c_str()) + "/");
    const fs::path target = root / "Mine";
    const std::string targetText = target.string() + "/";
    script.on(CSetupFolderDlg::IDD)
        .inspect([&](CDialog& d) {
            EXPECT_FALSE(d.GetDlgItem(CSetupFolderDlg::IDC_FOLDER)->IsWindowEnabled());
            EXPECT_FALSE(d.GetDlgItem(CSetupFolderDlg::IDC_BROWSE)->IsWindowEnabled());
        })
        .check(CSetupFolderDlg::IDC_USE_OWN, 1)
        .inspect([&](CDialog& d) { EXPECT_TRUE(d.GetDlgItem(CSetupFolderDlg::IDC_FOLDER)->IsWindowEnabled()); })
        // Leaving the field adds the final separator.
        .set(CSetupFolderDlg::IDC_FOLDER, target.string().c_str())
        .leave(CSetupFolderDlg::IDC_FOLDER)
        .press(IDOK);
    prompts.queue(IDOK);
    // The copy names its files in the status window (template 423) while it runs.
    std::vector<std::string> shown;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "423" && w->isVisible())
                if (auto* line = w->findChild<QLabel*>("1452"); line && !line->text().isEmpty()) {
                    const std::string text = line->text().toStdString();
                    if (shown.empty() || shown.back() != text)
                        shown.push_back(text);
                    EXPECT_EQ(w->windowTitle(), "Tavelo");
                    if (const char* dir = std::getenv("TAVELO_SCREENSHOT_DIR"); dir && *dir && shown.size() == 1)
                        w->grab().save(QString::fromUtf8(dir) + "/status_message_423.png");
                }
    });
    watch.start(0);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    watch.stop();
    ASSERT_EQ(asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(asked()[0], "You have specified a new folder location.\n\nClick 'OK' to to copy the setup files in the "
                          "current folder:\n'" + source.string() + "/'\n\nto the new folder:\n'" + targetText + "'");
    EXPECT_EQ(fileText(target / "SetupsMeasurement" / "Room_A.tvm"), "[SetupDescription]\tA\n");
    EXPECT_EQ(fileText(target / "SetupsPostProcessing" / "Speaker" / "Near.tvq"), "near\n");
    EXPECT_EQ(fileText(target / ".fpla"), "wisdom\n");
    EXPECT_FALSE(fs::exists(target / "readme.txt"));
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Copying Room_A.tvm..."), shown.end());
    // The window is gone with the copy.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->objectName() == "423" && w->isVisible());
    // The profile keeps the choice, and the setups are found there from now on.
    EXPECT_EQ(ProfileStore::instance().GetProfileInt("Tavelo", "Use specified setups folder", 0), 1);
    EXPECT_EQ(CSetupFolderDlg::ChosenFolder(), CString(targetText.c_str()));
    SetCopyProgressClock({});
}

TEST_F(SetupFolderDlgTest, TheSameFolderCopiesNothingAndOneInsideItIsRefused)
{
    // The folder in use, written in another case: nothing asked, nothing copied.
    {
        CSetupFolderDlg dlg;
        prepare(dlg);
        CString upper = (source.string() + "/").c_str();
        upper.MakeUpper();
        script.on(CSetupFolderDlg::IDD).check(CSetupFolderDlg::IDC_USE_OWN, 1).set(CSetupFolderDlg::IDC_FOLDER, upper).press(IDOK);
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_TRUE(asked().empty()) << prompts.askedTexts();
        EXPECT_TRUE(host.texts.empty());
    }
    ProfileStore::instance().DeleteSection("Tavelo");
    // Inside it: refused, the dialog stays open with the text.
    CSetupFolderDlg dlg;
    prepare(dlg);
    const std::string inside = (source / "SetupsMeasurement" / "Mine").string() + "/";
    script.on(CSetupFolderDlg::IDD)
        .check(CSetupFolderDlg::IDC_USE_OWN, 1)
        .set(CSetupFolderDlg::IDC_FOLDER, inside.c_str())
        .press(IDOK)
        .press(IDCANCEL);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_EQ(asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(asked()[0], "The folder '" + inside + "' lies inside the setups folder '" + source.string() +
                              "/'. Please choose another folder.");
    EXPECT_FALSE(fs::exists(inside));
    EXPECT_EQ(ProfileStore::instance().GetProfileInt("Tavelo", "Use specified setups folder", 0), 0);
}

TEST_F(SetupFolderDlgTest, AFailedCopyEndsInOneWarningAndTheChoiceIsKept)
{
    // The new folder holds a file where a setups subfolder would go.
    const fs::path target = root / "Mine";
    fs::create_directories(target);
    std::ofstream(target / "SetupsPostProcessing") << "in the way\n";
    CSetupFolderDlg dlg;
    prepare(dlg);
    script.on(CSetupFolderDlg::IDD)
        .check(CSetupFolderDlg::IDC_USE_OWN, 1)
        .set(CSetupFolderDlg::IDC_FOLDER, (target.string() + "/").c_str())
        .press(IDOK);
    prompts.queue(IDOK);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(asked().size(), 2u) << prompts.askedTexts();
    EXPECT_EQ(asked()[1], "Warning: An error occured during the copying.");
    EXPECT_EQ(fileText(target / "SetupsMeasurement" / "Room_A.tvm"), "[SetupDescription]\tA\n");
    EXPECT_EQ(ProfileStore::instance().GetProfileInt("Tavelo", "Use specified setups folder", 0), 1);
}

TEST_F(SetupFolderDlgTest, RestoringOverTheFolderInUseAsksAndNoTouchesNothing)
{
    const fs::path mine = root / "Mine";
    fs::create_directories(mine / "SetupsMeasurement");
    std::ofstream(mine / "SetupsMeasurement" / "Room_A.tvm") << "changed by the user\n";
    ProfileStore::instance().WriteProfileInt("Tavelo", "Use specified setups folder", 1);
    ProfileStore::instance().WriteProfileString("Tavelo", "Specified setups folder", (mine.string() + "/").c_str());

    auto restore = [&](int answer) {
        CSetupFolderDlg dlg;
        prepare(dlg);
        dlg.m_bRestore = true;
        prompts.queue(answer);
        return dlg.DoModal();
    };
    EXPECT_EQ(restore(IDNO), IDCANCEL);
    EXPECT_EQ(fileText(mine / "SetupsMeasurement" / "Room_A.tvm"), "changed by the user\n");
    ASSERT_EQ(asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(asked()[0], "If you have changed any setups in your setups folder '" + mine.string() +
                              "/', they will be overwritten by the default setups.\n\nDo you wish to overwrite the "
                              "setups in this folder with the default setups?");
    // Yes puts the default setup back.
    EXPECT_EQ(restore(IDYES), IDOK);
    EXPECT_EQ(fileText(mine / "SetupsMeasurement" / "Room_A.tvm"), "[SetupDescription]\tA\n");
}

// The restore's report counts in words that agree with the numbers.
TEST(SetupFolderDlgTexts, TheCopiedFilesAreCountedInWordsThatAgree)
{
    const struct {
        int files, replaced;
        const char* text;
    } cases[] = {
        {1, 1, "1 file was copied; it replaced a file of the same name."},
        {1, 0, "1 file was copied."},
        {0, 0, "0 files were copied."},
        {3, 0, "3 files were copied; none of them replaced a file of the same name."},
        {3, 1, "3 files were copied; 1 of them replaced a file of the same name."},
        {3, 2, "3 files were copied; 2 of them replaced files of the same name."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CSetupFolderDlg::CopiedFilesText(c.files, c.replaced), CString(c.text)) << c.files << " " << c.replaced;
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
