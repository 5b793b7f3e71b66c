// The program ends and starts again on the same account: the plot windows open at the end come
// back in the same order, each with its own setup (not the first window's), unmarked, and
// showing the same curves, because the setup they came from carries its measurement.
#include <QApplication>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "plot/ShortWindowResponse.h"
#include "chart/ChartModel.h"
#include "chart/ChartSeries.h"
#include "charts/CPlot.h"
#include "framework/CMDIChildWnd.h"
#include "platform/StoredPath.h"
#include "core/ui/CTaveloDoc.h"
#include "setups/CMeasBarSettings.h"
#include "setups/CStoreSetupDlg.h"
#include "shell/CPlotWindowView.h"
#include "ShellFixture.h"

namespace {
namespace TAVELO_UNITY_ID {

namespace fs = std::filesystem;

// What a user sees of one window: its name, its plots and the points of every curve.
struct WindowState {
    std::string name;
    bool marked = false;   // " *": the window differs from its stored setup
    int plots = 0;
    std::vector<int> types;
    std::vector<std::string> curves;   // per plot: every shown curve's points
    bool operator==(const WindowState& o) const
    {
        return name == o.name && marked == o.marked && plots == o.plots && types == o.types && curves == o.curves;
    }
};

std::ostream& operator<<(std::ostream& os, const WindowState& w)
{
    os << w.name << (w.marked ? " *" : "") << " (" << w.plots << " plots, types";
    for (int t : w.types)
        os << ' ' << t;
    os << ", curves:";
    for (const std::string& c : w.curves)
        os << " [" << c.substr(0, 120) << "]";
    return os << ")";
}

std::string replaceLine(std::string text, const std::string& key, const std::string& value)
{
    const size_t at = text.find(key + "\t");
    EXPECT_NE(at, std::string::npos) << key;
    if (at == std::string::npos)
        return text;
    const size_t end = text.find('\n', at);
    return text.replace(at, end - at, key + "\t" + value);
}

// One channel at 48 kHz, 16 bits: a decaying impulse of 1024 samples.
void writeImpulseWav(const fs::path& path)
{
    const int n = 1024;
    std::string bytes;
    auto put = [&](uint32_t v, int size) {
        for (int i = 0; i < size; ++i)
            bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    bytes += "RIFF";
    put(36 + 2 * n, 4);
    bytes += "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(48000, 4);
    put(96000, 4);
    put(2, 2);
    put(16, 2);
    bytes += "data";
    put(2 * n, 4);
    for (int i = 0; i < n; ++i) {
        const double v = i < 20 ? 0.0 : 0.8 * std::exp(-(i - 20) / 60.0) * std::cos(0.3 * (i - 20));
        put(static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767))), 2);
    }
    writeAll(path, bytes);
}

class RestartTest : public ShellTest {
protected:
    std::vector<WindowState> windows() const
    {
        std::vector<WindowState> out;
        for (CMDIChildWnd* child : app->GetMainDocumentFrames()) {
            auto* view = dynamic_cast<CPlotWindowView*>(child->GetActiveView());
            if (!view)
                continue;
            WindowState w;
            w.name = view->GetSetupName().str();
            w.marked = view->GetFrameTitle().Find(" *") >= 0;
            w.plots = view->PlotTypeSettings().GetPlotCount();
            for (int i = 0; i < w.plots; ++i) {
                w.types.push_back(view->PlotTypeSettings().GetPlotType(i));
                const ChartModel& chart = view->Plots().GetPlot(i)->Chart();
                std::ostringstream curves;
                curves.precision(9);
                for (int s = 0; s < chart.SeriesCount(); ++s) {
                    const ChartSeries* series = chart.Series(s);
                    if (!series->active || series->YValues().empty())
                        continue;
                    curves << series->YValues().size() << ':';
                    for (size_t k = 0; k < series->YValues().size(); k += 97)
                        curves << ' ' << series->YValues()[k];
                    curves << ';';
                }
                w.curves.push_back(curves.str());
            }
            out.push_back(w);
        }
        return out;
    }
};

