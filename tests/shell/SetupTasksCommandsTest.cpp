// The measurement tasks and the setup shortcut keys in the running program: Ctrl+T, the menu
// item and the settings sheet's "&T..." open the frame's tasks, whose values a stored setup then
// holds and a run obeys (the program before a run); Setup > Shortcuts... assigns a setup to a
// function key, which loads it and may start a run. With TAVELO_SCREENSHOT_DIR set, pictures.
#include <QScreen>
#include <filesystem>
#include <fstream>

#include "LoopbackFixture.h"
#include "app/PlotDialogRunners.h"
#include "framework/CComboBox.h"
#include "platform/StoredPath.h"
#include "core/ui/CSavingDefaultsDlg.h"
#include "plotsettings/CCopyDataOptionsDlg.h"
#include "setups/CMeasBarSettings.h"
#include "setups/CMeasTasksDlg.h"
#include "view/PlotViewHost.h"
#include "setups/COptionsDlg.h"
#include "setups/CSetupDialogBar.h"
#include "setups/CSetupFolderDlg.h"
#include "setups/CSinusoidSettingsDlg.h"
#include "setups/SetupsHost.h"
#include "shell/COpenPlotDlg.h"
#include "setups/CSetupShortcutsDlg.h"

namespace {
namespace TAVELO_UNITY_ID {

namespace fs = std::filesystem;

std::string fileText(const fs::path& p)
{
    std::ifstream is(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(is), {});
}

class SetupTasksCommandsTest : public LoopbackShellTest {
protected:
    void grab(const char* name)
    {
        const char* dir = std::getenv("TAVELO_SCREENSHOT_DIR");
        if (!dir || !*dir)
            return;
        tavelo_test::letTheScreenDraw();
        EXPECT_TRUE(screenPicture().save(QString::fromUtf8(dir) + "/" + name));
    }
    std::vector<std::string> asked() const
    {
        std::vector<std::string> out;
        for (const MessageBoxRequest& r : prompts.asked())
            out.push_back(r.text.str());
        return out;
    }
};

TEST_F(SetupTasksCommandsTest, CtrlTOpensTheTasksAndAStoredSetupHoldsWhatOkKept)
{
    ASSERT_TRUE(start());
    const fs::path results = fs::path(AppFolders::dataDir()) / "results.txt";
    ASSERT_TRUE(frame()->IsCommandEnabled(32814));
    script.on(CMeasTasksDlg::IDD)
        .inspect([&](CDialog& d) {
            EXPECT_EQ(d.GetWindowText(), CString("Measurement Tasks"));
            prompts.queueFile({IDOK, {CString(results.c_str())}});
        })
        .select(CMeasTasksDlg::IDC_EXPORT, 2)
        .press(CMeasTasksDlg::IDC_BROWSE_LOG)
        .check(CMeasTasksDlg::IDC_RUN_NEW, 1)
        .set(CMeasTasksDlg::IDC_DELAY_BETWEEN, "1.5")
        .check(CMeasTasksDlg::IDC_RUN_BEFORE, 1)
        .set(CMeasTasksDlg::IDC_EXE_BEFORE, "/bin/true")
        .inspect([&](CDialog&) { grab("meas_tasks.png"); })
        .press(IDOK);
    ASSERT_TRUE(frame()->TranslateAccelerator("Ctrl+T"));
    EXPECT_EQ(script.opened(CMeasTasksDlg::IDD), 1);
    EXPECT_TRUE(script.problems().empty()) << (script.problems().empty() ? "" : script.problems()[0].str());

    // The sequencer reads the restart and its pause from the dialog.
    const SetupsHost::Tasks tasks = SetupsHost::Current().GetTasks();
    EXPECT_TRUE(tasks.runNew);
    EXPECT_DOUBLE_EQ(tasks.delayInBetween, 1.5);

    // The setup holds the tasks' section and, among the frame's lines, the program and the file.
    const CString path = frame()->GetMeasSetupPath("Room_A");
    ASSERT_TRUE(frame()->WriteMeasSetupFile(path));
    const std::string text = fileText(path.str());
    EXPECT_NE(text.find("[Post_RunNew]\t1\n"), std::string::npos);
    EXPECT_NE(text.find("[Post_DelayInBetween]\t1.5\n"), std::string::npos);
    EXPECT_NE(text.find("[Post_ExportData]\t2\n"), std::string::npos);
    EXPECT_NE(text.find("[Post_LogFile]\t" + results.string() + "\n"), std::string::npos);
    EXPECT_NE(text.find("[PreRunExeFlag]\t1\n[PreRunExe]\t/bin/true\n"), std::string::npos);

    // Another setup's tasks replace them; loading Room_A back gives them again.
    CMeasTasksDlg& dlg = frame()->GetMeasTasksDlg();
    dlg.m_bRunNew = 0;
    dlg.m_fDelayInBetween = 0;
    ASSERT_TRUE(frame()->LoadMeasSetupByName("Room_A", false, false));
    EXPECT_EQ(frame()->GetMeasTasksDlg().m_bRunNew, 1);
    EXPECT_FLOAT_EQ(frame()->GetMeasTasksDlg().m_fDelayInBetween, 1.5f);
    EXPECT_EQ(frame()->GetMeasTasksDlg().GetExecutableBefore(), CString("/bin/true"));
    EXPECT_EQ(frame()->GetMeasTasksDlg().GetLogFile(), CString(results.c_str()));

    // The menu item opens the same dialog; Cancel changes nothing.
    script.on(CMeasTasksDlg::IDD).check(CMeasTasksDlg::IDC_RUN_NEW, 0).press(IDCANCEL);
    ASSERT_TRUE(frame()->ExecuteCommand(32814));
    EXPECT_EQ(frame()->GetMeasTasksDlg().m_bRunNew, 1);
}

TEST_F(SetupTasksCommandsTest, TheSettingsSheetsTasksButtonOpensTheFramesTasks)
{
    ASSERT_TRUE(start());
    ASSERT_TRUE(frame()->ExecuteCommand(33158));
    CMeasSheet* sheet = frame()->GetMeasSheet();
    ASSERT_TRUE(sheet && sheet->IsOpen());
    CWnd* page = nullptr;
    for (int i = 0; i < sheet->GetPageCount() && !page; ++i) {
        sheet->SetActivePage(i);
        CPropertyPage* p = sheet->GetPage(i);
        if (p && p->GetSafeHwnd() && p->GetDlgItem(1639))
            page = p;
    }
    ASSERT_NE(page, nullptr);
    script.on(CMeasTasksDlg::IDD).check(CMeasTasksDlg::IDC_LEVELS, 0).press(IDOK);
    page->SendMessage(WM_COMMAND, 1639, 0);
    EXPECT_EQ(script.opened(CMeasTasksDlg::IDD), 1);
    EXPECT_FALSE(SetupsHost::Current().GetTasks().displayLevels);
    // Its "&..." beside the saving choice opens the frame's saving defaults.
    script.on(CSavingDefaultsDlg::IDD).press(IDCANCEL);
    page->SendMessage(WM_COMMAND, 11, 0);
    EXPECT_EQ(script.opened(CSavingDefaultsDlg::IDD), 1);
}

TEST_F(SetupTasksCommandsTest, TheOpenDialogsTasksButtonOpensTheFramesTasks)
{
    ASSERT_TRUE(start());
    script.on(COpenPlotDlg::IDD)
        .inspect([](CDialog& d) { EXPECT_TRUE(d.GetDlgItem(COpenPlotDlg::IDC_MEAS_TASKS)->IsWindowEnabled()); })
        .press(COpenPlotDlg::IDC_MEAS_TASKS);
    script.on(CMeasTasksDlg::IDD).check(CMeasTasksDlg::IDC_RUN_NEW, 1).press(IDOK);
    prompts.queueFile({IDCANCEL, {}});
    ASSERT_TRUE(frame()->ExecuteCommand(32875));
    EXPECT_EQ(script.opened(COpenPlotDlg::IDD), 1);
    EXPECT_EQ(script.opened(CMeasTasksDlg::IDD), 1);
    EXPECT_TRUE(SetupsHost::Current().GetTasks().runNew);
}

TEST_F(SetupTasksCommandsTest, TheProgramBeforeARunHasEndedWhenTheRunStarts)
{
    ASSERT_TRUE(start());
    chooseMls();
    const fs::path marker = fs::path(AppFolders::dataDir()) / "before.marker";
    const fs::path script_ = fs::path(AppFolders::dataDir()) / "before.sh";
    {
        std::ofstream s(script_);
        s << "#!/bin/sh\nsleep 0.2\necho ran > '" << marker.string() << "'\n";
    }
    fs::permissions(script_, fs::perms::owner_all);
    CMeasTasksDlg& dlg = frame()->GetMeasTasksDlg();
    dlg.m_bPreRunExe = 1;
    dlg.m_strPreRunExe = script_.c_str();
    frame()->StoreTasksInKeptLines();
    // F2 runs the program and waits for it before the run starts; the run ends in the event loop
    // afterwards, so the marker is there before any measurement has reached the document.
    CTaveloDoc* doc = document();
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(frame()->TranslateAccelerator("F2"));
    EXPECT_TRUE(fs::exists(marker));
    EXPECT_EQ(doc->GetCurrentMeasurement()->GetChannelCount(), 0);
    EXPECT_TRUE(waitForRun(doc));
    EXPECT_GT(doc->GetCurrentMeasurement()->GetChannelCount(), 0);
}

TEST_F(SetupTasksCommandsTest, FunctionKeysLoadTheirSetupsAndMayStartARun)
{
    ASSERT_TRUE(start());
    chooseMls();
    CMeasBarSettings& settings = CMeasBarSettings::Instance();
    // Room_A measures with MLS of order 13; the settings in use say 12.
    MeasSheetValues& values = frame()->GetMeasSheet()->Values();
    values.mls.order = "13";
    settings.description = "Small room";
    ASSERT_TRUE(frame()->WriteMeasSetupFile(frame()->GetMeasSetupPath("Room_A")));
    settings.description = "in use";
    values.mls.order = "12";

    // Alt+F10 unassigned asks; Yes opens the shortcuts, where Room_A goes to Alt+F10 with a run.
    ASSERT_TRUE(frame()->IsCommandEnabled(33064));
    prompts.queue(IDYES);
    script.on(CSetupShortcutsDlg::IDD)
        .inspect([&](CDialog& d) {
            EXPECT_EQ(d.GetWindowText(), CString("Assign Keyboard Shortcuts to Setups"));
            static_cast<CComboBox*>(d.GetDlgItem(1483))->SelectString(-1, "Room_A");
            grab("setup_shortcuts.png");
        })
        .check(1484, 1)
        .press(IDOK);
    ASSERT_TRUE(frame()->TranslateAccelerator("Alt+F10"));
    ASSERT_EQ(asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(asked()[0], "This shortcut key does not have a setup assigned to it. Do you wish to assign a setup?");
    EXPECT_EQ(ProfileStore::instance().GetProfileString("Tavelo", "Setup_key_5", ""), CString("Room_A"));
    EXPECT_EQ(settings.description, CString("in use"));

    // Now the key loads the setup and starts a run.
    CTaveloDoc* doc = document();
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(frame()->TranslateAccelerator("Alt+F10"));
    EXPECT_EQ(frame()->GetMeasSetupName(), CString("Room_A"));
    EXPECT_EQ(settings.description, CString("Small room"));
    EXPECT_TRUE(waitForRun(doc));
    EXPECT_GT(doc->GetCurrentMeasurement()->GetChannelCount(), 0);
    EXPECT_TRUE(CMeasurementEngine::Instance().abortText.IsEmpty()) << CMeasurementEngine::Instance().abortText.str();
    EXPECT_EQ(CMeasurementEngine::Instance().sequenceLength, 8191);

    // F12 unassigned, No: nothing opens.
    prompts.queue(IDNO);
    ASSERT_TRUE(frame()->TranslateAccelerator("F12"));
    EXPECT_EQ(asked().size(), 2u) << prompts.askedTexts();
    EXPECT_EQ(script.opened(CSetupShortcutsDlg::IDD), 1);
}

TEST_F(SetupTasksCommandsTest, SetupOptionsChooseWhatTheNextStartLoadsAndThePopupMenu)
{
    ASSERT_TRUE(start());
    ASSERT_TRUE(frame()->IsCommandEnabled(33073));
    script.on(COptionsDlg::IDD)
        .inspect([&](CDialog& d) {
            EXPECT_EQ(d.GetWindowText(), CString("Options"));
            EXPECT_EQ(d.IsDlgButtonChecked(COptionsDlg::IDC_LOAD_TEMPORARY), 1);
            grab("setup_options.png");
        })
        .check(COptionsDlg::IDC_LOAD_LAST, 1)
        .check(COptionsDlg::IDC_POPUP, 0)
        .press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(33073));
    EXPECT_EQ(script.opened(COptionsDlg::IDD), 1);
    // A fresh account has no post-processing setups for the window lists: nobody is told.
    EXPECT_TRUE(asked().empty()) << prompts.askedTexts();
    EXPECT_EQ(ProfileStore::instance().GetProfileInt("Tavelo", "InitType", 1), 3);
    // A right click in a plot window now shows no pop-up menu.
    EXPECT_FALSE(PlotViewHost::Current().ShowPopupOnRightClick());
}

TEST_F(SetupTasksCommandsTest, SetupFolderMovesTheSetupsToTheUsersOwnFolder)
{
    ASSERT_TRUE(start());
    // The program's folder holds the default setups after the first start.
    const CString before = frame()->GetMeasSetupPath("Sound Cards_Default");
    ASSERT_TRUE(fs::exists(before.str()));
    const fs::path mine = fs::path(AppFolders::dataDir()).parent_path() / "Mine";
    ASSERT_TRUE(frame()->IsCommandEnabled(33008));
    script.on(CSetupFolderDlg::IDD)
        .inspect([&](CDialog& d) {
            EXPECT_EQ(d.GetWindowText(), CString("Setup Folder"));
            grab("setup_folder.png");
        })
        .check(CSetupFolderDlg::IDC_USE_OWN, 1)
        .set(CSetupFolderDlg::IDC_FOLDER, (mine.string() + "/").c_str())
        .press(IDOK);
    prompts.queue(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(33008));
    EXPECT_EQ(script.opened(CSetupFolderDlg::IDD), 1);
    // The setups are looked for in the new folder, which holds copies of them.
    const CString after = frame()->GetMeasSetupPath("Sound Cards_Default");
    EXPECT_EQ(after.str(), (mine / "SetupsMeasurement" / "Sound Cards_Default.tvm").string());
    EXPECT_EQ(fileText(after.str()), fileText(before.str()));
    EXPECT_EQ(StoredPath::SetupsRoot(), mine.string() + "/");
}

TEST_F(SetupTasksCommandsTest, SinusoidSettingsRefuseALevelAboveFullScale)
{
    ASSERT_TRUE(start());
    ASSERT_TRUE(frame()->IsCommandEnabled(32999));
    script.on(CSinusoidSettingsDlg::IDD)
        .inspect([&](CDialog& d) {
            EXPECT_EQ(d.GetWindowText(), CString("Sinusoid Settings"));
            grab("sinusoid_settings.png");
        })
        .set(CSinusoidSettingsDlg::IDC_FREQUENCY, "440")
        .set(CSinusoidSettingsDlg::IDC_LEVEL, "5")
        .press(IDOK)
        .set(CSinusoidSettingsDlg::IDC_LEVEL, "-6")
        .press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(32999));
    ASSERT_EQ(asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(asked()[0], "Please enter a number between -400 and 0.");
    EXPECT_EQ(frame()->GetSinusoidSettingsDlg().m_strFrequency, CString("440"));
    EXPECT_DOUBLE_EQ(frame()->GetSinusoidSettingsDlg().m_dLevel, -6.0);
}

TEST_F(SetupTasksCommandsTest, TheSetupsBarListsTheSetupsInUseAndLoadsThePickedOne)
{
    ASSERT_TRUE(start());
    CMeasBarSettings& settings = CMeasBarSettings::Instance();
    settings.description = "Small room";
    ASSERT_TRUE(frame()->WriteMeasSetupFile(frame()->GetMeasSetupPath("Room_A")));
    settings.description = "in use";
    CSetupDialogBar* bar = frame()->GetSetupBar();
    // Toolbars > Setups shows the bar and hides it again.
    const bool shown = bar->IsBarVisible();
    ASSERT_TRUE(frame()->ExecuteCommand(CMainFrame::IDW_SETUP));
    EXPECT_NE(bar->IsBarVisible(), shown);
    ASSERT_TRUE(frame()->ExecuteCommand(CMainFrame::IDW_SETUP));
    EXPECT_EQ(bar->IsBarVisible(), shown);
    frame()->ShowControlBar(bar, true, false);
    frame()->UpdateAllCommandUI();
    tavelo_test::handlePosted();
    auto* meas = static_cast<CComboBox*>(bar->GetDlgItem(CSetupDialogBar::IDC_MEAS_SETUPS));
    ASSERT_NE(meas, nullptr);
    // Opening the list shows the setups the folder holds now.
    bar->SendMessage(WM_COMMAND, MAKEWPARAM(CSetupDialogBar::IDC_MEAS_SETUPS, CBN_DROPDOWN),
                     reinterpret_cast<LPARAM>(meas));
    EXPECT_TRUE(meas->IsWindowEnabled());
    EXPECT_EQ(meas->GetLBText(meas->GetCurSel()), frame()->GetMeasSetupName());
    EXPECT_NE(meas->FindStringExact(-1, "Room_A"), -1);
    EXPECT_TRUE(bar->GetDlgItem(CSetupDialogBar::IDC_STORE_MEAS)->IsWindowEnabled());
    grab("setups_bar.png");

    // Picking a setup loads it at once; the list then shows it.
    meas->SetCurSel(meas->FindStringExact(-1, "Room_A"));
    bar->SendMessage(WM_COMMAND, MAKEWPARAM(CSetupDialogBar::IDC_MEAS_SETUPS, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(meas));
    EXPECT_EQ(frame()->GetMeasSetupName(), CString("Room_A"));
    EXPECT_EQ(settings.description, CString("Small room"));
    EXPECT_EQ(meas->GetLBText(meas->GetCurSel()), CString("Room_A"));

    // The buttons show icons; a change of the measurement settings marks the setup's save button
    // until the setup is stored again.
    frame()->UpdateAllCommandUI();
    EXPECT_EQ(bar->MeasSaveIcon(), CSetupDialogBar::ICON_SAVE_MEAS);
    EXPECT_EQ(bar->PostProcSaveIcon(), CSetupDialogBar::ICON_SAVE_POSTPROC);
    EXPECT_EQ(bar->NewWindowIcon(), CSetupDialogBar::ICON_NEW_WINDOW);
    app->GetMainDocument()->SetSetupModified(true);
    frame()->UpdateAllCommandUI();
    EXPECT_EQ(bar->MeasSaveIcon(), CSetupDialogBar::ICON_MEAS_MODIFIED);
    app->GetMainDocument()->SetSetupModified(false);
    frame()->UpdateAllCommandUI();
    EXPECT_EQ(bar->MeasSaveIcon(), CSetupDialogBar::ICON_SAVE_MEAS);
    // The setup-modified check reloads the bar: a setup stored meanwhile is listed.
    ASSERT_TRUE(frame()->WriteMeasSetupFile(frame()->GetMeasSetupPath("Room_C")));
    EXPECT_EQ(meas->FindStringExact(-1, "Room_C"), -1);
    frame()->UpdateSetupModified();
    EXPECT_NE(meas->FindStringExact(-1, "Room_C"), -1);

    // Without a plot window the lists and the save buttons are off; a new window is not.
    for (CMDIChildWnd* child : app->GetMainDocumentFrames())
        child->DestroyWindow();
    tavelo_test::handlePosted();
    frame()->UpdateAllCommandUI();
    EXPECT_FALSE(meas->IsWindowEnabled());
    EXPECT_FALSE(bar->GetDlgItem(CSetupDialogBar::IDC_STORE_MEAS)->IsWindowEnabled());
    EXPECT_FALSE(bar->GetDlgItem(CSetupDialogBar::IDC_STORE_POSTPROC)->IsWindowEnabled());
    EXPECT_TRUE(bar->GetDlgItem(CSetupDialogBar::IDC_NEW_WINDOW)->IsWindowEnabled());
}

TEST_F(SetupTasksCommandsTest, ARunFollowsThePlottingMemoryAndExportChoices)
{
    ASSERT_TRUE(start());
    chooseMls();
    CTaveloDoc* doc = document();
    ASSERT_NE(doc, nullptr);
    CMeasTasksDlg& tasks = frame()->GetMeasTasksDlg();
    auto curves = [this] {
        int n = 0;
        for (int p = 0; p < view()->Plots().GetCount(); ++p)
            n += view()->Plots().GetPlot(p)->Chart().SeriesCount();
        return n;
    };
    // "Do NOT plot": the run reaches the document, not the plots; "Keep" unplotted measurements.
    tasks.m_nPlotting = 0;
    tasks.m_nMemory = 1;
    ASSERT_TRUE(measure());
    CMeasurement* first = doc->GetCurrentMeasurement();
    EXPECT_EQ(curves(), 0);
    ASSERT_TRUE(measure());
    EXPECT_EQ(curves(), 0);
    EXPECT_EQ(doc->GetMeasurements().size(), 2u);
    // "Don't keep": the next run leaves only itself, as no plot uses the earlier ones.
    tasks.m_nMemory = 0;
    ASSERT_TRUE(measure());
    ASSERT_EQ(doc->GetMeasurements().size(), 1u);
    EXPECT_NE(doc->GetMeasurements().front(), first);

    // "Plot in all windows" and "To textfile": plotted, and the active plot's data written next
    // to the measurement's name.
    tasks.m_nPlotting = 2;
    tasks.m_nExport = 1;
    ASSERT_TRUE(measure());
    EXPECT_GT(curves(), 0);
    const fs::path text = doc->GetCurrentMeasurement()->GetPlotTextFileName().str();
    ASSERT_TRUE(fs::exists(text)) << text;
    EXPECT_GT(fs::file_size(text), 100u);
}

TEST_F(SetupTasksCommandsTest, TheTasksOptionsButtonOpensTheCopyDataOptionsWithoutCopy)
{
    RegisterPlotDialogRunners();   // as the program does at start
    ASSERT_TRUE(start());
    ASSERT_NE(view(), nullptr);
    frame()->GetMeasTasksDlg().m_nExport = 1;
    bool copyShown = true;
    script.on(CMeasTasksDlg::IDD).press(CMeasTasksDlg::IDC_EXPORT_OPTIONS).press(IDCANCEL);
    script.on(CCopyDataOptionsDlg::IDD)
        .inspect([&](CDialog& d) {
            CWnd* copy = d.GetDlgItem(CCopyDataOptionsDlg::IDC_COPY);
            copyShown = copy && copy->IsWindowVisible();
        })
        .press(IDCANCEL);
    ASSERT_TRUE(frame()->TranslateAccelerator("Ctrl+T"));
    tavelo_test::handlePosted();
    EXPECT_EQ(script.opened(CCopyDataOptionsDlg::IDD), 1);
    EXPECT_FALSE(copyShown);
    EXPECT_TRUE(script.problems().empty()) << (script.problems().empty() ? "" : script.problems()[0].str());
}

TEST_F(SetupTasksCommandsTest, WithoutAPlotWindowTheTasksOptionsButtonStillSetsTheExportOptions)
{
    RegisterPlotDialogRunners();   // as the program does at start
    ASSERT_TRUE(start());
    for (CMDIChildWnd* child : app->GetMainDocumentFrames())
        child->DestroyWindow();
    tavelo_test::handlePosted();
    ASSERT_EQ(view(), nullptr);
    const bool header = frame()->GetExportOptions().includeHeader;
    frame()->GetMeasTasksDlg().m_nExport = 1;
    bool copyShown = true;
    script.on(CMeasTasksDlg::IDD).press(CMeasTasksDlg::IDC_EXPORT_OPTIONS).press(IDCANCEL);
    script.on(CCopyDataOptionsDlg::IDD)
        .inspect([&](CDialog& d) {
            CWnd* copy = d.GetDlgItem(CCopyDataOptionsDlg::IDC_COPY);
            copyShown = copy && copy->IsWindowVisible();
        })
        .check(CCopyDataOptionsDlg::IDC_INCLUDE_HEADER, header ? 0 : 1)
        .press(IDOK);
    ASSERT_TRUE(frame()->TranslateAccelerator("Ctrl+T"));
    tavelo_test::handlePosted();
    EXPECT_EQ(script.opened(CCopyDataOptionsDlg::IDD), 1);
    EXPECT_FALSE(copyShown);
    EXPECT_TRUE(script.problems().empty()) << (script.problems().empty() ? "" : script.problems()[0].str());
    // The export a later run writes follows the choice.
    EXPECT_NE(frame()->GetExportOptions().includeHeader, header);
}

TEST_F(SetupTasksCommandsTest, RestoreSetupsCopiesTheDefaultsIntoTheFolderInUse)
{
    ASSERT_TRUE(start());
    const CString folder = app->GetSetupsFolder();
    ASSERT_TRUE(frame()->WriteMeasSetupFile(frame()->GetMeasSetupPath("A")));
    const std::string mine = fileText(frame()->GetMeasSetupPath("A").str());
    const fs::path shipped = fs::path(AppFolders::resourceDir()) / "setups" / "SetupsMeasurement" / "Sound Cards_Default.tvm";
    const fs::path restored = frame()->GetMeasSetupPath("Sound Cards_Default").str();
    std::ofstream(restored, std::ios::binary | std::ios::trunc) << "[SetupDescription]\tchanged by the user\n";
    ProfileStore& profile = ProfileStore::instance();
    const int useOwn = profile.GetProfileInt("Tavelo", "Use specified setups folder", 0);
    const CString ownFolder = profile.GetProfileString("Tavelo", "Specified setups folder", "");

    // No at the question: nothing is replaced.
    ASSERT_TRUE(frame()->IsCommandEnabled(33280));
    prompts.queue(IDNO);
    ASSERT_TRUE(frame()->ExecuteCommand(33280));
    ASSERT_EQ(asked().size(), 1u) << prompts.askedTexts();
    EXPECT_NE(asked()[0].find("they will be overwritten by the default setups"), std::string::npos);
    EXPECT_EQ(fileText(restored), "[SetupDescription]\tchanged by the user\n");

    // Yes: the default setup is back, the user's own setup and the folder choice stay, and the
    // program says what it did.
    prompts.clear();
    prompts.queue(IDYES);
    prompts.queue(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(33280));
    ASSERT_EQ(asked().size(), 2u) << prompts.askedTexts();
    EXPECT_NE(asked()[1].find("The default setups were copied into the setups folder"), std::string::npos);
    // The shipped folder holds one setup: the count and the verb agree.
    EXPECT_NE(asked()[1].find("\n\n1 file was copied; it replaced a file of the same name. Your other setups"),
              std::string::npos)
        << asked()[1];
    EXPECT_NE(asked()[1].find(folder.str()), std::string::npos);
    EXPECT_EQ(fileText(restored), fileText(shipped));
    EXPECT_EQ(fileText(frame()->GetMeasSetupPath("A").str()), mine);
    EXPECT_EQ(app->GetSetupsFolder(), folder);
    EXPECT_EQ(profile.GetProfileInt("Tavelo", "Use specified setups folder", 0), useOwn);
    EXPECT_EQ(profile.GetProfileString("Tavelo", "Specified setups folder", ""), ownFolder);

    // Nothing of the same name left: no question, the copy is made and reported.
    fs::remove(restored);
    prompts.clear();
    prompts.queue(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(33280));
    ASSERT_EQ(asked().size(), 1u) << prompts.askedTexts();
    EXPECT_NE(asked()[0].find("\n\n1 file was copied. Your other setups"), std::string::npos) << asked()[0];
    EXPECT_EQ(fileText(restored), fileText(shipped));
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
