// The main document with fake plot views that record their hints and a host that stands in for
// the shell, the settings, the sequencer and the engine: starting and finishing runs, averaging,
// the save walk on closing, opening files, and running programs around a measurement.
#include <gtest/gtest.h>

#include <sndfile.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include "core/CMeasFileIO.h"
#include "core/CMeasurement.h"
#include "core/CSavingDefaults.h"
#include "core/MeasFileTestSupport.h"
#include "core/ui/CMeasurementHint.h"
#include "core/ui/CTaveloDoc.h"
#include "core/ui/MainDocumentHost.h"
#include "DocumentHostBase.h"
#include "core/ui/PlotViewCalls.h"
#include "FakePlotView.h"
#include "framework/CView.h"
#include "framework/QtTestApp.h"
#include "platform/PromptService.h"
#include "platform/StoredPath.h"

namespace {
namespace TAVELO_UNITY_ID {

using FakeView = FakePlotView;
using Hint = FakePlotView::Hint;

// Drives CTaveloDoc against a FakeHost, which installs itself as the document host while it lives
// and answers settings, saving questions and sequencer starts from plain fields, and a
// FakePlotView that records the hints and calls it receives. The Documents fixture creates
// prompts, context, host, document and view in that order and attaches the view, so each test
// starts with one empty current measurement. Tests fill measurements through fill, then check the
// measurement list, the view's hints, the host's calls and questions, and the queued prompts.
// Generated TIM and text files check that impossible sampling rates leave the document unchanged.
class FakeHost : public DocumentHostBase {
public:
    FakeHost()
    {
        // A folder of the test's own: ctest runs tests in parallel processes.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // current_test_info is null when no test is running, hence the "none" name.
        defaults.folder = meastest::Folder((std::string("doc_") + (info ? info->name() : "none")).c_str()).c_str();
        // Install makes this host the one the document uses; the destructor installs none again.
        Install(this);
    }
    ~FakeHost() override { Install(nullptr); }

    int savingMode = 0;
    bool average = false;
    int memory = 1;
    bool calculate = true;
    bool overlay = true;
    int sequencerStarts = 0;
    std::vector<CString> questions;
    std::deque<int> saveAnswers;
    CSavingDefaults defaults;

