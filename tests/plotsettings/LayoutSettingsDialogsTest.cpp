// The waterfall, harmonic distortion, parameter plot, guidelines and advanced layout settings
// dialogs driven as a user would: what they refuse and with which words, what they show, and
// what OK and Cancel leave behind.
#include <gtest/gtest.h>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <cstdlib>

#include <filesystem>
#include <fstream>

#include "framework/CComboBox.h"
#include "framework/CListBox.h"
#include "framework/DialogScript.h"
#include "framework/QtTestApp.h"
#include "plotsettings/CAdvancedLayoutSettingsDlg.h"
#include "plotsettings/CCopyActivePlotOptionsDlg.h"
#include "plotsettings/CEraseCurvesDlg.h"
#include "plotsettings/CManualRefreshDlg.h"
#include "plotsettings/CRefreshTextDlg.h"
#include "plotsettings/CStatisticsStylesDlg.h"
#include "plotsettings/CTestCurveStylesDlg.h"
#include "plotsettings/CTestOptionsDlg.h"
#include "plotsettings/CGuidelinesSettingsDlg.h"
#include "plotsettings/CHarmonicDistortionSettingsDlg.h"
#include "plotsettings/CParameterPlotSettingsDlg.h"
#include "plotsettings/CWaterfallSettingsDlg.h"

namespace {

// Reads the text a control shows while the dialog is open, so an inspect step sees what the user
// would see, not the member the dialog copies it into on OK.
CString TextOf(CDialog& d, int id)
{
    CString t;
    d.GetDlgItemText(id, t);
    return t;
}

// Types `text` into control `id`, presses OK, and reports what was said and whether the
// dialog stayed open; then cancels.
struct Refusal {
    // DoModal's return value: IDOK when OK closed the dialog, IDCANCEL when only the trailing
    // Cancel press did.
    int result = 0;
    // Taken between the OK and Cancel presses, so it is true only when OK left the dialog running.
    bool stayedOpen = false;
    // The text of every prompt asked during the run, in the order asked; a refused value is
    // expected to give exactly one.
    std::vector<CString> messages;
};

// Fills each field in the order given, presses OK, records whether the dialog is still open, then
// presses Cancel. The accepted cases expect IDOK, so a Cancel step queued after an OK that closed
// the dialog has no effect on the result.
template <class Dlg>
Refusal TypeAndOk(Dlg& dlg, const std::vector<std::pair<int, CString>>& fields)
{
    // Declared before DoModal and kept alive through it, so every prompt the dialog raises during
    // the modal run is recorded here rather than shown.
    QueuedPrompts prompts;
    DialogScript script;
    Refusal r;
    // The steps are bound to the dialog's template id and run once a dialog with that template
    // opens inside DoModal below.
    DialogScript::Steps& steps = script.on(Dlg::IDD);
    for (const auto& [id, text] : fields)
        steps.set(id, text);
    // The inspect sits between the two presses so it sees the state after OK's validation, before
    // Cancel ends a refused dialog.
    steps.press(IDOK).inspect([&](CDialog& d) { r.stayedOpen = !d.IsEnded(); }).press(IDCANCEL);
    r.result = dlg.DoModal();
    // Read only after DoModal returns, when every prompt of the run has been asked.
    for (const auto& a : prompts.asked())
        r.messages.push_back(a.text);
    return r;
}

}  // namespace

