// Setups moved between installations: Setup > Export packs the current setup with every file it
// and its post-processing setups refer to, Setup > Import unpacks such an archive all or
// nothing and offers the setup of the archive's name for loading.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/CMeasurementEngine.h"
#include "FileBytes.h"
#include "platform/ZipArchive.h"
#include "setups/CMeasSheet.h"
#include "shell/CSetupExport.h"
#include "shell/CSetupImport.h"
#include "LoopbackFixture.h"
#include "ShownBoxLines.h"
#include "framework/QtPromptService.h"

namespace {

namespace fs = std::filesystem;

// Every file below a folder with its bytes, by relative path (the program's own profile left out).
std::map<std::string, std::string> tree(const fs::path& root)
{
    std::map<std::string, std::string> out;
    std::error_code ec;
    if (!fs::exists(root, ec))
        return out;
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); ++it)
        if (it->is_regular_file() || it->is_symlink())
            out[fs::relative(it->path(), root).generic_string()] = readAll(it->path());
    return out;
}

// The names in an archive as Python's zipfile reads them, sorted.
std::vector<std::string> pythonListing(const fs::path& archive)
{
    const fs::path listed = archive.string() + ".txt";
    const std::string cmd = "python3 -c \"import zipfile,sys; print('\\n'.join(sorted(i.filename for i in "
                            "zipfile.ZipFile(sys.argv[1]).infolist())))\" '" +
                            archive.string() + "' > '" + listed.string() + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::vector<std::string> names;
    std::istringstream in(readAll(listed));
    for (std::string l; std::getline(in, l);)
        names.push_back(l);
    fs::remove(listed);
    return names;
}

// A setups folder holding one file of each kind a setup refers to, some in another letter case
// than the setup names them, with files that must stay out beside them.
struct ExportFixture {
    fs::path root;
    fs::path outside;

    explicit ExportFixture(const fs::path& base) : root(base / "setups"), outside(base / "elsewhere")
    {
        fs::remove_all(base);
        writeAll(outside / "far.tvx", "far");
        const std::string lab =
            "[MLS_Emphasis_File]\tpink\n"
            "[GetRecDevID_0]\tdefault\n"
            "[LevelCal_strOutputMixerFile]\tdesk\n"
            "[LevelCal_strInputMixerFile]\tdesk\n"
            "[Guides_Count]\t2\n"
            "[Guide_Text]\tfirst step\n"
            "[Guide_Picture]\tstep1.png\n"
            "[Guide_HelpID]\t$TAVELODOC$\\manual.pdf\n"
            "[Guide_Text]\tsecond step\n"
            "[Guide_Picture]\tmissing.png\n"
            "[Guide_HelpID]\t1066\n"
            "[SCardExternalMixer]\t0\n"
            "[LinkMeasurementsToMeasSetup]\t1\n"
            "[SavedMeasurementsNo]\t4\n"
            "[SavedMeasurements]\t$(Setups)\\Measurements\\a.tvx\n"
            "[SavedMeasurements]\tMeasurements\\b.tvx\n"
            "[SavedMeasurements]\t" + (outside / "far.tvx").string() + "\n"
            "[SavedMeasurements]\tMeasurements\\gone.tvx\n"
            "[Calibration_GainstepOutputFile]\tout.txt\n"
            "[Calibration_GainstepInputFile]\tin.txt\n"
            "[Report_StaticTemplateFileName]\treport.odt\n";
        writeAll(root / "SetupsMeasurement/Lab.tvm", lab);
        writeAll(root / "SetupsMeasurement/temp/temp.tvm", "[MLS_Emphasis_File]\t\n[Guides_Count]\t0\n");
        writeAll(root / "docs/report.odt", "template");
        writeAll(root / "Filters/Pink.emp", "emphasis");   // named "pink" in the setup
        writeAll(root / "AmpGainSteps/Output/out.txt", "o");
        writeAll(root / "AmpGainSteps/Input/in.txt", "i");
        writeAll(root / "Measurements/a.tvx", "a");
        writeAll(root / "Measurements/b.tvx", "b");
        writeAll(root / "Measurements/unlisted.tvx", "stays out");
        writeAll(root / "Mixer/Output/desk.mxo", "mo");
        writeAll(root / "Mixer/Input/desk.mxi", "mi");
        writeAll(root / "Measurement System Correction/Lab_ch1_Fs48000.tvx", "c1");
        writeAll(root / "Measurement System Correction/Other_ch1_Fs48000.tvx", "other");
        writeAll(root / "Pictures/step1.png", "png");
        writeAll(root / "Docs/manual.pdf", "pdf");
        writeAll(root / "WizardSteps/Lab_1.txt", "[Guide_Text]\tLab_1a.txt\n[Guide_Text]\tLab_1b.txt\n");
        writeAll(root / "WizardSteps/Lab_1a.txt", "1a");
        writeAll(root / "FilenameAdd/names.txt", "names");
        writeAll(root / "SetupsPostProcessing/Impulse.tvq",
                 "[PlotOpt_PlotTypesNo]\t1\n[PlotInfo_SetupsName]\tImpulse\n[PlotInfo_SelectedFile]\tdefault\n"
                 "[FreqResponse_MicrophoneCompensationFile]\tC:\\mics\\mic1.txt\n[TuneEQ_CompensationFile]\t\n"
                 "[ReferenceMeasFilename]\t$(Setups)\\Measurements\\ref.tvx\n"
                 "[PlotTypeDlg_LimitNo]\t2\n[PlotTypeDlg_LimitFile]\tupper.txt\n[PlotTypeDlg_LimitFile]\tnone.txt\n");
        writeAll(root / "Chart/Impulse/default.tee", "tee");
        writeAll(root / "Microphone Compensation/mic1.txt", "m");
        writeAll(root / "Microphone Compensation/mic1_ch2.txt", "m2");
        writeAll(root / "Measurements/ref.tvx", "ref");
        writeAll(root / "LimitCurves/upper.txt", "u");
        writeAll(root / "LimitCurves/ImpulsePlot2.ref", "r2");
        writeAll(root / "SetupsPostProcessing/temp/temp.tvq", "[PlotOpt_PlotTypesNo]\t0\n");
        writeAll(root / "SetupsPostProcessing/temp/Impulse_1.tvq", "window");
    }

