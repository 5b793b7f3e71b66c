// The Calculate commands of a plot window with a fake room-acoustics driver: which parameter set,
// microphone type and bandwidth reach the calculation, which warnings the user reads, what a
// cancelled options dialog leaves behind, and where the results go.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>
#include <unistd.h>

#include "framework/CCmdUI.h"
#include "platform/PromptService.h"
#include "view/CTaveloView.h"
#include "view/PlotDialogRegistry.h"
#include "NeutralPlotViewHost.h"
#include "view/PlotViewHost.h"

namespace {

using R = PlotDialogRegistry;

// Speech command warning. It appears when the command finds a bandwidth other than 0 and runs with
// 0: the case with bandwidth 1 reads this text and runs with bandwidth 0, while the case with
// bandwidth 0 reads nothing.
const char* const W1 =
    "Warning. The bandwidth will be set to octave band according to the standard. You can change this from the "
    "Calculation Options dialog box (open from Calculate->Calculation Options...).";
// ISO 3382 command warning. It is read whenever the bandwidth is not 0, and the bandwidth stays 0
// even when the dialog is cancelled (2 becomes 0 after IDCANCEL).
const char* const W2 =
    "Warning. The bandwidth will be set to octave band (which is according to ISO 3382). You can change this from "
    "the Calculation Options dialog box (open from Calculate->Calculation Options...).";
// Spaciousness warning for microphone type 0. The command switches to type 2 and turns
// displayBeforeCalculating on, so the dialog follows even if it was off.
const char* const S1 =
    "It is not possible to calculate spaciousness using the selected microphone type. Select another microphone "
    "type in the Calculation Options dialog that will be displayed next.\n As default, the mic type "
    "'Omni-directional and fig-8' is selected";
// Spaciousness warning for bandwidth 3. Unlike the other warnings, the bandwidth is left at 3 for
// the run and afterwards; only the message and the forced dialog follow.
const char* const S2 =
    "It is not possible to calculate spaciousness in 1/3 octave bands. Select another octave band selection in "
    "the Calculation Options dialog that will be displayed next.";

// One driver call as the fake saw it. The options are copied at call time, so later changes by the
// command do not alter the record.
struct DriverRun {
    // True for the second call, which only a microphone type of 1 produces.
    bool secondary;
    int parameterSet;
    int microphoneType;
    int bandwidth;
};

// A driver that notes each run with the options it found and fills a result; the results window
// and the text writer only count.
class FakeRoomAcHost : public NeutralPlotViewHost {
public:
    // Installing makes this fake the host the view talks to; the destructor puts the shared host
    // back, so each fake must be scoped to a single case.
    FakeRoomAcHost() { Install(this); }
    ~FakeRoomAcHost() override { Install(&Shared()); }

    // Records the options as they stand when the calculation starts, so the tests see what the
    // command set rather than what it restored afterwards. The return value drives whether results
    // are shown or written.
    bool ComputeRoomAcParameters(CTaveloView& view, bool secondary, RoomAcResults& results) override
    {
        const CalculationOptions& c = view.m_settings.calculation;
        runs.push_back({secondary, c.parameterSet, c.microphoneType, c.bandwidth});
        results.fs = 48000.0;
        // The view decides about writing from this name; an empty name means nothing is written
        // even with text output on.
        results.fileName = textFile;
        return succeed;
    }
    // Only counts displays; the stored sample rate is not checked.
    void ShowRoomAcResults(CTaveloView&, const RoomAcResults& results) override { shown.push_back(results.fs); }
    bool WriteRoomAcResultsText(const RoomAcResults&, const CString& path) override
    {
        written.push_back(path);
        return true;
    }
    // Collects every status message in order; the routing test expects exactly a start and a
    // finish message.
    void SetStatusText(const CString& text) override { status.push_back(text); }

    std::vector<DriverRun> runs;
    std::vector<double> shown;
    std::vector<CString> written;
    std::vector<CString> status;
    CString textFile;
    bool succeed = true;
};

// The calculation options dialog: answers as told and notes the options it was shown with and the
// measurement bar's same-measurement flag at that moment.
class OptionsDialog {
public:
    // Registers the dialog under the calculation options template. The lambda captures this, so
    // the object must outlive any command it may answer; while registered, the calculate commands
    // are enabled.
    explicit OptionsDialog(int answer) : answer(answer)
    {
        R::Register(R::kCalculationOptions, [this](CTaveloView& view, int) {
            shownWithMicrophone.push_back(view.m_settings.calculation.microphoneType);
            // The tests expect this to read false: the view clears the measurement bar's flag
            // before opening the dialog.
            sameMeasurementWhileShown.push_back(PlotViewHost::Current().SameMeasurementInBothPlots());
            return this->answer;
        });
    }
    // Unregisters, which disables the calculate commands again for later cases and tests.
    ~OptionsDialog() { R::Register(R::kCalculationOptions, nullptr); }

