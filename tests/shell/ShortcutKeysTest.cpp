// The eight keys that load the setups assigned in Setup > Shortcuts...: F9 to F12 and the same
// with Alt, in the order the dialog lists them and the profile stores them. No menu item shows one
// of them, so no menu names a key that does something else.
#include <QKeySequence>
#include <QLabel>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "LoopbackFixture.h"
#include "engine/ui/CLevelCalibrationDlg.h"
#include "framework/AfxFrameResources.h"
#include "setups/CSetupShortcutsDlg.h"

namespace {
namespace TAVELO_UNITY_ID {

namespace fs = std::filesystem;

class ShortcutKeysTest : public LoopbackShellTest {};

// Every key the menus show beside an item: the main window's without and with plot windows, and
// the reduced menu's.
std::vector<std::pair<QKeySequence, unsigned>> keysShownInMenus()
{
    std::vector<std::pair<QKeySequence, unsigned>> shown;
    std::function<void(const std::vector<MenuItemDef>&)> walk = [&](const std::vector<MenuItemDef>& items) {
        for (const MenuItemDef& item : items) {
            if (item.IsPopup()) {
                walk(item.items);
                continue;
            }
            const int tab = item.text.Find('\t');
            if (item.IsSeparator() || tab < 0)
                continue;
            const QKeySequence key(QString::fromUtf8(item.text.Mid(tab + 1).c_str()).remove(' ').replace("Arrow", ""));
            if (!key.isEmpty())
                shown.emplace_back(key, item.id);
        }
    };
    for (int menu : {128, 129, 354})
        walk(*AfxFindMenu(menu));
    return shown;
}

// The texts of every menu item of a command, in all three menus.
std::vector<std::string> menuTexts(unsigned id)
{
    std::vector<std::string> texts;
    std::function<void(const std::vector<MenuItemDef>&)> walk = [&](const std::vector<MenuItemDef>& items) {
        for (const MenuItemDef& item : items) {
            if (item.IsPopup())
                walk(item.items);
            else if (!item.IsSeparator() && item.id == id)
                texts.push_back(item.text.str());
        }
    };
    for (int menu : {128, 129, 354})
        walk(*AfxFindMenu(menu));
    return texts;
}

// The keys in the order of the shortcuts (the profile's Setup_key_0 to Setup_key_7).
const char* const kKeys[CSetupShortcutsDlg::kKeys] = {"F9",     "F10",     "F11",     "F12",
                                                      "Alt+F9", "Alt+F10", "Alt+F11", "Alt+F12"};

const char* const kAssignQuestion =
    "This shortcut key does not have a setup assigned to it. Do you wish to assign a setup?";

// F9 with no setup assigned asks whether to assign one: No does nothing more, Yes opens the
// shortcuts dialog. It opened the hardware calibration instead, whose menu item showed F9; that
// item keeps its text without a key, and no menu shows F9.
TEST_F(ShortcutKeysTest, F9WithNoSetupAssignedAsksTheAssignQuestionAndNoMenuShowsIt)
{
    ASSERT_TRUE(start());
    for (const auto& [key, id] : keysShownInMenus())
        EXPECT_NE(key, QKeySequence(Qt::Key_F9)) << "command " << id << " shows F9";
    const std::vector<std::string> calibration = menuTexts(32882);
    ASSERT_FALSE(calibration.empty());
    for (const std::string& text : calibration)
        EXPECT_EQ(text, "&Hardware Calibration...");

    prompts.queue(IDNO);
    ASSERT_TRUE(frame()->TranslateAccelerator("F9"));
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text, kAssignQuestion);
    EXPECT_EQ(script.opened(CLevelCalibrationDlg::IDD), 0);
    EXPECT_EQ(script.opened(CSetupShortcutsDlg::IDD), 0);

    prompts.queue(IDYES);
    script.on(CSetupShortcutsDlg::IDD).press(IDCANCEL);
    ASSERT_TRUE(frame()->TranslateAccelerator("F9"));
    EXPECT_EQ(prompts.asked().size(), 2u) << prompts.askedTexts();
    EXPECT_EQ(script.opened(CSetupShortcutsDlg::IDD), 1);

