// A test program runs in its own folder, wherever it is started from: CTest starts it there, and a
// developer may start it from anywhere. Its data folder is named relative to that folder
// (TAVELO_TEST_DATA), so that no absolute path of one checkout is compiled into the tests, and the
// compiler cache serves them to a clone in another folder. (Its scratch folder is its process's
// own: tests/PerProcessHome.cpp.)
// Set before main, before a test names a file.
#include <unistd.h>

#include <cstdio>
#include <filesystem>

namespace {

const bool g_inProgramFolder = [] {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || ::chdir(exe.parent_path().c_str()) != 0)
        std::fprintf(stderr, "could not change to the test program's folder: the test data may not be found\n");
    return true;
}();

}  // namespace
