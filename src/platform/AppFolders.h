#pragma once
// Where the program keeps its files: the user profile (config), writable data (wisdom file,
// temporary setups) and read-only resources (default setups, templates, help).
// TAVELO_HOME puts all of them under one folder, which the tests use.
#include <string>

class AppFolders {
public:
    static std::string configDir();     // $TAVELO_HOME/config or $XDG_CONFIG_HOME/tavelo
    static std::string dataDir();       // $TAVELO_HOME/data or $XDG_DATA_HOME/tavelo
    static std::string resourceDir();   // $TAVELO_HOME/share, <exe>/../share/tavelo, or the source res/
    // Creates the folder and its parents; false when it cannot be made.
    static bool ensureDir(const std::string& dir);
};
