// A measurement file named on the command line that cannot be read: the box names it in a text
// without a line break of its own. A name of 150 characters is wider than the box wraps, and the
// box cut it at its edge ("...words_he" for "...words_here.tvx'."). Every character shows now.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <cstdlib>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "ShownBoxLines.h"
#include "ShownBoxes.h"

TEST_F(ShellTest, TheBoxNamingALongFileWithoutABreakShowsEveryCharacter)
{
    realDocument = true;
    const std::string name = "Concert_hall_north_wing_seat_row_12_position_B_sweep_48kHz_order18_4_averages_take_312_"
                             "stage_risers_out_curtain_down_audience_gone_with_words_here.tvx";
    ASSERT_EQ(name.size(), 150u);
    const std::string missing = AppFolders::dataDir() + "/" + name;
    ShownBoxes boxes;
    std::vector<ShownLine> lines;
    QRect box, screen;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!shown || !shown->isVisible())
            return;
        look.stop();
        tavelo_test::handlePosted();   // laid out
        lines = shownLines(*shown);
        box = shown->frameGeometry();
        screen = shown->screen()->availableGeometry();
        if (const char* dir = std::getenv("TAVELO_SCREENSHOT_DIR"))
            shown->grab().save(QString::fromUtf8(dir) + "/unreadable_long_name_box.png");
        shown->buttons().front()->click();
    });
    look.start(20);
    const bool started = start({missing.c_str()});
    look.stop();
    ASSERT_TRUE(started);
    ASSERT_EQ(boxes.texts.size(), 1u);
    const std::string text = "Could not read the measurement file: '" + missing + "'.";
    EXPECT_EQ(boxes.texts[0], text);
    ASSERT_FALSE(lines.empty()) << "the box was never seen";
    QStringList read;
    for (const ShownLine& line : lines) {
        EXPECT_TRUE(line.whole) << "cut: '" << line.text.toStdString() << "' in a box " << box.width() << " wide";
        read << line.text;
    }
    EXPECT_EQ(shownCharacters(lines).toStdString(), text) << read.join(" | ").toStdString();
    EXPECT_LE(box.width(), screen.width());
}
