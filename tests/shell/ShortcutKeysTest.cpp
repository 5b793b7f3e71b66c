// One key, one meaning: a key shown beside a menu item runs that item (F9 the hardware
// calibration), and the keys that load the setups assigned in Setup > Shortcuts... are keys no
// menu item shows.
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

// F9, shown beside Measurement > Hardware Calibration..., opens the calibration; it asked to
// assign a setup to the key instead.
TEST_F(ShortcutKeysTest, F9RunsTheHardwareCalibrationItsMenuItemShows)
{
    ASSERT_TRUE(start());
    bool shownForCalibration = false;
    for (const auto& [key, id] : keysShownInMenus())
        if (key == QKeySequence(Qt::Key_F9))
            shownForCalibration = id == 32882;
    EXPECT_TRUE(shownForCalibration);
    script.on(CLevelCalibrationDlg::IDD).press(IDCANCEL);
    ASSERT_TRUE(frame()->TranslateAccelerator("F9"));
    EXPECT_EQ(script.opened(CLevelCalibrationDlg::IDD), 1);
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
    EXPECT_TRUE(script.problems().empty()) << (script.problems().empty() ? "" : script.problems()[0].str());
}

// The eight keys Setup > Shortcuts... lists: none is shown by a menu item, and each loads the
// setup assigned to it there; a key without a setup asks for one.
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
        for (const auto& [menuKey, id] : shown)
            EXPECT_NE(menuKey, key) << "a menu item (command " << id << ") shows the key";
        ASSERT_TRUE(frame()->TranslateAccelerator(key.toString().toUtf8().constData()));
        EXPECT_EQ(frame()->GetMeasSetupName(), CString(("Key " + std::to_string(k)).c_str()));
    }
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();

    // Assignments cleared: the first key asks for a setup.
    script.on(CSetupShortcutsDlg::IDD).select(CSetupShortcutsDlg::kComboIds[0], 0).press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(33064));
    prompts.queue(IDNO);
    ASSERT_TRUE(frame()->TranslateAccelerator(QKeySequence(QString::fromStdString(keys[0])).toString().toUtf8().constData()));
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text,
              "This shortcut key does not have a setup assigned to it. Do you wish to assign a setup?");
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
