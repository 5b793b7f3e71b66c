// The Scope page's trigger and pre-send as a user sets them in the measurement settings sheet:
// where the recorded block starts (input-only recording with a trigger) and where the played
// signal lands in it (the generator on, the pre-send skipped), through the virtual card.
#include <QAbstractButton>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "LoopbackFixture.h"
#include "core/CChannelInfo.h"
#include "core/CMeasFileIO.h"
#include "core/CMeasurement.h"
#include "core/ui/CTaveloDoc.h"
#include "engine/CMeasurementEngine.h"
#include "framework/CComboBox.h"
#include "platform/AppFolders.h"
#include "platform/LoopbackCard.h"
#include "setups/CMeasSheet.h"
#include "setups/CMeasSinusoid.h"
#include "view/CTaveloView.h"

namespace {
namespace TAVELO_UNITY_ID {

namespace fs = std::filesystem;

constexpr double kPi = 3.14159265358979323846;

class ScopeTriggerRunTest : public LoopbackShellTest {
protected:
    static constexpr int kTonePeriod = 960;   // samples of 50 Hz at 48 kHz

    // Input 1 hears, besides the left output, a 50 Hz calibrator tone of -20 dBFS peak held to
    // the microphone.
    static void holdToneToInputOne()
    {
        ProfileStore::instance().WriteProfileString("VirtualSoundCard", "SineFrequency1", "50");
        ProfileStore::instance().WriteProfileString("VirtualSoundCard", "SineLevel1", "-20");
    }

    static bool click(CWnd* page, int id)
    {
        CWnd* w = page->GetDlgItem(id);
        auto* button = w ? qobject_cast<QAbstractButton*>(w->m_hWnd) : nullptr;
        if (!button || !button->isVisibleTo(page->m_hWnd) || !button->isEnabled())
            return false;
        button->click();
        return true;
    }
    static void choose(CWnd* page, int id, int index)
    {
        static_cast<CComboBox*>(page->GetDlgItem(id))->SetCurSel(index);
        page->SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), 0);
    }
    static void type(CWnd* page, int id, const char* text, int notification)
    {
        page->GetDlgItem(id)->SetWindowText(text);
        page->SendMessage(WM_COMMAND, MAKEWPARAM(id, notification), 0);
    }
    static bool checked(CWnd* page, int id) { return page->IsDlgButtonChecked(id) != 0; }

    // Measurement > Settings, "Scope Mode/Data Acquisition", the Scope page at 48 kHz with the
    // block given, not shown again before a run. The sheet stays open on the page.
    CMeasSinusoid* openScopePage(const char* blockMs)
    {
        CMeasSheet* s = frame()->GetMeasSheet();
        if (!s->IsOpen()) {
            EXPECT_TRUE(frame()->ExecuteCommand(33158));
        }
        EXPECT_TRUE(s->IsOpen());
        s->GetModeCombo()->SetCurSel(1);
        s->SendMessage(WM_COMMAND, MAKEWPARAM(CMeasSheet::IDC_MODE_COMBO, CBN_SELCHANGE), 0);
        EXPECT_TRUE(s->SetActivePage(&s->m_pageScope));
        CMeasSinusoid* page = &s->m_pageScope;
        choose(page, CMeasSinusoid::IDC_MODE, 0);   // Single
        type(page, CMeasSinusoid::IDC_FS, "48000", CBN_EDITCHANGE);
        type(page, CMeasSinusoid::IDC_BLOCK, blockMs, CBN_EDITCHANGE);
        if (!checked(page, CMeasPage::IDC_DONT_OPEN)) {
            EXPECT_TRUE(click(page, CMeasPage::IDC_DONT_OPEN));
        }
        return page;
    }
    // The page's Close button: the sheet takes the page's values and goes.
    void closeSheet(CMeasSinusoid* page)
    {
        EXPECT_TRUE(click(page, IDOK));
        EXPECT_FALSE(frame()->GetMeasSheet()->IsOpen()) << "the sheet refused its values";
    }

