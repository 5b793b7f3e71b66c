// The comments dialog: OK stores the edits, Cancel keeps the comments, one dialog at a time.
#include <gtest/gtest.h>

#include "core/CChannelComments.h"
#include "engine/ui/CChannelCommentsDlg.h"
#include "framework/CDialog.h"
#include "framework/DialogScript.h"
#include "framework/QtTestApp.h"
#include "platform/PromptService.h"

TEST(ChannelCommentsDlg, OkStoresCancelKeepsAndOneDialogAtATime)
{
    CChannelCommentsDlg::Install();
    QueuedPrompts prompts;
    CChannelComments comments;
    comments.SetComment("front", 0);

    DialogScript script;
    // second starts true, so the later check proves that the nested ShowDialog call really ran
    // while the first dialog was open and returned false.
    bool second = true;
    script.on(CChannelCommentsDlg::IDD)
        .inspect([&](CDialog& dlg) {
            CString text;
            // Control 215 must show comment 0, which was set to "front" before the dialog opened.
            dlg.GetDlgItemText(215, text);
            EXPECT_EQ(text.str(), "front");
            second = comments.ShowDialog(nullptr);
        })
        .set(240, "rear left")
        .press(IDOK);
    // After OK, ShowDialog returns true, and the text typed into control 240 is read back as
    // comment 2.
    ASSERT_TRUE(comments.ShowDialog(nullptr));
    EXPECT_FALSE(second);
    EXPECT_EQ(std::string(comments.GetComment(2)), "rear left");
    EXPECT_EQ(std::string(comments.GetComment(0)), "front");

    // The Cancel round types into two controls. Comment 2 keeping "rear left" and comment 23
    // staying empty show that nothing from this round is stored, even though ShowDialog still
    // returns true.
    script.on(CChannelCommentsDlg::IDD).set(240, "changed").set(275, "last").press(IDCANCEL);
    ASSERT_TRUE(comments.ShowDialog(nullptr));
    EXPECT_EQ(std::string(comments.GetComment(2)), "rear left");
    EXPECT_EQ(std::string(comments.GetComment(23)), "");
    EXPECT_TRUE(script.problems().empty());
}
