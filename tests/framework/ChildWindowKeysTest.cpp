// The keys of the frame's accelerator table work in a child window, also where the toolkit's
// sub-window claims the same key for itself (its system menu's Close takes Ctrl+W): a key claimed
// twice does nothing.
#include <QAction>
#include <QMdiSubWindow>
#include <QTest>
#include <QWidget>

#include "framework/AfxFrameResources.h"
#include "framework/CMDIChildWnd.h"
#include "framework/CMDIFrameWnd.h"
#include "framework/CWinApp.h"
#include "framework/QtTestApp.h"

namespace {
namespace TAVELO_UNITY_ID {

int g_timeWindow = 0;

class KeysFrame : public CMDIFrameWnd {
public:
    void OnTimeWindow() { ++g_timeWindow; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(KeysFrame, CMDIFrameWnd)
    ON_COMMAND(300, OnTimeWindow)
END_MESSAGE_MAP()

// The keys the sub-window's own actions hold now.
QList<QKeySequence> ownKeys(QMdiSubWindow* sub)
{
    QList<QKeySequence> keys;
    for (QAction* a : sub->actions())
        keys += a->shortcuts();
    return keys;
}

bool activate(QWidget* window)
{
    window->activateWindow();
    return tavelo_test::spinUntil([window] { return QApplication::activeWindow() == window; });
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

TEST(ChildWindowKeys, TheTablesKeyRunsItsCommandInEveryChildWindowAndTheToolkitKeepsTheOthers)
{
    CWinApp app;
    AfxRegisterAccelerators(9310, {{"Ctrl+W", 300}});
    AfxRegisterAccelerators(9311, {{"F2", 300}});
    KeysFrame frame;
    ASSERT_TRUE(frame.LoadFrame(9310, "Keys"));
    frame.GetMainWindow()->show();
    std::vector<CMDIChildWnd*> children;
    for (int i = 0; i < 2; ++i) {
        auto child = std::make_unique<CMDIChildWnd>();
        auto* content = new QWidget();
        content->setFocusPolicy(Qt::ClickFocus);
        ASSERT_TRUE(child->Create(&frame, content));
        child->GetSubWindow()->show();
        children.push_back(child.get());
        frame.AdoptChild(std::move(child));
    }
    children.back()->MDIActivate();
    ASSERT_TRUE(activate(frame.GetMainWindow()));
    QMdiSubWindow* sub = children.back()->GetSubWindow();
    // As the user has it: the key pressed in the window, with the focus in the child's content.
    sub->widget()->setFocus();
    g_timeWindow = 0;
    QTest::keyClick(sub->widget(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(g_timeWindow, 1) << "Ctrl+W did not reach the frame's command";
    EXPECT_FALSE(sub->isHidden()) << "the child closed instead";
    for (CMDIChildWnd* c : children) {
        EXPECT_FALSE(ownKeys(c->GetSubWindow()).contains(QKeySequence("Ctrl+W")));
        EXPECT_TRUE(ownKeys(c->GetSubWindow()).contains(QKeySequence("Ctrl+F4"))) << "a key of no table stays the toolkit's";
    }

    // A table without the key gives it back to the windows.
    ASSERT_TRUE(frame.LoadAccelTable(9311));
    for (CMDIChildWnd* c : children)
        EXPECT_TRUE(ownKeys(c->GetSubWindow()).contains(QKeySequence("Ctrl+W")));
    QTest::keyClick(sub->widget(), Qt::Key_F2);
    EXPECT_EQ(g_timeWindow, 2);
    frame.DestroyWindow();
}
