/*
 * Finds the program's folders from the environment: TAVELO_HOME, when set, puts all of them under
 * one folder. Otherwise config and data follow the XDG variables, with HOME-based defaults and
 * /tmp when HOME is unset. resourceDir also tries an installed layout relative to the executable
 * found through /proc/self/exe.
 */
#include "platform/AppFolders.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string env(const char* name)
{
    const char* v = std::getenv(name);
    // An unset variable and an empty one both give an empty string, and callers treat them alike.
    return v ? std::string(v) : std::string();
}

std::string home() { return env("TAVELO_HOME"); }

std::string xdg(const char* var, const char* fallback)
{
    std::string base = env(var);
    if (base.empty()) {
        const std::string h = env("HOME");
        // Example: XDG_CONFIG_HOME unset and HOME=/home/u give /home/u/.config/tavelo.
        base = (h.empty() ? std::string("/tmp") : h) + fallback;
    }
    return base + "/tavelo";
}

}  // namespace

std::string AppFolders::configDir()
{
    const std::string h = home();
    return h.empty() ? xdg("XDG_CONFIG_HOME", "/.config") : h + "/config";
}

std::string AppFolders::dataDir()
{
    const std::string h = home();
    return h.empty() ? xdg("XDG_DATA_HOME", "/.local/share") : h + "/data";
}

std::string AppFolders::resourceDir()
{
    const std::string h = home();
    if (!h.empty() && fs::is_directory(h + "/share"))
        return h + "/share";
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // An executable at /usr/bin/x gives /usr/share/tavelo.
        const fs::path installed = exe.parent_path().parent_path() / "share" / "tavelo";
        if (fs::is_directory(installed, ec))
            return installed.string();
    }
#ifdef TAVELO_SOURCE_RES
    return TAVELO_SOURCE_RES;
#else
    // When the link could not be read, exe is empty and this gives the relative path "res".
    return (exe.parent_path() / "res").string();
#endif
}

bool AppFolders::ensureDir(const std::string& dir)
{
    std::error_code ec;
    fs::create_directories(dir, ec);
    // Success is judged by the folder existing afterwards, so a folder that already existed also
    // gives true.
    return fs::is_directory(dir, ec);
}
