// The erase-curves, manual-refresh, plot-text and copy-plot options dialogs, answered as a user
// would through their controls.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "framework/AfxStrings.h"
#include "framework/CComboBox.h"
#include "framework/DialogScript.h"
#include "framework/QtTestApp.h"
#include "platform/PromptService.h"
#include "plotsettings/CCopyActivePlotOptionsDlg.h"
#include "plotsettings/CEraseCurvesDlg.h"
#include "plotsettings/CManualRefreshDlg.h"
#include "plotsettings/CRefreshTextDlg.h"

// The scope combo holds two items with two scopes and three otherwise. With two scopes, a stored
// scope of 2 is shown at row 1 and comes back as 2 unless row 0 is picked, which stores 0. With
// all curves, the curve combo shows row 2 and is disabled, and the stored choice of 1 comes back
// after OK.
TEST(EraseCurvesDlg, ScopeAndCurveChoiceSurviveTheModes)
{
    struct Case {
        bool twoScopes, allCurves;
        int scope, which;
        int pickScope;   // -1: leave
        int shownScope, shownWhich;
        bool whichEnabled;
        int scopeAfter, whichAfter;
    };
    const Case cases[] = {
        // two scopes, stored "all windows": shown as "all plots?", OK keeps 2; picking "active plot?" gives 0
        {true, false, 2, 0, -1, 1, 0, true, 2, 0},
        {true, false, 2, 0, 0, 1, 0, true, 0, 0},
        // all curves: "all" shown and locked, the stored choice comes back
        {false, true, 1, 1, -1, 1, 2, false, 1, 1},
        {false, false, 2, 1, 1, 2, 1, true, 1, 1},
    };
    for (const Case& c : cases) {
        DialogScript script;
        CEraseCurvesDlg dlg;
        dlg.m_bTwoScopes = c.twoScopes;
        dlg.m_bAllCurves = c.allCurves;
        dlg.m_nScope = c.scope;
        dlg.m_nWhich = c.which;
        // -9 cannot be a combo selection, so an inspect that never ran fails the comparisons
        // instead of passing by chance.
        int shownScope = -9, shownWhich = -9, scopeItems = 0;
        bool whichEnabled = false;
        auto& steps = script.on(CEraseCurvesDlg::IDD).inspect([&](CDialog& d) {
            auto* scope = static_cast<CComboBox*>(d.GetDlgItem(CEraseCurvesDlg::IDC_SCOPE));
            auto* which = static_cast<CComboBox*>(d.GetDlgItem(CEraseCurvesDlg::IDC_WHICH));
            shownScope = scope->GetCurSel();
            scopeItems = scope->GetCount();
            shownWhich = which->GetCurSel();
            whichEnabled = which->IsWindowEnabled();
        });
        // A pickScope of -1 leaves the scope as the dialog opened it.
        if (c.pickScope >= 0)
            steps.select(CEraseCurvesDlg::IDC_SCOPE, c.pickScope);
        steps.press(IDOK);
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(scopeItems, c.twoScopes ? 2 : 3);
        EXPECT_EQ(shownScope, c.shownScope);
        EXPECT_EQ(shownWhich, c.shownWhich);
        EXPECT_EQ(whichEnabled, c.whichEnabled);
        EXPECT_EQ(dlg.m_nScope, c.scopeAfter);
        EXPECT_EQ(dlg.m_nWhich, c.whichAfter);
    }
}

// With m_bNoScope set, the scope combo is hidden and the label ends the question at "curves?".
TEST(EraseCurvesDlg, WithoutScopeTheQuestionEndsAfterCurves)
{
    DialogScript script;
    CEraseCurvesDlg dlg;
    dlg.m_bNoScope = true;
    CString label;
    bool scopeVisible = true;
    script.on(CEraseCurvesDlg::IDD)
        .inspect([&](CDialog& d) {
            d.GetDlgItemText(CEraseCurvesDlg::IDC_SCOPE_LABEL, label);
            scopeVisible = d.GetDlgItem(CEraseCurvesDlg::IDC_SCOPE)->IsWindowVisible();
        })
        .press(IDCANCEL);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(label, "curves?");
    EXPECT_FALSE(scopeVisible);
}

TEST(ManualRefreshDlg, ChoicesComeBackAfterOk)
{
    DialogScript script;
    CManualRefreshDlg dlg;
    // Curve row 1 and scope row 2 are stored as picked; m_bEraseAdded stays at 0 because the
    // script never touches it.
    script.on(CManualRefreshDlg::IDD).select(CManualRefreshDlg::IDC_CURVES, 1).select(CManualRefreshDlg::IDC_SCOPE, 2).press(IDOK);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nCurves, 1);
    EXPECT_EQ(dlg.m_nScope, 2);
    EXPECT_EQ(dlg.m_bEraseAdded, 0);
}

