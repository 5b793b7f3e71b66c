// The user profile behind the application object, and the string table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "framework/AfxStrings.h"
#include "framework/CWinApp.h"
#include "platform/AppFolders.h"
#include "platform/ProfileStore.h"

extern const StringTableEntry kStringTable[];
extern const unsigned kStringTableSize;

TEST(Profile, ValuesGoToTheTaveloSectionOfTheProfileFile)
{
    // One folder of its own, so that tests running side by side never share a profile. The
    // program's one profile object may already exist (another test of this program made it, with
    // what an earlier run left in the file): the test starts from an empty file at the path that
    // object really uses, and makes it read that file again.
    const std::string home = std::string(TAVELO_TEST_SCRATCH) + "/profile-home";
    setenv("TAVELO_HOME", home.c_str(), 1);
    EXPECT_EQ(AppFolders::configDir(), home + "/config");
    ProfileStore& store = ProfileStore::instance();
    const std::string file = store.path();
    ASSERT_GE(file.size(), 11u);
    EXPECT_EQ(file.substr(file.size() - 11), "/tavelo.ini");
    std::filesystem::remove(file);
    store.reload();
    CWinApp* app = AfxGetApp();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->GetProfileInt(kProfileSection, "FileNo", 17), 17);
    EXPECT_TRUE(app->WriteProfileInt(kProfileSection, "FileNo", 4));
    EXPECT_TRUE(app->WriteProfileString(kProfileSection, "FileOpenDirectory", "/data/m"));
    EXPECT_EQ(app->GetProfileInt(kProfileSection, "FileNo", 17), 4);
    EXPECT_EQ(app->GetProfileString(kProfileSection, "FileOpenDirectory"), "/data/m");

    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("[Tavelo]\n"), std::string::npos);
    EXPECT_NE(text.str().find("FileNo=4\n"), std::string::npos);
    EXPECT_TRUE(app->WriteProfileString(kProfileSection, "FileNo", nullptr));
    EXPECT_EQ(app->GetProfileInt(kProfileSection, "FileNo", 17), 17);
}

TEST(StringTable, IdsAreUniqueAndArgumentsAreFilledIn)
{
    std::set<unsigned> ids;
    for (unsigned i = 0; i < kStringTableSize; ++i)
        EXPECT_TRUE(ids.insert(kStringTable[i].id).second) << "id " << kStringTable[i].id << " twice";
    CString s;
    AfxFormatString2(s, AFX_IDP_PARSE_INT_RANGE, "1", "1000");
    EXPECT_EQ(s, "Please enter an integer between 1 and 1000.");
    AfxFormatString1(s, AFX_IDP_PARSE_STRING_SIZE, "250");
    EXPECT_EQ(s, "Please enter no more than 250 characters.");
    EXPECT_EQ(AfxLoadString(34531), "Smoothing Error. The constant bandwidth value is invalid.");
    EXPECT_TRUE(AfxLoadString(1).IsEmpty());
    EXPECT_FALSE(AfxHasString(1));
}
