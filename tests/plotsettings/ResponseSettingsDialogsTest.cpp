// The frequency response, phase, group-delay, time-data and filter settings dialogs, driven as a
// user would: what they show, what OK stores in their records and what Cancel leaves.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <cstdlib>
#include <fstream>

#include <QPixmap>
#include <QWidget>

#include "framework/CComboBox.h"
#include "framework/DialogScript.h"
#include "framework/QtTestApp.h"
#include "platform/PromptService.h"
#include "platform/StoredPath.h"
#include "plot/CompensationFile.h"
#include "plotsettings/CFilterSettingsDlg.h"
#include "plotsettings/CFreqResponseSettingsDlg.h"
#include "plotsettings/CGroupDelaySettingsDlg.h"
#include "plotsettings/CPhaseSettingsDlg.h"
#include "plotsettings/CTimeDataSettingsDlg.h"

namespace fs = std::filesystem;

namespace {

// These read the live state of a control while the dialog is open, for use inside inspect steps.
bool Enabled(CDialog& d, int id) { return d.GetDlgItem(id)->IsWindowEnabled(); }
bool Visible(CDialog& d, int id) { return d.GetDlgItem(id)->IsWindowVisible(); }
CString Text(CDialog& d, int id) { return d.GetDlgItem(id)->GetWindowText(); }

}  // namespace

TEST(PhaseSettingsDialog, MinimumPhaseHasNoDelayToRemove)
{
    PhaseSettings record;
    CPhaseSettingsDlg dlg(record);
    DialogScript script;
    std::vector<std::pair<int, bool>> seen;
    const auto delays = [&](CDialog& d) {
        for (int id : {1096, 1109, 1097, 293, 294})
            seen.emplace_back(id, Enabled(d, id));
    };
    // Each inspect adds five entries, so seen holds ten. The first five come from phase type 2,
    // all disabled; the last five come from type 3, all enabled. The delay typed afterwards is
    // stored as 2.5 ms.
    script.on(187).select(1071, 2).inspect(delays).select(1071, 3).inspect(delays).set(1109, "2.5").press(IDOK);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(script.problems().empty());
    ASSERT_EQ(seen.size(), 10u);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_FALSE(seen[i].second) << "Minimum: " << seen[i].first;
    for (size_t i = 5; i < 10; ++i)
        EXPECT_TRUE(seen[i].second) << "Excess: " << seen[i].first;
    EXPECT_EQ(record.phaseType, 3);
    EXPECT_FLOAT_EQ(record.subtractDelayMs, 2.5f);
}