    CSetupExport::Sources sources() const
    {
        CSetupExport::Sources s;
        s.setupsFolder = (root.string() + "/").c_str();
        s.setupName = "Lab";
        s.startupWindows = {"Impulse"};
        s.openWindowTempSetups = {"Impulse_1"};
        s.correctionName = "Lab";
        s.addFileNamesFile = "names.txt";
        return s;
    }

    // What the archive must hold: every file the setups refer to, by its name on disk.
    static std::vector<std::string> expected()
    {
        std::vector<std::string> names = {
            "SetupsMeasurement/Lab.tvm", "SetupsMeasurement/temp/temp.tvm", "docs/report.odt", "Filters/Pink.emp",
            "AmpGainSteps/Output/out.txt", "AmpGainSteps/Input/in.txt", "Measurements/a.tvx", "Measurements/b.tvx",
            "Mixer/Output/desk.mxo", "Mixer/Input/desk.mxi", "Measurement System Correction/Lab_ch1_Fs48000.tvx",
            "Pictures/step1.png", "Docs/manual.pdf", "WizardSteps/Lab_1.txt", "WizardSteps/Lab_1a.txt",
            "FilenameAdd/names.txt", "SetupsPostProcessing/Impulse.tvq", "Chart/Impulse/default.tee",
            "Microphone Compensation/mic1.txt", "Microphone Compensation/mic1_ch2.txt", "Measurements/ref.tvx",
            "LimitCurves/upper.txt", "LimitCurves/ImpulsePlot2.ref", "SetupsPostProcessing/temp/temp.tvq",
            "SetupsPostProcessing/temp/Impulse_1.tvq"};
        std::sort(names.begin(), names.end());
        return names;
    }
};

}  // namespace

