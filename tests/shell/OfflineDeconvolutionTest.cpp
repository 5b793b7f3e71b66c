// A recording made elsewhere, opened through a plot window's File > Open with "Perform
// deconvolution" ticked, becomes the impulse response of the system it was recorded through,
// computed by the engine as if the program had just measured it. The recordings are the
// program's own excitation played through a known system (two taps), written here as plain
// 16-bit WAV files; the expected response is the system's, in the engine's units (a full-scale
// impulse at the settings' output level).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sndfile.h>
#include <string>
#include <vector>

#include "core/CMeasurement.h"
#include "core/ui/CTaveloDoc.h"
#include "engine/CMeasurementEngine.h"
#include "engine/CMeasurementSettings.h"
#include "engine/CSoundCardSetup.h"
#include "engine/GenerateExcitation.h"
#include "engine/InitMeasurement.h"
#include "setups/CMeasSequencer.h"
#include "setups/CMeasSheet.h"
#include "charts/CPlot.h"
#include "shell/COpenPlotDlg.h"
#include "shell/CPlotWindowView.h"
#include "LoopbackFixture.h"

#include <cstdlib>

namespace {
namespace TAVELO_UNITY_ID {

constexpr int kOpenInPlotWindow = 32875;

// The system the recordings went through: 0.5 at 137 samples and -0.25 at 300 samples.
struct Tap {
    int delay;
    double gain;
};
const std::vector<Tap> kSystem = {{137, 0.5}, {300, -0.25}};

// Periods of the periodic excitation x through the system, as a recorder in steady state takes
// them: y[i] = sum of gain * x[(i - delay) mod n].
std::vector<double> throughSystem(const std::vector<int>& x, int periods)
{
    const size_t n = x.size();
    std::vector<double> y(n * static_cast<size_t>(periods), 0.0);
    for (size_t i = 0; i < y.size(); ++i)
        for (const Tap& t : kSystem)
            y[i] += t.gain * x[(i % n + n - static_cast<size_t>(t.delay)) % n];
    return y;
}

// A plain mono 16-bit PCM WAV file, as any recorder writes it.
void writeWav16(const std::string& path, const std::vector<double>& samples, int rate)
{
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) {
        for (int b = 0; b < 4; ++b)
            out.put(static_cast<char>((v >> (8 * b)) & 0xff));
    };
    auto u16 = [&](uint16_t v) {
        out.put(static_cast<char>(v & 0xff));
        out.put(static_cast<char>(v >> 8));
    };
    const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (double v : samples)
        u16(static_cast<uint16_t>(static_cast<int16_t>(std::clamp(std::lround(v), -32768L, 32767L))));
}

// Nothing is measured through the card: with its own settings it only stands for the sound card.
class OfflineDeconvolutionTest : public LoopbackShellTest {
protected:
    OfflineDeconvolutionTest() : LoopbackShellTest({}) {}
    void SetUp() override
    {
        LoopbackShellTest::SetUp();
        folder = AppFolders::dataDir() + "/recordings";
    }
    void TearDown() override
    {
        LoopbackShellTest::TearDown();
        CMeasurementEngine::Instance().Reset();
    }

    MeasSheetValues& values() { return frame()->GetMeasSheet()->Values(); }

    // One channel at 48 kHz of the given stimulus, without the sheet popping up first.
    void choose(int stimulus)
    {
        MeasSheetValues& v = values();
        v.mode = 2;
        v.channelIndex = 0;
        v.general.stimulusType = stimulus;
        v.general.dontDisplayBeforeMeas = true;
        v.general.strFs = "48000";
        v.general.result = 0;
        v.mls.order = "14";
        v.mls.averages = "4";
        v.mls.preSends = "1";
        v.sweep.strAvgNo = "2";
        v.sweep.sweepLenInSec = 1.0;
        v.sweep.resample = false;
        // The expected response is the two taps alone: the sweep's low-frequency filter (on for
        // a new user) would take the bass off it.
        v.sweep.filter = false;
    }

