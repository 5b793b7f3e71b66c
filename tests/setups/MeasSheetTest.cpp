// The measurement settings sheet offscreen: pages by mode, refused values, close paths, the
// engine's record after a store, the stimulus export and the save-as dialog.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QKeyEvent>
#include <QTabWidget>
#include <filesystem>
#include <fstream>
#include <sndfile.h>

#include "engine/CMeasurementSettings.h"
#include "engine/GenerateExcitation.h"
#include "mlib/CommaLocale.h"
#include "engine/MeasSheetRules.h"
#include "framework/CSliderCtrl.h"
#include "framework/DialogScript.h"
#include "framework/QtTestApp.h"
#include "platform/PromptService.h"
#include "platform/StoredPath.h"
#include "setups/CMeasBarSettings.h"
#include "setups/CMeasSheet.h"
#include "setups/CSaveAsDlg.h"

namespace fs = std::filesystem;

namespace {

// Tab captions in page order, which is how tests compare which pages a mode and stimulus produce.
std::vector<std::string> tabs(CMeasSheet& sheet)
{
    std::vector<std::string> names;
    for (int i = 0; i < sheet.GetPageCount(); ++i)
        names.push_back(sheet.GetPage(i)->GetCaption().c_str());
    return names;
}

// Selecting alone would not reach the sheet, so the selection-change command is sent so the sheet
// reacts as it would to a user's pick.
void chooseMode(CMeasSheet& sheet, int mode)
{
    sheet.GetModeCombo()->SetCurSel(mode);
    sheet.SendMessage(WM_COMMAND, MAKEWPARAM(CMeasSheet::IDC_MODE_COMBO, CBN_SELCHANGE), 0);
}

// Same pattern for the stimulus combo on the general page, whose handler rebuilds the third tab.
void chooseStimulus(CMeasSheet& sheet, int index)
{
    static_cast<CComboBox*>(sheet.m_pageGeneral.GetDlgItem(CMeasGeneral::IDC_STIMULUS))->SetCurSel(index);
    sheet.m_pageGeneral.SendMessage(WM_COMMAND, MAKEWPARAM(CMeasGeneral::IDC_STIMULUS, CBN_SELCHANGE), 0);
}

// The scope page at 48 kHz with a 1024-sample block and the generator on.
void openScopeAt48k(CMeasSheet& sheet)
{
    // 21.33 ms × 48 samples per ms = 1023.84 samples, which ScopePageSliderAndBlock expects to be
    // shown as a 1024-sample block. ASSERT inside a void helper only returns from the helper, so
    // callers wrap it in ASSERT_NO_FATAL_FAILURE.
    sheet.Values().mode = 1;
    sheet.Values().general.strFs = "48000";
    sheet.Values().scope.strCycleTime = "21.33";
    sheet.Values().scope.useGenerator = true;
    ASSERT_TRUE(sheet.Open());
}

class MeasSheetTest : public ::testing::Test {
protected:
    // Each test gets an emptied scratch folder, with the home variable and the setups root both
    // pointing into it.
    void SetUp() override
    {
        root = fs::path(TAVELO_TEST_SCRATCH) / "sheet" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(root);
        fs::create_directories(root);
        setenv("TAVELO_HOME", (root / "home").c_str(), 1);
        StoredPath::SetSetupsRootProvider([this] { return root.string() + "/"; });
    }
    void TearDown() override { StoredPath::SetSetupsRootProvider({}); }
    fs::path root;
    QueuedPrompts prompts;
};

}  // namespace

TEST_F(MeasSheetTest, ClosedSheetAnswersFromStoredValues)
{
    CMeasSheet sheet;
    // Never opened, so each getter answers from the stored values: mode 2, one channel, impulse
    // response computed and a rate of 0.
    EXPECT_FALSE(sheet.IsOpen());
    EXPECT_EQ(sheet.GetMeasurementMode(), 2);
    EXPECT_EQ(sheet.GetChannelCount(), 1);
    EXPECT_TRUE(sheet.IsImpulseResponseComputed());
    EXPECT_EQ(sheet.GetSamplingRate(), 0.0);
}