// Each case types values into one dialog and checks either a clean OK or a refusal that keeps the
// dialog open and says exactly the expected words. The cases sit on both sides of each limit: FFT
// size 10000000 passes while 20000000 fails, and a separation of 1000 passes while 0 and 1001
// fail.
TEST(LayoutSettingsDialogs, RefusedValuesKeepTheDialogOpenWithTheirMessage)
{
    using W = CWaterfallSettingsDlg;
    using G = CGuidelinesSettingsDlg;
    using P = CParameterPlotSettingsDlg;
    using A = CAdvancedLayoutSettingsDlg;
    // A case gives the template to open, the fields to type as id and text pairs, and the one
    // message expected.
    struct Case {
        int templateId;
        std::vector<std::pair<int, CString>> fields;
        const char* message;   // null: accepted
    };
    const Case cases[] = {
        {W::IDD, {{W::IDC_FFT_SIZE, "0"}}, "Waterfall Error. The FFT size invalid."},
        {W::IDD, {{W::IDC_FFT_SIZE, "20000000"}}, "Waterfall Error. The FFT size invalid."},
        {W::IDD, {{W::IDC_FFT_SIZE, "abc"}}, "Waterfall Error. The FFT size invalid."},
        {W::IDD, {{W::IDC_FFT_SIZE, "10000000"}}, nullptr},
        {W::IDD, {{W::IDC_SHIFT, "0"}}, "Waterfall error. The shift FFT size is invalid."},
        {W::IDD, {{W::IDC_SHIFT, "1000001"}}, "Waterfall error. The shift FFT size is invalid."},
        {W::IDD, {{W::IDC_REF_SLICE, "0"}}, "Please enter an integer between 1 and 10000."},
        {G::IDD, {{G::IDC_FREQ_MIN, "20000"}, {G::IDC_FREQ_MAX, "20000"}},
         "The minimum frequency must be less than the maximum frequency."},
        {G::IDD, {{G::IDC_FREQ_MIN, "-1"}}, "The minimum frequency must be greater than or equal to zero."},
        {G::IDD, {{G::IDC_FREQ_MIN, "0"}, {G::IDC_FREQ_MAX, "1"}}, nullptr},
        {P::IDD, {{P::IDC_OCT_START, "0"}}, "The value for the start octave frequency is invalid."},
        {P::IDD, {{P::IDC_OCT_END, "x"}}, "The value for the end octave frequency is invalid."},
        {P::IDD, {{P::IDC_POLARITY_LIMIT, "0"}}, "Please enter an integer between 1 and 100."},
        {A::IDD, {{A::IDC_SEPARATION, "0"}}, "Please enter an integer between 1 and 1000."},
        {A::IDD, {{A::IDC_SEPARATION, "1001"}}, "Please enter an integer between 1 and 1000."},
        {A::IDD, {{A::IDC_SEPARATION, "1000"}}, nullptr},
    };
    for (const Case& c : cases) {
        Refusal r;
        // The first text typed, used only to label failure output.
        const CString what = c.fields.front().second;
        // TypeAndOk needs the concrete dialog type, so the template id chooses which dialog to
        // build. Only the waterfall dialog is given a sample rate, 48000; the others open with
        // their defaults.
        if (c.templateId == W::IDD) {
            W dlg;
            dlg.m_dSampleRate = 48000;
            r = TypeAndOk(dlg, c.fields);
        } else if (c.templateId == G::IDD) {
            G dlg;
            r = TypeAndOk(dlg, c.fields);
        } else if (c.templateId == P::IDD) {
            P dlg;
            r = TypeAndOk(dlg, c.fields);
        } else {
            A dlg;
            r = TypeAndOk(dlg, c.fields);
        }
        // An accepted value must close the dialog with IDOK and raise no prompt at all.
        if (!c.message) {
            EXPECT_EQ(r.result, IDOK) << c.templateId << " " << what.str();
            EXPECT_TRUE(r.messages.empty()) << c.templateId << " " << what.str();
            continue;
        }
        // A refused value ends through the trailing Cancel, leaves the dialog open after OK and
        // raises one prompt. The size is asserted first, so messages[0] is only read when that one
        // message exists.
        EXPECT_EQ(r.result, IDCANCEL) << c.templateId << " " << what.str();
        EXPECT_TRUE(r.stayedOpen) << c.templateId << " " << what.str();
        ASSERT_EQ(r.messages.size(), 1u) << c.templateId << " " << what.str();
        EXPECT_EQ(r.messages[0], CString(c.message)) << c.templateId << " " << what.str();
    }
}