TEST_F(RestartTest, TheWindowsComeBackWithTheirOwnSetupsAndTheSameCurves)
{
    realDocument = true;
    InstallShortWindowResponseHook();   // as the program does at start
    const fs::path root = StoredPath::SetupsRoot();
    // Without its limit test and its division by a reference, whose files are not here.
    std::string fixture = readAll(fs::path(TAVELO_TEST_DATA) / "setups" / "view_three_plots.tvq");
    for (size_t at; (at = fixture.find("[PlotTypeDlg_LimitFlag]\t1")) != std::string::npos;)
        fixture.replace(at, 25, "[PlotTypeDlg_LimitFlag]\t0");
    fixture = replaceLine(fixture, "[DivideUsingRefMeasAsDivisor]", "0");
    fs::create_directories(root / "SetupsPostProcessing");
    // "Left": three plots (frequency response, phase, impulse response); "Right": the impulse
    // response alone.
    std::ofstream(root / "SetupsPostProcessing" / "Left.tvq", std::ios::binary)
        << replaceLine(fixture, "[PostProcName]", "Left");
    std::string middle = replaceLine(fixture, "[PostProcName]", "Middle");
    middle = replaceLine(middle, "[PlotTypeDlg_PlotNo]", "2");
    std::ofstream(root / "SetupsPostProcessing" / "Middle.tvq", std::ios::binary) << middle;
    std::string right = replaceLine(fixture, "[PostProcName]", "Right");
    right = replaceLine(right, "[PlotTypeDlg_PlotNo]", "1");
    right = replaceLine(right, "[PlotTypeDlg_SelectedPlotType]", "0");
    std::ofstream(root / "SetupsPostProcessing" / "Right.tvq", std::ios::binary) << right;

    // The measurement the setup carries, and the setup that lists both windows.
    fs::create_directories(root / "Measurements");
    writeImpulseWav(root / "Measurements" / "impulse.wav");
    {
        std::string tvm = readAll(fs::path(AppFolders::resourceDir()) / "setups" / "SetupsMeasurement" /
                                  "Sound Cards_Default.tvm");
        tvm = replaceLine(tvm, "[OpenWindowsOnStartup]", "Left|Middle|Right");
        tvm = replaceLine(tvm, "[LinkMeasurementsToMeasSetup]",
                          "1\n[SavedMeasurementsNo]\t1\n[SavedMeasurements]\tMeasurements/impulse.wav");
        fs::create_directories(root / "SetupsMeasurement");
        std::ofstream(root / "SetupsMeasurement" / "Linked.tvm", std::ios::binary) << tvm;
    }

    ASSERT_TRUE(start({"/M", "Linked"}));
    ASSERT_EQ(windows().size(), 3u);
    // The user closes one window: the next start knows only the windows open at the end.
    for (CMDIChildWnd* child : app->GetMainDocumentFrames())
        if (auto* view = dynamic_cast<CPlotWindowView*>(child->GetActiveView()); view && view->GetSetupName() == "Middle")
            child->SendMessage(WM_CLOSE);
    tavelo_test::handlePosted();
    // Plotting moved each window's time window to the response (its whole length, the lower
    // limit on a whole sample): that is no change the user made, so no window is marked.
    for (CMDIChildWnd* child : app->GetMainDocumentFrames())
        if (auto* view = dynamic_cast<CPlotWindowView*>(child->GetActiveView()))
            EXPECT_NE(readAll(view->GetStoredSetupPath().str()), readAll(view->GetTempSetupPath("temp").str()))
                << "the copy should differ from the stored setup, or the mark proves nothing";
    const std::vector<WindowState> before = windows();
    ASSERT_EQ(before.size(), 2u);
    const bool leftFirst = before[0].name == "Left";
    const WindowState& left = before[leftFirst ? 0 : 1];
    const WindowState& rightWindow = before[leftFirst ? 1 : 0];
    EXPECT_EQ(left.name, "Left");
    EXPECT_EQ(rightWindow.name, "Right");
    EXPECT_EQ(left.plots, 3);
    EXPECT_EQ(rightWindow.plots, 1);
    for (const WindowState& w : before) {
        EXPECT_NE(w.curves.front(), "") << "the setup's measurement is not plotted in " << w.name;
        EXPECT_FALSE(w.marked) << w.name;
    }

    frame()->SendMessage(WM_CLOSE);
    ASSERT_FALSE(frame() && frame()->IsWindow()) << "the program did not end";
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
    app.reset();
    QApplication::processEvents();

    // The next start loads the last settings (the start-up choice of a new account).
    ASSERT_TRUE(start());
    const std::vector<WindowState> after = windows();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i], before[i]);
        EXPECT_FALSE(after[i].marked) << "reloaded from its setup and plotted, yet marked modified: " << after[i];
    }
    if (const char* dir = std::getenv("TAVELO_SCREENSHOT_DIR")) {
        frame()->GetMainWindow()->showMaximized();
        tavelo_test::letTheScreenDraw(200);
        frame()->MDITile(true);
        tavelo_test::letTheScreenDraw();
        EXPECT_TRUE(frame()->GetSafeHwnd()->grab().save(QString::fromUtf8(dir) + "/restart_windows.png"));
    }
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
}