TEST_F(MeasSheetTest, PagesFollowModeAndStimulus)
{
    CMeasSheet sheet;
    ASSERT_TRUE(sheet.Open());
    // Mode 2 with the default stimulus has no third tab. Mode 3 adds Sweep, stimulus 2 puts MLS in
    // its place, and stimulus 3 leaves no third tab.
    EXPECT_EQ(tabs(sheet), (std::vector<std::string>{"Imp/Freq Res", "Levels"}));
    chooseMode(sheet, 3);
    EXPECT_EQ(tabs(sheet), (std::vector<std::string>{"Imp/Freq Res", "Levels", "Sweep"}));
    chooseStimulus(sheet, 2);   // MLS
    EXPECT_EQ(tabs(sheet), (std::vector<std::string>{"Imp/Freq Res", "Levels", "MLS"}));
    chooseStimulus(sheet, 3);   // external source: no third page
    EXPECT_EQ(tabs(sheet), (std::vector<std::string>{"Imp/Freq Res", "Levels"}));
    chooseMode(sheet, 1);
    EXPECT_EQ(tabs(sheet), (std::vector<std::string>{"Scope", "Levels"}));
    // Offscreen the top window may never be shown, so visibility is only required when it is.
    EXPECT_TRUE(sheet.GetChannelCombo()->IsWindowVisible() || !sheet.m_hWnd->isVisible());
    chooseMode(sheet, 0);
    EXPECT_EQ(tabs(sheet), (std::vector<std::string>{"Scope", "Levels"}));
    // A removed page has no window; its values stay.
    EXPECT_EQ(sheet.m_pageGeneral.m_hWnd, nullptr);
    sheet.OnClose();
    EXPECT_FALSE(sheet.IsOpen());
    // Closing stores the last chosen mode.
    EXPECT_EQ(sheet.Values().mode, 0);
}

TEST_F(MeasSheetTest, RefusedLevelKeepsThePageAndStoresNothing)
{
    CMeasSheet sheet;
    ASSERT_TRUE(sheet.Open());
    // Index 1 is the Levels tab.
    ASSERT_TRUE(sheet.SetActivePage(1));
    // A sweep level of 5 is outside the allowed -144 to 0, so the page refuses to be left.
    sheet.m_pageLevels.SetDlgItemText(CMeasLevels::IDC_SWEEP, "5");
    sheet.m_pageLevels.SetDlgItemText(CMeasLevels::IDC_PRE_OFFSET, "3");
    prompts.clear();
    // The tab switch is undone, so both the sheet and the tab widget stay on index 1, with one
    // prompt.
    sheet.GetTabControl()->setCurrentIndex(0);
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    EXPECT_EQ(sheet.GetTabControl()->currentIndex(), 1);
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text, "Please enter a number between -144 and 0.");
    // Close is refused the same way: a second prompt, and the sheet stays open.
    sheet.m_pageLevels.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);   // Close
    EXPECT_TRUE(sheet.IsOpen());
    EXPECT_EQ(prompts.asked().size(), 2u) << prompts.askedTexts();
    // Neither typed value was stored. The sweep level stays -15 and the offset stays 0.
    EXPECT_DOUBLE_EQ(sheet.Values().levels.sweepLevel, -15.0);
    EXPECT_DOUBLE_EQ(sheet.Values().levels.preOffset, 0.0);
}

TEST_F(MeasSheetTest, ClosePaths)
{
    CMeasSheet sheet;
    // Cancel on the Sweep page discards.
    ASSERT_TRUE(sheet.Open());
    // Mode 3 so the Sweep page exists. The mode change is stored at once, which is why it outlives
    // the Cancel below.
    chooseMode(sheet, 3);
    ASSERT_TRUE(sheet.SetActivePage(&sheet.m_pageSweep));
    sheet.m_pageSweep.SetDlgItemText(CMeasSweptSine::IDC_LENGTH, "4.5");
    // Cancel on the Sweep page drops the typed 4.5 and keeps the stored 2.7.
    sheet.m_pageSweep.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_FALSE(sheet.IsOpen());
    EXPECT_DOUBLE_EQ(sheet.Values().sweep.sweepLenInSec, 2.7);
    EXPECT_EQ(sheet.Values().mode, 3);   // the mode change stored before the rebuild

    // Cancel on the Levels page stores.
    ASSERT_TRUE(sheet.Open());
    ASSERT_TRUE(sheet.SetActivePage(&sheet.m_pageLevels));
    sheet.m_pageLevels.SetDlgItemText(CMeasLevels::IDC_SWEEP, "-20");
    // Unlike the Sweep page, Cancel on Levels stores what was typed.
    sheet.m_pageLevels.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_FALSE(sheet.IsOpen());
    EXPECT_DOUBLE_EQ(sheet.Values().levels.sweepLevel, -20.0);

    // Esc stores.
    ASSERT_TRUE(sheet.Open());
    ASSERT_TRUE(sheet.SetActivePage(&sheet.m_pageSweep));
    sheet.m_pageSweep.SetDlgItemText(CMeasSweptSine::IDC_LENGTH, "1.5");
    MSG esc;
    esc.message = WM_KEYDOWN;
    esc.wParam = VK_ESCAPE;
    // A true result means the sheet consumed the key. It closes and stores the typed 1.5.
    EXPECT_TRUE(sheet.PreTranslateMessage(&esc));
    EXPECT_FALSE(sheet.IsOpen());
    EXPECT_DOUBLE_EQ(sheet.Values().sweep.sweepLenInSec, 1.5);
}