    // The program's own excitation of the current settings, one period, as the engine plays it.
    std::vector<int> excitation()
    {
        CMeasurementEngine& engine = CMeasurementEngine::Instance();
        EXPECT_TRUE(frame()->GetMeasSheet()->PrepareForRun());
        CMeasurementSettings::Current().TakeSoundCardSetup();
        EXPECT_EQ(InitMeasurement(nullptr, engine), 1);
        EXPECT_EQ(GenerateExcitation(nullptr), 0);
        std::vector<int> x = engine.excitation;
        averages = engine.averages;
        FreeMeasurementBuffers(engine);
        return x;
    }

    // File > Open in the plot window, the file chosen and "Perform deconvolution" ticked.
    void open(const std::string& path, bool deconvolve = true)
    {
        script.on(COpenPlotDlg::IDD).check(COpenPlotDlg::IDC_DECONVOLVE, deconvolve ? 1 : 0);
        FileDialogAnswer answer;
        answer.result = IDOK;
        answer.paths = {path.c_str()};
        prompts.queueFile(answer);
        ASSERT_TRUE(frame()->ExecuteCommand(kOpenInPlotWindow));
    }

    // The curves of the plot window's first plot.
    int curves() const
    {
        CPlotWindowView* v = view();
        return v ? v->Plots().GetPlot(0)->CountCurves() : -1;
    }

    // The error energy of a response against the system's, relative to the system's, in dB. The
    // engine takes the mean off every recording (no sound card passes DC), so over a period of
    // n samples the system answers without its mean: each sample lower by the taps' sum / n.
    static double errorDb(const std::vector<double>& h, double amplitude, size_t n)
    {
        double sum = 0.0;
        for (const Tap& t : kSystem)
            sum += t.gain;
        double error = 0.0, energy = 0.0;
        for (size_t i = 0; i < h.size(); ++i) {
            double expected = -sum / static_cast<double>(n);
            for (const Tap& t : kSystem)
                if (static_cast<size_t>(t.delay) == i)
                    expected += t.gain;
            expected *= amplitude;
            error += (h[i] - expected) * (h[i] - expected);
            energy += expected * expected;
        }
        return 10.0 * std::log10(error / energy);
    }

