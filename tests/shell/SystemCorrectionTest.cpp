// The measurement system correction through the whole program: a loopback run through a
// two-tap system is saved as correction from the plot window's File menu (or the settings
// page's "<-"), and the next run, corrected by it, comes out flat.
#include <QAbstractButton>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "core/CChannelInfo.h"
#include "core/CMeasFileIO.h"
#include "core/CMeasurement.h"
#include "core/ui/CSystemCorrectionDlg.h"
#include "engine/CMeasurementEngine.h"
#include "engine/CSoundCardSetup.h"
#include "framework/CComboBox.h"
#include "framework/CDialog.h"
#include "platform/AlsaPcmApi.h"
#include "platform/StoredPath.h"
#include "platform/WaveDevices.h"
#include "setups/CMeasSheet.h"
#include "LoopbackFixture.h"

namespace fs = std::filesystem;

namespace {
namespace TAVELO_UNITY_ID {

constexpr double kPi = 3.14159265358979323846;
constexpr int kFs = 48000;
// The card's system on the measured input: a direct sound and one reflection 7 samples later at
// 0.7 of its height (ripple from -10.5 to +4.6 dB, notches from 3429 Hz on), halved.
constexpr int kEchoLag = 7;
constexpr double kEcho = 0.7;
// What the recording device of the first input pair is called on a machine with the virtual
// card only.
const char* const kLoopbackName = "Virtual loopback 1-2";

// Bins of an n-point transform at about 60 log-spaced frequencies from 100 Hz to 10 kHz. Exact
// bins keep a constant offset of a periodic response (MLS) out of every level.
std::vector<size_t> bandBins(size_t n)
{
    std::set<size_t> bins;
    for (int i = 0; i <= 60; ++i) {
        const double f = 100.0 * std::pow(100.0, i / 60.0);
        bins.insert(static_cast<size_t>(std::lround(f * static_cast<double>(n) / kFs)));
    }
    return {bins.begin(), bins.end()};
}

// The level in dB of bin k of the response's discrete Fourier transform, summed directly.
double levelAtBin(const std::vector<double>& h, size_t k)
{
    const double n = static_cast<double>(h.size());
    std::complex<double> sum = 0.0;
    for (size_t i = 0; i < h.size(); ++i)
        sum += h[i] * std::polar(1.0, -2.0 * kPi * static_cast<double>(k) * static_cast<double>(i) / n);
    return 20.0 * std::log10(std::abs(sum));
}

// The two-tap system's level at bin k of n (its gain left out).
double twoTapLevel(size_t k, size_t n)
{
    const double w = 2.0 * kPi * static_cast<double>(k) / static_cast<double>(n);
    return 20.0 * std::log10(std::abs(1.0 + kEcho * std::polar(1.0, -w * kEchoLag)));
}

// Largest departure of the levels from their mean.
double spread(const std::vector<double>& levels)
{
    double mean = 0.0;
    for (double l : levels)
        mean += l / static_cast<double>(levels.size());
    double worst = 0.0;
    for (double l : levels)
        worst = std::max(worst, std::fabs(l - mean));
    return worst;
}

// An ALSA that only lists one capture device, named as ALSA names cards (with a colon).
class ListingOnlyAlsa : public AlsaPcmApi {
public:
    int Open(void**, const char*, bool) override { return -19; }
    int Configure(void*, const PcmWaveFormat&, unsigned long*) override { return -19; }
    long Write(void*, const void*, unsigned long) override { return -19; }
    long Read(void*, void*, unsigned long) override { return -19; }
    int Wait(void*, int) override { return -19; }
    int Recover(void*, int) override { return -19; }
    int Prepare(void*) override { return -19; }
    long Delay(void*) override { return -19; }
    bool IsRunning(void*) override { return false; }
    int Start(void*) override { return -19; }
    int Link(void*, void*) override { return -19; }
    int Drop(void*) override { return -19; }
    int Close(void*) override { return 0; }
    CString ErrorText(int) override { return "No such device"; }
    std::vector<DeviceName> ListDevices(bool capture) override
    {
        if (!capture)
            return {};
        return {{"hw:CARD=USB,DEV=0", "hw:CARD=USB,DEV=0", 0x1234, 2}};
    }
};

class SystemCorrectionTest : public LoopbackShellTest {
protected:
    // The card's system on the measured input: the two-tap response, besides its delay and gain.
    SystemCorrectionTest() : LoopbackShellTest(withEcho()) {}
    static CardKeys withEcho()
    {
        CardKeys keys = delayedCard();
        keys.emplace_back("Response1", "1 0 0 0 0 0 0 0.7");
        return keys;
    }
    void TearDown() override
    {
        LoopbackShellTest::TearDown();
        WaveDevices::UseAlsa(nullptr);
    }