TEST(SetupExportTest, CollectsEveryReferredFileOnceByItsNameOnDisk)
{
    // The message names the file outside by its full path.
    const ExportFixture fx(fs::absolute(processScratch("export-collect")));
    QueuedPrompts prompts;
    CSetupExport collected;
    ASSERT_TRUE(collected.Collect(fx.sources()));
    std::vector<std::string> names;
    for (const CString& n : collected.Names())
        names.push_back(n.str());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, ExportFixture::expected());

    // One message for the measurements left out: the missing one as the setup stores it, the one
    // outside the setups folder by its full path.
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text.str(),
              "These measurement files were not found:\n\nMeasurements\\gone.tvx\n"
              "These measurement files were not in the Tavelo setups dir:\n\n" +
                  (fx.outside / "far.tvx").string() + "\n\nThey will not be exported with the setup.");
}

TEST(SetupExportTest, PostProcessingSetupWithoutChartsGivesUpTheExport)
{
    const ExportFixture fx(processScratch("export-nocharts"));
    writeAll(fx.root / "SetupsPostProcessing/Impulse.tvq", "[PlotTypeDlg_LimitNo]\t0\n");
    QueuedPrompts prompts;
    CSetupExport collected;
    EXPECT_FALSE(collected.Collect(fx.sources()));
    ASSERT_FALSE(prompts.asked().empty());
    EXPECT_EQ(prompts.asked().back().text.str(), "Exiting. Could not find any charts in " + fx.root.string() +
                                                     "/SetupsPostProcessing/Impulse.tvq, it might be corrupt.");
}

TEST(SetupImportTest, RefusedArchivesLeaveTheSetupsFolderAsItWas)
{
    const fs::path base = processScratch("import-refused");
    fs::remove_all(base);
    const fs::path root = base / "setups";
    writeAll(root / "SetupsMeasurement/Lab.tvm", "mine");
    writeAll(root / "Filters/pink.emp", "mine too");
    // A file where the archive has a folder.
    writeAll(base / "blocked/SetupsMeasurement", "a file");
    const auto before = tree(root);
    for (const char* file : {"dotdot.zip", "inner_dotdot.zip", "backslash_dotdot.zip", "absolute.zip", "drive.zip",
                             "link.zip", "truncated.zip", "crc.zip"}) {
        CString error;
        EXPECT_FALSE(CSetupImport::Import((fs::path(TAVELO_TEST_DATA) / "platform" / file).string().c_str(),
                                          (root.string() + "/").c_str(), &error))
            << file;
        EXPECT_FALSE(error.IsEmpty()) << file;
        EXPECT_EQ(tree(root), before) << file;
        EXPECT_EQ(tree(base).size(), before.size() + 1) << file << ": something landed outside";
    }
    const auto blocked = tree(base / "blocked");
    CString error;
    EXPECT_FALSE(CSetupImport::Import((fs::path(TAVELO_TEST_DATA) / "platform/good.zip").string().c_str(),
                                      (base / "blocked/").string().c_str(), &error));
    EXPECT_EQ(tree(base / "blocked"), blocked);

    // The good archive lands in the folders that exist, whatever their letter case.
    fs::rename(root / "Filters", root / "filters");
    std::vector<CString> placed;
    ASSERT_TRUE(CSetupImport::Import((fs::path(TAVELO_TEST_DATA) / "platform/good.zip").string().c_str(),
                                     (root.string() + "/").c_str(), &error, &placed))
        << error.str();
    EXPECT_EQ(placed.size(), 2u);
    EXPECT_TRUE(fs::is_regular_file(root / "filters/pink.emp"));
    EXPECT_FALSE(fs::exists(root / "Filters"));
    EXPECT_EQ(readAll(root / "filters/pink.emp").size(), 2048u);
}

// A folder nothing can be written into, also for root (which read-only modes do not stop): the
// immutable flag where the file system has it. False when neither holds here.
bool makeUnwritable(const fs::path& folder, bool on)
{
    std::error_code ec;
    if (on)
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec, ec);
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        int flags = 0;
        if (ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        close(fd);
    }
    if (!on) {
        fs::permissions(folder, fs::perms::owner_all, ec);
        return true;
    }
    const fs::path probe = folder / "probe";
    std::ofstream test(probe);
    if (!test.is_open())
        return true;
    test.close();
    fs::remove(probe, ec);
    return false;
}

