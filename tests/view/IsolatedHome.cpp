// Each test process of the plot view gets a home of its own inside the one CTest gives: a plot
// window that opens takes the temporary setup copies it finds there, and tests running side by
// side must not hand theirs to each other. Set before main, before anything reads a folder.
// Within one process each test starts on an empty home as well: a window a test opens picks up
// the copies an earlier test's windows left behind (their plot counts and splitter shares), so
// the home is emptied and the profile reread before every test, as a process of its own would.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/ProfileStore.h"

namespace {

std::string& home()
{
    static std::string path;
    return path;
}

void emptyHome()
{
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(home(), ec))
        std::filesystem::remove_all(entry.path(), ec);
}

class FreshHomePerTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        emptyHome();
        ProfileStore::instance().reload();
    }
};

const bool g_isolated = [] {
    const char* base = std::getenv("TAVELO_HOME");
    home() = std::string(base && *base ? base : "/tmp/tavelo-view-tests") + "/process-" + std::to_string(::getpid());
    std::error_code ec;
    std::filesystem::remove_all(home(), ec);
    std::filesystem::create_directories(home(), ec);
    setenv("TAVELO_HOME", home().c_str(), 1);
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(home(), ignored);
    });
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshHomePerTest);
    return true;
}();

}  // namespace