    CMeasSheet& sheet() const { return *frame()->GetMeasSheet(); }

    // Two channels of MLS (order 12, 4 averages, generator reference) without the sheet first.
    void chooseMls()
    {
        LoopbackShellTest::chooseMls();
        sheet().Values().general.reference = 1;
    }

    // F2, then the event loop until the run's measurement has arrived; null when the run gave up.
    CMeasurement* measure()
    {
        if (!LoopbackShellTest::measure() || !CMeasurementEngine::Instance().abortText.IsEmpty())
            return nullptr;
        return document()->GetCurrentMeasurement();
    }

    // "&File > Sav&e > &Measurement As System Correction" as the menu shows it (update pass run).
    QAction* menuItem() const
    {
        QMenuBar* bar = frame()->GetMainWindow()->menuBar();
        for (QAction* top : bar->actions()) {
            if (!top->menu() || top->text() != "&File")
                continue;
            emit top->menu()->aboutToShow();
            for (QAction* a : top->menu()->actions()) {
                if (!a->menu() || a->text() != "Sav&e")
                    continue;
                emit a->menu()->aboutToShow();
                for (QAction* item : a->menu()->actions())
                    if (item->data().toUInt() == 33005u)
                        return item;
            }
        }
        return nullptr;
    }

    static std::string correctionFile(const std::string& name, int channel)
    {
        return StoredPath::SetupsRoot() + "Measurement System Correction/" + name + "_ch" + std::to_string(channel) +
               "_Fs" + std::to_string(kFs) + ".tvx";
    }

    // The name dialog's proposal (and caption) is read, then the dialog is answered.
    void answerNameDialog(CString& proposed, int button, const CString& typed = CString())
    {
        auto& steps = script.on(CSystemCorrectionDlg::IDD).inspect([this, &proposed](CDialog& dlg) {
            dlg.GetDlgItemText(CSystemCorrectionDlg::IDC_NAME, proposed);
            caption = dlg.GetWindowText();
        });
        if (!typed.IsEmpty())
            steps.set(CSystemCorrectionDlg::IDC_NAME, typed);
        steps.press(button);
    }

    CString caption;

