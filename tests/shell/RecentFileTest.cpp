// The recent-file list: its size from the profile, its entries in the File menu, and files
// reaching it only when the main document opened them.
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QFileDialog>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

#include "ShellFixture.h"
#include "core/CMeasurement.h"
#include "core/ui/CTaveloDoc.h"
#include "framework/CMDIChildWnd.h"
#include "framework/CRecentFileList.h"
#include "framework/QtPromptService.h"

namespace {
namespace TAVELO_UNITY_ID {

class RecentFileTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        realDocument = true;
        std::filesystem::create_directories(AppFolders::dataDir());
        wav = (std::filesystem::path(AppFolders::dataDir()) / "three.wav").string().c_str();
        std::filesystem::copy_file(TAVELO_TEST_DATA "/view/impulses3.wav", wav.c_str(),
                                   std::filesystem::copy_options::overwrite_existing);
    }

    CTaveloDoc* document() const { return dynamic_cast<CTaveloDoc*>(app->GetMainDocument()); }

    // The File menu as it shows: its update pass run, as before it opens.
    QMenu* fileMenu() const
    {
        QMenu* menu = frame()->GetMainWindow()->menuBar()->actions().front()->menu();
        emit menu->aboutToShow();
        return menu;
    }
    // The texts of the File menu's recent-file items, and whether each is enabled.
    std::vector<std::pair<std::string, bool>> recentItems() const
    {
        std::vector<std::pair<std::string, bool>> items;
        for (QAction* a : fileMenu()->actions()) {
            const unsigned id = a->data().toUInt();
            if (!a->isSeparator() && id >= 57616 && id <= 57631)
                items.emplace_back(a->text().toStdString(), a->isEnabled());
        }
        return items;
    }
    // The menu's text of a path: the test's home lies deep enough for the menu to shorten it in
    // its middle, as it does any long path.
    static std::string shown(const CString& path)
    {
        return CRecentFileList::AbbreviatePath(path, CRecentFileList::kMaxDisplayLength).str();
    }
    QAction* recentAction(int index) const
    {
        for (QAction* a : fileMenu()->actions())
            if (!a->isSeparator() && a->data().toUInt() == 57616u + static_cast<unsigned>(index))
                return a;
        return nullptr;
    }

    CString wav;
};

TEST_F(ShellTest, FileNoSetsTheSizeOfTheRecentFileList)
{
    struct Case {
        const char* stored;   // null: not in the profile
        int written;
        int size;             // 0: no list
    };
    const Case cases[] = {{nullptr, 9, 9}, {"5", 5, 5}, {"16", 16, 16}, {"20", 16, 16}, {"-1", 16, 16}, {"0", 0, 0}};
    for (const Case& c : cases) {
        ProfileStore& profile = ProfileStore::instance();
        profile.WriteProfileString("Tavelo", "FileNo", c.stored);
        ASSERT_TRUE(start());
        EXPECT_EQ(profile.GetProfileInt("Tavelo", "FileNo", -100), c.written) << (c.stored ? c.stored : "missing");
        const CRecentFileList* list = app->GetRecentFileList();
        EXPECT_EQ(list ? list->GetSize() : 0, c.size) << (c.stored ? c.stored : "missing");
        app.reset();
        QApplication::processEvents();
    }
}

