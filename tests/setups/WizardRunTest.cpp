// Running a wizard with real step windows (offscreen) and a fake program around them: moving
// through the steps, counting measurements, the language hint, Exit, edit mode, help references
// and pictures.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QImage>
#include <QWidget>
#include <filesystem>
#include <fstream>

#include "FileBytes.h"
#include "chart/ui/ChartWidget.h"
#include "core/ui/ShowHelpTopic.h"
#include "framework/DesktopOpener.h"
#include "framework/DialogScript.h"
#include "framework/QtTestApp.h"
#include "platform/ProfileStore.h"
#include "platform/PromptService.h"
#include "platform/StoredPath.h"
#include "setups/CMeasWizard.h"
#include "setups/CWizardStepDlg.h"
#include "setups/SetupsHost.h"
#include "SetupsHostBase.h"
#include "setups/WizardHost.h"

namespace fs = std::filesystem;

namespace {
namespace TAVELO_UNITY_ID {

// Only the setup name is faked. "Room" appears in step window titles such as "Room Wizard step 1
// of 3".
class FakeSetupsHost : public SetupsHostBase {
public:
    CString GetMeasSetupName() const override { return "Room"; }
};

// Instead of starting a measurement, the host only counts the request. setupPath is the file Exit
// writes its start flag into, and MainWizard hands back the fixture's wizard.
class FakeWizardHost : public WizardHost {
public:
    void PostStartMeasurement() override { ++starts; }
    CString GetMeasSetupPath() const override { return setupPath; }
    CMeasWizard* MainWizard() override { return wizard; }
    int starts = 0;
    CString setupPath;
    CMeasWizard* wizard = nullptr;
};

// The defaults are a step that moves on at Next, needs one measurement, does not lock the program
// and is in English only. An empty {} in make means this default step.
struct StepSpec {
    int afterNext = CWizardStepDlg::NextImmediately;
    int required = 1;
    int locked = 0;
    std::vector<CString> languages{"en - English"};
};

class WizardRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::path(TAVELO_TEST_SCRATCH) / "wizardrun" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(root);
        fs::create_directories(root / "WizardSteps");
        // The setups root and both hosts point at this test's objects. TearDown removes them
        // again.
        StoredPath::SetSetupsRootProvider([this] { return root.string() + "/"; });
        SetupsHost::Install(&setups);
        host.wizard = &wizard;
        WizardHost::Install(&host);
        // A profile of this test's own: tests running side by side write the same keys.
        setenv("TAVELO_HOME", (root / "home").c_str(), 1);
        // Known starting values for the user's language and the hint flag. With AskShowLanguage at
        // 1, the language hint can appear once.
        ProfileStore::instance().WriteProfileString("Tavelo", "UserLanguage", "en - English");
        ProfileStore::instance().WriteProfileInt("Tavelo", "AskShowLanguage", 1);
        CWizardStepDlg::ResetStepWindowPosition();
    }
    void TearDown() override
    {
        // Clear closes any open step windows. processEvents then runs what that queued while the
        // fake hosts are still installed.
        wizard.Clear();
        QApplication::processEvents();
        WizardHost::Install(nullptr);
        SetupsHostBase::InstallNeutral();
        StoredPath::SetSetupsRootProvider({});
    }