TEST_F(MeasSheetTest, CloseFillsTheEngineRecord)
{
    CMeasSheet sheet;
    ASSERT_TRUE(sheet.Open());
    // Closing with OK on the Sweep page fills the engine's record from the page values.
    chooseMode(sheet, 3);
    sheet.m_pageGeneral.SetDlgItemText(CMeasGeneral::IDC_FS, "48000");
    ASSERT_TRUE(sheet.SetActivePage(&sheet.m_pageSweep));
    sheet.m_pageSweep.SetDlgItemText(CMeasSweptSine::IDC_LENGTH, "1.5");
    sheet.m_pageSweep.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    ASSERT_FALSE(sheet.IsOpen());
    const CMeasurementSettings& s = CMeasurementSettings::Current();
    EXPECT_EQ(s.signalType, 0);
    // At 48000 Hz, 1.5 s is 72000 samples. The expected 131072 is 2^17, the first power of two
    // above that.
    EXPECT_EQ(s.sweepSequenceLength, 131072);
    EXPECT_EQ(s.samplingRate, 48000.0f);
    // Index 2 is the Sweep tab, the page that was active at close.
    EXPECT_EQ(sheet.Values().activePage, 2);
}

TEST_F(MeasSheetTest, ModeTwoStoreAdjustsDurations)
{
    CMeasSheet sheet;
    ASSERT_TRUE(sheet.Open());
    sheet.m_pageGeneral.SetDlgItemText(CMeasGeneral::IDC_FS, "48000");
    // In mode 2 a total duration of 2 is raised to 3.00 on store, with a single message saying 3.0
    // times longer.
    sheet.m_pageGeneral.SetDlgItemText(CMeasGeneral::IDC_TOTAL_DURATION, "2");
    prompts.clear();
    sheet.OnClose();
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_NE(prompts.asked()[0].text.Find("3.0 times longer"), -1);
    EXPECT_EQ(sheet.Values().general.strTotalDuration, "3.00");
}

// Picking a list entry of the decay or duration combo puts its number on top, where the edit
// field shows it; a heading line gives the combo's default.
TEST_F(MeasSheetTest, ChosenDecayOrDurationEntryBecomesTheTopNumber)
{
    CMeasSheet sheet;
    ASSERT_TRUE(sheet.Open());
    struct Case {
        int id;
        int index;
        const char* top;
    };
    // Entries 3 and 6 hold numbers, so their number goes on top. Entries 1 are heading lines, so
    // the combo's defaults, 1.0 and 3.0, go on top.
    const Case cases[] = {
        {CMeasGeneral::IDC_MAX_DECAY, 3, "0.7"},        // "0.7        (living room)"
        {CMeasGeneral::IDC_MAX_DECAY, 1, "1.0"},        // "Acoustical system:"
        {CMeasGeneral::IDC_TOTAL_DURATION, 6, "10.0"},  // "10"
        {CMeasGeneral::IDC_TOTAL_DURATION, 1, "3.0"},   // "A higher value should give..."
    };
    for (const Case& c : cases) {
        auto* combo = static_cast<CComboBox*>(sheet.m_pageGeneral.GetDlgItem(c.id));
        const int count = combo->GetCount();
        combo->SetCurSel(c.index);
        sheet.m_pageGeneral.SendMessage(WM_COMMAND, MAKEWPARAM(c.id, CBN_SELCHANGE), 0);
        // The top entry is overwritten and selected, so the edit field shows the number while the
        // list keeps its length.
        EXPECT_EQ(combo->GetLBText(0), c.top) << c.id << " entry " << c.index;
        EXPECT_EQ(combo->GetCurSel(), 0);
        EXPECT_EQ(combo->GetCount(), count) << "the top entry is replaced, not added";
    }
}

