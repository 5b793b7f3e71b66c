// The "Time Window" dialog over a window record: what OK keeps, what Cancel puts back, and the
// buttons that act at once. Sample counts at 48 kHz: 1 ms is 48 samples.
#include <gtest/gtest.h>

#include "core/TimeWindowSource.h"
#include "framework/AfxStrings.h"
#include "framework/DialogScript.h"
#include "framework/QtTestApp.h"
#include "platform/PromptService.h"
#include "plotsettings/CTimeWindowDlg.h"

using D = CTimeWindowDlg;

namespace {

// Always reports 48000 Hz and length samples; tests change length to move the last sample.
struct Source : TimeWindowSource {
    int length = 96000;   // 2 s
    bool GetSampleRateAndLength(double& fs, int& n) const override
    {
        fs = 48000;
        n = length;
        return true;
    }
    bool NamesMeasurement() const override { return true; }
};

CString Text(CDialog& d, int id)
{
    CString t;
    d.GetDlgItemText(id, t);
    return t;
}

}  // namespace

TEST(TimeWindowDlg, ShortWindowBelowTheLeastIsAdjustedOnOk)
{
    const struct {
        const char* typed;
        const char* kept;
        bool message;
    } cases[] = {{"0.005", "0.01", true}, {"x", "0.01", true}, {"0.01", "0.01", false}, {"25", "25", false}};
    for (const auto& c : cases) {
        QueuedPrompts prompts;
        DialogScript script;
        Source src;
        TimeWindowSettings w;
        // The last argument is false, giving the ordinary form; the reference form with its own
        // caption is opened with true in the last test.
        D dlg(w, src, 1, 344.0, false);
        script.on(D::IDD).set(D::IDC_ADAPTIVE_LENGTH, c.typed).press(IDOK);
        EXPECT_EQ(dlg.DoModal(), IDOK);
        // The short window length is kept as text, so "x" and "0.005" both become the string
        // "0.01".
        EXPECT_EQ(w.adaptiveWinLen, CString(c.kept)) << c.typed;
        ASSERT_EQ(prompts.asked().size(), c.message ? 1u : 0u) << c.typed << prompts.askedTexts();
        if (c.message) {
            EXPECT_EQ(prompts.asked()[0].text,
                      CString("The short window length cannot be less than 0.01, and has been adjusted."));
        }
        EXPECT_TRUE(script.problems().empty());
    }
}

TEST(TimeWindowDlg, CancelRestoresTheUpperLimitButKeepsTheDetectedLower)
{
    DialogScript script;
    Source src;
    // 48000 samples at 48 kHz is 1 s; the last sample, 47999, is 47999 / 48 = 999.979 ms when
    // shown to three decimals.
    src.length = 48000;
    TimeWindowSettings w;
    w.lowerLimit = 0;
    w.upperLimit = 100;
    D dlg(w, src, 1, 344.0, false);
    // The stub detector reports sample 101; the lower limit goes one sample before it, 100 / 48 =
    // 2.083 ms.
    dlg.m_findImpulseStart = [](int& start) {
        start = 101;
        return true;
    };
    CString shownUpper, shownLower;
    script.on(D::IDD)
        .press(D::IDC_END_AS_UPPER)
        .press(D::IDC_DETECT_LOWER)
        .inspect([&](CDialog& d) {
            shownUpper = Text(d, D::IDC_UPPER);
            shownLower = Text(d, D::IDC_LOWER);
        })
        .press(IDCANCEL);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(shownUpper, CString("999.979"));   // 47999 samples
    EXPECT_EQ(shownLower, CString("2.083"));     // sample 100, one before the start
    EXPECT_DOUBLE_EQ(w.upperLimit, 100.0);
    // The detected lower limit is written into the record at once, so Cancel leaves 100 / 48 ms
    // while upper returns to 100.
    EXPECT_DOUBLE_EQ(w.lowerLimit, 100.0 / 48);
    EXPECT_TRUE(script.problems().empty());
}

