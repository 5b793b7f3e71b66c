// The correction list of the "Imp/Freq Res" page is the correction in use: what it shows when
// the page is stored becomes the stored name; its placeholder of an empty folder names none.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/CComboBox.h"
#include "framework/QtTestApp.h"
#include "platform/PromptService.h"
#include "platform/StoredPath.h"
#include "setups/CMeasSheet.h"

namespace fs = std::filesystem;

namespace {
namespace TAVELO_UNITY_ID {

class CorrectionListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::path(TAVELO_TEST_SCRATCH) / "correction-list" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(root);
        fs::create_directories(root);
        setenv("TAVELO_HOME", (root / "home").c_str(), 1);
        StoredPath::SetSetupsRootProvider([this] { return root.string() + "/"; });
    }
    void TearDown() override { StoredPath::SetSetupsRootProvider({}); }

    void writeCorrection(const char* base)
    {
        fs::create_directories(root / "Measurement System Correction");
        for (int c = 1; c <= 2; ++c)
            std::ofstream(root / "Measurement System Correction" / (std::string(base) + "_ch" + std::to_string(c) + "_Fs48000.tvx"))
                << "x";
    }

    fs::path root;
    QueuedPrompts prompts;
};

TEST_F(CorrectionListTest, TheShownEntryIsStoredAndThePlaceholderKeepsTheName)
{
    struct Case {
        std::vector<const char*> sets;   // correction sets on disk
        const char* stored;              // the name before the sheet opens
        int pick;                        // entry chosen by the user, -1 none
        const char* shown;               // entry the list shows when it opens
        const char* after;               // the name once the page is stored
    };
    const Case cases[] = {
        {{"Room", "Hall"}, "room", -1, "room", "room"},
        {{"Room", "Hall"}, "room", 0, "room", "hall"},   // sorted: hall, room
        {{"Room"}, "HALL", -1, "room", "room"},          // a name without files: the first set
        {{}, "kept", -1, "(no files)", "kept"},
    };
    for (const Case& c : cases) {
        fs::remove_all(root / "Measurement System Correction");
        for (const char* s : c.sets)
            writeCorrection(s);
        CMeasSheet sheet;
        sheet.Values().general.measSysCompFile = c.stored;
        ASSERT_TRUE(sheet.Open());
        auto* list = static_cast<CComboBox*>(sheet.m_pageGeneral.GetDlgItem(CMeasGeneral::IDC_CORRECTION_LIST));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetLBText(list->GetCurSel()).str(), c.shown) << c.stored;
        if (c.pick >= 0) {
            list->SetCurSel(c.pick);
            sheet.m_pageGeneral.SendMessage(WM_COMMAND, MAKEWPARAM(CMeasGeneral::IDC_CORRECTION_LIST, CBN_SELCHANGE), 0);
        }
        ASSERT_TRUE(sheet.SaveSettings());
        EXPECT_EQ(sheet.Values().general.measSysCompFile.str(), c.after) << c.stored << " pick " << c.pick;
        sheet.OnClose();
    }
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
