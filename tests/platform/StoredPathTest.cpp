// Stored paths: "$(Setups)" expansion, backslashes, and names found without regard to case.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/AppFolders.h"
#include "platform/StoredPath.h"
#include "platform/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own emptied folder under the shared scratch root, so files left by an earlier
// run cannot change what a lookup finds.
fs::path folder(const char* name) { return freshScratchFolder("storedpath", name); }

// Installs a provider that returns the given root for as long as the guard lives; the destructor
// installs an empty provider, which sends SetupsRoot back to the data folder, as the second test
// checks.
struct RootGuard {
    explicit RootGuard(std::string root) { StoredPath::SetSetupsRootProvider([root] { return root; }); }
    ~RootGuard() { StoredPath::SetSetupsRootProvider({}); }
};

}  // namespace

TEST(StoredPath, ExpandsOnlyALeadingMacro)
{
    RootGuard root("/srv/setups");
    // The macro matches in any case and only at the very start; the first separator after it is
    // absorbed into the root's own trailing slash, while later backslashes are left as they are.
    const std::pair<const char*, const char*> cases[] = {
        {"$(Setups)\\MeasSetups\\a.tvm", "/srv/setups/MeasSetups\\a.tvm"},
        {"$(Setups)MeasSetups", "/srv/setups/MeasSetups"},
        {"$(setups)/x", "/srv/setups/x"},
        {"$(SETUPS)", "/srv/setups/"},
        {"C:\\$(Setups)\\x", "C:\\$(Setups)\\x"},
        {"$(Setup)\\x", "$(Setup)\\x"},
        {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(StoredPath::ExpandSetupsMacro(in), out) << in;
}

TEST(StoredPath, RootGetsOneTrailingSeparator)
{
    {
        RootGuard root("C:\\Tavelo\\");
        // Backslashes in the root become slashes, and its trailing separator is not doubled.
        EXPECT_EQ(StoredPath::SetupsRoot(), "C:/Tavelo/");
    }
    EXPECT_EQ(StoredPath::SetupsRoot(), AppFolders::dataDir() + "/");
}

TEST(StoredPath, FindsNamesWithoutRegardToCase)
{
    const fs::path dir = folder("case");
    fs::create_directories(dir / "SetupsPostProcessing" / "Temp");
    std::ofstream(dir / "SetupsPostProcessing" / "Temp" / "Default.TVQ") << "x";
    const std::string base = dir.string();

    // ToNative turns separators into slashes and replaces each part that exists on disk with its
    // spelling there.
    EXPECT_EQ(StoredPath::ToNative(base + "\\setupspostprocessing\\temp\\default.tvq"),
              base + "/SetupsPostProcessing/Temp/Default.TVQ");
    // A new file in an existing folder keeps its own spelling; the folder is found.
    EXPECT_EQ(StoredPath::ToNative(base + "/SETUPSPOSTPROCESSING/new.tvq"), base + "/SetupsPostProcessing/new.tvq");
    // Nothing beyond a missing folder is guessed.
    EXPECT_EQ(StoredPath::ToNative(base + "/missing/Temp"), base + "/missing/Temp");

    RootGuard root(base);
    EXPECT_EQ(StoredPath::Resolve("$(Setups)\\SETUPSPOSTPROCESSING\\temp\\DEFAULT.tvq"),
              base + "/SetupsPostProcessing/Temp/Default.TVQ");
}

TEST(StoredPath, ExactNameWinsOverOtherSpellings)
{
    const fs::path dir = folder("exact");
    std::ofstream(dir / "a.txt") << "lower";
    std::ofstream(dir / "A.txt") << "upper";
    EXPECT_EQ(StoredPath::ToNative((dir / "A.txt").string()), (dir / "A.txt").string());
    // With no exact match, the first matching name in byte order is taken, and 'A' sorts before
    // 'a'.
    EXPECT_EQ(StoredPath::ToNative((dir / "a.TXT").string()), (dir / "A.txt").string());   // first in name order
}
