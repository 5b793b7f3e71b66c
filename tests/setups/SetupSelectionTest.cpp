// Choosing setups: the folder's list (non-empty files only, byte order), the tree of categories
// with its include icons, the tree-to-list rule, and the setup dialog offscreen (load, category,
// save, delete, missing folder) over a small setups folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <fstream>

#include "framework/CComboBox.h"
#include "framework/CListBox.h"
#include "framework/DialogScript.h"
#include "framework/QtTestApp.h"
#include "platform/PromptService.h"
#include "platform/StoredPath.h"
#include "setups/CMeasSetupDlg.h"
#include "setups/CPostProcSetupDlg.h"
#include "setups/CSaveAsDlg.h"
#include "setups/CSelectSoundCardSetupDlg.h"
#include "setups/FillSetupTree.h"
#include "setups/SetupList.h"
#include "setups/SetupTreeModel.h"
#include "setups/SetupWindow.h"
#include "setups/SetupsHost.h"

namespace fs = std::filesystem;

namespace {
namespace TAVELO_UNITY_ID {

// Creates the parent folders first, so a test can drop a file into SetupsMeasurement/ or
// SetupsPostProcessing/ without making them. Binary mode writes the text byte for byte, and an
// empty text leaves a zero-length file, which the list tests use for an interrupted store.
void writeFile(const fs::path& p, const std::string& text)
{
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// Turns CStrings into std::string so EXPECT_EQ can compare with a plain vector literal and print
// readable values when it fails.
std::vector<std::string> strings(const std::vector<CString>& v)
{
    std::vector<std::string> out;
    for (const CString& s : v)
        out.push_back(s.str());
    return out;
}

// Records what the setup dialogs ask of their window. Description and name sit in plain fields.
// Each post-processing write is logged with its path and leaves a one-line file, so the saved
// setup is non-empty and shows in the list. Chart saves and modified-clears are only counted, for
// the tests to check.
class FakeWindow : public SetupWindow {
public:
    CString GetSetupDescription() const override { return description; }
    void SetSetupDescription(const CString& text) override { description = text; }
    CString GetPostProcSetupName() const override { return name; }
    void SetPostProcSetupName(const CString& n) override { name = n; }
    // The path is resolved through StoredPath before the file is opened, so the file lands under
    // the setups root the fixture installs. The write always reports success.
    bool WritePostProcSetup(const CString& path) override
    {
        written.push_back(path.str());
        std::ofstream(StoredPath::Resolve(path.str())) << "[PlotType]\t1\n";
        return true;
    }
    void SaveSetupChartFiles() override { ++chartSaves; }
    void ClearSetupModified() override { ++cleared; }
    CString description, name = "Mine";
    std::vector<std::string> written;
    int chartSaves = 0, cleared = 0;
};

// Each test gets its own scratch folder named after the test and wiped first, so setups from an
// earlier run never reach the lists. TAVELO_HOME points at a home inside it.
class SetupSelectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::path(TAVELO_TEST_SCRATCH) / "selection" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(root);
        fs::create_directories(root);
        setenv("TAVELO_HOME", (root / "home").c_str(), 1);
        // Every setups path now resolves under this test's root. The final "/" matters because
        // subfolder paths are joined straight onto it, for example root +
        // "/SetupsPostProcessing/New.tvq" in the save test.
        StoredPath::SetSetupsRootProvider([this] { return root.string() + "/"; });
    }
    // An empty provider is put back so later tests do not resolve into this test's scratch folder.
    void TearDown() override { StoredPath::SetSetupsRootProvider({}); }
    fs::path post() const { return root / "SetupsPostProcessing"; }
    fs::path meas() const { return root / "SetupsMeasurement"; }
    // The texts of every message box the prompt service was asked to show, in the order they were
    // asked.
    std::vector<std::string> messages() const
    {
        std::vector<std::string> out;
        for (const MessageBoxRequest& r : prompts.asked())
            out.push_back(r.text.str());
        return out;
    }
    fs::path root;
    QueuedPrompts prompts;
};

// ---- the folder's list ----------------------------------------------------------------------------

TEST_F(SetupSelectionTest, ListKeepsNonEmptyFilesOfTheExtensionInByteOrder)
{
    writeFile(meas() / "A_x.tvm", "[SetupDescription]\tx\n");
    writeFile(meas() / "B.tvm", "");                // an interrupted store
    writeFile(meas() / "notes.txt", "text\n");
    writeFile(meas() / "a_low.tvm", "[X]\t1\n");
    writeFile(meas() / "Zeta.tvm", "[X]\t1\n");
    fs::create_directories(meas() / "Dir.tvm");     // a folder is no setup
    // B.tvm is empty, notes.txt has another extension and Dir.tvm is a folder, so none of them is
    // listed. Names lose their extension. The order is by byte: 'A' and 'Z' are below 'a', so
    // "Zeta" comes before "a_low".
    EXPECT_EQ(strings(SetupList::List(CString(meas().string() + "/"), "tvm")),
              (std::vector<std::string>{"A_x", "Zeta", "a_low"}));
    // A folder that does not exist gives an empty list rather than an error.
    EXPECT_TRUE(SetupList::List(CString((root / "none").string() + "/"), "tvm").empty());
}

TEST_F(SetupSelectionTest, TreeNameTakesTheEqualEntryBeforeAnyPrefix)
{
    struct Case {
        std::vector<CString> entries;
        CString name;
        int expected;
    } cases[] = {
        {{"A", "AB"}, "A", 0},                  // not "AB", which also begins with "A"
        {{"AB", "a"}, "A", 1},                  // equal without regard to case
        {{"Hall", "Room_Large", "Room_Small"}, "room", 1},   // no equal one: the first prefix from entry 2
        {{"Room_A", "Room_B"}, "Room", 1},      // the search starts at the second entry
        {{"Room_A", "Hall"}, "Room", 0},        // and goes on with the first
        {{"Hall"}, "Room", -1},
        {{}, "Room", -1},
    };
    // Example from the table: in {"Room_A", "Hall"} the name "Room" first checks index 1 ("Hall",
    // no match), then wraps to index 0, whose "Room_A" starts with it, giving 0. When no entry is
    // equal or a prefix, including on an empty list, the result is -1.
    for (const Case& c : cases)
        EXPECT_EQ(SetupList::EntryForTreeName(c.entries, c.name), c.expected) << c.name.str();
}

// ---- the tree ---------------------------------------------------------------------------------------

TEST_F(SetupSelectionTest, LevelsSplitAtUnderscoreAndShareNodesWithoutRegardToCase)
{
    // Names split at "_". "room_Small" and "Room_Large" share one top node, whose text comes from
    // the first name. "Room_Large_Hi" makes "Large" a setup with a child level below it. The
    // second argument is left empty here.
    const auto tree = SetupTreeModel::Build({"room_Small", "Room_Large", "Hall", "Room_Large_Hi"}, {});
    ASSERT_EQ(tree.size(), 2u);
    EXPECT_EQ(tree[0].text, CString("room"));   // the first name's text
    ASSERT_EQ(tree[0].children.size(), 2u);
    EXPECT_EQ(tree[0].children[0].text, CString("Small"));
    EXPECT_EQ(tree[0].children[1].text, CString("Large"));
    ASSERT_EQ(tree[0].children[1].children.size(), 1u);   // a setup that is also a level
    EXPECT_EQ(tree[1].text, CString("Hall"));
    EXPECT_TRUE(tree[1].children.empty());
}

TEST_F(SetupSelectionTest, IncludeFlagsGiveTheTabledImageAndData)
{
    // (hardware, link, post-processing) -> image, as the icon table lists them.
    struct Case {
        bool hw, link, pp;
        int image;
    } cases[] = {{0, 0, 0, 1}, {0, 1, 0, 4}, {1, 0, 0, 3}, {1, 1, 0, 5},
                 {0, 0, 1, 2}, {0, 1, 1, 6}, {1, 0, 1, 7}, {1, 1, 1, 8}};
    for (const Case& c : cases) {
        // The name spells the flags in order, so "S101" has the hardware and post-processing keys
        // at 1 and the link key at 0.
        const std::string name = std::string("S") + (c.hw ? "1" : "0") + (c.link ? "1" : "0") + (c.pp ? "1" : "0");
        writeFile(meas() / (name + ".tvm"), "[SetupDescription]\td\n[LoadHardwareSettings]\t" + std::string(c.hw ? "1" : "0") +
                                                "\n[LinkMeasurementsToMeasSetup]\t" + (c.link ? "1" : "0") +
                                                "\n[LoadPostProcSetupWhenLoadingMeasSetup]\t" + (c.pp ? "1" : "0") + "\n");
        SetupTreeNode leaf;
        SetupTreeModel::DescribeLeaf(CString(root.string()), "SetupsMeasurement/", CString(name), leaf);
        EXPECT_EQ(leaf.image, c.image) << name;
        // The flags pack as bits: hardware 4, link 2, post-processing 1. For S101 the data is 5,
        // and the table gives image 7.
        EXPECT_EQ(leaf.data, (c.hw ? 4u : 0u) | (c.link ? 2u : 0u) | (c.pp ? 1u : 0u)) << name;
    }
    // Only the value "1" sets a flag; a missing key is false; a missing file is a plain level icon.
    writeFile(meas() / "Odd.tvm", "[LoadHardwareSettings]\t11\n[LinkMeasurementsToMeasSetup]\t 1\n");
    // Starting at 99 shows that the read overwrites the value with 0 rather than leaving it. It
    // still returns true, since the file exists.
    unsigned flags = 99;
    ASSERT_TRUE(SetupTreeModel::ReadIncludeFlags(CString((meas() / "Odd.tvm").string()), flags));
    EXPECT_EQ(flags, 0u);
    SetupTreeNode missing;
    SetupTreeModel::DescribeLeaf(CString(root.string()), "SetupsMeasurement/", "Gone", missing);
    EXPECT_EQ(missing.image, 0);
    EXPECT_EQ(missing.data, 0u);
    SetupTreeNode postLeaf;
    writeFile(post() / "P.tvq", "[X]\t1\n");
    SetupTreeModel::DescribeLeaf(CString(root.string()), "SetupsPostProcessing/", "P", postLeaf);
    // A post-processing setup with none of the include keys gets image 1, the same as a
    // measurement setup with all three flags off.
    EXPECT_EQ(postLeaf.image, 1);
}

// ---- the dialog ---------------------------------------------------------------------------------------

TEST_F(SetupSelectionTest, LeafALoadsABesideABAndACategoryDisablesLoad)
{
    // "A" and "AB" test that a prefix does not beat an exact name. The two Room_ names build the
    // "Room" category.
    for (const char* n : {"A", "AB", "Room_Small", "Room_Large"})
        writeFile(post() / (std::string(n) + ".tvq"), "[SetupDescription]\tabout " + std::string(n) + "\n");
    FakeWindow window;
    CPostProcSetupDlg dlg(&window);
    DialogScript script;
    // Set inside the inspect step and checked after DoModal, so the test fails if the step never
    // ran, instead of passing without checking anything.
    bool categoryChecked = false;
    script.on(CSetupDlg::IDD)
        .inspect([&](CDialog& d) {
            auto& s = static_cast<CPostProcSetupDlg&>(d);
            EXPECT_EQ(s.m_tree.GetCount(), 5);   // A, AB, Room > Small, Large
            // The category: Load off, the category text in the description.
            HTREEITEM room = FindTreeChild(s.m_tree, TVI_ROOT, "Room");
            ASSERT_NE(room, nullptr);
            // UserSelect acts as a user's click, so the dialog's own selection handling updates
            // the Load button and the description.
            s.m_tree.UserSelect(room);
            EXPECT_FALSE(s.GetDlgItem(IDOK)->IsWindowEnabled());
            CString text;
            s.GetDlgItemText(CSetupDlg::IDC_DESCRIPTION, text);
            // Only the first line is pinned. The 35 characters of the sentence plus its "\r" make
            // the 36 compared.
            EXPECT_EQ(text.Left(36), CString("You have selected a setup category.\r"));
            categoryChecked = true;
            // The leaf "A": Load on again, the list on "A" (not "AB"), its description shown.
            s.m_tree.UserSelect(FindTreeChild(s.m_tree, TVI_ROOT, "A"));
            EXPECT_TRUE(s.GetDlgItem(IDOK)->IsWindowEnabled());
            EXPECT_EQ(s.m_list.GetLBText(s.m_list.GetCurSel()), CString("A"));
            s.GetDlgItemText(CSetupDlg::IDC_DESCRIPTION, text);
            EXPECT_EQ(text, CString("about A"));
        })
        .press(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(categoryChecked);
    EXPECT_TRUE(dlg.m_bAccepted);
    EXPECT_EQ(dlg.GetSetupName(), CString("A"));
    EXPECT_TRUE(script.problems().empty());
}

TEST_F(SetupSelectionTest, DoubleClickOnALeafLoadsItAndTheListSelectsItsTreeItem)
{
    for (const char* n : {"Hall", "Room_Small", "Room_Large"})
        writeFile(post() / (std::string(n) + ".tvq"), "[X]\t1\n");
    FakeWindow window;
    CPostProcSetupDlg dlg(&window);
    // Set before DoModal, this name becomes the selection in both the tree and the list when the
    // dialog opens.
    dlg.SetSetupName("Room_Small");
    DialogScript script;
    script.on(CSetupDlg::IDD).inspect([](CDialog& d) {
        auto& s = static_cast<CPostProcSetupDlg&>(d);
        // The current setup is selected in both at the start.
        EXPECT_EQ(GetTreeItemSetupName(s.m_tree, s.m_tree.GetSelectedItem()), CString("Room_Small"));
        // A category item has no setup name, so the lookup gives an empty string.
        EXPECT_EQ(GetTreeItemSetupName(s.m_tree, FindTreeChild(s.m_tree, TVI_ROOT, "Room")), CString());
        EXPECT_FALSE(SelectTreeItemByName(s.m_tree, "Room_Tiny"));
        // "ROOM" and "large" find the items shown as "Room" and "Large", so the lookup ignores
        // case. The double-click alone ends the dialog with IDOK; the script presses no button.
        s.m_tree.UserDoubleClick(FindTreeChild(s.m_tree, FindTreeChild(s.m_tree, TVI_ROOT, "ROOM"), "large"));
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetSetupName(), CString("Room_Large"));
}

TEST_F(SetupSelectionTest, SaveWithoutSelectionAsksANameAndWritesThroughTheWindow)
{
    writeFile(post() / "Old.tvq", "[X]\t1\n");
    FakeWindow window;
    CPostProcSetupDlg dlg(&window);
    DialogScript script;
    script.on(CSetupDlg::IDD)
        .inspect([](CDialog& d) {
            auto& s = static_cast<CPostProcSetupDlg&>(d);
            // With no list selection, Save has no name to use and must open the one-name save-as
            // dialog scripted below.
            s.m_list.SetCurSel(-1);
            // The two-line description is expected to reach the window unchanged, "\r\n" included.
            s.SetDlgItemText(CSetupDlg::IDC_DESCRIPTION, "two\r\nlines");
        })
        .press(CSetupDlg::IDC_SAVE)
        .inspect([](CDialog& d) {
            auto& s = static_cast<CPostProcSetupDlg&>(d);
            // The new setup joins "Old" in the list and becomes the selection.
            EXPECT_EQ(s.m_list.GetCount(), 2);
            EXPECT_EQ(s.m_list.GetLBText(s.m_list.GetCurSel()), CString("New"));
        })
        .press(IDCANCEL);
    script.on(CSaveAsDlg::IDD_ONE)
        .inspect([](CDialog& d) { EXPECT_EQ(static_cast<CSaveAsDlg&>(d).m_strLabel, CString("Save current post-processing settings as setup:")); })
        .set(CSaveAsDlg::IDC_NAME, "New")
        .press(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(script.opened(CSaveAsDlg::IDD_ONE), 1);
    EXPECT_EQ(window.written, (std::vector<std::string>{root.string() + "/SetupsPostProcessing/New.tvq"}));
    EXPECT_EQ(window.description, CString("two\r\nlines"));
    EXPECT_EQ(window.chartSaves, 1);
    EXPECT_TRUE(dlg.m_bSaved);
    // The save happened, but the dialog was closed with Cancel, so nothing counts as accepted.
    EXPECT_FALSE(dlg.m_bAccepted);
    EXPECT_TRUE(script.problems().empty());
}

TEST_F(SetupSelectionTest, DeleteAsksAndReportsASetupThatCouldNotBeDeleted)
{
    for (const char* n : {"A", "B", "C"})
        writeFile(post() / (std::string(n) + ".tvq"), "[X]\t1\n");
    FakeWindow window;
    CPostProcSetupDlg dlg(&window);
    dlg.SetSetupName("B");
    // One Yes for each of the two delete questions. The third message only reports a failure.
    prompts.queue(IDYES);
    prompts.queue(IDYES);
    DialogScript script;
    script.on(CSetupDlg::IDD)
        .press(CSetupDlg::IDC_DELETE)   // B goes
        .inspect([this](CDialog& d) {
            auto& s = static_cast<CPostProcSetupDlg&>(d);
            EXPECT_EQ(s.m_list.GetCount(), 2);
            EXPECT_TRUE(s.GetDlgItem(CSetupDlg::IDC_DELETE)->IsWindowEnabled());
            // A file that went away behind the dialog's back cannot be deleted.
            s.m_list.SetCurSel(0);
            // A is selected and then removed from disk, so the second Delete fails and shows the
            // "Could not delete" message.
            fs::remove(post() / "A.tvq");
        })
        .press(CSetupDlg::IDC_DELETE)
        .inspect([](CDialog& d) {
            // One setup left: nothing more to delete.
            EXPECT_FALSE(d.GetDlgItem(CSetupDlg::IDC_DELETE)->IsWindowEnabled());
        })
        .press(IDCANCEL);
    // The return value is not checked; the files left on disk and the messages carry the result.
    dlg.DoModal();
    EXPECT_FALSE(fs::exists(post() / "B.tvq"));
    EXPECT_TRUE(fs::exists(post() / "C.tvq"));
    EXPECT_EQ(messages(), (std::vector<std::string>{"Do you want to delete the selected setup?",
                                                    "Do you want to delete the selected setup?",
                                                    "Could not delete this setup."}));
    EXPECT_TRUE(script.problems().empty());
}

TEST_F(SetupSelectionTest, AnEmptyFolderIsReported)
{
    fs::create_directories(post());
    // The only file is empty, so the folder holds no valid setup. The dialog reports this once and
    // still opens until Cancel.
    writeFile(post() / "Empty.tvq", "");
    FakeWindow window;
    CPostProcSetupDlg dlg(&window);
    DialogScript script;
    script.on(CSetupDlg::IDD).press(IDCANCEL);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(messages(), (std::vector<std::string>{"Did not find any valid setups. Check that the setups folder is correct"}));
}

TEST_F(SetupSelectionTest, MeasurementSaveAsWithoutAPlotWindowAsksOneName)
{
    writeFile(meas() / "Sound Cards_Default.tvm", "[SetupDescription]\td\n[LoadPostProcSetupWhenLoadingMeasSetup]\t1\n");
    CMeasSetupDlg dlg;
    // Before any file is read, the name is already the default master setup written above.
    EXPECT_EQ(dlg.GetSetupName(), CString("Sound Cards_Default"));   // the default master setup
    DialogScript script;
    script.on(CSetupDlg::IDD)
        .inspect([](CDialog& d) {
            CString caption = d.GetWindowText();
            EXPECT_EQ(caption, CString("Load Measurement Setup"));
            // The box is ticked because the file's LoadPostProcSetupWhenLoadingMeasSetup line is
            // 1.
            EXPECT_TRUE(d.IsDlgButtonChecked(CSetupDlg::IDC_LOAD_POSTPROC));   // from the file
            // Clearing the selection makes Save As ask for a name.
            static_cast<CMeasSetupDlg&>(d).m_list.SetCurSel(-1);
        })
        .press(CSetupDlg::IDC_SAVE_AS)
        .press(IDCANCEL);
    // No plot window: the one-name form, never the two-name one that would need the window's name.
    script.on(CSaveAsDlg::IDD_ONE).set(CSaveAsDlg::IDC_NAME, "Room_A").press(IDOK);
    dlg.DoModal();
    EXPECT_EQ(script.opened(CSaveAsDlg::IDD_TWO), 0);
    EXPECT_TRUE(fs::exists(meas() / "Room_A.tvm"));
    // The written setup is non-empty, so the folder's list will include it.
    EXPECT_GT(fs::file_size(meas() / "Room_A.tvm"), 0u);
    EXPECT_TRUE(script.problems().empty());
}

TEST_F(SetupSelectionTest, SoundCardChoiceListsNamesInPathOrder)
{
    // The paths are given Zed first. The list shows the bare names in that order, without sorting,
    // and the first one starts selected.
    CSelectSoundCardSetupDlg dlg({"/s/SetupsMeasurement/Zed.tvm", "/s/SetupsMeasurement/Alpha.tvm"});
    DialogScript script;
    script.on(CSelectSoundCardSetupDlg::IDD)
        .inspect([](CDialog& d) {
            auto* list = static_cast<CListBox*>(d.GetDlgItem(CSelectSoundCardSetupDlg::IDC_SETUPS));
            EXPECT_EQ(list->GetText(0), CString("Zed"));
            EXPECT_EQ(list->GetText(1), CString("Alpha"));
            EXPECT_EQ(list->GetCurSel(), 0);
        })
        .select(CSelectSoundCardSetupDlg::IDC_SETUPS, 1)
        .press(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // The pick is stored as its index in the list the dialog was given.
    EXPECT_EQ(dlg.m_nSelected, 1);
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
