// The measurement save dialogs, with a stand-in for the file-name manager.
#include <gtest/gtest.h>

#include <filesystem>

#include "FakeSaveManager.h"
#include "core/ui/CSaveCurrent1CHDlg.h"
#include "core/ui/CSaveCurrent2CHDlg.h"
#include "core/ui/CSaveMultiChannelMeasurementDlg.h"
#include "framework/DialogScript.h"
#include "framework/QtTestApp.h"

// Runs the three measurement save dialogs with a FakeSaveManager that records what they hand back
// and supplies preset comments and names. Each test builds a dialog, presets it through Setup (the
// multi-channel one takes the manager in its constructor), and queues a DialogScript of control
// edits and presses plus QueuedPrompts answers for message boxes and the inner file prompt, all
// before DoModal. Afterwards it checks dialog members, manager fields and the prompts that were
// asked. The tests also cover which file-type filter the preset name selects and which
// OPENFILENAME flags a save needs.
TEST(SaveDialogs, ThePresetFilterFollowsTheExtension)
{
    struct Case {
        const char* name;
        int filterIndex;   // 0: the dialog's first
    };
    // Known extensions map to 1..4 in the order tvx, tvt, wav, tim; txt, a name without extension
    // and the upper-case WAV all give 0, so the extension match is case-sensitive.
    const Case cases[] = {{"m.tvx", 1}, {"m.tvt", 2}, {"m.wav", 3}, {"m.tim", 4}, {"m.txt", 0}, {"m", 0}, {"m.WAV", 0}};
    for (const Case& c : cases) {
        CSaveCurrent1CHDlg dlg;
        // Setup gets a null manager here, so choosing the filter works without one.
        dlg.Setup("/data", c.name, nullptr);
        EXPECT_EQ(dlg.m_ofn.nFilterIndex, c.filterIndex) << c.name;
    }
}

TEST(SaveDialogs, ASaveDialogDoesNotAskForAnExistingFile)
{
    FakeSaveManager manager;
    CSaveCurrent1CHDlg one;
    one.Setup("/data", "/data/m/take.wav", &manager);
    CSaveCurrent2CHDlg two;
    two.Setup("/data", "a.tvx", "b.tvx", &manager);
    // Both dialogs are viewed through CFileDialog so the same flag checks run on each; the casts
    // give the braced list a single element type.
    for (const CFileDialog* d : {static_cast<CFileDialog*>(&one), static_cast<CFileDialog*>(&two)}) {
        EXPECT_EQ(d->m_ofn.Flags & OFN_FILEMUSTEXIST, 0u) << "a new file name must be accepted";
        // Masking with wanted checks that each of the four flags is set while allowing any others.
        const unsigned wanted = OFN_EXPLORER | OFN_ENABLETEMPLATE | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
        EXPECT_EQ(d->m_ofn.Flags & wanted, wanted);
        EXPECT_FALSE(d->m_bOpenFileDialog);
    }
}

