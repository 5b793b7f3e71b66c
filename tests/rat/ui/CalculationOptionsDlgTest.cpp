// The calculation options and the advanced calculation options: which controls each choice turns
// off, the labels of the microphone arrangements, and values handed back on OK only.
#include <gtest/gtest.h>

#include "framework/DialogScript.h"
#include "framework/QtTestApp.h"
#include "rat/ui/CAdvancedCalculationOptionsDlg.h"
#include "rat/ui/CCalculationOptionsDlg.h"

namespace {

// Drives the calculation options dialog and the advanced calculation options dialog through a
// DialogScript: each test queues selections, checks, typed text and an inspection on the dialog's
// IDD, then presses OK or Cancel, and DoModal plays that script. The inspections read control
// state through the two helpers here; enabled reports false when the control does not exist as
// well as when it is disabled. After DoModal the tests compare the dialog's member variables,
// which take the scripted choices on OK and keep their earlier values on Cancel, and most tests
// also require that the script reported no problems.
bool enabled(CDialog& d, int id)
{
    CWnd* w = d.GetDlgItem(id);
    return w && w->IsWindowEnabled();
}

// Reads the control's current text through GetDlgItemText, so a combo box yields the caption of
// its selected entry.
CString text(CDialog& d, int id)
{
    CString s;
    d.GetDlgItemText(id, s);
    return s;
}

}  // namespace

TEST(CalculationOptionsDlg, TheMicrophoneArrangementNamesBothChannelLists)
{
    using D = CCalculationOptionsDlg;
    struct Case {
        int microphone;
        const char* primary;
        const char* secondary;
        bool secondaryOn;
    };
    // Only arrangement 0 leaves the secondary channel unused, with its list disabled; every other
    // arrangement labels both lists and enables the second.
    const Case cases[] = {{0, "Omni mic:", "Not used:", false},      {1, "Omni mic:", "Omni mic:", true},
                          {2, "Omni mic:", "Fig-8 mic:", true},      {3, "Omni mic:", "Omni mic:", true},
                          {4, "Binaural mic:", "Binaural mic:", true}};
    for (const Case& c : cases) {
        DialogScript script;
        D dlg;
        dlg.m_nMicrophoneType = c.microphone == 0 ? 3 : 0;   // the change itself relabels
        script.on(D::IDD).select(D::IDC_MICROPHONE, c.microphone).inspect([&](CDialog& d) {
            EXPECT_EQ(text(d, D::IDC_PRIMARY_LABEL), c.primary) << c.microphone;
            EXPECT_EQ(text(d, D::IDC_SECONDARY_LABEL), c.secondary) << c.microphone;
            EXPECT_EQ(enabled(d, D::IDC_SECONDARY), c.secondaryOn) << c.microphone;
        }).press(IDOK);
        // DoModal plays the queued script, and the scripted press of OK makes it return IDOK,
        // which hands the selected arrangement back to m_nMicrophoneType.
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_nMicrophoneType, c.microphone);
        EXPECT_TRUE(script.problems().empty());
    }
}

TEST(CalculationOptionsDlg, TheParameterSetDecidesTheBandsAndItsSettingsButton)
{
    using D = CCalculationOptionsDlg;
    struct Case {
        int set;
        bool bands;
        bool settings;
    };
    // Only set 1 disables the bandwidth choice; the settings button stays enabled for sets 0, 1
    // and 5 alone.
    const Case cases[] = {{0, true, true},  {1, false, true}, {2, true, false}, {3, true, false},
                          {4, true, false}, {5, true, true},  {6, true, false}};
    for (const Case& c : cases) {
        DialogScript script;
        D dlg;
        // Start from a set other than the chosen one, so that selecting it is a real change and
        // the dialog updates the dependent controls.
        dlg.m_nParameterSet = c.set == 1 ? 0 : 1;
        script.on(D::IDD).select(D::IDC_PARAMETER_SET, c.set).inspect([&](CDialog& d) {
            EXPECT_EQ(enabled(d, D::IDC_BANDWIDTH), c.bands) << c.set;
            EXPECT_EQ(enabled(d, D::IDC_SETTINGS), c.settings) << c.set;
        }).press(IDOK);
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_nParameterSet, c.set);
    }
}

TEST(CalculationOptionsDlg, TheListsNamesReadAsTheUserSeesThem)
{
    using D = CCalculationOptionsDlg;
    DialogScript script;
    D dlg;
    dlg.m_nParameterSet = 5;
    script.on(D::IDD).inspect([&](CDialog& d) {
        CComboBox* sets = static_cast<CComboBox*>(d.GetDlgItem(D::IDC_PARAMETER_SET));
        ASSERT_NE(sets, nullptr);
        // The list holds seven parameter sets, and index 5 shows as "Strength (level)".
        EXPECT_EQ(sets->GetCount(), 7);
        EXPECT_EQ(text(d, D::IDC_PARAMETER_SET), "Strength (level)");
    }).press(IDCANCEL);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(script.problems().empty());
    // A newly constructed dialog defaults to displaying before calculating.
    EXPECT_TRUE(D().m_bDisplayBeforeCalculating);
    // Of the bandwidth indices tried, 0 to 3, only index 2 counts as broadband.
    dlg.m_nBandwidth = 2;
    EXPECT_TRUE(dlg.IsBroadband());
    for (int b : {0, 1, 3}) {
        dlg.m_nBandwidth = b;
        EXPECT_FALSE(dlg.IsBroadband()) << b;
    }
}