TEST_F(RecentFileTest, OpenedFilesAreListedFirstInTheFileMenuAndOpenFromThere)
{
    ProfileStore& profile = ProfileStore::instance();
    profile.WriteProfileInt("Tavelo", "FileNo", 2);
    ASSERT_TRUE(start());
    // An empty list shows its placeholder, disabled.
    auto items = recentItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0], std::make_pair(std::string("Recent File"), false));

    ASSERT_TRUE(app->OpenDocumentFile(wav));
    app->AddToRecentFileList("/older/a.tvx");
    app->AddToRecentFileList("/older/b.tvx");   // two entries: the file opened first drops off
    items = recentItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0], std::make_pair(std::string("&1 /older/b.tvx"), true));
    EXPECT_EQ(items[1], std::make_pair(std::string("&2 /older/a.tvx"), true));
    EXPECT_EQ(profile.GetProfileString("Recent File List", "File1", ""), "/older/b.tvx");
    EXPECT_EQ(profile.GetProfileString("Recent File List", "File2", ""), "/older/a.tvx");

    // Opened again from the File menu, through the document, and first in the list again.
    app->AddToRecentFileList(wav);
    app->AddToRecentFileList("/older/b.tvx");
    const int before = static_cast<int>(document()->GetMeasurements().size());
    QAction* second = recentAction(1);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->text().toStdString(), "&2 " + shown(wav));
    second->trigger();
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
    EXPECT_EQ(static_cast<int>(document()->GetMeasurements().size()), before + 1);
    EXPECT_EQ(document()->GetCurrentMeasurement()->GetChannelCount(), 3);
    items = recentItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].first, "&1 " + shown(wav));
    EXPECT_EQ(items[1].first, "&2 /older/b.tvx");

    // A listed file that is gone: its box, and it leaves the list (the other entry stays).
    recentAction(1)->trigger();
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_NE(prompts.asked()[0].text.str().find("/older/b.tvx"), std::string::npos) << prompts.asked()[0].text.str();
    items = recentItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].first, "&1 " + shown(wav));
    EXPECT_EQ(profile.GetProfileString("Recent File List", "File2", "none"), "none");

    // The list is the profile's: the next start shows it.
    app.reset();
    QApplication::processEvents();
    ASSERT_TRUE(start());
    items = recentItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].first, "&1 " + shown(wav));
}

TEST_F(RecentFileTest, AFileOnTheCommandLineIsOpenedAndListedAMissingOneOnlyNamed)
{
    // Missing in a folder that is there: the folder becomes the saving folder as it stands, and
    // only the file is named.
    const std::string missing = AppFolders::dataDir() + "/m1.tvx";
    ASSERT_TRUE(start({missing.c_str()}));
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text.str(), "Could not read the measurement file: '" + missing + "'.");
    EXPECT_EQ(document()->GetCurrentMeasurement()->GetChannelCount(), 0);
    ASSERT_NE(app->GetRecentFileList(), nullptr);
    EXPECT_EQ(app->GetRecentFileList()->GetCount(), 0);
    app.reset();
    QApplication::processEvents();
    prompts.clear();

    ASSERT_TRUE(start({wav}));
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
    EXPECT_EQ(document()->GetCurrentMeasurement()->GetChannelCount(), 3);
    ASSERT_EQ(app->GetRecentFileList()->GetCount(), 1);
    EXPECT_EQ((*app->GetRecentFileList())[0], wav);
}

// A file named on the command line gives the saving defaults their folder before it is opened; a
// folder that is not there is offered for creating first, and declined it stays absent.
TEST_F(RecentFileTest, AFileInAMissingFolderOffersTheFolderForSavingBeforeItIsNamed)
{
    const std::string folder = AppFolders::dataDir() + "/not made";
    const std::string missing = folder + "/m1.tvx";
    prompts.queue(IDNO);
    ASSERT_TRUE(start({missing.c_str()}));
    ASSERT_EQ(prompts.asked().size(), 2u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text.str(),
              "The saving defaults path " + folder +
                  " does not exist, or it cannot be accessed.  Do you want to create this path?\n\nTo set a new path, "
                  "go to 'Measurement->Saving Defaults...'.");
    EXPECT_EQ(prompts.asked()[1].text.str(), "Could not read the measurement file: '" + missing + "'.");
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_EQ(document()->GetCurrentMeasurement()->GetChannelCount(), 0);
    EXPECT_EQ(app->GetRecentFileList()->GetCount(), 0);
}

TEST_F(RecentFileTest, WithFileNoZeroTheMenuKeepsItsPlaceholderAndOpensListNothing)
{
    ProfileStore::instance().WriteProfileInt("Tavelo", "FileNo", 0);
    ASSERT_TRUE(start({wav}));
    EXPECT_EQ(document()->GetCurrentMeasurement()->GetChannelCount(), 3);
    EXPECT_EQ(app->GetRecentFileList(), nullptr);
    const auto items = recentItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0], std::make_pair(std::string("Recent File"), false));
    EXPECT_TRUE(ProfileStore::instance().GetProfileString("Recent File List", "File1", "").IsEmpty());
}

