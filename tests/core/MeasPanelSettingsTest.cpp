// The measurement panel's setup lines (bytes, counts other than ten, failures), the snapshot file
// names made from captions and stored names, and captions that would share one file.
#include <gtest/gtest.h>

#include <sstream>

#include "core/CMeasPanelSettings.h"
#include "core/InvalidConfigFileException.h"
#include "platform/StoredPath.h"

namespace {

// The lines as older setups hold them (captions of a stereo pair, two stored files).
const char kSection[] =
    "[Snapshots_Dir]\t$(Setups)Panel\\\n"
    "[Snapshots_CaptionCount]\t10\n"
    "[Snapshots_Caption]\tLeft\n[Snapshots_Caption]\tRight\n[Snapshots_Caption]\t3\n"
    "[Snapshots_Caption]\t4\n[Snapshots_Caption]\t5\n[Snapshots_Caption]\t6\n[Snapshots_Caption]\t7\n"
    "[Snapshots_Caption]\t8\n[Snapshots_Caption]\t9\n[Snapshots_Caption]\t10\n"
    "[SnapshotsBar_FilenameCount]\t10\n"
    "[SnapshotsBar_Filename]\tLeft.tvx\n[SnapshotsBar_Filename]\t\n[SnapshotsBar_Filename]\t\n"
    "[SnapshotsBar_Filename]\t\n[SnapshotsBar_Filename]\t\n[SnapshotsBar_Filename]\t\n"
    "[SnapshotsBar_Filename]\t\n[SnapshotsBar_Filename]\t\n[SnapshotsBar_Filename]\t\n"
    "[SnapshotsBar_Filename]\tx.tvx\n";

// Writes captions then file names into one string, in the order the tests read them, so the result
// can be compared with a whole section.
std::string written(const CMeasPanelSettings& s)
{
    std::ostringstream os;
    EXPECT_TRUE(s.WriteCaptions(os));
    EXPECT_TRUE(s.WriteFileNames(os));
    return os.str();
}

}  // namespace

TEST(MeasPanelSettings, SectionRoundTripsByteForByte)
{
    CMeasPanelSettings s;
    std::istringstream is(kSection);
    // ReadCaptions takes the folder line and the caption lines, and ReadFileNames continues where
    // it stopped, so this order is required.
    s.ReadCaptions(is);
    s.ReadFileNames(is);
    // Indices are zero-based: 1 is the second caption line.
    EXPECT_EQ(std::string(s.GetCaption(1)), "Right");
    EXPECT_EQ(std::string(s.GetFileName(9)), "x.tvx");
    EXPECT_EQ(written(s), kSection);
}

TEST(MeasPanelSettings, FreshPanelWritesTheDefaultLines)
{
    const std::string out = written(CMeasPanelSettings());
    // rfind at position 0 is a starts-with test. A fresh panel has an empty folder and captions
    // numbered from 1.
    EXPECT_EQ(out.rfind("[Snapshots_Dir]\t\n[Snapshots_CaptionCount]\t10\n[Snapshots_Caption]\t1\n", 0), 0u);
    // The last default caption is 10, and file names default to empty.
    EXPECT_NE(out.find("[Snapshots_Caption]\t10\n[SnapshotsBar_FilenameCount]\t10\n[SnapshotsBar_Filename]\t\n"),
              std::string::npos);
}

