// The user profile: values survive a reload, odd lines are ignored, writes replace the file whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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