    int GetSavingMode() const override { return savingMode; }
    bool GetAverageWithPrevious() const override { return average; }
    int GetMemory() const override { return memory; }
    void SetMemory(int m) override { memory = m; }
    bool GetCalculateParameters() const override { return calculate; }
    void SetCalculateParameters(bool on) override { calculate = on; }
    bool GetDisplayOverlaySettingsBeforePlot() const override { return overlay; }
    void SetDisplayOverlaySettingsBeforePlot(bool on) override { overlay = on; }
    // Counts each start and reports success, since the count is at least 1 after the increment.
    bool StartSequencer(CTaveloDoc&) override { return ++sequencerStarts > 0; }
    int markerLink = 0;
    int GetMarkerLink() const override { return markerLink; }
    bool levelTest = false;
    std::vector<std::string> calls;
    bool IsLevelTestMode() const override { return levelTest; }
    void CancelLevelTest() override { calls.push_back("cancel level test"); }
    void ResetEngineModeFlags() override { calls.push_back("reset flags"); }
    // The call is recorded before the run starts, so calls shows any level-test cancel and flag
    // reset ahead of it.
    void OnStartMeasurement(CTaveloDoc& d) override
    {
        calls.push_back("start");
        d.StartMeasurement();
    }
    CSavingDefaults* GetSavingDefaults() override { return &defaults; }
    int AskSaveMeasurement(const CString& text) override
    {
        questions.push_back(text);
        // Answers come from saveAnswers in order; once it is empty every further question is
        // answered 1.
        const int a = saveAnswers.empty() ? 1 : saveAnswers.front();
        if (!saveAnswers.empty())
            saveAnswers.pop_front();
        return a;
    }
};

// A run's result: one channel per value list.
void fill(CMeasurement* m, std::vector<std::vector<float>> channels)
{
    // Each channel is 48 kHz and as long as its list; the pointers point into the by-value
    // parameter, which outlives SetChannels.
    std::vector<CChannelInfo> recs(channels.size());
    std::vector<const float*> ptrs;
    for (size_t c = 0; c < channels.size(); ++c) {
        recs[c].SetDefaults();
        recs[c].samplingFrequency = 48000.0f;
        recs[c].length = static_cast<int>(channels[c].size());
        ptrs.push_back(channels[c].data());
    }
    ASSERT_TRUE(m->SetChannels(static_cast<int>(channels.size()), ptrs.data(), recs.data(), false, GUID()));
}

struct Documents : ::testing::Test {
    QueuedPrompts prompts;
    meastest::TestContext context;
    FakeHost host;
    CTaveloDoc doc;
    FakeView view;
    // Members are built in declaration order, so the host is installed before the document exists.
    Documents() { doc.AddView(&view); }
};

TEST_F(Documents, StartAppendsAFreshMeasurementAndKeepsTheOld)
{
    CMeasurement* first = doc.GetCurrentMeasurement();
    EXPECT_TRUE(doc.StartMeasurement());   // empty: reused
    EXPECT_EQ(doc.GetMeasurements().size(), 1u);
    fill(first, {{1, 2, 3}});
    // Once the first measurement holds data, a start appends a new empty one at the back and
    // leaves the first at the front; the sequencer starts on each call.
    EXPECT_TRUE(doc.StartMeasurement());
    ASSERT_EQ(doc.GetMeasurements().size(), 2u);
    EXPECT_EQ(doc.GetMeasurements().front(), first);
    // GetData is indexed from 1: (3) reads the third sample of {1, 2, 3}.
    EXPECT_EQ(first->GetData(0)(3), 3.0);
    EXPECT_EQ(doc.GetCurrentMeasurement()->GetChannelCount(), 0);
    EXPECT_EQ(host.sequencerStarts, 2);
}

TEST_F(Documents, F2FromAViewCancelsALevelTestAndStartsARun)
{
    fill(doc.GetCurrentMeasurement(), {{1, 2}});
    host.levelTest = true;
    // With levelTest set the host must record cancel, reset and start in that order.
    ASSERT_TRUE(view.OnCmdMsg(32791, CN_COMMAND));   // routed from the view to the document
    EXPECT_EQ(host.calls, (std::vector<std::string>{"cancel level test", "reset flags", "start"}));
    EXPECT_EQ(doc.GetMeasurements().size(), 2u);
    // A single sequencer start, coming through the host's OnStartMeasurement.
    EXPECT_EQ(host.sequencerStarts, 1);
}

TEST_F(Documents, AveragedRunsLeaveTheMeanAndAFailedAverageKeepsBoth)
{
    host.average = true;
    fill(doc.GetCurrentMeasurement(), {{2, 4}, {10, 20}});
    doc.AddMeasurement();
    fill(doc.GetCurrentMeasurement(), {{4, 8}, {30, 40}});
    ASSERT_TRUE(doc.OnMeasurementCompleted());
    ASSERT_EQ(doc.GetMeasurements().size(), 1u);
    // The mean of the two runs: second samples 4 and 8 give 6, first samples of channel 1, 10 and
    // 30, give 20.
    EXPECT_EQ(doc.GetCurrentMeasurement()->GetData(0)(2), 6.0);
    EXPECT_EQ(doc.GetCurrentMeasurement()->GetData(1)(1), 20.0);
    ASSERT_EQ(view.direct.size(), 2u);   // hint 4 once per channel
    for (const Hint& h : view.direct)
        EXPECT_EQ(h.hint, 4);
    ASSERT_EQ(view.directRefs.size(), 2u);
    for (const CChannelRef& r : view.directRefs) {
        EXPECT_EQ(r.measurement, doc.GetCurrentMeasurement());
        // Each direct hint names the averaged measurement with channel -1 rather than a single
        // channel.
        EXPECT_EQ(r.channel, -1);
    }
    // The averaged result reaches the view only through direct hints, none through the general
    // list.
    EXPECT_TRUE(view.hints.empty());

    // A run that cannot be averaged (another channel count) is kept, and the views hear of it.
    doc.AddMeasurement();
    fill(doc.GetCurrentMeasurement(), {{1, 1}});
    view.direct.clear();
    // One channel against the kept run's two cannot be averaged: false, and both measurements
    // stay.
    EXPECT_FALSE(doc.OnMeasurementCompleted());
    EXPECT_EQ(doc.GetMeasurements().size(), 2u);
    EXPECT_EQ(doc.GetCurrentMeasurement()->GetChannelCount(), 1);
    EXPECT_EQ(view.hintNumbers(), (std::vector<long>{2, 13}));
    EXPECT_EQ(prompts.asked().back().text, "Could not average measurements.");
}

TEST_F(Documents, AutomaticSaveThatCannotNameItsFilesStillTellsTheViews)
{
    host.savingMode = 3;
    host.defaults.autoNumbering = true;
    host.defaults.counter = 5;
    host.defaults.counterStop = 2;   // past the stop: the defaults dialog (cancelled) stops the naming
    fill(doc.GetCurrentMeasurement(), {{1, 2}});
    EXPECT_FALSE(doc.OnMeasurementCompleted());
    // Counter 5 is past stop 2, so no file names come, yet the view gets the same 2 and 13 as
    // after a normal run.
    EXPECT_EQ(view.hintNumbers(), (std::vector<long>{2, 13}));
}

TEST_F(Documents, TheSaveWalkGoesNewestFirstAndStopsOnNoToAllOrCancel)
{
    fill(doc.GetCurrentMeasurement(), {{1}});
    const int first = doc.GetCurrentMeasurement()->GetSequenceNumber();
    fill(doc.AddMeasurement(), {{2}});
    fill(doc.AddMeasurement(), {{3}});
    host.saveAnswers = {1, 1, 1};
    // Three measurements answered 1 each give 6, the questions going from the newest, numbered
    // first + 2, down to the first.
    EXPECT_EQ(doc.AskSaveMeasurements(doc.GetMeasurements(), 2), 6);
    ASSERT_EQ(host.questions.size(), 3u);
    EXPECT_EQ(host.questions[0], CString::Formatted("Do you want to save Measurement%d?", first + 2));
    EXPECT_EQ(host.questions[2], CString::Formatted("Do you want to save Measurement%d?", first));

    host.questions.clear();
    host.saveAnswers = {1, 2};
    // After one 1, the answer 2 ends the walk at two questions, the result still 6.
    EXPECT_EQ(doc.AskSaveMeasurements(doc.GetMeasurements(), 2), 6);
    EXPECT_EQ(host.questions.size(), 2u);
    host.questions.clear();
    host.saveAnswers = {3};
    // Answer 3 ends at the first question and makes QuerySaveMeasurements give false.
    EXPECT_FALSE(doc.QuerySaveMeasurements());
    EXPECT_EQ(host.questions.size(), 1u);

    for (CMeasurement* m : doc.GetMeasurements())
        m->SetSaved(true);
    host.questions.clear();
    // Saved measurements are skipped: no question, and still 6.
    EXPECT_EQ(doc.AskSaveMeasurements(doc.GetMeasurements(), 2), 6);
    EXPECT_TRUE(host.questions.empty());
}

TEST_F(Documents, OpeningStopsAtAnUnknownFileAndPutsTheOptionsBack)
{
    const std::string dir = meastest::Folder("docopen");
    CChannelInfo rec;
    rec.SetDefaults();
    rec.samplingFrequency = 8000.0f;
    rec.length = 3;
    const float s[3] = {1, 2, 3};
    ASSERT_TRUE(CMeasFileIO::Instance().WriteFile((dir + "/one.tvx").c_str(), s, &rec, 1, 0, 0, false));
    ASSERT_TRUE(CMeasFileIO::Instance().WriteFile((dir + "/three.tvx").c_str(), s, &rec, 1, 0, 0, false));
    meastest::WriteBytes(dir + "/two.xyz", "1\t2\n");

    std::vector<CString> files = {(dir + "/one.tvx").c_str(), (dir + "/two.xyz").c_str(), (dir + "/three.tvx").c_str()};
    // The files come from the open dialog of the host.
    class Selecting : public FakeHost {
    public:
        std::vector<CString> chosen;
        // Constructed after the fixture's host, this host installs itself, so the document takes
        // its files, memory and options from it.
        bool SelectMeasurementFiles(std::vector<CString>& paths, bool& deconvolve) override
        {
            paths = chosen;
            deconvolve = false;
            return true;
        }
    } selecting;
    // The values set here are the ones expected after the open, whatever it sets meanwhile.
    selecting.memory = 0;
    selecting.chosen = files;
    prompts.queue(IDNO);   // "The file extension is not known..."
    // An empty path asks the host for files; No for two.xyz ends the list, so three.tvx is not
    // opened and only one.tvx is loaded.
    doc.OpenMeasurementFile("");
    EXPECT_EQ(prompts.asked().at(0).text,
              "The file extension is not known. Do you want to try to open the file as a column data file.");
    ASSERT_EQ(doc.GetOpenedMeasurements().size(), 1u);
    EXPECT_EQ(doc.GetCurrentMeasurement()->GetFile(0).GetPath(), files[0]);
    EXPECT_EQ(selecting.memory, 0);
    EXPECT_TRUE(selecting.calculate);
    EXPECT_TRUE(selecting.overlay);
    EXPECT_TRUE(view.solo);
    // The static flag must be cleared again once opening ends.
    EXPECT_FALSE(CTaveloDoc::openingFiles);
    EXPECT_EQ(view.hintNumbers(), (std::vector<long>{2}));   // loaded; stopped before the second pass
    view.hints.clear();

    // A text file opened as column data adds no measurement; it goes to the active plot.
    meastest::WriteBytes(dir + "/cols.txt", "f\tA\n1\t2\n");
    const size_t before = doc.GetMeasurements().size();
    prompts.clear();
    prompts.queue(IDNO);   // not a measurement
    doc.OpenMeasurementFile((dir + "/cols.txt").c_str());
    // The count taken before the open must not change.
    EXPECT_EQ(doc.GetMeasurements().size(), before);
    EXPECT_EQ(view.columnReads, 1);
    EXPECT_EQ(view.hintNumbers(), (std::vector<long>{0}));

    // A measurement file: hint 2 from loading, then 13 in the second pass.
    view.hints.clear();
    doc.OpenMeasurementFile((dir + "/three.tvx").c_str());
    EXPECT_EQ(view.hintNumbers(), (std::vector<long>{2, 13}));
}

TEST_F(Documents, AFileThatCannotBeLoadedFailsTheOpenWithTheLoadersMessageOnly)
{
    const std::string missing = meastest::Folder("docmissing") + "/x.tvx";
    // A missing file: the only message is the loader's, and the empty current measurement stays
    // without channels.
    EXPECT_FALSE(doc.OnOpenDocument(missing.c_str()));
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text.str(), "Could not read the measurement file: '" + missing + "'.");
    EXPECT_EQ(doc.GetCurrentMeasurement()->GetChannelCount(), 0);
    EXPECT_TRUE(doc.GetOpenedMeasurements().empty());
}

TEST_F(Documents, ListOperationsAndTempNames)
{
    CMeasurement* a = doc.GetCurrentMeasurement();
    CMeasurement* b = doc.AddMeasurement();
    CMeasurement* c = doc.AddMeasurement();
    doc.SetCurrentMeasurement(a);   // a swap, not a rotation
    // AddMeasurement appends, so the list is a, b, c with c current at the back; making a current
    // swaps a and c, giving c, b, a.
    EXPECT_EQ(doc.GetMeasurements(), (std::deque<CMeasurement*>{c, b, a}));
    EXPECT_TRUE(doc.ContainsMeasurement(nullptr));
    // Index 3 is past the three entries, so nothing is removed.
    EXPECT_FALSE(doc.RemoveMeasurementAt(3));
    EXPECT_TRUE(doc.DeleteMeasurementsNotIn({a}));
    EXPECT_EQ(doc.GetMeasurements(), (std::deque<CMeasurement*>{a}));

    const std::string temp = StoredPath::SetupsRoot() + "SetupsPostProcessing/temp/";
    std::filesystem::create_directories(temp);
    // With temp_1 and temp_2 present and temp_3 removed, the first free name is temp_3.
    std::filesystem::remove(temp + "temp_3.tvq");
    std::ofstream(temp + "temp_1.tvq") << "x";
    std::ofstream(temp + "temp_2.tvq") << "x";
    EXPECT_EQ(doc.GetFreeTempSetupName(), "temp_3");
}

TEST_F(Documents, MarkersFollowAcrossViewsOnlyWhenLinkedAndViewsFindByName)
{
    FakeView second;
    second.name = "Second window";
    doc.AddView(&second);
    // With markerLink 0 nothing is passed on; with 1 the second view gets one sync naming the
    // source view and value 2.
    doc.SyncMarkersInAllViews(&view, 2);
    EXPECT_TRUE(second.markerSyncs.empty());
    host.markerLink = 1;
    doc.SyncMarkersInAllViews(&view, 2);
    ASSERT_EQ(second.markerSyncs.size(), 1u);
    EXPECT_EQ(second.markerSyncs[0].first, &view);
    EXPECT_EQ(second.markerSyncs[0].second, 2);
    // A partial name such as "Second" matches only when the second argument is true; "View1"
    // matches the first view's whole name.
    EXPECT_EQ(doc.FindViewByName("Second", false), nullptr);
    EXPECT_EQ(doc.FindViewByName("Second", true), &second);
    EXPECT_EQ(doc.FindViewByName("View1", false), &view);
    // Command 33266: the active view (the first, without a host) stores its reference.
    ASSERT_TRUE(second.OnCmdMsg(33266, CN_COMMAND));
    EXPECT_EQ(view.freqReferenceSaves, 1);
}

TEST_F(Documents, SaveAsShowsTheDialogWithTheCounterItWasSavedWithAndQuickSavesOverwrite)
{
    CMeasurement* m = doc.GetCurrentMeasurement();
    fill(m, {{1, 2, 3}});
    view.active = CChannelRef(m, 0);
    host.defaults.autoNumbering = true;
    host.defaults.counterStop = 100;
    host.defaults.counter = 7;
    std::vector<int> counters;
    // The hook checks mode 1, records the counter the dialog is shown with, turns fileName1 into a
    // path in the folder and accepts.
    doc.GetFileNameManager().showSaveDialog = [&](int mode, CFileNameManager& names) {
        EXPECT_EQ(mode, 1);
        counters.push_back(host.defaults.counter);
        names.fileName1 = names.folder + "/" + names.fileName1;
        return true;
    };
    doc.SaveActiveMeasurement(false);   // Save As
    ASSERT_TRUE(m->IsSaved());
    EXPECT_EQ(host.defaults.counter, 8);   // stepped by the first save
    // The file name uses 7, the counter before stepping.
    EXPECT_TRUE(std::filesystem::exists((host.defaults.folder + "/Measurement_7.tvx").str()));
    ASSERT_EQ(view.hintNumbers(), (std::vector<long>{11}));
    doc.SaveActiveMeasurement(false);   // again: the dialog shows the number it was saved with
    EXPECT_EQ(counters, (std::vector<int>{7, 7}));
    EXPECT_EQ(host.defaults.counter, 8);

    // Quick saves go to "_ActiveMeas_" in the folder, the second over the first without a question.
    prompts.clear();
    doc.OnFileSaveActiveMeas();
    doc.OnFileSaveActiveMeas();
    EXPECT_TRUE(std::filesystem::exists((doc.GetFileNameManager().folder + "/_ActiveMeas_.tvx").str()));
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
}

TEST_F(Documents, ClosingTheLastPlotWindowIsRefused)
{
    EXPECT_FALSE(doc.CanCloseFrame(nullptr));
    EXPECT_EQ(prompts.asked().at(0).text,
              "You cannot close this window.  Please use 'Setup->Load...' to load a new setup. Advanced users may use "
              "'Window->Load Post-processing...' to change the content of this window. ");
}

TEST_F(Documents, ProgramsRunWithTheirWholeCommandLine)
{
    const std::string dir = meastest::Folder("docrun");
    const std::string out = dir + "/out.txt";
    // A command well beyond 259 characters, with a quoted argument holding blanks.
    const std::string word(300, 'w');
    // %% gives a literal % for printf; the single quotes keep the 300-character word and the
    // output path as one argument each inside the double-quoted sh script.
    const CString command = CString::Formatted("sh -c \"printf '%%s' '%s' > '%s'\"", word.c_str(), out.c_str());
    ASSERT_GT(command.GetLength(), 259);
    EXPECT_TRUE(doc.RunProgramAndWait(command));
    // The file holding the whole word shows the command reached sh uncut.
    EXPECT_EQ(meastest::ReadBytes(out), word);
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();

    // A program that does not exist gives false and exactly one message, opening with the error
    // text and naming the Tasks menu.
    EXPECT_FALSE(doc.RunProgramAndWait("/nonexistent/program --flag"));
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text.Find("Couldn't run program, error:"), 0);
    EXPECT_NE(prompts.asked()[0].text.Find("\nTo change this, go to 'Measurement->Tasks...'."), -1);
}

