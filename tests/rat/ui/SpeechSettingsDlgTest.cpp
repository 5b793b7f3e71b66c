// The speech settings: a new dialog's state, the noise curves and speech spectra filling the
// level rows, the enabling of the rows, and the spin buttons stepping a row by 1 dB.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/ui/CInputBoxDlg.h"
#include "framework/DialogScript.h"
#include "framework/QtTestApp.h"
#include "platform/PromptService.h"
#include "rat/ui/CSpeechSettingsDlg.h"

namespace {

using D = CSpeechSettingsDlg;

// Reads the texts of one row of level boxes: kBands controls with consecutive IDs starting at
// first. The tests compare whole rows as vectors, so the order follows the control IDs.
std::vector<CString> row(CDialog& d, int first)
{
    std::vector<CString> texts;
    for (int i = 0; i < D::kBands; ++i) {
        CString t;
        d.GetDlgItemText(first + i, t);
        texts.push_back(t);
    }
    return texts;
}

// on and shown dereference GetDlgItem's result directly, so the ID passed must be a control in the
// open dialog's template.
bool on(CDialog& d, int id) { return d.GetDlgItem(id)->IsWindowEnabled(); }
bool shown(CDialog& d, int id) { return d.GetDlgItem(id)->IsWindowVisible(); }

}  // namespace

// A default dialog ticks six parameters and leaves three unticked. Both level rows and the
// standard noise list are disabled, every noise box reads "0", and the dBA box is hidden.
TEST(SpeechSettingsDlg, ANewDialogComputesTheUsualParametersWithoutNoise)
{
    // The same script serves both DoModal calls, with a fresh on(D::IDD) before each one.
    // problems() is checked once at the end, after both runs.
    DialogScript script;
    D dlg;
    script.on(D::IDD).inspect([](CDialog& d) {
        for (int id : {D::IDC_STI, D::IDC_RASTI, D::IDC_STIR_MALE, D::IDC_STIR_FEMALE, D::IDC_EDT, D::IDC_DEFINITION})
            EXPECT_EQ(d.IsDlgButtonChecked(id), 1) << id;
        for (int id : {D::IDC_ALCONS, D::IDC_MTI, D::IDC_MTF})
            EXPECT_EQ(d.IsDlgButtonChecked(id), 0) << id;
        for (int i = 0; i < D::kBands; ++i) {
            EXPECT_FALSE(on(d, D::IDC_NOISE_FIRST + i));
            EXPECT_FALSE(on(d, D::IDC_SPEECH_FIRST + i));
        }
        EXPECT_EQ(row(d, D::IDC_NOISE_FIRST), std::vector<CString>(D::kBands, "0"));
        EXPECT_FALSE(on(d, D::IDC_STANDARD_NOISE));
        EXPECT_FALSE(shown(d, D::IDC_SPEECH_DBA));
        EXPECT_TRUE(shown(d, D::IDC_EDT));
    }).press(IDCANCEL);
    dlg.DoModal();

    D fromUserDefined;
    // Cleared before DoModal, so the dialog opens with the EDT and definition boxes hidden while
    // STI stays visible.
    fromUserDefined.m_bShowEdtAndDefinition = false;
    script.on(D::IDD).inspect([](CDialog& d) {
        EXPECT_FALSE(shown(d, D::IDC_EDT));
        EXPECT_FALSE(shown(d, D::IDC_DEFINITION));
        EXPECT_TRUE(shown(d, D::IDC_STI));
    }).press(IDCANCEL);
    fromUserDefined.DoModal();
    EXPECT_TRUE(script.problems().empty());
}

TEST(SpeechSettingsDlg, ANoiseCurveFillsTheNoiseRowOnlyWhenTheUserAgrees)
{
    struct Case {
        int curve;
        int answer;
        std::vector<CString> expected;
    };
    // Every noise box is typed as "0.0" before a curve is chosen, so a No answer must leave
    // exactly these texts.
    const std::vector<CString> zeros(D::kBands, "0.0");
    const Case cases[] = {
        {8, IDYES, {"48.1", "39.9", "34.0", "30.0", "26.9", "24.7", "22.9"}},   // NR30
        {31, IDYES, {"79.0", "75.0", "73.0", "71.0", "69.0", "68.0", "67.0"}},  // NC70
        {1, IDYES, std::vector<CString>(D::kBands, "-400.0")},                 // No noise
        {8, IDNO, zeros},
    };
    for (const Case& c : cases) {
        QueuedPrompts prompts;
        prompts.queue(c.answer);
        DialogScript script;
        D dlg;
        // The cases run in mode 1; the last test shows that mode 2 disables the noise row.
        dlg.m_nMTFComp = 1;
        // Zeroed so the final check can tell the answers apart: Yes stores the curve's first band
        // here, while No leaves 0.0.
        dlg.m_dMTFNoiseOctCorr[0] = 0.0;
        std::vector<CString> found;
        bool rowOn = true;
        // The steps run in order. The row is overwritten with "0.0" first, then the curve is
        // selected, so found holds only what the selection and its question did to the row.
        script.on(D::IDD)
            .inspect([](CDialog& d) {
                for (int i = 0; i < D::kBands; ++i)
                    d.SetDlgItemText(D::IDC_NOISE_FIRST + i, "0.0");
            })
            .select(D::IDC_STANDARD_NOISE, c.curve)
            .inspect([&](CDialog& d) {
                found = row(d, D::IDC_NOISE_FIRST);
                rowOn = on(d, D::IDC_NOISE_FIRST);
            })
            .press(IDOK);
        ASSERT_EQ(dlg.DoModal(), IDOK);
        // Each case asks exactly one question, whatever the answer; askedTexts() lists the
        // questions if the count is wrong.
        ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
        EXPECT_EQ(prompts.asked()[0].text,
                  "Do you want to overwrite the current speech values and use the selected standard values?");
        EXPECT_EQ(found, c.expected) << c.curve;
        // Yes: the curve, not typed levels; No leaves the row as it was, still open to typing.
        EXPECT_EQ(rowOn, c.answer == IDNO) << c.curve;
        EXPECT_EQ(dlg.m_nStandardNoise, c.curve);
        // Example: NR30 with Yes shows "48.1", which atof reads as 48.1, so band 0 must hold 48.1
        // after OK; with No it keeps the 0.0 set before opening.
        EXPECT_DOUBLE_EQ(dlg.m_dMTFNoiseOctCorr[0], c.answer == IDYES ? std::atof(c.expected[0].c_str()) : 0.0);
    }
}