    std::string folder;
    int averages = 0;
};

// MLS (Hadamard transform), the single log sweep and pink noise (FFT division): each recording,
// several periods long, comes back as the system's response, with the amplitude of a run with
// the same averages, and the program's state as before.
TEST_F(OfflineDeconvolutionTest, ARecordingOpenedWithDeconvolutionBecomesTheSystemsResponse)
{
    struct Case {
        const char* name;
        int stimulus;
        double MeasSheetValues::Levels::*level;
    };
    const Case cases[] = {
        {"MLS", 2, &MeasSheetValues::Levels::mlsLevel},
        {"sweep", 0, &MeasSheetValues::Levels::sweepLevel},
        {"pink noise", 5, &MeasSheetValues::Levels::noiseLevel},
    };
    ASSERT_TRUE(start());
    ASSERT_NE(document(), nullptr);
    std::filesystem::create_directories(folder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        choose(c.stimulus);
        // Pink noise has little in its top octaves, where the recorder's 16-bit rounding would
        // be divided by it: at full level that stays below -60 dB.
        values().levels.noiseLevel = 0.0;
        const std::vector<int> x = excitation();
        ASSERT_FALSE(x.empty());
        ASSERT_GE(averages, 1);
        const double amplitude = 32767.0 * std::pow(10.0, values().levels.*(c.level) / 20.0);
        const std::string path = folder + "/" + c.name + ".wav";
        writeWav16(path, throughSystem(x, averages), 48000);
        const int outputBefore = values().general.externalStimulus;
        const int curvesBefore = curves();
        values().general.externalStimulus = 0;   // "none": the deconvolution uses the generator anyway

        open(path);
        for (const MessageBoxRequest& r : prompts.asked())
            ADD_FAILURE() << "asked: " << r.text.str();
        EXPECT_TRUE(script.problems().empty()) << script.problems()[0].str();
        CMeasurement* m = document()->GetCurrentMeasurement();
        ASSERT_EQ(m->GetChannelCount(), 1);
        const std::vector<double> h = samples(*m, 0);
        ASSERT_GT(h.size(), 300u);
        EXPECT_LT(errorDb(h, amplitude, x.size()), -60.0) << "peak " << h[137] << " of " << 0.5 * amplitude;
        EXPECT_NEAR(m->GetChannelInfo(0).samplingFrequency, 48000.0, 0.0);
        EXPECT_TRUE(m->IsSaved());
        // The window shows the response once.
        EXPECT_EQ(curves(), curvesBefore + 1);
        // Nothing of the deconvolution stays behind: output and mode as set, no run's target.
        EXPECT_EQ(values().general.externalStimulus, 0);
        EXPECT_EQ(values().general.result, 0);
        EXPECT_EQ(CMeasSequencer::GetTargetDocument(), nullptr);
        values().general.externalStimulus = outputBefore;
    }
    // With TAVELO_SCREENSHOT set (run under Xvfb), the window with the last response is saved.
    if (const char* picture = std::getenv("TAVELO_SCREENSHOT"); picture && *picture) {
        tavelo_test::letTheScreenDraw();
        EXPECT_TRUE(screenPicture().save(QString::fromUtf8(picture)));
    }
}

// One scale from the file to the response: the same recording saved as 16, 24 or 32-bit PCM or
// as float deconvolves into the system's response at the amplitude of a run, whatever width the
// sound card is set to record with (a live recording arrives in the card's units, a file in
// none of them).
TEST_F(OfflineDeconvolutionTest, EveryFileWidthGivesTheResponseAtTheScaleOfARunWhateverTheCardRecords)
{
    ASSERT_TRUE(start());
    ASSERT_NE(document(), nullptr);
    std::filesystem::create_directories(folder);
    choose(2);
    const std::vector<int> x = excitation();
    ASSERT_FALSE(x.empty());
    const std::vector<double> y = throughSystem(x, averages);
    const double amplitude = 32767.0 * std::pow(10.0, values().levels.mlsLevel / 20.0);
    struct Format {
        const char* name;
        int format;
        double unit;   // what one step of a 16-bit recording is in the file's own numbers
    };
    const Format formats[] = {{"16-bit", SF_FORMAT_PCM_16, 1.0},
                              {"24-bit", SF_FORMAT_PCM_24, 256.0},
                              {"32-bit", SF_FORMAT_PCM_32, 65536.0},
                              {"float", SF_FORMAT_FLOAT, 1.0 / 32768.0}};
    for (const Format& f : formats) {
        // libsndfile writes the file's own numbers as given: nothing is scaled on the way.
        const std::string path = folder + "/" + f.name + ".wav";
        SF_INFO info{};
        info.samplerate = 48000;
        info.channels = 1;
        info.format = SF_FORMAT_WAV | f.format;
        SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
        ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
        sf_command(file, SFC_SET_NORM_DOUBLE, nullptr, SF_FALSE);
        std::vector<double> numbers(y.size());
        for (size_t i = 0; i < y.size(); ++i)
            numbers[i] = f.format == SF_FORMAT_FLOAT ? y[i] * f.unit : std::round(y[i] * f.unit);
        ASSERT_EQ(sf_write_double(file, numbers.data(), static_cast<sf_count_t>(numbers.size())),
                  static_cast<sf_count_t>(numbers.size()));
        sf_close(file);
        for (const int bits : {16, 24, 32}) {
            SCOPED_TRACE(std::string(f.name) + " file, card at " + std::to_string(bits) + " bits");
            CSoundCardSetup::Instance().Values().iRecBits = bits;
            prompts.clear();
            open(path);
            for (const MessageBoxRequest& r : prompts.asked())
                ADD_FAILURE() << "asked: " << r.text.str();
            CMeasurement* m = document()->GetCurrentMeasurement();
            ASSERT_EQ(m->GetChannelCount(), 1);
            const std::vector<double> h = samples(*m, 0);
            ASSERT_GT(h.size(), 300u);
            EXPECT_LT(errorDb(h, amplitude, x.size()), -60.0) << "tap at 137: " << h[137] << " of " << 0.5 * amplitude;
        }
    }
    EXPECT_TRUE(script.problems().empty()) << script.problems()[0].str();
}

// Without the box ticked the recording is loaded as it is. Every refusal comes with its message
// before the recording is touched: the file stays loaded as it was read, the settings the deconvolution borrowed are back, and the next file opened with
// deconvolution is deconvolved.
TEST_F(OfflineDeconvolutionTest, ARefusedDeconvolutionSaysWhyAndLeavesTheRecordingAsRead)
{
    ASSERT_TRUE(start());
    ASSERT_NE(document(), nullptr);
    std::filesystem::create_directories(folder);
    choose(2);
    const std::vector<int> x = excitation();
    ASSERT_EQ(x.size(), 16383u);
    const std::vector<double> y = throughSystem(x, averages);
    const std::string good = folder + "/mls.wav";
    writeWav16(good, y, 48000);
    const std::string otherRate = folder + "/mls-44100.wav";
    writeWav16(otherRate, y, 44100);
    const std::string tooShort = folder + "/mls-short.wav";
    writeWav16(tooShort, std::vector<double>(y.begin(), y.begin() + 10000), 48000);

    const CString multi = "To do the deconvolution, first go to 'Measurement->Settings...' and in step 8. select "
                          "'Single' as measurement mode.";
    const CString init = "Error. Could not initialize properly during deconvolution";
    const CString noSignal =
        "Set the signal you want to use for deconvolution. Go to 'Measurement->Settings...', make sure "
        "'Impulse/Frequency Response' is selected. In step nr. 3 set the generator type. (you might have to click "
        "the 'More' button to access step 3.";
    const CString noExcitation = "Could not get Excitation Signal";
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const std::string* file;
        size_t length;                      // samples of the file
        std::vector<CString> messages;      // the texts shown, each as the start of a message
        bool deconvolve = true;             // "Perform deconvolution" ticked
    };
    const std::vector<Case> cases = {
        {"box not ticked", [] {}, &good, y.size(), {}, false},
        {"Multi", [&] { values().general.result = 1; }, &good, y.size(), {multi}},
        {"no averages", [&] { values().mls.averages = "0"; }, &good, y.size(),
         {"The number of averaged sequences cannot be less than 1.", init}},
        {"external source", [&] { values().general.stimulusType = 3; }, &good, y.size(), {noSignal}},
        {"excitation file missing",
         [&] {
             values().general.stimulusType = 4;
             values().general.strMaxRevTime = "0.1";   // a period the recording holds
         },
         &good, y.size(),
         {"Could not open the excitation file: '", noExcitation}},
        {"other sampling frequency", [] {}, &otherRate, y.size(),
         {"The recording was made with the sampling frequency 44100 Hz, the measurement settings use 48000 Hz. To do "
          "the deconvolution, first go to 'Measurement->Settings...' and in step 5. select 44100 Hz."}},
        {"shorter than a period", [] {}, &tooShort, 10000,
         {"The recording holds 10000 samples, less than one period of the excitation (16383 samples)."}},
        {"a run under way", [&] { CMeasSequencer::SetTargetDocument(document()); }, &good, y.size(), {init}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        choose(2);
        c.arrange();
        const MeasSheetValues before = values();
        prompts.clear();
        open(*c.file, c.deconvolve);
        CMeasSequencer::SetTargetDocument(nullptr);
        ASSERT_EQ(prompts.asked().size(), c.messages.size()) << prompts.askedTexts();
        for (size_t i = 0; i < c.messages.size(); ++i)
            EXPECT_EQ(prompts.asked()[i].text.Find(c.messages[i]), 0) << prompts.asked()[i].text.str();
        // The recording as read: all of it, in the file's own units.
        CMeasurement* m = document()->GetCurrentMeasurement();
        ASSERT_EQ(m->GetChannelCount(), 1);
        const std::vector<double> read = samples(*m, 0);
        ASSERT_EQ(read.size(), c.length);
        for (size_t i = 0; i < read.size(); i += 997)
            ASSERT_EQ(read[i], static_cast<double>(std::lround(y[i]))) << i;
        EXPECT_EQ(values().general.result, before.general.result);
        EXPECT_EQ(values().general.externalStimulus, before.general.externalStimulus);
    }
    EXPECT_TRUE(script.problems().empty()) << script.problems()[0].str();

    // The program goes on: the same recording, with the settings it was made with, deconvolves.
    choose(2);
    prompts.clear();
    open(good);
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
    const std::vector<double> h = samples(*document()->GetCurrentMeasurement(), 0);
    ASSERT_GT(h.size(), 300u);
    EXPECT_LT(errorDb(h, 32767.0 * std::pow(10.0, values().levels.mlsLevel / 20.0), x.size()), -60.0);
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