TEST(SaveDialogs, OneChannelDialogPresetsAndFollowsItsEdits)
{
    FakeSaveManager manager;
    QueuedPrompts prompts;
    DialogScript script;
    CSaveCurrent1CHDlg dlg;
    // Setup splits the full path: the title quotes it whole, the file box gets only the name, the
    // default extension is taken from it, and the initial folder is the first argument.
    dlg.Setup("/data/m", "/data/m/take.wav", &manager);
    EXPECT_EQ(dlg.m_ofn.lpstrTitle, "Save measurement /data/m/take.wav As");
    EXPECT_EQ(dlg.m_ofn.lpstrFile, "take.wav");
    EXPECT_EQ(dlg.m_ofn.lpstrDefExt, "wav");
    EXPECT_EQ(dlg.m_ofn.lpstrInitialDir, "/data/m");
    CString shownComment;
    // The script reads the comment shown on opening, edits comment and title, then presses 1344;
    // that press must count once in defaultsShown and raise exactly one message, answered by the
    // first queued IDOK.
    script.on(CSaveCurrent1CHDlg::IDD)
        .inspect([&](CDialog& d) { d.GetDlgItemText(CSaveCurrent1CHDlg::IDC_COMMENT, shownComment); })
        .set(CSaveCurrent1CHDlg::IDC_COMMENT, "new comment")
        .set(CSaveCurrent1CHDlg::IDC_TITLE, "new title")
        .press(1344);   // &Defaults...
    prompts.queue(IDOK);
    // The file prompt closes with take2.wav on filter 3; the queued answers are used in order, the
    // message answer first.
    prompts.queueFile({IDOK, {"/data/m/take2.wav"}, 3});
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(shownComment, "left ear");
    // Typed values survive the closing of the inner file prompt and are kept after OK.
    EXPECT_EQ(dlg.m_strComment, "new comment");
    EXPECT_EQ(dlg.m_strTitle, "new title");
    EXPECT_EQ(dlg.GetPathName(), "/data/m/take2.wav");
    EXPECT_EQ(manager.defaultsShown, 1);
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text.Left(40), "Changes to the default settings will not");
    ASSERT_EQ(prompts.askedFiles().size(), 1u);
    // Filter 3 is the index Setup picks for a .wav name, so the preset reached the file prompt.
    EXPECT_EQ(prompts.askedFiles()[0].filterIndex, 3);
    EXPECT_TRUE(script.problems().empty());
}

TEST(SaveDialogs, TwoChannelDialogPutsABareSecondNameBesideTheFirst)
{
    struct Case {
        const char* typed;
        const char* expected;
    };
    // A second name without folder goes into the folder of the first file chosen (/data/m from
    // left.wav below) and takes its type; a typed .tvx is replaced, but the .2 in take.2 stays
    // part of the name, giving take.2.wav.
    const Case cases[] = {
        {"right", "/data/m/right.wav"},
        {"right.tvx", "/data/m/right.wav"},   // the second file takes the first file's type
        {"/other/right", "/other/right.wav"},
        {"take.2", "/data/m/take.2.wav"},
    };
    for (const Case& c : cases) {
        FakeSaveManager manager;
        QueuedPrompts prompts;
        DialogScript script;
        CSaveCurrent2CHDlg dlg;
        dlg.Setup("/data/m", "/data/m/a.tvx", "/data/m/b.tvx", &manager);
        CString shown2;
        script.on(CSaveCurrent2CHDlg::IDD)
            .inspect([&](CDialog& d) { d.GetDlgItemText(CSaveCurrent2CHDlg::IDC_FILE2, shown2); })
            .set(CSaveCurrent2CHDlg::IDC_FILE2, c.typed);
        // Each run answers the file prompt with left.wav, so every expected second path uses
        // /data/m and .wav.
        prompts.queueFile({IDOK, {"/data/m/left.wav"}, 3});
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(shown2, "b.tvx") << "in the first file's folder: shown by name";
        EXPECT_EQ(dlg.GetSecondFilePath(), c.expected) << c.typed;
        ASSERT_EQ(prompts.askedFiles().size(), 1u);
        EXPECT_EQ(prompts.askedFiles()[0].fileNameLabel, "File ch.1:");
        EXPECT_EQ(prompts.askedFiles()[0].title, "Save Active Measurement As");
        // The second comment is filled though the script never touches it.
        EXPECT_EQ(dlg.m_strComment2, "right ear");
    }
    FakeSaveManager manager;
    CSaveCurrent2CHDlg preset;
    preset.Setup("/data/m", "/data/m/a.tvx", "/data/m/b.tvx", &manager);
    QueuedPrompts prompts;
    DialogScript script;
    script.on(CSaveCurrent2CHDlg::IDD);
    // With the first file kept as a.tvx on filter 1, the preset b.tvx already has the right type
    // and is only placed in /data/m.
    prompts.queueFile({IDOK, {"/data/m/a.tvx"}, 1});
    ASSERT_EQ(preset.DoModal(), IDOK);
    EXPECT_EQ(preset.GetSecondFilePath(), "/data/m/b.tvx") << "the preset name keeps a single extension";
}