// The read-outs are computed from the dialog's members as it opens and are recomputed when a size
// is typed. The default FFT size is 1024, shown by both the first read-out and the value left
// after Cancel.
TEST(WaterfallSettings, ReadOutsFollowTheSizesAndTheSampleRate)
{
    using W = CWaterfallSettingsDlg;
    QueuedPrompts prompts;
    DialogScript script;
    W dlg;
    // 48000 samples per second turns sample counts into milliseconds, e.g. 1024 × 1000 / 48000 =
    // 21.333, shown with two decimals.
    dlg.m_dSampleRate = 48000;
    dlg.m_nUpperLimitSamples = 4800;
    dlg.m_strShiftSlices = "512";
    CString fftMs, shiftMs, slices, refMs, fftMs2048;
    script.on(W::IDD)
        .inspect([&](CDialog& d) {
            fftMs = TextOf(d, W::IDC_FFT_MS);
            shiftMs = TextOf(d, W::IDC_SHIFT_MS);
            slices = TextOf(d, W::IDC_SLICES);
            refMs = TextOf(d, W::IDC_REF_MS);
        })
        .set(W::IDC_FFT_SIZE, "2048")
        .inspect([&](CDialog& d) { fftMs2048 = TextOf(d, W::IDC_FFT_MS); })
        .press(IDCANCEL);
    dlg.DoModal();
    EXPECT_EQ(fftMs, "21.33");       // 1024 × 1000 / 48000
    EXPECT_EQ(shiftMs, "10.67");     // 512 × 1000 / 48000
    EXPECT_EQ(slices, "10");         // (int)(4800 / 512 + 1)
    EXPECT_EQ(refMs, "0.02");        // slice 1 as one sample
    // 2048 × 1000 / 48000 = 42.666…, rounded to "42.67", so typing a new size updates the read-out
    // while the dialog is open.
    EXPECT_EQ(fftMs2048, "42.67");
    // "2048" was typed but Cancel was pressed, so the member keeps the value it opened with.
    EXPECT_EQ(dlg.m_strFFTSize, "1024") << "Cancel keeps the record";
}

// The two cases take away one input each: a shift of 0 with a valid rate, then a valid shift of
// 1024 with a rate of 0.
TEST(WaterfallSettings, NoShiftOrNoRateLeavesTheReadOutsEmpty)
{
    using W = CWaterfallSettingsDlg;
    struct Case {
        const char* shift;
        double fs;
    };
    for (const Case& c : {Case{"0", 48000}, Case{"1024", 0}}) {
        QueuedPrompts prompts;
        DialogScript script;
        W dlg;
        dlg.m_dSampleRate = c.fs;
        dlg.m_nUpperLimitSamples = 4800;
        dlg.m_strShiftSlices = c.shift;
        CString slices, fftMs;
        script.on(W::IDD)
            .inspect([&](CDialog& d) {
                slices = TextOf(d, W::IDC_SLICES);
                fftMs = TextOf(d, W::IDC_FFT_MS);
            })
            .press(IDCANCEL);
        dlg.DoModal();
        // The rate tells the cases apart, so each checks only the read-out its missing input
        // affects.
        if (c.fs > 0) {
            EXPECT_EQ(slices, "") << "a shift of 0 samples fits no number of slices";
        } else {
            EXPECT_EQ(fftMs, "") << "no rate, no milliseconds";
            // 4800 / 1024 = 4.6875, plus 1 is 5.6875, truncated to 5; the slice count uses samples
            // only.
            EXPECT_EQ(slices, "5");   // (int)(4800 / 1024 + 1), no rate needed
        }
    }
}

// In mode 1 the slices field carries the CSD cycle count, which OK stores in m_nCyclesCSD.
TEST(WaterfallSettings, TheCsdCountSurvivesModeChangesAndARefusedOk)
{
    using W = CWaterfallSettingsDlg;
    {
        QueuedPrompts prompts;
        DialogScript script;
        W dlg;
        dlg.m_nMode = 1;
        dlg.m_nCyclesCSD = 10;
        CString back;
        // Switching to mode 0 and back to 1 must bring the typed 25 back, so the count typed is
        // kept across mode changes and reaches the member on OK.
        script.on(W::IDD)
            .set(W::IDC_SLICES, "25")
            .select(W::IDC_MODE, 0)
            .select(W::IDC_MODE, 1)
            .inspect([&](CDialog& d) { back = TextOf(d, W::IDC_SLICES); })
            .press(IDOK);
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(back, "25");
        EXPECT_EQ(dlg.m_nCyclesCSD, 25);
    }
    {
        // A refused OK, then Cancel: the count typed is not taken.
        QueuedPrompts prompts;
        DialogScript script;
        W dlg;
        dlg.m_nMode = 1;
        dlg.m_nCyclesCSD = 10;
        // FFT size "0" is refused at OK, as in the first test, so only the following Cancel ends
        // the dialog and the typed 30 never reaches m_nCyclesCSD.
        script.on(W::IDD).set(W::IDC_SLICES, "30").set(W::IDC_FFT_SIZE, "0").press(IDOK).press(IDCANCEL);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(dlg.m_nCyclesCSD, 10);
        EXPECT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    }
}

