// The room-acoustics dialogs of a plot window through the program's main frame: each opens from
// its menu item or from the button of the dialog that holds it, and OK (never a refused OK or
// Cancel) changes the window's records. With TAVELO_SCREENSHOT_DIR set each dialog is pictured
// as the user sees it (tools/screenshot_room_acoustics.sh).
#include <QPixmap>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "LoopbackFixture.h"
#include "app/PlotDialogRunners.h"
#include "charts/CPlot.h"
#include "framework/CComboBox.h"
#include "core/ui/CInputBoxDlg.h"
#include "framework/CStatusBar.h"
#include "rat/ui/CAdvancedCalculationOptionsDlg.h"
#include "rat/ui/CCalculationOptionsDlg.h"
#include "rat/ui/CRoomAcousticsPlotSettingsDlg.h"
#include "rat/ui/CSpeechSettingsDlg.h"
#include "rat/ui/CStrengthCalibrationDlg.h"
#include "rat/ui/CStrengthSettingsDlg.h"
#include "rat/ui/CUserDefinedSettingsDlg.h"
#include "view/PlotDialogRegistry.h"

namespace {
namespace TAVELO_UNITY_ID {

using Options = CCalculationOptionsDlg;
using Advanced = CAdvancedCalculationOptionsDlg;
using UserDefined = CUserDefinedSettingsDlg;
using Speech = CSpeechSettingsDlg;
using RoomPlot = CRoomAcousticsPlotSettingsDlg;
using Strength = CStrengthSettingsDlg;
using Calibration = CStrengthCalibrationDlg;

// Command identifiers that the tests pass to the frame's IsCommandEnabled and ExecuteCommand. Each
// one starts the dialog that its name gives, and that dialog's buttons open the rest of the
// scripted chain.
constexpr unsigned kCalculationOptionsCommand = 32858;
constexpr unsigned kUserDefinedCommand = 32859;
constexpr unsigned kSpeechSettingsCommand = 33122;
constexpr unsigned kRoomPlotSettingsCommand = 32996;
constexpr unsigned kStrengthSettingsCommand = 33152;

// Adds two things to the loopback shell fixture: a picture helper for the dialogs, and a reporter
// for the problems the dialog script recorded.
class RoomAcousticsDialogsTest : public LoopbackShellTest {
protected:
    void TearDown() override
    {
        // The base teardown runs first. Then a null runner is registered for each of the seven
        // dialog ids, so the runners installed by RegisterPlotDialogRunners in one test are not
        // left in the registry for the next.
        LoopbackShellTest::TearDown();
        for (int id : {int(Options::IDD), int(Advanced::IDD), int(UserDefined::IDD), int(Speech::IDD),
                       int(RoomPlot::IDD), int(Strength::IDD), int(Calibration::IDD)})
            PlotDialogRegistry::Register(id, nullptr);
    }
    // The dialog's picture, when a folder for the pictures is given.
    static void picture(CDialog& d, const char* name)
    {
        // If the variable is unset or empty, picture returns at once, so the tests check the same
        // things with or without screenshots.
        const char* dir = std::getenv("TAVELO_SCREENSHOT_DIR");
        if (!dir || !*dir)
            return;
        // The dialog's m_hWnd is used as its top-level QWidget, which is what the grab needs.
        QWidget* top = d.m_hWnd;
        // Pending drawing is allowed to finish first, so the picture shows the dialog after its
        // last change rather than a half-painted window.
        tavelo_test::letTheScreenDraw();
        // Grabs what the screen shows for the window. When the widget has no screen, the pixmap
        // stays null.
        QPixmap p = top->screen() ? top->screen()->grabWindow(top->winId()) : QPixmap();
        // A null or zero-sized screen grab falls back to rendering the widget itself, so a picture
        // is still written.
        if (p.isNull() || p.size().isEmpty())
            p = top->grab();
        // The file is written as "<name>.png" in the given folder, and a failed save fails the
        // test.
        EXPECT_TRUE(p.save(QString::fromUtf8(dir) + "/" + name + ".png"));
    }
    void noProblems()
    {
        // Each recorded script problem becomes its own non-fatal failure, so the test carries on
        // and shows all of them at once.
        for (const CString& p : script.problems())
            ADD_FAILURE() << p.str();
    }
};

TEST_F(RoomAcousticsDialogsTest, TheCalculationOptionsOpenTheAdvancedOptionsAndWriteBackOnOk)
{
    // The runners are registered before start, so the commands below find a runner for each dialog
    // id they open.
    RegisterPlotDialogRunners();
    ASSERT_TRUE(start());
    CPlotWindowView* v = view();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(frame()->IsCommandEnabled(kCalculationOptionsCommand));
    // A copy taken before any dialog runs; the Cancel case at the end compares against it.
    const CalculationOptions before = v->m_settings.calculation;

    // Steps queued here replay when the options dialog opens. Selecting microphone type 2 relabels
    // the secondary list and enables the popup box. Advanced then opens the nested dialog, which
    // follows the script queued under Advanced::IDD, before the options' own OK.
    script.on(Options::IDD)
        .select(Options::IDC_MICROPHONE, 2)
        .inspect([](CDialog& d) {
            CString label;
            d.GetDlgItemText(Options::IDC_SECONDARY_LABEL, label);
            EXPECT_EQ(label, "Fig-8 mic:");
            EXPECT_TRUE(d.GetDlgItem(Options::IDC_TO_POPUP)->IsWindowEnabled());
            picture(d, "calculation_options_329");
        })
        .check(Options::IDC_TO_POPUP)
        .press(Options::IDC_ADVANCED)
        .press(IDOK);
    // Unchecking automatic truncation should disable the noise margin and ignore-first fields.
    // Selecting start 1 is what later shows up as manualDetectionImpResStart.
    script.on(Advanced::IDD)
        .check(Advanced::IDC_AUTO_TRUNCATION, 0)
        .select(Advanced::IDC_START, 1)
        .inspect([](CDialog& d) {
            EXPECT_FALSE(d.GetDlgItem(Advanced::IDC_NOISE_MARGIN)->IsWindowEnabled());
            EXPECT_FALSE(d.GetDlgItem(Advanced::IDC_IGNORE_FIRST)->IsWindowEnabled());
            picture(d, "advanced_calculation_options_457");
        })
        .press(IDOK);
    // One command runs both dialogs, the nested one from inside the first. The opened counts show
    // that each appeared exactly once.
    ASSERT_TRUE(frame()->ExecuteCommand(kCalculationOptionsCommand));
    EXPECT_EQ(script.opened(Options::IDD), 1);
    EXPECT_EQ(script.opened(Advanced::IDD), 1);
    noProblems();
    // The options' OK wrote microphone type and popup, and the OK of the advanced options wrote
    // the truncation and start fields.
    const CalculationOptions& after = v->m_settings.calculation;
    EXPECT_EQ(after.microphoneType, 2);
    EXPECT_TRUE(after.toPopup);
    EXPECT_FALSE(after.autoTruncation);
    EXPECT_EQ(after.manualDetectionImpResStart, 1);

    // Cancel of the options keeps them as they were, advanced options accepted inside stay.
    script.on(Options::IDD).select(Options::IDC_BANDWIDTH, 2).press(IDCANCEL);
    // Bandwidth 2 is discarded by Cancel. Microphone type 2 stays because the earlier run had
    // already accepted it.
    ASSERT_TRUE(frame()->ExecuteCommand(kCalculationOptionsCommand));
    EXPECT_EQ(v->m_settings.calculation.bandwidth, before.bandwidth);
    EXPECT_EQ(v->m_settings.calculation.microphoneType, 2);
    noProblems();
}

TEST_F(RoomAcousticsDialogsTest, SettingsOfTheParameterSetsOpenFromTheOptionsAndTheMenu)
{
    RegisterPlotDialogRunners();
    ASSERT_TRUE(start());
    CPlotWindowView* v = view();
    ASSERT_NE(v, nullptr);
    // Compared whole after the refused OK, to show that nothing from that attempt was written.
    const UserDefinedSettings before = v->m_settings.userDefined;

    // "Settings..." of the user-defined set, and the speech options inside it without EDT and D50.
    script.on(Options::IDD)
        .select(Options::IDC_PARAMETER_SET, 0)
        .press(Options::IDC_SETTINGS)
        .select(Options::IDC_PARAMETER_SET, 1)
        .press(Options::IDC_SETTINGS)
        .press(IDCANCEL);
    // Opened by Settings with parameter set 0. Its Speech Options button opens the first Speech
    // script below.
    script.on(UserDefined::IDD)
        .inspect([](CDialog& d) { picture(d, "user_defined_settings_160"); })
        .press(UserDefined::IDC_SPEECH_OPTIONS)
        .press(IDCANCEL);
    // Opened from inside the user-defined settings, the speech dialog hides its EDT and Definition
    // controls.
    script.on(Speech::IDD)
        .inspect([](CDialog& d) {
            EXPECT_FALSE(d.GetDlgItem(Speech::IDC_EDT)->IsWindowVisible());
            EXPECT_FALSE(d.GetDlgItem(Speech::IDC_DEFINITION)->IsWindowVisible());
        })
        .press(IDCANCEL);
    // The second Speech script serves Settings with parameter set 1, which opens the speech dialog
    // straight from the options with EDT shown. Scripts for one id are used in the order they were
    // queued, and the count of 2 below depends on that.
    script.on(Speech::IDD)
        .inspect([](CDialog& d) { EXPECT_TRUE(d.GetDlgItem(Speech::IDC_EDT)->IsWindowVisible()); })
        .press(IDCANCEL);
    ASSERT_TRUE(frame()->ExecuteCommand(kCalculationOptionsCommand));
    EXPECT_EQ(script.opened(UserDefined::IDD), 1);
    EXPECT_EQ(script.opened(Speech::IDD), 2);
    noProblems();

    // A refused OK, then Cancel: the record is as before; an accepted OK writes it.
    ASSERT_TRUE(frame()->IsCommandEnabled(kUserDefinedCommand));
    // Support late "5" is a valid time but clarity early "abc" is not. OK is refused with one
    // message and the dialog stays open, so Cancel is what closes it.
    script.on(UserDefined::IDD)
        .set(UserDefined::IDC_SUPPORT_LATE, "5")
        .set(UserDefined::IDC_CLARITY_EARLY, "abc")
        .press(IDOK)
        .press(IDCANCEL);
    ASSERT_TRUE(frame()->ExecuteCommand(kUserDefinedCommand));
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text, "Please enter a valid clarity early time");
    // Even the valid support-late value was not kept, because the record is only written on an
    // accepted OK.
    EXPECT_EQ(v->m_settings.userDefined, before);
    // Two times joined by "&" count as a valid clarity early entry. The string is stored exactly
    // as typed, as the next check shows.
    script.on(UserDefined::IDD).set(UserDefined::IDC_CLARITY_EARLY, "50&80").check(UserDefined::IDC_LF).press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(kUserDefinedCommand));
    EXPECT_EQ(v->m_settings.userDefined.clarityEarly, "50&80");
    EXPECT_TRUE(v->m_settings.userDefined.lateralFraction);
    noProblems();

