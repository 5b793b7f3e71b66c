// The main window as a user first sees it: one plot window holding the file named on the
// command line, the standard toolbar and the measure bar docked at the top. With
// TAVELO_SCREENSHOT set (tools/screenshot_main_frame.sh, under Xvfb) it also saves a picture.
#include <QDockWidget>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QScreen>
#include <cstdlib>
#include <fstream>

#include "ShellFixture.h"
#include "shell/CPlaceholderDocument.h"

TEST_F(ShellTest, FirstWindowShowsTheFileTheToolbarAndTheMeasureBar)
{
    const std::string file = std::filesystem::temp_directory_path().string() + "/tavelo-shot-" +
                             std::to_string(::getpid()) + ".tvx";
    std::ofstream(file) << "x";
    ASSERT_TRUE(start({file.c_str()}));
    EXPECT_TRUE(prompts.asked().empty());
    auto* doc = dynamic_cast<CPlaceholderDocument*>(app->GetMainDocument());
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->m_files.size(), 1u);
    EXPECT_EQ(std::string(doc->m_files[0].c_str()), file);

    QMainWindow* main = frame()->GetMainWindow();
    tavelo_test::spinUntil([] { return false; }, 300);
    QDockWidget* toolbar = frame()->GetCurrentStandardToolbar()->GetDockWidget();
    QDockWidget* measure = frame()->GetMeasureBar()->GetDockWidget();
    for (QDockWidget* d : {toolbar, measure}) {
        EXPECT_TRUE(d->isVisible());
        EXPECT_FALSE(d->isFloating());
        EXPECT_EQ(main->dockWidgetArea(d), Qt::TopDockWidgetArea);
        EXPECT_GT(d->width(), 50);
    }
    // The plot window lies inside the MDI area and below the bars.
    const auto subs = frame()->GetMDIArea()->subWindowList();
    ASSERT_EQ(subs.size(), 1);
    EXPECT_TRUE(subs[0]->isVisible());
    EXPECT_TRUE(frame()->GetMDIArea()->rect().contains(subs[0]->geometry()));
    EXPECT_GE(frame()->GetMDIArea()->geometry().top(), toolbar->geometry().bottom());

    if (const char* path = std::getenv("TAVELO_SCREENSHOT"); path && *path) {
        QScreen* screen = main->screen();
        QPixmap picture = screen ? screen->grabWindow(0) : QPixmap();
        if (picture.isNull() || picture.size().isEmpty())
            picture = main->grab();
        EXPECT_TRUE(picture.save(QString::fromUtf8(path)));
    }
    std::filesystem::remove(file);
}