TEST(RefreshTextDlg, ANameOfMoreThanFiftyCharactersIsRefused)
{
    // The field takes no more than fifty characters as typed; a longer stored name (from an
    // older setup) is refused at OK with the framework's message.
    QueuedPrompts prompts;
    DialogScript script;
    CRefreshTextDlg dlg;
    // A 51-character name put in the member bypasses the field's typing limit. The dialog opens
    // with it, and OK refuses it and leaves the dialog open.
    dlg.m_strInitialName = CString(std::string(51, 'a'));
    bool openAfterOk = false;
    script.on(CRefreshTextDlg::IDD)
        .press(IDOK)
        .inspect([&](CDialog& d) { openAfterOk = !d.IsEnded(); })
        .press(IDCANCEL);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(openAfterOk);
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text, "Please enter no more than 50 characters.");

    // The same dialog object is opened again with a new script. Exactly fifty characters pass, the
    // unchecked units box stores 0, and the comment flag, left alone, reads 1.
    DialogScript again;
    CString typed;
    again.on(CRefreshTextDlg::IDD)
        .set(CRefreshTextDlg::IDC_INITIAL_NAME, CString(std::string(50, 'b')))
        .check(CRefreshTextDlg::IDC_UNITS, 0)
        .press(IDOK);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strInitialName, CString(std::string(50, 'b')));
    EXPECT_EQ(dlg.m_bUnits, 0);
    EXPECT_EQ(dlg.m_bComment, 1);

    // Characters, not bytes: fifty accented letters (a hundred bytes) are taken, fifty-one not.
    std::string umlauts;
    for (int i = 0; i < 50; ++i)
        umlauts += "\xC3\xA4";   // U+00E4
    // The prompt from the first run is cleared, so the checks below count only what the accented
    // runs ask.
    prompts.clear();
    DialogScript accented;
    accented.on(CRefreshTextDlg::IDD).set(CRefreshTextDlg::IDC_INITIAL_NAME, CString(umlauts)).press(IDOK);
    ASSERT_EQ(dlg.DoModal(), IDOK) << prompts.askedTexts();
    EXPECT_EQ(dlg.m_strInitialName, CString(umlauts));
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
    // One more two-byte letter makes 51 characters, which is refused with the same message.
    dlg.m_strInitialName = CString(umlauts + "\xC3\xA4");
    DialogScript longer;
    longer.on(CRefreshTextDlg::IDD).press(IDOK).press(IDCANCEL);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text, "Please enter no more than 50 characters.");
}

// Selecting size mode 1 enables the width field, which a fresh dialog greys out. Widths of 1 and
// 10000 pass; 0 and 10001 are refused with the range message and leave the dialog to the trailing
// Cancel.
TEST(CopyActivePlotOptionsDlg, SizesOutsideOneToTenThousandAreRefused)
{
    struct Case {
        const char* width;
        bool accepted;
    };
    const Case cases[] = {{"0", false}, {"10001", false}, {"1", true}, {"10000", true}, {"640", true}};
    for (const Case& c : cases) {
        QueuedPrompts prompts;
        DialogScript script;
        CCopyActivePlotOptionsDlg dlg;
        script.on(CCopyActivePlotOptionsDlg::IDD)
            .select(CCopyActivePlotOptionsDlg::IDC_SIZE_MODE, 1)
            .set(CCopyActivePlotOptionsDlg::IDC_WIDTH, c.width)
            .press(IDOK)
            .press(IDCANCEL);
        const int result = dlg.DoModal();
        EXPECT_EQ(result, c.accepted ? IDOK : IDCANCEL) << c.width;
        if (c.accepted) {
            // An accepted width is stored as the integer typed, e.g. "640" gives 640, together
            // with size mode 1.
            EXPECT_EQ(dlg.m_nWidth, std::atoi(c.width));
            EXPECT_EQ(dlg.m_nSizeMode, 1);
        } else {
            ASSERT_EQ(prompts.asked().size(), 1u) << c.width << prompts.askedTexts();
            EXPECT_EQ(prompts.asked()[0].text, "Please enter an integer between 1 and 10000.");
        }
    }
}

TEST(CopyActivePlotOptionsDlg, AFreshDialogGreysTheSizeAndBadStoredSizesFallBack)
{
    DialogScript script;
    CCopyActivePlotOptionsDlg dlg;
    // A height of 0 is shown as 300, while the unset width shows 200, and the width field starts
    // disabled.
    dlg.m_nHeight = 0;   // a stored size no picture can have
    bool widthEnabled = true;
    CString width, height;
    script.on(CCopyActivePlotOptionsDlg::IDD)
        .inspect([&](CDialog& d) {
            widthEnabled = d.GetDlgItem(CCopyActivePlotOptionsDlg::IDC_WIDTH)->IsWindowEnabled();
            d.GetDlgItemText(CCopyActivePlotOptionsDlg::IDC_WIDTH, width);
            d.GetDlgItemText(CCopyActivePlotOptionsDlg::IDC_HEIGHT, height);
        })
        .press(IDOK);
    EXPECT_EQ(dlg.DoModalWithFlag(1), IDOK);
    EXPECT_FALSE(widthEnabled);
    EXPECT_EQ(width, "200");
    EXPECT_EQ(height, "300");
    // DoModalWithFlag stores its argument in m_nCallerFlag.
    EXPECT_EQ(dlg.m_nCallerFlag, 1);
}
