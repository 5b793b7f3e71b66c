// The measurement setup file against fixtures written in the documented key order
// (tools/make_setup_fixtures.py).
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>

#include "FileBytes.h"
#include "platform/AppFolders.h"
#include "platform/PromptService.h"
#include "platform/StoredPath.h"
#include "engine/CSoundCardSetup.h"
#include "platform/WaveDevices.h"
#include "setups/CMeasBarSettings.h"
#include "setups/SetupsHost.h"
#include "SetupsHostBase.h"
#include "setups/SoundCardSetupSection.h"

namespace fs = std::filesystem;

namespace {

// Returns the whole text of a checked-in fixture from the test data's setups folder, so a test can
// copy it into scratch or compare written output against it byte for byte.
std::string fixture(const char* name) { return readAll(fs::path(TAVELO_TEST_DATA) / "setups" / name); }

// Works on a copy and replaces only the first match. Fixture keys are matched together with their
// tab and value, for example "[MainSeqOrder]\t18".
std::string replaceLine(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    // A pattern that no longer occurs records a non-fatal failure naming it, and the text comes
    // back unchanged, so a stale edit cannot quietly test the unedited fixture.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// The file format does not depend on this machine's sound cards.
class MatchingDevicesHost : public SetupsHostBase {
public:
    // Every device name is reported as present, so reading a hardware section never warns about
    // sound cards and never asks for the sound-card dialog.
    bool SoundDevicesMatch(const CString&) const override { return true; }
};

// Each test gets a fresh scratch folder named after the test, with a SetupsMeasurement folder that
// holds the default setup used as the fallback for unreadable files.
class MeasSetupFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installed before anything is read, because Read consults the host while it reads the
        // hardware sections.
        SetupsHost::Install(&matching);
        root = fs::path(TAVELO_TEST_SCRATCH) / "tvm" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(root);
        fs::create_directories(root / "SetupsMeasurement");
        // The third argument 1 overwrites any value already set, so settings the program keeps
        // under its home folder stay inside this test's scratch folder.
        setenv("TAVELO_HOME", (root / "home").c_str(), 1);
        // The trailing slash matters because the provider's value is used as the folder prefix of
        // setup paths.
        StoredPath::SetSetupsRootProvider([this] { return root.string() + "/"; });
        // BadFilesFallBackToTheDefaultSetup expects this file's values after a failed read, and
        // FailedFallbackPutsEverythingBack deletes it to make the fallback fail.
        writeAll(root / "SetupsMeasurement" / "Sound Cards_Default.tvm", fixture("Sound Cards_Default.tvm"));
    }
    void TearDown() override
    {
        // An empty provider and the neutral host are put back so later tests in the same binary
        // see neither this scratch folder nor the matching host.
        StoredPath::SetSetupsRootProvider({});
        SetupsHostBase::InstallNeutral();
    }

    CString path(const char* name) const { return CString((root / name).string().c_str()); }
    // Serialises to a string without touching the disk, so comparing it with a fixture checks the
    // writer on its own, separate from file handling.
    std::string written(CMeasBarSettings& s)
    {
        std::ostringstream os;
        s.WriteTo(os);
        return os.str();
    }

    fs::path root;
    QueuedPrompts prompts;
    MatchingDevicesHost matching;
};

}  // namespace