// The same three choices are made twice. Cancel leaves the record equal to a default-constructed
// one; OK stores all three.
TEST(GroupDelaySettingsDialog, OkStoresAndCancelKeeps)
{
    GroupDelaySettings record;
    {
        CGroupDelaySettingsDlg dlg(record);
        DialogScript script;
        script.on(264).select(1235, 1).select(1070, 1).check(1095).press(IDCANCEL);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
    EXPECT_EQ(record, GroupDelaySettings());
    CGroupDelaySettingsDlg dlg(record);
    DialogScript script;
    script.on(264).select(1235, 1).select(1070, 1).check(1095).press(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(record.processingType, 1);
    EXPECT_EQ(record.yAxis, 1);
    EXPECT_TRUE(record.useSmoothing);
}

TEST(FreqResponseSettingsDialog, ShiftLabelsAndResponseTypes)
{
    FreqResponseSettings record;
    CFreqResponseSettingsDlg dlg(record);
    DialogScript script;
    CString label;
    bool shiftLin = false, fixFreq = true, fastShown = false, smoothingOn = true, settingsShown = false;
    // Y axis 1 with shift type 3 relabels the shift as linear, enables 299 and disables 292.
    // Selecting row 4 of 1072 shows and enables 1076, disables 1095 and hides 1195.
    script.on(178)
        .select(1070, 1)
        .select(286, 3)
        .inspect([&](CDialog& d) {
            label = Text(d, 1589);
            shiftLin = Enabled(d, 299);
            fixFreq = Enabled(d, 292);
        })
        .select(1072, 4)
        .inspect([&](CDialog& d) {
            fastShown = Visible(d, 1076) && Enabled(d, 1076);
            smoothingOn = Enabled(d, 1095);
            settingsShown = Visible(d, 1195);
        })
        .press(IDOK);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(script.problems().empty());
    EXPECT_EQ(label, "Subtract [linear]:");
    EXPECT_TRUE(shiftLin);
    EXPECT_FALSE(fixFreq);
    EXPECT_TRUE(fastShown);
    EXPECT_FALSE(smoothingOn);
    EXPECT_FALSE(settingsShown);
    EXPECT_EQ(record.type, 4);
    EXPECT_EQ(record.shiftType, 3);
    // The default linear factor 8 is a shift of 20 log10 8 dB, or 10 log10 8 dB squared.
    EXPECT_NEAR(record.GetShiftInDB(), 18.0618, 1e-4);
    // yAxis 2 is the squared scale, as in the axis-title cases, so the factor becomes 10 × log10 8
    // = 9.0309 dB.
    record.yAxis = 2;
    EXPECT_NEAR(record.GetShiftInDB(), 9.0309, 1e-4);
}

TEST(FreqResponseSettingsDialog, AxisTitlesByResponseTypeUnitAndDistortion)
{
    // The distortion clause holds for every level type the distortion flag is stored with, the
    // band-integrated and coefficient types too: a ratio to the fundamental has no unit.
    struct Case {
        // Each case sets a record and a title context, then gives the expected return value and
        // both titles.
        const char* what;
        int type, yAxis;
        bool distortion, divide, fundamental;
        CString label;
        bool ok;
        CString x, y;
    } cases[] = {
        {"magnitude", 0, 0, false, true, false, "[SPL]", true, "Frequency [Hz]", "[SPL][dB]"},
        {"linear real part", 1, 1, false, true, false, "[SPL]", true, "Frequency [Hz]", "[SPL][Linear]"},
        {"squared", 2, 2, false, true, false, "[Volts] / [Volts]", true, "Frequency [Hz]", "[Volts] / [Volts][Squared]"},
        {"a voltage level names its reference alone", 0, 0, false, true, false, "[dBu]", true, "Frequency [Hz]",
         "[dBu]"},
        {"a voltage ratio too", 3, 0, true, true, false, "[dBV / dBV]", true, "Frequency [Hz]", "[dBV / dBV]"},
        {"distortion over the fundamental", 0, 0, true, true, false, "[SPL]", true, "Frequency [Hz]", "[dB]"},
        {"distortion of octave bands", 3, 0, true, true, false, "[SPL]", true, "Frequency [Hz]", "[dB]"},
        {"distortion of third octaves", 4, 1, true, true, false, "[SPL]", true, "Frequency [Hz]", "[Linear]"},
        {"distortion of a coefficient", 9, 0, true, true, false, "[SPL]", true, "Frequency [Hz]", "[dB]"},
        {"distortion with the fundamental plotted", 3, 0, true, true, true, "[SPL]", true, "Frequency [Hz]",
         "[SPL][dB]"},
        {"distortion not divided", 0, 0, true, false, false, "[SPL]", true, "Frequency [Hz]", "[SPL][dB]"},
        {"specific loudness", 5, 0, true, true, false, "[SPL]", true, "Critical band [Bark]", "Sone/Bark"},
        {"airborne rating", 7, 0, true, true, false, "[SPL]", true, "Frequency [Hz]", "R'w [dB]"},
        {"impact rating", 10, 0, false, true, false, "[SPL]", true, "Frequency [Hz]", "L'nTw [dB]"},
        {"a level scale outside the table", 0, 3, true, true, false, "[SPL]", false, "Frequency [Hz]", ""},
    };
    for (const Case& c : cases) {
        // Every expectation in the loop is labelled with the case's description.
        SCOPED_TRACE(c.what);
        FreqResponseSettings s;
        s.type = c.type;
        s.yAxis = c.yAxis;
        s.distortion = c.distortion;
        FreqResponseSettings::TitleContext context;
        context.unitLabel = c.label;
        context.airborneLabel = "R'w [dB]";
        context.impactLabel = "L'nTw [dB]";
        context.divWithFundamental = c.divide;
        context.plotFundamental = c.fundamental;
        // Both titles start as "unset", so the case outside the table shows that titles are still
        // written, x as the frequency title and y as empty, even when GetAxisTitles returns false.
        CString x = "unset", y = "unset";
        EXPECT_EQ(s.GetAxisTitles(context, x, y), c.ok);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

TEST(CompensationFiles, MultiChannelSetsAndMissingFiles)
{
    // The scratch root is cleared first because the second half of the test writes Mic_ch1.txt,
    // which would otherwise already exist.
    const fs::path root = fs::path(TAVELO_TEST_SCRATCH) / "compensation";
    // An earlier run leaves the file the second half writes: start from an empty folder.
    fs::remove_all(root);
    fs::create_directories(root / "Microphone Compensation");
    // Stored paths resolve under the scratch root until the provider is reset to empty at the end.
    StoredPath::SetSetupsRootProvider([root] { return root.string() + "/"; });
    // Channel index 2 resolves the multi-channel name to Mic_ch3.txt, so channels count from 0 in
    // the index and from 1 in the file name.
    EXPECT_EQ(CompensationFilePath("Mic_MultiCh1-4", 2, true, true),
              CString((root / "Microphone Compensation" / "Mic_ch3.txt").string()));
    // A plain name with both flags false comes back unchanged.
    EXPECT_EQ(CompensationFilePath("Flat", 2, false, false), "Flat");
    // Mic_ch1 to Mic_ch3 fold into one multi-channel entry, named after the channel range, while
    // Flat stays as it is.
    EXPECT_EQ(GroupCompensationNames({"Flat", "Mic_ch1", "Mic_ch2", "Mic_ch3"}),
              (std::vector<CString>{"Flat", "Mic_MultiCh1-3"}));

    QueuedPrompts prompts;
    CString path;
    // Channel 0 needs Mic_ch1.txt, which does not exist yet. The lookup fails and raises one
    // prompt carrying the help id checked below.
    EXPECT_FALSE(GetCompensationFile("Mic_MultiCh1-4", path, 0, true));
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].helpId, 34547u);
    // Once the file exists the same lookup succeeds, and the prompt count stays at 1.
    std::ofstream(root / "Microphone Compensation" / "Mic_ch1.txt") << "20 0\n";
    EXPECT_TRUE(GetCompensationFile("Mic_MultiCh1-4", path, 0, true));
    EXPECT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    StoredPath::SetSetupsRootProvider({});
}

TEST(TimeDataSettingsDialog, SchroederForcesDcRemovalAndDecibels)
{
    // Kind 3 opens the Schroeder template, 290. The record comes in with DC removal off and y axis
    // 1, and the dialog shows DC removal checked and locked and the y axis locked at row 0. OK
    // writes both into the record.
    TimeDataSettings record = TimeDataSettings::ForKind(3);
    record.yAxis = 1;
    record.removeDC = false;
    CTimeDataSettingsDlg dlg(record, 3);
    DialogScript script;
    CString caption;
    bool dcChecked = false, dcEnabled = true, yEnabled = true;
    int ySel = -1;
    std::vector<CString> special;
    script.on(290)
        .inspect([&](CDialog& d) {
            caption = d.GetWindowText();
            dcChecked = d.IsDlgButtonChecked(1072);
            dcEnabled = Enabled(d, 1072);
            yEnabled = Enabled(d, 1070);
            auto* y = static_cast<CComboBox*>(d.GetDlgItem(1070));
            ySel = y->GetCurSel();
            auto* s = static_cast<CComboBox*>(d.GetDlgItem(1076));
            for (int i = 0; i < s->GetCount(); ++i)
                special.push_back(s->GetLBText(i));
        })
        .press(IDOK);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(caption, "Schroeder Curve Settings");
    EXPECT_TRUE(dcChecked);
    EXPECT_FALSE(dcEnabled);
    EXPECT_FALSE(yEnabled);
    EXPECT_EQ(ySel, 0);
    EXPECT_EQ(special, (std::vector<CString>{"Truncation & Compensation", "Truncation", "Whole Response"}));
    EXPECT_TRUE(record.removeDC);
    EXPECT_EQ(record.yAxis, 0);
}

TEST(TimeDataSettingsDialog, SpeedOfSoundInFeetIsStoredInMetres)
{
    // 1125 ft/s typed with the unit in feet is 342.9 m/s.
    TimeDataSettings record;
    {
        CTimeDataSettingsDlg dlg(record, 0);
        DialogScript script;
        // 1125 ft/s × 0.3048 = 342.9 m/s, the value the record keeps.
        script.on(168).select(1077, 1).set(1068, "1125").press(IDOK);
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_TRUE(script.problems().empty());
    }
    EXPECT_NEAR(record.speedOfSoundInMeterPerSec, 342.9, 1e-9);

    // Switching the unit converts what is shown: 344 m/s is 1128.61 ft/s.
    TimeDataSettings fresh;
    CTimeDataSettingsDlg dlg(fresh, 0);
    DialogScript script;
    CString shown;
    // 344 / 0.3048 = 1128.608…, shown as "1128.61". Cancel leaves the record at 344 m/s with unit
    // 0.
    script.on(168).select(1077, 1).inspect([&](CDialog& d) { shown = Text(d, 1068); }).press(IDCANCEL);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(shown, "1128.61");
    EXPECT_DOUBLE_EQ(fresh.speedOfSoundInMeterPerSec, 344.0);
    EXPECT_EQ(fresh.speedUnit, 0);
}

TEST(FilterSettingsDialog, OkRefusesWhatCannotBeDesigned)
{
    struct Case {
        const char* what;
        int type;
        const char* centre;
        const char* end;
        // The first character of message tells the cases apart: an empty message means OK must
        // pass.
        const char* message;   // empty: accepted
    };
    const Case cases[] = {
        {"band-pass at 0 Hz", 0, "0", "1000", "The center frequency value is illegal"},
        {"range upside down", 5, "1000", "100", "The \"end\" center frequency value is illegal."},
        {"range of no width", 5, "500", "500", "The \"end\" center frequency value is illegal."},
        {"range", 5, "100", "1000", ""},
        {"band-pass", 0, "63", "1000", ""},
    };
    // The range type, 5, refuses an end of 100 below a centre of 1000 and an end equal to the
    // centre, 500 and 500. A band-pass centre of 0 is refused. A refused OK leaves the record
    // equal to a default one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FilterSettings record;
        QueuedPrompts prompts;
        CFilterSettingsDlg dlg(record);
        DialogScript script;
        bool openAfterOk = false;
        script.on(400)
            .select(1075, c.type)
            .set(1065, c.centre)
            .set(1077, c.end)
            .press(IDOK)
            .inspect([&](CDialog& d) { openAfterOk = !d.IsEnded(); })
            .press(IDCANCEL);
        dlg.DoModalWithMode(false);
        if (*c.message) {
            EXPECT_TRUE(openAfterOk);
            ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
            EXPECT_EQ(prompts.asked()[0].text, c.message);
            EXPECT_EQ(record, FilterSettings());
        } else {
            EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
            EXPECT_EQ(record.type, c.type);
            // An accepted OK stores the type and the centre frequency text as typed.
            EXPECT_EQ(record.bpBsCenterFreq, c.centre);
        }
    }
}

TEST(FilterSettingsDialog, RangeHidesTheBandwidthAndRoomBandsFollowTheirChoice)
{
    FilterSettings record;
    CFilterSettingsDlg dlg(record);
    DialogScript script;
    CString rangeLabel, centreLabel;
    bool bandwidthShownForRange = true, bandwidthShownAgain = false;
    CString first, last;
    // The range type relabels 1839 and hides 1791, and type 0 brings both back. With type 4 and
    // row 0 of 1792, the band combos show their first and last bands.
    script.on(400)
        .select(1075, 5)
        .inspect([&](CDialog& d) {
            rangeLabel = Text(d, 1839);
            bandwidthShownForRange = Visible(d, 1791);
        })
        .select(1075, 0)
        .inspect([&](CDialog& d) {
            centreLabel = Text(d, 1839);
            bandwidthShownAgain = Visible(d, 1791);
        })
        .select(1075, 4)
        .select(1792, 0)
        .inspect([&](CDialog& d) {
            auto* from = static_cast<CComboBox*>(d.GetDlgItem(1082));
            auto* to = static_cast<CComboBox*>(d.GetDlgItem(1083));
            first = from->GetLBText(from->GetCurSel());
            last = to->GetLBText(to->GetCurSel());
        })
        .press(IDCANCEL);
    dlg.DoModalWithMode(false);
    EXPECT_EQ(rangeLabel, "Freq. range [Hz]:");
    EXPECT_FALSE(bandwidthShownForRange);
    EXPECT_EQ(centreLabel, "Center freq. [Hz]:");
    EXPECT_TRUE(bandwidthShownAgain);
    // The octave bank at 48 kHz: 62.5 Hz to 16 kHz.
    EXPECT_EQ(first, "63");
    EXPECT_EQ(last, "16000");
}

// With TAVELO_SCREENSHOT_DIR set (tools/screenshot_response_settings.sh, under Xvfb), a picture
// of every template of these dialogs, each showing its controls as they open.
TEST(ResponseSettingsDialogs, Screenshots)
{
    // The test is skipped without a folder, so ordinary runs write no pictures.
    const char* dir = std::getenv("TAVELO_SCREENSHOT_DIR");
    if (!dir || !*dir)
        GTEST_SKIP() << "no TAVELO_SCREENSHOT_DIR";
    FreqResponseSettings fr;
    PhaseSettings ph;
    GroupDelaySettings gd;
    TimeDataSettings td[4] = {TimeDataSettings::ForKind(0), TimeDataSettings::ForKind(1), TimeDataSettings::ForKind(2),
                              TimeDataSettings::ForKind(3)};
    FilterSettings filter;
    // Each picture is taken inside the modal run, after the screen has had time to draw, and the
    // dialog is then cancelled so no record changes.
    const auto shoot = [&](CDialog& dlg, int templateId, const char* name) {
        DialogScript script;
        script.on(templateId)
            .inspect([&](CDialog& d) {
                tavelo_test::letTheScreenDraw(200);
                EXPECT_TRUE(d.m_hWnd->grab().save(QString::fromUtf8((std::string(dir) + "/" + name + ".png").c_str())));
            })
            .press(IDCANCEL);
        dlg.DoModal();
    };
    CFreqResponseSettingsDlg a(fr);
    shoot(a, 178, "freq_response_178");
    CPhaseSettingsDlg b(ph);
    shoot(b, 187, "phase_187");
    CGroupDelaySettingsDlg c(gd);
    shoot(c, 264, "group_delay_264");
    // File names follow the kind index 0 to 3, and TemplateOf gives each kind's template, e.g. 168
    // for kind 0 and 290 for kind 3, as in the tests above.
    const char* names[] = {"time_data_168", "step_response_292", "etc_291", "schroeder_290"};
    for (int k = 0; k < 4; ++k) {
        CTimeDataSettingsDlg d(td[k], k);
        shoot(d, CTimeDataSettingsDlg::TemplateOf(k), names[k]);
    }
    CFilterSettingsDlg e(filter);
    shoot(e, 400, "filter_400");
}
