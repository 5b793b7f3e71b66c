// Ctrl+O runs the Open that the File menu in front of the user shows next to it: the program's
// open dialog while no plot window is open, the plot window's Open with one; and a key works
// again after its table was swapped twice.
#include "framework/AfxFrameResources.h"
#include "framework/CMDIChildWnd.h"
#include "ShellFixture.h"

namespace {

// The command of the item whose text names the key in the File menu of menu `menuId`.
unsigned fileMenuItemWithKey(int menuId, const char* key)
{
    const std::vector<MenuItemDef>* menu = AfxFindMenu(menuId);
    if (!menu)
        return 0;
    for (const MenuItemDef& popup : *menu)
        if (popup.IsPopup() && popup.text == "&File")
            for (const MenuItemDef& item : popup.items)
                if (item.text.Find(CString("\t") + key) >= 0)
                    return item.id;
    return 0;
}

unsigned keyCommand(CMainFrame& frame, const char* key)
{
    for (const auto& [k, id] : frame.GetAccelerators())
        if (k == key)
            return id;
    return 0;
}

}  // namespace

TEST_F(ShellTest, CtrlORunsTheOpenThatTheFileMenuShows)
{
    ASSERT_TRUE(start());
    ASSERT_FALSE(app->GetMainDocumentFrames().empty());
    EXPECT_EQ(keyCommand(*frame(), "Ctrl+O"), fileMenuItemWithKey(frame()->GetMenuResource(), "Ctrl+O"));

    // Every plot window closed: the frame's own menu and keys.
    for (CMDIChildWnd* child : app->GetMainDocumentFrames())
        child->DestroyWindow();
    tavelo_test::handlePosted();
    ASSERT_TRUE(app->GetMainDocumentFrames().empty());
    ASSERT_EQ(frame()->GetMenuResource(), 128);
    const unsigned open = fileMenuItemWithKey(128, "Ctrl+O");
    ASSERT_NE(open, 0u);
    EXPECT_EQ(keyCommand(*frame(), "Ctrl+O"), open);
    FileDialogAnswer cancel;
    cancel.result = IDCANCEL;
    prompts.queueFile(cancel);
    EXPECT_TRUE(frame()->TranslateAccelerator("Ctrl+O"));
    EXPECT_EQ(prompts.askedFiles().size(), 1u) << "Ctrl+O opened no file dialog without a window";

    // A window again: its menu and its keys; the other keys are still there.
    ASSERT_TRUE(frame()->ExecuteCommand(57600));
    tavelo_test::handlePosted();
    ASSERT_EQ(frame()->GetMenuResource(), 129);
    EXPECT_EQ(keyCommand(*frame(), "Ctrl+O"), fileMenuItemWithKey(129, "Ctrl+O"));
    EXPECT_EQ(keyCommand(*frame(), "F2"), 32791u);
}