TEST_F(MeasSheetTest, ExportWritesTheSweepAt16Bits)
{
    // Both playback depths must produce a 16-bit file. Only 24 bits draws a warning.
    for (int playBits : {16, 24}) {
        fs::remove_all(root);
        fs::create_directories(root);
        CMeasSheet sheet;
        sheet.Values().general.strFs = "48000";
        CMeasurementSettings::Current().playbackBits = playBits;
        prompts.clear();
        ASSERT_TRUE(sheet.ExportSweepToWav()) << playBits;
        // The expected name carries the rate, the frequency range, the length and the count of
        // sequences.
        const fs::path file = root / "SweepExport_Fs48000_FreqStart16_EndFreq24000_SeqLen2.70_SeqNr2.wav";
        ASSERT_TRUE(fs::exists(file)) << playBits;
        SF_INFO info{};
        SNDFILE* f = sf_open(file.c_str(), SFM_READ, &info);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(info.channels, 2);
        // 262144 frames are two sequences of 131072, matching SeqNr2. The 2.7 s sweep is 129600
        // samples at 48000 Hz, and 131072 is the first power of two above that.
        EXPECT_EQ(info.frames, 262144);
        EXPECT_EQ(info.format & SF_FORMAT_SUBMASK, SF_FORMAT_PCM_16);
        std::vector<short> data(static_cast<size_t>(info.frames) * 2);
        sf_readf_short(f, data.data(), info.frames);
        sf_close(f);
        std::vector<int> expected(131072);
        GenerateSweep(16, expected.data(), false, 131072);
        // Every 997th frame is checked in both channels against a 16-bit sweep computed
        // independently, indexed modulo one sequence.
        for (size_t i = 0; i < 262144; i += 997) {
            EXPECT_EQ(data[2 * i], expected[i % 131072]) << i;
            EXPECT_EQ(data[2 * i + 1], expected[i % 131072]) << i;
        }
        const bool warned =
            !prompts.asked().empty() && prompts.asked().back().text.Find("number of bits must be 16") >= 0;
        EXPECT_EQ(warned, playBits != 16);
    }
    // Restores 16 bits, so later tests do not inherit a 24-bit engine record.
    CMeasurementSettings::Current().playbackBits = 16;
}

TEST_F(MeasSheetTest, ExportRefusals)
{
    CMeasSheet sheet;
    sheet.Values().general.strFs = "48000";
    sheet.Values().general.stimulusType = 6;   // white noise: told, still written
    // A non-sweep stimulus gets a message but is still exported, so the call returns true.
    ASSERT_TRUE(sheet.ExportSweepToWav());
    EXPECT_EQ(prompts.asked()[0].text, "This feature is currently only supported for sweep signal");

    prompts.clear();
    sheet.Values().general.stimulusType = 0;
    // 100000 averages are refused before any file is created. The folder's entry count stays the
    // same.
    sheet.Values().sweep.strAvgNo = "100000";
    const auto before = std::distance(fs::directory_iterator(root), fs::directory_iterator());
    EXPECT_FALSE(sheet.ExportSweepToWav());
    EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), before);
    sheet.Values().sweep.strAvgNo = "1";
    // An empty rate is refused too.
    sheet.Values().general.strFs = "";
    EXPECT_FALSE(sheet.ExportSweepToWav());
}