    // The calibration is still reached through its menu item.
    script.on(CLevelCalibrationDlg::IDD).press(IDCANCEL);
    ASSERT_TRUE(frame()->ExecuteCommand(32882));
    EXPECT_EQ(script.opened(CLevelCalibrationDlg::IDD), 1);
    EXPECT_TRUE(script.problems().empty()) << (script.problems().empty() ? "" : script.problems()[0].str());
}

// The eight keys Setup > Shortcuts... lists, in its order: F9 to F12, then Alt+F9 to Alt+F12.
// None is shown by a menu item, and each loads the setup assigned to it there; a key without a
// setup asks for one. The first row read SHIFT+F9.
TEST_F(ShortcutKeysTest, EachKeyTheShortcutsDialogListsLoadsItsSetupAndNoMenuItemShowsIt)
{
    ASSERT_TRUE(start());
    const fs::path folder = fs::path(AppFolders::dataDir()) / "SetupsMeasurement";
    for (int k = 0; k < CSetupShortcutsDlg::kKeys; ++k)
        fs::copy_file(folder / "Sound Cards_Default.tvm", folder / ("Key " + std::to_string(k) + ".tvm"));

    // The keys as the dialog names them, a setup chosen for each (the list is sorted, with
    // "<none assigned>" first: "Key k" is entry k + 1).
    std::vector<std::string> keys;
    auto& steps = script.on(CSetupShortcutsDlg::IDD).inspect([&](CDialog& d) {
        for (const QLabel* label : d.m_hWnd->findChildren<QLabel*>()) {
            const QKeySequence key(label->text());
            if (key.count() == 1 && key[0].key() >= Qt::Key_F1 && key[0].key() <= Qt::Key_F35)
                keys.push_back(label->text().toStdString());
        }
    });
    for (int k = 0; k < CSetupShortcutsDlg::kKeys; ++k)
        steps.select(CSetupShortcutsDlg::kComboIds[k], k + 1);
    steps.press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(33064));
    ASSERT_EQ(keys.size(), static_cast<size_t>(CSetupShortcutsDlg::kKeys));
    EXPECT_TRUE(script.problems().empty()) << (script.problems().empty() ? "" : script.problems()[0].str());

    const auto shown = keysShownInMenus();
    for (int k = 0; k < CSetupShortcutsDlg::kKeys; ++k) {
        SCOPED_TRACE(keys[k]);
        const QKeySequence key(QString::fromStdString(keys[k]));
        EXPECT_EQ(key, QKeySequence(QString::fromUtf8(kKeys[k])));
        for (const auto& [menuKey, id] : shown)
            EXPECT_NE(menuKey, key) << "a menu item (command " << id << ") shows the key";
        ASSERT_TRUE(frame()->TranslateAccelerator(key.toString().toUtf8().constData()));
        EXPECT_EQ(frame()->GetMeasSetupName(), CString(("Key " + std::to_string(k)).c_str()));
        EXPECT_EQ(ProfileStore::instance().GetProfileString("Tavelo", ("Setup_key_" + std::to_string(k)).c_str()),
                  CString(("Key " + std::to_string(k)).c_str()));
    }
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();

    // Assignments cleared: the first key asks for a setup.
    script.on(CSetupShortcutsDlg::IDD).select(CSetupShortcutsDlg::kComboIds[0], 0).press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(33064));
    prompts.queue(IDNO);
    ASSERT_TRUE(frame()->TranslateAccelerator(QKeySequence(QString::fromStdString(keys[0])).toString().toUtf8().constData()));
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text, kAssignQuestion);
}

// Assignments stored in the profile before (Setup_key_0 to Setup_key_7) are read at start and
// answer to their keys as the table gives them: Setup_key_0 to F9, which loaded it under
// Shift+F9 until now, and Setup_key_4 to Alt+F9.
TEST_F(ShortcutKeysTest, StoredAssignmentsAnswerToTheirKeys)
{
    for (int k = 0; k < CSetupShortcutsDlg::kKeys; ++k)
        ProfileStore::instance().WriteProfileString("Tavelo", ("Setup_key_" + std::to_string(k)).c_str(),
                                                    ("Stored " + std::to_string(k)).c_str());
    ASSERT_TRUE(start());
    const fs::path folder = fs::path(AppFolders::dataDir()) / "SetupsMeasurement";
    for (int k = 0; k < CSetupShortcutsDlg::kKeys; ++k)
        fs::copy_file(folder / "Sound Cards_Default.tvm", folder / ("Stored " + std::to_string(k) + ".tvm"));
    // Backwards, so that each key is seen to load its own setup and not the next one's.
    for (int k = CSetupShortcutsDlg::kKeys - 1; k >= 0; --k) {
        SCOPED_TRACE(kKeys[k]);
        ASSERT_TRUE(frame()->TranslateAccelerator(kKeys[k]));
        EXPECT_EQ(frame()->GetMeasSetupName(), CString(("Stored " + std::to_string(k)).c_str()));
    }
    // Shift+F9 is no shortcut any more.
    EXPECT_FALSE(frame()->TranslateAccelerator("Shift+F9"));
    EXPECT_EQ(frame()->GetMeasSetupName(), CString("Stored 0"));
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