TEST(TimeWindowDlg, UnitChangeShowsWholeSamplesAndCancelReturnsToTheTimeDataUnit)
{
    DialogScript script;
    Source src;
    TimeWindowSettings w;
    w.lowerLimit = 10.5;
    w.upperLimit = 100;
    CString inSamples, backInMs;
    script.on(D::IDD)
        .select(D::IDC_UNIT, 0)
        .inspect([&](CDialog& d) { inSamples = Text(d, D::IDC_LOWER); })
        .select(D::IDC_UNIT, 1)
        .inspect([&](CDialog& d) { backInMs = Text(d, D::IDC_LOWER); })
        .select(D::IDC_UNIT, 0)
        .press(IDCANCEL);
    D dlg(w, src, 1, 344.0, false);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(inSamples, CString("504"));
    EXPECT_EQ(backInMs, CString("10.500"));
    // Left in samples and cancelled: the record is read in milliseconds again, not as 480 ms.
    EXPECT_EQ(w.valuesUnit, 1);
    EXPECT_DOUBLE_EQ(w.lowerLimit, 10.5);
    EXPECT_DOUBLE_EQ(w.upperLimit, 100.0);
    EXPECT_DOUBLE_EQ(w.fixedLength, 200.0);
}

TEST(TimeWindowDlg, OkKeepsTheValuesInTheTimeDataUnit)
{
    DialogScript script;
    Source src;
    TimeWindowSettings w;
    script.on(D::IDD)
        .select(D::IDC_WINDOW_TYPE, 6)
        .select(D::IDC_UNIT, 0)
        .set(D::IDC_LOWER, "96")
        .set(D::IDC_UPPER, "4800")
        .check(D::IDC_END_AS_UPPER_AUTO, 0)
        .check(D::IDC_FIXED_RADIO)
        .set(D::IDC_FIXED, "960")
        .check(D::IDC_DETECT_START, 1)
        .select(D::IDC_TEXT_INSIDE, 1)
        .press(IDOK);
    D dlg(w, src, 1, 344.0, false);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(w.windowType, 6);
    EXPECT_TRUE(w.IsHalfWindow());
    EXPECT_EQ(w.valuesUnit, 1);
    EXPECT_DOUBLE_EQ(w.lowerLimit, 2.0);
    EXPECT_DOUBLE_EQ(w.upperLimit, 100.0);
    EXPECT_DOUBLE_EQ(w.fixedLength, 20.0);
    EXPECT_EQ(w.useFixedSize, 1);
    EXPECT_TRUE(w.detectStart);
    EXPECT_FALSE(w.setEndAsUpper);
    EXPECT_EQ(w.textInside, 1);
    EXPECT_TRUE(script.problems().empty());
}

TEST(TimeWindowDlg, ReferenceWindowCaptionAndFixedLengthControls)
{
    DialogScript script;
    Source src;
    TimeWindowSettings w;
    w.useFixedSize = 1;
    w.windowType = 42;   // from an edited setup: shown as rectangular
    CString caption;
    // Each starting value is the opposite of the expected one, so a step that never ran fails the
    // checks.
    bool upperEnabled = true, fixedEnabled = false;
    int type = -1;
    script.on(D::IDD)
        .inspect([&](CDialog& d) {
            d.GetWindowText(caption);
            upperEnabled = d.GetDlgItem(D::IDC_UPPER)->IsWindowEnabled();
            fixedEnabled = d.GetDlgItem(D::IDC_FIXED)->IsWindowEnabled();
            type = static_cast<CComboBox*>(d.GetDlgItem(D::IDC_WINDOW_TYPE))->GetCurSel();
        })
        .press(IDCANCEL);
    D dlg(w, src, 1, 344.0, true);
    dlg.DoModal();
    EXPECT_EQ(caption, CString("Reference Measurement Time Window"));
    // With useFixedSize set, the upper-limit field is disabled and the fixed-length field is
    // enabled.
    EXPECT_FALSE(upperEnabled);
    EXPECT_TRUE(fixedEnabled);
    // A stored type outside the list opens as entry 0.
    EXPECT_EQ(type, 0);
}
