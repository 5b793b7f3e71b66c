// The program's main road: F2 in the plot window runs one MLS measurement through the virtual
// loopback card (the user's profile section sets its delay and gain), the response reaches the
// main document, and a saved measurement reads back unchanged.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "core/CFileNameManager.h"
#include "core/CMeasurement.h"
#include "core/ui/CTaveloDoc.h"
#include "engine/CExcitationSpectra.h"
#include "engine/CMeasurementEngine.h"
#include "engine/CSoundCardSetup.h"
#include "engine/ui/CMeasurementDialog.h"
#include "framework/CMDIChildWnd.h"
#include "platform/AppFolders.h"
#include "platform/LoopbackCard.h"
#include "platform/WaveDevices.h"
#include "setups/CMeasSheet.h"
#include "setups/CMeasSequencer.h"
#include "ShellFixture.h"

#include <QMainWindow>

namespace {

constexpr int kDelay = 137;
constexpr double kGain = 0.5;

std::vector<double> samples(const CMeasurement& m, int channel)
{
    const auto& d = m.GetData(channel);
    std::vector<double> out(static_cast<size_t>(d.numel()));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = d(static_cast<int>(i) + 1);
    return out;
}

class EndToEndTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        WaveDevices::UseLoopbackOnly(true);
        CExcitationSpectra::Instance().Release();
        // The card as a user sets it up: the measured input delayed and halved, the right input
        // the loop-back of the right output, a clock as fast as the program can go.
        ProfileStore& profile = ProfileStore::instance();
        profile.WriteProfileInt("VirtualSoundCard", "Delay1", kDelay);
        profile.WriteProfileString("VirtualSoundCard", "Gain1", "0.5");
        profile.WriteProfileInt("VirtualSoundCard", "Source1", 1);
        profile.WriteProfileInt("VirtualSoundCard", "Source2", 2);
        profile.WriteProfileInt("VirtualSoundCard", "Delay2", 0);
        profile.WriteProfileInt("VirtualSoundCard", "RealTime", 0);
        realDocument = true;
    }
    void TearDown() override
    {
        ShellTest::TearDown();
        LoopbackCard::Instance().ResetConfig();
        CSoundCardSetup::Instance() = CSoundCardSetup();
        CExcitationSpectra::Instance().Release();
        WaveDevices::UseLoopbackOnly(false);
    }

    // Two channels of MLS (order 12, 4 averages) without the sheet popping up first.
    void chooseMls()
    {
        MeasSheetValues& v = frame()->GetMeasSheet()->Values();
        v.mode = 2;
        v.channelIndex = 1;
        v.general.stimulusType = 2;
        v.general.dontDisplayBeforeMeas = true;
        v.general.strFs = "48000";
        v.mls.order = "12";
        v.mls.averages = "4";
        v.mls.preSends = "1";
    }

    CTaveloDoc* document() const
    {
        CMDIChildWnd* child = frame()->MDIGetActive();
        return child ? dynamic_cast<CTaveloDoc*>(child->GetActiveDocument()) : nullptr;
    }

    // F2, then the event loop until the run has handed its response over (or gave up).
    bool measure()
    {
        CTaveloDoc* doc = document();
        if (!frame()->TranslateAccelerator("F2"))
            return false;
        return tavelo_test::spinUntil(
            [&] {
                return !CMeasurementEngine::Instance().abortText.IsEmpty() ||
                       (!frame()->GetRunWindow()->IsRunActive() && CMeasSequencer::GetTargetDocument() == nullptr &&
                        doc->GetCurrentMeasurement()->GetChannelCount() > 0);
            },
            30000);
    }
};

}  // namespace

TEST_F(EndToEndTest, F2MeasuresTheCardsDelayAndGainIntoTheDocument)
{
    ASSERT_TRUE(start());
    ASSERT_NE(document(), nullptr);
    chooseMls();
    ASSERT_TRUE(measure()) << "the run did not end";
    ASSERT_TRUE(CMeasurementEngine::Instance().abortText.IsEmpty()) << CMeasurementEngine::Instance().abortText.str();
    CMeasurement* m = document()->GetCurrentMeasurement();
    ASSERT_EQ(m->GetChannelCount(), 2);
    const std::vector<double> h = samples(*m, 0);
    const std::vector<double> ref = samples(*m, 1);
    const auto peak = std::max_element(h.begin(), h.end(), [](double a, double b) { return std::fabs(a) < std::fabs(b); });
    const auto refPeak = std::max_element(ref.begin(), ref.end(), [](double a, double b) { return std::fabs(a) < std::fabs(b); });
    EXPECT_EQ(peak - h.begin(), kDelay);
    EXPECT_EQ(refPeak - ref.begin(), 0);
    // Against the played amplitude (full scale at the sheet's MLS level, in recorded units) and
    // against the loop-back channel, which the card passes unchanged.
    const double played = std::trunc(32767.0 * std::pow(10.0, frame()->GetMeasSheet()->Values().levels.mlsLevel / 20.0));
    EXPECT_NEAR(*peak / played, kGain, 1e-3) << *peak;
    EXPECT_NEAR(*refPeak / played, 1.0, 1e-3) << *refPeak;
    EXPECT_NEAR(*peak / *refPeak, kGain, 1e-3);
}

TEST_F(EndToEndTest, AMeasuredResponseIsSavedAndReadsBackBitForBit)
{
    ASSERT_TRUE(start());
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
    ASSERT_TRUE(doc->RemoveMeasurement(m));

    // Opening through File Open needs the plot view, which places the opened measurement; the
    // document's reader is what it then calls.
    CMeasurement* back = doc->AddMeasurement();
    ASSERT_TRUE(back->Load(&first, 1));
    const std::vector<double> reopened = samples(*back, 0);
    ASSERT_EQ(reopened.size(), measured.size());
    EXPECT_EQ(std::memcmp(reopened.data(), measured.data(), measured.size() * sizeof(double)), 0);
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

    // The response is taken while the window still shows it: closing takes the document away.
    std::vector<double> h;
    auto takeResponse = [&] {
        CTaveloDoc* doc = frame()->IsWindow() ? document() : nullptr;
        if (doc && h.empty() && doc->GetCurrentMeasurement()->GetChannelCount() > 0)
            h = samples(*doc->GetCurrentMeasurement(), 0);
    };
    CTaveloApp::SetDocumentFactory(nullptr);
    app = std::make_unique<CTaveloApp>();
    ASSERT_TRUE(app->InitInstance({"/M", "RunOnce", "/R"}));
    ASSERT_TRUE(tavelo_test::spinUntil(
        [&] {
            takeResponse();
            return !frame()->IsWindow() || !CMeasurementEngine::Instance().abortText.IsEmpty();
        },
        30000))
        << "the program did not close by itself";
    ASSERT_TRUE(CMeasurementEngine::Instance().abortText.IsEmpty()) << CMeasurementEngine::Instance().abortText.str();
    ASSERT_FALSE(h.empty());
    EXPECT_EQ(std::max_element(h.begin(), h.end(), [](double a, double b) { return std::fabs(a) < std::fabs(b); }) -
                  h.begin(),
              kDelay);
}