    void expectNothingAsked()
    {
        for (const MessageBoxRequest& r : prompts.asked())
            ADD_FAILURE() << "asked: " << r.text.str();
        for (const CString& p : script.problems())
            ADD_FAILURE() << "dialog script: " << p.str();
    }
};

// The whole road: a measured two-tap response, saved as correction from the menu under the
// proposed name (the recording device's), corrects the next run to a flat response.
TEST_F(SystemCorrectionTest, TheMenuSavesTheRunAsCorrectionAndTheNextRunIsFlat)
{
    ASSERT_TRUE(start());
    chooseMls();
    CMeasurement* first = measure();
    ASSERT_NE(first, nullptr) << "the first run did not end: " << CMeasurementEngine::Instance().abortText.str();
    ASSERT_EQ(first->GetChannelCount(), 2);
    const std::vector<double> measured = samples(*first, 0);

    // What was measured is the card's system: its shape is the two-tap response's.
    const std::vector<size_t> bins = bandBins(measured.size());
    std::vector<double> shapeError, raw;
    for (size_t k : bins) {
        raw.push_back(levelAtBin(measured, k));
        shapeError.push_back(raw.back() - twoTapLevel(k, measured.size()));
    }
    EXPECT_LT(spread(shapeError), 0.05);
    EXPECT_GT(spread(raw), 5.0) << "the uncorrected response should be far from flat";

    QAction* item = menuItem();
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    CString proposed;
    answerNameDialog(proposed, IDOK);
    item->trigger();
    EXPECT_EQ(script.opened(CSystemCorrectionDlg::IDD), 1);
    EXPECT_EQ(proposed.str(), kLoopbackName);
    EXPECT_EQ(caption.str(), "Measurement System Correction");
    expectNothingAsked();

    // One file per channel, each the channel as measured; the sheet uses the name from now on.
    for (int c = 0; c < 2; ++c) {
        const std::string path = correctionFile(kLoopbackName, c + 1);
        ASSERT_TRUE(fs::is_regular_file(path)) << path;
        std::vector<float> data;
        CChannelInfo record;
        CString comment;
        ASSERT_TRUE(CMeasFileIO::Instance().ReadFile(path.c_str(), data, 0, record, comment)) << path;
        const std::vector<double> channel = samples(*first, c);
        ASSERT_EQ(data.size(), channel.size());
        for (size_t i = 0; i < data.size(); ++i)
            ASSERT_EQ(data[i], static_cast<float>(channel[i])) << c << " at " << i;
    }
    EXPECT_EQ(sheet().Values().general.measSysCompFile.str(), kLoopbackName);

    // The next run with "&Correct:" on: the system is divided out.
    sheet().Values().general.freqCalibOn = true;
    CMeasurement* second = measure();
    ASSERT_NE(second, nullptr) << "the corrected run did not end: " << CMeasurementEngine::Instance().abortText.str();
    expectNothingAsked();
    ASSERT_EQ(second->GetChannelCount(), 2);
    for (int c = 0; c < 2; ++c) {
        const std::vector<double> h = samples(*second, c);
        std::vector<double> levels;
        for (size_t k : bandBins(h.size()))
            levels.push_back(levelAtBin(h, k));
        EXPECT_LT(spread(levels), 0.05) << "channel " << c + 1;
        // The delay went with the rest of the system.
        EXPECT_EQ(peakIndex(h), 0u) << "channel " << c + 1;
    }
}

// The proposal is the recording device's name of the first input pair, safe as a file name; a
// device that cannot be asked leaves the name to the user after its message. Cancel saves
// nothing and changes nothing.
TEST_F(SystemCorrectionTest, TheProposedNameIsTheRecordingDeviceMadeSafe)
{
    ASSERT_TRUE(start());
    chooseMls();
    ASSERT_NE(measure(), nullptr);
    sheet().Values().general.measSysCompFile = "before";
    // Listed from now on: the ALSA card (id 0) before the virtual one.
    ListingOnlyAlsa alsa;
    WaveDevices::UseLoopbackOnly(false);
    WaveDevices::UseAlsa(&alsa);
    struct Case {
        int deviceId;
        const char* proposed;
        const char* message;
    };
    const Case cases[] = {
        {0, "hw CARD=USB,DEV=0", nullptr},
        {1, kLoopbackName, nullptr},
        {99, "", "The function waveInGetDevCaps could not be opened"},
    };
    for (const Case& c : cases) {
        CSoundCardSetup::Instance().DeviceMap().SetDeviceId(0, c.deviceId);
        prompts.clear();
        CString proposed = "unset";
        answerNameDialog(proposed, IDCANCEL);
        ASSERT_TRUE(frame()->ExecuteCommand(33005));
        EXPECT_EQ(proposed.str(), c.proposed) << c.deviceId;
        if (c.message) {
            ASSERT_EQ(prompts.asked().size(), 1u) << c.deviceId << prompts.askedTexts();
            EXPECT_EQ(prompts.asked()[0].text.str(), c.message);
        } else {
            EXPECT_TRUE(prompts.asked().empty()) << c.deviceId << prompts.askedTexts();
        }
    }
    EXPECT_EQ(script.opened(CSystemCorrectionDlg::IDD), 3);
    EXPECT_FALSE(fs::exists(StoredPath::SetupsRoot() + "Measurement System Correction"));
    EXPECT_EQ(sheet().Values().general.measSysCompFile.str(), "before");
    EXPECT_TRUE(script.problems().empty());
}

// A correction already saved under the name is replaced only when the user agrees; a save that
// cannot write is reported. Either way the run keeps its file names and the sheet its correction.
TEST_F(SystemCorrectionTest, OverwritingAsksFirstAndAFailedSaveIsReported)
{
    ASSERT_TRUE(start());
    chooseMls();
    CMeasurement* m = measure();
    ASSERT_NE(m, nullptr);
    const CString fileBefore = m->GetFile(0).GetPath();
    sheet().Values().general.measSysCompFile = "before";
    const fs::path folder = StoredPath::SetupsRoot() + "Measurement System Correction";
    fs::create_directories(folder);
    for (int c = 1; c <= 2; ++c)
        std::ofstream(correctionFile(kLoopbackName, c)) << "x";
    CString proposed;

    prompts.queue(IDNO);
    answerNameDialog(proposed, IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(33005));
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_NE(prompts.asked()[0].text.Find("already exist"), -1) << prompts.asked()[0].text.str();
    EXPECT_EQ(fs::file_size(correctionFile(kLoopbackName, 1)), 1u);
    EXPECT_EQ(sheet().Values().general.measSysCompFile.str(), "before");
    EXPECT_EQ(m->GetFile(0).GetPath(), fileBefore);

    prompts.clear();
    prompts.queue(IDYES);
    answerNameDialog(proposed, IDOK);
    ASSERT_TRUE(frame()->ExecuteCommand(33005));
    EXPECT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_GT(fs::file_size(correctionFile(kLoopbackName, 1)), 1000u);
    EXPECT_EQ(sheet().Values().general.measSysCompFile.str(), kLoopbackName);

    // The folder made impossible: a file stands where it should be.
    sheet().Values().general.measSysCompFile = "before";
    const CString savedAs = m->GetFile(0).GetPath();
    fs::remove_all(folder);
    std::ofstream(folder) << "not a folder";
    prompts.clear();
    answerNameDialog(proposed, IDOK, "Hall");
    ASSERT_TRUE(frame()->ExecuteCommand(33005));
    ASSERT_FALSE(prompts.asked().empty());
    EXPECT_EQ(prompts.asked().back().text.str(), "Error! Was not able to save measurement system correction file(s).");
    EXPECT_EQ(sheet().Values().general.measSysCompFile.str(), "before");
    EXPECT_EQ(m->GetFile(0).GetPath(), savedAs);
    EXPECT_TRUE(script.problems().empty());
}

// Without a measurement in the active plot the menu item is disabled; the page's "<-" (which
// has no update pass) and the command, reached anyway, say why.
TEST_F(SystemCorrectionTest, WithoutAnActiveMeasurementTheItemIsOffAndTheErrorShows)
{
    ASSERT_TRUE(start());
    QAction* item = menuItem();
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isEnabled());
    EXPECT_FALSE(frame()->ExecuteCommand(33005));
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();