// Titles are read straight from the members, without opening the dialog. A z-axis index of 9 gives
// the same padded time title that layout mode 3 gives for y.
TEST(WaterfallSettings, AxisTitles)
{
    CWaterfallSettingsDlg dlg;
    CString x, y, depth;
    dlg.GetAxisTitles(x, y);
    EXPECT_EQ(x, "Frequency [Hz]");
    EXPECT_EQ(y, "[dB]");
    dlg.m_nLayoutMode = 3;
    dlg.GetAxisTitles(x, y);
    EXPECT_EQ(y, "              Time [ms]");
    dlg.m_nZAxis = 9;   // outside the table
    dlg.GetDepthAxisTitle(depth);
    EXPECT_EQ(depth, "              Time [ms]");
}

// ParseWeight clamps numbers to 1 through 100 and returns its second argument, here 42, for text
// that is not a number, so "150" gives 100, "-7" gives 1 and "" gives 42.
TEST(HarmonicDistortionSettings, TypedWeightsAreHeldToTheirRange)
{
    struct Case {
        const char* text;
        int expected;
    };
    const Case cases[] = {{"50", 50}, {"150", 100}, {"0", 1}, {"-7", 1}, {"abc", 42}, {"", 42}, {"100", 100}, {"1", 1}};
    for (const Case& c : cases)
        EXPECT_EQ(CHarmonicDistortionSettingsDlg::ParseWeight(c.text, 42), c.expected) << c.text;
}

// Selecting a row of the weights list opens template 484, and the script types into its field
// 1565. Row 1 is order 3, so the typed 150 is clamped to 100 in m_nWeight[3]. OK keeps it and
// Cancel restores the 50 set before opening. An untouched order keeps its default weight of 100,
// and the selection opens template 484 exactly once.
TEST(HarmonicDistortionSettings, WeightsThroughTheInputBoxAndCancelRestoresThem)
{
    using H = CHarmonicDistortionSettingsDlg;
    for (bool ok : {true, false}) {
        QueuedPrompts prompts;
        DialogScript script;
        H dlg;
        dlg.m_bPowerSum = true;
        dlg.m_bUseWeights = 1;
        dlg.m_nWeight[3] = 50;
        script.on(H::IDD).select(H::IDC_WEIGHTS, 1).press(ok ? IDOK : IDCANCEL);   // order 3
        script.on(484).set(1565, "150").press(IDOK);
        dlg.DoModal();
        EXPECT_EQ(dlg.m_nWeight[3], ok ? 100 : 50);
        EXPECT_EQ(dlg.m_nWeight[2], 100);
        EXPECT_EQ(script.opened(484), 1);
    }
    {
        // Row 0 is order 2: the 20 typed for it is undone by Cancel.
        QueuedPrompts prompts;
        DialogScript script;
        H dlg;
        dlg.m_bUseWeights = 1;
        script.on(H::IDD).select(H::IDC_WEIGHTS, 0).press(IDCANCEL);
        script.on(484).set(1565, "20").press(IDOK);
        dlg.DoModal();
        EXPECT_EQ(dlg.m_nWeight[2], 100) << "Cancel restores the weights";
    }
    {
        // The same entry with OK keeps 20 in m_nWeight[2].
        QueuedPrompts prompts;
        DialogScript script;
        H dlg;
        dlg.m_bUseWeights = 1;
        script.on(H::IDD).select(H::IDC_WEIGHTS, 0).press(IDOK);
        script.on(484).set(1565, "20").press(IDOK);
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_nWeight[2], 20);
    }
}

