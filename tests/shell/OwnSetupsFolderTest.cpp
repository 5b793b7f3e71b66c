// Start-up with the user's own setups folder chosen but holding no measurement setup (emptied,
// or on a disk that is not mounted): the user is told once, the program's folder is used from
// then on and its setups load; on a new account nothing is said.
#include <QProcess>
#include <QProcessEnvironment>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ProgramEnvironment.h"
#include "ShellFixture.h"
#include "setups/CSetupFolderDlg.h"

namespace fs = std::filesystem;

namespace {

const char kOption[] = "Use specified setups folder";

std::vector<std::string> texts(const QueuedPrompts& prompts)
{
    std::vector<std::string> out;
    for (const MessageBoxRequest& r : prompts.asked())
        out.push_back(r.text.str());
    return out;
}

}  // namespace

TEST_F(ShellTest, AnOwnSetupsFolderWithoutSetupsIsReportedAndTheProgramsFolderUsed)
{
    const fs::path mine = fs::path(AppFolders::dataDir()).parent_path() / "Mine";
    fs::remove_all(mine);
    fs::create_directories(mine / "SetupsMeasurement");
    std::ofstream(mine / "SetupsMeasurement" / "notes.txt") << "not a setup\n";
    ProfileStore& profile = ProfileStore::instance();
    profile.WriteProfileInt("Tavelo", kOption, 1);
    profile.WriteProfileString("Tavelo", "Specified setups folder", (mine.string() + "/").c_str());

    ASSERT_TRUE(start());
    const std::string message = "Cannot find any setup files in the setup folder '" + mine.string() +
                                "/SetupsMeasurement/'.\nYou will need to select another setups folder";
    const auto asked = texts(prompts);
    EXPECT_EQ(std::count(asked.begin(), asked.end(), message), 1) << ::testing::PrintToString(asked);
    EXPECT_EQ(profile.GetProfileInt("Tavelo", kOption, 1), 0);
    EXPECT_EQ(app->GetSetupsFolder(), app->GetProgramFolder());
    // The shipped setups are in the program's folder and one of them is loaded; the own folder
    // got nothing.
    EXPECT_TRUE(fs::exists(frame()->GetMeasSetupPath("Sound Cards_Default").str()));
    EXPECT_EQ(frame()->GetMeasSetupName(), "Sound Cards_Default");
    EXPECT_FALSE(fs::exists(mine / "SetupsMeasurement" / "Sound Cards_Default.tvm"));
    fs::remove_all(mine);
}

TEST_F(ShellTest, AFirstStartAndAnOwnFolderWithSetupsShowNoBox)
{
    ASSERT_TRUE(start());
    EXPECT_EQ(texts(prompts), std::vector<std::string>{});
    app.reset();

    // The own folder holding a setup stays in use, without a word; "*.tvm" is matched without
    // regard to case, as every setup list matches it.
    for (const char* name : {"Sound Cards_Default.tvm", "Lab.TVM"}) {
        SCOPED_TRACE(name);
        app.reset();
        const fs::path mine = fs::path(AppFolders::dataDir()).parent_path() / "Mine";
        fs::remove_all(mine);
        fs::create_directories(mine / "SetupsMeasurement");
        fs::copy_file(fs::path(AppFolders::resourceDir()) / "setups" / "SetupsMeasurement" / "Sound Cards_Default.tvm",
                      mine / "SetupsMeasurement" / name);
        ProfileStore::instance().WriteProfileInt("Tavelo", kOption, 1);
        ProfileStore::instance().WriteProfileString("Tavelo", "Specified setups folder", (mine.string() + "/").c_str());
        prompts.clear();
        ASSERT_TRUE(start());
        EXPECT_EQ(texts(prompts), std::vector<std::string>{});
        EXPECT_EQ(ProfileStore::instance().GetProfileInt("Tavelo", kOption, 0), 1);
        EXPECT_EQ(app->GetSetupsFolder().str(), mine.string() + "/");
        app.reset();
        fs::remove_all(mine);
    }
}

#ifdef TAVELO_PROGRAM
// In a scripted run the message goes to standard error, and the run goes on.
TEST(OwnSetupsFolderProgram, AScriptedStartReportsTheMissingSetupsOnStandardError)
{
    const fs::path home = fs::temp_directory_path() / ("tavelo-ownfolder-" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home / "config");
    fs::create_directories(home / "Mine" / "SetupsMeasurement");
    std::ofstream(home / "config" / "tavelo.ini")
        << "[Tavelo]\nUse specified setups folder=1\nSpecified setups folder=" << (home / "Mine").string() << "/\n";
    QProcess program;
    QProcessEnvironment env = programEnvironment();
    env.insert("TAVELO_HOME", QString::fromStdString(home.string()));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("TAVELO_QUIT_AFTER_START", "1");
    program.setProcessEnvironment(env);
    program.start(TAVELO_PROGRAM, {"/R"});
    ASSERT_TRUE(program.waitForStarted(10000));
    if (!program.waitForFinished(60000)) {
        program.kill();
        program.waitForFinished(5000);
        FAIL() << "the program did not exit";
    }
    const std::string err = program.readAllStandardError().toStdString();
    const std::string message = "Cannot find any setup files in the setup folder '" + (home / "Mine").string() +
                                "/SetupsMeasurement/'.\nYou will need to select another setups folder";
    EXPECT_NE(err.find(message), std::string::npos) << err;
    EXPECT_EQ(err.find(message), err.rfind(message)) << err;
    std::ifstream ini(home / "config" / "tavelo.ini");
    const std::string profile((std::istreambuf_iterator<char>(ini)), {});
    EXPECT_NE(profile.find("Use specified setups folder=0"), std::string::npos) << profile;
    fs::remove_all(home);
}
#endif