TEST(SaveDialogs, MultiChannelDialogRefusesABadFolderAndAnEmptyName)
{
    // A folder that really exists is needed, since the dialog refuses a folder it cannot find, as
    // the first OK below shows.
    const std::string folder = std::string(TAVELO_TEST_SCRATCH) + "/multi";
    std::filesystem::create_directories(folder);
    FakeSaveManager manager;
    QueuedPrompts prompts;
    DialogScript script;
    bool counterEnabledBefore = true, counterEnabledAfter = false;
    // The first OK is refused for the missing folder and the second for the empty master name,
    // each with one message and the dialog staying open; the third OK, after name, numbering,
    // counter and format are set, closes it.
    script.on(CSaveMultiChannelMeasurementDlg::IDD)
        .inspect([&](CDialog& d) { counterEnabledBefore = d.GetDlgItem(CSaveMultiChannelMeasurementDlg::IDC_COUNTER)->IsWindowEnabled(); })
        .set(CSaveMultiChannelMeasurementDlg::IDC_FOLDER, "/no/such/folder")
        .press(IDOK)
        .set(CSaveMultiChannelMeasurementDlg::IDC_FOLDER, folder.c_str())
        .set(CSaveMultiChannelMeasurementDlg::IDC_MASTER_NAME, "")
        .press(IDOK)
        .set(CSaveMultiChannelMeasurementDlg::IDC_MASTER_NAME, "Stage")
        .check(CSaveMultiChannelMeasurementDlg::IDC_AUTO_NUMBERING)
        .inspect([&](CDialog& d) { counterEnabledAfter = d.GetDlgItem(CSaveMultiChannelMeasurementDlg::IDC_COUNTER)->IsWindowEnabled(); })
        .set(CSaveMultiChannelMeasurementDlg::IDC_COUNTER, "12")
        .select(CSaveMultiChannelMeasurementDlg::IDC_FORMAT, 0)
        .press(IDOK);
    CSaveMultiChannelMeasurementDlg dlg(&manager);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(script.problems().empty());
    ASSERT_EQ(prompts.asked().size(), 2u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text, "The folder '/no/such/folder' is not valid.\nPlease select a valid folder");
    EXPECT_EQ(prompts.asked()[1].text, "Please enter a filename");
    EXPECT_FALSE(counterEnabledBefore) << "the counter is edited only with automatic numbering";
    EXPECT_TRUE(counterEnabledAfter);
    // The chosen folder gains a trailing separator, while the manager receives the folder without
    // it.
    EXPECT_EQ(dlg.m_strChosenFolder, CString(folder + "/")) << "a folder typed without separator gets one";
    EXPECT_EQ(manager.folder, CString(folder));
    EXPECT_EQ(manager.masterName, "Stage");
    // Format index 0 selected in the script becomes file type 0.
    EXPECT_EQ(manager.fileType, 0);
    EXPECT_EQ(manager.counter, 12);
    EXPECT_TRUE(manager.autoNumbering);
}

TEST(SaveDialogs, MultiChannelCancelLeavesTheManagerAlone)
{
    FakeSaveManager manager;
    DialogScript script;
    CString shownFormat;
    // The script renames the master, presses 1021 and cancels; the manager must keep its own name
    // and count exactly one commentsShown.
    script.on(CSaveMultiChannelMeasurementDlg::IDD)
        .inspect([&](CDialog& d) { shownFormat = d.GetDlgItem(CSaveMultiChannelMeasurementDlg::IDC_FORMAT)->GetWindowText(); })
        .set(CSaveMultiChannelMeasurementDlg::IDC_MASTER_NAME, "Other")
        .press(1021)
        .press(IDCANCEL);
    CSaveMultiChannelMeasurementDlg dlg(&manager);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(shownFormat, "16-bit WAV Files (*.wav)");
    // "Room" is the manager's own master name; the typed "Other" is dropped on cancel.
    EXPECT_EQ(manager.masterName, "Room");
    EXPECT_EQ(manager.commentsShown, 1);
}