    // Where in the tone's period the block begins: the phase of the best-fitting 50 Hz sine, as
    // a sample index within the period (0 at the upward zero crossing).
    static double tonePhaseSamples(const std::vector<double>& x)
    {
        const double w = 2.0 * kPi / kTonePeriod;
        double cc = 0, cs = 0, ss = 0, xc = 0, xs = 0;
        for (size_t i = 0; i < x.size(); ++i) {
            const double c = std::cos(w * static_cast<double>(i));
            const double s = std::sin(w * static_cast<double>(i));
            cc += c * c, cs += c * s, ss += s * s, xc += x[i] * c, xs += x[i] * s;
        }
        // x = a cos + b sin = A sin(w (i + n0)): a = A sin(w n0), b = A cos(w n0).
        const double det = cc * ss - cs * cs;
        const double a = (xc * ss - xs * cs) / det;
        const double b = (xs * cc - xc * cs) / det;
        double n0 = std::atan2(a, b) / w;
        if (n0 < 0)
            n0 += kTonePeriod;
        return n0;
    }
};

// Input-only recording of a "Transient" input with "&Trigger, level [dBFS]:" on. The input is a
// tone A sin(2 pi 50 t) with A = -20 dBFS from the card's first frame, so the trigger at level T
// fires at the first sample n with |sin(2 pi n / 960)| > 10^((T + 20) / 20): -30 dB at n = 50
// (asin(0.3162) = 49.16 samples), -24 dB at n = 105 (104.32). The block begins the pre-trigger
// time before that, but not before the first recorded sample after the pre-record time; the
// pre-record time (310 ms, 14,880 samples, 15.5 periods) is skipped before the trigger is looked
// for, so the next crossing is that of the downward half-wave: 14,880 + 50. A level above the
// tone's peak records nothing.
TEST_F(ScopeTriggerRunTest, TheTriggerLevelAndTheSkippedTimesDecideWhereTheRecordedBlockBegins)
{
    holdToneToInputOne();
    ASSERT_TRUE(start());
    struct Case {
        const char* name;
        const char* level;
        const char* preTriggerMs;
        const char* preRecordMs;
        long long start;   // the input sample the block begins at
    };
    const Case cases[] = {
        {"-30 dB", "-30", "0", "0", 50},
        {"-24 dB", "-24", "0", "0", 105},
        {"-30 dB, 10 ms before it: the recording's start", "-30", "10", "0", 0},
        {"-30 dB after 310 ms", "-30", "0", "310", 14880 + 50},
        {"-24 dB, 10 ms before it, after 310 ms: the skipped time's end", "-24", "10", "310", 14880},
        {"a level that is no number: -30 dB", "abc", "0", "0", 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMeasSinusoid* page = openScopePage("42.67");   // 2048 samples
        if (checked(page, CMeasSinusoid::IDC_GENERATOR_ON)) {
            ASSERT_TRUE(click(page, CMeasSinusoid::IDC_GENERATOR_ON));
        }
        choose(page, CMeasSinusoid::IDC_INPUT_TYPE, 1);   // Transient
        if (!checked(page, CMeasSinusoid::IDC_TRIGGER)) {
            ASSERT_TRUE(click(page, CMeasSinusoid::IDC_TRIGGER));
        }
        type(page, CMeasSinusoid::IDC_TRIGGER_LEVEL, c.level, EN_CHANGE);
        type(page, CMeasSinusoid::IDC_TRIGGER_MS, c.preTriggerMs, EN_CHANGE);
        type(page, CMeasSinusoid::IDC_PRESEND, c.preRecordMs, EN_CHANGE);
        closeSheet(page);
        ASSERT_TRUE(measure()) << "the run did not end";
        ASSERT_TRUE(CMeasurementEngine::Instance().abortText.IsEmpty()) << CMeasurementEngine::Instance().abortText.str();
        EXPECT_EQ(LoopbackCard::Instance().LastClock().firstRecorded, 0) << "the tone's phase is not known";
        const CMeasurement* m = document()->GetCurrentMeasurement();
        ASSERT_GE(m->GetChannelCount(), 1);
        const std::vector<double> x = samples(*m, 0);
        ASSERT_EQ(x.size(), 2048u);
        // The block is the tone from its start on: its phase says where that is.
        const double want = static_cast<double>(c.start % kTonePeriod);
        double off = std::fabs(tonePhaseSamples(x) - want);
        off = std::min(off, kTonePeriod - off);
        EXPECT_LT(off, 0.05) << "begins at phase " << tonePhaseSamples(x) << " of the period, not " << want;
    }
    grabScreen("scope-trigger-after-pre-record.png");

    // Above the tone's -20 dBFS peak nothing triggers: the run records nothing until stopped.
    CMeasSinusoid* page = openScopePage("42.67");
    type(page, CMeasSinusoid::IDC_TRIGGER_LEVEL, "-10", EN_CHANGE);
    closeSheet(page);
    CTaveloDoc* doc = document();
    ASSERT_TRUE(frame()->TranslateAccelerator("F2"));
    ASSERT_TRUE(tavelo_test::spinUntil([&] { return frame()->GetRunWindow()->IsRunActive(); }, 30000));
    // A second of input and more, and still nothing recorded.
    EXPECT_FALSE(tavelo_test::spinUntil([&] { return doc->GetCurrentMeasurement()->GetChannelCount() > 0; }, 1500));
    EXPECT_TRUE(frame()->GetRunWindow()->IsRunActive());
    EXPECT_GT(LoopbackCard::Instance().LastClock().frames, 48000) << "the card has not run long enough to tell";
    frame()->TranslateAccelerator("Esc");
    EXPECT_TRUE(tavelo_test::spinUntil([&] { return !frame()->GetRunWindow()->IsRunActive(); }, 30000));
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
}

// "&Generator on" playing "FileLoop...": a file of one period (4096 samples) with a single
// impulse at sample 1000, looped on the left output; input 1 hears it 137 samples later. The
// block recorded after a pre-send time of P ms begins at input sample P x 48, so the impulse
// shows at (1000 + 137 - P x 48) mod 4096: 1137 without pre-send, 3121 after 300 ms (14,400
// samples).
TEST_F(ScopeTriggerRunTest, ThePreSendTimeIsSkippedBeforeTheRecordedBlock)
{
    ASSERT_TRUE(start());
    const fs::path file = fs::path(AppFolders::dataDir()) / "impulse-at-1000.tvx";
    {
        CChannelInfo record;
        record.length = 4096;
        record.samplingFrequency = 48000.0f;
        std::vector<float> x(4096, 0.0f);
        x[1000] = 1.0f;
        ASSERT_TRUE(CMeasFileIO::Instance().WriteFile(file.string().c_str(), x.data(), &record, 1, 0, 0, false));
    }
    struct Case {
        const char* preSendMs;
        size_t peak;
    };
    for (const Case& c : {Case{"0", 1137}, Case{"300", 3121}}) {
        SCOPED_TRACE(std::string("pre-send ") + c.preSendMs + " ms");
        CMeasSinusoid* page = openScopePage("85.33");   // 4096 samples
        if (!checked(page, CMeasSinusoid::IDC_GENERATOR_ON)) {
            ASSERT_TRUE(click(page, CMeasSinusoid::IDC_GENERATOR_ON));
        }
        FileDialogAnswer answer;
        answer.result = IDOK;
        answer.paths = {CString(file.string().c_str())};
        prompts.queueFile(answer);
        choose(page, CMeasSinusoid::IDC_SIGNAL, 3);   // FileLoop...
        choose(page, CMeasSinusoid::IDC_OUTPUT, 1);   // Left channel
        type(page, CMeasSinusoid::IDC_PRESEND, c.preSendMs, EN_CHANGE);
        closeSheet(page);
        ASSERT_TRUE(measure()) << "the run did not end";
        ASSERT_TRUE(CMeasurementEngine::Instance().abortText.IsEmpty()) << CMeasurementEngine::Instance().abortText.str();
        const CMeasurement* m = document()->GetCurrentMeasurement();
        ASSERT_GE(m->GetChannelCount(), 1);
        const std::vector<double> x = samples(*m, 0);
        ASSERT_EQ(x.size(), 4096u);
        EXPECT_EQ(peakIndex(x), c.peak);
        // One impulse a period: everything else is silence.
        std::vector<double> rest = x;
        rest[peakIndex(x)] = 0.0;
        EXPECT_LT(std::fabs(rest[peakIndex(rest)]), 1e-3 * std::fabs(x[peakIndex(x)]));
    }
    grabScreen("scope-file-loop-after-pre-send.png");
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
}

// An input-only recording is stored as the Scope page's input type says: "Transient" sets the
// record's flag, so that in the "Automatic" scope mode the recording is shown at an energy level
// (an impact, whose energy is what it has), "Stationary" at a power level. Either way the
// recording reaches the plots without a word, also when the input was silent: the measurement
// was made, and no box says that none can be found.
TEST_F(ScopeTriggerRunTest, TheInputTypeDecidesWhetherARecordingIsShownAtAnEnergyOrAPowerLevel)
{
    holdToneToInputOne();
    ASSERT_TRUE(start());
    auto* plotView = dynamic_cast<CTaveloView*>(view());
    ASSERT_NE(plotView, nullptr);
    plotView->Settings().freqDomain.scope.scopeMode = 2;   // "Automatic"
    struct Case {
        const char* name;
        int inputType;
        bool silent;     // the calibrator taken away: the input records zeros
        bool flag;
        int levelType;   // 1 power, 2 energy
    };
    const Case cases[] = {
        {"Stationary", 0, false, false, 1},
        {"Transient", 1, false, true, 2},
        {"Stationary, silent", 0, true, false, 1},
        {"Transient, silent", 1, true, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.silent) {
            LoopbackConfig card = LoopbackCard::Instance().GetConfig();
            card.channels[0].sineFrequency = 0.0;
            LoopbackCard::Instance().Configure(card);
        }
        CMeasSinusoid* page = openScopePage("42.67");
        if (checked(page, CMeasSinusoid::IDC_GENERATOR_ON)) {
            ASSERT_TRUE(click(page, CMeasSinusoid::IDC_GENERATOR_ON));
        }
        choose(page, CMeasSinusoid::IDC_INPUT_TYPE, c.inputType);
        if (c.inputType == 1 && checked(page, CMeasSinusoid::IDC_TRIGGER)) {
            ASSERT_TRUE(click(page, CMeasSinusoid::IDC_TRIGGER));
        }
        closeSheet(page);
        prompts.clear();
        ASSERT_TRUE(measure()) << "the run did not end";
        ASSERT_TRUE(CMeasurementEngine::Instance().abortText.IsEmpty()) << CMeasurementEngine::Instance().abortText.str();
        CMeasurement* m = document()->GetCurrentMeasurement();
        ASSERT_GE(m->GetChannelCount(), 1);
        CChannelInfo& record = m->GetChannelInfo(0);
        EXPECT_EQ(record.GetMeasurementMode().str(), "External");
        EXPECT_FALSE(record.impulseResponse);
        EXPECT_EQ(record.externalLevelFlag, c.flag);
        EXPECT_EQ(record.GetLevelType(plotView->Settings().freqDomain.scope), c.levelType);
        EXPECT_EQ(m->HoldsOnlyZeros(0), c.silent);
        for (const MessageBoxRequest& r : prompts.asked())
            ADD_FAILURE() << "asked: " << r.text.str();
    }
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