    // make requires at least one spec, because the wizard's languages come from specs.front(). The
    // steps are deleted after Assign, since the wizard holds its own.
    void make(const std::vector<StepSpec>& specs)
    {
        std::vector<CWizardStepDlg*> steps;
        for (size_t i = 0; i < specs.size(); ++i) {
            auto* s = new CWizardStepDlg;
            s->m_nAfterNext = specs[i].afterNext;
            s->m_nMeasRequired = specs[i].required;
            s->m_bLockProgram = specs[i].locked;
            s->SetLanguages(specs[i].languages);
            for (const CString& l : specs[i].languages)
                s->SetTitleForLanguage(l, CString::Formatted("Step %zu ", i + 1) + l);
            steps.push_back(s);
        }
        wizard.Assign(steps);
        for (CWizardStepDlg* s : steps)
            delete s;
        wizard.SetLanguages(specs.front().languages);
    }
    // The order matters: the wizard is enabled and running before the shown steps are rebuilt and
    // the current one is opened.
    void start()
    {
        wizard.SetEnabled(true);
        wizard.SetRunning(true);
        wizard.RebuildShownSteps();
        wizard.ShowCurrentStep();
    }
    // The step whose window is open (null when none is).
    CWizardStepDlg* open() const
    {
        // Returns the first step that has a window, scanning all steps including those not shown.
        for (CWizardStepDlg* s : wizard.GetSteps())
            if (s->HasWindow())
                return s;
        return nullptr;
    }
    static void click(CWizardStepDlg* step, int id)
    {
        // A failed ASSERT here returns only from click, not from the calling test. The test goes
        // on and fails at its next check.
        ASSERT_TRUE(step && step->GetDlgItem(id));
        // GetSafeHwnd yields the Qt widget, and qobject_cast gives null if the control is not a
        // button.
        auto* b = qobject_cast<QAbstractButton*>(step->GetDlgItem(id)->GetSafeHwnd());
        ASSERT_TRUE(b);
        b->click();
    }
    // Queued calls run and closed windows are gone (a window deleted later could otherwise still
    // be the active one a dialog takes as its parent).
    static void settle()
    {
        tavelo_test::handlePosted();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    fs::path root;
    FakeSetupsHost setups;
    FakeWizardHost host;
    CMeasWizard wizard;
    QueuedPrompts prompts;
    DialogScript script;
};

TEST_F(WizardRun, StartMeasurementStepMovesAfterItsMeasurements)
{
    // The first step starts a measurement at Next and needs two measurements before it moves on.
    // The other two are default steps.
    make({{CWizardStepDlg::StartMeasurement, 2}, {}, {}});
    start();
    CWizardStepDlg* first = open();
    ASSERT_EQ(first, wizard.GetShownSteps()[0]);
    EXPECT_EQ(CString(first->GetSafeHwnd()->windowTitle().toStdString()), "Room Wizard step 1 of 3");
    click(first, CWizardStepDlg::IDC_NEXT);
    settle();
    EXPECT_EQ(host.starts, 1);
    // Next on a StartMeasurement step asks the host for one start and closes its window. The index
    // stays at 0 until the measurements arrive.
    EXPECT_EQ(open(), nullptr);
    EXPECT_EQ(wizard.GetIndex(), 0);
    wizard.OnMeasurementMade();
    EXPECT_EQ(wizard.GetIndex(), 0);
    wizard.OnMeasurementMade();
    // Only the second measurement reaches the required count of 2 and opens step 2.
    EXPECT_EQ(wizard.GetIndex(), 1);
    ASSERT_EQ(open(), wizard.GetShownSteps()[1]);
    EXPECT_EQ(CString(open()->GetSafeHwnd()->windowTitle().toStdString()), "Room Wizard step 2 of 3");
    // With only one language, the language box stays hidden.
    EXPECT_FALSE(open()->GetDlgItem(CWizardStepDlg::IDC_LANGUAGE)->GetSafeHwnd()->isVisibleTo(open()->GetSafeHwnd()));
}

TEST_F(WizardRun, ImmediateStepsIgnoreMeasurementsAndWaitingStepsCloseAtTheCount)
{
    make({{CWizardStepDlg::NextImmediately}, {CWizardStepDlg::WaitForUser, 1}, {}});
    start();
    // Step(-1) returns false at index 0, and the index is unchanged.
    EXPECT_FALSE(wizard.Step(-1));   // at the first step
    wizard.OnMeasurementMade();
    // A measurement does not move an immediate step.
    EXPECT_EQ(wizard.GetIndex(), 0);
    // Esc is "Next >".
    ASSERT_TRUE(open());
    open()->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    settle();
    EXPECT_EQ(wizard.GetIndex(), 1);
    CWizardStepDlg* waiting = open();
    ASSERT_EQ(waiting, wizard.GetShownSteps()[1]);
    // Back is enabled on the second shown step.
    EXPECT_TRUE(waiting->GetDlgItem(CWizardStepDlg::IDC_BACK)->GetSafeHwnd()->isEnabled());
    wizard.OnMeasurementMade();
    settle();
    // One measurement reaches the waiting step's count of 1. The step closes its own window and
    // the wizard moves to index 2.
    EXPECT_EQ(wizard.GetIndex(), 2);
    EXPECT_FALSE(waiting->HasWindow());
    ASSERT_EQ(open(), wizard.GetShownSteps()[2]);
    // The last shown step's Next reads "Finished". Clicking it moves the index past the end (3 of
    // 3), and no window stays open.
    EXPECT_EQ(CString(open()->GetDlgItem(CWizardStepDlg::IDC_NEXT)->GetSafeHwnd()->property("text").toString().toStdString()),
              "Finished");
    click(open(), CWizardStepDlg::IDC_NEXT);
    settle();
    EXPECT_EQ(wizard.GetIndex(), 3);
    EXPECT_EQ(open(), nullptr);
}

TEST_F(WizardRun, LanguageHintOnceAndNotAfterTicking)
{
    make({{CWizardStepDlg::NextImmediately, 1, 0, {"en - English", "de - German"}}, {}});
    script.on(557).check(1816).press(6);
    start();
    EXPECT_EQ(script.opened(557), 1);
    // The scripted answer to the hint dialog leaves the flag at 0 in the profile, which is why the
    // second start shows no hint.
    EXPECT_EQ(ProfileStore::instance().GetProfileInt("Tavelo", "AskShowLanguage", 1), 0);
    ASSERT_TRUE(open());
    // With two languages, the language box is visible.
    EXPECT_TRUE(open()->GetDlgItem(CWizardStepDlg::IDC_LANGUAGE)->GetSafeHwnd()->isVisibleTo(open()->GetSafeHwnd()));
    start();   // a second start shows no hint
    EXPECT_EQ(script.opened(557), 1);
    EXPECT_TRUE(script.problems().empty());
}

TEST_F(WizardRun, WindowsTheWizardClosesItselfDoNotNavigate)
{
    make({{}, {}, {}});
    start();
    ASSERT_TRUE(open());
    start();   // Start with an immediate step open begins again at the first step
    settle();
    EXPECT_EQ(wizard.GetIndex(), 0);
    ASSERT_EQ(open(), wizard.GetShownSteps()[0]);
    // Ending the run closes the open window without moving the index.
    wizard.SetRunning(false);
    settle();
    EXPECT_EQ(wizard.GetIndex(), 0);
    EXPECT_EQ(open(), nullptr);
}

TEST_F(WizardRun, ClearingWithAModelessAndALockedStepOpen)
{
    // The second step locks the program (m_bLockProgram = 1).
    make({{}, {CWizardStepDlg::NextImmediately, 1, 1}});
    start();
    ASSERT_TRUE(open());
    CWizardStepDlg* locked = wizard.GetSteps()[1];
    // When the locked step's dialog opens, the script empties the wizard from inside it.
    script.on(CWizardStepDlg::IDD).inspect([this](CDialog&) { wizard.Clear(); });
    // The locked step's loop runs while the modeless one is open; emptying the wizard ends both.
    EXPECT_TRUE(locked->Show("en - English").IsEmpty());
    settle();
    EXPECT_TRUE(wizard.GetSteps().empty());
    EXPECT_EQ(wizard.GetIndex(), 0);
}

TEST_F(WizardRun, PlotWindowCloseEndsTheRunAndKeepsTheSteps)
{
    make({{}, {}});
    start();
    ASSERT_TRUE(open());
    // Ending the run keeps both steps and only closes the window.
    wizard.SetRunning(false);
    settle();
    EXPECT_EQ(wizard.GetSteps().size(), 2u);
    EXPECT_FALSE(wizard.IsRunning());
    EXPECT_EQ(open(), nullptr);
}

TEST_F(WizardRun, ExitAsksAndWritesTheStartFlag)
{
    const fs::path setup = root / "Room.tvm";
    host.setupPath = setup.c_str();
    const char* kQuestion = "Would you like to start the wizard the next time the setup is loaded?\n\n(If you answer "
                            "'No', you can later start the wizard from 'Measurement->Wizard->Start'.)";
    // No must write flag "0" and leave the wizard disabled. Yes must write "1" and leave it
    // enabled.
    for (const auto& [answer, flag] : {std::pair{IDNO, "0"}, std::pair{IDYES, "1"}}) {
        // Each round starts from a file with the flag at 1, so both answers are checked from the
        // same state.
        writeAll(setup, "[TAVL_ConfigID]\tTAVS\n[Guides_EnabledFlag]\t1\n[Guides_Count]\t0\n");
        make({{}, {}});
        start();
        // Earlier prompts are dropped, so the size check counts only the Exit question.
        prompts.clear();
        prompts.queue(answer);
        click(open(), CWizardStepDlg::IDC_EXIT);
        settle();
        ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
        EXPECT_EQ(prompts.asked()[0].text, kQuestion);
        // Only the flag line changes; the other lines come back byte for byte.
        EXPECT_EQ(readAll(setup), std::string("[TAVL_ConfigID]\tTAVS\n[Guides_EnabledFlag]\t") + flag + "\n[Guides_Count]\t0\n");
        EXPECT_EQ(wizard.IsEnabled(), answer == IDYES);
        EXPECT_FALSE(wizard.IsRunning());
        EXPECT_EQ(open(), nullptr);
    }
}

TEST_F(WizardRun, EditModeTurnsBracketsIntoParentheses)
{
    // Step windows left by earlier work are gone before the edit dialog looks for its parent.
    settle();
    CWizardStepDlg step;
    step.SetLanguages({"en - English", "de - German"});
    prompts.queue(IDYES);
    // The queued Yes answers the bracket question, and the title typed as "[x]" is stored as
    // "(x)".
    script.on(CWizardStepDlg::IDD).set(CWizardStepDlg::IDC_TITLE, "[x]").press(IDOK).press(IDOK);
    // "de" selects "de - German", whose title changes. The English title keeps its default
    // "Untitled".
    EXPECT_EQ(step.Edit("de"), IDOK);
    for (const CString& p : script.problems())
        ADD_FAILURE() << p.str();
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text, "Sorry, it is not possible to use brackets('[' or ']') in the text fields.\nDo you "
                                       "want to convert them to regular parentheses?");
    EXPECT_EQ(step.GetTitle("de - German"), "(x)");
    EXPECT_EQ(step.GetTitle("en - English"), "Untitled");