    int answer;
    std::vector<int> shownWithMicrophone;
    std::vector<bool> sameMeasurementWhileShown;
};

// Texts of all message boxes asked, in asking order, so a case can compare the exact sequence.
std::vector<std::string> messages(const QueuedPrompts& prompts)
{
    std::vector<std::string> out;
    for (const MessageBoxRequest& r : prompts.asked())
        out.push_back(r.text.str());
    return out;
}

}  // namespace

// Each case runs one command with a given microphone, bandwidth and display flag. It checks the
// warnings, the options the driver saw, and the options left afterwards.
TEST(CalculateCommands, EachCommandAdjustsTheOptionsItNeedsAndRestoresTheMicrophoneOnCancel)
{
    struct Case {
        const char* name;
        void (CTaveloView::*command)();
        int microphone, bandwidth;
        bool displayBefore;
        int answer;
        std::vector<std::string> expectedMessages;
        // -1: the driver must not run.
        int expectedSet, microphoneAtRun, bandwidthAtRun;
        int microphoneAfter, bandwidthAfter;
        bool displayAfter;
    };
    // Cancelling restores the microphone type but keeps a changed bandwidth, as in the ISO 3382
    // cancel case. With the display flag off, the "stage" case never asks the dialog, so its
    // IDCANCEL has no effect and its type 0 remains.
    const Case cases[] = {
        {"speech, closely spaced pair, low-mid-high", &CTaveloView::OnCalculateSpeech, 3, 1, true, IDOK, {W1}, 1, 0,
         0, 0, 0, true},
        {"speech cancelled", &CTaveloView::OnCalculateSpeech, 3, 0, true, IDCANCEL, {}, -1, 0, 0, 3, 0, true},
        {"speech keeps a dual omni pair", &CTaveloView::OnCalculateSpeech, 1, 0, true, IDOK, {}, 1, 1, 0, 1, 0, true},
        {"spaciousness, single omni, third octaves", &CTaveloView::OnCalculateSpaciousness, 0, 3, false, IDOK,
         {S1, S2}, 6, 2, 3, 2, 3, true},
        {"spaciousness cancelled", &CTaveloView::OnCalculateSpaciousness, 0, 0, false, IDCANCEL, {S1}, -1, 0, 0, 0,
         0, true},
        {"spaciousness with a fig-8 pair asks nothing", &CTaveloView::OnCalculateSpaciousness, 2, 1, false, IDOK, {},
         6, 2, 1, 2, 1, false},
        {"reverb times, binaural", &CTaveloView::OnCalculateReverbTimesRT60, 4, 3, true, IDOK, {}, 2, 0, 3, 0, 3,
         true},
        {"ISO 3382 in third octaves", &CTaveloView::OnCalculateISO3382, 4, 3, true, IDOK, {W2}, 3, 4, 0, 4, 0, true},
        {"ISO 3382 cancelled keeps octaves", &CTaveloView::OnCalculateISO3382, 2, 2, true, IDCANCEL, {W2}, -1, 0, 0,
         2, 0, true},
        {"strength, fig-8", &CTaveloView::OnCalculateStrength, 2, 1, true, IDOK, {}, 5, 0, 1, 0, 1, true},
        {"stage cancelled", &CTaveloView::OnCalculateStage, 3, 0, true, IDCANCEL, {}, -1, 0, 0, 3, 0, true},
        {"stage", &CTaveloView::OnCalculateStage, 3, 0, false, IDCANCEL, {}, 4, 0, 0, 0, 0, false},
        {"user defined changes nothing", &CTaveloView::OnCalculateUserDefined, 4, 3, true, IDOK, {}, 0, 4, 3, 4, 3,
         true},
    };
    // Host, dialog, prompts and view are all new per case. Destruction in reverse order
    // unregisters the dialog and reinstalls the shared host before the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeRoomAcHost host;
        OptionsDialog dialog(c.answer);
        QueuedPrompts prompts;
        CTaveloView view;
        CalculationOptions& o = view.m_settings.calculation;
        o.microphoneType = c.microphone;
        o.bandwidth = c.bandwidth;
        o.displayBeforeCalculating = c.displayBefore;
        (view.*c.command)();

        EXPECT_EQ(messages(prompts), c.expectedMessages);
        if (c.expectedSet < 0) {
            EXPECT_TRUE(host.runs.empty());
        } else {
            // Only the first call is checked in detail; the second must exist exactly when a dual
            // omni pair reached the driver.
            ASSERT_EQ(host.runs.size(), c.microphoneAtRun == 1 ? 2u : 1u);
            EXPECT_FALSE(host.runs[0].secondary);
            EXPECT_EQ(host.runs[0].parameterSet, c.expectedSet);
            EXPECT_EQ(host.runs[0].microphoneType, c.microphoneAtRun);
            EXPECT_EQ(host.runs[0].bandwidth, c.bandwidthAtRun);
        }
        EXPECT_EQ(o.microphoneType, c.microphoneAfter);
        EXPECT_EQ(o.bandwidth, c.bandwidthAfter);
        EXPECT_EQ(o.displayBeforeCalculating, c.displayAfter);
        // The dialog shows the microphone type the command chose (spaciousness: the fig-8 pair).
        if (o.displayBeforeCalculating && !dialog.shownWithMicrophone.empty() && c.command == &CTaveloView::OnCalculateSpaciousness) {
            EXPECT_EQ(dialog.shownWithMicrophone[0], 2);
        }
        // Every command makes its set the last choice, cancelled or not.
        const int sets[] = {1, 1, 1, 6, 6, 6, 2, 3, 3, 5, 4, 4, 0};
        EXPECT_EQ(o.parameterSet, sets[&c - cases]);
    }
}

