// The user profile: values survive a reload, odd lines are ignored, writes replace the file whole.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/ProfileStore.h"

namespace {
std::string scratch(const char* name)
{
    const std::string dir = std::string(TAVELO_TEST_SCRATCH) + "/profile";
    std::filesystem::create_directories(dir);
    const std::string p = dir + "/" + name;
    std::filesystem::remove(p);
    return p;
}
}  // namespace

TEST(ProfileStore, ValuesRoundTripThroughTheFile)
{
    const std::string path = scratch("a.ini");
    {
        ProfileStore p(path);
        EXPECT_EQ(p.GetProfileInt("Tavelo", "FileNo", 9), 9);
        EXPECT_TRUE(p.WriteProfileInt("Tavelo", "FileNo", 12));
        EXPECT_TRUE(p.WriteProfileString("Tavelo", "TempMeasSetupPath", "C:\\a b\\c.tvm\nsecond"));
    }
    ProfileStore q(path);
    EXPECT_EQ(q.GetProfileInt("Tavelo", "FileNo", 9), 12);
    EXPECT_EQ(q.GetProfileString("Tavelo", "TempMeasSetupPath"), "C:\\a b\\c.tvm\nsecond");
    EXPECT_EQ(q.GetProfileString("Other", "FileNo", "none"), "none");
    q.WriteProfileString("Tavelo", "FileNo", nullptr);
    EXPECT_EQ(q.GetProfileInt("Tavelo", "FileNo", 3), 3);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST(ProfileStore, DamagedLinesAreIgnored)
{
    const std::string path = scratch("b.ini");
    std::ofstream(path) << "garbage\r\n[Tavelo]\r\nFileNo=abc\r\nOk=5\r\n=\r\n[broken\n";
    ProfileStore p(path);
    EXPECT_EQ(p.GetProfileInt("Tavelo", "FileNo", 9), 9);   // not a number: the default
    EXPECT_EQ(p.GetProfileInt("Tavelo", "Ok", 0), 5);
}

// Two running programs writing different keys of one profile: each write re-reads the file
// under the lock and changes only its own key, so neither loses the other's.
TEST(ProfileStore, TwoProgramsKeepEachOthersKeys)
{
    const std::string path = scratch("shared.ini");
    {
        ProfileStore seed(path);
        ASSERT_TRUE(seed.WriteProfileString("Tavelo", "Kept", "yes"));
        ASSERT_TRUE(seed.WriteProfileString("Old", "Gone", "soon"));
    }
    const int n = 100;
    auto writeKeys = [&](const char* prefix) {
        ProfileStore p(path);   // opened before the other program's writes, as at start-up
        bool ok = true;
        for (int i = 0; i < n; ++i)
            ok = p.WriteProfileInt("Tavelo", (prefix + std::to_string(i)).c_str(), i) && ok;
        return ok;
    };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(writeKeys("child") ? 0 : 1);
    ProfileStore other(path);
    const bool parentOk = writeKeys("parent");
    EXPECT_TRUE(other.DeleteSection("Old"));   // deleting is a change of its own, too
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(parentOk);

    ProfileStore after(path);
    int missing = 0;
    for (int i = 0; i < n; ++i) {
        missing += after.GetProfileInt("Tavelo", ("child" + std::to_string(i)).c_str(), -1) != i;
        missing += after.GetProfileInt("Tavelo", ("parent" + std::to_string(i)).c_str(), -1) != i;
    }
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(after.GetProfileString("Tavelo", "Kept"), "yes");
    EXPECT_EQ(after.GetProfileString("Old", "Gone", "none"), "none");
}

TEST(ProfileStore, ABatchWritesOnceAndAPassageThatLeavesNothingWritesNothing)
{
    const std::string path = scratch("batch.ini");
    ProfileStore p(path);
    p.WriteProfileInt("Tavelo", "FileNo", 9);
    const auto stamp = [&] { return std::filesystem::last_write_time(path); };
    const auto before = stamp();
    // Keys made and deleted again inside a batch: the file is not touched.
    p.BeginBatch();
    p.WriteProfileInt("ToolbarReg_-Bar0", "BarID", 59425);
    p.WriteProfileInt("ToolbarReg_-Bar0", "Visible", 1);
    EXPECT_EQ(p.GetProfileInt("ToolbarReg_-Bar0", "BarID", 0), 59425);   // visible inside the batch
    p.DeleteSection("ToolbarReg_-Bar0");
    EXPECT_TRUE(p.EndBatch());
    EXPECT_EQ(stamp(), before);
    // Rewriting a value the file holds changes nothing either.
    EXPECT_TRUE(p.WriteProfileInt("Tavelo", "FileNo", 9));
    EXPECT_EQ(stamp(), before);
    // A batch that changes something writes every change.
    p.BeginBatch();
    p.WriteProfileInt("A", "x", 1);
    p.WriteProfileInt("B", "y", 2);
    EXPECT_TRUE(p.EndBatch());
    ProfileStore q(path);
    EXPECT_EQ(q.GetProfileInt("A", "x", 0), 1);
    EXPECT_EQ(q.GetProfileInt("B", "y", 0), 2);
    EXPECT_EQ(q.GetProfileInt("Tavelo", "FileNo", 0), 9);
}
