// The smoothing settings dialog: its validation with the dialog open, what it shows for each
// bandwidth type and owner, the parameter vector and its setup-file section.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <sstream>

#include "framework/AfxStrings.h"
#include "framework/DialogScript.h"
#include "framework/QtTestApp.h"
#include "plotsettings/CSmoothingSettingsDlg.h"

using D = CSmoothingSettingsDlg;

TEST(SmoothingSettings, OkIsRefusedUntilTheValuesAreValid)
{
    struct Case {
        int id;
        const char* text;
        // A nonzero value is the string resource id whose loaded text must be the single prompt
        // shown.
        unsigned message;   // 0: accepted
    };
    // The accepted and refused values set each field's range; for example "5" is an accepted
    // fraction, "6" is refused, and "0.05" is refused as a constant where "0.1" is accepted.
    const Case cases[] = {
        {D::IDC_FRACTION, "1/3", 0},       {D::IDC_FRACTION, "6", 34528},     {D::IDC_FRACTION, "0", 34528},
        {D::IDC_FRACTION, "1/0", 34528},   {D::IDC_FRACTION, "5", 0},         {D::IDC_POINTS, "0", 34529},
        {D::IDC_POINTS, "1000", 0},        {D::IDC_POINTS, "1000.5", 34529},  {D::IDC_START_OCTAVE, "100001", 34530},
        {D::IDC_START_OCTAVE, "0", 0},     {D::IDC_CONSTANT, "0.1", 0},       {D::IDC_CONSTANT, "0.05", 34531},
        {D::IDC_CONSTANT, "10000", 0},
    };
    for (const Case& c : cases) {
        // A fresh prompt queue, script and dialog for each case keep one case's prompts and state
        // out of the next.
        QueuedPrompts prompts;
        DialogScript script;
        D dlg;
        dlg.m_nBandwidthType = D::CONSTANT_THEN_OCTAVE;   // every field on show
        bool openAfterOk = false;
        // Cancel only takes effect if OK left the dialog open, so the result of DoModal shows
        // whether OK accepted the typed text.
        script.on(D::IDD)
            .set(c.id, c.text)
            .press(IDOK)
            .inspect([&](CDialog& d) { openAfterOk = !d.IsEnded(); })
            .press(IDCANCEL);
        const int result = dlg.DoModal();
        if (c.message == 0) {
            EXPECT_EQ(result, IDOK) << c.text;
            EXPECT_TRUE(prompts.asked().empty()) << c.text << prompts.askedTexts();
        } else {
            EXPECT_EQ(result, IDCANCEL) << c.text;
            EXPECT_TRUE(openAfterOk) << "the dialog stays open: " << c.text;
            ASSERT_EQ(prompts.asked().size(), 1u) << c.text << prompts.askedTexts();
            // The prompt is compared with the resource's loaded text, not with its id.
            EXPECT_EQ(prompts.asked()[0].text, AfxLoadString(c.message)) << c.text;
        }
    }
}

TEST(SmoothingSettings, StoredBadValuesAreReportedWhenTheDialogOpens)
{
    QueuedPrompts prompts;
    DialogScript script;
    script.on(D::IDD).press(IDCANCEL);
    D dlg;
    // "0" is a points value that OK refuses in the test above; here the message appears when the
    // dialog opens, before any input.
    dlg.m_strPointsPerBandwidth = "0";
    dlg.DoModal();
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text, "Smoothing Error. The number of points per bandwidth is not correct.");

    D badType;
    // 5 lies outside the three bandwidth types, 0 to 2, that this file uses.
    badType.m_nBandwidthType = 5;
    // A new queue, so index 0 is Validate's own prompt and not the one left over from the DoModal
    // call above.
    QueuedPrompts again;
    EXPECT_FALSE(badType.Validate());
    EXPECT_EQ(again.asked()[0].text, "The type of smoothing is not valid. It is now set to octave band smoothing.");
    EXPECT_EQ(badType.m_nBandwidthType, D::OCTAVE);
}

TEST(SmoothingSettings, TheDefaultsGiveTheParameterRow)
{
    const D dlg;
    const mlib::M<double> p = dlg.GetParamVector();
    ASSERT_EQ(p.rows(), 1);
    ASSERT_EQ(p.cols(), 6);
    const double expected[] = {0, 0, 1, 0, 0, 0};
    // The matrix is indexed from 1, so p(i) is compared with expected[i - 1].
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(p(i), expected[i - 1]) << i;
    D power;
    power.m_nBandwidthType = 2;
    power.m_bPowerSmoothing = 1;
    power.m_bStopAtLowFreq = 1;
    const mlib::M<double> q = power.GetParamVector();
    EXPECT_EQ(q(1), 2);
    EXPECT_EQ(q(2), 1);
    // Both flags are 1 here, so these checks show that positions 2 and 4 carry the flags but not
    // which flag goes where.
    EXPECT_EQ(q(4), 1);
}

