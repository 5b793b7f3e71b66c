// The program's main road: F2 in the plot window runs one MLS measurement through the virtual
// loopback card (the user's profile section sets its delay and gain), the response reaches the
// main document, and a saved measurement reads back unchanged.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>

#include "core/CFileNameManager.h"
#include "core/CMeasFileIO.h"
#include "core/CMeasurement.h"
#include "core/ui/CTaveloDoc.h"
#include "engine/CMeasurementEngine.h"
#include "engine/CSoundCardSetup.h"
#include "framework/CMDIChildWnd.h"
#include "platform/AppFolders.h"
#include "plot/ShortWindowResponse.h"
#include "setups/CMeasSheet.h"
#include "charts/CPlot.h"
#include "framework/CRecentFileList.h"
#include "shell/CPlotWindowView.h"
#include "shell/CSaveMeasurementDlg.h"
#include "core/ui/CSaveMultiChannelMeasurementDlg.h"
#include "framework/CDialog.h"
#include "LoopbackFixture.h"

#include <QMainWindow>
#include <QMdiSubWindow>
#include <cstdlib>

namespace {
namespace TAVELO_UNITY_ID {

class EndToEndTest : public LoopbackShellTest {
protected:
    // The plot view's time plot set to samples and linear amplitude so that the chart's points
    // are the response's samples.
    void plotSamplesLinearly()
    {
        view()->m_settings.timeData[0].xAxis = 0;
        view()->m_settings.timeData[0].yAxis = 1;
    }
    // The time plot's series of the measured channel (channel 1) and of the loop-back.
    const ChartModel& timeChart() const { return view()->Plots().GetPlot(0)->Chart(); }
    // Its curves (the time window drawn over them is no curve); they come first.
    int timeCurves() const { return view()->Plots().GetPlot(0)->CountCurves(); }
};

TEST_F(EndToEndTest, F2MeasuresTheCardsDelayAndGainIntoThePlotWindow)
{
    ASSERT_TRUE(start());
    ASSERT_NE(document(), nullptr);
    ASSERT_NE(view(), nullptr) << "the plot window shows no plot view";
    plotSamplesLinearly();
    chooseMls();
    ASSERT_TRUE(measure()) << "the run did not end";
    ASSERT_TRUE(CMeasurementEngine::Instance().abortText.IsEmpty()) << CMeasurementEngine::Instance().abortText.str();
    CMeasurement* m = document()->GetCurrentMeasurement();
    ASSERT_EQ(m->GetChannelCount(), 2);
    const std::vector<double> h = samples(*m, 0);
    const std::vector<double> ref = samples(*m, 1);
    EXPECT_EQ(peakIndex(h), static_cast<size_t>(kCardDelay));
    EXPECT_EQ(peakIndex(ref), 0u);
    // Against the played amplitude (full scale at the sheet's MLS level, in recorded units) and
    // against the loop-back channel, which the card passes unchanged.
    const double played = std::trunc(32767.0 * std::pow(10.0, frame()->GetMeasSheet()->Values().levels.mlsLevel / 20.0));
    EXPECT_NEAR(h[peakIndex(h)] / played, kCardGain, 1e-3) << h[peakIndex(h)];
    EXPECT_NEAR(ref[peakIndex(ref)] / played, 1.0, 1e-3) << ref[peakIndex(ref)];

    // What the plot window shows: one series per channel, the measured one peaking at the
    // card's delay with half the loop-back's height.
    const ChartModel& chart = timeChart();
    ASSERT_EQ(timeCurves(), 2);
    const ChartSeries* measured = chart.Series(0);
    const ChartSeries* loopBack = chart.Series(1);
    const size_t k = peakIndex(measured->YValues());
    EXPECT_DOUBLE_EQ(measured->XValues()[k], kCardDelay);
    EXPECT_DOUBLE_EQ(loopBack->XValues()[peakIndex(loopBack->YValues())], 0.0);
    EXPECT_NEAR(measured->YValues()[k] / loopBack->YValues()[peakIndex(loopBack->YValues())], kCardGain, 1e-3);
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
}

TEST_F(EndToEndTest, ASavedResponseReopensThroughFileOpenBitForBitAndIsARecentFile)
{
    ASSERT_TRUE(start());
    ASSERT_NE(view(), nullptr);
    plotSamplesLinearly();
    chooseMls();
    ASSERT_TRUE(measure()) << "the run did not end";
    CTaveloDoc* doc = document();
    CMeasurement* m = doc->GetCurrentMeasurement();
    ASSERT_EQ(m->GetChannelCount(), 2);
    const std::vector<double> measured = samples(*m, 0);

    const std::filesystem::path folder = std::filesystem::path(AppFolders::dataDir()) / "saved";
    std::filesystem::create_directories(folder);
    CFileNameManager names;
    names.folder = (folder.string() + "/").c_str();
    m->SetNumberedFileNames((folder.string() + "/road").c_str(), names);
    ASSERT_TRUE(doc->SaveMeasurement(m));
    const CString first = m->GetFile(0).GetPath();
    ASSERT_TRUE(std::filesystem::is_regular_file(first.c_str())) << first.str();
    // Closed: the plot window and the document hold nothing of it any more.
    for (int p = 0; p < view()->Plots().GetCount(); ++p)
        view()->Plots().GetPlot(p)->EraseAllCurves();
    ASSERT_TRUE(doc->RemoveMeasurement(m));

    FileDialogAnswer answer;
    answer.result = IDOK;
    answer.paths = {first};
    prompts.queueFile(answer);
    ASSERT_TRUE(frame()->ExecuteCommand(57601));
    ASSERT_EQ(prompts.askedFiles().size(), 1u);
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();

    CMeasurement* back = document()->GetCurrentMeasurement();
    ASSERT_GE(back->GetChannelCount(), 1);
    const std::vector<double> reopened = samples(*back, 0);
    ASSERT_EQ(reopened.size(), measured.size());
    EXPECT_EQ(std::memcmp(reopened.data(), measured.data(), measured.size() * sizeof(double)), 0);
    // The plot window shows the reopened response, peak where it was measured.
    const ChartModel& chart = timeChart();
    ASSERT_GE(timeCurves(), 1);
    const ChartSeries* s = chart.Series(timeCurves() - back->GetChannelCount());
    EXPECT_DOUBLE_EQ(s->XValues()[peakIndex(s->YValues())], kCardDelay);

    const CRecentFileList* recent = app->GetRecentFileList();
    ASSERT_NE(recent, nullptr);
    ASSERT_GE(recent->GetCount(), 1);
    EXPECT_EQ((*recent)[0], first);
    EXPECT_EQ(ProfileStore::instance().GetProfileString("Recent File List", "File1", ""), first);
}

// Three inputs of the loopback card, each 10 samples later and half as loud as the one before,
// measured in one run: the window's impulse plot and its frequency plot (log axis) show one
// series per channel, the impulses where the card put them, the spectra 6.02 dB apart.
TEST_F(EndToEndTest, AThreeChannelLoopbackRunIsPlottedInTheWindow)
{
    ProfileStore& profile = ProfileStore::instance();
    for (int c = 0; c < 3; ++c) {
        const std::string n = std::to_string(c + 1);
        profile.WriteProfileInt("VirtualSoundCard", ("Delay" + n).c_str(), 100 + 10 * c);
        profile.WriteProfileString("VirtualSoundCard", ("Gain" + n).c_str(), std::to_string(std::pow(0.5, c)).c_str());
        profile.WriteProfileInt("VirtualSoundCard", ("Source" + n).c_str(), 1);
    }
    InstallShortWindowResponseHook();   // as the program does at start
    ASSERT_TRUE(start());
    ASSERT_NE(view(), nullptr);
    plotSamplesLinearly();
    view()->PlotTypeSettings().m_nPlotCountChoice = 1;   // two plots: impulse and frequency response
    view()->PlotTypeSettings().SetPlotType(1, 4);
    view()->m_settings.freqResponse.xAxis = 1;           // logarithmic frequency axis
    view()->ApplyPlotLayout();
    chooseMls();
    frame()->GetMeasSheet()->Values().channelIndex = 2;   // three channels
    // Channels 3-4 from the card's second input pair, as chosen under "Multi-channel Input Devices".
    CSoundCardSetup::Instance().DeviceMap().SetDeviceId(0, 0);
    CSoundCardSetup::Instance().DeviceMap().SetDeviceId(1, 1);
    const bool ended = measure();
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
    ASSERT_TRUE(ended) << "the run did not end";
    ASSERT_TRUE(CMeasurementEngine::Instance().abortText.IsEmpty()) << CMeasurementEngine::Instance().abortText.str();
    ASSERT_EQ(document()->GetCurrentMeasurement()->GetChannelCount(), 3);

    const ChartModel& impulses = timeChart();
    ASSERT_EQ(timeCurves(), 3);
    EXPECT_FALSE(impulses.Axis(ChartAxis::Bottom)->logarithmic);
    std::vector<double> heights;
    for (int c = 0; c < 3; ++c) {
        const ChartSeries* s = impulses.Series(c);
        const size_t k = peakIndex(s->YValues());
        EXPECT_DOUBLE_EQ(s->XValues()[k], 100.0 + 10.0 * c) << c;
        heights.push_back(s->YValues()[k]);
    }
    EXPECT_NEAR(heights[1] / heights[0], 0.5, 1e-3);
    EXPECT_NEAR(heights[2] / heights[0], 0.25, 1e-3);

    const ChartModel& spectra = view()->Plots().GetPlot(1)->Chart();
    ASSERT_EQ(spectra.SeriesCount(), 3);
    EXPECT_TRUE(spectra.Axis(ChartAxis::Bottom)->logarithmic);
    for (int c = 0; c + 1 < 3; ++c) {
        const auto& a = spectra.Series(c)->YValues();
        const auto& b = spectra.Series(c + 1)->YValues();
        ASSERT_EQ(a.size(), b.size());
        ASSERT_FALSE(a.empty());
        const auto& f = spectra.Series(c)->XValues();
        for (size_t i = 0; i < a.size(); i += std::max<size_t>(1, a.size() / 50))
            EXPECT_NEAR(a[i] - b[i], 6.0206, 0.01) << c << " at " << f[i] << " Hz";
    }
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
}

// "/M setup /R": the program measures once at start-up and closes its main window by itself.
TEST_F(EndToEndTest, RunOnceMeasuresAtStartUpAndClosesTheMainWindow)
{
    // The default setup made to measure MLS on two channels without showing the sheet first.
    const std::filesystem::path from =
        std::filesystem::path(AppFolders::resourceDir()) / "setups" / "SetupsMeasurement" / "Sound Cards_Default.tvm";
    const std::filesystem::path to = std::filesystem::path(AppFolders::dataDir()) / "SetupsMeasurement" / "RunOnce.tvm";
    std::filesystem::create_directories(to.parent_path());
    std::ifstream in(from);
    ASSERT_TRUE(in) << from;
    std::ofstream out(to);
    const std::map<std::string, std::string> changed = {
        {"[MainSeqOrder]", "12"},    {"[MainAvgNo]", "4"}, {"[MLS_NrOfPreMLS]", "1"}, {"[MainChanInOut]", "1"},
        {"[MeasSettingsImpRes_StimulusType]", "2"}, {"[MeasSettingsImpRes_DontDisplayBeforeMeas]", "1"}};
    for (std::string line; std::getline(in, line);) {
        const std::string key = line.substr(0, line.find('\t'));
        const auto it = changed.find(key);
        out << (it != changed.end() ? key + "\t" + it->second : line) << "\n";
    }
    out.close();

    // The run hands its response over and the window closes within one turn of the event loop:
    // the response is read back from the file "/F" names.
    const std::filesystem::path result = std::filesystem::path(AppFolders::dataDir()) / "runonce" / "h.tvx";
    std::filesystem::create_directories(result.parent_path());
    CTaveloApp::SetDocumentFactory(nullptr);
    // Tuned before, as every start of these tests is: no warning that the program tunes itself.
    writeFftWisdom();
    app = std::make_unique<CTaveloApp>();
    ASSERT_TRUE(app->InitInstance({"/M", "RunOnce", "/F", result.c_str(), "/R"}));
    ASSERT_TRUE(tavelo_test::spinUntil(
        [&] { return !frame()->IsWindow() || !CMeasurementEngine::Instance().abortText.IsEmpty(); }, 30000))
        << "the program did not close by itself";
    ASSERT_TRUE(CMeasurementEngine::Instance().abortText.IsEmpty()) << CMeasurementEngine::Instance().abortText.str();
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
    // Two channels: one file each, the measured one first.
    std::vector<std::filesystem::path> saved;
    for (const auto& e : std::filesystem::directory_iterator(result.parent_path()))
        saved.push_back(e.path());
    std::sort(saved.begin(), saved.end());
    ASSERT_EQ(saved.size(), 2u);
    std::vector<float> h;
    CChannelInfo record;
    CString comment;
    ASSERT_TRUE(CMeasFileIO::Instance().ReadFile(saved[0].c_str(), h, 0, record, comment)) << saved[0];
    EXPECT_EQ(std::max_element(h.begin(), h.end(), [](float a, float b) { return std::fabs(a) < std::fabs(b); }) -
                  h.begin(),
              kCardDelay);
    EXPECT_EQ(app->ExitInstance(), 0);
}

// The program after one loopback run, as a user sees it: the plot window's caption names its
// setup, plot type and measurement; the impulse plot is titled on both axes. With
// TAVELO_SCREENSHOT set (tools/screenshot_loopback_run.sh, under Xvfb) the screen is saved.
TEST_F(EndToEndTest, AfterALoopbackRunTheWindowShowsTheResponseWithTitles)
{
    ASSERT_TRUE(start());
    ASSERT_NE(view(), nullptr);
    // The measure bar shows what the loaded setup measures with (the shipped one: order 16,
    // 4 averages, one pre-send, sequence A) ...
    auto bar = [this](int id) { return frame()->GetMeasureBar()->GetDlgItem(id)->GetWindowText().str(); };
    EXPECT_EQ(bar(1005), "16");
    EXPECT_EQ(bar(1002), "4");
    EXPECT_EQ(bar(1010), "1");
    EXPECT_EQ(bar(1003), "A");
    chooseMls();
    ASSERT_TRUE(measure()) << "the run did not end";
    // ... and, after a run, what it measured with.
    EXPECT_EQ(bar(1005), "12");
    EXPECT_EQ(bar(1002), "4");
    tavelo_test::handlePosted();
    // The window named after its post-processing setup, the plot type of its active plot and the
    // (unsaved) measurement routed to it; the main window after the measurement setup.
    const CMeasurement* m = document()->GetCurrentMeasurement();
    const std::string caption = frame()->MDIGetActive()->GetSubWindow()->windowTitle().toStdString();
    EXPECT_EQ(caption, "Default - Plot: Time Data (Impulse Response), Measurement" +
                           std::to_string(m->GetSequenceNumber()) + " , channel1");
    EXPECT_EQ(frame()->GetMainWindow()->windowTitle().toStdString(), "Tavelo - Sound Cards_Default");
    const ChartModel& chart = timeChart();
    EXPECT_EQ(timeCurves(), 2);
    EXPECT_EQ(chart.Axis(ChartAxis::Bottom)->title, "Time [ms]");
    // The channel's unit label with the level scale.
    const CString left = chart.Axis(ChartAxis::Left)->title;
    EXPECT_EQ(left.Right(4), "[dB]");
    EXPECT_GT(left.GetLength(), 4) << "the unit label stands before the scale";
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
    if (const char* path = std::getenv("TAVELO_SCREENSHOT"); path && *path) {
        EXPECT_TRUE(screenPicture().save(QString::fromUtf8(path)));
    }
}

// A user's first start: no box, the toolbar and measure bar up, the shipped setup's rate in the
// sheet; F2 as it comes measures through the card and the window shows it.
// With TAVELO_SCREENSHOT_DIR set, pictures of the first window and of the window after F2.
TEST_F(EndToEndTest, AFirstStartMeasuresWithTheShippedSetupAndShowsTheResponse)
{
    ASSERT_FALSE(std::filesystem::exists(AppFolders::dataDir()));
    ASSERT_TRUE(start());
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
    EXPECT_TRUE(frame()->GetControlBar(59428)->IsBarVisible());
    EXPECT_TRUE(frame()->GetControlBar(59442)->IsBarVisible());
    // The rate is the sheet's (the measure bar's Fs box only points there).
    EXPECT_EQ(frame()->GetMeasSheet()->Values().general.strFs, "48000");
    const auto picture = [this](const char* name) {
        const char* dir = std::getenv("TAVELO_SCREENSHOT_DIR");
        if (!dir || !*dir)
            return;
        tavelo_test::letTheScreenDraw();
        EXPECT_TRUE(screenPicture().save(QString::fromUtf8(dir) + "/" + name));
    };
    picture("first-start.png");

    ASSERT_TRUE(measure()) << "the run did not end";
    ASSERT_TRUE(CMeasurementEngine::Instance().abortText.IsEmpty()) << CMeasurementEngine::Instance().abortText.str();
    const CMeasurement* m = document()->GetCurrentMeasurement();
    ASSERT_GE(m->GetChannelCount(), 1);
    EXPECT_EQ(peakIndex(samples(*m, 0)), static_cast<size_t>(kCardDelay));
    EXPECT_FLOAT_EQ(m->GetChannelInfo(0).samplingFrequency, 48000.0f);
    const ChartModel& chart = timeChart();
    ASSERT_GE(timeCurves(), 1);
    EXPECT_FALSE(chart.Series(0)->YValues().empty());
    picture("after-f2.png");
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
}

// Closing: an unsaved run is offered for saving before the program ends (Cancel keeps it open,
// No lets it go); the last plot window of the document is not closed by its close box, one of
// two is, without a question.
TEST_F(EndToEndTest, UnsavedRunsAreOfferedForSavingWhenTheProgramCloses)
{
    ASSERT_TRUE(start());
    chooseMls();
    ASSERT_TRUE(measure()) << "the run did not end";
    const int number = document()->GetCurrentMeasurement()->GetSequenceNumber();

    frame()->MDIGetActive()->SendMessage(WM_CLOSE);
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_NE(prompts.asked()[0].text.str().find("You cannot close this window."), std::string::npos);
    EXPECT_EQ(app->GetMainDocumentFrames().size(), 1u);
    ASSERT_TRUE(frame()->ExecuteCommand(57600));   // a second window on the document
    ASSERT_EQ(app->GetMainDocumentFrames().size(), 2u);
    // ... named after the post-processing setup of the window it was opened from.
    EXPECT_EQ(frame()->MDIGetActive()->GetSubWindow()->windowTitle().toStdString().rfind("Default - Plot: ", 0), 0u)
        << frame()->MDIGetActive()->GetSubWindow()->windowTitle().toStdString();
    frame()->MDIGetActive()->SendMessage(WM_CLOSE);
    tavelo_test::handlePosted();
    EXPECT_EQ(app->GetMainDocumentFrames().size(), 1u);
    EXPECT_EQ(script.opened(CSaveMeasurementDlg::IDD), 0);

    CString question;
    bool checkBoxShown = true;
    script.on(CSaveMeasurementDlg::IDD)
        .inspect([&](CDialog& dlg) {
            dlg.GetDlgItemText(CSaveMeasurementDlg::IDC_TEXT, question);
            checkBoxShown = dlg.GetDlgItem(CSaveMeasurementDlg::IDC_DONT_ASK)->IsWindowVisible();
            if (const char* path = std::getenv("TAVELO_SCREENSHOT_SAVE"))
                dlg.m_hWnd->grab().save(QString::fromUtf8(path));
        })
        .press(IDCANCEL);
    frame()->SendMessage(WM_CLOSE);
    EXPECT_EQ(question.str(), "Do you want to save Measurement" + std::to_string(number) + "?");
    EXPECT_FALSE(checkBoxShown);
    ASSERT_TRUE(frame()->IsWindow()) << "Cancel keeps the program open";
    script.on(CSaveMeasurementDlg::IDD).press(IDNO);
    frame()->SendMessage(WM_CLOSE);
    EXPECT_FALSE(frame()->IsWindow());
    EXPECT_TRUE(script.problems().empty()) << script.problems()[0].str();
}

// File > Save As (Ctrl+S) after a two-channel run: the multi-channel save dialog names the files,
// the run is saved there and counts as saved.
TEST_F(EndToEndTest, SaveAsNamesTheRunInTheSaveDialogAndSavesIt)
{
    ASSERT_TRUE(start());
    chooseMls();
    ASSERT_TRUE(measure()) << "the run did not end";
    CMeasurement* m = document()->GetCurrentMeasurement();
    ASSERT_FALSE(m->IsSaved());
    const std::string folder = AppFolders::dataDir() + "/hall";
    std::filesystem::create_directories(folder);
    script.on(CSaveMultiChannelMeasurementDlg::IDD)
        .set(CSaveMultiChannelMeasurementDlg::IDC_FOLDER, folder.c_str())
        .set(CSaveMultiChannelMeasurementDlg::IDC_MASTER_NAME, "Stage")
        .press(IDOK);
    ASSERT_TRUE(frame()->TranslateAccelerator("Ctrl+S"));
    EXPECT_EQ(script.opened(CSaveMultiChannelMeasurementDlg::IDD), 1);
    EXPECT_TRUE(script.problems().empty()) << script.problems()[0].str();
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
    EXPECT_TRUE(m->IsSaved());
    ASSERT_GE(m->GetChannelCount(), 1);
    const std::string saved = m->GetFile(0).GetPath().str();
    EXPECT_EQ(saved.rfind(folder + "/Stage", 0), 0u) << saved;
    EXPECT_TRUE(std::filesystem::is_regular_file(saved)) << saved;
}

// A one-channel run is saved through the file dialog with the channel's comment below it.
TEST_F(EndToEndTest, SaveAsOfAOneChannelRunAsksForItsFile)
{
    ASSERT_TRUE(start());
    chooseMls();
    frame()->GetMeasSheet()->Values().channelIndex = 0;
    ASSERT_TRUE(measure()) << "the run did not end";
    CMeasurement* m = document()->GetCurrentMeasurement();
    ASSERT_EQ(m->GetChannelCount(), 1);
    const std::string path = AppFolders::dataDir() + "/One.tvx";
    FileDialogAnswer answer;
    answer.result = IDOK;
    answer.paths = {path.c_str()};
    prompts.queueFile(answer);
    ASSERT_TRUE(frame()->TranslateAccelerator("Ctrl+S"));
    ASSERT_EQ(prompts.askedFiles().size(), 1u);
    EXPECT_FALSE(prompts.askedFiles()[0].open);
    EXPECT_TRUE(m->IsSaved());
    EXPECT_EQ(m->GetFile(0).GetPath().str(), path);
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
}

// Damaged foreign and text files opened with File > Open: each is refused with its reader's
// message, where the reader has one, and the load's, and the window's document keeps its
// measurements as they were.
TEST_F(EndToEndTest, DamagedFilesFromFileOpenLeaveTheDocumentsMeasurementsAlone)
{
    ASSERT_TRUE(start());
    ASSERT_NE(document(), nullptr);
    const std::filesystem::path folder = std::filesystem::path(AppFolders::dataDir()) / "foreign";
    std::filesystem::create_directories(folder);
    auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    auto f32 = [](float v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    auto tim = [&](float intervalMs, float middle) {
        return u32(0xFFFFABCDu) + std::string("\x01\x00", 2) + f32(intervalMs) + u32(3) + f32(0.5f) + f32(middle) +
               f32(0.125f) + std::string(80 + 60 + 726, '\0');
    };
    auto write = [&](const char* name, const std::string& bytes) {
        const std::string path = (folder / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return CString(path.c_str());
    };
    auto open = [&](const CString& path) {
        prompts.clear();
        FileDialogAnswer answer;
        answer.result = IDOK;
        answer.paths = {path};
        prompts.queueFile(answer);
        return frame()->ExecuteCommand(57601);
    };
    auto asked = [&] {
        std::vector<std::string> t;
        for (const MessageBoxRequest& r : prompts.asked())
            t.push_back(r.text.str());
        return t;
    };

    ASSERT_TRUE(open(write("good.tim", tim(1000.0f / 48000.0f, -0.25f))));
    EXPECT_TRUE(asked().empty()) << prompts.askedTexts();
    CTaveloDoc* doc = document();
    CMeasurement* good = doc->GetCurrentMeasurement();
    ASSERT_EQ(good->GetChannelCount(), 1);
    const std::vector<double> kept = samples(*good, 0);
    EXPECT_EQ(kept, (std::vector<double>{0.5, -0.25, 0.125}));
    const size_t count = doc->GetMeasurements().size();

    const struct {
        const char* name;
        std::string bytes;
        std::string message;
    } bad[] = {
        {"fast.tim", tim(1e-9f, -0.25f), "File error"},
        {"nan.tim", tim(1000.0f / 48000.0f, std::numeric_limits<float>::quiet_NaN()), "File error"},
        {"inf.tvt",
         "#Tavelo datafile\n#v\n1\n#a\n1\n#o\n2\n#fs\n48000\n#b\n16\n#b\n16\n#l\n0\n#c\n0\n#t\n[c]\n#End of header#\n"
         "0.5\ninf\n0.125\n",
         "The file " + (folder / "inf.tvt").string() + " is either corrupt or not a Tavelo Ascii file"},
        // A text file renamed: the WAV reader says nothing of its own, the load's box alone.
        {"notes.wav", "Room 4, loudspeaker at 1 m, take 2\n0.5\n-0.25\n", ""},
    };
    for (const auto& b : bad) {
        const CString path = write(b.name, b.bytes);
        open(path);
        std::vector<std::string> expected;
        if (!b.message.empty())
            expected.push_back(b.message);
        expected.push_back("Could not read the measurement file: '" + std::string(path.str()) + "'.");
        EXPECT_EQ(asked(), expected) << b.name;
        EXPECT_EQ(document()->GetMeasurements().size(), count) << b.name;
        EXPECT_EQ(document()->GetCurrentMeasurement(), good) << b.name;
        EXPECT_EQ(samples(*good, 0), kept) << b.name;
    }
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
