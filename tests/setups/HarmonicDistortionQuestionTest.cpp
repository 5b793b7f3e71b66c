// Ticking or unticking harmonic distortion on the "Imp/Freq Res" page offers to plot it, or to
// stop plotting it, in the active window's frequency response; Cancel puts the tick back.
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/QtTestApp.h"
#include "platform/PromptService.h"
#include "platform/StoredPath.h"
#include "setups/CMeasSheet.h"
#include "setups/SetupsHost.h"
#include "SetupsHostBase.h"

namespace fs = std::filesystem;

namespace {

// Stands in for the plot window. The getter reports plotted, and the setter stores 1 or 0, so -1
// changes only if the sheet calls the setter.
class Host : public SetupsHostBase {
public:
    int PlotsHarmonicDistortion() const override { return plotted; }
    void SetPlotsHarmonicDistortion(bool on) override { plotted = on ? 1 : 0; }
    int plotted = 0;   // -1: no plot window
};

const char* const kOn = "You are now including harmonic distortion in the measurement.\nDo you want to plot "
                        "harmonic distortion if displaying the frequency response plot type?";
const char* const kOff = "You are not including harmonic distortion in the measurement.\nDo you want to turn "
                         "off harmonic distortion in the frequency response plot type?";

}  // namespace

TEST(HarmonicDistortionQuestion, TheAnswerSetsTheWindowsOptionOrPutsTheTickBack)
{
    // The scratch folder is emptied and used as both home and setups root, so the sheet opens
    // without files from earlier runs.
    const fs::path root = fs::path(TAVELO_TEST_SCRATCH) / "harmonic-question";
    fs::remove_all(root);
    fs::create_directories(root);
    setenv("TAVELO_HOME", (root / "home").c_str(), 1);
    StoredPath::SetSetupsRootProvider([root] { return root.string() + "/"; });
    struct Case {
        int plotted;        // the window's option before (-1: no window)
        int tick;           // the state the user clicks the box to
        int answer;         // 0: no question expected
        const char* asked;
        int plottedAfter;
        int tickAfter;
    };
    // Example: {0, 1, IDCANCEL, kOn, 0, 0} starts unplotted, ticks the box, is asked kOn, and
    // Cancel leaves the option at 0 with the tick removed again. There is no question when the
    // option already matches the tick, or when there is no window (-1).
    const Case cases[] = {
        {0, 1, IDYES, kOn, 1, 1},      {0, 1, IDNO, kOn, 0, 1},    {0, 1, IDCANCEL, kOn, 0, 0},
        {1, 1, 0, nullptr, 1, 1},      {1, 0, IDYES, kOff, 0, 0},  {1, 0, IDNO, kOff, 1, 0},
        {1, 0, IDCANCEL, kOff, 1, 1},  {0, 0, 0, nullptr, 0, 0},   {-1, 1, 0, nullptr, -1, 1},
    };
    Host host;
    SetupsHost::Install(&host);
    for (const Case& c : cases) {
        QueuedPrompts prompts;
        if (c.answer)
            prompts.queue(c.answer);
        host.plotted = c.plotted;
        CMeasSheet sheet;
        // The stored value is the opposite of the tick about to be clicked, so each click is a
        // real change of state.
        sheet.Values().general.includeHarmDist = c.tick == 0;
        ASSERT_TRUE(sheet.Open());
        CMeasGeneral& page = sheet.m_pageGeneral;
        // The box is set first and the click is then sent as BN_CLICKED, so the page's handler
        // sees the new state.
        page.CheckDlgButton(CMeasGeneral::IDC_HARM_DIST, c.tick);
        page.SendMessage(WM_COMMAND, MAKEWPARAM(CMeasGeneral::IDC_HARM_DIST, BN_CLICKED), 0);
        const std::string label = std::to_string(c.plotted) + " tick " + std::to_string(c.tick) + " answer " +
                                  std::to_string(c.answer);
        ASSERT_EQ(prompts.asked().size(), c.asked ? 1u : 0u) << label << prompts.askedTexts();
        if (c.asked) {
            EXPECT_EQ(prompts.asked()[0].text.str(), c.asked) << label;
        }
        EXPECT_EQ(host.plotted, c.plottedAfter) << label;
        EXPECT_EQ(page.IsDlgButtonChecked(CMeasGeneral::IDC_HARM_DIST), c.tickAfter) << label;
        sheet.OnClose();
    }
    // Restores the neutral host and the root provider, so later tests see neither this host nor
    // this folder.
    SetupsHostBase::InstallNeutral();
    StoredPath::SetSetupsRootProvider({});
}
