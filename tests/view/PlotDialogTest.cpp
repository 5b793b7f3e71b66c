// The one way a plot window opens a dialog: the view asks its host by template, the host asks the
// runners the program registered, and a template without a runner is a dialog the program lacks.
#include <gtest/gtest.h>

#include <vector>

#include "framework/CCmdUI.h"
#include "platform/PromptService.h"
#include "view/CTaveloView.h"
#include "view/PlotDialogRegistry.h"
#include "NeutralPlotViewHost.h"
#include "view/PlotViewHost.h"

namespace {

using R = PlotDialogRegistry;

struct Opening {
    CTaveloView* view;
    int templateId;
    int instance;
    CString caption;
};

// Registers a runner that notes each opening and answers as told; unregisters on the way out.
class RecordingRunner {
public:
    explicit RecordingRunner(int templateId, int answer = IDOK) : answer(answer), id_(templateId)
    {
        R::Register(id_, [this](CTaveloView& view, int instance) {
            openings.push_back({&view, id_, instance, view.m_strDialogCaption});
            return this->answer;
        });
    }
    ~RecordingRunner() { R::Register(id_, nullptr); }

    std::vector<Opening> openings;
    int answer;

private:
    int id_;
};

// A host that asks before an automatic refresh; its dialogs are the registered ones.
class AskingHost : public NeutralPlotViewHost {
public:
    AskingHost() { Install(this); }
    ~AskingHost() override { Install(&Shared()); }
    bool AskToRefreshPlot() override { return true; }
};

}  // namespace

TEST(PlotDialogs, TheViewReachesTheRegisteredRunnerWithTheInstance)
{
    CTaveloView view;
    struct Case {
        int templateId;
        int instance;
        int answer;
    };
    const Case cases[] = {
        {R::kSmoothingSettings, 0, IDOK},     {R::kSmoothingSettings, 1, IDCANCEL},
        {R::kSmoothingSettings, 3, IDOK},     {R::kFreqDomainSettings, 0, IDCANCEL},
        {R::kAdvancedLayout, 0, IDOK},
    };
    for (const Case& c : cases) {
        RecordingRunner runner(c.templateId, c.answer);
        RecordingRunner other(c.templateId == R::kTestOptions ? R::kAdvancedLayout : R::kTestOptions);
        EXPECT_EQ(view.RunDialog(c.templateId, c.instance), c.answer) << c.templateId;
        ASSERT_EQ(runner.openings.size(), 1u) << c.templateId;
        EXPECT_EQ(runner.openings[0].view, &view);
        EXPECT_EQ(runner.openings[0].instance, c.instance);
        EXPECT_TRUE(other.openings.empty()) << "only the template's own runner runs";
    }
    // The default record is the first one.
    RecordingRunner runner(R::kSmoothingSettings);
    view.RunDialog(R::kSmoothingSettings);
    ASSERT_EQ(runner.openings.size(), 1u);
    EXPECT_EQ(runner.openings[0].instance, 0);
}

TEST(PlotDialogs, WithoutARunnerNothingOpensAndItsCommandIsDisabled)
{
    CTaveloView view;
    EXPECT_FALSE(CTaveloView::HasDialog(R::kSmoothingSettings));
    EXPECT_EQ(view.RunDialog(R::kSmoothingSettings, 2), -1);

    CCmdUI ui;
    ui.m_nID = 1;
    CTaveloView::EnableIfDialog(&ui, R::kSmoothingSettings);
    EXPECT_FALSE(ui.m_bEnabled);
    {
        RecordingRunner runner(R::kSmoothingSettings);
        CCmdUI enabled;
        enabled.m_nID = 1;
        CTaveloView::EnableIfDialog(&enabled, R::kSmoothingSettings);
        EXPECT_TRUE(enabled.m_bEnabled);
        EXPECT_TRUE(runner.openings.empty()) << "the update does not open the dialog";
    }
    // A runner taken away again leaves the dialog missing.
    EXPECT_FALSE(CTaveloView::HasDialog(R::kSmoothingSettings));
    EXPECT_EQ(view.RunDialog(R::kSmoothingSettings), -1);
}