TEST(SetupImportTest, AnImportThatFailsHalfWayPutsBackEveryFile)
{
    const fs::path base = processScratch("import-halfway");
    fs::remove_all(base);
    const fs::path root = base / "setups";
    writeAll(root / "SetupsMeasurement/Lab.tvm", "my lab");
    writeAll(root / "SetupsPostProcessing/Lab.tvq", "my windows");
    writeAll(root / "SetupsPostProcessing/Other.tvq", "other");
    writeAll(base / "new/Lab.tvm", "imported lab");
    writeAll(base / "new/Lab.tvq", "imported windows");
    writeAll(base / "new/New.emp", "a new filter");
    const fs::path archive = base / "Lab.zip";
    std::string why;
    // The last file's folder takes no staged copy: the import stops before anything moves (the
    // files that were staged and the folder made for them go again).
    ASSERT_TRUE(ZipArchive::Write(archive.string(),
                                  {{"SetupsMeasurement/Lab.tvm", (base / "new/Lab.tvm").string()},
                                   {"Filters/Deep/New.emp", (base / "new/New.emp").string()},
                                   {"SetupsPostProcessing/Lab.tvq", (base / "new/Lab.tvq").string()}},
                                  {}, &why))
        << why;
    const auto before = tree(root);
    const auto folders = [&] {
        std::vector<std::string> out;
        for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it)
            out.push_back(it->path().string());
        std::sort(out.begin(), out.end());
        return out;
    };
    const auto entriesBefore = folders();

    const bool blocked = makeUnwritable(root / "SetupsPostProcessing", true);
    CString error;
    const bool imported = CSetupImport::Import(archive.string().c_str(), (root.string() + "/").c_str(), &error);
    makeUnwritable(root / "SetupsPostProcessing", false);
    if (!blocked)
        GTEST_SKIP() << "no folder can be made unwritable here";
    EXPECT_FALSE(imported);
    EXPECT_NE(error.Find("Lab.tvq"), -1) << error.str();
    EXPECT_EQ(tree(root), before);
    EXPECT_EQ(folders(), entriesBefore);   // no folder made, no hidden copy left

    // Into a writable folder the same archive applies whole.
    std::vector<CString> placed;
    ASSERT_TRUE(CSetupImport::Import(archive.string().c_str(), (root.string() + "/").c_str(), &error, &placed))
        << error.str();
    EXPECT_EQ(placed.size(), 3u);
    EXPECT_EQ(readAll(root / "SetupsMeasurement/Lab.tvm"), "imported lab");
    EXPECT_EQ(readAll(root / "SetupsPostProcessing/Lab.tvq"), "imported windows");
    EXPECT_EQ(readAll(root / "Filters/Deep/New.emp"), "a new filter");
    EXPECT_EQ(readAll(root / "SetupsPostProcessing/Other.tvq"), "other");
    EXPECT_EQ(tree(root).size(), before.size() + 1);   // nothing left beside them
}

