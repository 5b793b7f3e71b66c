// The measurement wizard in the running program: the demonstration setup (made from the shipped
// default by tools/make_wizard_fixtures.py) leads the user through a locked step, a step that
// starts two measurements through the loopback card and a step that waits for one more, each run
// saved by number; the menu commands reach the step window, the editor and the HTML export.
#include <QAbstractButton>
#include <QApplication>
#include <QPainter>
#include <filesystem>
#include <libxml/HTMLparser.h>

#include "FileBytes.h"
#include "LoopbackFixture.h"
#include <QScreen>

#include "core/CMeasFileIO.h"
#include "platform/ProfileStore.h"
#include "platform/StoredPath.h"
#include "setups/CAddNewLanguageDlg.h"
#include "setups/CConvertWizardsDlg.h"
#include "setups/CImportWizardStepsDlg.h"
#include "setups/CWizardLanguagesDlg.h"
#include "setups/CMeasWizard.h"
#include "setups/CWizardEditorDlg.h"
#include "setups/CWizardStepDlg.h"
#include "framework/CComboBox.h"
#include "framework/CListBox.h"
#include "setups/FillSetupTree.h"

namespace fs = std::filesystem;

namespace {
namespace TAVELO_UNITY_ID {

const fs::path kDemo = fs::path(TAVELO_TEST_DATA) / "wizard-demo";

int g_htmlProblems = 0;
void countHtmlProblem(void*, const char*, ...) { ++g_htmlProblems; }

// Errors and warnings libxml2's HTML parser reports for a page; -1 when it reads nothing.
int htmlProblems(const std::string& page)
{
    g_htmlProblems = 0;
    xmlSetGenericErrorFunc(nullptr, countHtmlProblem);
    htmlDocPtr doc = htmlReadMemory(page.data(), static_cast<int>(page.size()), "page.html", "UTF-8", HTML_PARSE_NONET);
    const bool read = doc != nullptr;
    if (doc)
        xmlFreeDoc(doc);
    xmlSetGenericErrorFunc(nullptr, nullptr);
    return read ? g_htmlProblems : -1;
}

class WizardEndToEnd : public LoopbackShellTest {
protected:
    CMeasWizard& wizard() { return frame()->GetWizard(); }
    CWizardStepDlg* open()
    {
        for (CWizardStepDlg* s : wizard().GetSteps())
            if (s->HasWindow() && s->GetSafeHwnd()->isVisible())
                return s;
        return nullptr;
    }
    static bool click(CWizardStepDlg* step, int id)
    {
        if (!step || !step->GetDlgItem(id))
            return false;
        auto* b = qobject_cast<QAbstractButton*>(step->GetDlgItem(id)->GetSafeHwnd());
        if (!b)
            return false;
        b->click();
        return true;
    }
    // Three steps in English and German: a locked one, one that starts two measurements and
    // one that waits for the user's measurement.
    void makeWizard()
    {
        std::vector<CWizardStepDlg*> steps;
        for (int i = 0; i < 3; ++i)
            steps.push_back(new CWizardStepDlg);
        steps[0]->m_bLockProgram = 1;
        steps[1]->m_nAfterNext = CWizardStepDlg::StartMeasurement;
        steps[1]->m_nMeasRequired = 2;
        steps[2]->m_nAfterNext = CWizardStepDlg::WaitForUser;
        const char* titles[3][2] = {{"Connect", "Anschliessen"}, {"Measure twice", "Zweimal messen"}, {"Once more", "Noch einmal"}};
        for (int i = 0; i < 3; ++i) {
            steps[i]->SetLanguages({"en - English", "de - German"});
            steps[i]->SetTitleForLanguage("en - English", titles[i][0]);
            steps[i]->SetTitleForLanguage("de - German", titles[i][1]);
            steps[i]->SetTextForLanguage("en - English", CString::Formatted("Step %d of the demo.\r\nPress 'Next'.", i + 1));
        }
        wizard().Assign(steps);
        for (CWizardStepDlg* s : steps)
            delete s;
        wizard().SetLanguages({"en - English", "de - German"});
        wizard().SetEnabled(true);
    }
    fs::path setupsRoot() const { return fs::path(StoredPath::SetupsRoot()); }
    std::string savedNames() const
    {
        std::string names = "in the setups folder:";
        for (const auto& e : fs::directory_iterator(setupsRoot()))
            names += " " + e.path().filename().string();
        return names;
    }
};

TEST_F(WizardEndToEnd, ALoadedSetupRunsItsWizardAlongTheMeasurements)
{
    // The user once chose "Dynamic" names in the saving defaults: each loaded setup names its saves.
    ProfileStore::instance().WriteProfileInt("Tavelo", "SaveMeasurementsFilenameMode", 0);
    ASSERT_TRUE(start());
    // The demonstration setup as tools/make_wizard_fixtures.py made it from the shipped default:
    // its wizard, its English and German texts, its picture; it saves every run by number.
    fs::copy(kDemo, setupsRoot(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);

    // Loading shows the language hint (two languages) and the locked first step; its "Next >"
    // moves on.
    script.on(557).press(6);
    script.on(CWizardStepDlg::IDD)
        .inspect([](CDialog& d) {
            EXPECT_EQ(CString(d.GetSafeHwnd()->windowTitle().toStdString()), "WizDemo Wizard step 1 of 3");
        })
        .press(CWizardStepDlg::IDC_NEXT);
    ASSERT_TRUE(frame()->LoadMeasSetupByName("WizDemo", false, false));
    EXPECT_EQ(script.opened(557), 1);
    EXPECT_EQ(script.opened(CWizardStepDlg::IDD), 1);
    ASSERT_EQ(wizard().GetSteps().size(), 3u);
    EXPECT_EQ(wizard().GetSteps()[1]->GetTitle("de - German"), "Zweimal messen");
    tavelo_test::spinUntil([&] { return open() != nullptr; });
    ASSERT_EQ(wizard().GetIndex(), 1);
    CWizardStepDlg* second = open();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(CString(second->GetSafeHwnd()->windowTitle().toStdString()), "WizDemo Wizard step 2 of 3");

    // Its "Next >" starts the first measurement; F2 the second; then the third step shows.
    CTaveloDoc* doc = document();
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(click(second, CWizardStepDlg::IDC_NEXT));
    ASSERT_TRUE(tavelo_test::spinUntil([&] { return frame()->GetRunWindow()->IsRunActive(); }, 5000) ||
                doc->GetCurrentMeasurement()->GetChannelCount() > 0);
    ASSERT_TRUE(waitForRun(doc, nullptr));
    EXPECT_EQ(wizard().GetIndex(), 1);
    ASSERT_TRUE(measure());
    tavelo_test::spinUntil([&] { return wizard().GetIndex() == 2 && open() != nullptr; });
    ASSERT_EQ(wizard().GetIndex(), 2);
    ASSERT_EQ(open(), wizard().GetShownSteps()[2]);

    // The waiting step closes at the user's measurement; nothing shows after it.
    ASSERT_TRUE(measure());
    tavelo_test::spinUntil([&] { return wizard().GetIndex() == 3; });
    EXPECT_EQ(wizard().GetIndex(), 3);
    EXPECT_EQ(open(), nullptr);
    tavelo_test::letTimePass(100);
    EXPECT_EQ(open(), nullptr);

    // Every run was saved by itself under the setup's name and the next number (one channel: no
    // channel tag), and each measured the card: its delay and its gain.
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const fs::path saved = setupsRoot() / ("WizDemo_" + std::to_string(n) + ".tvx");
        ASSERT_TRUE(fs::is_regular_file(saved)) << savedNames();
        std::vector<float> h;
        CChannelInfo record;
        CString comment;
        ASSERT_TRUE(CMeasFileIO::Instance().ReadFile(saved.c_str(), h, 0, record, comment));
        const std::vector<double> hd(h.begin(), h.end());
        ASSERT_FALSE(hd.empty());
        EXPECT_EQ(peakIndex(hd), static_cast<size_t>(kCardDelay));
        // In recorded units: the played amplitude (full scale at the sheet's MLS level) times the gain.
        const double played = std::trunc(32767.0 * std::pow(10.0, frame()->GetMeasSheet()->Values().levels.mlsLevel / 20.0));
        EXPECT_NEAR(hd[peakIndex(hd)] / played, kCardGain, 1e-3);
    }
    EXPECT_FALSE(fs::exists(setupsRoot() / "WizDemo_4.tvx"));

    // Convert All Wizards to HTML: both languages' pages of the demonstration, read cleanly.
    const fs::path site = processScratch("wizdemo-site");
    fs::remove_all(site);
    script.on(CConvertWizardsDlg::IDD).set(CConvertWizardsDlg::IDC_DESTINATION, CString(site.string() + "/")).press(IDOK);
    frame()->SendMessage(WM_COMMAND, 33283, 0);
    EXPECT_EQ(script.opened(CConvertWizardsDlg::IDD), 1);
    for (const char* page : {"WizDemoen - English.html", "WizDemode - German.html"}) {
        SCOPED_TRACE(page);
        ASSERT_TRUE(fs::exists(site / page));
        const std::string text = readAll(site / page);
        EXPECT_EQ(htmlProblems(text), 0);
        EXPECT_NE(text.find(std::string(page).find("German") != std::string::npos ? "Zweimal messen" : "Measure twice"),
                  std::string::npos);
    }
    EXPECT_TRUE(fs::exists(site / "pictures" / "microphone.png"));
    EXPECT_TRUE(script.problems().empty());
    for (const CString& p : script.problems())
        ADD_FAILURE() << p.str();

    // Exit, and a start with the setup: its wizard is read with its texts, but a start-up load
    // asks nothing, so no step shows.
    app.reset();
    ASSERT_TRUE(start({"/M", "WizDemo"}));
    ASSERT_EQ(wizard().GetSteps().size(), 3u);
    EXPECT_EQ(wizard().GetSteps()[2]->GetTitle("en - English"), "Once more");
    EXPECT_TRUE(wizard().IsEnabled());
    tavelo_test::letTimePass(100);
    EXPECT_EQ(open(), nullptr);
    EXPECT_EQ(script.opened(CWizardStepDlg::IDD), 1);
}

TEST_F(WizardEndToEnd, MenuCommandsReachTheStepTheEditorAndTheExport)
{
    ASSERT_TRUE(start());
    makeWizard();
    wizard().GetSteps()[0]->m_bLockProgram = 0;
    ProfileStore::instance().WriteProfileInt("Tavelo", "AskShowLanguage", 0);

    // Measurement > Wizard > Start (Ctrl+Shift+W).
    ASSERT_TRUE(frame()->TranslateAccelerator("Ctrl+Shift+W"));
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(open(), wizard().GetShownSteps()[0]);

    fs::create_directories(setupsRoot() / "Pictures");
    // Editor (Ctrl+Alt+W): a new step after the selected first one; OK without saving keeps it
    // in memory and ends the run.
    prompts.queue(IDNO);
    script.on(CWizardEditorDlg::IDD)
        .select(CWizardEditorDlg::IDC_STEPS, 0)
        .press(CWizardEditorDlg::IDC_NEW)
        .press(IDOK);
    ASSERT_TRUE(frame()->TranslateAccelerator("Ctrl+Alt+W"));
    EXPECT_EQ(script.opened(CWizardEditorDlg::IDD), 1);
    ASSERT_EQ(wizard().GetSteps().size(), 4u);
    EXPECT_EQ(wizard().GetSteps()[1]->GetTitle("en - English"), "Untitled");
    EXPECT_FALSE(wizard().IsRunning());
    EXPECT_EQ(open(), nullptr);
    EXPECT_FALSE(fs::exists(setupsRoot() / "SetupsMeasurement" / "WizDemo.tvm"));

    // Convert All Wizards to HTML: the stored setup's pages in the chosen folder.
    ASSERT_TRUE(frame()->WriteMeasSetupFile(frame()->GetMeasSetupPath("WizDemo")));
    const fs::path out = processScratch("wizard-site");
    fs::remove_all(out);
    script.on(CConvertWizardsDlg::IDD).set(CConvertWizardsDlg::IDC_DESTINATION, CString(out.string() + "/")).press(IDOK);
    frame()->SendMessage(WM_COMMAND, 33283, 0);
    EXPECT_EQ(script.opened(CConvertWizardsDlg::IDD), 1);
    EXPECT_TRUE(fs::exists(out / "WizDemoen - English.html"));
    EXPECT_TRUE(fs::exists(out / "WizDemode - German.html"));
    EXPECT_TRUE(fs::exists(out / "index.html"));
    const std::string page = readAll(out / "WizDemoen - English.html");
    EXPECT_NE(page.find("Measure twice"), std::string::npos);
    EXPECT_TRUE(script.problems().empty());
}

TEST_F(WizardEndToEnd, EveryWizardDialogOpensFromItsMenuItemOrButton)
{
    ASSERT_TRUE(start());
    fs::create_directories(setupsRoot() / "Pictures");
    // A picture for the steps, and a stored setup with the wizard for the import dialog's tree.
    QImage picture(160, 120, QImage::Format_RGB32);
    picture.fill(QColor(235, 240, 250));
    {
        QPainter p(&picture);
        p.setPen(QPen(QColor(40, 60, 140), 3));
        p.drawEllipse(QPoint(80, 60), 40, 40);
        p.drawLine(80, 100, 80, 118);
    }
    ASSERT_TRUE(picture.save(QString::fromStdString((setupsRoot() / "Pictures" / "microphone.png").string())));
    makeWizard();
    wizard().GetSteps()[0]->m_bLockProgram = 0;
    wizard().GetSteps()[0]->m_strPicture = "microphone.png";
    wizard().GetSteps()[0]->m_strHelpRef = "IDH_Levels";
    ASSERT_TRUE(frame()->WriteMeasSetupFile(frame()->GetMeasSetupPath("Room_Demo")));
    ProfileStore::instance().WriteProfileInt("Tavelo", "AskShowLanguage", 0);

    ASSERT_TRUE(frame()->TranslateAccelerator("Ctrl+Shift+W"));
    ASSERT_NE(open(), nullptr);
    grabScreen("wizard-step-run.png");

    prompts.queue(IDYES);   // "Are you sure you want to cancel?"
    script.on(CWizardEditorDlg::IDD)
        .select(CWizardEditorDlg::IDC_STEPS, 0)
        .inspect([this](CDialog&) { grabScreen("wizard-editor.png"); })
        .press(CWizardEditorDlg::IDC_EDIT)
        .press(CWizardEditorDlg::IDC_LANGUAGES)
        .press(CWizardEditorDlg::IDC_IMPORT)
        .press(IDCANCEL);
    script.on(CWizardStepDlg::IDD).inspect([this](CDialog&) { grabScreen("wizard-step-edit.png"); }).press(IDCANCEL);
    script.on(CWizardLanguagesDlg::IDD)
        .inspect([this](CDialog&) { grabScreen("wizard-languages.png"); })
        .press(CWizardLanguagesDlg::IDC_ADD)
        .press(IDCANCEL);
    script.on(CAddNewLanguageDlg::IDD)
        .inspect([this](CDialog& d) {
            EXPECT_EQ(static_cast<CComboBox*>(d.GetDlgItem(CAddNewLanguageDlg::IDC_LIST))->GetCount(), 80);
            grabScreen("wizard-add-language.png");
        })
        .press(IDCANCEL);
    script.on(CImportWizardStepsDlg::IDD)
        .inspect([this](CDialog& d) {
            // "Room" > "Demo" lists the stored wizard's titles.
            auto* tree = static_cast<CTreeCtrl*>(d.GetDlgItem(CImportWizardStepsDlg::IDC_TREE));
            ASSERT_TRUE(tree && SelectTreeItemByName(*tree, "Room_Demo"));
            HTREEITEM item = tree->GetSelectedItem();
            tree->UserSelect(nullptr);
            tree->UserSelect(item);
            auto* steps = static_cast<CListBox*>(d.GetDlgItem(CImportWizardStepsDlg::IDC_STEPS));
            ASSERT_EQ(steps->GetCount(), 3);
            EXPECT_EQ(steps->GetText(1), "Measure twice");
            grabScreen("wizard-import.png");
        })
        .press(IDCANCEL);
    ASSERT_TRUE(frame()->TranslateAccelerator("Ctrl+Alt+W"));
    for (int id : std::initializer_list<int>{CWizardEditorDlg::IDD, CWizardStepDlg::IDD, CWizardLanguagesDlg::IDD, CAddNewLanguageDlg::IDD,
                   CImportWizardStepsDlg::IDD})
        EXPECT_EQ(script.opened(id), 1) << id;
    EXPECT_EQ(wizard().GetSteps().size(), 3u);   // cancelled: unchanged

    script.on(CConvertWizardsDlg::IDD).inspect([this](CDialog&) { grabScreen("wizard-convert.png"); }).press(IDCANCEL);
    frame()->SendMessage(WM_COMMAND, 33283, 0);
    EXPECT_EQ(script.opened(CConvertWizardsDlg::IDD), 1);
    EXPECT_TRUE(script.problems().empty());
    for (const CString& p : script.problems())
        ADD_FAILURE() << p.str();
}

TEST_F(WizardEndToEnd, ClosingAPlotWindowEndsTheRunButKeepsTheSteps)
{
    ASSERT_TRUE(start());
    makeWizard();
    wizard().GetSteps()[0]->m_bLockProgram = 0;
    ProfileStore::instance().WriteProfileInt("Tavelo", "AskShowLanguage", 0);
    ASSERT_TRUE(frame()->TranslateAccelerator("Ctrl+Shift+W"));
    ASSERT_NE(open(), nullptr);
    CMDIChildWnd* child = frame()->MDIGetActive();
    ASSERT_NE(child, nullptr);
    child->SendMessage(WM_CLOSE);
    tavelo_test::handlePosted();
    EXPECT_FALSE(wizard().IsRunning());
    EXPECT_EQ(open(), nullptr);
    ASSERT_EQ(wizard().GetSteps().size(), 3u);
    // A store after the close still writes the steps.
    ASSERT_TRUE(frame()->WriteMeasSetupFile(frame()->GetMeasSetupPath("Kept")));
    EXPECT_NE(readAll(fs::path(frame()->GetMeasSetupPath("Kept").str())).find("[Guides_Count]\t3\n"), std::string::npos);
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