    // "Speech Settings..." of the Calculate menu: a noise curve the user accepts is kept.
    ASSERT_TRUE(frame()->IsCommandEnabled(kSpeechSettingsCommand));
    // The Yes answers the question that choosing a standard noise asks. Accepting it loads that
    // curve's octave values into noiseOctCorr.
    prompts.queue(IDYES);
    script.on(Speech::IDD)
        .select(Speech::IDC_MTF_COMP, 1)
        .select(Speech::IDC_STANDARD_NOISE, 8)
        .inspect([](CDialog& d) { picture(d, "speech_settings_418"); })
        .press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(kSpeechSettingsCommand));
    const SpeechSettings& speech = v->m_settings.userDefined.speech;
    EXPECT_EQ(speech.mtfComp, 1);
    EXPECT_EQ(speech.standardNoise, 8);
    // Indices 0 and 6 of noiseOctCorr hold values from the chosen noise curve. They are present
    // only because the question was answered Yes.
    EXPECT_DOUBLE_EQ(speech.noiseOctCorr[0], 48.1);
    EXPECT_DOUBLE_EQ(speech.noiseOctCorr[6], 22.9);
    noProblems();
}

TEST_F(RoomAcousticsDialogsTest, TheRoomAcousticsPlotSettingsChooseTheParameterAndOpenTheirLimits)
{
    RegisterPlotDialogRunners();
    ASSERT_TRUE(start());
    CPlotWindowView* v = view();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(frame()->IsCommandEnabled(kRoomPlotSettingsCommand));
    // With truncation off, the plot settings open with the decay-range controls disabled. The
    // inspect below checks this, and the advanced options later switch truncation back on.
    v->m_settings.calculation.autoTruncation = false;

    // Without truncation there are no decay-range marks to set; "Support (ST1)" opens the
    // user-defined settings for their times only, MTI the speech settings, and the calculation
    // options open from their button.
    script.on(RoomPlot::IDD)
        .inspect([](CDialog& d) {
            EXPECT_FALSE(d.GetDlgItem(RoomPlot::IDC_PLOT_LAYOUT)->IsWindowEnabled());
            EXPECT_FALSE(d.GetDlgItem(RoomPlot::IDC_DISPLAY_SNR)->IsWindowEnabled());
            EXPECT_FALSE(d.GetDlgItem(RoomPlot::IDC_SNR_TRANSPARENT)->IsWindowEnabled());
        })
        .select(RoomPlot::IDC_TYPE, 14)
        .press(RoomPlot::IDC_TIME_LIMITS)
        .select(RoomPlot::IDC_TYPE, 15)
        .press(RoomPlot::IDC_TIME_LIMITS)
        .press(RoomPlot::IDC_CALCULATION_OPTIONS)
        .inspect([](CDialog& d) { EXPECT_TRUE(d.GetDlgItem(RoomPlot::IDC_PLOT_LAYOUT)->IsWindowEnabled()); })
        .select(RoomPlot::IDC_TYPE, 5)
        .set(RoomPlot::IDC_DONT_PLOT_LIMIT, "12.5")
        .check(RoomPlot::IDC_DONT_PLOT)
        .inspect([](CDialog& d) { picture(d, "room_acoustics_plot_settings_406"); })
        .press(IDOK);
    // Opened through Time Limits for type 14. Only the time fields can be edited, so T30 is
    // disabled and clarity early is enabled.
    script.on(UserDefined::IDD)
        .inspect([](CDialog& d) {
            EXPECT_FALSE(d.GetDlgItem(UserDefined::IDC_T30)->IsWindowEnabled());
            EXPECT_TRUE(d.GetDlgItem(UserDefined::IDC_CLARITY_EARLY)->IsWindowEnabled());
        })
        .press(IDCANCEL);
    // Type 15 makes Time Limits open the speech settings instead. Cancel there changes nothing.
    script.on(Speech::IDD).press(IDCANCEL);
    script.on(Options::IDD).press(Options::IDC_ADVANCED).press(IDOK);
    // Turning automatic truncation back on inside the nested options re-enables the plot layout
    // control in the still-open plot settings, as the inspect after IDC_CALCULATION_OPTIONS
    // checks.
    script.on(Advanced::IDD).check(Advanced::IDC_AUTO_TRUNCATION, 1).press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(kRoomPlotSettingsCommand));
    EXPECT_EQ(script.opened(RoomPlot::IDD), 1);
    EXPECT_EQ(script.opened(UserDefined::IDD), 1);
    EXPECT_EQ(script.opened(Speech::IDD), 1);
    EXPECT_EQ(script.opened(Options::IDD), 1);
    noProblems();
    // The reference stays bound to the view's record, so the checks after the next run see
    // whatever that run left.
    const RoomAcPlotSettings& r = v->m_settings.roomAcPlot;
    EXPECT_EQ(r.plotType, 5);
    EXPECT_DOUBLE_EQ(r.dontPlotSnrLimit, 12.5);
    EXPECT_TRUE(r.dontPlot);
    EXPECT_TRUE(v->m_settings.calculation.autoTruncation);

    // A limit that is no number is refused and the dialog stays; Cancel then keeps the record.
    script.on(RoomPlot::IDD).select(RoomPlot::IDC_TYPE, 7).set(RoomPlot::IDC_DONT_PLOT_LIMIT, "abc").press(IDOK).press(IDCANCEL);
    // Type 7 with limit "abc": OK is refused with one message. After Cancel, type 5 and limit 12.5
    // from the first run remain.
    ASSERT_TRUE(frame()->ExecuteCommand(kRoomPlotSettingsCommand));
    EXPECT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(r.plotType, 5);
    EXPECT_DOUBLE_EQ(r.dontPlotSnrLimit, 12.5);
    prompts.clear();
}