    // countEnabled starts true, so the check fails if the inspect step never runs.
    bool countEnabled = true;
    script.on(CWizardStepDlg::IDD)
        .select(CWizardStepDlg::IDC_AFTER_NEXT, CWizardStepDlg::NextImmediately)
        .inspect([&](CDialog& d) {
            countEnabled = d.GetDlgItem(CWizardStepDlg::IDC_COUNT)->GetSafeHwnd()->isEnabled() ||
                           d.GetDlgItem(CWizardStepDlg::IDC_COUNT_LABEL)->GetSafeHwnd()->isEnabled();
        })
        .press(IDOK);
    EXPECT_EQ(step.Edit("en - English"), IDOK);
    EXPECT_FALSE(countEnabled);
    EXPECT_EQ(step.m_nAfterNext, CWizardStepDlg::NextImmediately);
    EXPECT_TRUE(script.problems().empty());
}

TEST_F(WizardRun, HelpReferencesOpenTopicsDocumentsAndNeverPrograms)
{
    std::vector<unsigned> topics;
    std::vector<CString> opened;
    // The help viewer and the desktop launcher become recorders that report success. They are
    // reset at the end so later tests get the defaults.
    SetHelpViewer([&](const CString&, unsigned topic) {
        topics.push_back(topic);
        return true;
    });
    SetDesktopLauncher([&](const CString& target) {
        opened.push_back(target);
        return true;
    });
    // Topic numbers come from this tavelo.h in the setups root: IDH_Levels gives 1200, and the
    // undefined IDH_Missing fails.
    writeAll(root / "tavelo.h", "#define IDH_Other 7\n#define IDH_Levels 1200\n");
    fs::create_directories(root / "Docs");
    writeAll(root / "Docs" / "manual.pdf", "%PDF-1.4\n");
    writeAll(root / "Docs" / "run.sh", "#!/bin/sh\n");
    // run.sh is made executable for its owner. It is among the references refused below, as are
    // the .desktop file and the absolute and file: paths.
    fs::permissions(root / "Docs" / "run.sh", fs::perms::owner_all);
    writeAll(root / "Docs" / "app.desktop", "[Desktop Entry]\n");

    EXPECT_TRUE(CWizardStepDlg::OpenHelpReference(nullptr, "IDH_Levels"));
    EXPECT_EQ(topics, std::vector<unsigned>{1200});
    EXPECT_FALSE(CWizardStepDlg::OpenHelpReference(nullptr, "IDH_Missing"));
    // A plain file name opens the file under Docs. The launcher receives a path ending in
    // Docs/manual.pdf.
    EXPECT_TRUE(CWizardStepDlg::OpenHelpReference(nullptr, "manual.pdf"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].Right(15), "Docs/manual.pdf");
    EXPECT_TRUE(CWizardStepDlg::OpenHelpReference(nullptr, "https://example.org/guide"));
    for (const char* refused : {"run.sh", "app.desktop", "/bin/sh", "file:///bin/sh", "nothing-here"})
        EXPECT_FALSE(CWizardStepDlg::OpenHelpReference(nullptr, refused)) << refused;
    // Two launches, the PDF and the https link: none of the refused references reached the
    // launcher.
    EXPECT_EQ(opened.size(), 2u);
    SetHelpViewer({});
    SetDesktopLauncher({});
}

