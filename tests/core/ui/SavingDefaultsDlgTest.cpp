// The Saving Defaults dialog, offscreen and answered by a script: values in and out, the
// counter's range check keeping the dialog open, the word list read from its file, and the lower
// part shown and hidden by "More".
#include <gtest/gtest.h>

#include <QPixmap>
#include <QWidget>

#include <cstdlib>
#include <filesystem>

#include "core/CSavingDefaults.h"
#include "core/MeasFileTestSupport.h"
#include "core/ui/CSavingDefaultsDlg.h"
#include "framework/CComboBox.h"
#include "framework/DialogScript.h"
#include "framework/QtTestApp.h"
#include "platform/ProfileStore.h"
#include "platform/PromptService.h"
#include "platform/StoredPath.h"

// Runs CSavingDefaultsDlg under a DialogScript against a CSavingDefaults object that the dialog
// edits in place: the test builds the dialog on that object and, after DoModal, reads the changed
// fields back from the same object. The first test drives the counter range check and value round
// trip. The second writes a word-list file under TAVELO_HOME and a profile entry, which decide the
// word combo's entries and whether the lower part starts hidden.
TEST(SavingDefaultsDlg, ValuesGoInAndOutAndTheCounterIsChecked)
{
    QueuedPrompts prompts;
    CSavingDefaults d;
    d.autoNumbering = true;
    d.counterStart = 1;
    d.counterStop = 10;
    // Numbering on with counter 4 in 1..10, so the later values 11 and 9 fall on either side of
    // the stop value.
    d.counter = 4;
    d.comments.SetComment("left", 0);
    DialogScript script;
    CString comment;
    script.on(CSavingDefaultsDlg::IDD)
        .inspect([&](CDialog& dlg) {
            dlg.GetDlgItemText(CSavingDefaultsDlg::IDC_COMMENT1, comment);
            // Setting TAVELO_SCREENSHOT to a file path saves an image of the dialog as first
            // shown.
            if (const char* path = std::getenv("TAVELO_SCREENSHOT"))
                dlg.m_hWnd->grab().save(QString::fromUtf8(path));
        })
        .set(CSavingDefaultsDlg::IDC_NAME, "Hall")
        .set(CSavingDefaultsDlg::IDC_COUNTER, "11")
        .press(IDOK)   // 11 is past the stop value: refused, the dialog stays
        .set(CSavingDefaultsDlg::IDC_COUNTER, "9")
        .select(CSavingDefaultsDlg::IDC_FORMAT, 3)
        .set(CSavingDefaultsDlg::IDC_COMMENT2, "right")
        .press(IDOK);
    CSavingDefaultsDlg dlg(d);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(script.problems().empty());
    EXPECT_EQ(comment, "left");
    // Only one message, the refusal of 11; 9 passes because it lies within 1..10.
    EXPECT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(d.masterFileName, "Hall");
    EXPECT_EQ(d.counter, 9);
    // Format index 3 chosen in the script becomes file type 3.
    EXPECT_EQ(d.fileType, 3);
    EXPECT_EQ(d.comments.GetCommentString(1), "right");
    // Without a word-list file the words the defaults hold stay after OK.
    EXPECT_EQ(d.wordList, "LS|LR|TR");
    EXPECT_EQ(d.wordListFile, "");
}

TEST(SavingDefaultsDlg, WordListFromItsFileAndTheMorePart)
{
    QueuedPrompts prompts;
    const std::string home = meastest::Folder("savingdlg");
    setenv("TAVELO_HOME", home.c_str(), 1);
    const std::string lists = StoredPath::SetupsRoot() + "FilenameAdd/";
    std::filesystem::create_directories(lists);
    // Mixed CRLF and LF endings with an empty line between: the endings are dropped and the empty
    // line kept as an empty entry, so three words joined by "|" come back.
    meastest::WriteBytes(lists + "rooms.txt", "Hall\r\n\r\nFoyer\n");
    EXPECT_EQ(CSavingDefaultsDlg::ReadWordList("rooms.txt"), "Hall||Foyer");

    // Stored as 0 so the lower part starts hidden; pressing More must leave the same key at 1.
    ProfileStore::instance().WriteProfileInt("Tavelo", "Show more autosave settings", 0);
    CSavingDefaults d;
    d.addWord = true;
    // Index 2 picks the third word, Foyer, once the list is read from rooms.txt.
    d.addWordIndex = 2;
    DialogScript script;
    bool hiddenFirst = false, shownAfter = false;
    int words = 0;
    script.on(CSavingDefaultsDlg::IDD)
        .inspect([&](CDialog& dlg) {
            words = static_cast<CComboBox*>(dlg.GetDlgItem(CSavingDefaultsDlg::IDC_WORDS))->GetCount();
            hiddenFirst = !dlg.GetDlgItem(CSavingDefaultsDlg::IDC_TITLE)->m_hWnd->isVisibleTo(dlg.m_hWnd);
        })
        .press(CSavingDefaultsDlg::IDC_MORE)
        .inspect([&](CDialog& dlg) {
            shownAfter = dlg.GetDlgItem(CSavingDefaultsDlg::IDC_TITLE)->m_hWnd->isVisibleTo(dlg.m_hWnd);
        })
        .press(IDOK);
    CSavingDefaultsDlg dlg(d);
    // The file is named on the dialog, not on the defaults; after OK the defaults carry its words.
    dlg.wordListFile = "rooms.txt";
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // Three entries, the empty middle line counted.
    EXPECT_EQ(words, 3);
    EXPECT_TRUE(hiddenFirst);
    EXPECT_TRUE(shownAfter);
    EXPECT_EQ(d.wordList, "Hall||Foyer");
    EXPECT_EQ(d.GetAddWord(), "Foyer");
    EXPECT_EQ(ProfileStore::instance().GetProfileInt("Tavelo", "Show more autosave settings", 0), 1);
}