// The file system's immutable flag on one file, which stops renaming it also for root. False
// when the flag is not as asked afterwards (a file system without it, or no right to set it).
bool makeUnchangeable(const fs::path& file, bool on)
{
    const int fd = open(file.c_str(), O_RDONLY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = false;
    if (ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
               ((flags & FS_IMMUTABLE_FL) != 0) == on;
    }
    close(fd);
    return done;
}

// A failure after a setup was moved aside for its new copy (every file is staged first, so it
// comes while the files are renamed into place): the setups placed go, the ones moved aside come
// back, and no hidden name stays in the folders. Two ways to fail there that also stop root: an
// existing setup the file system keeps unchangeable (where it has that flag), and an existing
// setup whose name leaves room for the hidden name of its staged copy but not for the longer one
// of its kept copy.
TEST(SetupImportTest, AFailureAfterASetupWasMovedAsidePutsItBackAndLeavesNoHiddenName)
{
    const fs::path base = processScratch("import-moved");
    // 240 characters: ".<name>.import-XXXXXX" has 255, ".<name>.replaced-XXXXXX" 257.
    const std::string longName = std::string(236, 'w') + ".tvq";
    const struct {
        const char* what;
        std::string name;
        bool unchangeable;
    } cases[] = {{"a name with no room for the kept copy's", longName, false}, {"an unchangeable setup", "Lab.tvq", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(base);
        const fs::path root = base / "setups";
        const fs::path blocking = root / "SetupsPostProcessing" / c.name;
        writeAll(root / "SetupsMeasurement/Lab.tvm", "my lab");
        writeAll(root / "SetupsMeasurement/Other.tvm", "other");
        writeAll(blocking, "my windows");
        writeAll(base / "new/Lab.tvm", "imported lab");
        writeAll(base / "new/New.emp", "a new filter");
        writeAll(base / "new/windows.tvq", "imported windows");
        const fs::path archive = base / "Lab.zip";
        std::string why;
        // The measurement setup first: it is moved aside and replaced before the last file fails.
        ASSERT_TRUE(ZipArchive::Write(archive.string(),
                                      {{"SetupsMeasurement/Lab.tvm", (base / "new/Lab.tvm").string()},
                                       {"Filters/Deep/New.emp", (base / "new/New.emp").string()},
                                       {"SetupsPostProcessing/" + c.name, (base / "new/windows.tvq").string()}},
                                      {}, &why))
            << why;
        const auto before = tree(root);
        std::vector<std::string> entriesBefore;
        for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it)
            entriesBefore.push_back(it->path().string());
        std::sort(entriesBefore.begin(), entriesBefore.end());

        if (c.unchangeable && !makeUnchangeable(blocking, true)) {
            std::cout << "note: no unchangeable files here, " << c.what << " not tried\n";
            continue;
        }
        CString error;
        const bool imported = CSetupImport::Import(archive.string().c_str(), (root.string() + "/").c_str(), &error);
        if (c.unchangeable)
            makeUnchangeable(blocking, false);
        EXPECT_FALSE(imported);
        EXPECT_NE(error.Find(c.name.c_str()), -1) << error.str();
        EXPECT_EQ(tree(root), before);
        std::vector<std::string> entries;
        for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it)
            entries.push_back(it->path().string());
        std::sort(entries.begin(), entries.end());
        EXPECT_EQ(entries, entriesBefore) << "a folder made or a hidden name left";
    }
    fs::remove_all(base);
}

TEST(SetupImportTest, ASubfolderOnAnotherFileSystemTakesItsFiles)
{
    const fs::path other = "/dev/shm/tavelo-import-" + std::to_string(getpid());
    const fs::path base = processScratch("import-device");
    fs::remove_all(base);
    std::error_code ec;
    fs::remove_all(other, ec);
    fs::create_directories(other, ec);
    struct stat a {}, b {};
    fs::create_directories(base);
    if (ec || stat(other.c_str(), &a) != 0 || stat(base.c_str(), &b) != 0 || a.st_dev == b.st_dev)
        GTEST_SKIP() << "no second file system here";
    const fs::path root = base / "setups";
    writeAll(other / "Lab.tvq", "my windows");
    fs::create_directories(root);
    fs::create_directory_symlink(other, root / "SetupsPostProcessing");
    writeAll(base / "new/Lab.tvq", "imported windows");
    const fs::path archive = base / "Lab.zip";
    std::string why;
    ASSERT_TRUE(ZipArchive::Write(archive.string(), {{"SetupsPostProcessing/Lab.tvq", (base / "new/Lab.tvq").string()}}, {},
                                  &why));
    CString error;
    EXPECT_TRUE(CSetupImport::Import(archive.string().c_str(), (root.string() + "/").c_str(), &error)) << error.str();
    EXPECT_EQ(readAll(other / "Lab.tvq"), "imported windows");
    EXPECT_EQ(std::distance(fs::directory_iterator(other), fs::directory_iterator()), 1);
    fs::remove_all(other, ec);
}

