// A first start stores the setup it loaded from the shipped one, so that the next start does not
// find it changed. A file named on the command line is where this one session saves: the stored
// setup holds the saving defaults a first start without the file stores (it held the file's
// folder, name and type, and every later Load of the setup pointed the saving defaults there).
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "ShellFixture.h"
#include "core/CSavingDefaults.h"

namespace {
namespace TAVELO_UNITY_ID {

namespace fs = std::filesystem;

// The saving-defaults rows of a stored setup, "[UseAutoNumbering]" to "[Title]".
std::vector<std::string> savingRows(const std::string& text)
{
    std::vector<std::string> rows;
    bool in = false;
    for (const std::string& line : textLines(text)) {
        in = in || line.rfind("[UseAutoNumbering]\t", 0) == 0;
        if (in)
            rows.push_back(line);
        if (in && line.rfind("[Title]\t", 0) == 0)
            break;
    }
    return rows;
}

struct ResultFileCase {
    const char* what;
    std::vector<std::string> args;   // "<runs>" stands for a folder of the user's
    const char* name;                // where the session saves: name and file type
    int fileType;
};

void PrintTo(const ResultFileCase& c, std::ostream* os) { *os << c.what; }

class FirstStartResultFileTest : public ShellTest, public ::testing::WithParamInterface<ResultFileCase> {
protected:
    std::string storedSetup() const
    {
        return ::readAll(frame()->GetMeasSetupPath("Sound Cards_Default").str());
    }
};

TEST_P(FirstStartResultFileTest, TheStoredSetupKeepsTheSavingDefaultsOfAFirstStartWithoutTheFile)
{
    const ResultFileCase& c = GetParam();
    realDocument = true;

    // A first start without the file, for what it stores.
    ASSERT_TRUE(start());
    ASSERT_EQ(frame()->GetMeasSetupName(), CString("Sound Cards_Default"));
    const std::string storedWithoutFile = storedSetup();
    const std::vector<std::string> withoutFile = savingRows(storedWithoutFile);
    ASSERT_FALSE(withoutFile.empty());
    ASSERT_TRUE(exitProgram());

    // A new account, and its first start with the file.
    ShellTest::SetUp();
    const fs::path runs = fs::path(std::getenv("TAVELO_HOME")) / "runs";
    fs::create_directories(runs);
    fs::copy_file(TAVELO_TEST_DATA "/shell/two_tap_a.wav", runs / "impulse.wav");
    std::vector<CString> args;
    for (std::string a : c.args) {
        if (const size_t at = a.find("<runs>"); at != std::string::npos)
            a.replace(at, 6, runs.string());
        args.emplace_back(a.c_str());
    }
    prompts.clear();
    ASSERT_TRUE(start(args));
    ASSERT_EQ(frame()->GetMeasSetupName(), CString("Sound Cards_Default"));
    EXPECT_EQ(savingRows(storedSetup()), withoutFile);
    // And nothing else of the stored setup is the file's.
    const std::vector<std::string> with = textLines(storedSetup()), without = textLines(storedWithoutFile);
    ASSERT_EQ(with.size(), without.size());
    for (size_t i = 0; i < with.size(); ++i)
        EXPECT_EQ(with[i], without[i]) << "line " << i + 1;

    // The session saves where the command line said.
    const CSavingDefaults* session = frame()->GetSavingDefaults();
    EXPECT_EQ(session->folder.str(), runs.string());
    EXPECT_EQ(session->masterFileName.str(), c.name);
    EXPECT_EQ(session->fileType, c.fileType);
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
}

INSTANTIATE_TEST_SUITE_P(
    FirstStart, FirstStartResultFileTest,
    ::testing::Values(ResultFileCase{"OpenedFile", {"<runs>/impulse.wav"}, "impulse", 2},
                      ResultFileCase{"ResultFileOfARun", {"/F", "<runs>/out.tvx", "/R"}, "out", 0}),
    [](const ::testing::TestParamInfo<ResultFileCase>& info) { return std::string(info.param.what); });

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
