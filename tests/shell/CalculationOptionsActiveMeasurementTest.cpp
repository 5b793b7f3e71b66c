// Calculate > ISO 3382 with several room responses in one plot window, the window showing one
// that was neither opened nor measured last: the calculation options open on that response and
// OK computes that response, as its reverberation time shows. Three files, each a decay of its
// own (60 dB in 0.3, 0.6 and 1.2 s), are opened into the window; the user then picks the middle
// one in the selection bar. With TAVELO_SCREENSHOT_DIR set the screen is pictured while
// the options are open (calculation_options_active_measurement.png).
#include <QTableWidget>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "LoopbackFixture.h"
#include "app/PlotDialogRunners.h"
#include "core/ui/MeasurementCombo.h"
#include "framework/CComboBox.h"
#include "plot/ShortWindowResponse.h"
#include "rat/ui/CCalculationOptionsDlg.h"
#include "rat/ui/CRoomAcResultsDlg.h"
#include "shell/CImpulseSelectDlgBar.h"

namespace {
namespace TAVELO_UNITY_ID {

namespace fs = std::filesystem;

constexpr unsigned kOpen = 57601;
constexpr unsigned kIso3382 = 33126;
constexpr int kRate = 48000;

// A room's response whose energy falls 60 dB in t60 seconds in every octave band: an impulse,
// then one sine per octave centre (125 Hz to 8 kHz) under the exponential envelope, over a
// seeded noise floor 70 dB below the peak; written as 16-bit mono at 48 kHz, peak 0.9. Its
// T30 is t60 in every band.
void writeDecay(const fs::path& path, double t60, uint64_t seed)
{
    const size_t start = 1000;
    const size_t length = static_cast<size_t>(2.5 * kRate);
    const double decay = std::log(1000.0) / t60;   // the amplitude falls by 1000 in t60
    std::vector<double> x(length, 0.0);
    x[start] = 1.0;
    for (size_t n = start; n < length; ++n) {
        const double t = static_cast<double>(n - start) / kRate;
        double sum = 0.0;
        for (double f : {125.0, 250.0, 500.0, 1000.0, 2000.0, 4000.0, 8000.0})
            sum += std::sin(2.0 * M_PI * f * t);
        x[n] += std::exp(-decay * t) * sum;
    }
    double peak = 0.0;
    for (double v : x)
        peak = std::max(peak, std::fabs(v));
    const double floor = peak * std::pow(10.0, -70.0 / 20.0);
    uint64_t state = seed;
    for (double& v : x) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        const double u = static_cast<double>(state >> 11) / 9007199254740992.0 * 2.0 - 1.0;
        v = (v + floor * std::sqrt(3.0) * u) * 0.9 / peak;
    }

    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) {
        for (int b = 0; b < 4; ++b)
            out.put(static_cast<char>((v >> (8 * b)) & 0xff));
    };
    auto u16 = [&](uint16_t v) {
        out.put(static_cast<char>(v & 0xff));
        out.put(static_cast<char>(v >> 8));
    };
    const uint32_t bytes = static_cast<uint32_t>(x.size() * 2);
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (double v : x)
        u16(static_cast<uint16_t>(static_cast<int16_t>(std::clamp(std::lround(v * 32767.0), -32768L, 32767L))));
}

class CalculationOptionsActiveMeasurementTest : public LoopbackShellTest {
protected:
    void TearDown() override
    {
        while (!CRoomAcResultsDlg::OpenWindows().empty())
            delete CRoomAcResultsDlg::OpenWindows().back();
        LoopbackShellTest::TearDown();
    }
    bool open(const fs::path& path)
    {
        FileDialogAnswer answer;
        answer.result = IDOK;
        answer.paths = {CString(path.c_str())};
        prompts.queueFile(answer);
        return frame()->ExecuteCommand(kOpen);
    }
    static CComboBox* combo(CDialog& d, int id) { return dynamic_cast<CComboBox*>(d.GetDlgItem(id)); }
    static CChannelRef selected(CDialog& d, int id)
    {
        const CComboBox* c = combo(d, id);
        const CChannelRef* ref = c && c->GetCurSel() >= 0 ? GetSelectedMeasurementItem(combo(d, id)) : nullptr;
        return ref ? *ref : CChannelRef();
    }
    static std::string shownText(CDialog& d, int id)
    {
        CComboBox* c = combo(d, id);
        CString text;
        if (c && c->GetCurSel() >= 0)
            c->GetLBText(c->GetCurSel(), text);
        return text.str();
    }
};

