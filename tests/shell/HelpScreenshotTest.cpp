// With TAVELO_SCREENSHOT_DIR set (tools/screenshot_help_progress.sh, under Xvfb): pictures of the
// About box, the start-up help and the help window as the Help menu opens them, of the overload
// warning, and of the progress window over the main window part-way through a computation.
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QScreen>
#include <QTextBrowser>

#include "ShellFixture.h"
#include "core/ui/ShowHelpTopic.h"
#include "framework/CWarningDlg.h"
#include "shell/CProgressDlg.h"
#include "shell/CStartupHelpDlg.h"
#include "shell/CTaveloAboutDlg.h"

namespace {

// Grabs the whole primary screen (window 0) rather than one widget, so the picture shows the
// progress window over the main window; with no primary screen the pixmap is null and both
// expectations fail.
void saveScreen(const QString& file)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    const QPixmap whole = screen ? screen->grabWindow(0) : QPixmap();
    EXPECT_FALSE(whole.isNull());
    EXPECT_TRUE(whole.save(file));
}

}  // namespace

TEST_F(ShellTest, HelpAndProgressScreenshots)
{
    // An unset or empty variable skips the test, so ordinary runs save no pictures.
    const char* dir = std::getenv("TAVELO_SCREENSHOT_DIR");
    if (!dir || !*dir)
        GTEST_SKIP() << "TAVELO_SCREENSHOT_DIR not set";
    const QString folder = QString::fromUtf8(dir);
    // With the hardware marked as configured, the start-up help's Cancel closes it instead of
    // asking the user to load a setup first.
    ProfileStore::instance().WriteProfileInt("Tavelo", "Has configured hardware", 1);
    ASSERT_TRUE(start());
    const auto settle = [] { tavelo_test::letTheScreenDraw(); };
    // Gives an inspector that lets the screen draw, then saves only the dialog's own widget as
    // folder/name.png.
    const auto shoot = [&](const char* name) {
        return [&folder, settle, name](CDialog& dlg) {
            settle();
            EXPECT_TRUE(dlg.m_hWnd->grab().save(folder + "/" + name + ".png"));
        };
    };
    // Triggers the frame's action for a command id, as choosing it from the menu would; the
    // assertion leaves only this lambda.
    const auto menu = [&](unsigned id) {
        QAction* item = frame()->GetCommandAction(id);
        ASSERT_NE(item, nullptr) << id;
        item->trigger();
    };

    // The script is set before the command because the dialog runs modally inside the trigger and
    // is shot and closed there.
    script.on(CTaveloAboutDlg::IDD).inspect(shoot("about")).press(IDOK);
    menu(57664);
    script.on(CStartupHelpDlg::IDD).inspect(shoot("startup-help")).press(IDCANCEL);
    menu(33007);
    EXPECT_EQ(script.opened(CTaveloAboutDlg::IDD), 1);
    EXPECT_EQ(script.opened(CStartupHelpDlg::IDD), 1);

    // Help > Help Topics (F1), then a topic with an anchor part-way down its page.
    menu(32995);
    settle();
    // The help window is whichever top-level QTextBrowser is visible; if there are several, the
    // last one found is used.
    QTextBrowser* help = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<QTextBrowser*>(w); b && b->isVisible())
            help = b;
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->grab().save(folder + "/help-contents.png"));
    ShowHelpTopic(1066, frame());
    settle();
    EXPECT_TRUE(help->grab().save(folder + "/help-shortcut-keys.png"));
    help->close();

    CWarningDlg warning(CWarningDlg::IDD_WARN, CWarningDlg::IDC_MESSAGE,
                        "Warning: The input is clipping, you may get wrong results. Decrease the input volume and "
                        "repeat the measurement.\n",
                        "Do not show this again\n(Enable from 'Measurement->Sound Card...')", frame());
    script.on(CWarningDlg::IDD_WARN).inspect(shoot("warning-557")).press(CWarningDlg::IDC_BUTTON_OK);
    warning.DoModal();

    // The window is driven directly over the range 0 to 9 and left at 3, so the bar shows
    // part-way.
    CProgressDlg progress(frame());
    progress.Open("Computing bands", "Computing bands...", 0, 9);
    progress.SetText(std::string("Computing band 500 Hz...\nPress ESC to abort the operation."));
    progress.SetPos(3);
    settle();
    ASSERT_NE(progress.m_hWnd, nullptr);
    EXPECT_TRUE(progress.m_hWnd->grab().save(folder + "/progress.png"));
    saveScreen(folder + "/progress-over-main-window.png");
    progress.Close();
    EXPECT_TRUE(script.problems().empty());
}
