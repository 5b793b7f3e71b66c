// Whole-or-nothing file writes: the target changes only on a successful commit.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/AtomicFile.h"
#include "platform/ScratchFolder.h"

namespace fs = std::filesystem;

// Every umask() call of this program comes here, so a test can tell whether the code it runs
// changed the process-wide mask (which races with files other threads create).
namespace {
std::atomic<int> umaskCalls{0};
}
extern "C" mode_t umask(mode_t mask)
{
    ++umaskCalls;
    return static_cast<mode_t>(::syscall(SYS_umask, mask));
}

namespace {

fs::path folder(const char* name) { return freshScratchFolder("atomic", name); }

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

// New files take the process umask without the process-wide mask ever changing: a thread that
// creates files meanwhile gets the modes it asked for.
TEST(AtomicFile, NewFilesLeaveTheUmaskOfOtherThreadsAlone)
{
    const fs::path dir = folder("umask");
    const mode_t previous = ::umask(077);
    umaskCalls = 0;
    std::atomic<bool> stop{false};
    std::atomic<int> wrongModes{0};
    std::thread creator([&] {
        for (int i = 0; !stop; ++i) {
            const std::string name = (dir / ("other" + std::to_string(i % 50))).string();
            const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
            if (fd >= 0) {
                struct stat st {};
                ::fstat(fd, &st);
                // Created by this call: the mode is 0666 under the umask 077.
                if ((st.st_mode & 0777) != 0600)
                    ++wrongModes;
                ::close(fd);
            }
            ::unlink(name.c_str());
        }
    });
    for (int i = 0; i < 300; ++i) {
        const fs::path target = dir / ("m" + std::to_string(i));
        AtomicFile f(target.string());
        f.stream() << i;
        EXPECT_TRUE(f.Commit());
        EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    }
    stop = true;
    creator.join();
    const int calls = umaskCalls;
    ::umask(previous);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(wrongModes, 0);
}

// A target reached through symbolic links (relative, chained, or to a file not yet there) stays
// a link; the file at the end of the chain takes the new text.
TEST(AtomicFile, SymbolicLinkTargetIsWrittenThrough)
{
    const fs::path dir = folder("symlink");
    fs::create_directories(dir / "real");
    std::ofstream(dir / "real" / "setup.tvm") << "old";
    fs::permissions(dir / "real" / "setup.tvm", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("real/setup.tvm", dir / "setup.tvm");
    fs::create_symlink(dir / "setup.tvm", dir / "second.tvm");
    fs::create_symlink("real/later.tvm", dir / "dangling.tvm");
    struct Case {
        const char* link;
        const char* file;
    };
    const Case cases[] = {{"setup.tvm", "real/setup.tvm"}, {"second.tvm", "real/setup.tvm"}, {"dangling.tvm", "real/later.tvm"}};
    for (const Case& c : cases) {
        AtomicFile f((dir / c.link).string());
        ASSERT_TRUE(f.ok()) << c.link;
        f.stream() << "new " << c.link;
        ASSERT_TRUE(f.Commit()) << c.link;
        EXPECT_TRUE(fs::is_symlink(dir / c.link)) << c.link;
        EXPECT_EQ(readBytes(dir / c.file), std::string("new ") + c.link) << c.link;
    }
    EXPECT_EQ(fs::status(dir / "real" / "setup.tvm").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(entries(dir / "real"), 2u);   // no temporaries left
}