TEST(CalculateCommands, ResultsGoWhereTheOptionsSendThem)
{
    // The process id keeps the path distinct for concurrent test processes.
    const std::string file = std::filesystem::temp_directory_path().string() + "/tavelo-calc-" +
                             std::to_string(::getpid()) + ".txt";
    struct Case {
        const char* name;
        int microphone;
        bool popup, clipboard, printer, textFile;
        bool driverSucceeds;
        const char* fileName;
        size_t runs, shown, written;
    };
    // With microphone 1 every count of runs, displays and writes doubles, one for each call. A
    // failed run still makes both calls but shows and writes nothing.
    const Case cases[] = {
        {"dual omni, every output off", 1, false, false, false, false, true, "x.txt", 2, 0, 0},
        {"dual omni, pop-up and text", 1, true, false, false, true, true, "F", 2, 2, 2},
        {"printer alone shows the results window", 0, false, false, true, false, true, "F", 1, 1, 0},
        {"clipboard alone too", 0, false, true, false, false, true, "F", 1, 1, 0},
        {"no file name, nothing written", 0, false, false, false, true, true, "", 1, 0, 0},
        {"a failed run sends nothing", 1, true, true, true, true, false, "F", 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeRoomAcHost host;
        host.succeed = c.driverSucceeds;
        // Case name "F" selects the temporary path; any other name, including the empty one, goes
        // to the driver unchanged.
        host.textFile = std::string(c.fileName) == "F" ? CString(file) : CString(c.fileName);
        QueuedPrompts prompts;
        CTaveloView view;
        CalculationOptions& o = view.m_settings.calculation;
        o.displayBeforeCalculating = false;   // straight to the driver: no dialog is registered
        o.microphoneType = c.microphone;
        o.toPopup = c.popup;
        o.toClipboard = c.clipboard;
        o.toPrinter = c.printer;
        o.toTextFile = c.textFile;
        // Set 2 with no dialog. The call reports true even when the driver fails, as in the last
        // case.
        EXPECT_TRUE(view.CalculateRoomAcoustics(2));
        ASSERT_EQ(host.runs.size(), c.runs);
        for (size_t i = 0; i < host.runs.size(); ++i)
            EXPECT_EQ(host.runs[i].secondary, i == 1);
        EXPECT_EQ(host.shown.size(), c.shown);
        EXPECT_EQ(host.written.size(), c.written);
        for (const CString& w : host.written)
            EXPECT_EQ(w.str(), file);
        // Both messages appear even for a failed run.
        EXPECT_EQ(host.status, (std::vector<CString>{"Computing room acoustics parameters",
                                                     "Finished computing room acoustics parameters"}));
        std::filesystem::remove(file);
    }
}

// For both answers and both flag values, the dialog must see the flag cleared and the host must
// hold the original value afterwards. The call returns true, runs and reports status only on IDOK.
TEST(CalculateCommands, TheOptionsDialogSeesTheBarFlagClearedAndCancelRestoresIt)
{
    for (int answer : {IDOK, IDCANCEL}) {
        for (bool same : {true, false}) {
            FakeRoomAcHost host;
            host.SetSameMeasurementInBothPlots(same);
            OptionsDialog dialog(answer);
            CTaveloView view;
            EXPECT_EQ(view.CalculateRoomAcoustics(3), answer == IDOK);
            ASSERT_EQ(dialog.sameMeasurementWhileShown.size(), 1u);
            EXPECT_FALSE(dialog.sameMeasurementWhileShown[0]);
            EXPECT_EQ(host.SameMeasurementInBothPlots(), same);
            EXPECT_EQ(host.runs.size(), answer == IDOK ? 1u : 0u);
            EXPECT_TRUE(host.status.empty() == (answer != IDOK));
        }
    }
}

// Without a registered options dialog the calculate entries are disabled; the speech, strength and
// customization entries stay disabled even while a dialog is registered, since only two are
// rechecked.
TEST(CalculateCommands, WithoutTheOptionsDialogTheCalculationsAreDisabled)
{
    CTaveloView view;
    auto enabled = [&](unsigned id, void (CTaveloView::*update)(CCmdUI*)) {
        CCmdUI ui;
        ui.m_nID = id;
        (view.*update)(&ui);
        return ui.m_bEnabled;
    };
    EXPECT_FALSE(enabled(33124, &CTaveloView::OnUpdateCalculate));
    EXPECT_FALSE(enabled(32854, &CTaveloView::OnUpdateCalculateLastChoiceAgain));
    EXPECT_FALSE(enabled(33122, &CTaveloView::OnUpdateCalculateSpeechSettings));
    EXPECT_FALSE(enabled(33152, &CTaveloView::OnUpdateStrengthOptions));
    EXPECT_FALSE(enabled(33276, &CTaveloView::OnUpdateToolbarsAdvancedCustomization));
    {
        // Enabled only for this scope; the destructor unregisters and disables them again.
        OptionsDialog dialog(IDOK);
        EXPECT_TRUE(enabled(33124, &CTaveloView::OnUpdateCalculate));
        EXPECT_TRUE(enabled(32854, &CTaveloView::OnUpdateCalculateLastChoiceAgain));
    }
    // The equaliser tuning needs no options dialog.
    view.m_nCustomButtonOperation = 1;
    EXPECT_TRUE(enabled(32854, &CTaveloView::OnUpdateCalculateLastChoiceAgain));
}

// Each settings command must open its own template exactly once. Unregistering after the case
// leaves no dialog behind for later tests.
TEST(CalculateCommands, TheSpeechAndStrengthSettingsOpenTheirDialogs)
{
    struct Case {
        int templateId;
        void (CTaveloView::*command)();
    };
    const Case cases[] = {{R::kSpeechSettings, &CTaveloView::OnCalculateSpeechSettings},
                          {R::kStrengthSettings, &CTaveloView::OnStrengthOptions}};
    for (const Case& c : cases) {
        int opened = 0;
        R::Register(c.templateId, [&](CTaveloView&, int) {
            ++opened;
            return IDOK;
        });
        CTaveloView view;
        (view.*c.command)();
        EXPECT_EQ(opened, 1) << c.templateId;
        R::Register(c.templateId, nullptr);
    }

}

TEST(CalculateCommands, LastChoiceAgainRepeatsTheStoredSetOrTellsThatTuningNeedsAFrequencyPlot)
{
    {
        // Strength with the display flag off runs set 5 directly; last choice again must repeat
        // set 5 as a second call.
        FakeRoomAcHost host;
        CTaveloView view;
        view.m_settings.calculation.displayBeforeCalculating = false;
        view.OnCalculateStrength();
        view.OnCalculateLastChoiceAgain();
        ASSERT_EQ(host.runs.size(), 2u);
        EXPECT_EQ(host.runs[1].parameterSet, 5);
    }
    // Option 1 without a frequency-response plot: the message, and nothing else changes.
    FakeRoomAcHost host;
    QueuedPrompts prompts;
    CTaveloView view;
    // Custom button operation 1 turns last choice again into EQ tuning. Without a frequency plot,
    // it must show one message, ask for no file, run nothing, and leave the tuning settings as
    // they were.
    view.m_nCustomButtonOperation = 1;
    view.m_settings.freqResponse.tuneEQ = true;
    view.m_settings.freqResponse.tuneEQFile = "Mine";
    view.m_nFreqStatisticsType = 2;
    view.OnCalculateLastChoiceAgain();
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text.str(),
              "Error: To use automatic tuning of EQ, a magnitude frequency plot is needed. You can set this from "
              "'Plot->Plot Type/Routing/Test...'.\n\n If you want to calculate room acoustics, go to "
              "'Toolbars->Advanced/Customization...' and select this.");
    EXPECT_TRUE(prompts.askedFiles().empty());
    EXPECT_TRUE(host.runs.empty());
    EXPECT_FALSE(view.IsEqTuningActive());
    EXPECT_TRUE(view.m_settings.freqResponse.tuneEQ);
    EXPECT_EQ(view.m_settings.freqResponse.tuneEQFile.str(), "Mine");
    EXPECT_EQ(view.m_nFreqStatisticsType, 2);
}
