// The recent-file list's menu texts: numbered with a mnemonic, long paths shortened in the middle
// so that the File menu keeps its width.
#include <gtest/gtest.h>

#include "framework/CRecentFileList.h"

TEST(RecentFileList, LongPathsKeepTheirFirstFolderAndAsMuchOfTheEndAsFits)
{
    struct Case {
        const char* path;
        int max;
        const char* shown;
    };
    const Case cases[] = {
        {"/home/u/a.tvx", 30, "/home/u/a.tvx"},
        {"/home/user/projects/2026/hall/measurements/Hall_3.tvx", 30, "/home/\u2026/Hall_3.tvx"},
        {"/home/user/projects/2026/hall/measurements/Hall_3.tvx", 40, "/home/\u2026/hall/measurements/Hall_3.tvx"},
        // The file name shows even when it alone is too long; a path without folders stays.
        {"/home/user/a_very_long_measurement_file_name.tvx", 20, "/home/\u2026/a_very_long_measurement_file_name.tvx"},
        {"/a_very_long_measurement_file_name_in_the_root.tvx", 20, "/a_very_long_measurement_file_name_in_the_root.tvx"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CRecentFileList::AbbreviatePath(c.path, c.max).str(), c.shown) << c.path << " in " << c.max;
}

TEST(RecentFileList, EntriesAreNumberedWithTheirLastDigitAsMnemonic)
{
    CRecentFileList list("Recent File List", "File", 10);
    for (int i = 10; i >= 1; --i)
        list.Add(CString::Formatted("/m/%d.tvx", i));
    ASSERT_EQ(list.GetCount(), 10);
    EXPECT_EQ(list.GetMenuText(0).str(), "&1 /m/1.tvx");
    EXPECT_EQ(list.GetMenuText(9).str(), "1&0 /m/10.tvx");
}
