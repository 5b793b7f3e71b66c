// "Remove harmonics (problematic for noisefloor)" on the Sweep page, as a user ticks it, measured
// through a card with a known second-order distortion. An exponential sweep from f1 to f2 over T
// seconds puts the k-th harmonic's response T ln k / ln(f2 / f1) seconds before the linear one;
// with the card's y + s y^2 a sine of peak A gains a 2nd harmonic of peak s A^2 / 2, so after the
// division by the sweep's spectrum (whose sweep rate at a frequency equals that of the harmonic
// there) the 2nd harmonic's response has s A / 2 of the linear response's amplitude.
#include <QAbstractButton>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "LoopbackFixture.h"
#include "core/CMeasurement.h"
#include "framework/CComboBox.h"
#include "setups/CMeasSheet.h"
#include "setups/CMeasSweptSine.h"

namespace {
namespace TAVELO_UNITY_ID {

class SweepHarmonicsRunTest : public LoopbackShellTest {
protected:
    static constexpr double kFs = 48000.0;
    static constexpr double kSweepSeconds = 1.0;
    static constexpr double kF1 = 20.0;
    static constexpr double kF2 = 24000.0;   // "Max (Fs/2)"
    static constexpr double kSquare = 1.0;
    static constexpr double kLevelDb = -15.0;   // the sweep's output level

    // Input 1: the left output delayed and halved, then y + y^2.
    SweepHarmonicsRunTest()
        : LoopbackShellTest({{"Delay1", "137"}, {"Gain1", "0.5"}, {"Square1", "1"}, {"Source1", "1"},
                             {"Source2", "2"}, {"Delay2", "0"}, {"RealTime", "0"}})
    {
    }

    // One channel of a 1 s exponential sweep, 20 Hz to Fs/2, at 48 kHz, one period measured,
    // the whole period kept, not resampled; the longest decay expected 0.3 s.
    void chooseSweep()
    {
        MeasSheetValues& v = frame()->GetMeasSheet()->Values();
        v.channelIndex = 0;
        v.general.stimulusType = 0;
        v.general.dontDisplayBeforeMeas = true;
        v.general.strFs = "48000";
        v.general.result = 0;
        v.general.startFreq = kF1;
        v.general.strEndFreq = "Max (Fs/2)";
        v.general.strMaxRevTime = "0.3";
        v.sweep.type = 1;
        v.sweep.sweepLenInSec = kSweepSeconds;
        v.sweep.strAvgNo = "1";
        v.sweep.strPreSends = "1";
        v.sweep.resample = false;
        v.sweep.specifyImpLen = false;
        v.levels.sweepLevel = kLevelDb;
    }

    // Measurement > Settings in the advanced mode, the Sweep page's box set as asked by a click,
    // and the sheet closed with its values.
    void setRemoveHarmonics(bool on)
    {
        CMeasSheet* s = frame()->GetMeasSheet();
        if (!s->IsOpen()) {
            ASSERT_TRUE(frame()->ExecuteCommand(33158));
        }
        ASSERT_TRUE(s->IsOpen());
        s->GetModeCombo()->SetCurSel(3);
        s->SendMessage(WM_COMMAND, MAKEWPARAM(CMeasSheet::IDC_MODE_COMBO, CBN_SELCHANGE), 0);
        ASSERT_TRUE(s->SetActivePage(&s->m_pageSweep));
        CMeasSweptSine* page = &s->m_pageSweep;
        auto button = [page](int id) { return qobject_cast<QAbstractButton*>(page->GetDlgItem(id)->m_hWnd); };
        QAbstractButton* box = button(CMeasSweptSine::IDC_REMOVE_HARMONICS);
        ASSERT_NE(box, nullptr);
        // The box is among the page's further options.
        if (!box->isVisibleTo(page->m_hWnd))
            button(CMeasPage::IDC_MORE)->click();
        ASSERT_TRUE(box->isVisibleTo(page->m_hWnd) && box->isEnabled());
        EXPECT_EQ(box->text().toStdString(), "Remove harmonics (problematic for noisefloor)");
        if ((page->IsDlgButtonChecked(CMeasSweptSine::IDC_REMOVE_HARMONICS) != 0) != on)
            box->click();
        page->GetDlgItem(CMeasSweptSine::IDC_LENGTH)->SetWindowText("1");
        // The whole period is kept, where the harmonics are.
        if (page->IsDlgButtonChecked(CMeasSweptSine::IDC_SPECIFY_IMP) != 0)
            button(CMeasSweptSine::IDC_SPECIFY_IMP)->click();
        auto* close = qobject_cast<QAbstractButton*>(page->GetDlgItem(IDOK)->m_hWnd);
        ASSERT_NE(close, nullptr);
        close->click();
        ASSERT_FALSE(s->IsOpen()) << "the sheet refused its values";
    }