// File > Open in a plot window: the measurement-file dialog (with its deconvolution choice), the
// chosen file opened into the document and listed, its folder remembered for the next time.
TEST_F(RecentFileTest, OpenInAPlotWindowOpensTheChosenFilesAndRemembersTheirFolder)
{
    ASSERT_TRUE(start());
    const std::string folder = std::filesystem::path(wav.str()).parent_path().string() + "/";
    // Cancelled: nothing opened, nothing asked.
    ASSERT_TRUE(frame()->ExecuteCommand(32875));
    ASSERT_EQ(prompts.askedFiles().size(), 1u);
    EXPECT_EQ(prompts.askedFiles()[0].templateId, 549);
    EXPECT_NE(prompts.askedFiles()[0].flags & OFN_ALLOWMULTISELECT, 0u);
    EXPECT_EQ(document()->GetCurrentMeasurement()->GetChannelCount(), 0);

    FileDialogAnswer answer;
    answer.result = IDOK;
    answer.paths = {wav};
    prompts.queueFile(answer);
    ASSERT_TRUE(frame()->ExecuteCommand(32875));
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
    EXPECT_EQ(document()->GetCurrentMeasurement()->GetChannelCount(), 3);
    ASSERT_NE(app->GetRecentFileList(), nullptr);
    EXPECT_EQ((*app->GetRecentFileList())[0], wav);
    EXPECT_EQ(ProfileStore::instance().GetProfileString("Tavelo", "FileOpenDirectory", "").str(), folder);
    EXPECT_EQ(app->m_strLastOpenFolder.str(), folder);
    // The next dialog starts there.
    ASSERT_TRUE(frame()->ExecuteCommand(32875));
    ASSERT_EQ(prompts.askedFiles().size(), 3u);
    EXPECT_EQ(prompts.askedFiles()[2].initialFolder.str(), folder);
}

// Import: of the files chosen in the same dialog only the first is opened.
TEST_F(RecentFileTest, ImportOpensTheFirstChosenFileOnly)
{
    ASSERT_TRUE(start());
    FileDialogAnswer answer;
    answer.result = IDOK;
    answer.paths = {wav, (AppFolders::dataDir() + "/second.tvx").c_str()};
    prompts.queueFile(answer);
    ASSERT_TRUE(frame()->OnCmdMsg(32846, CN_COMMAND));
    ASSERT_EQ(prompts.askedFiles().size(), 1u);
    EXPECT_EQ(prompts.askedFiles()[0].templateId, 549);
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();   // the second is never read
    EXPECT_EQ(document()->GetCurrentMeasurement()->GetChannelCount(), 3);
    EXPECT_EQ((*app->GetRecentFileList())[0], wav);
}

// With TAVELO_SCREENSHOT set (run under Xvfb), the open dialog of a plot window is saved as a
// picture for a person to look at, then cancelled.
TEST_F(RecentFileTest, OpenDialogScreenshot)
{
    const char* path = std::getenv("TAVELO_SCREENSHOT");
    if (!path || !*path)
        GTEST_SKIP() << "TAVELO_SCREENSHOT not set";
    ASSERT_TRUE(start());
    QtPromptService qt;
    PromptService::install(&qt);
    bool saved = false;
    QTimer::singleShot(500, [&] {
        if (auto* fd = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            saved = fd->grab().save(QString::fromUtf8(path));
            QMetaObject::invokeMethod(fd, "reject");
        }
    });
    frame()->ExecuteCommand(32875);
    PromptService::install(&prompts);
    EXPECT_TRUE(saved);
    // The File menu with two recent files.
    app->AddToRecentFileList("/home/u/Measurements/Hall_3.tvx");
    app->AddToRecentFileList(wav);
    QMenu* menu = fileMenu();
    menu->popup(QPoint(0, 20));
    tavelo_test::letTheScreenDraw(200);
    EXPECT_TRUE(menu->grab().save(QString::fromUtf8(path).replace(".png", "-filemenu.png")));
    menu->hide();
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
