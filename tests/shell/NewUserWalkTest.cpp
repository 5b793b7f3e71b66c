// What a new user meets in the first minutes: the start-up help's buttons, the floating plot-type
// toolbar, Esc, and the texts of the first settings dialogs opened.
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QTextBrowser>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "LoopbackFixture.h"
#include "app/PlotDialogRunners.h"
#include "framework/CDialogTemplate.h"
#include "framework/CStatusBar.h"
#include "plotsettings/CParameterPlotSettingsDlg.h"
#include "plotsettings/CTimeDataSettingsDlg.h"
#include "plotsettings/CWaterfallSettingsDlg.h"
#include "platform/StoredPath.h"
#include "plotsettings/CEraseCurvesDlg.h"
#include "setups/CMeasBarSettings.h"
#include "setups/CMeasSetupDlg.h"
#include "setups/CMeasTasksDlg.h"
#include "setups/CStoreSetupDlg.h"
#include "shell/CStartupHelpDlg.h"

namespace {
namespace TAVELO_UNITY_ID {

class NewUserWalkTest : public LoopbackShellTest {
protected:
    // The user exits, and at the next start answers the start-up help with "&Close", which asks
    // nothing more.
    void exitAndCloseTheHelpAtTheNextStart()
    {
        frame()->SendMessage(WM_CLOSE);
        ASSERT_FALSE(frame()->IsWindow());
        app.reset();
        startupHelp = true;
        ProfileStore::instance().WriteProfileInt("Tavelo", "DontDisplayStartupDialogBox", 0);
        const int helpBefore = script.opened(CStartupHelpDlg::IDD);
        script.on(CStartupHelpDlg::IDD).press(IDCANCEL);
        ASSERT_TRUE(start());
        EXPECT_EQ(script.opened(CStartupHelpDlg::IDD), helpBefore + 1);
        EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
    }
};

// A copy of the shipped setup with the given lines changed, stored in the setups folder.
void storeSetup(const std::string& name, const std::map<std::string, std::string>& changed)
{
    const std::string folder = AppFolders::dataDir() + "/SetupsMeasurement/";
    std::ifstream in(folder + "Sound Cards_Default.tvm");
    ASSERT_TRUE(in.good());
    std::ofstream out(folder + name + ".tvm");
    for (std::string line; std::getline(in, line);) {
        const auto it = changed.find(line.substr(0, line.find('\t')));
        out << (it != changed.end() ? it->first + "\t" + it->second : line) << "\n";
    }
}

// The rows in which the settings now differ from the stored setup, for a failure's message.
std::string changedRows(CMainFrame* frame, const char* name)
{
    frame->SaveTempSetup();
    std::ifstream now(CMeasBarSettings::GetTempSetupPath().str(), std::ios::binary);
    std::ifstream stored(frame->GetMeasSetupPath(name).str(), std::ios::binary);
    std::string out;
    for (std::string a, b; std::getline(now, a) && std::getline(stored, b);)
        if (a != b)
            out += "\n  now " + a + ", stored " + b;
    return out;
}

QRect menuBarOnScreen(CMainFrame* frame)
{
    const QMenuBar* menu = frame->GetMainWindow()->menuBar();
    return QRect(menu->mapToGlobal(QPoint(0, 0)), menu->size());
}

// At the first start "&Close" sends the user to "&Load...", which leads on to the sound-card
// question; from then on "&Close" goes on with the settings the program left at its exit. The
// help page the dialog opens is shown beside it, not blocked behind it.
TEST_F(NewUserWalkTest, StartupHelpLoadLeadsOnAndCloseContinuesAtTheNextStart)
{
    startupHelp = true;
    prompts.queue(IDOK);   // "Please click the 'Load' button ..."
    prompts.queue(IDNO);   // "Do you want to perform measurements ...?": analysis only
    script.on(CStartupHelpDlg::IDD).press(IDCANCEL).press(IDOK);
    script.on(CMeasSetupDlg::IDD).press(IDCANCEL);
    ASSERT_TRUE(start());
    ASSERT_GE(prompts.asked().size(), 2u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text, "Please click the 'Load' button to load a setup to get started.");
    EXPECT_EQ(prompts.asked()[1].text.Left(58), "Do you want to perform measurements (with your sound card)");
    EXPECT_EQ(script.opened(CMeasSetupDlg::IDD), 1);
    frame()->SendMessage(WM_CLOSE);
    ASSERT_FALSE(frame()->IsWindow());
    const std::string temp = CMeasBarSettings::GetTempSetupPath().c_str();
    EXPECT_TRUE(std::filesystem::is_regular_file(StoredPath::Resolve(temp))) << temp;
    app.reset();

    prompts.clear();
    bool helpShown = false;
    bool helpOwned = false;
    QRect helpPlace, dialogPlace, screenRoom;
    script.on(CStartupHelpDlg::IDD)
        .press(1448)   // "First time user: Click here to get started"
        .inspect([&](CDialog& dlg) {
            tavelo_test::spinUntil(
                [] {
                    for (QWidget* w : QApplication::topLevelWidgets())
                        if (w->isVisible() && w->windowTitle() == "Tavelo Help")
                            return true;
                    return false;
                },
                20000);
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->windowTitle() == "Tavelo Help") {
                    helpShown = true;
                    helpOwned = w->parentWidget() == dlg.m_hWnd;
                    helpPlace = w->frameGeometry();
                }
            dialogPlace = dlg.m_hWnd->frameGeometry();
            screenRoom = dlg.m_hWnd->screen()->availableGeometry();
            if (const char* dir = std::getenv("TAVELO_SCREENSHOT_DIR"))
                QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromUtf8(dir) + "/startup_help_page.png");
        })
        .press(IDCANCEL);
    ASSERT_TRUE(start());
    EXPECT_EQ(script.opened(CStartupHelpDlg::IDD), 2);
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
    EXPECT_TRUE(script.problems().empty());
    // The page was open while the dialog was, in a window of the dialog's own, which the dialog
    // does not block.
    ASSERT_TRUE(helpShown);
    EXPECT_TRUE(helpOwned);
    // Beside the dialog, not over it, and both on the screen.
    auto text = [](const QRect& r) {
        return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
               std::to_string(r.height());
    };
    const std::string places = "help " + text(helpPlace) + ", dialog " + text(dialogPlace) + ", screen " + text(screenRoom);
    EXPECT_FALSE(helpPlace.intersects(dialogPlace)) << places;
    EXPECT_TRUE(screenRoom.contains(helpPlace)) << places;
    EXPECT_TRUE(screenRoom.contains(dialogPlace)) << places;
    EXPECT_GE(helpPlace.width(), 200);
}