    const char* error = "Error. No active measurement is selected.\nPerform or open a measurement and try again.";
    ASSERT_TRUE(frame()->OnCmdMsg(33005, CN_COMMAND));
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text.str(), error);

    // The page with the generator as reference and "&Correct:" on shows "<-" enabled.
    chooseMls();
    sheet().Values().general.freqCalibOn = true;
    ASSERT_TRUE(sheet().Open());
    CMeasGeneral& page = sheet().m_pageGeneral;
    ASSERT_NE(page.m_hWnd, nullptr);
    auto* button = qobject_cast<QAbstractButton*>(page.GetDlgItem(CMeasGeneral::IDC_CORRECTION_SAVE)->m_hWnd);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    prompts.clear();
    button->click();
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text.str(), error);
    EXPECT_EQ(script.opened(CSystemCorrectionDlg::IDD), 0);
    sheet().OnClose();
}

// The page's "<-" saves the run under the name the user typed, refills the correction list
// and selects it; the stored name follows when the page is stored, as with every control.
TEST_F(SystemCorrectionTest, ThePageButtonListsTheNewCorrectionAndSelectsIt)
{
    ASSERT_TRUE(start());
    chooseMls();
    ASSERT_NE(measure(), nullptr);
    sheet().Values().general.freqCalibOn = true;
    ASSERT_TRUE(sheet().Open());
    CMeasGeneral& page = sheet().m_pageGeneral;
    ASSERT_NE(page.m_hWnd, nullptr);
    auto* list = static_cast<CComboBox*>(page.GetDlgItem(CMeasGeneral::IDC_CORRECTION_LIST));
    ASSERT_EQ(list->GetCount(), 1);
    EXPECT_EQ(list->GetLBText(0).str(), "(no files)");

    CString proposed;
    answerNameDialog(proposed, IDOK, "Stage Mic");
    qobject_cast<QAbstractButton*>(page.GetDlgItem(CMeasGeneral::IDC_CORRECTION_SAVE)->m_hWnd)->click();
    EXPECT_EQ(proposed.str(), kLoopbackName);
    expectNothingAsked();
    EXPECT_TRUE(fs::is_regular_file(correctionFile("Stage Mic", 1)));
    EXPECT_TRUE(fs::is_regular_file(correctionFile("Stage Mic", 2)));
    // The list names correction sets as their files read, in lower case.
    ASSERT_EQ(list->GetCount(), 1);
    EXPECT_EQ(list->GetLBText(list->GetCurSel()).str(), "stage mic");
    EXPECT_EQ(sheet().Values().general.measSysCompFile.str(), "");
    ASSERT_TRUE(sheet().SaveSettings());
    EXPECT_EQ(sheet().Values().general.measSysCompFile.str(), "stage mic");
    // The engine finds the files under the listed name.
    EXPECT_EQ(page.GetSystemCorrectionFileName(2, kFs).str(), correctionFile("stage mic", 2));
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
    sheet().OnClose();
}

