#pragma once
// A clean home for each test (profile and setups folder emptied), an answering prompt service,
// and a started application when a test asks for one.
#include <gtest/gtest.h>

#include <QApplication>
#include <fftw3.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "engine/CMeasurementSettings.h"
#include "framework/DialogScript.h"
#include "framework/QtTestApp.h"
#include "platform/AppFolders.h"
#include "platform/ProfileStore.h"
#include "platform/PromptService.h"
#include "shell/CMainFrame.h"
#include "shell/CPlaceholderDocument.h"
#include "shell/CSplashWnd.h"
#include "shell/CTaveloApp.h"

// The lines of a setup text as written, line ends removed.
inline std::vector<std::string> textLines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream is(text);
    for (std::string l; std::getline(is, l);)
        out.push_back(l);
    return out;
}

// A folder of the test program's scratch folder, which is its process's own
// (tests/PerProcessHome.cpp): outside the program's home, so that a test that starts a fresh
// installation keeps it; gone when the process ends.
inline std::filesystem::path processScratch(const std::string& name)
{
    return std::filesystem::path(TAVELO_TEST_SCRATCH) / name;
}

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One home per process, set before anything reads the profile (ctest runs tests in
        // parallel processes).
        static const std::string home = [] {
            const std::string dir = std::filesystem::temp_directory_path().string() + "/tavelo-shell-" +
                                    std::to_string(::getpid());
            // An earlier process with the same id may have left its home (and profile) behind.
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
            std::filesystem::create_directories(dir);
            // Short, as a user's own folders are (the File menu shortens long paths), and gone
            // when the process ends: only the process that made it removes it, not a child
            // forked by a test that ends through exit().
            static const pid_t owner = ::getpid();
            static std::string made;
            made = dir;
            std::atexit([] {
                if (::getpid() != owner)
                    return;
                std::error_code ignored;
                std::filesystem::remove_all(made, ignored);
            });
            setenv("TAVELO_HOME", dir.c_str(), 1);
            return dir;
        }();
        std::error_code ec;
        std::filesystem::remove_all(AppFolders::dataDir(), ec);
        // And whatever a test made beside it (a user's own setups folder, say): the next test's
        // folder of the same name would already hold that test's setups.
        const std::filesystem::path profileFolder = std::filesystem::path(ProfileStore::instance().path()).parent_path();
        std::vector<std::filesystem::path> made;
        for (const auto& entry : std::filesystem::directory_iterator(home, ec))
            if (entry.path() != profileFolder)
                made.push_back(entry.path());
        for (const std::filesystem::path& p : made)
            std::filesystem::remove_all(p, ec);
        ProfileStore& profile = ProfileStore::instance();
        for (const std::string& section : profile.SectionNames())
            profile.DeleteSection(section.c_str());
        // No profile file either, as for a test in a process of its own: start-up must be seen
        // to write it (or not) itself.
        std::filesystem::remove(profile.path(), ec);
    }

    void TearDown() override
    {
        app.reset();
        QApplication::processEvents();
        CTaveloApp::SetDocumentFactory(nullptr);
        // The program-wide measurement record outlives the program in this process, and much of
        // it (volume windows, gain-step tables, the search's level) no setup read sets: the next
        // test starts with it as a new process does.
        CMeasurementSettings::Current() = CMeasurementSettings::Initial();
    }

    // Starts the program as main() does; the frame is shown (offscreen).
    bool start(std::vector<CString> args = {})
    {
        // The window tests count what reaches a stand-in document; the runs need the real one.
        if (realDocument)
            CTaveloApp::SetDocumentFactory(nullptr);
        else
            CTaveloApp::SetDocumentFactory([] { return std::make_unique<CPlaceholderDocument>(); });
        // The start-up help and the splash (which takes the first key) only where a test asks.
        if (!startupHelp)
            ProfileStore::instance().WriteProfileInt("Tavelo", "DontDisplayStartupDialogBox", 1);
        // The overlay settings before each added curve (on for a new user) only where a test
        // asks: tests that plot script only the dialogs they are about.
        if (!overlayBeforePlot)
            ProfileStore::instance().WriteProfileInt("Tavelo", "DisplayOverlaySettingsBeforePlot", 0);
        // Likewise the question before each auto-refresh (on for a new user).
        if (!refreshQuestion)
            ProfileStore::instance().WriteProfileInt("Tavelo", "AskToRefreshPlot", 0);
        CSplashWnd::SetAllowed(splash);
        CSplashWnd::HoldClock(splashHeld);
        // A new home has no FFT wisdom, and the program would tune its transforms on a worker for
        // minutes: only the tests of that tuning see it.
        if (!fftTuning)
            writeFftWisdom();
        app = std::make_unique<CTaveloApp>();
        const bool ok = app->InitInstance(args);
        tavelo_test::handlePosted();
        return ok;
    }

    CMainFrame* frame() const { return app ? app->GetMainFrame() : nullptr; }

    // File > Exit, then the program object goes as at the end of main(). False when the program
    // did not end (a box or a refusal kept the main window).
    bool exitProgram()
    {
        frame()->SendMessage(WM_CLOSE);
        if (frame() && frame()->IsWindow())
            return false;
        app.reset();
        QApplication::processEvents();
        return true;
    }

    // The wisdom file the program's FFT engine reads at start, with what this process knows.
    static std::string wisdomPath() { return AppFolders::dataDir() + "/.fpla"; }
    static void writeFftWisdom()
    {
        std::filesystem::create_directories(AppFolders::dataDir());
        char* text = fftw_export_wisdom_to_string();
        std::ofstream(wisdomPath(), std::ios::binary) << (text ? text : "");
        std::free(text);
    }

    bool realDocument = false;
    bool startupHelp = false;
    bool overlayBeforePlot = false;
    bool refreshQuestion = false;
    bool splash = false;
    // The splash stays up until the test sends it away, however long the start took.
    bool splashHeld = false;
    bool fftTuning = false;
    QueuedPrompts prompts;
    DialogScript script;
    std::unique_ptr<CTaveloApp> app;
};