TEST(SaveAsDlg, TwoNameCancelEmptiesTheSecondName)
{
    DialogScript script;
    // The script checks the two-name dialog's second name and title, then presses Cancel. After
    // Cancel the dialog's second name must be empty.
    script.on(CSaveAsDlg::IDD_TWO).inspect([](CDialog& d) {
        CString text;
        d.GetDlgItemText(CSaveAsDlg::IDC_SECOND_NAME, text);
        EXPECT_EQ(text, "Frequency Response");
        EXPECT_EQ(d.GetWindowText(), "Save current settings");
    }).press(IDCANCEL);
    CSaveAsDlg dlg("Save current settings", "Save current measurement settings as setup:", "Room",
                   "Save current post-processing settings as setup:", "Frequency Response");
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_strSecondName, "");

    // The one-name form uses its own dialog id. The script types a name and presses OK.
    script.on(CSaveAsDlg::IDD_ONE).set(CSaveAsDlg::IDC_NAME, "Hall").press(IDOK);
    CSaveAsDlg one("Save current measurement settings as setup:", "Room");
    EXPECT_EQ(one.DoModal(), IDOK);
    EXPECT_EQ(one.m_strName, "Hall");
    // An empty problem list means every scripted step found its dialog and control.
    EXPECT_TRUE(script.problems().empty());
}

TEST_F(MeasSheetTest, StoredModeOutsideTheListAndChannelCount)
{
    CMeasSheet sheet;
    // Stored mode 7 is outside the list. The sheet opens in mode 0 with the Scope tabs.
    sheet.Values().mode = 7;
    sheet.Values().channelIndex = 1;
    ASSERT_TRUE(sheet.Open());
    EXPECT_EQ(sheet.GetMeasurementMode(), 0);
    EXPECT_EQ(tabs(sheet), (std::vector<std::string>{"Scope", "Levels"}));
    chooseMode(sheet, 2);
    CWnd* gradient = sheet.m_pageGeneral.GetDlgItem(CMeasGeneral::IDC_PRESSURE_GRADIENT);
    // Shown or hidden by the page itself (the More part around it may be folded away).
    EXPECT_FALSE(gradient->m_hWnd->isHidden());
    // Channel entry 0 hides the pressure-gradient control and sets the engine record to one
    // channel right away, before close.
    sheet.GetChannelCombo()->SetCurSel(0);
    sheet.SendMessage(WM_COMMAND, MAKEWPARAM(CMeasSheet::IDC_CHANNEL_COMBO, CBN_SELCHANGE), 0);
    EXPECT_TRUE(gradient->m_hWnd->isHidden());
    EXPECT_EQ(sheet.GetChannelCount(), 1);
    EXPECT_EQ(CMeasurementSettings::Current().channelCount, 1);
    sheet.OnClose();
    EXPECT_EQ(sheet.Values().channelIndex, 0);
}

TEST_F(MeasSheetTest, ScopePageSliderAndBlock)
{
    CMeasSheet sheet;
    ASSERT_NO_FATAL_FAILURE(openScopeAt48k(sheet));
    CMeasSinusoid& scope = sheet.m_pageScope;
    // 1024 is the block that 21.33 ms at 48000 Hz gives.
    EXPECT_EQ(scope.GetBlockLength(), 1024);
    EXPECT_EQ(scope.GetExcitationType(), 6);
    auto* slider = static_cast<CSliderCtrl*>(scope.GetDlgItem(CMeasSinusoid::IDC_SLIDER));
    // The slider is moved and then the scroll message is sent, because the page updates the
    // frequency field only from the message.
    slider->SetPos(50);
    scope.SendMessage(WM_HSCROLL, MAKEWPARAM(4, 50), 0);
    CString text;
    scope.GetDlgItemText(CMeasSinusoid::IDC_SINE_FREQ, text);
    EXPECT_EQ(text, "24000.00");
    scope.SetDlgItemText(CMeasSinusoid::IDC_SINE_FREQ, "1000");
    scope.SendMessage(WM_COMMAND, MAKEWPARAM(CMeasSinusoid::IDC_SINE_FREQ, EN_KILLFOCUS), 0);
    scope.GetDlgItemText(CMeasSinusoid::IDC_SINE_FREQ, text);
    // Typed 1000 comes back as 937.50 when the field loses focus. That is 20 × 46.875, where
    // 46.875 = 48000 / 1024.
    EXPECT_EQ(text, "937.50");

    // A block of fewer than 256 samples is refused and nothing closes.
    scope.SetDlgItemText(CMeasSinusoid::IDC_BLOCK, "1");
    // A one-sample block is entered first, so the close below is refused with the 256-sample
    // message. The sheet stays open and the stored cycle time is unchanged.
    prompts.clear();
    sheet.OnClose();
    EXPECT_TRUE(sheet.IsOpen());
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text, "The block must hold at least 256 samples.");
    EXPECT_EQ(sheet.Values().scope.strCycleTime, "21.33");
}