// With TAVELO_SCREENSHOT_DIR set (tools/screenshot_system_correction.sh, under Xvfb): the name
// dialog as the File menu opens it after a run.
TEST_F(SystemCorrectionTest, Screenshot)
{
    const char* dir = std::getenv("TAVELO_SCREENSHOT_DIR");
    if (!dir || !*dir)
        GTEST_SKIP() << "TAVELO_SCREENSHOT_DIR not set";
    ASSERT_TRUE(start());
    chooseMls();
    ASSERT_NE(measure(), nullptr);
    tavelo_test::letTheScreenDraw();
    const QString folder = QString::fromUtf8(dir);
    script.on(CSystemCorrectionDlg::IDD)
        .inspect([&](CDialog& dlg) {
            tavelo_test::letTheScreenDraw();
            EXPECT_TRUE(dlg.m_hWnd->grab().save(folder + "/system-correction-dialog.png"));
            QMainWindow* main = frame()->GetMainWindow();
            QScreen* screen = main->screen();
            const QPixmap whole = screen ? screen->grabWindow(0) : QPixmap();
            if (!whole.isNull()) {
                EXPECT_TRUE(whole.save(folder + "/system-correction-screen.png"));
            }
        })
        .press(IDCANCEL);
    QAction* item = menuItem();
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_EQ(script.opened(CSystemCorrectionDlg::IDD), 1);
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