TEST_F(MeasSetupFile, FixturesReadToTheirValuesAndWriteBackByteForByte)
{
    // Files that load their hardware sections carry every value they hold.
    for (const char* name : {"full.tvm", "series.tvm"}) {
        // The fixture is copied into scratch first, because Read takes a path and the setups root
        // points into scratch.
        writeAll(root / name, fixture(name));
        CMeasBarSettings s;
        ASSERT_TRUE(s.Read(path(name))) << name;
        // Equality with the fixture shows that writing reproduces the documented key order and the
        // exact number formatting.
        EXPECT_EQ(written(s), fixture(name)) << name;
    }
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();

    writeAll(root / "full.tvm", fixture("full.tvm"));
    CMeasBarSettings s;
    ASSERT_TRUE(s.Read(path("full.tvm")));
    EXPECT_EQ(s.Sheet().mls.order, "18");
    EXPECT_EQ(s.Sheet().mls.averages, "4");
    EXPECT_EQ(s.Sheet().GetChannelCount(), 4);
    EXPECT_EQ(s.Sheet().general.strFs, "48000");
    EXPECT_TRUE(s.Sheet().general.freqCalibOn);
    EXPECT_EQ(s.description, "a{:+:}b");
    EXPECT_EQ(s.numberOfLinesToRead, 10);
    EXPECT_TRUE(s.loadHardware);
    EXPECT_FALSE(s.loadPostProcWithMeas);
    EXPECT_EQ(s.outputChannelNotUsed, 2);
    EXPECT_EQ(s.postProcSetup, "Frequency Response");
    EXPECT_EQ(s.Sheet().general.savingOfMeas, 2);
    EXPECT_DOUBLE_EQ(s.Sheet().levels.generatorLevel, -6.0);
    EXPECT_EQ(s.soundCard().table().String("iPlayDev"), "default");
    EXPECT_EQ(s.soundCard().table().Int("iPlayBits"), 24);
    EXPECT_EQ(s.startupOptions().String("OpenWindowsOnStartup"), "A|B|C");

    // CR LF reads the same.
    std::string crlf;
    // Puts a CR before every LF, so each line of the copy ends in CR LF.
    for (char c : fixture("full.tvm")) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    writeAll(root / "crlf.tvm", crlf);
    CMeasBarSettings t;
    ASSERT_TRUE(t.Read(path("crlf.tvm")));
    // Writing goes back to plain LF endings, so the CR LF copy writes out the same bytes as the LF
    // fixture.
    EXPECT_EQ(written(t), fixture("full.tvm"));
}

TEST_F(MeasSetupFile, DefaultsWriteReadWriteIdentical)
{
    CMeasBarSettings s;
    // Taken before the file is written, so the on-disk bytes can be checked against the writer's
    // stream output.
    const std::string first = written(s);
    ASSERT_TRUE(s.Write(path("defaults.tvm")));
    EXPECT_EQ(readAll(root / "defaults.tvm"), first);
    CMeasBarSettings t;
    ASSERT_TRUE(t.Read(path("defaults.tvm")));
    EXPECT_EQ(written(t), first);
    // Writing gives s the setup name "defaults", taken from the file name without its extension,
    // while reading the file leaves t's name empty.
    EXPECT_EQ(t.setupName, "");
    EXPECT_EQ(s.setupName, "defaults");
}

TEST_F(MeasSetupFile, EarlyEndAndHardwareChoice)
{
    writeAll(root / "short.tvm", fixture("ends_after_22.tvm"));
    CMeasBarSettings s;
    // Both fields are set to values other than the defaults before reading. After the read they
    // are true and 0, so keys missing from a short file take their defaults and do not keep what
    // the object held.
    s.loadPostProcWithMeas = false;
    s.outputChannelNotUsed = 5;
    ASSERT_TRUE(s.Read(path("short.tvm")));
    EXPECT_TRUE(s.loadPostProcWithMeas);
    EXPECT_EQ(s.outputChannelNotUsed, 0);
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();

    // "LoadHardwareSettings" 0: sound card, calibration and the correction switch stay.
    writeAll(root / "nohw.tvm", fixture("no_hardware.tvm"));
    // With "LoadHardwareSettings" 0 the file's generator level, calibration switch and channel
    // setup are not applied. The checks below see 0.0, false, order "12" and two channels instead
    // of the full fixture's values.
    CMeasBarSettings t;
    ASSERT_TRUE(t.Read(path("nohw.tvm")));
    EXPECT_EQ(t.soundCard().table().String("iPlayDev"), "default");
    EXPECT_DOUBLE_EQ(t.Sheet().levels.generatorLevel, 0.0);
    EXPECT_FALSE(t.Sheet().general.freqCalibOn);
    EXPECT_EQ(t.Sheet().mls.order, "12");
    EXPECT_EQ(t.Sheet().GetChannelCount(), 2);
    EXPECT_FALSE(t.calibrationRead);
}