TEST_F(CalculationOptionsActiveMeasurementTest, TheOptionsOpenOnTheShownResponseAndOkComputesIt)
{
    const double t60[3] = {0.3, 0.6, 1.2};
    std::vector<fs::path> files;
    for (int i = 0; i < 3; ++i) {
        files.push_back(fs::temp_directory_path() / ("room-" + std::string(1, static_cast<char>('a' + i)) + ".wav"));
        writeDecay(files.back(), t60[i], 11u + static_cast<uint64_t>(i));
    }
    RegisterPlotDialogRunners();
    InstallShortWindowResponseHook();
    ASSERT_TRUE(start({files[0].c_str()}));
    ASSERT_TRUE(open(files[1]));
    ASSERT_TRUE(open(files[2]));
    ASSERT_EQ(document()->GetMeasurements().size(), 3u);
    CMeasurement* const a = document()->GetMeasurements()[0];
    CMeasurement* const b = document()->GetMeasurements()[1];
    CMeasurement* const c = document()->GetMeasurements()[2];
    CPlotWindowView* v = view();
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->GetActivePlotIndex(), 0);
    ASSERT_EQ(v->GetActivePlotChannel(), CChannelRef(c, 0)) << "the window shows the file opened last";
    for (CMeasurement* m : {a, b, c})
        ASSERT_GE(v->Plots().GetPlot(0)->FindCurveIndex(CChannelRef(m, 0)), 0) << "all three are drawn";

    // The user picks the middle one in the selection bar's list of the upper plot (newest
    // first); the window's title names it.
    CImpulseSelectDlgBar& bar = *frame()->GetImpulseSelectBar();
    bar.UpdateCombos();
    auto* primary = static_cast<CComboBox*>(bar.GetDlgItem(CImpulseSelectDlgBar::IDC_PRIMARY));
    ASSERT_EQ(primary->GetCount(), 3);
    ASSERT_EQ(*reinterpret_cast<CChannelRef*>(primary->GetItemData(1)), CChannelRef(b, 0));
    primary->SetCurSel(1);
    bar.SendMessage(WM_COMMAND, MAKEWPARAM(CImpulseSelectDlgBar::IDC_PRIMARY, CBN_SELCHANGE), 0);
    ASSERT_EQ(v->GetActivePlotChannel(), CChannelRef(b, 0)) << "the window now shows the middle file";
    const std::string title = frame()->MDIGetActive()->GetWindowText().str();
    EXPECT_NE(title.find("room-b"), std::string::npos) << title;

    // Calculate > ISO 3382: the options open on what the window shows, and OK computes it.
    using Options = CCalculationOptionsDlg;
    CalculationOptions& options = v->m_settings.calculation;
    options.displayBeforeCalculating = true;
    options.microphoneType = 0;
    options.toPopup = true;
    options.toTextFile = options.toClipboard = options.toPrinter = false;
    script.on(Options::IDD)
        .inspect([&](CDialog& d) {
            CString label;
            d.GetDlgItemText(Options::IDC_PRIMARY_LABEL, label);
            EXPECT_EQ(label, "Omni mic:");
            EXPECT_EQ(combo(d, Options::IDC_PRIMARY)->GetCount(), 3);
            EXPECT_EQ(selected(d, Options::IDC_PRIMARY), CChannelRef(b, 0))
                << "shown: \"" << shownText(d, Options::IDC_PRIMARY) << "\"";
            EXPECT_EQ(shownText(d, Options::IDC_PRIMARY), b->GetChannelTitle(0).str());
            grabScreen("calculation_options_active_measurement.png");
        })
        .press(IDOK);
    const size_t before = CRoomAcResultsDlg::OpenWindows().size();
    ASSERT_TRUE(frame()->ExecuteCommand(kIso3382));
    EXPECT_EQ(script.opened(Options::IDD), 1);
    for (const CString& p : script.problems())
        ADD_FAILURE() << p.str();
    tavelo_test::spinUntil([&] { return CRoomAcResultsDlg::OpenWindows().size() > before; }, 20000);
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
    ASSERT_EQ(CRoomAcResultsDlg::OpenWindows().size(), before + 1);
    CRoomAcResultsDlg* results = CRoomAcResultsDlg::OpenWindows().back();
    const std::string caption = results->GetWindowText().str();
    EXPECT_NE(caption.find("room-b"), std::string::npos) << caption;
    EXPECT_EQ(caption.find("room-c"), std::string::npos) << caption;
    EXPECT_EQ(caption.find("room-a"), std::string::npos) << caption;

    // The middle file's decay in every band from 250 Hz to 4 kHz (and not the others').
    QTableWidget* grid = results->Grid();
    ASSERT_NE(grid, nullptr);
    auto cell = [&](int r, int col) { return grid->item(r, col) ? grid->item(r, col)->text().toStdString() : ""; };
    std::vector<std::string> bands, t30;
    std::string all;
    for (int r = 0; r < grid->rowCount(); ++r) {
        std::vector<std::string> row;
        for (int col = 0; col < grid->columnCount(); ++col) {
            row.push_back(cell(r, col));
            all += cell(r, col) + "\t";
        }
        all += "\n";
        if (!row.empty() && row[0] == "F[Hz]")
            bands = row;
        if (!row.empty() && row[0] == "T30[s]")
            t30 = row;
    }
    ASSERT_EQ(bands.size(), t30.size()) << all;
    int checked = 0;
    for (size_t k = 1; k < bands.size(); ++k) {
        const double f = std::atof(bands[k].c_str());
        if (f < 240 || f > 4100)
            continue;
        SCOPED_TRACE(bands[k]);
        EXPECT_NEAR(std::atof(t30[k].c_str()), t60[1], 0.03 * t60[1] + 0.005) << all;
        ++checked;
    }
    EXPECT_EQ(checked, 5) << all;
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
