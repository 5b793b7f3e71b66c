// CTest runs every test in a process of its own, side by side with the other tests of its
// program (and of the program's _ui sibling), all given one TAVELO_HOME: each process takes a
// home of its own inside it, so that one test's profile lines and folders never meet another's
// half-written. Set before main, before anything reads a folder; a test that wants another home
// sets it itself. Run by hand without TAVELO_HOME, the homes go to the temporary folder: a test
// never touches the user's profile.
#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string& home()
{
    static std::string path;
    return path;
}

pid_t g_owner = 0;

const bool g_perProcessHome = [] {
    const char* given = std::getenv("TAVELO_HOME");
    std::error_code ec;
    const std::string base = given && *given ? std::string(given)
                                             : (std::filesystem::temp_directory_path(ec) / "tavelo-tests").string();
    g_owner = ::getpid();
    home() = base + "/process-" + std::to_string(g_owner);
    // An earlier process with the same id may have left its home behind.
    std::filesystem::remove_all(home(), ec);
    std::filesystem::create_directories(home(), ec);
    setenv("TAVELO_HOME", home().c_str(), 1);
    // Only the process that made it removes it: a child forked by a test and ending through
    // exit() runs this too.
    std::atexit([] {
        if (::getpid() != g_owner)
            return;
        std::error_code ignored;
        std::filesystem::remove_all(home(), ignored);
    });
    return true;
}();

}  // namespace