TEST(SpeechSettingsDlg, ASpeechSpectrumIsScaledToTheLevelTheUserEnters)
{
    struct Case {
        int spectrum;
        const char* level;
        std::vector<CString> expected;
    };
    // Each case selects a spectrum and answers the level box that follows with "60". The expected
    // rows are that spectrum at 60, and spectrum 2 has a first band far below the others.
    const Case cases[] = {
        {1, "60", {"62.9", "62.9", "59.2", "53.2", "47.2", "41.2", "35.2"}},
        {2, "60", {"-340.0", "65.3", "58.1", "50.9", "44.2", "43.3", "42.0"}},
    };
    for (const Case& c : cases) {
        DialogScript script;
        D dlg;
        dlg.m_nMTFComp = 1;
        std::vector<CString> found;
        CString dba;
        bool dbaShown = false;
        script.on(D::IDD).select(D::IDC_STANDARD_SPEECH, c.spectrum).inspect([&](CDialog& d) {
            found = row(d, D::IDC_SPEECH_FIRST);
            d.GetDlgItemText(D::IDC_SPEECH_DBA, dba);
            dbaShown = shown(d, D::IDC_SPEECH_DBA);
        }).press(IDOK);
        // Answers the input box the dialog opens for the level, using the case's text; without
        // this step the box would have no scripted answer.
        script.on(CInputBoxDlg::IDD).set(CInputBoxDlg::IDC_VALUE, c.level).press(IDOK);
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(found, c.expected) << c.spectrum;
        // The typed level appears unchanged in the dBA box, which becomes visible, and in
        // m_strSpeech_dBA after OK.
        EXPECT_EQ(dba, c.level);
        EXPECT_TRUE(dbaShown);
        EXPECT_EQ(dlg.m_strSpeech_dBA, c.level);
        for (const CString& p : script.problems())
            ADD_FAILURE() << p.str();
    }
}

TEST(SpeechSettingsDlg, TheSpinButtonsStepARowByOneDecibel)
{
    DialogScript script;
    D dlg;
    dlg.m_nMTFComp = 1;
    // The bands start at 50, 51 … 56. One step up gives 51 … 57, and two steps down from there
    // give 49 … 55.
    for (int i = 0; i < D::kBands; ++i)
        dlg.m_dMTFSpeechOctCorr[i] = 50 + i;
    std::vector<CString> up, down;
    script.on(D::IDD).inspect([&](CDialog& d) {
        auto& s = static_cast<D&>(d);
        EXPECT_TRUE(on(d, D::IDC_SPEECH_SPIN));
        // Row 1 is the speech row, since the speech boxes are the ones read back; the spin control
        // is enabled in mode 1.
        s.StepRow(1, 1.0);
        up = row(d, D::IDC_SPEECH_FIRST);
        s.StepRow(1, -1.0);
        s.StepRow(1, -1.0);
        down = row(d, D::IDC_SPEECH_FIRST);
    }).press(IDOK);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(up, (std::vector<CString>{"51.0", "52.0", "53.0", "54.0", "55.0", "56.0", "57.0"}));
    EXPECT_EQ(down, (std::vector<CString>{"49.0", "50.0", "51.0", "52.0", "53.0", "54.0", "55.0"}));
    // The last band went 56, then 57, then 55, and OK stores the shown text back into the member
    // as 55.0.
    EXPECT_DOUBLE_EQ(dlg.m_dMTFSpeechOctCorr[6], 55.0);
}

TEST(SpeechSettingsDlg, OtherModesKeepTheTableForLater)
{
    DialogScript script;
    D dlg;
    dlg.m_nMTFComp = 1;
    // A noise value set before opening is used to show that changing mode does not clear the
    // table.
    dlg.m_dMTFNoiseOctCorr[3] = 42.5;
    // Mode 2 disables the noise boxes and the speech list. Switching to mode 0 and pressing OK
    // still hands back 42.5.
    script.on(D::IDD).select(D::IDC_MTF_COMP, 2).inspect([](CDialog& d) {
        EXPECT_FALSE(on(d, D::IDC_NOISE_FIRST + 3));
        EXPECT_FALSE(on(d, D::IDC_STANDARD_SPEECH));
    }).select(D::IDC_MTF_COMP, 0).press(IDOK);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nMTFComp, 0);
    EXPECT_DOUBLE_EQ(dlg.m_dMTFNoiseOctCorr[3], 42.5);
}