// Through the program's menus: Setup > Export of a setup, then Setup > Import of the archive on a
// fresh installation; the imported setup is loaded and measures as it did.
class SetupArchiveRoundTrip : public LoopbackShellTest {
protected:
    void queueFile(const fs::path& path)
    {
        FileDialogAnswer answer;
        answer.result = IDOK;
        answer.paths = {path.string().c_str()};
        prompts.queueFile(answer);
    }
};

TEST_F(SetupArchiveRoundTrip, ExportedSetupImportsIntoAFreshHomeLoadsAndMeasures)
{
    ASSERT_TRUE(start());
    chooseMls();
    const fs::path home(app->GetSetupsFolder().str());
    ASSERT_TRUE(frame()->WriteMeasSetupFile(frame()->GetMeasSetupPath("My Lab")));
    frame()->SetCurrentSetupName("My Lab");
    writeAll(home / "Measurements/linked.tvx", "linked");
    const fs::path out = processScratch("roundtrip");
    fs::remove_all(out);
    fs::create_directories(out);

    // The proposed name is the setup's; a name typed without ".zip" gets it.
    queueFile(out / "lab");
    ASSERT_TRUE(frame()->ExecuteCommand(33112));
    ASSERT_EQ(prompts.askedFiles().size(), 1u);
    EXPECT_EQ(prompts.askedFiles()[0].title.str(), "Export current setup to zip-file");
    EXPECT_EQ(prompts.askedFiles()[0].fileName.str(), "My Lab");
    const fs::path archive = out / "lab.zip";
    ASSERT_TRUE(fs::is_regular_file(archive));
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
    const std::vector<std::string> listed = pythonListing(archive);
    EXPECT_NE(std::find(listed.begin(), listed.end(), "SetupsMeasurement/My Lab.tvm"), listed.end());
    EXPECT_EQ(std::system(("unzip -tqq '" + archive.string() + "'").c_str()), 0);

    // Exporting onto an existing archive stops, and leaves it alone.
    const std::string bytes = readAll(archive);
    prompts.clear();
    queueFile(archive);
    ASSERT_TRUE(frame()->ExecuteCommand(33112));
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text.str(), "The file '" + archive.string() +
                                                 "'already exists.\nPlease delete this file, or select a different "
                                                 "filename.");
    EXPECT_EQ(readAll(archive), bytes);
    fs::rename(archive, out / "My Lab.zip");
    const std::string setupBytes = readAll(home / "SetupsMeasurement/My Lab.tvm");

    // A fresh installation.
    app.reset();
    QApplication::processEvents();
    TearDown();
    SetUp();
    ASSERT_TRUE(start());
    ASSERT_FALSE(fs::exists(home / "SetupsMeasurement/My Lab.tvm"));
    prompts.clear();
    prompts.queue(IDOK);    // the note about backing up
    queueFile(out / "My Lab.zip");
    prompts.queue(IDYES);   // load the setup
    ASSERT_TRUE(frame()->ExecuteCommand(33167));
    ASSERT_EQ(prompts.asked().size(), 2u) << prompts.askedTexts();
    EXPECT_EQ(prompts.askedFiles().back().title.str(), "Select zip-file to import setup");
    EXPECT_EQ(prompts.asked()[1].text.str(), "The setup was imported. Do you want to load the setup?");
    EXPECT_EQ(readAll(home / "SetupsMeasurement/My Lab.tvm"), setupBytes);
    EXPECT_EQ(frame()->GetMeasSetupName().str(), "My Lab");
    EXPECT_EQ(frame()->GetMeasSheet()->Values().mls.order.str(), "12");

    ASSERT_TRUE(measure()) << "the run did not end";
    ASSERT_TRUE(CMeasurementEngine::Instance().abortText.IsEmpty()) << CMeasurementEngine::Instance().abortText.str();
    const std::vector<double> h = samples(*document()->GetCurrentMeasurement(), 0);
    EXPECT_EQ(std::max_element(h.begin(), h.end(), [](double a, double b) { return std::abs(a) < std::abs(b); }) -
                  h.begin(),
              kCardDelay);

    // A foreign archive through the menu: the message, nothing changed.
    const auto before = tree(home / "SetupsMeasurement");
    prompts.clear();
    prompts.queue(IDOK);
    queueFile(fs::path(TAVELO_TEST_DATA) / "platform/dotdot.zip");
    ASSERT_TRUE(frame()->ExecuteCommand(33167));
    ASSERT_EQ(prompts.asked().size(), 2u) << prompts.askedTexts();
    EXPECT_NE(prompts.asked()[1].text.Find("Nothing was imported; the setups folder is unchanged."), -1)
        << prompts.asked()[1].text.str();
    EXPECT_EQ(tree(home / "SetupsMeasurement"), before);
    EXPECT_FALSE(fs::exists(home.parent_path() / "x.tvm"));
}

