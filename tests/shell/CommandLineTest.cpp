/*
 * Checks the command-line parser against the usage text's shape, flag parsing, bare file names,
 * and the one message box that a missing parameter or a help request shows. It also checks that an
 * invalid command line makes start-up fail with no main frame and no profile file written. Exit
 * code 1 is expected for an error and 0 for help.
 */
#include <filesystem>

#include "ShellFixture.h"
#include "shell/CTaveloCommandLineInfo.h"

namespace {

// Splits at each '\n' and drops any text after the last one, so an empty final element means the
// text ends in two line breaks.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
        out.push_back(text.substr(start, nl - start));
    return out;
}

}  // namespace

TEST(CommandLine, UsageTextIsTwentyOneLinesEachEndingInALineBreak)
{
    const std::string usage = CTaveloCommandLineInfo::UsageText().c_str();
    ASSERT_EQ(usage.back(), '\n');
    const auto l = lines(usage);
    ASSERT_EQ(l.size(), 21u);
    EXPECT_EQ(l[0], "Usage");
    EXPECT_EQ(l[2], "Tavelo [/M MeasSetupfile] [/R] [/F FileName]");
    EXPECT_EQ(l[10], "        the measurement start immediately and.");
    EXPECT_EQ(l[19], "\t\t  before it exits.");
    EXPECT_EQ(l[20], "");
}

TEST(CommandLine, FlagsParametersAndBareNames)
{
    QueuedPrompts prompts;
    const std::string cwd = std::filesystem::current_path().string();
    struct Case {
        std::vector<CString> args;
        const char* setup;
        std::string file;
        bool run;
        bool splash;
        bool fileGiven;
    };
    // Flags take "-" or "/" in either case. A relative name after /F is expected under the working
    // directory, as in "x.tvx" becoming cwd + "/x.tvx". Only a bare name sets the splash and
    // file-given flags, and only the first bare name is kept, as "b.tvx" and "m.tvx" show.
    const Case cases[] = {
        {{"-M", "LSP_Setup", "/F", "x.tvx", "/r"}, "LSP_Setup", cwd + "/x.tvx", true, false, false},
        {{"/m", "a"}, "a", "", false, false, false},
        {{"/home/u/a.tvx", "b.tvx"}, "", "/home/u/a.tvx", false, true, true},
        {{"/F", "/tmp/out.wav"}, "", "/tmp/out.wav", false, false, false},
        {{"/X", "/R"}, "", "", true, false, false},   // other flags are ignored
        {{"/Mx", "m.tvx"}, "", "/Mx", false, true, true},   // "/" and two characters is a name
    };
    for (const Case& c : cases) {
        CTaveloCommandLineInfo info;
        info.ParseCommandLine(c.args);
        SCOPED_TRACE(c.args.front().c_str());
        EXPECT_TRUE(info.m_bCommandLineValid);
        EXPECT_EQ(info.m_strMeasSetupName, c.setup);
        EXPECT_EQ(std::string(info.m_strFileName.c_str()), c.file);
        EXPECT_EQ(info.m_bRunAndExit, c.run);
        EXPECT_EQ(info.m_bShowSplash, c.splash);
        EXPECT_EQ(info.m_bFileGiven, c.fileGiven);
    }
    // A valid command line shows no message box.
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
}

TEST(CommandLine, MissingParameterAndHelpShowOneBoxAndInvalidate)
{
    struct Case {
        std::vector<CString> args;
        std::string text;
        unsigned icon;
    };
    const std::string usage = CTaveloCommandLineInfo::UsageText().c_str();
    // The flag is named in upper case whatever its spelling ("/m" gives M) and is followed by the
    // usage text. Help shows the usage alone with the information icon.
    const Case cases[] = {
        {{"/m"}, "Error: The flag M needs a parameter.\n" + usage, MB_ICONERROR},
        {{"/R", "-F"}, "Error: The flag F needs a parameter.\n" + usage, MB_ICONERROR},
        {{"/H"}, usage, MB_ICONINFORMATION},
        {{"-?"}, usage, MB_ICONINFORMATION},
    };
    for (const Case& c : cases) {
        // Recreated for each case so that each case counts exactly one box.
        QueuedPrompts prompts;
        CTaveloCommandLineInfo info;
        info.ParseCommandLine(c.args);
        ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
        EXPECT_EQ(prompts.asked()[0].caption, "Tavelo");
        EXPECT_EQ(std::string(prompts.asked()[0].text.c_str()), c.text);
        EXPECT_EQ(prompts.asked()[0].type & MB_ICONMASK, c.icon);
        EXPECT_FALSE(info.m_bCommandLineValid);
    }
}

TEST_F(ShellTest, InvalidCommandLineEndsStartUpBeforeTheProfile)
{
    app = std::make_unique<CTaveloApp>();
    EXPECT_FALSE(app->InitInstance({"/m"}));
    EXPECT_EQ(app->GetExitCode(), 1);
    EXPECT_EQ(app->GetMainFrame(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(ProfileStore::instance().path()));
    EXPECT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();

    app = std::make_unique<CTaveloApp>();
    // Help also makes InitInstance fail, but with exit code 0.
    EXPECT_FALSE(app->InitInstance({"/?"}));
    EXPECT_EQ(app->GetExitCode(), 0);
}