// "&Close" at the next start goes on where the user left off: the measurement settings changed
// before the exit, and the floating plot-type toolbar where the user had put it.
TEST_F(NewUserWalkTest, CloseAtTheNextStartGoesOnWhereTheUserLeftOffToolbarIncluded)
{
    ASSERT_TRUE(start());
    ProfileStore::instance().WriteProfileInt("Tavelo", "Has configured hardware", 1);
    chooseMls();
    frame()->GetMeasSheet()->Values().mls.order = "13";
    CToolBar* bar = frame()->GetPlotTypeToolbar();
    if (!bar->IsBarVisible()) {
        ASSERT_TRUE(frame()->ExecuteCommand(32977));
    }
    CRect main = frame()->GetMainWindowRect();
    frame()->FloatControlBar(bar, CPoint(main.left + 300, main.top + 250), CBRS_ALIGN_TOP);
    bar->GetDockWidget()->move(main.left + 300, main.top + 250);
    ASSERT_TRUE(bar->IsBarVisible());

    ASSERT_NO_FATAL_FAILURE(exitAndCloseTheHelpAtTheNextStart());
    const MeasSheetValues& values = frame()->GetMeasSheet()->Values();
    EXPECT_EQ(values.general.stimulusType, 2);
    EXPECT_EQ(values.mls.order, CString("13"));
    bar = frame()->GetPlotTypeToolbar();
    ASSERT_TRUE(bar->IsBarVisible());
    EXPECT_TRUE(bar->IsFloating());
    main = frame()->GetMainWindowRect();
    const CRect back = bar->GetBarRect();
    EXPECT_EQ(back.left - main.left, 300);
    EXPECT_EQ(back.top - main.top, 250);
    grabScreen("close_goes_on_after_restart.png");
}