namespace {

// Message boxes as the program shows them, file dialogs answered from the test's queue.
class ShownBoxesQueuedFiles : public PromptService {
public:
    explicit ShownBoxesQueuedFiles(QueuedPrompts& files) : files_(files) {}
    int messageBox(const MessageBoxRequest& request) override
    {
        texts.push_back(request.text);
        return shown_.messageBox(request);
    }
    FileDialogAnswer fileDialog(const FileDialogRequest& request) override { return files_.fileDialog(request); }
    std::vector<CString> texts;

private:
    QueuedPrompts& files_;
    QtPromptService shown_;
};

}  // namespace

// Setup > Export onto an archive that exists names it in a box whose text breaks its own line.
// The archive's path of 120 characters (more where the test's own home lies deeper) ends in a
// name wider than the box once was: the box cut it at its edge. Every character of it shows now.
TEST_F(SetupArchiveRoundTrip, TheBoxNamingALongArchivePathShowsEveryCharacter)
{
    ASSERT_TRUE(start());
    const fs::path home(app->GetSetupsFolder().str());
    ASSERT_TRUE(frame()->WriteMeasSetupFile(frame()->GetMeasSetupPath("My Lab")));
    frame()->SetCurrentSetupName("My Lab");
    const fs::path out = home / "Exports";
    fs::create_directories(out);
    const std::string folder = out.string() + "/";
    // The name alone is wider than the box once was, however long the folder is.
    const size_t length = std::max<size_t>(120, folder.size() + 64);
    std::string name = "Concert_hall_north_wing_seat_row_12_position_B_sweep_48kHz_order18_4_averages_take_3";
    name.resize(length - folder.size() - 4, 'x');
    const fs::path archive = out / (name + ".zip");
    ASSERT_EQ(archive.string().size(), length);
    writeAll(archive, "an earlier export");

    ShownBoxesQueuedFiles boxes(prompts);
    PromptService::install(&boxes);
    std::vector<ShownLine> lines;
    QRect box, screen;
    QTimer::singleShot(0, [&] {
        tavelo_test::spinUntil([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; },
                               60000);
        auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!shown)
            return;
        QApplication::processEvents();
        lines = shownLines(*shown);
        box = shown->frameGeometry();
        screen = shown->screen()->availableGeometry();
        if (const char* dir = std::getenv("TAVELO_SCREENSHOT_DIR"))
            shown->grab().save(QString::fromUtf8(dir) + "/export_exists_long_path_box.png");
        shown->buttons().front()->click();
    });
    queueFile(archive);
    const bool ran = frame()->ExecuteCommand(33112);
    PromptService::install(&prompts);
    ASSERT_TRUE(ran);
    ASSERT_EQ(boxes.texts.size(), 1u);
    const std::string text = "The file '" + archive.string() +
                             "'already exists.\nPlease delete this file, or select a different filename.";
    EXPECT_EQ(boxes.texts[0].str(), text);
    ASSERT_FALSE(lines.empty());
    QStringList read;
    for (const ShownLine& line : lines) {
        EXPECT_TRUE(line.whole) << "cut: '" << line.text.toStdString() << "' in a box " << box.width() << " wide";
        read << line.text;
    }
    EXPECT_EQ(shownCharacters(lines).toStdString(), QString::fromStdString(text).remove('\n').toStdString())
        << read.join(" | ").toStdString();
    EXPECT_LE(box.width(), screen.width());
    EXPECT_EQ(readAll(archive), "an earlier export");
}
