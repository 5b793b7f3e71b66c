// The file path holder: extension, name, title, the shortened display form, the path limit, and
// the overwrite question before a file is written.
#include <gtest/gtest.h>

#include "core/CFilePath.h"
#include "core/MeasFileTestSupport.h"
#include "platform/PromptService.h"

TEST(FilePath, PartsOfAPath)
{
    struct Case {
        const char* path;
        const char* extension;
        const char* fileName;
        const char* title;
    };
    // The title is the full path minus the extension, not just the base name. Only the last dot
    // counts, so "a.b.wav" gives the title "a.b".
    const Case cases[] = {
        {"C:\\data\\room\\meas1.tvx", "tvx", "meas1.tvx", "C:\\data\\room\\meas1"},
        {"/home/u/room/meas1.tvt", "tvt", "meas1.tvt", "/home/u/room/meas1"},
        {"/home/u/noext", "", "noext", "/home/u/noext"},
        {"a.b.wav", "wav", "a.b.wav", "a.b"},
    };
    for (const Case& c : cases) {
        CFilePath p(c.path);
        EXPECT_EQ(p.GetExtension(), c.extension) << c.path;
        EXPECT_EQ(p.GetFileName(), c.fileName) << c.path;
        EXPECT_EQ(p.GetTitle(), c.title) << c.path;
    }
}

TEST(FilePath, ShortDisplayPath)
{
    struct Case {
        const char* path;
        int depth;
        bool withExtension;
        const char* shown;
    };
    // Depth is how many folders are kept before the file name, behind a "..." prefix. A depth
    // larger than the folders present keeps them all (5 gives the same as 2). A drive such as "C:"
    // is never shown, and a bare file name gets no prefix.
    const Case cases[] = {
        {"C:\\data\\room\\meas1.tvx", 1, true, "...\\room\\meas1.tvx"},
        {"C:\\data\\room\\meas1.tvx", 2, true, "...\\data\\room\\meas1.tvx"},
        {"C:\\data\\room\\meas1.tvx", 5, true, "...\\data\\room\\meas1.tvx"},
        {"C:\\data\\room\\meas1.tvx", 1, false, "...\\room\\meas1"},
        {"C:\\meas1.tvx", 1, false, "meas1"},   // the root folder holds no folder name
        {"C:meas1.tvx", 1, false, "meas1"},
        {"meas1.tvx", 3, true, "meas1.tvx"},
        {"/home/u/room/meas1.tvx", 1, true, ".../room/meas1.tvx"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CFilePath(c.path).GetShortDisplayPath(c.depth, c.withExtension), c.shown)
            << c.path << " " << c.depth;
}

TEST(FilePath, HeldTextAbsenceLimitAndExtensionChange)
{
    // A default-constructed holder has empty text but still counts as having a path. Only
    // SetPath(nullptr) gives a holder with no path.
    CFilePath empty;
    EXPECT_TRUE(empty.HasPath());
    EXPECT_EQ(empty.GetPath(), "");

    CFilePath none;
    none.SetPath(nullptr);
    EXPECT_FALSE(none.HasPath());
    EXPECT_EQ(none.GetFileName(), "");
    EXPECT_EQ(none.GetShortDisplayPath(1, true), "");
    // Copying carries the absent state over.
    CFilePath copy(none);
    EXPECT_FALSE(copy.HasPath());
    // Setting an extension on an absent path makes it present, holding just ".tvx".
    none.SetExtension("tvx");
    EXPECT_EQ(none.GetPath(), ".tvx");

    // A path is kept to 259 characters; a plain text is kept whole.
    const std::string longText(300, 'p');
    // The constructor cuts a path to 259 characters, while SetString keeps all 300.
    CFilePath p(longText.c_str());
    EXPECT_EQ(p.GetPath().GetLength(), 259);
    p.SetString(longText.c_str());
    EXPECT_EQ(p.GetPath().GetLength(), 300);

    // The dot in the folder "b.c" is not taken as an extension, since the file part "meas" has
    // none. SetExtension accepts the new extension with or without a leading dot.
    CFilePath q("/a/b.c/meas");
    q.SetExtension("tvx");
    EXPECT_EQ(q.GetPath(), "/a/b.c/meas.tvx");
    q.SetExtension(".wav");
    EXPECT_EQ(q.GetPath(), "/a/b.c/meas.wav");
    CFilePath r;
    r = q;
    EXPECT_EQ(r.GetPath(), "/a/b.c/meas.wav");
}

TEST(FilePath, ConfirmOverwriteAsksAndNeverEmptiesTheOldFile)
{
    const std::string dir = meastest::Folder("confirm");
    const std::string existing = dir + "/old.tvx";
    meastest::WriteBytes(existing, "old contents");
    QueuedPrompts prompts;

    // Cancel answers the question: nothing is created and false is returned.
    prompts.queue(IDCANCEL);
    EXPECT_FALSE(ConfirmOverwriteAndCreate(existing.c_str()));
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text, CString(existing + " already exists,\ndo you want to overwrite it?"));
    // Only the button group of the message type is compared, so icon flags do not affect the
    // check.
    EXPECT_EQ(prompts.asked()[0].type & MB_TYPEMASK, static_cast<unsigned>(MB_OKCANCEL));

    prompts.queue(IDOK);
    EXPECT_TRUE(ConfirmOverwriteAndCreate(existing.c_str()));
    // OK returns true but leaves the old contents in place, so a later write that fails has not
    // already emptied the file.
    EXPECT_EQ(meastest::ReadBytes(existing), "old contents");

    // Cleared so that the checks below count only the prompts raised from here on.
    prompts.clear();
    const std::string fresh = dir + "/new.tvx";
    // A file that does not exist is created without any question.
    EXPECT_TRUE(ConfirmOverwriteAndCreate(fresh.c_str()));
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
    EXPECT_TRUE(meastest::fs::exists(fresh));

    const std::string impossible = dir + "/missing/folder/x.tvx";
    // A path inside missing folders cannot be opened. This gives the open-failure message, not the
    // overwrite question.
    EXPECT_FALSE(ConfirmOverwriteAndCreate(impossible.c_str()));
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text, CString("Could not open the file " + impossible + " for writing."));
}