TEST_F(RoomAcousticsDialogsTest, StrengthSettingsAndTheirCalibrationFromReferenceFiles)
{
    RegisterPlotDialogRunners();
    ASSERT_TRUE(start());
    CPlotWindowView* v = view();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(frame()->IsCommandEnabled(kStrengthSettingsCommand));
    StrengthSettings& st = v->m_settings.userDefined.strengthSettings;
    // The calibration starts from source distance mode 1 with a distance of 10.
    st.calibration.sourceDistanceMode = 1;
    st.calibration.sourceDistance = 10;

    // One reference file: the long question, Yes, then OK to the result; the dialog's Cancel is
    // then off and OK keeps the new corrections.
    FileDialogAnswer answer;
    // The file dialog returns OK with the single stereo reference file.
    answer.result = IDOK;
    answer.paths = {CString(TAVELO_TEST_DATA "/rat/room_decay_stereo.wav")};
    prompts.queueFile(answer);
    // Prompts are answered in the order they were queued. Yes goes to the long question that
    // mentions <SHIFT>, and OK goes to the finished message.
    prompts.queue(IDYES);
    prompts.queue(IDOK);
    script.on(Strength::IDD)
        .inspect([](CDialog& d) {
            // Before type 2 is chosen, the window length is visible and the calibration button is
            // hidden. Selecting type 2 swaps the two.
            EXPECT_TRUE(d.GetDlgItem(Strength::IDC_WINDOW_LENGTH)->IsWindowVisible());
            EXPECT_FALSE(d.GetDlgItem(Strength::IDC_CALIBRATION)->IsWindowVisible());
        })
        .select(Strength::IDC_TYPE, 2)
        .inspect([](CDialog& d) {
            EXPECT_FALSE(d.GetDlgItem(Strength::IDC_WINDOW_LENGTH)->IsWindowVisible());
            EXPECT_TRUE(d.GetDlgItem(Strength::IDC_CALIBRATION)->IsWindowVisible());
            CString info;
            d.GetDlgItemText(Strength::IDC_INFO, info);
            EXPECT_EQ(info.Left(24), "Gives Strength defined a");
            picture(d, "strength_settings_210");
        })
        .press(Strength::IDC_CALIBRATION)
        .press(IDOK);
    // Perform runs the calibration through the queued file and answers. Once it has finished and
    // its result was accepted with OK, the dialog's Cancel is disabled.
    script.on(Calibration::IDD)
        .press(Calibration::IDC_PERFORM)
        .inspect([](CDialog& d) {
            EXPECT_FALSE(d.GetDlgItem(IDCANCEL)->IsWindowEnabled());
            picture(d, "strength_calibration_416");
        })
        .press(IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(kStrengthSettingsCommand));
    EXPECT_EQ(script.opened(Calibration::IDD), 1);
    noProblems();
    EXPECT_EQ(st.type, 2);
    ASSERT_EQ(prompts.askedFiles().size(), 1u);
    // The title of the one file dialog that was asked, as the user sees it.
    EXPECT_EQ(prompts.askedFiles()[0].title, "Select measurements, 29 is standard");
    ASSERT_EQ(prompts.asked().size(), 2u) << prompts.askedTexts();
    EXPECT_NE(prompts.asked()[0].text.Find("<SHIFT>"), -1);
    EXPECT_EQ(prompts.asked()[1].text.Left(36), "Calibration computation is finished.");
    // The 1 kHz band of the fixture's first channel (unit impulse then a decay at 0.9 peak)
    // carries energy: a finite correction, different from the 0 it had.
    EXPECT_NE(st.calibration.octCorr[4], 0.0);
    // An infinite or NaN correction would also pass the check above, so finiteness is checked on
    // its own.
    EXPECT_TRUE(std::isfinite(st.calibration.octCorr[4]));
    prompts.clear();

    // Cancel of the strength settings keeps the type; the calibration keeps its corrections.
    const double kept = st.calibration.octCorr[4];
    script.on(Strength::IDD).select(Strength::IDC_TYPE, 0).press(IDCANCEL);
    ASSERT_TRUE(frame()->ExecuteCommand(kStrengthSettingsCommand));
    EXPECT_EQ(st.type, 2);
    EXPECT_EQ(st.calibration.octCorr[4], kept);
    noProblems();
}

