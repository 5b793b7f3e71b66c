// The calls the libraries make of the program: the started main frame answers each with the
// shell's own host, a call with none installed stops the program naming what is missing, and the
// program's FFT engine keeps its wisdom in the data folder from one start to the next.
#include <QStatusBar>
#include <filesystem>
#include <functional>
#include <string>

#include "DocumentHostBase.h"
#include "EngineHostBase.h"
#include "ProgramContextBase.h"
#include "SetupsHostBase.h"
#include "ShellFixture.h"
#include "dsp/CFFTEngine.h"
#include "framework/CStatusBar.h"
#include "shell/CShellDocumentHost.h"
#include "shell/CShellEngineHost.h"
#include "shell/CShellProgramContext.h"
#include "shell/CShellSetupsHost.h"

namespace {

constexpr const char* kTuningNote = "Warning! Tavelo may operate slow for up to 30 minutes.";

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

// A first start tunes on a worker with the note in the status bar (no box greets a new user);
// the exit after the tuning saves the wisdom in the data folder, and the next start imports it.
TEST_F(ShellTest, TheFftWisdomIsTunedOnceKeptAtExitAndImportedAtTheNextStart)
{
    fftTuning = true;
    std::error_code ec;
    std::filesystem::remove(wisdomPath(), ec);
    app = std::make_unique<CTaveloApp>();
    // A short tuning: the lengths a test can wait for.
    app->GetFFTEngine().SetTuningExponents(10, 11);
    ASSERT_TRUE(app->InitInstance({}));
    EXPECT_EQ(app->GetFFTEngine().GetWisdomPath(), CString(wisdomPath()));
    EXPECT_EQ(frame()->GetStatusBar()->GetPaneText(0).str().rfind(kTuningNote, 0), 0u)
        << frame()->GetStatusBar()->GetPaneText(0).str();
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
    ASSERT_TRUE(tavelo_test::spinUntil([] { return !CFFTEngine::IsTuning(); }, 120000));
    std::filesystem::remove(wisdomPath(), ec);   // the exit writes it, not the tuning alone
    app.reset();
    ASSERT_TRUE(std::filesystem::exists(wisdomPath()));
    EXPECT_GT(std::filesystem::file_size(wisdomPath()), 0u);

    ASSERT_TRUE(start());
    EXPECT_FALSE(CFFTEngine::IsTuning());
    EXPECT_EQ(frame()->GetStatusBar()->GetPaneText(0).str().find("Warning!"), std::string::npos);
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
}
