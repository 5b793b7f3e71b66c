// File > Convert Measurement(s)... with "&Normalize if saving as .wav-file": the box is the main
// frame's option (the one of the saving defaults), and a WAV written with it on reaches full scale;
// so does the processed copy of a two-channel run that the saving defaults put in two files.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "LoopbackFixture.h"
#include "core/CSavingDefaults.h"
#include "core/ui/CMeasurementConversion.h"

namespace {

void put16(std::string& s, uint16_t v) { s.append({static_cast<char>(v & 0xff), static_cast<char>(v >> 8)}); }
void put32(std::string& s, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// A 16-bit mono PCM WAV file of these samples at 48 kHz.
void writeWav16(const std::string& path, const std::vector<int16_t>& x)
{
    std::string s = "RIFF";
    put32(s, static_cast<uint32_t>(36 + 2 * x.size()));
    s += "WAVEfmt ";
    put32(s, 16);
    put16(s, 1);
    put16(s, 1);
    put32(s, 48000);
    put32(s, 96000);
    put16(s, 2);
    put16(s, 16);
    s += "data";
    put32(s, static_cast<uint32_t>(2 * x.size()));
    for (int16_t v : x)
        put16(s, static_cast<uint16_t>(v));
    std::ofstream(path, std::ios::binary) << s;
}

// The largest magnitude among the 16-bit samples of a WAV file's data chunk; -1 without one.
int peak16(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(in)), {});
    for (size_t at = 12; at + 8 <= b.size();) {
        uint32_t size = 0;
        std::memcpy(&size, b.data() + at + 4, 4);
        if (b.compare(at, 4, "data") == 0) {
            int peak = 0;
            for (size_t i = at + 8; i + 1 < std::min(b.size(), at + 8 + size); i += 2) {
                int16_t v = 0;
                std::memcpy(&v, b.data() + i, 2);
                peak = std::max(peak, std::abs(static_cast<int>(v)));
            }
            return peak;
        }
        at += 8 + size + (size & 1);
    }
    return -1;
}

}  // namespace

TEST_F(ShellTest, TheNormaliseBoxIsTheFramesOptionAndAConvertedWavReachesFullScale)
{
    realDocument = true;
    ASSERT_TRUE(start());
    CSavingDefaults* defaults = frame()->GetSavingDefaults();
    ASSERT_NE(defaults, nullptr);
    defaults->normaliseWav = false;
    const std::filesystem::path dir = std::filesystem::path(AppFolders::dataDir()) / "normalise";
    std::filesystem::create_directories(dir / "out");
    // A quarter of full scale: 8192 of 32768.
    std::vector<int16_t> x(4800, 0);
    x[100] = 8192;
    x[200] = -4096;
    const std::string source = (dir / "quiet.wav").string();
    writeWav16(source, x);

    prompts.queueFile({IDOK, {source.c_str()}, 1});
    prompts.queueFile({IDCANCEL, {}, 1});   // the dialog comes back after the batch
    bool shownOff = false;
    script.on(CMeasurementConversion::IDD)
        .inspect([&](CDialog& d) {
            shownOff = static_cast<CButton*>(d.GetDlgItem(CMeasurementConversion::IDC_NORMALISE))->GetCheck() == 0;
        })
        .select(CMeasurementConversion::IDC_TARGET_TYPE, 2)
        .set(CMeasurementConversion::IDC_TARGET_PATH, (dir / "out").string().c_str())
        .check(CMeasurementConversion::IDC_NORMALISE, 1);
    frame()->UpdateAllCommandUI();
    ASSERT_TRUE(frame()->ExecuteCommand(32782));
    for (const auto& p : script.problems())
        ADD_FAILURE() << p.str();

    EXPECT_TRUE(shownOff) << "the box shows the frame's option";
    EXPECT_TRUE(defaults->normaliseWav) << "the box sets the frame's option";
    std::string written;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "out"))
        if (entry.path().extension() == ".wav")
            written = entry.path().string();
    ASSERT_FALSE(written.empty()) << "nothing converted";
    EXPECT_EQ(peak16(written), 32767);
}

// Saving defaults "If 2 ch. meas. use separate filenames", "Save copy including time data
// processing" and "Normalize if .wav-file", WAV files (not one for all channels): a two-channel run (its responses peak at
// half and at full scale) is saved as two files, each channel's copy peaking at full scale; the
// measurement itself stays unsaved, as a copy leaves it.
TEST_F(LoopbackShellTest, AProcessedCopyOfATwoChannelRunIsNormalisedInTwoFiles)
{
    ASSERT_TRUE(start());
    chooseMls();
    CSavingDefaults* defaults = frame()->GetSavingDefaults();
    ASSERT_NE(defaults, nullptr);
    defaults->fileType = 2;
    defaults->twoChannelsSeparately = true;
    defaults->multiChannelWavInOneFile = false;
    defaults->saveProcessedCopy = true;
    defaults->normaliseWav = true;
    ASSERT_TRUE(measure()) << CMeasurementEngine::Instance().abortText.str();
    CMeasurement* m = document()->GetCurrentMeasurement();
    ASSERT_EQ(m->GetChannelCount(), 2);
    EXPECT_EQ(m->GetChannelMode(), 2);

    const std::filesystem::path dir = std::filesystem::path(AppFolders::dataDir()) / "copies";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(document()->SaveActiveMeasurementTo((dir / "pair.wav").string().c_str()));
    const std::string first = m->GetFile(0).GetPath().str();
    const std::string second = m->GetFile(1).GetPath().str();
    EXPECT_NE(first, second);
    for (const std::string& path : {first, second}) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(std::filesystem::exists(path));
        EXPECT_EQ(std::filesystem::path(path).extension(), ".wav");
        EXPECT_EQ(peak16(path), 32767);
    }
    EXPECT_FALSE(m->IsSaved());
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
}
