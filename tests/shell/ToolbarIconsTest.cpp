// The toolbars of the main frame show pictures: every button of every toolbar has a picture of
// its own, from the program's icon theme or from the program's own icons, and keeps its tip and
// status text. With TAVELO_SCREENSHOT set (tools/screenshot_toolbars.sh, under Xvfb) the bars are
// docked one under the other and pictured, once as on screen and once enlarged.
#include <QAction>
#include <QDockWidget>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QMainWindow>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <cstdlib>
#include <map>
#include <set>

#include "ShellFixture.h"
#include "framework/AfxFrameResources.h"
#include "framework/CToolBar.h"

namespace {

// How many pixels of the image differ clearly from the colour of its corner: a picture has
// some, an empty or evenly filled one none.
int inkedPixels(const QImage& source)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const QRgb corner = image.pixel(0, 0);
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            const int diff = std::abs(qRed(p) - qRed(corner)) + std::abs(qGreen(p) - qGreen(corner)) +
                             std::abs(qBlue(p) - qBlue(corner)) + std::abs(qAlpha(p) - qAlpha(corner));
            if (diff > 60)
                ++inked;
        }
    return inked;
}

std::vector<CToolBar*> toolbarsOf(CMainFrame* frame)
{
    std::vector<CToolBar*> bars;
    for (CControlBar* bar : frame->GetControlBars())
        if (auto* toolbar = dynamic_cast<CToolBar*>(bar))
            bars.push_back(toolbar);
    return bars;
}

// The bars a user can bring up: the standard toolbar in its full and reduced variants, the four
// plot-type toolbars and the layout toolbar.
std::vector<CToolBar*> distinctToolbars(CMainFrame* frame)
{
    std::vector<CToolBar*> bars = {frame->GetCurrentStandardToolbar()};
    for (CToolBar* bar : toolbarsOf(frame))
        if (bar->GetToolBarCtrl()->objectName() == "59429")  // the reduced menu's standard toolbar
            bars.push_back(bar);
    for (int i = 0; i < 4; ++i)
        bars.push_back(frame->GetPlotTypeToolbarAt(i));
    bars.push_back(frame->GetLayoutBar());
    return bars;
}

}  // namespace

TEST_F(ShellTest, EveryToolbarButtonShowsAPictureOfItsOwnAndKeepsItsTips)
{
    // A desktop's own theme and icon folders must not change what the buttons show.
    QTemporaryDir desktopIcons;
    QIcon::setThemeSearchPaths({desktopIcons.path()});
    QIcon::setThemeName("some-desktop-theme");
    ASSERT_TRUE(start());

    const std::vector<CToolBar*> bars = toolbarsOf(frame());
    ASSERT_EQ(bars.size(), 10u);  // five standard, four plot-type, one layout
    std::map<unsigned, QImage> pictures;
    int buttons = 0;
    for (CToolBar* bar : bars) {
        QToolBar* tb = bar->GetToolBarCtrl();
        const QSize iconSize = tb->iconSize();
        EXPECT_EQ(iconSize, QSize(CToolBar::kIconSize, CToolBar::kIconSize));
        for (QAction* a : tb->actions()) {
            const unsigned id = a->data().toUInt();
            if (a->isSeparator() || id == 0)  // separators and the reference combo box
                continue;
            ++buttons;
            SCOPED_TRACE(testing::Message() << "toolbar " << tb->objectName().toStdString() << ", command " << id);
            // Tip and status line text stay as they were.
            EXPECT_FALSE(a->toolTip().isEmpty());
            EXPECT_FALSE(a->statusTip().isEmpty());
            EXPECT_NE(a->toolTip(), QString::number(id));
            // The picture is the one registered for the command, found where it is looked for.
            const QString name = QString::fromUtf8(AfxFindButtonIcon(id).c_str());
            ASSERT_FALSE(name.isEmpty());
            const bool own = QFile::exists(QString::fromStdString(AppFolders::resourceDir()) + "/icons/" + name + ".svg");
            EXPECT_TRUE(own || QIcon::hasThemeIcon(name)) << name.toStdString();
            ASSERT_FALSE(a->icon().isNull()) << name.toStdString();
            const QPixmap pixmap = a->icon().pixmap(iconSize);
            ASSERT_FALSE(pixmap.isNull()) << name.toStdString();
            EXPECT_GT(inkedPixels(pixmap.toImage()), 12) << name.toStdString();
            // The button shows the picture alone: no text beside or in place of it.
            auto* button = qobject_cast<QToolButton*>(tb->widgetForAction(a));
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
            EXPECT_LE(button->sizeHint().width(), iconSize.width() + 16);
            pictures[id] = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
        }
    }
    EXPECT_GT(buttons, 60);
    // No two commands share a picture, so a button is told from its neighbours by sight.
    for (auto i = pictures.begin(); i != pictures.end(); ++i)
        for (auto j = std::next(i); j != pictures.end(); ++j)
            EXPECT_NE(i->second, j->second) << "commands " << i->first << " and " << j->first << " look alike";
    // The theme the program named stays in force.
    EXPECT_EQ(QIcon::themeName(), "breeze");
}

