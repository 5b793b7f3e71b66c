#pragma once
// A fresh, empty folder for one test's files: <test program's scratch>/<group>/<name>, emptied if
// an earlier run left it behind. A full path, as the folders the code meets are (links made in it
// point at full paths).
#include <filesystem>
#include <string>

inline std::filesystem::path freshScratchFolder(const std::string& group, const std::string& name)
{
    const std::filesystem::path dir = std::filesystem::absolute(TAVELO_TEST_SCRATCH) / group / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}