TEST_F(RoomAcousticsDialogsTest, TheCalibrationSaysItFinishedOnlyWhenItRanThroughItsFiles)
{
    RegisterPlotDialogRunners();
    ASSERT_TRUE(start());
    StrengthSettings& st = view()->m_settings.userDefined.strengthSettings;
    st.calibration.sourceDistanceMode = 1;
    st.calibration.sourceDistance = 10;
    const CString room = TAVELO_TEST_DATA "/rat/room_decay_stereo.wav";
    const CString other = TAVELO_TEST_DATA "/shell/two_impulses.wav";
    // Each case gives the chosen files, the answers to queue in order, the expected start of the
    // last message (or nullptr for none), and whether the status should say finished.
    const struct {
        std::vector<CString> paths;
        std::vector<int> answers;
        const char* message;   // the start of the last message, when the run stops with one
        bool finished;
    } cases[] = {
        {{room}, {IDNO}, nullptr, false},
        {{CString(TAVELO_TEST_DATA "/rat/no such file.wav")}, {IDYES}, "Could not read the first file.", false},
        {{room, other}, {IDYES}, "The measurements must have the same ", false},
        {{room}, {IDYES, IDCANCEL}, "Calibration computation is finished.", true},
    };
    // script.opened counts across the whole test, so the expected count grows by one on each pass.
    int runs = 0;
    for (const auto& c : cases) {
        // Prompts are cleared on each pass, so asked().back() is the last message of this case
        // only.
        prompts.clear();
        FileDialogAnswer answer;
        answer.result = IDOK;
        answer.paths = c.paths;
        prompts.queueFile(answer);
        for (int a : c.answers)
            prompts.queue(a);
        CString status;
        bool cancelEnabled = false;
        // The strength dialog is cancelled after the calibration, so no case writes the type.
        script.on(Strength::IDD).select(Strength::IDC_TYPE, 2).press(Strength::IDC_CALIBRATION).press(IDCANCEL);
        script.on(Calibration::IDD)
            .press(Calibration::IDC_PERFORM)
            .inspect([&](CDialog& d) {
                // Pane 0 is read just after Perform returns, while the calibration dialog is still
                // open.
                status = frame()->GetStatusBar()->GetPaneText(0);
                // Cancel stays enabled in every case. In the last case the finished message is
                // answered with Cancel, unlike the IDOK in the previous test, so no corrections
                // are taken even though the run finished.
                cancelEnabled = d.GetDlgItem(IDCANCEL)->IsWindowEnabled();
            })
            .press(IDCANCEL);
        ASSERT_TRUE(frame()->ExecuteCommand(kStrengthSettingsCommand));
        EXPECT_EQ(script.opened(Calibration::IDD), ++runs);
        // Only the last case, whose answers let the run go through its file, may leave "Finished
        // computing corrections" in the status bar.
        EXPECT_EQ(status == "Finished computing corrections", c.finished) << status.str();
        EXPECT_NE(status, "Computing...") << "a stopped run leaves no busy text behind";
        EXPECT_TRUE(cancelEnabled) << "no corrections were taken";
        // Every case, the IDNO one included, shows at least one message.
        ASSERT_FALSE(prompts.asked().empty());
        if (c.message) {
            // Only the first strlen(message) characters are compared, because the messages go on
            // past the prefixes in the table.
            EXPECT_EQ(prompts.asked().back().text.Left(static_cast<int>(std::strlen(c.message))), c.message);
        }
        noProblems();
    }
}

