// The program ends and starts again on the same account: the plot windows open at the end come
// back in the same order, each with its own setup (not the first window's), marked as they were,
// and showing the same curves, because the setup they came from carries its measurement.
#include <QApplication>
#include <QComboBox>
#include <QMainWindow>
#include <QPixmap>
#include <QScreen>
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
#include "app/PlotDialogRunners.h"
#include "plot/ShortWindowResponse.h"
#include "chart/ChartModel.h"
#include "chart/ChartSeries.h"
#include "charts/CPlot.h"
#include "framework/CMDIChildWnd.h"
#include "platform/StoredPath.h"
#include "core/ui/CTaveloDoc.h"
#include "setups/CMeasBarSettings.h"
#include "setups/CStorePostProcSetupDlg.h"
#include "setups/CStoreSetupDlg.h"
#include "shell/CStartupHelpDlg.h"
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
    // limit on a whole sample), which setups written before any measurement cannot hold: the
    // windows start unmarked from their setups, the next check marks them, and so does the next
    // start, which compares each window with its setup.
    for (const WindowState& w : windows())
        EXPECT_FALSE(w.marked) << w.name;
    for (CMDIChildWnd* child : app->GetMainDocumentFrames())
        if (auto* view = dynamic_cast<CPlotWindowView*>(child->GetActiveView())) {
            EXPECT_TRUE(view->CheckSetupModifiedNow()) << view->GetSetupName().str();
            EXPECT_NE(readAll(view->GetStoredSetupPath().str()), readAll(view->GetTempSetupPath("temp").str()))
                << "the copy should differ from the stored setup, or the mark proves nothing";
        }
    const std::vector<WindowState> before = windows();
    ASSERT_EQ(before.size(), 2u);
    const bool leftFirst = before[0].name == "Left";
    const WindowState& left = before[leftFirst ? 0 : 1];
    const WindowState& rightWindow = before[leftFirst ? 1 : 0];
    EXPECT_EQ(left.name, "Left");
    EXPECT_EQ(rightWindow.name, "Right");
    EXPECT_EQ(left.plots, 3);
    EXPECT_EQ(rightWindow.plots, 1);
    for (const WindowState& w : before)
        EXPECT_NE(w.curves.front(), "") << "the setup's measurement is not plotted in " << w.name;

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
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i], before[i]);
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
        ASSERT_TRUE(exitProgram()) << "the program did not end";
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

// The last settings as a user leaves them through the measure bar: an MLS setup's order and
// averages picked there, the setup stored under a new name with its
// window's post-processing setup, the program ended from the File menu. "Close" in the start-up
// help at the next start goes on with that setup, its values and its window.
TEST_F(RestartTest, CloseAtTheNextStartBringsBackWhatTheMeasureBarLeft)
{
    realDocument = true;
    ProfileStore::instance().WriteProfileInt("Tavelo", "Has configured hardware", 1);
    ASSERT_TRUE(start());
    {
        std::string tvm = readAll(fs::path(AppFolders::resourceDir()) / "setups" / "SetupsMeasurement" /
                                  "Sound Cards_Default.tvm");
        tvm = replaceLine(tvm, "[MeasSettingsImpRes_StimulusType]", "2");
        tvm = replaceLine(tvm, "[MainSeqOrder]", "16");
        tvm = replaceLine(tvm, "[MainAvgNo]", "1");
        const fs::path folder = StoredPath::SetupsRoot() + "SetupsMeasurement";
        fs::create_directories(folder);
        std::ofstream(folder / "MLS.tvm", std::ios::binary) << tvm;
    }
    frame()->LoadMeasSetupByName("MLS", false, false);
    QMainWindow* main = frame()->GetMainWindow();
    auto title = [&] { return frame()->GetMainWindow()->windowTitle().toStdString(); };
    ASSERT_EQ(title(), "Tavelo - MLS");
    frame()->ShowControlBar(frame()->GetMeasureBar(), true, false);
    // The keyboard focus goes where a click puts it only in the active window, as on the desktop.
    auto activate = [main] {
        main->activateWindow();
        return tavelo_test::spinUntil([main] { return QApplication::activeWindow() == main; }, 10000);
    };
    ASSERT_TRUE(activate());
    auto box = [this](int id) { return qobject_cast<QComboBox*>(frame()->GetMeasureBar()->GetDlgItem(id)->m_hWnd); };
    auto text = [this](int id) { return frame()->GetMeasureBar()->GetDlgItem(id)->GetWindowText().str(); };
    // A click into a list, then on one of its entries.
    auto pick = [&](int id, const char* entry) {
        QComboBox* list = box(id);
        list->setFocus(Qt::MouseFocusReason);
        const int index = list->findText(entry);
        ASSERT_GE(index, 0) << entry;
        list->setCurrentIndex(index);
        emit list->activated(index);
        QApplication::processEvents();
    };
    pick(1005, "15");
    pick(1002, "4");
    ASSERT_EQ(title(), "Tavelo - MLS *");

    script.on(CStoreSetupDlg::IDD).set(CStoreSetupDlg::IDC_NAME, "Mine").press(IDOK);
    prompts.queue(IDYES);   // the window's post-processing setup takes the new name as well
    ASSERT_TRUE(frame()->ExecuteCommand(33009));   // Setup > Store...
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(title(), "Tavelo - Mine");
    const std::vector<WindowState> before = windows();
    ASSERT_EQ(before.size(), 1u);
    EXPECT_EQ(before[0].name, "Mine");

    // Back in the main window after the store, the averages field has the focus again; the
    // main window hides at the end and takes the focus from it, as the window system does.
    ASSERT_TRUE(activate());
    box(1002)->setFocus(Qt::ActiveWindowFocusReason);
    ASSERT_TRUE(tavelo_test::spinUntil([&] { return QApplication::focusWidget() == box(1002) ||
                                                    (QApplication::focusWidget() &&
                                                     box(1002)->isAncestorOf(QApplication::focusWidget())); },
                                       10000));
    ASSERT_TRUE(frame()->ExecuteCommand(57665));   // File > Exit
    ASSERT_FALSE(frame() && frame()->IsWindow()) << "the program did not end";
    app.reset();
    QApplication::processEvents();
    // What the next start goes on with: the window that was open, and its copy.
    const std::string temp = readAll(CMeasBarSettings::GetTempSetupPath().str());
    EXPECT_NE(temp.find("[OpenWindowsOnStartup]\tMine\n"), std::string::npos);
    EXPECT_NE(temp.find("[WindowCount]\t1\n"), std::string::npos);
    EXPECT_NE(ProfileStore::instance().GetProfileString("Tavelo", "OpenTempOnStartup", ""), CString());

    startupHelp = true;
    ProfileStore::instance().WriteProfileInt("Tavelo", "DontDisplayStartupDialogBox", 0);
    script.on(CStartupHelpDlg::IDD).press(IDCANCEL);   // "&Close"
    ASSERT_TRUE(start());
    EXPECT_EQ(script.opened(CStartupHelpDlg::IDD), 1);
    EXPECT_EQ(title(), "Tavelo - Mine");
    EXPECT_EQ(text(1005), "15");
    EXPECT_EQ(text(1002), "4");
    const std::vector<WindowState> after = windows();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].name, "Mine");
    EXPECT_FALSE(after[0].marked);
    for (size_t i = 1; i < prompts.asked().size(); ++i)
        ADD_FAILURE() << "asked: " << prompts.asked()[i].text.str();
    EXPECT_TRUE(script.problems().empty()) << (script.problems().empty() ? "" : script.problems()[0].str());
}