// The settings the program left at its exit differ from the setup they name: "&Close" at the next
// start goes on with them and the title says the setup is changed (" *"), as it did before the
// exit. It used to show the MLS setup's name unmarked while the program measured a sweep.
TEST_F(NewUserWalkTest, CloseAtTheNextStartKeepsTheMarkOfASetupChangedAndNotStored)
{
    ASSERT_TRUE(start());
    ProfileStore::instance().WriteProfileInt("Tavelo", "Has configured hardware", 1);
    chooseMls();
    script.on(CStoreSetupDlg::IDD).set(CStoreSetupDlg::IDC_NAME, "MLS room").press(IDOK);
    prompts.queue(IDNO);   // the window's post-processing setup keeps its name
    frame()->OnStoreSetup();
    ASSERT_EQ(frame()->GetMeasSetupName(), CString("MLS room"));
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    prompts.clear();
    ASSERT_FALSE(frame()->UpdateSetupModified()) << changedRows(frame(), "MLS room");
    frame()->GetMeasSheet()->Values().general.stimulusType = 0;   // a single sweep
    ASSERT_TRUE(frame()->UpdateSetupModified());
    ASSERT_EQ(frame()->GetMainWindow()->windowTitle().toStdString(), "Tavelo - MLS room *");

    ASSERT_NO_FATAL_FAILURE(exitAndCloseTheHelpAtTheNextStart());
    EXPECT_EQ(frame()->GetMeasSetupName(), CString("MLS room"));
    EXPECT_EQ(frame()->GetMeasSheet()->Values().general.stimulusType, 0) << "the sweep is what it measures";
    EXPECT_EQ(frame()->GetMainWindow()->windowTitle().toStdString(), "Tavelo - MLS room *");

    // Stored, the mark goes, and the next start brings the stored setup back unmarked.
    const CString stored = frame()->GetMeasSetupPath("MLS room");
    ASSERT_TRUE(CMeasBarSettings::Instance().Write(stored));
    EXPECT_FALSE(frame()->UpdateSetupModified()) << changedRows(frame(), "MLS room");
    frame()->SendMessage(WM_CLOSE);
    ASSERT_FALSE(frame()->IsWindow());
    app.reset();
    script.on(CStartupHelpDlg::IDD).press(IDCANCEL);
    ASSERT_TRUE(start());
    EXPECT_EQ(frame()->GetMainWindow()->windowTitle().toStdString(), "Tavelo - MLS room");
}

// A setup stored with the floating plot-type toolbar at the main window's corner brings it back
// below the menus, not over them; a place the user chose comes back as it was.
TEST_F(NewUserWalkTest, TheFloatingPlotTypeToolbarComesBackWhereItWasNeverOverTheMenus)
{
    ASSERT_TRUE(start());
    storeSetup("Corner", {{"[PlotTypeToolBar_Top]", "0"}, {"[PlotTypeToolBar_Left]", "0"},
                          {"[PlotTypeToolBar_IsFloating]", "1"}, {"[PlotTypeToolBar_IsVisible]", "1"}});
    frame()->LoadMeasSetupByName("Corner", false, false);
    CToolBar* bar = frame()->GetPlotTypeToolbar();
    ASSERT_TRUE(bar->IsBarVisible());
    ASSERT_TRUE(bar->IsFloating());
    const CRect corner = bar->GetBarRect();
    EXPECT_GT(corner.top, menuBarOnScreen(frame()).bottom());
    EXPECT_EQ(corner.left, frame()->GetMainWindowRect().left);
    grabScreen("plot_type_toolbar_below_menus.png");

    // Moved by the user, stored, and read again after the bar went elsewhere.
    const CRect main = frame()->GetMainWindowRect();
    bar->GetDockWidget()->move(main.left + 300, main.top + 250);
    const CString path = frame()->GetMeasSetupPath("Moved");
    ASSERT_TRUE(CMeasBarSettings::Instance().Write(path));
    bar->GetDockWidget()->move(main.left + 10, main.top + 400);
    frame()->LoadMeasSetupByName("Moved", false, false);
    const CRect back = frame()->GetPlotTypeToolbar()->GetBarRect();
    EXPECT_EQ(back.left - main.left, 300);
    EXPECT_EQ(back.top - main.top, 250);
}

// Erase Curves as it opens ("all" curves, "Clear memory" ticked) drops the opened file with its
// curves: neither the plot window's caption nor the main window's title names it afterwards.
TEST_F(NewUserWalkTest, AfterEraseCurvesNoTitleNamesTheErasedFile)
{
    RegisterPlotDialogRunners();
    ASSERT_TRUE(start());
    const std::string file = AppFolders::dataDir() + "/erased-response.wav";
    std::filesystem::create_directories(AppFolders::dataDir());
    std::filesystem::copy_file(TAVELO_TEST_DATA "/view/impulses3.wav", file,
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(app->OpenDocumentFile(CString(file.c_str())));
    CPlotWindowView* v = view();
    ASSERT_NE(v, nullptr);
    ASSERT_GE(v->GetFrameTitle().Find("erased-response"), 0) << v->GetFrameTitle().str();

    script.on(CEraseCurvesDlg::IDD).press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(32961));
    EXPECT_EQ(script.opened(CEraseCurvesDlg::IDD), 1);
    EXPECT_TRUE(script.problems().empty());
    EXPECT_EQ(v->Plots().GetActivePlot()->CountCurves(), 0);
    for (CMeasurement* m : document()->GetMeasurements())
        EXPECT_EQ(m->GetChannelCount() > 0 ? m->GetFile(0).GetPath().Find("erased-response") : -1, -1);
    EXPECT_LT(v->GetFrameTitle().Find("erased-response"), 0) << v->GetFrameTitle().str();
    QWidget* caption = v->m_hWnd;
    while (caption && !qobject_cast<QMdiSubWindow*>(caption))
        caption = caption->parentWidget();
    ASSERT_NE(caption, nullptr);
    EXPECT_FALSE(caption->windowTitle().contains("erased-response")) << caption->windowTitle().toStdString();
    EXPECT_FALSE(frame()->GetMainWindow()->windowTitle().contains("erased-response"));
}