TEST(PlotDialogs, TheHooksThatNameADialogOpenItsTemplate)
{
    CTaveloView view;
    struct Case {
        const char* hook;
        int templateId;
        // Runs the hook; what it tells its caller (hooks that report nothing say true).
        bool (*call)(CTaveloView&);
    };
    const Case cases[] = {
        {"advanced layout", R::kAdvancedLayout,
         [](CTaveloView& v) {
             v.RunAdvancedLayoutDialog();
             return true;
         }},
        {"test options", R::kTestOptions,
         [](CTaveloView& v) {
             v.RunTestOptionsDialog();
             return true;
         }},
        {"frequency domain", R::kFreqDomainSettings, [](CTaveloView& v) { return v.EditFrequencyDomainSettings(); }},
        {"harmonic distortion", R::kHarmonicDistortionSettings,
         [](CTaveloView& v) { return v.RunHarmonicDistortionDialog(); }},
    };
    for (const Case& c : cases) {
        const bool reports = c.templateId == R::kFreqDomainSettings || c.templateId == R::kHarmonicDistortionSettings;
        // Without the dialog nothing was accepted.
        EXPECT_EQ(c.call(view), !reports) << c.hook;
        RecordingRunner runner(c.templateId, IDOK);
        EXPECT_TRUE(c.call(view)) << c.hook;
        runner.answer = IDCANCEL;
        EXPECT_EQ(c.call(view), !reports) << c.hook;
        ASSERT_EQ(runner.openings.size(), 2u) << c.hook;
        EXPECT_EQ(runner.openings[0].view, &view) << c.hook;
        EXPECT_EQ(runner.openings[0].instance, 0) << c.hook;
    }
}

TEST(PlotDialogs, OverlayAndRefreshQuestionsGoThroughTheirDialogs)
{
    CTaveloView view;
    PlotViewHost& host = PlotViewHost::Current();
    // The program without these dialogs goes on as the view's settings say.
    EXPECT_TRUE(host.RunOverlayDialog(view));
    EXPECT_TRUE(host.RunRefreshCurvesDialog(view, "Refresh"));

    RecordingRunner overlay(R::kOverlaySettings, IDCANCEL);
    EXPECT_FALSE(host.RunOverlayDialog(view));
    overlay.answer = IDOK;
    EXPECT_TRUE(host.RunOverlayDialog(view));
    EXPECT_EQ(overlay.openings.size(), 2u);

    // The automatic refresh asks under the plot type's name; the dialog sees the title, and it
    // is gone once the question was answered.
    AskingHost asking;
    RecordingRunner refresh(R::kRefreshCurves, IDCANCEL);
    EXPECT_FALSE(view.ConfirmAutoRefresh(5));
    refresh.answer = IDOK;
    EXPECT_TRUE(view.ConfirmAutoRefresh(4));
    ASSERT_EQ(refresh.openings.size(), 2u);
    EXPECT_EQ(refresh.openings[0].caption, "Refresh curve(s) in Phase Response - Function Plot");
    EXPECT_EQ(refresh.openings[0].view, &view);
    EXPECT_TRUE(view.m_strDialogCaption.IsEmpty());
}

TEST(PlotDialogs, AnInstalledHostTakesEveryDialogOfTheView)
{
    struct Host : NeutralPlotViewHost {
        Host() { Install(this); }
        ~Host() override { Install(&Shared()); }
        int RunDialog(CTaveloView& view, int templateId, int instance) override
        {
            seen.push_back({&view, templateId, instance, {}});
            return IDOK;
        }
        std::vector<Opening> seen;
    } host;
    CTaveloView view;
    EXPECT_EQ(view.RunDialog(R::kSmoothingSettings, 2), IDOK);
    EXPECT_TRUE(view.RunHarmonicDistortionDialog());
    EXPECT_TRUE(host.RunOverlayDialog(view));
    ASSERT_EQ(host.seen.size(), 3u);
    EXPECT_EQ(host.seen[0].templateId, R::kSmoothingSettings);
    EXPECT_EQ(host.seen[0].instance, 2);
    EXPECT_EQ(host.seen[1].templateId, R::kHarmonicDistortionSettings);
    EXPECT_EQ(host.seen[2].templateId, R::kOverlaySettings);
}