// What a loaded measurement is: its channel records byte for byte and its samples.
std::string measurementBytes(CMeasurement* m)
{
    std::string bytes;
    // Per channel, the record's bytes then the doubles at d.re(), so any change to a record or
    // sample changes the string.
    for (int c = 0; c < m->GetChannelCount(); ++c) {
        uint8_t rec[CChannelInfo::kRecordBytes] = {};
        m->GetChannelInfo(c).ToBytes(rec);
        bytes.append(reinterpret_cast<const char*>(rec), sizeof rec);
        const mlib::M<double>& d = m->GetData(c);
        bytes.append(reinterpret_cast<const char*>(d.re()), sizeof(double) * static_cast<size_t>(d.numel()));
    }
    return bytes;
}

// A TIM file of three samples whose interval gives the rate (1000 / rate ms: +Inf for 0 Hz,
// 0 for an infinite rate).
std::string timFile(double rate)
{
    using meastest::F32;
    using meastest::U16;
    using meastest::U32;
    std::string f = U32(0xFFFFABCDu) + U16(1) + F32(static_cast<float>(1000.0 / rate)) + U32(3);
    for (float s : {0.5f, -0.25f, 0.125f})
        f += F32(s);
    // The samples are followed by zero bytes up to the size the reader accepts.
    return f + std::string(80 + 60 + 726, '\0');
}