// The pages read their numbers back with a point, so they must write them with one on a
// decimal-comma desktop too.
TEST_F(MeasSheetTest, ScopePageWritesNumbersWithAPointUnderACommaLocale)
{
    // Switches the process to a decimal-comma locale for this test, when one is installed.
    CommaLocale comma;
    if (!comma.active())
        GTEST_SKIP() << "no German locale on this machine";
    CMeasSheet sheet;
    ASSERT_NO_FATAL_FAILURE(openScopeAt48k(sheet));
    CMeasSinusoid& scope = sheet.m_pageScope;
    auto* block = static_cast<CComboBox*>(scope.GetDlgItem(CMeasSinusoid::IDC_BLOCK));
    CString text;
    // The block list's first entry must use a point even under the comma locale.
    block->GetLBText(0, text);
    EXPECT_EQ(text, "5.33");
    static_cast<CSliderCtrl*>(scope.GetDlgItem(CMeasSinusoid::IDC_SLIDER))->SetPos(50);
    scope.SendMessage(WM_HSCROLL, MAKEWPARAM(4, 50), 0);
    scope.GetDlgItemText(CMeasSinusoid::IDC_SINE_FREQ, text);
    EXPECT_EQ(text, "24000.00");
    // SheetNumber must read the stored frequency back as 24000, which it could not do if the value
    // had been written with a comma.
    EXPECT_EQ(SheetNumber(sheet.Values().scope.sineFreqInHz), 24000.0);
}

TEST_F(MeasSheetTest, CorrectionFilesAndCorrectingAccessors)
{
    // Files written on a system that ignores letter case are still found.
    fs::create_directories(root / "Measurement System Correction");
    // Two channel files of one set, with a capital R, plus an unrelated file that must be ignored.
    for (const char* name : {"Room_ch1_Fs48000.tvx", "Room_ch2_Fs48000.tvx", "other.txt"})
        std::ofstream(root / "Measurement System Correction" / name) << "x";
    CMeasSheet sheet;
    sheet.Values().general.measSysCompFile = "room";
    const CString path = sheet.m_pageGeneral.GetSystemCorrectionFileName(2, 48000);
    // The lower-case name "room" finds the "Room" files, and the returned path is built from the
    // stored lower-case name.
    EXPECT_EQ(path, (root.string() + "/Measurement System Correction/room_ch2_Fs48000.tvx").c_str());
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
    // No channel-3 file exists, so the result is empty with one message.
    EXPECT_EQ(sheet.m_pageGeneral.GetSystemCorrectionFileName(3, 48000), "");
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text.Find("Could not find the correction measurement file:"), 0);

    ASSERT_TRUE(sheet.Open());
    auto* list = static_cast<CComboBox*>(sheet.m_pageGeneral.GetDlgItem(CMeasGeneral::IDC_CORRECTION_LIST));
    // Two channel files make one set, so the list has a single entry.
    ASSERT_EQ(list->GetCount(), 1);   // one entry per correction set
    EXPECT_EQ(list->GetLBText(0), "room");
    sheet.OnClose();

    // Start frequency and decay time outside their ranges are corrected with their messages.
    prompts.clear();
    // At 44100 Hz, a start frequency of 0 is raised to 0.1 and 30000 is lowered to 16. An
    // unreadable decay time becomes 1.5 and is stored. Each correction gives one message.
    sheet.Values().general.strFs = "44100";
    sheet.Values().general.startFreq = 0;
    EXPECT_DOUBLE_EQ(sheet.m_pageGeneral.GetStartFrequency(), 0.1);
    sheet.Values().general.startFreq = 30000;
    EXPECT_DOUBLE_EQ(sheet.m_pageGeneral.GetStartFrequency(), 16.0);
    sheet.Values().general.strMaxRevTime = "(x)";
    EXPECT_DOUBLE_EQ(sheet.m_pageGeneral.GetMaxDecayTime(), 1.5);
    EXPECT_EQ(sheet.Values().general.strMaxRevTime, "1.5");
    ASSERT_EQ(prompts.asked().size(), 3u) << prompts.askedTexts();
    EXPECT_NE(prompts.asked()[0].text.Find("too low, it is set to 0.1 Hz"), -1);
    EXPECT_NE(prompts.asked()[1].text.Find("too high, it is set to 16 Hz"), -1);
    EXPECT_NE(prompts.asked()[2].text.Find("It is now set to 1.5 second"), -1);

    // MLS with Multi: the engine's check turns Multi off.
    prompts.clear();
    // Stimulus 2 with result 1 is MLS with Multi. The check passes after setting result to 0, with
    // one message.
    sheet.Values().general.stimulusType = 2;
    sheet.Values().general.result = 1;
    EXPECT_TRUE(sheet.m_pageGeneral.CheckMultiWithMls());
    EXPECT_EQ(sheet.Values().general.result, 0);
    EXPECT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
}