// "Open..." beside the primary list opens a file for this window's calculation: it lands in the
// document, the list offers its channel, and only the window the options belong to plots it. The
// next File > Open plots in every window again, as the measurement tasks say.
TEST_F(RoomAcousticsDialogsTest, OpenInTheOptionsPlotsTheFileInTheirWindowOnly)
{
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    for (const char* name : {"a", "b", "c"}) {
        // The process id in the name keeps concurrent runs from sharing the temporary files, and
        // overwrite_existing replaces leftovers from an earlier run.
        files.push_back(fs::temp_directory_path().string() + "/tavelo-open-" + std::to_string(::getpid()) + "-" + name + ".wav");
        fs::copy_file(TAVELO_TEST_DATA "/shell/two_tap_b.wav", files.back(), fs::copy_options::overwrite_existing);
    }
    // The destructor removes the copies whenever the test leaves, including the early return of a
    // failed ASSERT.
    struct Cleanup {
        std::vector<std::string>& f;
        ~Cleanup()
        {
            for (const std::string& p : f)
                fs::remove(p);
        }
    } cleanup{files};
    RegisterPlotDialogRunners();
    ASSERT_TRUE(start({files[0].c_str()}));
    CMDIChildWnd* first = frame()->MDIGetActive();
    app->OnWindowNew();
    // Runs the messages that OnWindowNew posted, so the second frame exists before the frames are
    // counted.
    tavelo_test::handlePosted();
    ASSERT_EQ(app->GetMainDocumentFrames().size(), 2u);
    // The new window is active, so the options opened below belong to b.
    CMDIChildWnd* second = frame()->MDIGetActive();
    ASSERT_NE(first, second);
    auto* a = dynamic_cast<CPlotWindowView*>(first->GetActiveView());
    auto* b = dynamic_cast<CPlotWindowView*>(second->GetActiveView());
    ASSERT_TRUE(a && b);
    // Whether any plot of the window shows a curve of the measurement.
    const auto shows = [](CPlotWindowView* v, const CMeasurement* m) {
        for (int p = 0; p < v->Plots().GetCount(); ++p) {
            std::vector<CChannelRef> curves;
            v->Plots().GetPlot(p)->CopyCurveRefs(curves);
            for (const CChannelRef& c : curves)
                if (c.measurement == m)
                    return true;
        }
        return false;
    };
    CMeasurement* opened = nullptr;
    std::vector<CString> listed;

    FileDialogAnswer answer;
    answer.result = IDOK;
    answer.paths = {CString(files[1].c_str())};
    prompts.queueFile(answer);
    // The inspect runs after Open has loaded the file, so the list it copies already includes the
    // new channel.
    script.on(Options::IDD)
        .press(Options::IDC_OPEN_PRIMARY)
        .inspect([&](CDialog& d) {
            auto* list = dynamic_cast<CComboBox*>(d.GetDlgItem(Options::IDC_PRIMARY));
            ASSERT_NE(list, nullptr);
            for (int k = 0; k < list->GetCount(); ++k) {
                CString item;
                list->GetLBText(k, item);
                listed.push_back(item);
            }
        })
        .press(IDCANCEL);
    ASSERT_TRUE(frame()->ExecuteCommand(kCalculationOptionsCommand));
    noProblems();
    ASSERT_EQ(prompts.askedFiles().size(), 1u);
    // The file given at start plus the one opened from the options.
    ASSERT_EQ(document()->GetMeasurements().size(), 2u);
    opened = document()->GetMeasurements()[1];
    // The channel title of the opened file must appear among the primary list's entries.
    EXPECT_NE(std::find(listed.begin(), listed.end(), opened->GetChannelTitle(0)), listed.end())
        << "the primary list offers the opened file";
    EXPECT_TRUE(shows(b, opened)) << "the options' own window plots the file";
    EXPECT_FALSE(shows(a, opened)) << "the other window keeps its plots";

    // File > Open: every window plots (the tasks' "Plotting" was never set).
    answer.paths = {CString(files[2].c_str())};
    // The same answer object is reused with the third file, and its file dialog consumes the
    // queued answer.
    prompts.queueFile(answer);
    ASSERT_TRUE(frame()->ExecuteCommand(57601));
    ASSERT_EQ(document()->GetMeasurements().size(), 3u);
    CMeasurement* again = document()->GetMeasurements()[2];
    EXPECT_TRUE(shows(a, again));
    EXPECT_TRUE(shows(b, again));
    // This test expects no message boxes at all, so each one that was asked becomes a failure.
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