TEST(CalculationOptionsDlg, FromThePlotSettingsTheResultsGoNowhere)
{
    using D = CCalculationOptionsDlg;
    // Opened from the plot settings, every output destination is disabled; the microphone and
    // bandwidth choices are disabled only when the initial time delay is plotted.
    for (bool delay : {false, true}) {
        DialogScript script;
        D dlg;
        dlg.m_bOpenedFromPlotSettings = true;
        dlg.m_bPlotsInitialTimeDelay = delay;
        script.on(D::IDD).inspect([&](CDialog& d) {
            for (int id : {D::IDC_TO_POPUP, D::IDC_TO_TEXT_FILE, D::IDC_TO_CLIPBOARD, D::IDC_TO_PRINTER})
                EXPECT_FALSE(enabled(d, id)) << id;
            EXPECT_EQ(enabled(d, D::IDC_MICROPHONE), !delay);
            EXPECT_EQ(enabled(d, D::IDC_BANDWIDTH), !delay);
        }).press(IDCANCEL);
        dlg.DoModal();
    }
    // Opened normally, the output destinations are enabled, and OK returns the checked popup and
    // the cleared display-before flag.
    DialogScript script;
    D dlg;
    script.on(D::IDD).inspect([&](CDialog& d) {
        for (int id : {D::IDC_TO_POPUP, D::IDC_TO_TEXT_FILE, D::IDC_TO_CLIPBOARD, D::IDC_TO_PRINTER})
            EXPECT_TRUE(enabled(d, id)) << id;
    }).check(D::IDC_TO_POPUP).check(D::IDC_DISPLAY_BEFORE, 0).press(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_bToPopup, 1);
    EXPECT_EQ(dlg.m_bDisplayBeforeCalculating, 0);
}

TEST(AdvancedCalculationOptionsDlg, EachChoiceTurnsOffWhatItMakesMeaningless)
{
    using D = CAdvancedCalculationOptionsDlg;
    struct Case {
        const char* what;
        int truncation, start, ignore, search;
        std::vector<int> on, off;
    };
    // Turning truncation off disables compensation and noise margin; a manual start (index 1)
    // disables both start refinements and their fields even when they are checked.
    const Case cases[] = {
        {"defaults", 1, 0, 0, 0, {D::IDC_COMPENSATION, D::IDC_NOISE_MARGIN, D::IDC_IGNORE_FIRST, D::IDC_SEARCH_ABOVE},
         {D::IDC_IGNORE_SAMPLES, D::IDC_SEARCH_LEVEL}},
        {"truncation off", 0, 0, 0, 0, {D::IDC_LIMIT_UPPER}, {D::IDC_COMPENSATION, D::IDC_NOISE_MARGIN}},
        {"both refinements", 1, 0, 1, 1, {D::IDC_IGNORE_SAMPLES, D::IDC_SEARCH_LEVEL}, {}},
        {"manual start", 1, 1, 1, 1, {},
         {D::IDC_IGNORE_FIRST, D::IDC_SEARCH_ABOVE, D::IDC_IGNORE_SAMPLES, D::IDC_SEARCH_LEVEL}},
    };
    for (const Case& c : cases) {
        DialogScript script;
        D dlg;
        script.on(D::IDD)
            .check(D::IDC_AUTO_TRUNCATION, c.truncation)
            .check(D::IDC_IGNORE_FIRST, c.ignore)
            .check(D::IDC_SEARCH_ABOVE, c.search)
            .select(D::IDC_START, c.start)
            .inspect([&](CDialog& d) {
                for (int id : c.on)
                    EXPECT_TRUE(enabled(d, id)) << c.what << " " << id;
                for (int id : c.off)
                    EXPECT_FALSE(enabled(d, id)) << c.what << " " << id;
            })
            .press(IDOK);
        EXPECT_EQ(dlg.DoModal(), IDOK) << c.what;
        EXPECT_EQ(dlg.m_bAutoTruncation, c.truncation);
        EXPECT_EQ(dlg.m_nStart, c.start);
        // Each script problem becomes a separate failure tagged with the case name, instead of a
        // single empty() check.
        for (const CString& p : script.problems())
            ADD_FAILURE() << c.what << ": " << p.str();
    }
}

TEST(AdvancedCalculationOptionsDlg, TheSampleCountTakesTenCharactersAndCancelKeepsTheValues)
{
    using D = CAdvancedCalculationOptionsDlg;
    // The eleven-character entry must come back with at most ten characters; only the
    // ten-character entry must come back unchanged.
    for (const char* typed : {"12345678901", "1234567890"}) {
        DialogScript script;
        D dlg;
        script.on(D::IDD)
            .check(D::IDC_IGNORE_FIRST)
            .set(D::IDC_IGNORE_SAMPLES, typed)
            .set(D::IDC_NOISE_MARGIN, "7.9")
            .press(IDOK);
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_LE(dlg.m_strIgnoreSamples.GetLength(), 10) << typed;
        EXPECT_EQ(dlg.m_strNoiseMargin, "7.9");
        for (const CString& p : script.problems())
            ADD_FAILURE() << p.str();
        if (CString(typed).GetLength() == 10) {
            EXPECT_EQ(dlg.m_strIgnoreSamples, typed);
        }
    }
    // After Cancel, the typed search level and the unchecked truncation are discarded, so the
    // members keep 30 and 1.
    DialogScript script;
    D dlg;
    script.on(D::IDD).set(D::IDC_SEARCH_LEVEL, "12").check(D::IDC_AUTO_TRUNCATION, 0).press(IDCANCEL);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_strSearchLevel, "30");
    EXPECT_EQ(dlg.m_bAutoTruncation, 1);
}
