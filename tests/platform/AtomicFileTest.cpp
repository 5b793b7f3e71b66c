// Whole-or-nothing file writes: the target changes only on a successful commit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/AtomicFile.h"

namespace fs = std::filesystem;

namespace {

fs::path folder(const char* name)
{
    const fs::path dir = fs::path(TAVELO_TEST_SCRATCH) / "atomic" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::string readBytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

size_t entries(const fs::path& dir) { return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator())); }

}  // namespace

TEST(AtomicFile, CommitReplacesTheTarget)
{
    const fs::path dir = folder("commit");
    const fs::path target = dir / "m.tvx";
    std::ofstream(target) << "old contents";
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    {
        AtomicFile f(target.string());
        ASSERT_TRUE(f.ok());
        f.stream() << "new";
        EXPECT_EQ(readBytes(target), "old contents");   // not before the commit
        EXPECT_TRUE(f.Commit());
    }
    EXPECT_EQ(readBytes(target), "new");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(entries(dir), 1u);
}

TEST(AtomicFile, WithoutCommitNothingChanges)
{
    const fs::path dir = folder("drop");
    const fs::path target = dir / "m.tvx";
    std::ofstream(target) << "old";
    {
        AtomicFile f(target.string());
        f.stream() << "half";
    }
    EXPECT_EQ(readBytes(target), "old");
    EXPECT_EQ(entries(dir), 1u);

    AtomicFile missingFolder((dir / "no" / "x").string());
    EXPECT_FALSE(missingFolder.ok());
    EXPECT_FALSE(missingFolder.Commit());
    EXPECT_FALSE(fs::exists(dir / "no"));
}

TEST(AtomicFile, FailedWriteIsReported)
{
    // A stream that failed part-way must not commit.
    const fs::path dir = folder("full");
    AtomicFile f((dir / "x").string());
    ASSERT_TRUE(f.ok());
    f.stream().setstate(std::ios::badbit);
    EXPECT_FALSE(f.Commit());
    EXPECT_FALSE(fs::exists(dir / "x"));
    EXPECT_EQ(entries(dir), 0u);
}
