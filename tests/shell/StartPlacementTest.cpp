// The start compares the setup it loads with the main window once the window system has placed
// it. A window manager places and frames the maximised main window when it maps it, which is
// after the program has asked for it: here a stand-in moves the window below a title bar of its
// own a moment after the window is shown on screen, at every start. (Before, the start compared
// at once, and every start without the start-up help marked a setup nobody changed.)
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>
#include <QWindow>
#include <string>

#include "setups/CStoreSetupDlg.h"
#include "ShellFixture.h"

namespace {
namespace TAVELO_UNITY_ID {

// Takes a title bar's height off the top of the main window once it is first exposed.
class TitleBarWindowManager : public QObject {
public:
    static constexpr int kTitleBar = 19;
    int placed = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QWindow*>(watched);
        if (event->type() != QEvent::Expose || !window || !window->isExposed() || window->property(kFramed).toBool())
            return false;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* main = qobject_cast<QMainWindow*>(top); main && main->windowHandle() == window) {
                window->setProperty(kFramed, true);
                // A moment later, as the window manager's answer comes back from the display.
                QTimer::singleShot(0, main, [this, main] {
                    main->setGeometry(main->geometry().adjusted(0, kTitleBar, 0, 0));
                    ++placed;
                });
            }
        return false;
    }

private:
    static constexpr const char* kFramed = "framedByTheWindowManager";
};

class StartPlacementTest : public ShellTest {};

TEST_F(StartPlacementTest, AStoredSetupIsUnmarkedAfterAStartTheWindowManagerPlaced)
{
    realDocument = true;
    TitleBarWindowManager wm;
    qApp->installEventFilter(&wm);
    ASSERT_TRUE(start());
    // The start itself waits for the window manager's placing.
    ASSERT_EQ(wm.placed, 1);
    script.on(CStoreSetupDlg::IDD).set(CStoreSetupDlg::IDC_NAME, "Mine").press(IDOK);
    prompts.queue(IDNO);   // the window's post-processing setup keeps its name
    frame()->OnStoreSetup();
    for (const CString& p : script.problems())
        ADD_FAILURE() << p.str();
    prompts.clear();
    ASSERT_EQ(frame()->GetMainWindow()->windowTitle().toStdString(), "Tavelo - Mine");

    for (int restart = 1; restart <= 2; ++restart) {
        ASSERT_TRUE(exitProgram()) << "the program did not end";
        ASSERT_TRUE(start());
        EXPECT_EQ(wm.placed, restart + 1);
        EXPECT_EQ(frame()->GetMainWindow()->windowTitle().toStdString(), "Tavelo - Mine") << "restart " << restart;
    }
    qApp->removeEventFilter(&wm);
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
