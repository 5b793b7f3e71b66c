// Small main-frame commands in the running program: Setup > Full menu/toolbars between the full
// menu (129) with its standard toolbar and the reduced menu (354) with the fifth toolbar, kept in
// the setup's "DisplayFullMenu" line; Ctrl+Shift+Alt+3 in every plot window; Measurement > Export
// Stimulus... writing the sheet's sweep as a stereo WAV file.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <filesystem>
#include <fstream>
#include <sndfile.h>

#include "LoopbackFixture.h"
#include "platform/StoredPath.h"
#include "setups/CMeasBarSettings.h"
#include "framework/AfxFrameResources.h"
#include "framework/CMDIChildWnd.h"

namespace {
namespace TAVELO_UNITY_ID {

namespace fs = std::filesystem;

class MenuModeCommandsTest : public LoopbackShellTest {
protected:
    // The ids of the Toolbars menu the frame shows now.
    std::vector<unsigned> toolbarsMenuIds()
    {
        std::vector<unsigned> ids;
        QMenuBar* bar = frame()->GetMainWindow() ? frame()->GetMainWindow()->menuBar() : nullptr;
        if (!bar)
            return ids;
        for (QAction* top : bar->actions())
            if (top->menu() && top->text() == "&Toolbars")
                for (QAction* a : top->menu()->actions())
                    if (!a->isSeparator())
                        ids.push_back(a->data().toUInt());
        return ids;
    }
    bool has(const std::vector<unsigned>& ids, unsigned id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }
    std::string fileText(const CString& path)
    {
        std::ifstream is(path.str(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(is), {});
    }
};

TEST_F(MenuModeCommandsTest, FullMenuSwitchesMenusAndToolbarsAndASetupKeepsTheChoice)
{
    ASSERT_TRUE(start());
    chooseMls();
    ASSERT_TRUE(measure()) << CMeasurementEngine::Instance().abortText.str();
    ASSERT_TRUE(frame()->IsFullMenu()) << "the full menu is the default";
    EXPECT_EQ(frame()->GetMenuResource(), 129);

    struct Step {
        bool full;
        int menu;
        int toolbarId;   // the standard toolbar in use: the fourth variant (276) or the fifth (277)
    };
    for (const Step& s : {Step{false, 354, CMainFrame::IDW_STANDARD_FIRST + 4}, Step{true, 129, CMainFrame::IDW_STANDARD_FIRST + 3}}) {
        ASSERT_TRUE(frame()->ExecuteCommand(33029));
        frame()->UpdateAllCommandUI();
        EXPECT_EQ(frame()->IsFullMenu(), s.full);
        EXPECT_EQ(frame()->GetMenuResource(), s.menu);
        ASSERT_NE(frame()->GetCurrentStandardToolbar(), nullptr);
        EXPECT_EQ(frame()->GetCurrentStandardToolbar()->GetDlgCtrlID(), s.toolbarId);
        QAction* item = frame()->GetCommandAction(33029);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->isChecked(), s.full);
        const std::vector<unsigned> ids = toolbarsMenuIds();
        EXPECT_EQ(has(ids, CMainFrame::IDW_FREQRES), s.full) << "the time-window bar's item";
        EXPECT_EQ(has(ids, CMainFrame::IDW_ZOOM), s.full);
        EXPECT_TRUE(has(ids, 59392)) << "Standard stays in both";
        if (!s.full) {
            EXPECT_FALSE(frame()->GetZoomBar()->IsBarVisible()) << "the reduced mode hides the plot bars";
            EXPECT_FALSE(frame()->GetFreqResBar()->IsBarVisible());
        }
    }

