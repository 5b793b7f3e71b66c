// "General Frequency Domain Settings": the transform size as the controls change it, its warnings,
// and the frequency separation shown.
#include <gtest/gtest.h>

#include "framework/AfxStrings.h"
#include "framework/DialogScript.h"
#include "framework/QtTestApp.h"
#include "platform/PromptService.h"
#include "plotsettings/CFreqDomainSettingsDlg.h"

using D = CFreqDomainSettingsDlg;

namespace {

// Returns the text of control id in the open dialog.
CString Text(CDialog& d, int id)
{
    CString t;
    d.GetDlgItemText(id, t);
    return t;
}

}  // namespace

TEST(FreqDomainSettingsDlg, AFixedSizeBelowTheWindowIsWarnedAboutAndKept)
{
    QueuedPrompts prompts;
    DialogScript script;
    FreqDomainSettings fd;
    D dlg(fd);
    // Window length and sample rate come from these callbacks, not from a measurement.
    dlg.m_generalWindowLength = [] { return 2000; };
    dlg.m_activeSampleRate = [] { return 48000.0; };
    CString separation;
    script.on(D::IDD)
        .check(D::IDC_FFT_FIXED)
        .set(D::IDC_FFT_SIZE, "1000")
        .leave(D::IDC_FFT_SIZE)
        .inspect([&](CDialog& d) { separation = Text(d, D::IDC_FREQ_SEPARATION); })
        .press(IDOK);
    // Leaving the field at 1000, below the 2000-sample window, raises the warning, but OK still
    // keeps fixed mode 2 and 1000. Separation is 48000 / 1000 = 48.00 Hz.
    EXPECT_EQ(dlg.DoModal(), IDOK);
    ASSERT_GE(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked().back().text, AfxLoadString(D::IDS_FFT_BELOW_WINDOW));
    EXPECT_EQ(fd.fftSizeMode, 2);
    EXPECT_EQ(fd.fftSizeFixed, CString("1000"));
    EXPECT_EQ(fd.fftSize, 1000);
    EXPECT_EQ(separation, CString("Frequency separation: 48.00 Hz"));
    EXPECT_TRUE(script.problems().empty());
}

TEST(FreqDomainSettingsDlg, ModesFromTheDialogAndUnusableStoredValues)
{
    const struct {
        int storedMode;
        const char* fixed;
        int pick;   // radio to click, 0: none
        int size;
        int mode;
    } cases[] = {
        {0, "16384", 0, 2048, 0},
        {0, "16384", D::IDC_FFT_EXACT, 1500, 1},
        {0, "16384", D::IDC_FFT_FIXED, 16384, 2},
        {5, "16384", 0, 2048, 0},   // a mode from an edited setup
        {2, "0", 0, 2048, 0},        // a fixed size no transform can have
    };
    // No sample-rate callback is set, so separation reads <undefined>. For a 1500-sample window,
    // automatic gives 2048, the next power of two, exact gives 1500, and a stored mode 5 or fixed
    // size 0 falls back to automatic.
    for (const auto& c : cases) {
        QueuedPrompts prompts;
        DialogScript script;
        FreqDomainSettings fd;
        fd.fftSizeMode = c.storedMode;
        fd.fftSizeFixed = c.fixed;
        D dlg(fd);
        dlg.m_generalWindowLength = [] { return 1500; };
        CString separation;
        auto& steps = script.on(D::IDD);
        if (c.pick)
            steps.check(c.pick);
        steps.inspect([&](CDialog& d) { separation = Text(d, D::IDC_FREQ_SEPARATION); }).press(IDOK);
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(fd.fftSize, c.size) << c.storedMode << " " << c.pick;
        EXPECT_EQ(fd.fftSizeMode, c.mode);
        EXPECT_EQ(separation, CString("Frequency separation: <undefined>"));
        EXPECT_TRUE(script.problems().empty());
    }
}

TEST(FreqDomainSettingsDlg, ReferenceControlsFollowTheOperation)
{
    DialogScript script;
    FreqDomainSettings fd;
    D dlg(fd);
    dlg.m_generalWindowLength = [] { return 3000; };
    dlg.m_referenceWindowLength = [] { return 5000; };
    dlg.m_referenceItems = {"B ch1", "B ch2", "A ch1"};
    int picked = -1;
    dlg.m_onReferenceSelected = [&](int i) { picked = i; };
    bool listBefore = true, listAfter = false;
    script.on(D::IDD)
        .inspect([&](CDialog& d) { listBefore = d.GetDlgItem(D::IDC_REF_LIST)->IsWindowEnabled(); })
        .select(D::IDC_OPERATION, 1)
        .inspect([&](CDialog& d) { listAfter = d.GetDlgItem(D::IDC_REF_LIST)->IsWindowEnabled(); })
        .select(D::IDC_REF_LIST, 2)
        .press(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_FALSE(listBefore);
    EXPECT_TRUE(listAfter);
    EXPECT_EQ(picked, 2);
    // OK stores operation 1 in divideUsingRefMeasAsDivisor. 8192 is the next power of two above
    // 5000, not the 4096 the general window's 3000 would give.
    EXPECT_EQ(fd.divideUsingRefMeasAsDivisor, 1);
    EXPECT_EQ(fd.fftSize, 8192);   // the reference's 5000 samples decide
}
