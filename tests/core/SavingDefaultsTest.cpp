// The saving-defaults section of a setup: written and read back, a damaged file type, the static
// name from the profile, the run-once switch and a result file named on the command line.
#include <gtest/gtest.h>

#include <sstream>

#include "core/CSavingDefaults.h"
#include "platform/ProfileStore.h"

namespace {

// Every field is given a value other than a fresh object's, including a CR LF title and comments
// at indexes 0 and 23, so a field lost on the round trip shows up.
CSavingDefaults sample()
{
    CSavingDefaults d;
    d.autoNumbering = true;
    d.masterFileName = "Hall";
    d.multiChannelTag = "";
    d.fileType = 2;
    d.counterStart = 3;
    d.counterStop = 40;
    d.counter = 17;
    d.folder = "$(Setups)\\Meas";
    d.title = "two\r\nlines";
    d.fileNameMode = 0;
    d.comments.SetComment("left", 0);
    d.comments.SetComment("sub", 23);
    return d;
}

// The EXPECT on the write result reports a failure but still returns whatever text was written.
std::string written(const CSavingDefaults& d)
{
    std::ostringstream os;
    EXPECT_TRUE(d.WriteSetup(os));
    return os.str();
}

}  // namespace

TEST(SavingDefaults, SetupSectionReadsBackAsWritten)
{
    const std::string text = written(sample());
    // rfind with position 0 tests for a prefix: the section starts with these four lines in this
    // order. The empty tag still gets its own line.
    EXPECT_EQ(text.rfind("[UseAutoNumbering]\t1\n[MasterFilename]\tHall\n[Multichanneltag]\t\n[FileType]\t2\n", 0), 0u);
    // The title's CR LF is stored as {:+:}, so the title stays on one line.
    EXPECT_NE(text.find("[Title]\ttwo{:+:}lines\n"), std::string::npos);
    std::istringstream is(text);
    CSavingDefaults d;
    // File-name mode 0 keeps the master name from the setup text. The second test shows mode 1
    // taking it from the profile instead.
    d.fileNameMode = 0;
    ASSERT_TRUE(d.ReadSetup(is, {}));
    EXPECT_TRUE(d.autoNumbering);
    EXPECT_EQ(d.masterFileName, "Hall");
    EXPECT_EQ(d.multiChannelTag, "");
    EXPECT_EQ(d.fileType, 2);
    EXPECT_EQ(d.counterStart, 3);
    EXPECT_EQ(d.counterStop, 40);
    EXPECT_EQ(d.counter, 17);
    EXPECT_EQ(d.folder, "$(Setups)\\Meas");
    EXPECT_EQ(d.title, "two\r\nlines");
    EXPECT_EQ(d.comments.GetCommentString(23), "sub");
}

TEST(SavingDefaults, DamagedTypesStaticNamesRunOnceAndResultFiles)
{
    std::string text = written(sample());
    // Replaces the 12 characters "[FileType]\t2" with type 9, which is read back as 0.
    text.replace(text.find("[FileType]\t2"), 12, "[FileType]\t9");
    {
        std::istringstream is(text);
        CSavingDefaults d;
        d.fileNameMode = 0;
        ASSERT_TRUE(d.ReadSetup(is, {}));
        EXPECT_EQ(d.fileType, 0);
    }
    {
        ProfileStore::instance().WriteProfileString("Tavelo", "SaveMeasurementsFilenameReg", "FromProfile");
        std::istringstream is(text);
        CSavingDefaults d;
        d.fileNameMode = 1;
        CSavingDefaults::ReadContext context;
        context.runOnce = true;
        // In mode 1 with run-once set, the master name comes from the profile value written above,
        // and auto-numbering is switched off.
        ASSERT_TRUE(d.ReadSetup(is, context));
        EXPECT_EQ(d.masterFileName, "FromProfile");
        EXPECT_FALSE(d.autoNumbering);
    }
    {
        std::istringstream is(text);
        CSavingDefaults d;
        CSavingDefaults::ReadContext context;
        context.resultFile = "C:\\results\\run7.WAV";
        // The result file's folder and base name replace the setup's. The file type stays the
        // setup's 2 even though the name ends in .WAV.
        ASSERT_TRUE(d.ReadSetup(is, context));
        EXPECT_EQ(d.folder, "C:\\results");
        EXPECT_EQ(d.masterFileName, "run7");
        EXPECT_EQ(d.fileType, 2);
    }
    {
        std::istringstream cut(text.substr(0, text.find("[Folder]")));
        CSavingDefaults d;
        // The section cut off before [Folder] makes ReadSetup return false.
        EXPECT_FALSE(d.ReadSetup(cut, {}));
    }
}