TEST_F(WizardRun, PicturesAreCentredOrStretchedAndBadFilesLeaveTheFrameEmpty)
{
    fs::create_directories(root / "Pictures");
    QImage red(20, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(QString::fromStdString((root / "Pictures" / "red.png").string())));
    writeAll(root / "Pictures" / "garbage.png", "not a picture");
    // Each call builds a fresh one-step wizard with the given picture and mode. It grabs the
    // picture control at a fixed 200 by 160, so pixel positions mean the same in every mode.
    auto frame = [&](const char* picture, int mode) {
        make({{}});
        wizard.GetSteps()[0]->m_strPicture = picture;
        wizard.GetSteps()[0]->m_nPictureMode = mode;
        start();
        CWizardStepDlg* s = open();
        EXPECT_TRUE(s);
        auto* chart = s ? dynamic_cast<ChartWidget*>(s->GetDlgItem(CWizardStepDlg::IDC_PICTURE)->GetSafeHwnd()) : nullptr;
        EXPECT_TRUE(chart);
        if (!chart)
            return QImage();
        chart->resize(200, 160);
        chart->Rebuild();
        return chart->grab().toImage();
    };
    const QColor white(Qt::white), redColour(Qt::red);
    // In mode 2 the 20 by 10 picture sits in the middle: the centre is red and both corners are
    // white.
    QImage centred = frame("red.png", 2);
    ASSERT_FALSE(centred.isNull());
    EXPECT_EQ(centred.pixelColor(centred.width() / 2, centred.height() / 2), redColour);
    EXPECT_EQ(centred.pixelColor(5, 5), white);
    EXPECT_EQ(centred.pixelColor(centred.width() - 6, centred.height() - 6), white);
    // In mode 0 the picture fills the frame, so points a quarter in from both corners are red.
    QImage stretched = frame("red.png", 0);
    EXPECT_EQ(stretched.pixelColor(stretched.width() / 4, stretched.height() / 4), redColour);
    EXPECT_EQ(stretched.pixelColor(3 * stretched.width() / 4, 3 * stretched.height() / 4), redColour);
    // An unreadable or missing file leaves the frame white and asks the user nothing.
    for (const char* bad : {"garbage.png", "missing.png"}) {
        QImage empty = frame(bad, 2);
        EXPECT_EQ(empty.pixelColor(empty.width() / 2, empty.height() / 2), white) << bad;
    }
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
