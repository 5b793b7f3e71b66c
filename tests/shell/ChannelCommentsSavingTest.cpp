// Measurement > Saving Defaults... > "Multi-channel comments...": the comments typed there (dialog
// 138) become the comments of the next run's channels and are in the records saved with them.
#include <filesystem>
#include <string>
#include <vector>

#include "LoopbackFixture.h"
#include "core/CChannelInfo.h"
#include "core/CMeasFileIO.h"
#include "core/ui/CSavingDefaultsDlg.h"
#include "engine/ui/CChannelCommentsDlg.h"

TEST_F(LoopbackShellTest, CommentsTypedInTheMultiChannelDialogReachTheSavedRecords)
{
    ASSERT_TRUE(start());
    chooseMls();
    // Set only inside the inspect callback, so it stays false if "Multi-channel comments..." never
    // opened the dialog.
    bool commentsShown = false;
    // The button is among the dialog's "More" options.
    script.on(CSavingDefaultsDlg::IDD)
        .press(CSavingDefaultsDlg::IDC_MORE)
        .press(CSavingDefaultsDlg::IDC_COMMENTS)
        .press(IDOK);
    script.on(CChannelCommentsDlg::IDD)
        .set(CChannelCommentsDlg::kEditIds[0], "left")
        .set(CChannelCommentsDlg::kEditIds[1], "right")
        .inspect([&](CDialog&) {
            commentsShown = true;
            grabScreen("multi_channel_comments.png");
        })
        .press(IDOK);
    // The answers scripted above must be in place before this call, because the saving-defaults
    // dialog and the comments dialog it chains to both open and close inside it.
    ASSERT_TRUE(frame()->ExecuteCommand(32789));
    EXPECT_TRUE(commentsShown) << "\"Multi-channel comments...\" opened no dialog";
    for (const auto& p : script.problems())
        ADD_FAILURE() << p.str();

    // The run comes after the dialogs so that the comments are already set when its channels are
    // made.
    ASSERT_TRUE(measure()) << CMeasurementEngine::Instance().abortText.str();
    CMeasurement* m = document()->GetCurrentMeasurement();
    ASSERT_EQ(m->GetChannelCount(), 2);
    const std::filesystem::path dir = std::filesystem::path(AppFolders::dataDir()) / "comments";
    std::filesystem::create_directories(dir);
    // The save goes into its own folder under the data directory, which is created first.
    ASSERT_TRUE(document()->SaveActiveMeasurementTo((dir / "room.tvx").string().c_str()));
    const char* const expected[] = {"left", "right"};
    for (int c = 0; c < 2; ++c) {
        SCOPED_TRACE(c);
        // First the comment held in memory for the channel.
        EXPECT_EQ(std::string(m->GetChannelInfo(c).GetComment().c_str()), expected[c]);
        std::vector<float> data;
        CChannelInfo record;
        CString comment;
        // Then the record read back from the channel's own file, so a comment kept only in memory
        // fails here.
        ASSERT_TRUE(CMeasFileIO::Instance().ReadFile(m->GetFile(c).GetPath(), data, 0, record, comment))
            << m->GetFile(c).GetPath().str();
        EXPECT_EQ(std::string(record.GetComment().c_str()), expected[c]);
    }
}