    // The response of one run with the box as given.
    std::vector<double> measureWith(bool removeHarmonics)
    {
        setRemoveHarmonics(removeHarmonics);
        EXPECT_TRUE(measure());
        EXPECT_TRUE(CMeasurementEngine::Instance().abortText.IsEmpty()) << CMeasurementEngine::Instance().abortText.str();
        const CMeasurement* m = document()->GetCurrentMeasurement();
        return m->GetChannelCount() > 0 ? samples(*m, 0) : std::vector<double>();
    }

    // The energy of the samples within 32 of `centre` (a periodic response).
    static double energyAround(const std::vector<double>& h, long centre)
    {
        const long n = static_cast<long>(h.size());
        double e = 0.0;
        for (long i = centre - 32; i <= centre + 32; ++i) {
            const double v = h[static_cast<size_t>(((i % n) + n) % n)];
            e += v * v;
        }
        return e;
    }
};

TEST_F(SweepHarmonicsRunTest, TheHarmonicsBeforeTheLinearResponseGoWithTheBoxTickedAndStayWithout)
{
    ASSERT_TRUE(start());
    ASSERT_NE(document(), nullptr);
    chooseSweep();

    const std::vector<double> kept = measureWith(false);
    ASSERT_EQ(kept.size(), 65536u);
    const long n = static_cast<long>(kept.size());
    const long p = static_cast<long>(peakIndex(kept));
    // Where the 2nd harmonic lies, and how much of the linear response's energy it carries.
    const double advance = kSweepSeconds * std::log(2.0) / std::log(kF2 / kF1) * kFs;   // 4692.6 samples
    const long second = p - std::lround(advance);
    const double A = std::pow(10.0, kLevelDb / 20.0) * 0.5;   // the sweep's peak at the distortion
    const double expectedDb = 20.0 * std::log10(kSquare * A / 2.0);   // -27.0 dB
    const double linear = energyAround(kept, p);
    ASSERT_GT(linear, 0.0);

    // Without the box: the products are there, the largest of them where the 2nd harmonic is,
    // at its level. Everything the sweep reaches before the linear response, up to a little
    // before it, is looked at.
    {
        long at = 0;
        double largest = -1.0;
        for (long back = static_cast<long>(kSweepSeconds * kFs); back > 1000; --back) {
            const double v = std::fabs(kept[static_cast<size_t>(((p - back) % n + n) % n)]);
            if (v > largest) {
                largest = v;
                at = p - back;
            }
        }
        EXPECT_LE(std::labs(at - second), 2) << "the largest product lies " << p - at << " samples before the response";
        EXPECT_NEAR(10.0 * std::log10(energyAround(kept, second) / linear), expectedDb, 1.0);
    }

    // With the box: the same measurement without them; the linear response stays as it was.
    const std::vector<double> removed = measureWith(true);
    ASSERT_EQ(removed.size(), kept.size());
    EXPECT_EQ(static_cast<long>(peakIndex(removed)), p);
    EXPECT_LT(10.0 * std::log10(energyAround(removed, second) / linear), expectedDb - 40.0);
    double difference = 0.0, energy = 0.0;
    for (long i = p - 100; i < p + static_cast<long>(0.3 * kFs); ++i) {
        const size_t k = static_cast<size_t>(((i % n) + n) % n);
        difference += (removed[k] - kept[k]) * (removed[k] - kept[k]);
        energy += kept[k] * kept[k];
    }
    EXPECT_LT(10.0 * std::log10(difference / energy), -60.0);
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
