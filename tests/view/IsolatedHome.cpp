// Each test process of the plot view gets a home of its own inside the one CTest gives: a plot
// window that opens takes the temporary setup copies it finds there, and tests running side by
// side must not hand theirs to each other. Set before main, before anything reads a folder.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

std::string& home()
{
    static std::string path;
    return path;
}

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
    return true;
}();

}  // namespace
