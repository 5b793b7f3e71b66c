// File > Convert Measurement(s)... through the program's menu: a measurement of a loopback run
// saved as a binary file and a file of a foreign format, converted into a text measurement; the
// log window's lines as the user reads them, the error line last.
#include <filesystem>
#include <fstream>

#include "LoopbackFixture.h"
#include "core/ui/CMeasurementConversion.h"
#include "shell/CLogWindowDlg.h"

TEST_F(LoopbackShellTest, ConversionLogsEachFileAndEndsWithTheErrorLine)
{
    ASSERT_TRUE(start());
    chooseMls();
    ASSERT_TRUE(measure()) << CMeasurementEngine::Instance().abortText.str();
    const std::filesystem::path dir = std::filesystem::path(AppFolders::dataDir()) / "convert";
    std::filesystem::create_directories(dir / "out");
    const CString tvx((dir / "room.tvx").string().c_str());
    ASSERT_TRUE(document()->SaveActiveMeasurementTo(tvx));
    std::ofstream(dir / "other.sdf") << "not a measurement";

    prompts.clear();
    prompts.queueFile({IDOK, {tvx, CString((dir / "other.sdf").string().c_str())}, 1});
    prompts.queueFile({IDCANCEL, {}, 1});   // the dialog comes back after the batch
    script.on(CMeasurementConversion::IDD)
        .select(CMeasurementConversion::IDC_TARGET_TYPE, 1)
        .set(CMeasurementConversion::IDC_TARGET_PATH, (dir / "out").string().c_str());
    frame()->UpdateAllCommandUI();
    ASSERT_TRUE(frame()->ExecuteCommand(32782));

    const std::vector<CString> expected = {
        "Starting Conversion...",
        "Converting 'room.tvx'...",
        "Error: 'other.sdf' is not a recognized Tavelo file!",
        "Error: some errors occured during the conversion process!",
    };
    EXPECT_EQ(frame()->m_wndLog.GetLines(), expected);
    EXPECT_FALSE(frame()->m_wndLog.IsClosed());
    EXPECT_EQ(frame()->m_wndLog.GetWindowText().str(), "Format Conversion");
    EXPECT_EQ(frame()->m_wndLog.m_strHeading.str(), "Conversion Progress");
    EXPECT_EQ(prompts.askedFiles().size(), 2u);
    bool converted = false;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "out"))
        converted = converted || entry.path().stem() == "room";
    EXPECT_TRUE(converted) << "the measurement was written into the target folder";
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
}