// A window that cannot be made at the start says which part failed (there is no system error
// code to show), and the windows made before it still come back with their setups.
TEST_F(RestartTest, AWindowThatCannotBeMadeSaysWhatFailedAndTheOthersComeBack)
{
    realDocument = true;
    ASSERT_TRUE(start());
    ASSERT_TRUE(frame()->ExecuteCommand(57600));   // a second window
    ASSERT_EQ(windows().size(), 2u);
    ASSERT_TRUE(exitProgram()) << "the program did not end";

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

// What a stored setup brings with it besides its window: the measurement it links (named relative
// to the setups folder) and a toolbar hidden the whole time.
struct StoredSetupCase {
    const char* name;
    bool linkedMeasurement;
    bool hiddenToolbar;
};

std::ostream& operator<<(std::ostream& os, const StoredSetupCase& c) { return os << c.name; }

// A setup stored with its window, then the program ended and started again and again, with and
// without the start-up help in between: only what the user changed and did not store is marked.
class RestartMarksTest : public RestartTest, public ::testing::WithParamInterface<StoredSetupCase> {
protected:
    // The titles a user reads: the main window's, then each plot window's.
    std::vector<std::string> titles() const
    {
        std::vector<std::string> out{frame()->GetMainWindow()->windowTitle().toStdString()};
        for (CMDIChildWnd* child : app->GetMainDocumentFrames())
            if (auto* view = dynamic_cast<CPlotWindowView*>(child->GetActiveView())) {
                // The window's name and its mark ("Left *"), before the plot it shows.
                const std::string title = view->GetFrameTitle().str();
                out.push_back(title.substr(0, title.find(" - Plot")));
            }
        return out;
    }

    static std::string joined(const std::vector<std::string>& titles)
    {
        std::string out;
        for (const std::string& t : titles)
            out += "[" + t + "] ";
        return out;
    }

    // File > Exit, then a new start; the start-up help (when shown) is closed with "Close".
    void restart(bool startupBox)
    {
        ASSERT_TRUE(exitProgram()) << "the program did not end";
        startupHelp = startupBox;
        ProfileStore::instance().WriteProfileInt("Tavelo", "DontDisplayStartupDialogBox", startupBox ? 0 : 1);
        // A user who has set up the sound card may go on with "Close".
        ProfileStore::instance().WriteProfileInt("Tavelo", "Has configured hardware", 1);
        const int helpBefore = script.opened(CStartupHelpDlg::IDD);
        if (startupBox)
            script.on(CStartupHelpDlg::IDD).press(IDCANCEL);
        ASSERT_TRUE(start());
        EXPECT_EQ(script.opened(CStartupHelpDlg::IDD), helpBefore + (startupBox ? 1 : 0));
    }

    // The differing rows of the frame's setup and of the window's, for a failure's message.
    std::string differences() const
    {
        std::string out;
        auto compare = [&out](const std::string& now, const std::string& stored) {
            std::istringstream a(readAll(now)), b(readAll(stored));
            for (std::string x, y; std::getline(a, x) && std::getline(b, y);)
                if (x != y)
                    out += "\n  now " + x + ", stored " + y;
        };
        frame()->SaveTempSetup();
        compare(CMeasBarSettings::GetTempSetupPath().str(), frame()->GetMeasSetupPath("Mine").str());
        for (CMDIChildWnd* child : app->GetMainDocumentFrames())
            if (auto* view = dynamic_cast<CPlotWindowView*>(child->GetActiveView())) {
                view->SaveTempSetupDefault();
                compare(view->GetTempSetupPath("temp").str(), view->GetStoredSetupPath().str());
            }
        return out;
    }
};

TEST_P(RestartMarksTest, OnlyAChangeNotStoredIsMarkedAfterEachRestart)
{
    const StoredSetupCase c = GetParam();
    realDocument = true;
    RegisterPlotDialogRunners();         // as the program does at start
    InstallShortWindowResponseHook();
    ASSERT_TRUE(start());
    if (c.linkedMeasurement) {
        const fs::path wav = fs::path(StoredPath::SetupsRoot()) / "Measurements" / "impulse.wav";
        fs::create_directories(wav.parent_path());
        writeImpulseWav(wav);
        ASSERT_TRUE(app->OpenDocumentFile(CString(wav.string().c_str())));
    }
    if (c.hiddenToolbar) {
        frame()->ShowControlBar(frame()->GetPlotTypeToolbar(), false, false);
        tavelo_test::handlePosted();   // the main window's new layout
    }
    // Window > Save Post-processing as "Left", after anything was plotted; then Setup > Store as
    // "Mine", the window keeping its own setup.
    script.on(CStorePostProcSetupDlg::IDD).set(CStorePostProcSetupDlg::IDC_NAME, "Left").press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(33012));
    script.on(CStoreSetupDlg::IDD)
        .set(CStoreSetupDlg::IDC_NAME, "Mine")
        .check(CStoreSetupDlg::IDC_MEASUREMENTS, c.linkedMeasurement ? 1 : 0)
        .press(IDOK);
    prompts.queue(IDNO);   // the window's post-processing setup keeps its name
    frame()->OnStoreSetup();
    for (const CString& p : script.problems())
        ADD_FAILURE() << p.str();
    prompts.clear();
    const std::vector<std::string> stored{"Tavelo - Mine", "Left"};
    ASSERT_EQ(titles(), stored) << differences();

    for (int restart = 1; restart <= 5; ++restart) {
        const bool startupBox = restart % 2 == 0;
        this->restart(startupBox);
        if (HasFatalFailure())
            return;
        EXPECT_EQ(titles(), stored) << "restart " << restart << (startupBox ? " after the start-up help" : "")
                                    << differences();
    }

    if (const char* dir = std::getenv("TAVELO_SCREENSHOT_DIR"); dir && GetParam().hiddenToolbar) {
        tavelo_test::letTheScreenDraw();
        EXPECT_EQ(titles(), stored) << "settled" << differences();
        // The whole screen: the window manager draws the title.
        QScreen* screen = frame()->GetMainWindow()->screen();
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(screen->grabWindow(0).save(QString::fromUtf8(dir) + "/restart_unmarked.png"));
    }

    // A change not stored: White background in the window, and a toolbar hidden (or shown) in
    // the main window. Each start says so until it is stored.
    ASSERT_TRUE(frame()->ExecuteCommand(32899));
    ASSERT_TRUE(frame()->ExecuteCommand(59392));
    tavelo_test::handlePosted();   // the window's repaint and the main window's new layout
    const std::vector<std::string> changed{"Tavelo - Mine *", "Left *"};
    frame()->UpdateSetupModified();
    ASSERT_EQ(titles(), changed);
    for (const bool startupBox : {false, true}) {
        restart(startupBox);
        if (HasFatalFailure())
            return;
        EXPECT_EQ(titles(), changed) << (startupBox ? "after the start-up help" : "without the start-up help");
    }
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
}

// The same with the measurement the setup links, which the stored setup names relative to the
// setups folder, as the copy the comparison writes must too.
INSTANTIATE_TEST_SUITE_P(Stored, RestartMarksTest,
                         ::testing::Values(StoredSetupCase{"Window", false, false},
                                           StoredSetupCase{"HiddenToolbar", false, true},
                                           StoredSetupCase{"LinkedMeasurement", true, false},
                                           StoredSetupCase{"LinkedAndHiddenToolbar", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