TEST_F(MeasSetupFile, OutOfListValuesTakeDefaults)
{
    // Channel index 99 and sequence type 7 are outside their lists. The read still succeeds, and
    // they become 0 and -1.
    std::string text = replaceLine(fixture("full.tvm"), "[MainChanInOut]\t3", "[MainChanInOut]\t99");
    text = replaceLine(text, "[MainSeqType]\t0", "[MainSeqType]\t7");
    writeAll(root / "odd.tvm", text);
    CMeasBarSettings s;
    ASSERT_TRUE(s.Read(path("odd.tvm")));
    EXPECT_EQ(s.Sheet().channelIndex, 0);
    EXPECT_EQ(s.Sheet().mls.type, -1);
}

TEST_F(MeasSetupFile, BadFilesFallBackToTheDefaultSetup)
{
    const std::string full = fixture("full.tvm");
    // The offset of the first sound-card key, so substr(0, soundCard) cuts the file just before
    // the sound-card section.
    const size_t soundCard = full.find("[iVolCh1In]");
    struct Case {
        const char* name;
        std::string text;
        size_t boxes;
    };
    // boxes is the expected prompt count for each case. The last prompt is always the read-error
    // message, and it names the file, which here carries the case's name.
    const Case cases[] = {
        {"missing_avg", replaceLine(full, "[MainAvgNo]\t4\n", ""), 1},
        {"x16", replaceLine(full, "[MainSeqOrder]\t18", "[MainSeqOrder]\tx16"), 1},
        {"cut_in_sound_card", full.substr(0, soundCard), 2},
        {"tavx", replaceLine(full, "[TAVL_ConfigID]\tTAVS", "[TAVL_ConfigID]\tTAVX"), 2},
    };
    for (const Case& c : cases) {
        prompts.clear();
        writeAll(root / (std::string(c.name) + ".tvm"), c.text);
        CMeasBarSettings s;
        // Read still returns true for a broken file because falling back to the default setup
        // succeeded.
        EXPECT_TRUE(s.Read(path((std::string(c.name) + ".tvm").c_str()))) << c.name;
        ASSERT_EQ(prompts.asked().size(), c.boxes) << c.name << prompts.askedTexts();
        const CString& last = prompts.asked().back().text;
        EXPECT_EQ(last.Find("There was an error reading the setup file:"), 0) << c.name;
        EXPECT_NE(last.Find(c.name), -1) << c.name;
        // The default setup was applied and stored as the temporary setup.
        EXPECT_EQ(s.Sheet().mls.order, "16") << c.name;
        // The fallback values, 16 and 44100, differ from the fixture's 18 and 48000, so these
        // checks show the default setup replaced the partly read values.
        EXPECT_EQ(s.Sheet().general.strFs, "44100") << c.name;
        EXPECT_TRUE(fs::exists(root / "SetupsMeasurement" / "temp" / "temp.tvm")) << c.name;
    }
}

TEST_F(MeasSetupFile, FailedFallbackPutsEverythingBack)
{
    // Without the default setup on disk the fallback itself cannot succeed.
    fs::remove(root / "SetupsMeasurement" / "Sound Cards_Default.tvm");
    writeAll(root / "full.tvm", fixture("full.tvm"));
    CMeasBarSettings s;
    ASSERT_TRUE(s.Read(path("full.tvm")));
    // Snapshot of the settings that were read successfully, compared after the failed read.
    const std::string before = written(s);

    // "five" is not a number, so the read fails before the fallback is tried.
    writeAll(root / "bad.tvm", replaceLine(fixture("no_hardware.tvm"), "[NameCount]\t5", "[NameCount]\tfive"));
    prompts.clear();
    EXPECT_FALSE(s.Read(path("bad.tvm")));
    ASSERT_GE(prompts.asked().size(), 2u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked().back().caption, "Tavelo Error");
    EXPECT_EQ(prompts.asked().back().text.Find("There was an error reading the MASTER SETUP file"), 0);
    // After both the file and the master setup fail, every value is back as it was before the
    // failed Read.
    EXPECT_EQ(written(s), before);
}