// A one-channel Norsonic export of three samples whose time step gives the rate.
std::string norsonicFile(double rate)
{
    std::string f = "Norsonic RTA export\r\nInstrument: Nor140\r\n\"Time [s]\",\"Ch1 [Pa]\"\r\nunits\r\nunits\r\n";
    for (int k = 0; k < 3; ++k)
        f += CString::Formatted(" %.17g,%g\r\n", k / rate, 0.5 * (k + 1)).str();
    return f + "\r\n";
}

// Rates no measurement has, from the two foreign readers: each file is refused with the reader's
// own message, and the document keeps its measurements as they were; 48 kHz loads.
TEST_F(Documents, ForeignFilesWithImpossibleRatesLeaveTheDocumentAsItWas)
{
    const std::string dir = meastest::Folder("docrates");
    CChannelInfo rec;
    rec.SetDefaults();
    rec.samplingFrequency = 8000.0f;
    rec.length = 3;
    const float s[3] = {1, 2, 3};
    ASSERT_TRUE(CMeasFileIO::Instance().WriteFile((dir + "/first.tvx").c_str(), s, &rec, 1, 0, 0, false));
    ASSERT_TRUE(doc.OnOpenDocument((dir + "/first.tvx").c_str()));
    CMeasurement* first = doc.GetCurrentMeasurement();
    const std::string firstBytes = measurementBytes(first);
    ASSERT_FALSE(firstBytes.empty());
    const size_t count = doc.GetMeasurements().size();

    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double rate;
        // An infinite rate makes the TIM interval 0, which the TIM reader reports with its own
        // warning; every other bad rate gets "File error".
        const char* timMessage;   // the TIM reader's own; the text reader has none of its own
    } rates[] = {
        {-48000, "File error"},
        {0, "File error"},
        {0.5, "File error"},
        {inf, "Warning: TIM file sampling frequency is 0."},
        {std::numeric_limits<double>::quiet_NaN(), "File error"},
        {1e12, "File error"},
    };
    for (const auto& r : rates) {
        for (const bool tim : {true, false}) {
            const std::string path = dir + (tim ? "/bad.tim" : "/bad.txt");
            meastest::WriteBytes(path, tim ? timFile(r.rate) : norsonicFile(r.rate));
            prompts.clear();
            EXPECT_FALSE(doc.OnOpenDocument(path.c_str())) << r.rate << " " << path;
            std::vector<std::string> asked;
            for (const auto& a : prompts.asked())
                asked.push_back(a.text.str());
            std::vector<std::string> expected;
            if (tim)
                expected.push_back(r.timMessage);
            expected.push_back("Could not read the measurement file: '" + path + "'.");
            // Each refused file shows the TIM reader's message if any, then the document's own,
            // and nothing else.
            EXPECT_EQ(asked, expected) << r.rate << " " << path;
            EXPECT_EQ(doc.GetMeasurements().size(), count) << r.rate << " " << path;
            EXPECT_EQ(doc.GetCurrentMeasurement(), first) << r.rate << " " << path;
            EXPECT_EQ(measurementBytes(first), firstBytes) << r.rate << " " << path;
        }
    }

    for (const bool tim : {true, false}) {
        const std::string path = dir + (tim ? "/good.tim" : "/good.txt");
        meastest::WriteBytes(path, tim ? timFile(48000) : norsonicFile(48000));
        prompts.clear();
        ASSERT_TRUE(doc.OnOpenDocument(path.c_str())) << path;
        EXPECT_TRUE(prompts.asked().empty()) << path << prompts.askedTexts();
        // count is fixed before the loop, so +1 after the TIM file and +2 after the text file
        // means each good file adds one measurement.
        EXPECT_EQ(doc.GetMeasurements().size(), count + (tim ? 1 : 2));
        CMeasurement* loaded = doc.GetCurrentMeasurement();
        EXPECT_NE(loaded, first);
        // Compared within one part per million, since the TIM file stores the interval as a float.
        EXPECT_NEAR(loaded->GetChannelInfo(0).samplingFrequency, 48000.0, 48000.0 * 1e-6) << path;
        EXPECT_EQ(loaded->GetData(0).numel(), 3);
        EXPECT_EQ(measurementBytes(first), firstBytes);
    }
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
