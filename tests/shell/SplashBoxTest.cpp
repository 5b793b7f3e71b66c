// The first start of a new user, with the splash up: the box that warns of the FFT tuning comes
// while it is shown, and the splash's clock runs out before the user answers. The box belonged to
// the splash, the active window then: the splash's deletion deleted the box from under the start
// that waited for it, and the program ended in "double free or corruption" at every start until a
// tuning had finished. The box stays now until it is answered, and the start goes on.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "ShownBoxes.h"
#include "TuningWarning.h"
#include "dsp/CFFTEngine.h"

namespace {
namespace TAVELO_UNITY_ID {

bool within(const QWidget* widget, const QWidget* window)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w == window)
            return true;
    return false;
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

TEST_F(ShellTest, TheTuningWarningShownOverTheSplashOutlivesTheSplashsClock)
{
    // A new home: no wisdom. The splash is held until the box is up, however long the start
    // takes on a busy machine; its clock runs from there.
    std::error_code ec;
    std::filesystem::remove(wisdomPath(), ec);
    ProfileStore::instance().WriteProfileInt("Tavelo", "DontDisplayStartupDialogBox", 1);
    CTaveloApp::SetDocumentFactory([] { return std::make_unique<CPlaceholderDocument>(); });
    CSplashWnd::SetAllowed(true);
    CSplashWnd::HoldClock(true);
    ShownBoxes boxes;

    bool seen = false;
    bool splashUp = false;
    bool ownedBySplash = false;
    bool outlived = false;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        QPointer<QMessageBox> box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        look.stop();
        seen = true;
        QPointer<QWidget> splash = CSplashWnd::Current();
        splashUp = splash != nullptr;
        ownedBySplash = splash && within(box, splash);
        // A box that belongs to the splash would be deleted with it under this very call: that
        // box is only answered.
        if (splashUp && !ownedBySplash) {
            CSplashWnd::HoldClock(false);
            tavelo_test::spinUntil([&] { return splash.isNull(); }, 60000);
            outlived = splash.isNull() && box && box->isVisible();
            if (const char* dir = std::getenv("TAVELO_SCREENSHOT_DIR"); dir && box) {
                tavelo_test::letTheScreenDraw();
                QPixmap picture = box->screen()->grabWindow(0);
                if (picture.isNull() || picture.size().isEmpty())
                    picture = box->grab();
                picture.save(QString::fromUtf8(dir) + "/tuning_warning_after_the_splash.png");
            }
        }
        if (box)
            box->buttons().front()->click();
    });
    look.start(20);
    app = std::make_unique<CTaveloApp>();
    app->GetFFTEngine().SetTuningExponents(10, 11);   // a tuning the test can wait for
    const bool started = app->InitInstance({});
    look.stop();
    CSplashWnd::HoldClock(false);
    CSplashWnd::SetAllowed(false);
    tavelo_test::handlePosted();

    ASSERT_TRUE(started);
    ASSERT_TRUE(seen) << "no box waited";
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], kTuningWarning);
    EXPECT_TRUE(splashUp) << "the box came after the splash had gone";
    EXPECT_FALSE(ownedBySplash) << "the box belongs to the splash";
    EXPECT_TRUE(outlived) << "the box went with the splash";
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
    EXPECT_TRUE(frame()->GetMainWindow()->isVisible());
    EXPECT_TRUE(tavelo_test::spinUntil([] { return !CFFTEngine::IsTuning(); }, 120000));
}
