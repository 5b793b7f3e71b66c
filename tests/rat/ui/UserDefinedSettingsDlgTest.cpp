// The user-defined parameter settings: OK refuses bad times and Txx limits with the user's own
// message and stays open; accepted values reach the members; with the parameter choice cleared
// only the times can be changed.
#include <gtest/gtest.h>

#include "framework/DialogScript.h"
#include "framework/QtTestApp.h"
#include "platform/PromptService.h"
#include "rat/ui/CUserDefinedSettingsDlg.h"

using D = CUserDefinedSettingsDlg;

// Each case types one text into one box, presses OK, notes whether the dialog is still open, then
// presses Cancel. An accepted text ends the dialog on OK with no message. A refused one shows
// exactly its message, keeps the dialog open, and the later Cancel makes the result IDCANCEL.
TEST(UserDefinedSettingsDlg, OkRefusesBadTimesAndLimitsAndStaysOpen)
{
    struct Case {
        int id;
        const char* text;
        const char* message;   // nullptr: accepted
    };
    // For the Txx limits, an upper limit of "0" is accepted while "5" is refused. "-20" passes its
    // own check but fails the comparison with the lower limit, which keeps its initial value in
    // these cases.
    const Case cases[] = {
        {D::IDC_CLARITY_EARLY, "abc", "Please enter a valid clarity early time"},
        {D::IDC_CLARITY_EARLY, "50&80", nullptr},
        {D::IDC_DEFINITION_EARLY, "0", "Please enter a valid definition early time"},
        {D::IDC_IACC_EARLY_TIME, "-1", "Please enter a valid IACC early time"},
        {D::IDC_IACC_LATE_TIME, "", "Please enter a valid IACC late time"},
        {D::IDC_LF_DIRECT, "x5", "Please enter a valid lateral fraction direct time"},
        {D::IDC_LF_EARLY, "0.0", "Please enter a valid lateral fraction early time"},
        {D::IDC_TXX_LOWER, "0", "Please enter a lower limit user defined reverbration time less than zero"},
        {D::IDC_TXX_UPPER, "5", "Please enter a upper limit user defined \nreverbration time less than or equal to zero"},
        {D::IDC_TXX_UPPER, "0", nullptr},
        {D::IDC_TXX_UPPER, "-20", "The lower limit user defined reverbration time must be less than the upper"},
        {D::IDC_SUPPORT_DIRECT, "Type in", "Please enter a valid support direct time"},
        {D::IDC_SUPPORT_EARLY, "0", "Please enter a valid support early time"},
        {D::IDC_SUPPORT_LATE, "-100", "Please enter a valid support late time"},
        {D::IDC_LG_LATE, "abc", nullptr},   // the late lateral strength time is not checked
    };
    for (const Case& c : cases) {
        QueuedPrompts prompts;
        DialogScript script;
        D dlg;
        // Stays false unless the inspect step runs after OK and finds the dialog not ended.
        bool openAfterOk = false;
        script.on(D::IDD)
            .set(c.id, c.text)
            .press(IDOK)
            .inspect([&](CDialog& d) { openAfterOk = !d.IsEnded(); })
            .press(IDCANCEL);
        const int result = dlg.DoModal();
        // A null message means the text must be accepted: OK closes the dialog and no prompt is
        // shown.
        if (!c.message) {
            EXPECT_EQ(result, IDOK) << c.text;
            EXPECT_TRUE(prompts.asked().empty()) << c.text << prompts.askedTexts();
        } else {
            EXPECT_EQ(result, IDCANCEL) << c.text;
            EXPECT_TRUE(openAfterOk) << c.text;
            ASSERT_EQ(prompts.asked().size(), 1u) << c.text << prompts.askedTexts();
            EXPECT_EQ(prompts.asked()[0].text, c.message) << c.text;
        }
    }
}

TEST(UserDefinedSettingsDlg, AnAcceptedOkHandsBackTheTypedTextsAndTicks)
{
    DialogScript script;
    D dlg;
    // A lower limit of -35 with an upper limit of 0 satisfies both limit checks and their order.
    // LF is ticked and T30 unticked, so both directions of a tick reach the members.
    script.on(D::IDD)
        .set(D::IDC_CLARITY_EARLY, "50&80")
        .set(D::IDC_TXX_LOWER, "-35")
        .set(D::IDC_TXX_UPPER, "0")
        .check(D::IDC_LF)
        .check(D::IDC_T30, 0)
        .press(IDOK);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strClarityEarly, "50&80");
    EXPECT_EQ(dlg.m_strTxxLower, "-35");
    EXPECT_EQ(dlg.m_strTxxUpper, "0");
    EXPECT_EQ(dlg.m_bLf, 1);
    EXPECT_EQ(dlg.m_bT30, 0);
    EXPECT_EQ(dlg.m_strLfEarly, "50");   // the default is not the list's first entry
    EXPECT_TRUE(script.problems().empty());
}

TEST(UserDefinedSettingsDlg, WithoutTheParameterChoiceOnlyTheTimesAreOpen)
{
    DialogScript script;
    D dlg;
    // Set before DoModal. Every parameter tick listed below is then disabled, while the time boxes
    // (three are sampled) stay enabled.
    dlg.m_bParameterChoice = false;
    script.on(D::IDD).inspect([](CDialog& d) {
        for (int id : {D::IDC_CLARITY, D::IDC_DEFINITION, D::IDC_EDT, D::IDC_STRENGTH, D::IDC_IACC_EARLY, D::IDC_IACC_LATE,
                       D::IDC_IACC_TOTAL, D::IDC_LF, D::IDC_LG, D::IDC_TXX, D::IDC_SUPPORT, D::IDC_T30, D::IDC_CENTRE_TIME,
                       D::IDC_SPEECH, D::IDC_LFC})
            EXPECT_FALSE(d.GetDlgItem(id)->IsWindowEnabled()) << id;
        for (int id : {D::IDC_CLARITY_EARLY, D::IDC_TXX_LOWER, D::IDC_SUPPORT_LATE})
            EXPECT_TRUE(d.GetDlgItem(id)->IsWindowEnabled()) << id;
    }).press(IDCANCEL);
    dlg.DoModal();
    EXPECT_TRUE(script.problems().empty());
}