// A fresh dialog has one harmonic selected and Select All raises the count to 48. With m_bPowerSum
// false both weight controls are hidden, even though m_bUseWeights is set.
TEST(HarmonicDistortionSettings, SelectAllAndThePowerSumControls)
{
    using H = CHarmonicDistortionSettingsDlg;
    QueuedPrompts prompts;
    DialogScript script;
    H dlg;
    EXPECT_EQ(dlg.CountSelectedHarmonics(), 1);
    dlg.m_bPowerSum = false;
    dlg.m_bUseWeights = 1;
    bool weightsShown = true, listShown = true;
    CString order21;
    script.on(H::IDD)
        .inspect([&](CDialog& d) {
            weightsShown = d.GetDlgItem(H::IDC_USE_WEIGHTS)->IsWindowVisible();
            listShown = d.GetDlgItem(H::IDC_WEIGHTS)->IsWindowVisible();
            // The order list starts at order 2, so row 19 is order 21; its label keeps the "th."
            // suffix unchanged.
            order21 = static_cast<CListBox*>(d.GetDlgItem(H::IDC_ORDERS))->GetText(19);
        })
        .press(H::IDC_SELECT_ALL)
        .press(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_FALSE(weightsShown);
    EXPECT_FALSE(listShown);
    EXPECT_EQ(order21, "21th.");
    EXPECT_EQ(dlg.CountSelectedHarmonics(), 48);
}

// The dialog opens with the start band enabled. After type 0 is selected the end band is disabled,
// and OK stores type 0.
TEST(ParameterPlotSettings, BandsAreEnabledOnlyForTheBandSums)
{
    using P = CParameterPlotSettingsDlg;
    QueuedPrompts prompts;
    DialogScript script;
    P dlg;
    bool sumEnabled = false, rmsEnabled = true;
    script.on(P::IDD)
        .inspect([&](CDialog& d) { sumEnabled = d.GetDlgItem(P::IDC_OCT_START)->IsWindowEnabled(); })
        .select(P::IDC_TYPE, 0)
        .inspect([&](CDialog& d) { rmsEnabled = d.GetDlgItem(P::IDC_OCT_END)->IsWindowEnabled(); })
        .press(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(sumEnabled);
    EXPECT_FALSE(rmsEnabled);
    EXPECT_EQ(dlg.m_nType, 0);
    // 20 decimals is out of range, and GetMarkDecimals gives 1 for it.
    dlg.m_nMarkDecimals = 20;
    EXPECT_EQ(dlg.GetMarkDecimals(), 1);
}

TEST(GuidelinesSettings, DefaultColoursAndAColourPickThatStays)
{
    using G = CGuidelinesSettingsDlg;
    // red = green = (int)(i / 7 × 255), blue 255, as 0x00BBGGRR.
    const unsigned expected[] = {16711680, 16720932, 16730184, 16739693, 16748945, 16758454, 16767706};
    G dlg;
    for (int row = 0; row < G::kRows; ++row)
        EXPECT_EQ(dlg.GetColor(G::kColorIds[row]), expected[row]) << row;
    // 1013 is none of the rows' ids, since every default row colour is nonzero, and its colour
    // reads as 0.
    EXPECT_EQ(dlg.GetColor(1013), 0u);

    QueuedPrompts prompts;
    // The queued answer is what the colour picker returns when button 1011 is pressed: OK with
    // 0x123456.
    ColorDialogAnswer pick;
    pick.result = IDOK;
    pick.color = 0x123456;
    prompts.queueColor(pick);
    DialogScript script;
    script.on(G::IDD).press(1011).press(IDCANCEL);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // The pick is applied at once and Cancel does not undo it.
    EXPECT_EQ(dlg.GetColor(1011), 0x123456u) << "the pick stays after Cancel";
}

// ListChartFiles returns only the .tee files, without their extension and ordered without regard
// to case, so "a" comes before "B" and notes.txt is left out.
TEST(AdvancedLayoutSettings, ChartFilesAreListedAndCancelRestoresTheChoice)
{
    using A = CAdvancedLayoutSettingsDlg;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tavelo_layout_charts";
    // The folder is cleared first so files from an earlier run cannot join the listing.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (const char* name : {"B.tee", "a.tee", "notes.txt"})
        std::ofstream(folder / name) << "x";
    EXPECT_EQ(A::ListChartFiles((folder.string() + "/").c_str()), (std::vector<CString>{"a", "B"}));
    // FileTitle drops the backslash-separated folders and the extension.
    EXPECT_EQ(A::FileTitle("Chart\\Waterfall\\Default.tee"), "Default");

    for (bool ok : {true, false}) {
        QueuedPrompts prompts;
        DialogScript script;
        A dlg;
        dlg.m_strChartFolder = (folder.string() + "/").c_str();
        // "a" is row 0 of the listing, so selecting row 1 picks "B". OK stores "B"; Cancel brings
        // back "a".
        dlg.m_strSelectedChartFile = "a";
        bool saveEnabled = true;
        script.on(A::IDD)
            .inspect([&](CDialog& d) { saveEnabled = d.GetDlgItem(A::IDC_SAVE)->IsWindowEnabled(); })
            .select(A::IDC_FILES, 1)
            .press(ok ? IDOK : IDCANCEL);
        dlg.DoModal();
        EXPECT_FALSE(saveEnabled) << "no setup selection to store through";
        EXPECT_EQ(dlg.m_strSelectedChartFile, ok ? "B" : "a");
    }
    // The scratch folder is removed so the next run starts from an empty folder.
    std::filesystem::remove_all(folder);
}

// Pictures of the five dialogs with values an acoustician would set, one file each, in the
// folder TAVELO_SCREENSHOT_DIR names.
template <class Dlg>
void Picture(Dlg& dlg, const std::string& file)
{
    // The dialog is created modeless and shown so it can be photographed without a modal loop. It
    // is destroyed once the picture is saved.
    dlg.Create(Dlg::IDD);
    dlg.ShowWindow(SW_SHOW);
    QWidget* top = dlg.m_hWnd;
    top->move(20, 20);
    tavelo_test::letTheScreenDraw();
    // The window is grabbed from its screen first. When there is no screen or the grab comes back
    // empty, the widget renders itself instead.
    QPixmap picture = top->screen() ? top->screen()->grabWindow(top->winId()) : QPixmap();
    if (picture.isNull() || picture.size().isEmpty())
        picture = top->grab();
    ASSERT_TRUE(picture.save(QString::fromStdString(file)));
    dlg.DestroyWindow();
}

TEST(LayoutSettingsDialogs, Screenshots)
{
    // An unset or empty variable skips the test, so ordinary runs write no files.
    const char* dir = std::getenv("TAVELO_SCREENSHOT_DIR");
    if (!dir || !*dir)
        GTEST_SKIP() << "set TAVELO_SCREENSHOT_DIR to a folder to save the pictures";
    const std::string d = std::string(dir) + "/";
    {
        CWaterfallSettingsDlg dlg;
        dlg.m_dSampleRate = 48000;
        dlg.m_nUpperLimitSamples = 24000;
        dlg.m_nFloorType = 2;
        dlg.m_nShiftType = 1;
        Picture(dlg, d + "waterfall-settings.png");
    }
    {
        CHarmonicDistortionSettingsDlg dlg;
        dlg.m_bUseWeights = 1;
        dlg.m_bOrderSelected[3] = true;
        dlg.m_nWeight[3] = 50;
        Picture(dlg, d + "harmonic-distortion-settings.png");
    }
    {
        CParameterPlotSettingsDlg dlg;
        Picture(dlg, d + "parameter-plot-settings.png");
    }
    {
        CGuidelinesSettingsDlg dlg;
        for (int row = 0; row < CGuidelinesSettingsDlg::kRows; ++row) {
            dlg.m_nLineWidth[row] = 1;
            dlg.m_nLineStyle[row] = row < 3 ? 0 : 1;
        }
        Picture(dlg, d + "guidelines-settings.png");
    }
    {
        CAdvancedLayoutSettingsDlg dlg;
        // Eleven plot type names, with "Waterfall" at index 7 to match the m_nPlotType set below.
        for (int t = 0; t < 11; ++t)
            dlg.m_plotTypeNames.emplace_back(t == 7 ? "Waterfall" : "Frequency Response - Spectrum");
        dlg.m_nPlotType = 7;
        dlg.m_bThinOut = 1;
        Picture(dlg, d + "advanced-layout-settings.png");
    }
    // The limit test, statistics, text, erase, refresh and copy dialogs of the same window.
    {
        CTestOptionsDlg dlg;
        dlg.m_bShowPassFail = 1;
        Picture(dlg, d + "test-options.png");
    }
    {
        CTestCurveStylesDlg dlg;
        dlg.m_nWidth = {1, 1, 2, 2};
        Picture(dlg, d + "test-curve-styles.png");
    }
    {
        CStatisticsStylesDlg dlg;
        dlg.m_bShowValues = 1;
        dlg.m_nDecimals = 2;
        Picture(dlg, d + "statistics-styles.png");
    }
    {
        CRefreshTextDlg dlg;
        dlg.m_strInitialName = "Meas";
        Picture(dlg, d + "refresh-text.png");
    }
    {
        CEraseCurvesDlg dlg;
        dlg.m_nWhich = 1;
        Picture(dlg, d + "erase-curves.png");
    }
    {
        CManualRefreshDlg dlg;
        dlg.m_nCurves = 1;
        Picture(dlg, d + "manual-refresh.png");
    }
    {
        CCopyActivePlotOptionsDlg dlg;
        dlg.m_nSizeMode = 1;
        dlg.m_nWidth = 640;
        dlg.m_nHeight = 480;
        Picture(dlg, d + "copy-plot-options.png");
    }
}
