// Channel file names built from the saving defaults: counter width, multi-channel names, the
// cyclic add word, extensions, and a counter that restarts past its stop value.
#include <gtest/gtest.h>

#include "core/CFileNameManager.h"
#include "core/CSavingDefaults.h"
#include "core/MeasFileTestSupport.h"
#include "platform/PromptService.h"
#include "platform/StoredPath.h"

namespace {

// Fixture that wires a manager to its own saving defaults, with numbering off and two base names.
// The manager holds a pointer into this same object, so a copy would still point at the original's
// defaults; each test builds it in place.
struct Names {
    CSavingDefaults defaults;
    CFileNameManager manager;
    Names()
    {
        defaults.autoNumbering = false;
        manager.defaults = &defaults;
        manager.name = "Room";
        manager.multiChannelTag = "_ch";
        manager.fileName1 = "/m/Room.tvx";
        manager.fileName2 = "/m/Other.tvx";
    }
};

}  // namespace

TEST(FileNameManager, NamesByChannelModeCounterAndWord)
{
    QueuedPrompts prompts;
    // Traced cases: mode 3, channel 2 gives tag plus channel+1 ("_ch3"). Mode 1 adds "_" and the
    // counter, padded to the width. Mode 2, channel 1 takes fileName2 ("Other") and adds "_ch2_5".
    // Mode 7 is unknown and leaves only the extension.
    const struct {
        int mode, channel, width, counter;
        bool numbering;
        const char* expected;
    } cases[] = {
        {3, 2, 0, 0, false, "/m/Room_ch3.tvx"},
        {1, 0, 3, 7, true, "/m/Room_007.tvx"},
        {1, 0, 12, 7, true, "/m/Room_000000007.tvx"},   // width beyond 9 counts as 9
        {1, 0, 0, 42, true, "/m/Room_42.tvx"},
        {2, 1, 0, 5, true, "/m/Other_ch2_5.tvx"},
        {2, 0, 0, 0, false, "/m/Room_ch1.tvx"},
        {7, 0, 0, 0, false, ".tvx"},
    };
    for (const auto& c : cases) {
        Names n;
        n.defaults.counterWidth = c.width;
        n.defaults.counter = c.counter;
        // The stop is set high so that no case's counter runs past it and triggers the restart
        // dialog.
        n.defaults.counterStop = 1000;
        n.defaults.autoNumbering = c.numbering;
        // The folder is passed with a trailing slash here and without one below, and both give a
        // single "/" before the name.
        EXPECT_EQ(n.manager.BuildMultiChannelFileName(c.mode, c.channel, "/m/"), c.expected) << c.mode << c.channel;
    }
}

TEST(FileNameManager, AddWordCyclesAndAHeadEndingInItsTailIsKept)
{
    Names n;
    n.defaults.addWord = true;
    std::vector<CString> seen;
    // Four calls give LS, LR, TR, then LS again, so the add word cycles through three values.
    for (int i = 0; i < 4; ++i) {
        seen.push_back(n.manager.BuildMultiChannelFileName(1, 0, "/m"));
        n.defaults.StepCounter();   // without numbering the word steps
    }
    EXPECT_EQ(seen, (std::vector<CString>{"/m/RoomLS.tvx", "/m/RoomLR.tvx", "/m/RoomTR.tvx", "/m/RoomLS.tvx"}));
    // The word index is back at LS and the head already ends in "LS". The word is therefore not
    // appended a second time.
    n.defaults.addWordIndex = 0;
    n.manager.fileName1 = "/m/RoomLS.tvx";
    EXPECT_EQ(n.manager.BuildMultiChannelFileName(1, 0, "/m"), "/m/RoomLS.tvx");
}

TEST(FileNameManager, CounterPastItsStopRestartsAfterShowingTheDefaults)
{
    Names n;
    n.defaults.autoNumbering = true;
    n.defaults.counterStart = 2;
    n.defaults.counterStop = 10;
    n.defaults.counter = 11;
    int shown = 0;
    // On the first call ++shown is 1, which is not above 1, so the dialog counts as cancelled. On
    // the second call it counts as accepted.
    n.defaults.showDialog = [&] { return ++shown > 1; };   // cancelled the first time
    // The counter 11 is past the stop of 10. A cancelled dialog returns an empty name but still
    // resets the counter to the start value of 2.
    EXPECT_EQ(n.manager.BuildMultiChannelFileName(1, 0, "/m"), "");
    EXPECT_EQ(n.defaults.counter, 2);
    n.defaults.counter = 11;
    // This time the dialog is accepted, and the restarted counter 2 goes into the name.
    EXPECT_EQ(n.manager.BuildMultiChannelFileName(1, 0, "/m"), "/m/Room_2.tvx");
    EXPECT_EQ(shown, 2);
}

TEST(FileNameManager, ExtensionsAndUnknownTypes)
{
    QueuedPrompts prompts;
    CFileNameManager m;
    m.fileType = 2;
    CString a = "x.wav";
    // A name that already ends in ".wav" under fileType 2 returns false and stays unchanged.
    EXPECT_FALSE(m.AppendFileTypeExtension(a));
    EXPECT_EQ(a, "x.wav");
    m.fileType = 0;
    CString b = "x.abc";
    // An extension that belongs to no type is kept, and ".tvx" is added after it.
    EXPECT_TRUE(m.AppendFileTypeExtension(b));
    EXPECT_EQ(b, "x.abc.tvx");
    EXPECT_EQ(CFileNameManager::StripFileTypeExtension("a.tim"), "a");
    // Only known type extensions are stripped; "a.abc" comes back whole.
    EXPECT_EQ(CFileNameManager::StripFileTypeExtension("a.abc"), "a.abc");
    // A type outside the table (a damaged setup) is told and taken as the binary type.
    m.fileType = 9;
    CString c = "y";
    EXPECT_TRUE(m.AppendFileTypeExtension(c));
    EXPECT_EQ(c, "y.tvx");
    // The out-of-range type is replaced by 0 in the manager itself, not just for this one name.
    EXPECT_EQ(m.fileType, 0);
    EXPECT_EQ(prompts.asked().at(0).text, "Unknown filetype, using Tavelo Binary files (*.tvx)");

    CSavingDefaults d;
    d.fileType = 17;
    d.folder = meastest::Folder("namesdefaults").c_str();
    CFileNameManager fromSetup;
    // An out-of-range type coming from the saving defaults is also mapped to 0. The first file
    // name becomes Measurement.tvx in the defaults' folder.
    ASSERT_TRUE(fromSetup.SetSavingDefaults(&d));
    EXPECT_EQ(fromSetup.fileType, 0);
    EXPECT_EQ(fromSetup.fileName1, d.folder + "/Measurement.tvx");
}

// A setup without a saving folder saves into the setups folder without asking to create "".
TEST(FileNameManager, AnEmptySavingFolderMeansTheSetupsFolderWithoutAQuestion)
{
    QueuedPrompts prompts;
    CSavingDefaults d;
    d.folder = "";
    CFileNameManager m;
    ASSERT_TRUE(m.SetSavingDefaults(&d));
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
    // An empty folder resolves to the setups root, and no prompt is shown.
    EXPECT_EQ(m.folder, CString(StoredPath::SetupsRoot()));
}