namespace {

struct Shown {
    std::vector<int> visible;
};

// Collects ids in the fixed order of this list, so each expected vector below must list its ids in
// the same order.
std::vector<int> visibleOf(CDialog& d)
{
    std::vector<int> ids;
    for (int id : {D::IDC_FRACTION, D::IDC_FRACTION_LABEL, D::IDC_POINTS, D::IDC_POINTS_LABEL, D::IDC_START_OCTAVE,
                   D::IDC_START_OCTAVE_LABEL, D::IDC_CONSTANT, D::IDC_CONSTANT_LABEL, D::IDC_STOP_AT_LOW_FREQ,
                   D::IDC_INTERPOLATE, D::IDC_POWER_SMOOTHING, D::IDC_INTEGRATION})
        if (d.GetDlgItem(id)->IsWindowVisible())
            ids.push_back(id);
    return ids;
}

}  // namespace

TEST(SmoothingSettings, TheBandwidthTypeShowsItsFieldsAndOnlyTheFrequencyResponseShowsTwoOptions)
{
    std::vector<std::vector<int>> seen;
    DialogScript script;
    // One step list drives the whole modal run: each type is selected in turn and the visible
    // controls are recorded after each selection.
    auto& steps = script.on(D::IDD);
    for (int type : {0, 1, 2})
        steps.select(D::IDC_BANDWIDTH_TYPE, type).inspect([&](CDialog& d) { seen.push_back(visibleOf(d)); });
    steps.press(IDOK);
    // Without m_bOpenedFromFreqResponse, power smoothing and integration are in none of the three
    // snapshots.
    D phase;   // as the phase and group-delay settings open it
    ASSERT_EQ(phase.DoModal(), IDOK);
    ASSERT_EQ(seen.size(), 3u);
    const std::vector<int> octave = {D::IDC_FRACTION, D::IDC_FRACTION_LABEL, D::IDC_POINTS, D::IDC_POINTS_LABEL,
                                     D::IDC_STOP_AT_LOW_FREQ, D::IDC_INTERPOLATE};
    const std::vector<int> constant = {D::IDC_POINTS, D::IDC_POINTS_LABEL, D::IDC_CONSTANT, D::IDC_CONSTANT_LABEL,
                                       D::IDC_INTERPOLATE};
    const std::vector<int> both = {D::IDC_FRACTION, D::IDC_FRACTION_LABEL, D::IDC_POINTS, D::IDC_POINTS_LABEL,
                                   D::IDC_START_OCTAVE, D::IDC_START_OCTAVE_LABEL, D::IDC_CONSTANT, D::IDC_CONSTANT_LABEL,
                                   D::IDC_STOP_AT_LOW_FREQ, D::IDC_INTERPOLATE};
    EXPECT_EQ(seen[0], octave);
    EXPECT_EQ(seen[1], constant);
    EXPECT_EQ(seen[2], both);
    // OK keeps the last selection made, type 2.
    EXPECT_EQ(phase.m_nBandwidthType, 2);

    std::vector<int> fromFreqResponse;
    DialogScript second;
    // close() uses the close box, so DoModal returns IDCANCEL rather than IDOK.
    second.on(D::IDD).inspect([&](CDialog& d) { fromFreqResponse = visibleOf(d); }).close();
    D freq;
    freq.m_bOpenedFromFreqResponse = true;
    EXPECT_EQ(freq.DoModal(), IDCANCEL);
    // Only here, with the frequency-response flag set, do both options become visible.
    EXPECT_NE(std::find(fromFreqResponse.begin(), fromFreqResponse.end(), int(D::IDC_POWER_SMOOTHING)), fromFreqResponse.end());
    EXPECT_NE(std::find(fromFreqResponse.begin(), fromFreqResponse.end(), int(D::IDC_INTEGRATION)), fromFreqResponse.end());
    EXPECT_FALSE(freq.m_bOpenedFromFreqResponse) << "the close box forgets who opened it";
}

