// The program's saving defaults live in the measurement setups: a result file named on the
// command line gives their folder, name and type while the program starts, and the setup's
// measurement task decides when the document saves.
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "ShellFixture.h"
#include "core/CSavingDefaults.h"
#include "core/ui/CSavingDefaultsDlg.h"
#include "core/ui/CTaveloDoc.h"
#include "core/ui/MainDocumentHost.h"

namespace {

// A copy of the shipped default setup under another name, some lines changed.
void copyDefaultSetup(const char* name, const std::map<std::string, std::string>& changed)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(AppFolders::dataDir()) / "SetupsMeasurement";
    fs::create_directories(folder);
    std::ifstream in(fs::path(AppFolders::resourceDir()) / "setups" / "SetupsMeasurement" / "Sound Cards_Default.tvm");
    std::ofstream out(folder / (std::string(name) + ".tvm"));
    for (std::string line; std::getline(in, line);) {
        const std::string key = line.substr(0, line.find('\t'));
        const auto it = changed.find(key);
        out << (it != changed.end() ? key + "\t" + it->second : line) << "\n";
    }
}

}  // namespace

TEST_F(ShellTest, TheResultFileNamesTheSavingDefaultsOnlyWhileTheProgramStarts)
{
    ASSERT_TRUE(start({"/F", "/data/runs/Result.TVT"}));
    const CSavingDefaults* d = frame()->GetSavingDefaults();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(MainDocumentHost::Current().GetSavingDefaults(), d);
    EXPECT_EQ(d->folder, "/data/runs");
    EXPECT_EQ(d->masterFileName, "Result");
    EXPECT_EQ(d->fileType, 1);   // the extension, whatever its case

    // A setup loaded later keeps its own saving defaults; the name is the user's static one
    // (kept in the profile), which the start-up made "Result".
    copyDefaultSetup("Numbered", {{"[UseAutoNumbering]", "1"}});
    ASSERT_TRUE(frame()->LoadMeasSetup("Numbered", false, false, false));
    EXPECT_EQ(d->folder, "");
    EXPECT_EQ(d->masterFileName, "Result");
    EXPECT_EQ(d->fileType, 0);
    EXPECT_TRUE(d->autoNumbering);
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
}

TEST_F(ShellTest, RunAndExitReadsSetupsWithoutNumberingAndTheTaskSavingModeReachesTheDocument)
{
    copyDefaultSetup("Numbered", {{"[UseAutoNumbering]", "1"}});
    copyDefaultSetup("Automatic", {{"[Post_SavingOfMeas]", "3"}, {"[MeasSettingsImpRes_SavingOfMeas]", "3"}});
    // The run itself is the end-to-end tests' business: here the stand-in document takes it.
    ASSERT_TRUE(start({"/M", "Numbered", "/R"}));
    EXPECT_FALSE(frame()->GetSavingDefaults()->autoNumbering);
    EXPECT_NE(MainDocumentHost::Current().GetSavingMode(), 3);
    ASSERT_TRUE(frame()->LoadMeasSetup("Automatic", false, false, false));
    EXPECT_EQ(MainDocumentHost::Current().GetSavingMode(), 3);
}

// Measurement > Saving Defaults (Ctrl+D): the dialog edits the program's saving defaults, and the
// document's next file names start from them.
TEST_F(ShellTest, SavingDefaultsCommandEditsTheDefaultsTheDocumentSavesWith)
{
    realDocument = true;
    ASSERT_TRUE(start());
    const std::string folder = AppFolders::dataDir() + "/runs";
    std::filesystem::create_directories(folder);
    script.on(CSavingDefaultsDlg::IDD)
        .set(CSavingDefaultsDlg::IDC_FOLDER, folder.c_str())
        .set(CSavingDefaultsDlg::IDC_NAME, "Hall")
        .select(CSavingDefaultsDlg::IDC_FORMAT, 2)
        .press(IDOK);
    ASSERT_TRUE(frame()->TranslateAccelerator("Ctrl+D"));
    EXPECT_TRUE(script.problems().empty());
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
    const CSavingDefaults* d = frame()->GetSavingDefaults();
    EXPECT_EQ(d->masterFileName, "Hall");
    EXPECT_EQ(d->fileType, 2);
    auto* doc = dynamic_cast<CTaveloDoc*>(app->GetMainDocument());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetFileNameManager().fileName1.str(), folder + "/Hall.wav");
}

// The static or dynamic choice for the folder and the name is the user's, not the setup's: chosen
// once in the dialog, it still decides at the next start where a loaded setup's name comes from.
TEST_F(ShellTest, TheSavingModesChosenInTheDialogHoldAfterARestart)
{
    ASSERT_TRUE(start());
    script.on(CSavingDefaultsDlg::IDD)
        .select(CSavingDefaultsDlg::IDC_FOLDER_MODE, 1)
        .select(CSavingDefaultsDlg::IDC_NAME_MODE, 0)
        .press(IDOK);
    ASSERT_TRUE(frame()->TranslateAccelerator("Ctrl+D"));
    ASSERT_TRUE(script.problems().empty());
    EXPECT_EQ(frame()->GetSavingDefaults()->folderMode, 1);
    EXPECT_EQ(frame()->GetSavingDefaults()->fileNameMode, 0);
    app.reset();
    QApplication::processEvents();

    ASSERT_TRUE(start());
    EXPECT_EQ(frame()->GetSavingDefaults()->folderMode, 1);
    EXPECT_EQ(frame()->GetSavingDefaults()->fileNameMode, 0);
}