TEST_F(MeasSheetTest, PrepareForRunCorrectsAndFills)
{
    CMeasSheet sheet;
    sheet.Values().general.strFs = "48000";
    sheet.Values().general.stimulusType = 2;   // MLS
    sheet.Values().general.result = 1;         // Multi: not with MLS
    sheet.Values().general.startFreq = 0;
    // Works on a closed sheet. It corrects MLS with Multi and the start frequency of 0, one
    // message each, and fills the engine record: signal type 1, start 0.1, Multi off.
    ASSERT_TRUE(sheet.PrepareForRun());
    EXPECT_EQ(sheet.Values().general.result, 0);
    EXPECT_DOUBLE_EQ(CMeasurementSettings::Current().startFrequency, 0.1);
    EXPECT_FALSE(CMeasurementSettings::Current().multiMode);
    EXPECT_EQ(CMeasurementSettings::Current().signalType, 1);
    EXPECT_EQ(prompts.asked().size(), 2u) << prompts.askedTexts();

    // An open sheet whose page refuses its values starts nothing.
    ASSERT_TRUE(sheet.Open());
    ASSERT_TRUE(sheet.SetActivePage(1));
    // An MLS level of 3 is refused by the open Levels page, so no run is prepared and the sheet
    // stays open.
    sheet.m_pageLevels.SetDlgItemText(CMeasLevels::IDC_MLS, "3");
    EXPECT_FALSE(sheet.PrepareForRun());
    EXPECT_TRUE(sheet.IsOpen());
}

TEST_F(MeasSheetTest, LevelsPageFollowsTheSignal)
{
    CMeasSheet sheet;
    sheet.Values().general.stimulusType = 3;   // external source
    ASSERT_TRUE(sheet.Open());
    ASSERT_TRUE(sheet.SetActivePage(&sheet.m_pageLevels));
    // With an external source the output level is -96, and the calibration control is hidden.
    EXPECT_DOUBLE_EQ(sheet.m_pageLevels.GetOutputLevel(), -96.0);
    EXPECT_EQ(sheet.m_pageLevels.GetDlgItem(CMeasLevels::IDC_LABEL)->GetWindowText(), "External source.");
    EXPECT_TRUE(sheet.m_pageLevels.GetDlgItem(CMeasLevels::IDC_CAL)->m_hWnd->isHidden());
    sheet.OnClose();

    sheet.Values().general.stimulusType = 2;   // MLS: its own level control
    sheet.Values().levels.currentLevel.Empty();
    // Asked on a closed sheet: with MLS and an empty current level the output level is -13.
    EXPECT_DOUBLE_EQ(sheet.m_pageLevels.GetOutputLevel(), -13.0);
    ASSERT_TRUE(sheet.Open());
    ASSERT_TRUE(sheet.SetActivePage(&sheet.m_pageLevels));
    EXPECT_EQ(sheet.m_pageLevels.GetDlgItem(CMeasLevels::IDC_LABEL)->GetWindowText(), "MLS:");
    EXPECT_FALSE(sheet.m_pageLevels.GetDlgItem(CMeasLevels::IDC_MLS)->m_hWnd->isHidden());
    EXPECT_TRUE(sheet.m_pageLevels.GetDlgItem(CMeasLevels::IDC_SWEEP)->m_hWnd->isHidden());
    sheet.OnClose();
}

