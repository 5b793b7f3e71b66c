// The measurement task "Calculate parameters" on a real run: the loopback card plays the MLS back
// to input 1 137 samples late through a room's exponential decay, and the run ends with the
// room-acoustics results window of that channel, whose distance is the delay's (137 samples at
// 48 kHz and 343.4 m/s: 0.98 m) and whose reverberation times are the decay's.
#include <gtest/gtest.h>

#include <QTableWidget>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "LoopbackFixture.h"
#include "app/PlotDialogRunners.h"
#include "plot/ShortWindowResponse.h"
#include "rat/ui/CRoomAcResultsDlg.h"
#include "setups/CMeasTasksDlg.h"

namespace {
namespace TAVELO_UNITY_ID {

class CalculateParametersRunTest : public LoopbackShellTest {};

constexpr int kRate = 48000;
constexpr double kT60 = 0.2;   // s: 60 dB of decay, well inside one MLS period of order 14

// A room's response as the card plays it back: the direct sound, then diffuse sound (seeded
// noise) whose energy falls 60 dB in kT60 seconds, so every band has the same decay time.
std::vector<double> decayingRoom()
{
    const double rate = 3.0 * std::log(10.0) / kT60;   // amplitude: exp(-rate t), 20 log10 e * rate dB/s
    const size_t taps = static_cast<size_t>(1.5 * kT60 * kRate);
    std::vector<double> h(taps, 0.0);
    uint64_t x = 12345;
    h[0] = 0.2;
    for (size_t n = 1; n < taps; ++n) {
        x = x * 6364136223846793005ULL + 1442695040888963407ULL;
        const double u = (static_cast<double>(x >> 11) / 9007199254740992.0 * 2.0 - 1.0) * std::sqrt(3.0);
        h[n] = 0.01 * u * std::exp(-rate * static_cast<double>(n) / kRate);
    }
    return h;
}

TEST_F(CalculateParametersRunTest, ARunWithTheTaskOnShowsTheChannelsParameters)
{
    RegisterPlotDialogRunners();
    InstallShortWindowResponseHook();
    ASSERT_TRUE(start());
    chooseMls();
    MeasSheetValues& v = frame()->GetMeasSheet()->Values();
    v.mls.order = "14";   // 0.34 s a period: long enough for the calculation's limits
    v.mls.averages = "1";
    v.channelIndex = 0;   // one channel: input 1 alone, no reference to divide by
    CMeasTasksDlg& tasks = frame()->GetMeasTasksDlg();
    tasks.m_bCalculateParameters = 1;
    CalculationOptions& c = view()->m_settings.calculation;
    c.displayBeforeCalculating = false;
    c.toTextFile = false;
    c.toClipboard = false;
    c.toPrinter = false;
    c.toPopup = true;
    LoopbackConfig card = LoopbackCard::Instance().GetConfig();
    card.channels[0].response = decayingRoom();
    LoopbackCard::Instance().Configure(card);
    const size_t open = CRoomAcResultsDlg::OpenWindows().size();
    ASSERT_TRUE(measure()) << "the run did not end";
    tavelo_test::spinUntil([&] { return CRoomAcResultsDlg::OpenWindows().size() > open; }, 2000);
    tavelo_test::letTimePass(200);
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
    ASSERT_GT(CRoomAcResultsDlg::OpenWindows().size(), open);

    // A window for each channel calculated, every one the same decay.
    struct Table {
        std::string all;
        std::vector<std::string> bands, t30;
        double distance = -1.0;
    };
    std::vector<Table> tables;
    for (size_t w = open; w < CRoomAcResultsDlg::OpenWindows().size(); ++w) {
        QTableWidget* grid = CRoomAcResultsDlg::OpenWindows()[w]->Grid();
        ASSERT_NE(grid, nullptr);
        auto text = [&](int r, int col) { return grid->item(r, col) ? grid->item(r, col)->text().toStdString() : ""; };
        Table t;
        for (int r = 0; r < grid->rowCount(); ++r) {
            std::vector<std::string> row;
            for (int col = 0; col < grid->columnCount(); ++col) {
                row.push_back(text(r, col));
                t.all += text(r, col) + "\t";
            }
            t.all += "\n";
            if (row[0] == "F[Hz]")
                t.bands = row;
            if (row[0] == "T30[s]")
                t.t30 = row;
            if (row[0] == "r[m]" && row.size() > 1)
                t.distance = std::atof(row[1].c_str());
        }
        tables.push_back(t);
    }
    // One window, for the one channel measured, with the reverberation times of every band.
    ASSERT_EQ(tables.size(), 1u);
    const Table& t = tables[0];
    EXPECT_EQ(t.bands.size(), t.t30.size()) << t.all;
    EXPECT_GT(t.bands.size(), 5u) << t.all;
    EXPECT_NEAR(t.distance, 137.0 * 343.4 / kRate, 0.051) << t.all;
    // The card's decay in every band from 250 Hz to 4 kHz: T = 60 dB over the decay rate, within
    // 3 % and the table's last decimal.
    int checked = 0;
    for (size_t b = 1; b < t.bands.size(); ++b) {
        const double f = std::atof(t.bands[b].c_str());
        if (f < 240 || f > 4100)
            continue;
        SCOPED_TRACE(t.bands[b]);
        EXPECT_NEAR(std::atof(t.t30[b].c_str()), kT60, 0.03 * kT60 + 0.005) << t.all;
        ++checked;
    }
    EXPECT_EQ(checked, 5) << t.all;

    // The task off: a run opens no results window.
    tasks.m_bCalculateParameters = 0;
    ASSERT_TRUE(measure()) << "the run did not end";
    tavelo_test::letTimePass(300);
    EXPECT_EQ(CRoomAcResultsDlg::OpenWindows().size(), open + 1);
    while (CRoomAcResultsDlg::OpenWindows().size() > open)
        delete CRoomAcResultsDlg::OpenWindows().back();
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