// Ending the program closes every plot window as the window's own close does: each leaves its
// temporary copy as it stands at the end, also a change that no check has written yet.
TEST_F(RestartTest, EndingTheProgramLeavesEachWindowsStateInItsCopy)
{
    realDocument = true;
    ASSERT_TRUE(start());
    ASSERT_TRUE(frame()->ExecuteCommand(57600));   // a second window
    std::vector<std::pair<CPlotWindowView*, fs::path>> views;
    for (CMDIChildWnd* child : app->GetMainDocumentFrames())
        if (auto* view = dynamic_cast<CPlotWindowView*>(child->GetActiveView()))
            views.emplace_back(view, view->GetTempSetupPath("temp").str());
    ASSERT_EQ(views.size(), 2u);
    ASSERT_NE(views[0].second, views[1].second) << "two windows share one temporary copy";
    // Both windows' copies as written now, then a change in each that nothing writes.
    std::vector<std::string> expected;
    for (auto& [view, copy] : views) {
        view->CheckSetupModifiedNow();
        view->m_bWhiteBackground = !view->m_bWhiteBackground;
        expected.push_back(std::string("[WhiteBackground]\t") + (view->m_bWhiteBackground ? "1" : "0") + "\n");
        ASSERT_EQ(readAll(copy).find(expected.back()), std::string::npos);
    }

    frame()->SendMessage(WM_CLOSE);
    ASSERT_FALSE(frame()->IsWindow());
    for (size_t i = 0; i < views.size(); ++i)
        EXPECT_NE(readAll(views[i].second).find(expected[i]), std::string::npos) << views[i].second;
}