TEST_F(MeasSetupFile, LongDescriptionLoads)
{
    // 20000 characters go into one line, and the whole description must load without a prompt.
    const std::string description(20000, 'd');
    writeAll(root / "long.tvm", replaceLine(fixture("full.tvm"), "[SetupDescription]\ta{:+:}b",
                                            "[SetupDescription]\t" + description));
    CMeasBarSettings s;
    ASSERT_TRUE(s.Read(path("long.tvm")));
    EXPECT_EQ(s.description.GetLength(), 20000);
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
}

TEST_F(MeasSetupFile, FailedWritesKeepTheOldFile)
{
    CMeasBarSettings s;
    // A plain file with a folder's name, so opening a path beneath it fails.
    writeAll(root / "not_a_folder", "x");
    EXPECT_FALSE(s.Write(path("not_a_folder/setup.tvm")));
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text.Find("Could not open the file"), 0);

    // A file size limit makes the write fail part way: reported, and the old file stays.
    writeAll(root / "kept.tvm", "old contents\n");
    // prompts is cleared so that the count below covers only the size-limited write.
    prompts.clear();
    // 200000 characters of description make the output much larger than the 65536-byte limit set
    // below.
    s.description = CString(std::string(200000, 'x'));
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    struct rlimit limited = old;
    limited.rlim_cur = 65536;
    // SIGXFSZ is ignored so that going over the limit makes the write fail with an error instead
    // of ending the process. Both the limit and the signal handler are restored right after the
    // one Write.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &limited);
    const bool ok = s.Write(path("kept.tvm"));
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(ok);
    EXPECT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    // The earlier contents are still there byte for byte, so a failed Write leaves the target file
    // as it was.
    EXPECT_EQ(readAll(root / "kept.tvm"), "old contents\n");
}

namespace {
// No device name is reported as present, and each request to show the sound-card settings is
// counted.
class OtherDevicesHost : public SetupsHostBase {
public:
    bool SoundDevicesMatch(const CString&) const override { return false; }
    void ShowSoundCardSettings() override { ++dialogs; }
    int dialogs = 0;
};
}  // namespace

TEST_F(MeasSetupFile, OtherSoundCardsOpenTheSoundCardDialog)
{
    OtherDevicesHost host;
    SetupsHost::Install(&host);
    writeAll(root / "full.tvm", fixture("full.tvm"));
    // A second setup under the default's name, placed in root rather than in SetupsMeasurement. It
    // differs from full.tvm only in its sequence order.
    writeAll(root / "Sound Cards_Default.tvm", replaceLine(fixture("full.tvm"), "[MainSeqOrder]\t18", "[MainSeqOrder]\t16"));
    CMeasBarSettings s;
    EXPECT_TRUE(s.Read(path("full.tvm")));
    EXPECT_TRUE(s.Read(path("Sound Cards_Default.tvm")));
    // The fixture's host goes back before the checks, while the local host is still alive.
    SetupsHost::Install(&matching);
    // The two reads give two prompts in total, a not-found warning followed by a default-setup
    // notice, and open the sound-card dialog twice.
    ASSERT_EQ(prompts.asked().size(), 2u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text.Find("Warning. The sound card name that is specified in this setup is not found."), 0);
    EXPECT_EQ(prompts.asked()[1].text.Find("The default setup is being loaded."), 0);
    EXPECT_EQ(host.dialogs, 2);
    // Without hardware settings the devices are not looked at.
    writeAll(root / "nohw.tvm", fixture("no_hardware.tvm"));
    // The same mismatching host is installed again to show that a file without hardware settings
    // gives no prompts.
    prompts.clear();
    SetupsHost::Install(&host);
    EXPECT_TRUE(s.Read(path("nohw.tvm")));
    SetupsHost::Install(&matching);
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
}

TEST_F(MeasSetupFile, ShippedDefaultSetupMeasuresWithoutQuestions)
{
    // A newcomer's first run starts from this file: a rate of 0 or an empty MLS order would stop
    // every run with a question about the sweep's start frequency.
    const fs::path shipped = fs::path(AppFolders::resourceDir()) / "setups" / "SetupsMeasurement" / "Sound Cards_Default.tvm";
    // The resource file is copied into scratch, so the test reads the shipped contents through the
    // same setups root as the other tests.
    writeAll(root / "shipped.tvm", readAll(shipped));
    CMeasBarSettings s;
    ASSERT_TRUE(s.Read(path("shipped.tvm")));
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
    // A rate of 48000 and an MLS order of "16" meet the condition the comment above gives for
    // starting without questions.
    EXPECT_EQ(s.Sheet().GetSamplingRate(), 48000.0);
    EXPECT_EQ(s.Sheet().mls.order, "16");
    EXPECT_EQ(s.Sheet().mls.averages, "4");
    EXPECT_EQ(s.Sheet().mls.type, 0);
}