// Counts other than ten: surplus entries are read and dropped so the next line is read in step;
// missing ones keep what the panel held.
TEST(MeasPanelSettings, CountsOtherThanTen)
{
    CMeasPanelSettings s;
    // Set before reading to show that captions the stream lacks keep their earlier value.
    s.SetCaption(5, "kept");
    std::istringstream is(
        "[Snapshots_Dir]\tD\n[Snapshots_CaptionCount]\t2\n[Snapshots_Caption]\tA\n[Snapshots_Caption]\tB\n"
        "[SnapshotsBar_FilenameCount]\t12\n"
        "[SnapshotsBar_Filename]\tf0\n[SnapshotsBar_Filename]\tf1\n[SnapshotsBar_Filename]\tf2\n"
        "[SnapshotsBar_Filename]\tf3\n[SnapshotsBar_Filename]\tf4\n[SnapshotsBar_Filename]\tf5\n"
        "[SnapshotsBar_Filename]\tf6\n[SnapshotsBar_Filename]\tf7\n[SnapshotsBar_Filename]\tf8\n"
        "[SnapshotsBar_Filename]\tf9\n[SnapshotsBar_Filename]\tf10\n[SnapshotsBar_Filename]\tf11\n"
        "[Next]\t42\n");
    s.ReadCaptions(is);
    s.ReadFileNames(is);
    EXPECT_EQ(std::string(s.GetCaption(0)), "A");
    EXPECT_EQ(std::string(s.GetCaption(1)), "B");
    // Only two captions were read, so index 2 keeps its default "3".
    EXPECT_EQ(std::string(s.GetCaption(2)), "3");
    EXPECT_EQ(std::string(s.GetCaption(5)), "kept");
    // Only ten file names are kept: f10 and f11 are read and dropped.
    EXPECT_EQ(std::string(s.GetFileName(9)), "f9");
    std::string rest;
    // The next line being [Next] proves that both surplus file-name lines were consumed.
    std::getline(is, rest);
    EXPECT_EQ(rest, "[Next]\t42");
    // Written back, the counts are ten again.
    EXPECT_NE(written(s).find("[SnapshotsBar_FilenameCount]\t10\n"), std::string::npos);
}

TEST(MeasPanelSettings, TruncatedSectionThrows)
{
    CMeasPanelSettings s;
    // The count promises ten captions, but only one follows before the stream ends.
    std::istringstream is("[Snapshots_Dir]\tD\n[Snapshots_CaptionCount]\t10\n[Snapshots_Caption]\tA\n");
    EXPECT_THROW(s.ReadCaptions(is), InvalidConfigFileException);
}

TEST(MeasPanelSettings, SnapshotFilesStayInsideThePanelFolder)
{
    // The setups root is replaced so the expected paths do not depend on the machine, and it is
    // reset at the end.
    StoredPath::SetSetupsRootProvider([] { return std::string("/setups/"); });
    CMeasPanelSettings s;
    struct Case { const char* caption; const char* file; };
    // Slashes, backslashes and colons in a caption become spaces, and ".tvx" is added, so a
    // caption cannot name a file outside the panel folder.
    for (const Case& c : {Case{"L/R", "L R.tvx"}, Case{"..\\..\\x", ".. .. x.tvx"}, Case{"C:Front", "C Front.tvx"},
                          Case{"Left", "Left.tvx"}}) {
        s.SetCaption(4, c.caption);
        EXPECT_EQ(std::string(s.SnapshotFileName(4)), c.file) << c.caption;
    }
    EXPECT_EQ(std::string(s.GetFolderPath()), "/setups/MeasurementPanel/");
    // With no stored file name, the path is empty.
    EXPECT_EQ(std::string(s.SnapshotPath(0)), "");
    s.SetFileName(0, "..\\..\\escape.tvx");
    // Only the last part of a stored name is kept, so "..\\..\\escape.tvx" lands in the panel
    // folder.
    EXPECT_EQ(std::string(s.SnapshotPath(0)), "/setups/MeasurementPanel/escape.tvx");
    // Setting folder replaces the default folder. The separator is added and the stored name is
    // again cut to its last part.
    s.folder = "/elsewhere";
    s.SetFileName(1, "/etc/x.tvx");
    EXPECT_EQ(std::string(s.SnapshotPath(1)), "/elsewhere/x.tvx");
    StoredPath::SetSetupsRootProvider({});
}

TEST(MeasPanelSettings, CaptionsEqualIgnoringCaseShareAFile)
{
    CMeasPanelSettings s;
    s.SetCaption(0, "A");
    s.SetCaption(1, "a");
    s.SetCaption(3, "a");
    // Comparison ignores case: caption 1 "a" matches caption 0 "A", and caption 3 matches too.
    // Caption 2 keeps its default and matches none.
    EXPECT_FALSE(s.SharesCaptionWithEarlier(0));
    EXPECT_TRUE(s.SharesCaptionWithEarlier(1));
    EXPECT_FALSE(s.SharesCaptionWithEarlier(2));
    EXPECT_TRUE(s.SharesCaptionWithEarlier(3));
    // Indices outside 0..9 give an empty caption instead of failing.
    EXPECT_EQ(std::string(s.GetCaption(10)), "");
    EXPECT_EQ(std::string(s.GetCaption(-1)), "");
}
