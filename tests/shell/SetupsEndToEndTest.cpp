// Setups as a user keeps them, through the running program and the loopback card (input 1 the
// left output 137 samples late): two plot windows stored from the Setups bar as "Left" and
// "Right", the measurement setup "Room_A" stored with both; another setup picked on the bar, then
// Room_A, brings both windows back; the next start reopens them by name. A shortcut key with
// Start runs a stored setup of MLS order 14; F2 runs the program the tasks name before the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "LoopbackFixture.h"
#include "core/CChannelInfo.h"
#include "core/SetupLines.h"
#include "framework/CComboBox.h"
#include "platform/AppFolders.h"
#include "platform/StoredPath.h"
#include "setups/CMeasBarSettings.h"
#include "setups/CMeasTasksDlg.h"
#include "setups/CSetupDialogBar.h"
#include "setups/CStorePostProcSetupDlg.h"
#include "setups/CStoreSetupDlg.h"
#include "shell/CSaveMeasurementDlg.h"

namespace {
namespace TAVELO_UNITY_ID {

namespace fs = std::filesystem;

class SetupsEndToEndTest : public LoopbackShellTest {
protected:
    // The plot windows by setup name, with what the user sees of each: smoothing and the mark.
    struct Shown {
        std::string smoothing;
        bool marked = false;
        bool operator==(const Shown& o) const { return smoothing == o.smoothing && marked == o.marked; }
    };
    std::map<std::string, Shown> windows() const
    {
        std::map<std::string, Shown> out;
        for (CMDIChildWnd* child : app->GetMainDocumentFrames())
            if (auto* v = dynamic_cast<CPlotWindowView*>(child->GetActiveView()))
                out[v->m_strSetupName.str()] = {v->m_settings.freqResponse.smoothing.fraction.str(),
                                                v->GetFrameTitle().Find(" *") >= 0};
        return out;
    }
    void activate(CPlotWindowView* v)
    {
        for (CMDIChildWnd* child : app->GetMainDocumentFrames())
            if (child->GetActiveView() == v)
                child->MDIActivate();
        tavelo_test::handlePosted();
        frame()->UpdateAllCommandUI();
    }
    CSetupDialogBar* bar() const { return frame()->GetSetupBar(); }
    void click(int id) { bar()->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    // Picks a measurement setup on the bar's list, as the user does.
    void pick(const char* name)
    {
        frame()->UpdateAllCommandUI();
        auto* list = static_cast<CComboBox*>(bar()->GetDlgItem(CSetupDialogBar::IDC_MEAS_SETUPS));
        const int at = list->FindStringExact(-1, name);
        ASSERT_GE(at, 0) << name;
        list->SetCurSel(at);
        bar()->SendMessage(WM_COMMAND, MAKEWPARAM(CSetupDialogBar::IDC_MEAS_SETUPS, CBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(list));
        tavelo_test::handlePosted();
    }
    void noProblems()
    {
        for (const CString& p : script.problems())
            ADD_FAILURE() << p.str();
    }
};

TEST_F(SetupsEndToEndTest, WindowsStoredFromTheBarComeBackWithTheirSetupByTheBarAndAtTheNextStart)
{
    ASSERT_TRUE(start());
    chooseMls();
    ASSERT_TRUE(measure()) << "the run did not end";
    CPlotWindowView* left = view();
    ASSERT_NE(left, nullptr);
    ASSERT_TRUE(frame()->ExecuteCommand(57600));   // a second window on the measurement
    CPlotWindowView* right = view();
    ASSERT_NE(right, left);
    frame()->ShowControlBar(bar(), true, false);

    // Each window stored by the bar's post-processing save under the name the user types.
    for (auto [window, name, smoothing] : {std::tuple{left, "Left", "1/6"}, std::tuple{right, "Right", "1/24"}}) {
        activate(window);
        window->m_settings.freqResponse.smoothing.fraction = smoothing;
        script.on(CStorePostProcSetupDlg::IDD).set(CStorePostProcSetupDlg::IDC_NAME, name).press(IDOK);
        click(CSetupDialogBar::IDC_STORE_POSTPROC);
        EXPECT_EQ(window->m_strSetupName, CString(name));
        EXPECT_TRUE(fs::exists((CTaveloView::PostProcSetupsFolder() + name + ".tvq").str())) << name;
    }
    // The measurement setup with both windows, from the bar's measurement save.
    script.on(CStoreSetupDlg::IDD)
        .set(CStoreSetupDlg::IDC_NAME, "Room_A")
        .check(CStoreSetupDlg::IDC_STORE_POSTPROC, 1)
        .press(IDOK);
    prompts.queue(IDOK);   // several windows keep their own setups' names
    click(CSetupDialogBar::IDC_STORE_MEAS);
    noProblems();
    EXPECT_EQ(frame()->GetMeasSetupName(), CString("Room_A"));
    CString listed;
    ASSERT_TRUE(GetSetupKeyValue(frame()->GetMeasSetupPath("Room_A"), "[OpenWindowsOnStartup]", listed));
    EXPECT_TRUE(listed == "Left|Right" || listed == "Right|Left") << listed.str();
    frame()->UpdateAllCommandUI();
    const std::map<std::string, Shown> stored{{"Left", {"1/6", false}}, {"Right", {"1/24", false}}};
    EXPECT_EQ(windows(), stored) << "just stored, so nothing is marked modified";
    EXPECT_FALSE(bar()->MeasModifiedShown());
    EXPECT_FALSE(bar()->PostProcModifiedShown());

    // The windows change; the shipped setup, then Room_A, picked on the bar.
    right->m_settings.freqResponse.smoothing.fraction = "1/3";
    for (CMDIChildWnd* child : app->GetMainDocumentFrames())
        if (child->GetActiveView() == left)
            child->SendMessage(WM_CLOSE);
    tavelo_test::handlePosted();
    // The shipped setup is a sound card setup, loaded as it was stored (so nothing is offered for
    // storing): the user picks no measurement setup from the list it offers.
    prompts.queue(IDNO);
    pick("Sound Cards_Default");
    EXPECT_EQ(frame()->GetMeasSetupName(), CString("Sound Cards_Default"));
    pick("Room_A");
    EXPECT_EQ(frame()->GetMeasSetupName(), CString("Room_A"));
    EXPECT_EQ(windows(), stored);
    const std::vector<std::string> questions = {
        "Warning. You have changed the setup name",
        "After loading a sound card setup, it is strongly recommended"};
    ASSERT_EQ(prompts.asked().size(), questions.size()) << prompts.askedTexts();
    for (size_t i = 0; i < questions.size(); ++i)
        EXPECT_EQ(prompts.asked()[i].text.str().rfind(questions[i], 0), 0u) << prompts.asked()[i].text.str();
    noProblems();

    // Exit (the run not saved) and start: the temporary setup reopens both windows with their
    // names and setups.
    script.on(CSaveMeasurementDlg::IDD).press(IDNO);
    ASSERT_TRUE(exitProgram()) << "the program did not end";
    ASSERT_TRUE(start());
    tavelo_test::handlePosted();
    EXPECT_EQ(windows(), stored);
    EXPECT_EQ(frame()->GetMeasSetupName(), CString("Room_A"));
    for (size_t i = questions.size(); i < prompts.asked().size(); ++i)
        ADD_FAILURE() << "asked: " << prompts.asked()[i].text.str();
    noProblems();
}

TEST_F(SetupsEndToEndTest, AShortcutKeyRunsItsStoredSetupAndF2RunsTheProgramBeforeTheRun)
{
    // A stored setup of MLS order 14 under Alt+F10, with Start; its results go to the setups
    // folder's "Data", which a user of the setup has.
    ProfileStore::instance().WriteProfileString("Tavelo", "Setup_key_5", "Order14");
    ProfileStore::instance().WriteProfileInt("Tavelo", "Startflag_key_5", 1);
    ASSERT_TRUE(start());
    chooseMls();
    const fs::path root = StoredPath::SetupsRoot();
    fs::create_directories(root / "Data");
    fs::copy_file(fs::path(TAVELO_TEST_DATA) / "setups" / "order14.tvm", root / "SetupsMeasurement" / "Order14.tvm");
    CTaveloDoc* doc = document();
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(frame()->TranslateAccelerator("Alt+F10"));
    EXPECT_EQ(frame()->GetMeasSetupName(), CString("Order14"));
    EXPECT_EQ(CMeasBarSettings::Instance().description, CString("MLS of order 14"));
    ASSERT_TRUE(waitForRun(doc));
    EXPECT_TRUE(CMeasurementEngine::Instance().abortText.IsEmpty()) << CMeasurementEngine::Instance().abortText.str();
    // One measurement, of the setup's order, and the card's delay in it.
    const CMeasurement* m = doc->GetCurrentMeasurement();
    ASSERT_GT(m->GetChannelCount(), 0);
    EXPECT_EQ(m->GetChannelInfo(0).sequenceOrder, (1 << 14) - 1) << "a period of the MLS of order 14";
    EXPECT_EQ(peakIndex(samples(*m, 0)), static_cast<size_t>(kCardDelay));
    tavelo_test::letTimePass(300);
    EXPECT_EQ(doc->GetCurrentMeasurement(), m) << "a second run started";

    // F2 with a program to run before: the program has ended (its marker written) before the run
    // has measured anything.
    const fs::path marker = fs::path(AppFolders::dataDir()) / "before.marker";
    const fs::path program = fs::path(AppFolders::dataDir()) / "before.sh";
    std::ofstream(program) << "#!/bin/sh\nsleep 0.2\necho ran > '" << marker.string() << "'\n";
    fs::permissions(program, fs::perms::owner_all);
    CMeasTasksDlg& tasks = frame()->GetMeasTasksDlg();
    tasks.m_bPreRunExe = 1;
    tasks.m_strPreRunExe = program.c_str();
    frame()->StoreTasksInKeptLines();
    ASSERT_TRUE(frame()->TranslateAccelerator("F2"));
    EXPECT_TRUE(fs::exists(marker));
    const CMeasurement* now = doc->GetCurrentMeasurement();
    EXPECT_TRUE(now == m || now->GetChannelCount() == 0) << "the run measured before the program ended";
    ASSERT_TRUE(waitForRun(doc, m));
    EXPECT_NE(doc->GetCurrentMeasurement(), m);
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
