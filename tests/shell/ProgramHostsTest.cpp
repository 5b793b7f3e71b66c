// The calls the libraries make of the program: the started main frame answers each with the
// shell's own host, a call with none installed stops the program naming what is missing, and the
// program's FFT engine keeps its wisdom in the data folder from one start to the next.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "DocumentHostBase.h"
#include "EngineHostBase.h"
#include "ProgramContextBase.h"
#include "SetupsHostBase.h"
#include "ShellFixture.h"
#include "ShownBoxLines.h"
#include "TuningWarning.h"
#include "dsp/CFFTEngine.h"
#include "framework/CStatusBar.h"
#include "framework/QtPromptService.h"
#include "shell/CShellDocumentHost.h"
#include "shell/CShellEngineHost.h"
#include "shell/CShellProgramContext.h"
#include "shell/CShellSetupsHost.h"

namespace {
namespace TAVELO_UNITY_ID {

// Message boxes as the program shows them, each text kept.
class ShownBoxes : public PromptService {
public:
    int messageBox(const MessageBoxRequest& request) override
    {
        texts.push_back(request.text.str());
        return shown_.messageBox(request);
    }
    std::vector<std::string> texts;

private:
    QtPromptService shown_;
};

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

TEST_F(ShellTest, TheStartedProgramAnswersEveryLibraryCallWithItsOwnHosts)
{
    ASSERT_TRUE(start());
    EXPECT_NE(dynamic_cast<CShellDocumentHost*>(&MainDocumentHost::Current()), nullptr);
    EXPECT_NE(dynamic_cast<CShellProgramContext*>(&CProgramContext::Current()), nullptr);
    EXPECT_NE(dynamic_cast<CShellSetupsHost*>(&SetupsHost::Current()), nullptr);
    EXPECT_NE(dynamic_cast<CShellEngineHost*>(&CEngineHost::Current()), nullptr);
    // The engine's transforms run on the application's engine.
    EXPECT_EQ(&CEngineHost::Current().FFT(), &app->GetFFTEngine());

    // When the program ends, what was there before it comes back.
    app.reset();
    EXPECT_EQ(&MainDocumentHost::Current(), &DocumentHostBase::Neutral());
    EXPECT_EQ(&CProgramContext::Current(), &ProgramContextBase::Neutral());
    EXPECT_EQ(&SetupsHost::Current(), &SetupsHostBase::Neutral());
    EXPECT_EQ(&CEngineHost::Current(), &EngineHostBase::Neutral());
}

TEST(ProgramHostsDeathTest, ACallWithNothingInstalledStopsNamingTheInterface)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* message;
        std::function<void()> call;
    } cases[] = {
        {"no MainDocumentHost is installed",
         [] {
             MainDocumentHost::Install(nullptr);
             MainDocumentHost::Current().GetSavingMode();
         }},
        {"no CProgramContext is installed",
         [] {
             CProgramContext::Install(nullptr);
             CProgramContext::Current().GetSamplingRate();
         }},
        {"no SetupsHost is installed",
         [] {
             SetupsHost::Install(nullptr);
             SetupsHost::Current().IsStartingUp();
         }},
        {"no CEngineHost is installed",
         [] {
             CEngineHost::Install(nullptr);
             CEngineHost::Current().Now();
         }},
    };
    for (const auto& c : cases)
        EXPECT_DEATH(c.call(), c.message);
}

// A first start finds no wisdom: one box, before the start-up help, warns that the program may be
// slow while it tunes on a worker, and shows its text whole (the status bar, where the warning
// once went, cut it at "These ca"). The exit after the tuning saves the wisdom in the data folder,
// and the next start imports it without a box.
TEST_F(ShellTest, TheFftWisdomIsTunedOnceKeptAtExitAndImportedAtTheNextStart)
{
    fftTuning = true;
    std::error_code ec;
    std::filesystem::remove(wisdomPath(), ec);
    ShownBoxes boxes;
    PromptService::install(&boxes);
    // Read and answered once it is up; the start turns the event loop before it, so the timer
    // only looks and never waits inside the start.
    std::vector<ShownLine> lines;
    QRect box, screen;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!shown || !shown->isVisible())
            return;
        look.stop();
        // Laid out once shown on screen: its layout's requests are posted.
        tavelo_test::spinUntil([shown] { return shown->windowHandle() && shown->windowHandle()->isExposed(); }, 20000);
        tavelo_test::handlePosted();
        lines = shownLines(*shown);
        box = shown->frameGeometry();
        screen = shown->screen()->availableGeometry();
        if (const char* dir = std::getenv("TAVELO_SCREENSHOT_DIR")) {
            tavelo_test::letTheScreenDraw();
            QPixmap picture = shown->screen()->grabWindow(0);
            if (picture.isNull() || picture.size().isEmpty())
                picture = shown->grab();
            picture.save(QString::fromUtf8(dir) + "/first_start_tuning_warning.png");
        }
        shown->buttons().front()->click();
    });
    look.start(20);
    app = std::make_unique<CTaveloApp>();
    // A short tuning: the lengths a test can wait for.
    app->GetFFTEngine().SetTuningExponents(10, 11);
    const bool started = app->InitInstance({});
    look.stop();
    PromptService::install(&prompts);
    ASSERT_TRUE(started);
    EXPECT_EQ(app->GetFFTEngine().GetWisdomPath(), CString(wisdomPath()));
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], kTuningWarning);
    ASSERT_FALSE(lines.empty()) << "the box was never seen";
    QStringList read;
    for (const ShownLine& line : lines) {
        EXPECT_TRUE(line.whole) << "cut: '" << line.text.toStdString() << "' in a box " << box.width() << " wide";
        read << line.text;
    }
    EXPECT_EQ(shownCharacters(lines).toStdString(), QString(kTuningWarning).remove('\n').toStdString())
        << read.join(" | ").toStdString();
    EXPECT_TRUE(screen.contains(box)) << box.width() << " x " << box.height();
    EXPECT_EQ(frame()->GetStatusBar()->GetPaneText(0).str().find("Warning!"), std::string::npos);
    ASSERT_TRUE(tavelo_test::spinUntil([] { return !CFFTEngine::IsTuning(); }, 120000));
    std::filesystem::remove(wisdomPath(), ec);   // the exit writes it, not the tuning alone
    app.reset();
    ASSERT_TRUE(std::filesystem::exists(wisdomPath()));
    EXPECT_GT(std::filesystem::file_size(wisdomPath()), 0u);

    ASSERT_TRUE(start());
    EXPECT_FALSE(CFFTEngine::IsTuning());
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
}