TEST_F(MeasSheetTest, EmphasisFileFromTheFiltersFolder)
{
    CMeasSheet sheet;
    ASSERT_TRUE(sheet.Open());
    // Queues the file answer before choosing emphasis entry 5, because that choice opens the file
    // dialog at once.
    const auto choose = [&](const std::string& path) {
        FileDialogAnswer answer;
        answer.result = IDOK;
        answer.paths = {CString(path.c_str())};
        prompts.queueFile(answer);
        static_cast<CComboBox*>(sheet.m_pageGeneral.GetDlgItem(CMeasGeneral::IDC_EMPHASIS_TYPE))->SetCurSel(5);
        sheet.m_pageGeneral.SendMessage(WM_COMMAND, MAKEWPARAM(CMeasGeneral::IDC_EMPHASIS_TYPE, CBN_SELCHANGE), 0);
    };
    // Either separator and any letter case of the folder name.
    choose(root.string() + "/FILTERS/speech.emp");
    // Only the base name is kept, for a Filters folder in any letter case and with either
    // separator.
    EXPECT_EQ(CMeasBarSettings::Instance().emphasisFile, "speech");
    ASSERT_FALSE(prompts.askedFiles().empty());
    EXPECT_EQ(prompts.askedFiles().back().title, "Select Emphasis Filter Coefficients");
    choose("C:\\Tavelo\\Filters\\room.emp");
    EXPECT_EQ(CMeasBarSettings::Instance().emphasisFile, "room");
    ASSERT_TRUE(sheet.SaveSettings());
    // Saving turns the kept name into a path under the setups root's Filters folder.
    EXPECT_EQ(CMeasurementSettings::Current().emphasisFilePath, "$(Setups)Filters/room.emp");
    prompts.clear();
    choose(root.string() + "/elsewhere/pink.emp");
    // A file outside the Filters folder is refused with a message, and the previous choice "room"
    // stays.
    EXPECT_EQ(CMeasBarSettings::Instance().emphasisFile, "room");
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text.Find("Error. The emphasis file"), 0);
    sheet.OnClose();
}

TEST_F(MeasSheetTest, FileLoopAsksForThePlaybackFile)
{
    CMeasSheet sheet;
    ASSERT_TRUE(sheet.Open());
    FileDialogAnswer answer;
    answer.result = IDOK;
    answer.paths = {CString((root / "loop.wav").c_str())};
    // The answer is queued first, because choosing File Loop opens the file dialog at once. The
    // chosen path ends up in the engine record.
    prompts.queueFile(answer);
    chooseStimulus(sheet, 4);   // File Loop...
    ASSERT_EQ(prompts.askedFiles().size(), 1u);
    EXPECT_EQ(prompts.askedFiles()[0].title, "Select file to playback");
    EXPECT_EQ(CMeasurementSettings::Current().excitationFilePath, (root / "loop.wav").c_str());
    sheet.OnClose();
}

TEST_F(MeasSheetTest, RealClicksAndKeysCloseTheSheet)
{
    CMeasSheet sheet;
    // The page's own Close button, clicked.
    ASSERT_TRUE(sheet.Open());
    // A real click, a key event and the close box may close the sheet through posted messages.
    // Each part waits up to 500 ms and then drains what is still posted before opening the sheet
    // again.
    sheet.m_pageGeneral.SetDlgItemText(CMeasGeneral::IDC_FS, "44100");
    qobject_cast<QAbstractButton*>(sheet.m_pageGeneral.GetDlgItem(IDOK)->m_hWnd)->click();
    tavelo_test::spinUntil([&] { return !sheet.IsOpen(); }, 500);
    EXPECT_FALSE(sheet.IsOpen());
    // Closing through the page's own button stores the typed rate.
    EXPECT_EQ(sheet.Values().general.strFs, "44100");
    tavelo_test::handlePosted();

    // Esc pressed on the sheet's window.
    ASSERT_TRUE(sheet.Open());
    sheet.m_pageGeneral.SetDlgItemText(CMeasGeneral::IDC_FS, "48000");
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(sheet.m_hWnd, &esc);
    tavelo_test::spinUntil([&] { return !sheet.IsOpen(); }, 500);
    EXPECT_FALSE(sheet.IsOpen());
    // Esc sent to the sheet's window also stores the typed rate.
    EXPECT_EQ(sheet.Values().general.strFs, "48000");
    tavelo_test::handlePosted();

    // The window's close box.
    ASSERT_TRUE(sheet.Open());
    sheet.m_hWnd->close();
    tavelo_test::spinUntil([&] { return !sheet.IsOpen(); }, 500);
    EXPECT_FALSE(sheet.IsOpen());
    tavelo_test::handlePosted();
}