// The sections that "LoadHardwareSettings" switches on, read by the program's own sound-card
// setup as well as by the stand-in lines: each leaves the file at the line after it, so the
// description, the calibration and everything after them read whatever way the sound-card
// section ends.
TEST_F(MeasSetupFile, HardwareSectionsHandOnAtTheNextLine)
{
    WaveDevices::UseLoopbackOnly(true);
    const std::string full = fixture("full.tvm");
    std::string crlf;
    for (char c : full) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    const fs::path shipped = fs::path(AppFolders::resourceDir()) / "setups" / "SetupsMeasurement" / "Sound Cards_Default.tvm";
    struct Case {
        const char* what;
        std::string text;
        const char* description;
        double generatorLevel;
        const char* openWindows;     // the start-up options, near the end of the file
        int playBits;
        size_t playLines, recordLines;
    };
    // For each case the expected values come after the file text: the description, the generator
    // level, the start-up option read near the file's end, the play bits, and the play and record
    // line counts. The case that ends on a line id adds exactly one record line.
    const Case cases[] = {
        {"as stored", full, "a{:+:}b", -6, "A|B|C", 24, 2, 0},
        {"CR LF", crlf, "a{:+:}b", -6, "A|B|C", 24, 2, 0},
        {"blanks after the last value", replaceLine(full, "[RecSyncLineNo]\t0\n", "[RecSyncLineNo]\t0  \n"), "a{:+:}b", -6,
         "A|B|C", 24, 2, 0},
        {"ends on a line id", replaceLine(full, "[RecSyncLineNo]\t0\n", "[RecSyncLineNo]\t1\n[RecSyncLineID0]\t5\n"),
         "a{:+:}b", -6, "A|B|C", 24, 2, 1},
        {"shipped default, hardware on",
         replaceLine(readAll(shipped), "[LoadHardwareSettings]\t0", "[LoadHardwareSettings]\t1"), "", 0, "Default", 16, 0, 0},
    };
    // A single program sound-card section is shared by every case in the second pass.
    SoundCardSetupSection program;
    for (const bool programSection : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (programSection ? ", program's sound-card setup" : ", stand-in lines"));
            // The shared sound-card singleton is reset for each case, so lines from the previous
            // case cannot add to the counts checked below.
            CSoundCardSetup::Instance() = CSoundCardSetup();
            writeAll(root / "hw.tvm", c.text);
            CMeasBarSettings s;
            if (programSection)
                s.SetSection(CMeasBarSettings::SoundCard, &program);
            prompts.clear();
            ASSERT_TRUE(s.Read(path("hw.tvm")));
            EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
            EXPECT_TRUE(s.loadHardware);
            EXPECT_TRUE(s.calibrationRead);
            EXPECT_EQ(s.description, c.description);
            EXPECT_DOUBLE_EQ(s.Sheet().levels.generatorLevel, c.generatorLevel);
            EXPECT_EQ(s.startupOptions().String("OpenWindowsOnStartup"), c.openWindows);
            if (programSection) {
                CSoundCardSetup& card = CSoundCardSetup::Instance();
                EXPECT_EQ(card.Values().iPlayBits, c.playBits);
                EXPECT_EQ(card.PlayLines().size(), c.playLines);
                EXPECT_EQ(card.RecordLines().size(), c.recordLines);
            } else {
                EXPECT_EQ(s.soundCard().table().Int("iPlayBits"), c.playBits);
            }
        }
    }
    // The singleton and the device list are reset, so later tests start from a fresh sound-card
    // setup.
    CSoundCardSetup::Instance() = CSoundCardSetup();
    WaveDevices::UseLoopbackOnly(false);
}
