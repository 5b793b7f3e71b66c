#include <QProcess>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "ShellFixture.h"
#include "engine/CSoundCardSetup.h"
#include "shell/CChildFrame.h"
#include "shell/WindowStacking.h"
#include "shell/CPlaceholderView.h"
#include "shell/ClampRectToScreen.h"

TEST(ClampRectToScreen, CornersComeBackInsideTheScreen)
{
    const CRect screen(0, 0, 1280, 1024);
    struct Case {
        CRect in;
        int margin;
        CPoint corner;
    };
    const Case cases[] = {
        {CRect(1275, 10, 1375, 40), 100, {1180, 0}},   // a top within 15 of the edge goes to it
        {CRect(10, 1020, 110, 1050), 100, {10, 924}},
        {CRect(5, 300, 5, 300), 200, {200, 300}},     // the levels window's zero-size clamp
        {CRect(-50, -40, 30, 0), 100, {0, 0}},
        {CRect(200, 300, 400, 350), 100, {200, 300}},  // inside: unchanged
    };
    for (const Case& c : cases) {
        const CRect r = ClampRectToScreen(c.in, screen, c.margin);
        EXPECT_EQ(r.TopLeft().x, c.corner.x);
        EXPECT_EQ(r.TopLeft().y, c.corner.y);
        EXPECT_EQ(r.Width(), c.in.Width());
    }
}

TEST_F(ShellTest, PlotsInStackingOrderTheLaterWindowFirst)
{
    ASSERT_TRUE(start());
    app->OnWindowNew();
    auto frames = app->GetMainDocumentFrames();
    ASSERT_EQ(frames.size(), 2u);
    for (CMDIChildWnd* f : frames)
        static_cast<CPlaceholderView*>(f->GetActiveView())->m_nPlots = 2;
    frames[1]->MDIActivate();
    EXPECT_EQ(CountChildWindowsBefore(frames[1]), 0);
    EXPECT_EQ(CountChildWindowsBefore(frames[0]), 1);
    const auto plots = GetAllPlotsByZOrder();
    ASSERT_EQ(plots.size(), 4u);
    const auto charts0 = static_cast<CPlaceholderView*>(frames[0]->GetActiveView())->GetVisibleCharts();
    const auto charts1 = static_cast<CPlaceholderView*>(frames[1]->GetActiveView())->GetVisibleCharts();
    // Sorted by z index ascending, then reversed: the bottom window's last plot comes first.
    EXPECT_EQ(plots[0].chart, charts0[1]);
    EXPECT_EQ(plots[1].chart, charts0[0]);
    EXPECT_EQ(plots[2].chart, charts1[1]);
    EXPECT_EQ(plots[3].chart, charts1[0]);
}

TEST_F(ShellTest, MixerProgramsRunFromTheirPathAloneAndAreReaped)
{
    ASSERT_TRUE(start());
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("tavelo mixer " + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path program = dir / "mixer app";
    const fs::path marker = dir / "started";
    {
        std::ofstream s(program);
        s << "#!/bin/sh\ntouch '" << marker.string() << "'\nexec sleep 30\n";
    }
    fs::permissions(program, fs::perms::owner_all);
    // The sound-card setup names the manufacturer mixer; a path with blanks is one program, not a
    // command line.
    CSoundCardSetup::Settings& card = CSoundCardSetup::Instance().Values();
    card.bMixer = false;
    card.mixerMode = 1;
    card.manufacturerMixerPath = program.string().c_str();
    ASSERT_TRUE(frame()->OpenMixerApp());
    EXPECT_EQ(frame()->GetMixerAppCount(), 1);
    // Another process starts it: on a busy machine that can take seconds.
    EXPECT_TRUE(tavelo_test::spinUntil([&] { return fs::exists(marker); }, 20000));
    frame()->CloseMixerApps();
    EXPECT_EQ(frame()->GetMixerAppCount(), 0);
    // Text that a shell would run is only a (missing) program name.
    card.manufacturerMixerPath = ("/bin/sh -c 'touch " + (dir / "ran").string() + "'").c_str();
    EXPECT_FALSE(frame()->OpenMixerApp());
    EXPECT_FALSE(fs::exists(dir / "ran"));
    // Another mixer choice starts nothing.
    card.manufacturerMixerPath = program.string().c_str();
    card.mixerMode = 2;
    EXPECT_FALSE(frame()->OpenMixerApp());
    EXPECT_EQ(frame()->GetMixerAppCount(), 0);
    card = CSoundCardSetup::Settings();
    fs::remove_all(dir);
}
