// Each test process of the plot view has a home of its own inside the one CTest gives
// (tests/PerProcessHome.cpp): a plot window that opens takes the temporary setup copies it finds
// there, and tests running side by side must not hand theirs to each other.
// Within one process each test starts on an empty home as well: a window a test opens picks up
// the copies an earlier test's windows left behind (their plot counts and splitter shares), so
// the home is emptied and the profile reread before every test, as a process of its own would.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/ProfileStore.h"

namespace {

// The process's own home (tests/PerProcessHome.cpp), as it stood when the first test started:
// a test may point TAVELO_HOME elsewhere for itself.
const std::string& home()
{
    static const std::string path = [] {
        const char* h = std::getenv("TAVELO_HOME");
        return std::string(h && *h ? h : "");
    }();
    return path;
}

void emptyHome()
{
    if (home().empty())
        return;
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
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshHomePerTest);
    return true;
}();

}  // namespace