TEST_F(ShellTest, DockedToolbarsShowPicturesOnScreen)
{
    ASSERT_TRUE(start());
    QMainWindow* main = frame()->GetMainWindow();
    main->resize(1200, 700);
    const std::vector<CToolBar*> bars = distinctToolbars(frame());
    ASSERT_EQ(bars.size(), 7u);
    for (size_t i = 0; i < bars.size(); ++i) {
        const CRect row(0, static_cast<int>(i) * 40, 600, static_cast<int>(i) * 40 + 36);
        frame()->DockControlBar(bars[i], 59419, &row);
        frame()->ShowControlBar(bars[i], true, false);
    }
    // The measure bar the start-up setup shows would share the toolbars' rows.
    frame()->ShowControlBar(frame()->GetMeasureBar(), false, false);
    frame()->RecalcLayout();
    tavelo_test::handlePosted();

    std::vector<QImage> shots;
    for (CToolBar* bar : bars) {
        QToolBar* tb = bar->GetToolBarCtrl();
        EXPECT_TRUE(tb->isVisible());
        for (QAction* a : tb->actions()) {
            if (a->isSeparator() || a->data().toUInt() == 0)
                continue;
            QWidget* button = tb->widgetForAction(a);
            ASSERT_NE(button, nullptr);
            EXPECT_TRUE(button->isVisible()) << a->data().toUInt();
            // The drawn button carries its picture (a bare or text-only button has little ink).
            EXPECT_GT(inkedPixels(button->grab().toImage()), 12) << a->data().toUInt();
        }
        shots.push_back(tb->grab().toImage());
    }

    if (const char* path = std::getenv("TAVELO_SCREENSHOT"); path && *path) {
        QScreen* screen = main->screen();
        QPixmap picture = screen ? screen->grabWindow(0) : QPixmap();
        if (picture.isNull() || picture.size().isEmpty())
            picture = main->grab();
        EXPECT_TRUE(picture.save(QString::fromUtf8(path)));
        // The bars one under the other, three times enlarged, to judge each picture.
        const int scale = 3;
        int width = 0, height = 0;
        for (const QImage& s : shots) {
            width = std::max(width, s.width() * scale);
            height += s.height() * scale + 8;
        }
        QImage sheet(width, height, QImage::Format_ARGB32);
        sheet.fill(Qt::white);
        QPainter p(&sheet);
        int y = 0;
        for (const QImage& s : shots) {
            p.drawImage(QRect(0, y, s.width() * scale, s.height() * scale), s);
            y += s.height() * scale + 8;
        }
        p.end();
        QString zoomed = QString::fromUtf8(path);
        zoomed.replace(QRegularExpression("\\.png$"), "");
        EXPECT_TRUE(sheet.save(zoomed + "-zoom.png"));
    }
}
