// "Pl&ot only each" of the advanced layout, set through its menu command on a window showing a
// long recording: a curve of more points than the limit keeps every n-th point, a shorter one (or
// one under a higher limit) keeps all of them.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "LoopbackFixture.h"
#include "app/PlotDialogRunners.h"
#include "charts/CPlot.h"
#include "plotsettings/CAdvancedLayoutSettingsDlg.h"

namespace {
namespace TAVELO_UNITY_ID {

constexpr int kSamples = 100000;
constexpr int kRate = 48000;

// A mono 16-bit PCM WAV file of a slowly decaying tone.
void writeTone(const std::string& path)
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
    out.write("RIFF", 4);
    u32(36 + kSamples * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(kSamples * 2);
    for (int i = 0; i < kSamples; ++i)
        u16(static_cast<uint16_t>(static_cast<int16_t>(
            std::lround(20000.0 * std::exp(-i / 30000.0) * std::sin(2 * 3.14159265358979 * 440.0 * i / kRate)))));
}

class PlotThinningTest : public LoopbackShellTest {
protected:
    void TearDown() override
    {
        LoopbackShellTest::TearDown();
        if (!file.empty())
            std::filesystem::remove(file);
    }
    std::string file;
};

TEST_F(PlotThinningTest, OnlyEachNthPointOfALongCurveIsPlotted)
{
    RegisterPlotDialogRunners();
    ASSERT_TRUE(start());
    file = std::filesystem::temp_directory_path().string() + "/tavelo-thinning-" + std::to_string(::getpid()) + ".wav";
    writeTone(file);
    ASSERT_TRUE(app->OpenDocumentFile(CString(file.c_str())));
    CPlotWindowView* v = view();
    ASSERT_NE(v, nullptr);
    v->PlotTypeSettings().m_nPlotCountChoice = 0;
    v->PlotTypeSettings().SetPlotType(0, 0);
    v->ApplyPlotLayout();

    using D = CAdvancedLayoutSettingsDlg;
    struct Case {
        int thinOut;
        const char* each;
        const char* limit;
        int points;
    } cases[] = {
        {0, "5", "70000", kSamples},
        {1, "5", "70000", kSamples / 5},
        {1, "5", "150000", kSamples},   // not more points than the limit
        {1, "1", "70000", kSamples},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.each) + " " + c.limit + (c.thinOut ? " on" : " off"));
        // Plot > Layout > Advanced...
        script.on(D::IDD)
            .check(D::IDC_THIN_OUT, c.thinOut)
            .set(D::IDC_SEPARATION, c.each)
            .set(D::IDC_SPEED_LIMIT, c.limit)
            .press(IDOK);
        ASSERT_TRUE(frame()->ExecuteCommand(32828));
        ASSERT_TRUE(v->RefreshAllPlots(false));
        CPlot* plot = v->Plots().GetPlot(0);
        const int curve = plot->FindCurveIndex(v->GetActivePlotChannel());
        ASSERT_GE(curve, 0);
        const ChartSeries& s = *plot->Chart().Series(curve);
        EXPECT_EQ(s.Count(), c.points);
        // Kept points stand where their samples are: n-th point at n * step samples.
        ASSERT_GT(s.Count(), 2);
        const double step = 1000.0 * kSamples / c.points / kRate;   // ms
        EXPECT_NEAR(s.XValue(2) - s.XValue(1), step, 1e-9);
    }
    for (const CString& p : script.problems())
        ADD_FAILURE() << p.str();
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