    // The choice is the setup's: stored as 0, read back as the reduced mode.
    ASSERT_TRUE(frame()->ExecuteCommand(33029));
    ASSERT_FALSE(frame()->IsFullMenu());
    const CString path = frame()->GetMeasSetupPath("Reduced");
    ASSERT_TRUE(CMeasBarSettings::Instance().Write(path));
    const std::string stored = fileText(path);
    const size_t at = stored.find("[DisplayFullMenu]");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(stored.substr(at, 20), "[DisplayFullMenu]\t0\n");
    ASSERT_TRUE(frame()->ExecuteCommand(33029));
    ASSERT_TRUE(frame()->IsFullMenu());
    ASSERT_TRUE(frame()->LoadMeasSetup("Reduced", false, false, false));
    EXPECT_FALSE(frame()->IsFullMenu());
}

// The keys in force are always the table of the menu shown, in either mode and after the
// windows were all closed and one opened again: Ctrl+O opens what that menu's File > Open does.
TEST_F(MenuModeCommandsTest, TheKeysFollowTheMenuOfEitherMode)
{
    ASSERT_TRUE(start());
    ASSERT_FALSE(app->GetMainDocumentFrames().empty());
    auto byKeyText = [](const std::pair<CString, unsigned>& a, const std::pair<CString, unsigned>& b) {
        return a.first.str() != b.first.str() ? a.first.str() < b.first.str() : a.second < b.second;
    };
    auto keysInForce = [&] {
        std::vector<std::pair<CString, unsigned>> keys = frame()->GetAccelerators();
        std::sort(keys.begin(), keys.end(), byKeyText);
        return keys;
    };
    auto tableOf = [&](int menu) {
        std::vector<std::pair<CString, unsigned>> keys;
        if (const std::vector<AccelDef>* table = AfxFindAccelerators(menu))
            for (const AccelDef& a : *table)
                keys.emplace_back(a.key, a.id);
        std::sort(keys.begin(), keys.end(), byKeyText);
        return keys;
    };
    auto keyCommand = [&](const char* key) {
        for (const auto& [k, id] : frame()->GetAccelerators())
            if (k == key)
                return id;
        return 0u;
    };
    auto closeAllWindows = [&] {
        for (CMDIChildWnd* child : app->GetMainDocumentFrames())
            child->DestroyWindow();
        tavelo_test::handlePosted();
    };
    auto openWindow = [&] {
        ASSERT_TRUE(frame()->ExecuteCommand(57600)) << "File > New";
        tavelo_test::handlePosted();
        ASSERT_FALSE(app->GetMainDocumentFrames().empty());
    };
    ASSERT_FALSE(tableOf(354).empty()) << "the reduced menu has keys of its own";
    const unsigned windowOpen = 32875;   // the plot window's File > Open
    const unsigned programOpen = 57601;  // the program's, while no plot window is open

    struct Case {
        bool full;
        int menu;
    };
    for (const Case& c : {Case{false, 354}, Case{true, 129}}) {
        SCOPED_TRACE(c.full ? "full menu" : "reduced menu");
        ASSERT_TRUE(frame()->ExecuteCommand(33029));
        ASSERT_EQ(frame()->IsFullMenu(), c.full);
        ASSERT_EQ(frame()->GetMenuResource(), c.menu);
        EXPECT_EQ(keysInForce(), tableOf(c.menu));
        EXPECT_EQ(keyCommand("Ctrl+O"), windowOpen);
        // The setup in force says so: the window opened later comes with the same setup.
        ASSERT_TRUE(frame()->SaveTempSetup());

        closeAllWindows();
        ASSERT_EQ(frame()->GetMenuResource(), 128);
        EXPECT_EQ(keysInForce(), tableOf(128));
        EXPECT_EQ(keyCommand("Ctrl+O"), programOpen);

        openWindow();
        ASSERT_EQ(frame()->GetMenuResource(), c.menu);
        EXPECT_EQ(keysInForce(), tableOf(c.menu)) << "the window's menu came without its keys";
        EXPECT_EQ(keyCommand("Ctrl+O"), windowOpen);
        EXPECT_EQ(keyCommand("Ctrl+Shift+Alt+3"), 33169u);
    }
}

TEST_F(MenuModeCommandsTest, ExportStimulusWritesTheSweepAsAStereoWavFile)
{
    ASSERT_TRUE(start());
    MeasSheetValues& v = frame()->GetMeasSheet()->Values();
    v.general.stimulusType = 0;
    v.general.strFs = "48000";
    v.general.startFreq = 100;
    v.sweep.sweepLenInSec = 0.5;
    v.sweep.strPreSends = "1";
    v.sweep.strAvgNo = "1";
    ASSERT_TRUE(frame()->IsCommandEnabled(33147));
    prompts.queue(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(33147));
    ASSERT_FALSE(prompts.asked().empty());
    EXPECT_EQ(prompts.asked()[0].text.Find("The sweep will now be written as a stereo .wav-file:"), 0);

    fs::path written;
    for (const auto& e : fs::directory_iterator(StoredPath::SetupsRoot()))
        if (e.path().filename().string().rfind("SweepExport_Fs48000_FreqStart100_", 0) == 0)
            written = e.path();
    ASSERT_FALSE(written.empty()) << "the file is in the setups folder";

    SF_INFO info{};
    SNDFILE* f = sf_open(written.c_str(), SFM_READ, &info);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.samplerate, 48000);
    EXPECT_EQ(info.format & SF_FORMAT_SUBMASK, SF_FORMAT_PCM_16);
    std::vector<short> data(static_cast<size_t>(info.frames) * 2);
    ASSERT_EQ(sf_readf_short(f, data.data(), info.frames), info.frames);
    sf_close(f);
    EXPECT_EQ(static_cast<std::uintmax_t>(info.frames) * 4 + 44, fs::file_size(written)) << "the header counts every frame";
    // The name says how many sequences the file holds; each is the same sweep.
    const std::string name = written.filename().string();
    const size_t at = name.find("_SeqNr");
    ASSERT_NE(at, std::string::npos);
    const int sequences = std::atoi(name.c_str() + at + 6);
    ASSERT_GE(sequences, 1) << name;
    ASSERT_EQ(info.frames % sequences, 0) << name;
    const sf_count_t n = info.frames / sequences;
    EXPECT_GE(n, 24000) << "at least the half second asked for";
    const auto last = data.begin() + (sequences - 1) * n * 2;
    const auto diff = std::mismatch(data.begin(), data.begin() + n * 2, last);
    EXPECT_TRUE(diff.first == data.begin() + n * 2) << "first difference at frame " << (diff.first - data.begin()) / 2;
    // Both channels carry the sweep.
    for (sf_count_t i = 0; i < n; i += 97)
        ASSERT_EQ(data[static_cast<size_t>(2 * i)], data[static_cast<size_t>(2 * i + 1)]) << i;
    // A rising sweep: more zero crossings in its last fifth than in its first.
    auto crossings = [&](sf_count_t from, sf_count_t to) {
        int c = 0;
        for (sf_count_t i = from + 1; i < to; ++i)
            c += (data[static_cast<size_t>(i * 2)] >= 0) != (data[static_cast<size_t>((i - 1) * 2)] >= 0);
        return c;
    };
    sf_count_t end = n;
    while (end > 1 && data[static_cast<size_t>((end - 1) * 2)] == 0)
        --end;
    EXPECT_GT(crossings(end - end / 5, end), 4 * crossings(0, end / 5)) << "sweep of " << end << " samples";
}

TEST_F(MenuModeCommandsTest, CtrlShiftAlt3FlipsRefreshWithoutAskingInEveryPlotWindow)
{
    ASSERT_TRUE(start());
    chooseMls();
    ASSERT_TRUE(measure()) << CMeasurementEngine::Instance().abortText.str();
    CPlotWindowView* first = view();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(frame()->ExecuteCommand(57600)) << "Window > New Window";
    CPlotWindowView* second = view();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first, second);
    EXPECT_FALSE(first->RefreshesWithoutAsking());
    // The key is the main frame's: it reaches every window, whichever is active.
    AFX_CMDHANDLERINFO info;
    ASSERT_TRUE(frame()->OnCmdMsg(33169, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(info.pTarget, static_cast<CCmdTarget*>(frame()));

    for (bool expected : {true, false}) {
        ASSERT_TRUE(frame()->TranslateAccelerator("Ctrl+Shift+Alt+3"));
        EXPECT_EQ(first->RefreshesWithoutAsking(), expected);
        EXPECT_EQ(second->RefreshesWithoutAsking(), expected);
    }

    // A plot of two curves: asked which to refresh when off, re-plotted whole without a word when on.
    second->m_bEraseBeforePlot = false;
    ASSERT_TRUE(measure()) << CMeasurementEngine::Instance().abortText.str();
    CPlotWindowView* v = view();
    ASSERT_NE(v, nullptr);
    v->m_bAutoRefresh = true;
    v->m_bEraseBeforePlot = false;
    v->SetActivePlot(0, false);
    const int curves = v->Plots().GetActivePlot()->CountCurves();
    ASSERT_GE(curves, 2);
    prompts.clear();
    prompts.queue(IDYES);
    v->AskRefreshPlot(0);
    EXPECT_EQ(prompts.asked().size(), 1u) << "off: the user is asked" << prompts.askedTexts();
    ASSERT_TRUE(frame()->TranslateAccelerator("Ctrl+Shift+Alt+3"));
    prompts.clear();
    v->AskRefreshPlot(0);
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
    EXPECT_EQ(v->Plots().GetActivePlot()->CountCurves(), curves) << "all curves re-plotted";
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
