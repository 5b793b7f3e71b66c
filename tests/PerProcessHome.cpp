// CTest runs every test in a process of its own, side by side with the other tests of its
// program (and of the program's _ui sibling), all given one TAVELO_HOME: each process takes a
// home of its own inside it, so that one test's profile lines and folders never meet another's
// half-written. Set before main, before anything reads a folder; a test that wants another home
// sets it itself. Run by hand without TAVELO_HOME, the homes go to the temporary folder: a test
// never touches the user's profile.
//
// The process's home holds the program's home (TAVELO_HOME) and everything the toolkit and the
// libraries under it keep for a user: the account's home and its configuration, cache and data
// folders (the file dialogs' history, fontconfig's cache), the runtime folder and the temporary
// folder. It holds the test program's scratch folder too (TAVELO_TEST_SCRATCH, named through the
// environment, as the folder is known only now): copies of one program run side by side (CTest
// runs a program's tests so, and a developer may run the program beside CTest) would otherwise
// remove each other's files. So a run leaves nothing in the user's own settings, in /tmp or in
// the build tree, and whatever a test leaves goes with its process's home.
#include <sys/stat.h>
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

void setFolder(const char* variable, const std::filesystem::path& folder)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    setenv(variable, folder.c_str(), 1);
}

const bool g_perProcessHome = [] {
    const char* given = std::getenv("TAVELO_HOME");
    std::error_code ec;
    g_owner = ::getpid();
    const std::string id = std::to_string(g_owner);
    // Without a TAVELO_HOME the home lies straight in the temporary folder, not in a folder that
    // all such processes share: nothing is left behind there when the process ends.
    home() = given && *given ? std::string(given) + "/process-" + id
                             : (std::filesystem::temp_directory_path(ec) / ("tavelo-test-" + id)).string();
    // An earlier process with the same id may have left its home behind.
    std::filesystem::remove_all(home(), ec);
    const std::filesystem::path root(home());
    setFolder("TAVELO_HOME", root / "tavelo");
    const std::filesystem::path user = root / "user";
    setFolder("HOME", user);
    setFolder("XDG_CONFIG_HOME", user / ".config");
    setFolder("XDG_CACHE_HOME", user / ".cache");
    setFolder("XDG_DATA_HOME", user / ".local" / "share");
    setFolder("XDG_STATE_HOME", user / ".local" / "state");
    // Only the owner may use a runtime folder (the toolkit ignores it otherwise).
    setFolder("XDG_RUNTIME_DIR", root / "runtime");
    ::chmod((root / "runtime").c_str(), 0700);
    setFolder("TMPDIR", root / "tmp");
    // Beside the program's home, not in it: a test that starts from a fresh installation empties
    // that home and keeps its scratch files.
    setFolder("TAVELO_TEST_SCRATCH", root / "scratch");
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
