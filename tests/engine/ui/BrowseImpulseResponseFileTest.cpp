// The "..." file chooser: what it asks with the default filter and title, and the edit it fills.
#include <gtest/gtest.h>

#include "engine/ui/CMeasurementDialog.h"
#include "framework/QtTestApp.h"
#include "platform/PromptService.h"

// Only one answer is queued, so the first browse click gets OK with one path and the second click
// runs with nothing left in the queue, which the test treats as a Cancel.
TEST(BrowseImpulseResponseFile, DefaultFilterAndTheChosenPath)
{
    QueuedPrompts prompts;
    CMeasurementDialog dialog;
    ASSERT_TRUE(dialog.CreateHidden());
    // The edit is preset so the test can check that the chooser starts from the edit's current
    // text as its file name.
    dialog.SetDlgItemText(CMeasurementDialog::IDC_FILE1, "hall/ir.wav");
    FileDialogAnswer answer;
    answer.result = IDOK;
    answer.paths = {"/data/room.tvx"};
    prompts.queueFile(answer);
    dialog.SendMessage(WM_COMMAND, CMeasurementDialog::IDC_BROWSE1, 0);
    // Exactly one file request must have been recorded for the first click.
    ASSERT_EQ(prompts.askedFiles().size(), 1u);
    const FileDialogRequest& r = prompts.askedFiles()[0];
    EXPECT_TRUE(r.open);
    EXPECT_EQ(r.title.str(), "Tavelo Impulse Response");
    EXPECT_EQ(r.fileName.str(), "hall/ir.wav");
    EXPECT_EQ(r.defaultExt.str(), "wav");
    // rfind with position 0 only checks that the filter starts with the combined entry; the
    // entries after it are not checked.
    EXPECT_EQ(r.filter.str().rfind("All supported files(*.tvx,*.tvt,*.wav,*.tim)|*.tvx;*.tvt;*.wav;*.tim|", 0), 0u);
    CString text;
    dialog.GetDlgItemText(CMeasurementDialog::IDC_FILE1, text);
    EXPECT_EQ(text.str(), "/data/room.tvx");

    // Cancel changes nothing.
    dialog.SendMessage(WM_COMMAND, CMeasurementDialog::IDC_BROWSE1, 0);
    // Reading the edit again after the second click shows that the first pick is still there.
    dialog.GetDlgItemText(CMeasurementDialog::IDC_FILE1, text);
    EXPECT_EQ(text.str(), "/data/room.tvx");
    dialog.DestroyWindow();
}
