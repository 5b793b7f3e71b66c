#pragma once
// Switches the process to a locale whose decimal point is a comma for one scope, as Qt's start-up
// does on a German desktop: files and texts must still read and write a point. Where the system
// has no such locale installed, one is built with localedef in the test program's scratch folder;
// active() is false when that cannot be done either. The previous locale comes back at the end.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

class CommaLocale {
public:
    CommaLocale() : saved_(std::setlocale(LC_ALL, nullptr))
    {
        active_ = useInstalled() || (buildOne() && useInstalled());
        if (!active_)
            std::setlocale(LC_ALL, saved_.c_str());
    }
    ~CommaLocale() { std::setlocale(LC_ALL, saved_.c_str()); }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;
    bool active() const { return active_; }

private:
    static bool useInstalled()
    {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE@euro"})
            if (std::setlocale(LC_ALL, name)) {
                char buf[16];
                std::snprintf(buf, sizeof buf, "%.1f", 1.5);
                if (std::strcmp(buf, "1,5") == 0)
                    return true;
            }
        return false;
    }

    // German from the system's locale sources, found through LOCPATH from then on. Test cases run
    // as parallel processes: each builds into a folder of its own and moves the result into place
    // whole, so no process reads a half-written locale.
    static bool buildOne()
    {
        const std::string dir = std::string(TAVELO_TEST_SCRATCH) + "/locale";
        const std::string target = dir + "/de_DE.UTF-8";
        std::error_code ec;
        if (!std::filesystem::exists(target, ec)) {
            const std::string own = dir + "/build-" + std::to_string(getpid());
            std::filesystem::create_directories(own, ec);
            const std::string built = own + "/de_DE.UTF-8";
            const char* argv[] = {"localedef", "-i", "de_DE", "-f", "UTF-8", built.c_str(), nullptr};
            pid_t pid = 0;
            if (posix_spawnp(&pid, "localedef", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
                return false;
            int status = 0;
            waitpid(pid, &status, 0);
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
                std::filesystem::rename(built, target, ec);   // another process may have been first
            std::filesystem::remove_all(own, ec);
        }
        if (!std::filesystem::exists(target, ec))
            return false;
        setenv("LOCPATH", dir.c_str(), 1);
        return true;
    }

    std::string saved_;
    bool active_ = false;
};
