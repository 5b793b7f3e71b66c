// File > Open of several measurements through the real main frame: with the task Memory set to
// "Don't keep" every chosen file stays in memory (the option is "Keep" while they open) and the
// user's choice is back afterwards.
#include <filesystem>
#include <string>
#include <vector>

#include "LoopbackFixture.h"
#include "view/PlotDialogRegistry.h"
#include "setups/CMeasTasksDlg.h"
#include "shell/COpenPlotDlg.h"

namespace {

constexpr int kOpenInPlotWindow = 32875;

// Whether a measurement of the document other than `except` came from this file.
bool holdsFile(const CTaveloDoc& doc, const std::string& path, const CMeasurement* except)
{
    for (const CMeasurement* m : doc.GetMeasurements())
        if (m != except && m->GetChannelCount() > 0 && m->GetFile(0).GetPath() == CString(path.c_str()))
            return true;
    return false;
}

}  // namespace

TEST_F(LoopbackShellTest, OpeningThreeFilesKeepsAllThreeWhateverTheMemoryTask)
{
    ASSERT_TRUE(start());
    chooseMls();
    frame()->GetMeasSheet()->Values().channelIndex = 0;   // one channel: one file a measurement
    ASSERT_TRUE(measure()) << CMeasurementEngine::Instance().abortText.str();
    const std::filesystem::path dir = std::filesystem::path(AppFolders::dataDir()) / "three";
    std::filesystem::create_directories(dir);
    std::vector<std::string> files;
    for (const char* name : {"a.tvx", "b.tvx", "c.tvx"}) {
        files.push_back((dir / name).string());
        ASSERT_TRUE(document()->SaveActiveMeasurementTo(files.back().c_str())) << name;
    }

    const CMeasurement* measured = document()->GetCurrentMeasurement();
    CMeasTasksDlg& tasks = frame()->GetMeasTasksDlg();
    tasks.m_nMemory = 0;   // "Don't keep"
    prompts.clear();
    script.on(COpenPlotDlg::IDD).check(COpenPlotDlg::IDC_DECONVOLVE, 0);
    prompts.queueFile({IDOK, {files[0].c_str(), files[1].c_str(), files[2].c_str()}, 1});
    ASSERT_TRUE(frame()->ExecuteCommand(kOpenInPlotWindow));
    tavelo_test::handlePosted();

    for (const std::string& f : files)
        EXPECT_TRUE(holdsFile(*document(), f, measured)) << f << " was dropped while the files opened";
    EXPECT_EQ(tasks.m_nMemory, 0) << "the user's Memory choice is back";
    grabScreen("three_files_opened.png");
    EXPECT_TRUE(script.problems().empty()) << script.problems()[0].str();
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
}

// Two files opened at once with the task "Calculate parameters" on: with a two-microphone type
// (the binaural pair) the parameters are calculated once the pair is in, for the second file
// only; with one microphone, for each file. (The options dialog shown before each calculation
// counts them; Cancel there calculates nothing.)
TEST_F(LoopbackShellTest, OpenedFilesOfABinauralPairAreCalculatedOncePerPair)
{
    using R = PlotDialogRegistry;
    int calculations = 0;
    R::Register(R::kCalculationOptions, [&](CTaveloView&, int) {
        ++calculations;
        return IDCANCEL;
    });
    struct Unregister {
        ~Unregister() { R::Register(R::kCalculationOptions, nullptr); }
    } unregister;
    ASSERT_TRUE(start());
    chooseMls();
    frame()->GetMeasSheet()->Values().channelIndex = 0;
    ASSERT_TRUE(measure()) << CMeasurementEngine::Instance().abortText.str();
    const std::filesystem::path dir = std::filesystem::path(AppFolders::dataDir()) / "pair";
    std::filesystem::create_directories(dir);
    std::vector<std::string> files;
    for (const char* name : {"left.tvx", "right.tvx"}) {
        files.push_back((dir / name).string());
        ASSERT_TRUE(document()->SaveActiveMeasurementTo(files.back().c_str())) << name;
    }
    CMeasTasksDlg& tasks = frame()->GetMeasTasksDlg();
    tasks.m_bCalculateParameters = 1;
    view()->m_settings.calculation.displayBeforeCalculating = true;

    const struct {
        const char* name;
        int microphoneType;
        int calculations;
    } cases[] = {{"binaural pair", 4, 1}, {"omni-directional", 0, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view()->m_settings.calculation.microphoneType = c.microphoneType;
        calculations = 0;
        script.on(COpenPlotDlg::IDD).check(COpenPlotDlg::IDC_DECONVOLVE, 0);
        prompts.queueFile({IDOK, {files[0].c_str(), files[1].c_str()}, 1});
        ASSERT_TRUE(frame()->ExecuteCommand(kOpenInPlotWindow));
        tavelo_test::handlePosted();
        EXPECT_EQ(calculations, c.calculations);
        EXPECT_EQ(tasks.m_bCalculateParameters, 1) << "the task is back as it was";
    }
}
