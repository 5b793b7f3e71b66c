// Pictures of the comments dialog and the About box, to look at their layout:
//   TAVELO_SCREENSHOT=/tmp/pic QT_QPA_PLATFORM=xcb xvfb-run -a build/tests/engine/test_engine_ui --gtest_filter=DialogPictures.*
// saves /tmp/pic-138.png and /tmp/pic-103.png.
#include <gtest/gtest.h>

#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <cstdlib>

#include "core/CChannelComments.h"
#include "engine/ui/CAboutDlg.h"
#include "engine/ui/CChannelCommentsDlg.h"
#include "framework/DialogScript.h"
#include "framework/QtTestApp.h"
#include "platform/PromptService.h"

namespace {

// Moves the dialog to a fixed spot and lets it paint before taking the picture, so every saved
// picture has the same layout on screen.
void grab(CDialog& dlg, const std::string& path)
{
    QWidget* top = dlg.GetSafeHwnd();
    top->move(20, 20);
    tavelo_test::letTheScreenDraw();
    // Captures the window from its screen when one is attached. If there is no screen, or the
    // capture comes back null or empty, the widget is rendered on its own instead.
    QPixmap picture = top->screen() ? top->screen()->grabWindow(top->winId()) : QPixmap();
    if (picture.isNull() || picture.size().isEmpty())
        picture = top->grab();
    // EXPECT rather than ASSERT: a failed save is recorded, but the script still goes on to press
    // the dialog's button.
    EXPECT_TRUE(picture.save(QString::fromStdString(path)));
}

}  // namespace

TEST(DialogPictures, CommentsAndAbout)
{
    const char* base = std::getenv("TAVELO_SCREENSHOT");
    // Without the variable the test is skipped, so ordinary test runs write no files.
    if (!base || !*base)
        GTEST_SKIP() << "set TAVELO_SCREENSHOT to a file name stem to save pictures";
    QueuedPrompts prompts;
    DialogScript script;
    CChannelCommentsDlg::Install();
    CChannelComments comments;
    comments.SetComment("Front left, 1 m", 0);
    comments.SetComment("Front right, 1 m", 1);
    // The script catches the comments dialog when it opens, saves its picture and presses Cancel,
    // so ShowDialog returns without anyone at the keyboard.
    script.on(CChannelCommentsDlg::IDD)
        .inspect([&](CDialog& dlg) { grab(dlg, std::string(base) + "-138.png"); })
        .press(IDCANCEL);
    comments.ShowDialog(nullptr);
    script.on(CAboutDlg::IDD).inspect([&](CDialog& dlg) { grab(dlg, std::string(base) + "-103.png"); }).press(IDOK);
    CAboutDlg about;
    about.DoModal();
    // Any mismatch that the script recorded while handling the dialogs fails the test.
    EXPECT_TRUE(script.problems().empty());
}