TEST(SmoothingSettings, TheDialogFillsTheFractionListAndExchangesItsValues)
{
    DialogScript script;
    int entries = 0;
    CString shownFraction;
    script.on(D::IDD)
        .inspect([&](CDialog& d) {
            // The fraction control is a combo box; its list is filled when the dialog opens, and
            // the test expects 12 entries.
            entries = static_cast<CComboBox*>(d.GetDlgItem(D::IDC_FRACTION))->GetCount();
            shownFraction = d.GetDlgItem(D::IDC_FRACTION)->GetWindowText();
        })
        .select(D::IDC_FRACTION, 4)
        .set(D::IDC_POINTS, "16")
        .check(D::IDC_INTERPOLATE, 0)
        .check(D::IDC_STOP_AT_LOW_FREQ, 1)
        .press(IDOK);
    D dlg;
    // A stored value is shown as the combo's text when the dialog opens; choosing entry 4 then
    // stores "1/3", the text of that entry.
    dlg.m_strFraction = "1/6";
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(entries, 12);
    EXPECT_EQ(shownFraction, "1/6");
    EXPECT_EQ(dlg.m_strFraction, "1/3");
    EXPECT_EQ(dlg.m_strPointsPerBandwidth, "16");
    EXPECT_EQ(dlg.m_bInterpolate, 0);
    EXPECT_EQ(dlg.m_bStopAtLowFreq, 1);
    // No scripted step reported a problem, so every set, select and check reached its control.
    EXPECT_TRUE(script.problems().empty());
}

TEST(SmoothingSettings, TheSetupSectionWritesAndReadsFiveKeysInOrder)
{
    D dlg;
    dlg.m_nBandwidthType = 2;
    dlg.m_strPointsPerBandwidth = "8";
    dlg.m_strStartOctaveHz = "700";
    dlg.m_strFraction = "1/12";
    dlg.m_strConstantHz = "50";
    std::stringstream out;
    // Each key is written as "[key]", a tab, the value and a newline, in a fixed order: type,
    // points, start octave, fraction, constant.
    ASSERT_TRUE(dlg.WriteSetup(out));
    EXPECT_EQ(out.str(),
              "[Smoothing_BandwidthType]\t2\n"
              "[Smoothing_PointsPerBandwidth]\t8\n"
              "[Smoothing_StartWithOctave]\t700\n"
              "[Smoothing_FractionBandwidth]\t1/12\n"
              "[Smoothing_ConstantBandwidth]\t50\n");

    // A foreign section follows, to prove the reader consumes exactly its own five lines and
    // leaves the rest of the stream.
    std::stringstream in(out.str() + "[NextSection]\t1\n");
    D back;
    ASSERT_TRUE(back.ReadSetup(in));
    EXPECT_EQ(back.m_nBandwidthType, 2);
    EXPECT_EQ(back.m_strPointsPerBandwidth, "8");
    EXPECT_EQ(back.m_strStartOctaveHz, "700");
    EXPECT_EQ(back.m_strFraction, "1/12");
    EXPECT_EQ(back.m_strConstantHz, "50");
    std::string next;
    in >> next;
    EXPECT_EQ(next, "[NextSection]") << "the reader stops after its own five lines";
}

TEST(SmoothingSettings, AShortSectionFailsTheStreamAndKeepsWhatWasRead)
{
    // Only two of the five lines are present, so the third read hits end of stream.
    std::stringstream in("[Smoothing_BandwidthType]\t1\n[Smoothing_PointsPerBandwidth]\t32\n");
    D dlg;
    EXPECT_FALSE(dlg.ReadSetup(in));
    EXPECT_TRUE(in.fail());
    EXPECT_EQ(dlg.m_nBandwidthType, 1);
    EXPECT_EQ(dlg.m_strPointsPerBandwidth, "32");
    // The constant was never read, so it keeps its default of "100".
    EXPECT_EQ(dlg.m_strConstantHz, "100");

    // A non-numeric bandwidth type fails the first read.
    std::stringstream bad("[Smoothing_BandwidthType]\tx\n");
    D other;
    EXPECT_FALSE(other.ReadSetup(bad));
    std::stringstream broken;
    // The stream is bad before writing, so WriteSetup reports the failure instead of writing.
    broken.setstate(std::ios::badbit);
    EXPECT_FALSE(other.WriteSetup(broken));
}

TEST(SmoothingSettings, NumbersReadTheSameUnderADecimalCommaLocale)
{
    // setlocale's returned pointer may be overwritten by the next call, so its text is copied into
    // a string before the locale is changed.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "no de_DE.UTF-8 locale";
    QueuedPrompts prompts;
    D dlg;
    dlg.m_strConstantHz = "0.1";        // "0" to a locale-bound atof: refused
    dlg.m_strPointsPerBandwidth = "0.5";
    // Under a decimal-comma parse, "0.5" would read as 0, which the first test shows is refused
    // for both points and fraction, so acceptance here shows a locale-independent parse.
    dlg.m_strFraction = "0.5";
    const bool valid = dlg.Validate();
    // The old locale is restored before any expectation, so the rest of the test binary runs under
    // it whatever the result.
    std::setlocale(LC_ALL, before.c_str());
    EXPECT_TRUE(valid);
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
}
