// The words Measurement > Saving Defaults (Ctrl+D) adds to file names: the dialog lists the
// words the program holds, the built-in ones or those of the list file a loaded setup names, and
// OK keeps them and the file, which the next stored setup names again.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "core/CSavingDefaults.h"
#include "core/ui/CSavingDefaultsDlg.h"
#include "framework/CComboBox.h"

namespace fs = std::filesystem;

TEST_F(ShellTest, SavingDefaultsKeepTheWordsAddedToFileNames)
{
    ASSERT_TRUE(start());
    const fs::path lists = fs::path(app->GetSetupsFolder().str()) / "FilenameAdd";
    fs::create_directories(lists);
    std::ofstream(lists / "rooms.txt", std::ios::binary) << "Hall\nFoyer\nStage\n";
    CSavingDefaults& saving = *frame()->GetSavingDefaults();

    struct Case {
        const char* setup;   // loaded first, naming the list file; null: the program as it starts
        const char* file;
        std::vector<std::string> words;
        const char* list;
    };
    const Case cases[] = {
        {nullptr, "", {"LS", "LR", "TR"}, "LS|LR|TR"},
        {"Rooms", "rooms.txt", {"Hall", "Foyer", "Stage"}, "Hall|Foyer|Stage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        if (c.setup) {
            std::ostringstream os;
            ASSERT_TRUE(frame()->WriteMeasSetupTo(os));
            std::string text = os.str();
            const std::string head = "[SaveMeasDefault_AddFilenamesFile]\t";
            const size_t at = text.find(head);
            ASSERT_NE(at, std::string::npos);
            text.insert(at + head.size(), c.file);
            const fs::path path = frame()->GetMeasSetupPath(c.setup).str();
            fs::create_directories(path.parent_path());
            std::ofstream(path, std::ios::binary) << text;
            frame()->LoadMeasSetupByName(c.setup, false, false);
            EXPECT_EQ(saving.wordList.str(), c.list) << "names take the words of the setup's list";
        }
        saving.addWord = true;
        saving.addWordIndex = 1;
        std::vector<std::string> shown;
        script.on(CSavingDefaultsDlg::IDD)
            .inspect([&](CDialog& d) {
                auto* combo = static_cast<CComboBox*>(d.GetDlgItem(CSavingDefaultsDlg::IDC_WORDS));
                for (int i = 0; i < combo->GetCount(); ++i)
                    shown.push_back(combo->GetLBText(i).str());
            })
            .press(IDOK);
        ASSERT_TRUE(frame()->TranslateAccelerator("Ctrl+D"));
        for (const auto& p : script.problems())
            ADD_FAILURE() << p.str();
        EXPECT_EQ(shown, c.words) << "\"&Add:\" lists the words";
        EXPECT_EQ(saving.wordList.str(), c.list) << "OK kept the words";
        EXPECT_EQ(saving.wordListFile.str(), c.file);
        EXPECT_EQ(saving.GetAddWord().str(), c.words[1]);
        std::ostringstream stored;
        ASSERT_TRUE(frame()->WriteMeasSetupTo(stored));
        EXPECT_NE(stored.str().find("\n[SaveMeasDefault_AddFilenamesFile]\t" + std::string(c.file) + "\n"), std::string::npos);
    }
}