// A measurement setup stored with bars hidden, then the program ended and started twice with
// nothing changed: the setup is not marked modified, and its plot window keeps its size. (The
// hidden bars used to land somewhere new at every start, and the windows were scaled to the
// main window as it was before it was maximised, growing a little at every start.)
TEST_F(RestartTest, AStoredSetupReadsBackUnchangedAfterEveryRestart)
{
    realDocument = true;
    ASSERT_TRUE(start());
    frame()->ShowControlBar(frame()->GetCurrentStandardToolbar(), false, false);
    frame()->ShowControlBar(frame()->GetMeasureBar(), false, false);
    tavelo_test::handlePosted();
    ASSERT_TRUE(frame()->UpdateSetupModified()) << "hiding two bars is a change";
    script.on(CStoreSetupDlg::IDD).set(CStoreSetupDlg::IDC_NAME, "Hidden bars").press(IDOK);
    prompts.queue(IDNO);   // the window's post-processing setup keeps its name
    frame()->OnStoreSetup();
    const size_t asked = prompts.asked().size();
    ASSERT_EQ(frame()->GetMeasSetupName(), CString("Hidden bars"));
    ASSERT_FALSE(frame()->UpdateSetupModified());
    auto windowSize = [this] {
        const std::vector<CMDIChildWnd*> frames = app->GetMainDocumentFrames();
        EXPECT_EQ(frames.size(), 1u);
        WINDOWPLACEMENT wp;
        return !frames.empty() && frames.front()->GetWindowPlacement(&wp)
                   ? std::pair{wp.rcNormalPosition.Width(), wp.rcNormalPosition.Height()}
                   : std::pair{0, 0};
    };
    const std::pair<int, int> size = windowSize();

    for (int restart = 1; restart <= 2; ++restart) {
        frame()->SendMessage(WM_CLOSE);
        ASSERT_FALSE(frame() && frame()->IsWindow()) << "the program did not end";
        app.reset();
        QApplication::processEvents();
        ASSERT_TRUE(start());
        tavelo_test::handlePosted();
        EXPECT_EQ(frame()->GetMeasSetupName(), CString("Hidden bars")) << restart;
        const bool modified = frame()->UpdateSetupModified();
        EXPECT_FALSE(modified) << "restart " << restart;
        if (modified) {
            std::istringstream now(readAll(CMeasBarSettings::GetTempSetupPath().str()));
            std::istringstream stored(readAll(frame()->GetMeasSetupPath("Hidden bars").str()));
            for (std::string a, b; std::getline(now, a) && std::getline(stored, b);)
                if (a != b)
                    ADD_FAILURE() << "now " << a << ", stored " << b;
        }
        EXPECT_EQ(windowSize(), size) << "restart " << restart;
        EXPECT_FALSE(frame()->GetMeasureBar()->IsBarVisible()) << restart;
    }
    for (size_t i = asked; i < prompts.asked().size(); ++i)
        ADD_FAILURE() << "asked: " << prompts.asked()[i].text.str();
}

// A window that cannot be made at the start says which part failed (there is no system error
// code to show), and the windows made before it still come back with their setups.
TEST_F(RestartTest, AWindowThatCannotBeMadeSaysWhatFailedAndTheOthersComeBack)
{
    realDocument = true;
    ASSERT_TRUE(start());
    ASSERT_TRUE(frame()->ExecuteCommand(57600));   // a second window
    ASSERT_EQ(windows().size(), 2u);
    frame()->SendMessage(WM_CLOSE);
    ASSERT_FALSE(frame()->IsWindow());
    app.reset();
    QApplication::processEvents();

    // The view of the second window the start reopens cannot be made (the start's own window
    // and the first one reopened are there by then).
    CTaveloApp::SetPlotViewFactory([this](CCmdTarget* document, CMDIChildWnd*) -> std::unique_ptr<CWnd> {
        if (app->GetMainDocumentFrames().size() >= 2)
            return nullptr;
        auto view = std::make_unique<CPlotWindowView>();
        view->SetDocument(dynamic_cast<CTaveloDoc*>(document));
        if (!view->Create(nullptr))
            return nullptr;
        view->OnInitialUpdate();
        return view;
    });
    const bool started = start();
    CTaveloApp::SetPlotViewFactory(nullptr);
    ASSERT_TRUE(started);
    std::vector<std::string> texts;
    for (const MessageBoxRequest& r : prompts.asked())
        texts.push_back(r.text.str());
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "Error: Could not open new window: its view could not be created");
    const std::vector<WindowState> after = windows();
    ASSERT_EQ(after.size(), 1u) << "the window made before the failure stays, the start's own goes";
    EXPECT_FALSE(after[0].marked);
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