// Esc cancels a run; with nothing running the status line does not claim a cancelled one.
TEST_F(NewUserWalkTest, EscWithNothingRunningReportsNoCancelledMeasurement)
{
    ASSERT_TRUE(start());
    frame()->SetMessageText("Ready");
    ASSERT_TRUE(frame()->TranslateAccelerator("Esc"));
    EXPECT_EQ(frame()->GetStatusBar()->GetPaneText(0), "Ready");
}

// The first settings dialogs as a new user opens them, before any measurement: the step
// response's processing type is there (fixed, so disabled), the waterfall's FFT sizes show
// their milliseconds at the settings' 48 kHz (1024 samples: 21.33 ms), and a label's "&" marks
// its key instead of being shown.
TEST_F(NewUserWalkTest, FirstSettingsDialogsShowEveryControlTheirLabelsName)
{
    RegisterPlotDialogRunners();
    ASSERT_TRUE(start());
    script.on(CTimeDataSettingsDlg::IDD_STEP_RESPONSE)
        .inspect([](CDialog& dlg) {
            QWidget* type = dlg.GetDlgItem(CTimeDataSettingsDlg::IDC_PROCESS_TYPE)->GetSafeHwnd();
            EXPECT_TRUE(type->isVisibleTo(dlg.m_hWnd));
            EXPECT_FALSE(type->isEnabled());
            EXPECT_EQ(static_cast<QComboBox*>(type)->currentText(), "Integral (Step response)");
            if (const char* dir = std::getenv("TAVELO_SCREENSHOT_DIR"))
                dlg.m_hWnd->grab().save(QString::fromUtf8(dir) + "/step_response_settings.png");
        })
        .press(IDCANCEL);
    ASSERT_TRUE(frame()->ExecuteCommand(32904));
    EXPECT_EQ(script.opened(CTimeDataSettingsDlg::IDD_STEP_RESPONSE), 1);

    script.on(CWaterfallSettingsDlg::IDD)
        .inspect([](CDialog& dlg) {
            CString fft;
            dlg.GetDlgItemText(CWaterfallSettingsDlg::IDC_FFT_MS, fft);
            EXPECT_EQ(fft, "21.33");
            CString shift;
            dlg.GetDlgItemText(CWaterfallSettingsDlg::IDC_SHIFT_MS, shift);
            EXPECT_EQ(shift, "21.33");
            if (const char* dir = std::getenv("TAVELO_SCREENSHOT_DIR"))
                dlg.m_hWnd->grab().save(QString::fromUtf8(dir) + "/waterfall_settings.png");
        })
        .press(IDCANCEL);
    ASSERT_TRUE(frame()->ExecuteCommand(32866));
    EXPECT_EQ(script.opened(CWaterfallSettingsDlg::IDD), 1);

    // Measurement > Tasks: the plotting choice shows what the program does with a new run.
    script.on(CMeasTasksDlg::IDD)
        .inspect([](CDialog& dlg) {
            auto* plotting = qobject_cast<QComboBox*>(dlg.GetDlgItem(CMeasTasksDlg::IDC_PLOTTING)->GetSafeHwnd());
            ASSERT_NE(plotting, nullptr);
            EXPECT_EQ(plotting->currentText(), "Plot in all windows");
            if (const char* dir = std::getenv("TAVELO_SCREENSHOT_DIR"))
                dlg.m_hWnd->grab().save(QString::fromUtf8(dir) + "/measurement_tasks.png");
        })
        .press(IDCANCEL);
    ASSERT_TRUE(frame()->ExecuteCommand(32814));
    EXPECT_EQ(script.opened(CMeasTasksDlg::IDD), 1);
    EXPECT_TRUE(script.problems().empty());

    QWidget container;
    CDialogTemplate::Find(CParameterPlotSettingsDlg::IDD)->Build(&container);
    bool found = false;
    for (QLabel* label : container.findChildren<QLabel*>())
        if (label->text() == "&Polarity-check detection limit [%]:") {
            found = true;
            ASSERT_NE(label->buddy(), nullptr);
            EXPECT_EQ(label->buddy()->objectName(), QString::number(CParameterPlotSettingsDlg::IDC_POLARITY_LIMIT));
        }
    EXPECT_TRUE(found);
    if (const char* dir = std::getenv("TAVELO_SCREENSHOT_DIR")) {
        container.adjustSize();
        container.grab().save(QString::fromUtf8(dir) + "/levels_settings.png");
    }
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
