// The main window as a user first sees it: one plot window plotting the file named on the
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
#include "charts/CPlot.h"
#include "core/CMeasurement.h"
#include "core/ui/CTaveloDoc.h"
#include "framework/CMDIChildWnd.h"
#include "shell/CPlotWindowView.h"

TEST_F(ShellTest, FirstWindowShowsTheFileTheToolbarAndTheMeasureBar)
{
    // A three-channel WAV file (impulses at samples 100, 110 and 120, each half the one before).
    const std::string file = std::filesystem::temp_directory_path().string() + "/tavelo-shot-" +
                             std::to_string(::getpid()) + ".wav";
    std::filesystem::copy_file(TAVELO_TEST_DATA "/view/impulses3.wav", file,
                               std::filesystem::copy_options::overwrite_existing);
    realDocument = true;
    ASSERT_TRUE(start({file.c_str()}));
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
    auto* doc = dynamic_cast<CTaveloDoc*>(app->GetMainDocument());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetCurrentMeasurement()->GetChannelCount(), 3);
    auto* view = dynamic_cast<CPlotWindowView*>(frame()->MDIGetActive()->GetActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Plots().GetPlot(0)->CountCurves(), 3);
    // The window names the file it shows.
    const std::string caption = frame()->MDIGetActive()->GetSubWindow()->windowTitle().toStdString();
    EXPECT_NE(caption.find(std::filesystem::path(file).stem().string()), std::string::npos) << caption;
    EXPECT_NE(caption.find("(3 channels)"), std::string::npos) << caption;

    QMainWindow* main = frame()->GetMainWindow();
    tavelo_test::handlePosted();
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
