// A plot window's post-processing setup: the settings commands compute plots again only when a
// dialog really changed something, the window's setup file reads back into a fresh window as it
// was written, a refused file changes nothing, and the " *" mark tells a stored setup from the
// window's state.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "charts/CPlot.h"
#include "FileBytes.h"
#include "plot/CPlotInfo.h"
#include "framework/CCmdUI.h"
#include "platform/PromptService.h"
#include "platform/StoredPath.h"
#include "view/CTaveloView.h"
#include "view/PlotDialogRegistry.h"

namespace fs = std::filesystem;

namespace {

std::string fixture() { return readAll(fs::path(TAVELO_TEST_DATA) / "setups" / "view_three_plots.tvq"); }

// The fixture with one line's value replaced, or cut after a line.
std::string withLine(std::string text, const std::string& key, const std::string& value)
{
    // Finds the first "[key]" followed directly by a tab, so a key such as "StatWeights" never
    // matches the longer "StatWeightsNo". The rest of that line is replaced up to, but not
    // including, its newline: "[K]\told\n" becomes "[K]\tnew\n". The key must be present in the
    // text.
    const size_t at = text.find("[" + key + "]\t");
    const size_t end = text.find('\n', at);
    return text.replace(at, end - at, "[" + key + "]\t" + value);
}
std::string cutAfter(const std::string& text, const std::string& key)
{
    // Keeps everything up to and including the newline that ends the key's line, so the key's own
    // line is still read and every later line is gone. The key must be present and its line must
    // end with a newline.
    const size_t at = text.find("[" + key + "]\t");
    return text.substr(0, text.find('\n', at) + 1);
}

// Every test has its own setups folder.
class SetupsFolder {
public:
    // The process id in the folder name keeps test processes that run at the same time apart.
    // Tests in one process reuse the path one after another.
    SetupsFolder() : root(fs::temp_directory_path() / ("tavelo_view_setups_" + std::to_string(::getpid())))
    {
        // Clears whatever a run that never reached the destructor left behind, so no case starts
        // with old setup files.
        fs::remove_all(root);
        // Creating the temp subfolder also creates its parent, so both temp() and stored() paths
        // can be written at once.
        fs::create_directories(root / "SetupsPostProcessing" / "temp");
        const std::string r = root.string() + "/";
        // The provider captures its own copy of the root string with a trailing separator, so it
        // stays valid after the constructor returns.
        StoredPath::SetSetupsRootProvider([r] { return r; });
    }
    ~SetupsFolder()
    {
        // The provider is reset before the folder is removed, so no later code is pointed at a
        // deleted folder.
        StoredPath::SetSetupsRootProvider(nullptr);
        fs::remove_all(root);
    }
    // Temporary copies live in the temp subfolder and stored setups one level up. Both get the
    // ".tvq" extension, so "tmp2" maps to ".../temp/tmp2.tvq".
    fs::path temp(const std::string& name) const { return root / "SetupsPostProcessing" / "temp" / (name + ".tvq"); }
    fs::path stored(const std::string& name) const { return root / "SetupsPostProcessing" / (name + ".tvq"); }
    fs::path root;
};

// A view that notes the refreshes its settings commands ask for instead of computing plots.
class RecordingView : public CTaveloView {
public:
    // Records each request as a (plot type, ask) pair in call order and does not call the base, so
    // the expected lists compare order as well as content.
    void RefreshPlotsOfType(int type, bool ask) override { refreshes.emplace_back(type, ask); }
    std::vector<std::pair<int, bool>> refreshes;
};

// A dialog runner that changes the view's settings as a user would, then answers.
class ScriptedRunner {
public:
    ScriptedRunner(int templateId, std::function<void(CTaveloView&)> edit, int answer = IDOK) : id_(templateId)
    {
        // The int the registry passes is ignored. The edit runs on the view before the answer is
        // returned, so a cancelled dialog may still have changed the view.
        PlotDialogRegistry::Register(id_, [edit, answer](CTaveloView& v, int) {
            if (edit)
                edit(v);
            return answer;
        });
    }
    // Registering nullptr removes this runner. With it gone, the phase command at the end of the
    // first test has no dialog and is disabled.
    ~ScriptedRunner() { PlotDialogRegistry::Register(id_, nullptr); }

private:
    int id_;
};

using Refreshes = std::vector<std::pair<int, bool>>;

}  // namespace

TEST(ViewSetups, SettingsCommandsRefreshOnlyWhatTheDialogChanged)
{
    SetupsFolder folder;
    struct Case {
        const char* what;
        int templateId;
        void (CTaveloView::*command)();
        std::function<void(CTaveloView&)> before;   // the window's state before the command
        std::function<void(CTaveloView&)> edit;     // what the user changes in the dialog
        int answer;
        Refreshes expected;
    };
    // The phase case expects a refresh after this, so the phase axis must start at a value other
    // than 0.
    const auto phaseAxis = [](CTaveloView& v) { v.m_settings.phase.yAxis = 0; };
    const auto responseType = [](int t) { return [t](CTaveloView& v) { v.m_settings.freqResponse.type = t; }; };
    const auto responseTypeAndSmoothing = [](int t) {
        return [t](CTaveloView& v) {
            v.m_settings.freqResponse.type = t;
            v.m_settings.freqResponse.smoothing.fraction = "1/6";
        };
    };
    // Each expected list holds what RefreshPlotsOfType receives. An axis change asks (true) and a
    // smoothing change does not (false), and a response type change also refreshes type 0.
    const Case cases[] = {
        {"phase, OK without a change", CTaveloView::kPhaseSettingsDlg, &CTaveloView::OnPlotTypeSettingsPhase, nullptr,
         nullptr, IDOK, {}},
        {"phase, its axis changed", CTaveloView::kPhaseSettingsDlg, &CTaveloView::OnPlotTypeSettingsPhase, nullptr,
         phaseAxis, IDOK, {{5, true}}},
        {"phase, a smoothing option changed", CTaveloView::kPhaseSettingsDlg, &CTaveloView::OnPlotTypeSettingsPhase,
         nullptr, [](CTaveloView& v) { v.m_settings.phase.smoothing.interpolate = !v.m_settings.phase.smoothing.interpolate; },
         IDOK, {{5, false}}},
        {"phase, cancelled after a change", CTaveloView::kPhaseSettingsDlg, &CTaveloView::OnPlotTypeSettingsPhase,
         nullptr, nullptr, IDCANCEL, {}},
        {"group delay, its axis changed", CTaveloView::kGroupDelaySettingsDlg,
         &CTaveloView::OnPlotTypeSettingsGroupDelay, nullptr, [](CTaveloView& v) { v.m_settings.groupDelay.yAxis = 1; },
         IDOK, {{6, true}}},
        {"response real, OK without a change", CTaveloView::kFreqResponseSettingsDlg,
         &CTaveloView::OnPlotTypeSettingsFreqResponse, responseType(1), responseType(1), IDOK, {}},
        // The response type is part of the setup, so the spectra are computed again.
        {"response real to imaginary", CTaveloView::kFreqResponseSettingsDlg,
         &CTaveloView::OnPlotTypeSettingsFreqResponse, responseType(1), responseType(2), IDOK,
         {{4, false}, {0, false}}},
        {"response real to imaginary, smoothing changed", CTaveloView::kFreqResponseSettingsDlg,
         &CTaveloView::OnPlotTypeSettingsFreqResponse, responseType(1), responseTypeAndSmoothing(2), IDOK,
         {{4, false}, {0, false}}},
        {"response imaginary to octaves", CTaveloView::kFreqResponseSettingsDlg,
         &CTaveloView::OnPlotTypeSettingsFreqResponse, responseType(2), responseType(3), IDOK, {{4, true}, {0, false}}},
        {"response scaling to linear", CTaveloView::kFreqResponseSettingsDlg,
         &CTaveloView::OnPlotTypeSettingsFreqResponse, nullptr, [](CTaveloView& v) { v.m_settings.freqResponse.yAxis = 1; },
         IDOK, {{4, true}, {0, false}}},
    };
    // Each case gets a fresh view, so its refreshes and flags start empty. The "before" state is
    // set ahead of the command, and the dialog's result is compared against it.
    for (const Case& c : cases) {
        RecordingView view;
        if (c.before)
            c.before(view);
        // "tmp2" is deleted before each case, so its existence afterwards shows what this command
        // alone wrote.
        fs::remove(folder.temp("tmp2"));
        ScriptedRunner runner(c.templateId, c.edit, c.answer);
        (view.*c.command)();
        // For "real, OK without a change", before and edit both set type 1, so the dialog changes
        // nothing and no refresh is expected.
        EXPECT_EQ(view.refreshes, c.expected) << c.what;
        // Only an OK answer writes "tmp2". A cancel leaves it absent even when the edit changed
        // the view.
        EXPECT_EQ(fs::exists(folder.temp("tmp2")), c.answer == IDOK) << c.what << ": \"tmp2\" only after OK";
        // No case calls OnSavePostProcessingSetup, so there is no stored setup to differ from, and
        // the flag stays false.
        EXPECT_FALSE(view.m_bSetupModified) << c.what << ": a setup never stored is not modified";
    }
    // Without the dialog in the program the command is disabled.
    CCmdUI ui;
    // The command id is set before the update call, which reads it from the CCmdUI.
    ui.m_nID = 32862;
    RecordingView view;
    // The runner from the last case has been destroyed by now, so no phase dialog is registered.
    view.OnUpdatePlotTypeSettingsPhase(&ui);
    EXPECT_FALSE(ui.m_bEnabled);
}

TEST(ViewSetups, ASetupReadIntoAFreshWindowWritesBackByteForByte)
{
    SetupsFolder folder;
    writeAll(folder.stored("three"), fixture());
    CTaveloView view;
    // The false flag loads a stored setup; the loads from the temp folder pass true.
    ASSERT_TRUE(view.ExecutePostProcSetup((folder.root / "SetupsPostProcessing" / "three.tvq").string().c_str(), false));
    // What the window took from it.
    EXPECT_EQ(view.PlotTypeSettings().GetPlotCount(), 3);
    EXPECT_EQ(view.PlotTypeSettings().GetPlotType(1), 5);
    EXPECT_TRUE(view.PlotTypeSettings().IsStacked());
    EXPECT_EQ(view.PlotTypeSettings().GetRatio(), 40);
    EXPECT_TRUE(view.m_bEraseBeforePlot);
    EXPECT_TRUE(view.m_bAutoRefresh);
    EXPECT_TRUE(view.m_bRefreshAll);
    // The description comes back exactly as the file holds it, with no unescaping of its text.
    EXPECT_EQ(view.m_window.description, CString("Loudspeaker{:+:}on axis"));
    EXPECT_EQ(view.m_window.statWeights, (std::vector<double>{0.5, 1.25}));
    EXPECT_EQ(view.m_gridLines, (std::array<bool, 8>{true, false, true, false, false, false, false, false}));
    EXPECT_EQ(view.m_settings.freqDomain.timeWindow.windowType, 6);
    EXPECT_EQ(view.m_settings.phase.smoothing.bandwidthType, 1);
    EXPECT_EQ(view.m_strSetupName, CString("Frequency Response"));
    // The cursor position shows that plot-level data, not only view settings, is read from the
    // file.
    EXPECT_DOUBLE_EQ(view.Plots().GetPlot(1)->GetCursorPositions().at(0), 1000.5);

    const fs::path out = folder.temp("written");
    ASSERT_TRUE(view.WritePostProcSetup(out.string().c_str()));
    // A byte-for-byte match means the writer emits the same keys, order and number formatting as
    // the fixture. Any change to the format breaks this test.
    EXPECT_EQ(readAll(out), fixture());
}

TEST(ViewSetups, ARefusedSectionChangesNothingAndALateFailureDefaultsTheLaterGroups)
{
    SetupsFolder folder;
    const fs::path path = folder.stored("case");
    const CString p(path.string().c_str());

    // The plot-type section refuses twelve plots: the window stays exactly as it was.
    {
        CTaveloView view;
        // Two settings that differ from the fixture are set, so a partial read would show up in
        // the "after" file.
        view.m_settings.phase.smoothing.fraction = "1/12";
        view.PlotTypeSettings().SetPlotType(0, 7);
        const fs::path before = folder.temp("before"), after = folder.temp("after");
        ASSERT_TRUE(view.WritePostProcSetup(before.string().c_str()));
        writeAll(path, withLine(fixture(), "PlotTypeDlg_PlotNo", "12"));
        // A count of twelve plots makes the whole read fail. It returns false before anything is
        // applied.
        EXPECT_FALSE(view.ExecutePostProcSetup(p, false));
        ASSERT_TRUE(view.WritePostProcSetup(after.string().c_str()));
        // Writing the state again before and after the refused read compares every written setting
        // at once. The check below adds a later group's value by name.
        EXPECT_EQ(readAll(after), readAll(before));
        EXPECT_EQ(view.m_settings.phase.smoothing.fraction, CString("1/12"));
    }
    // Cut after the first group: it is read, the later groups take their defaults and the
    // stored name stays the window's setup name.
    {
        CTaveloView view;
        view.m_strSetupName = "Mine";
        view.PlotTypeSettings().SetRatio(30);
        view.m_settings.waterfall.constantFFTSize = true;
        view.m_settings.calculation.ignoreFirstPart = true;
        // Setting automatic truncation to 0 marks a value read before the cut. The file ends after
        // the manual detection start line, so every later key is missing.
        writeAll(path, cutAfter(withLine(fixture(), "RoomAcAdvSettings_bAutoTruncation", "0"),
                                "RoomAcAdvSettings_nManualDetectionImpResStart"));
        EXPECT_TRUE(view.ExecutePostProcSetup(p, false));
        EXPECT_FALSE(view.m_settings.calculation.autoTruncation) << "read before the cut";
        // 50 is neither the window's 30 nor the fixture's 40, so the plot-type section took its
        // default.
        EXPECT_EQ(view.PlotTypeSettings().GetRatio(), 50);
        EXPECT_FALSE(view.m_settings.waterfall.constantFFTSize);
        EXPECT_FALSE(view.m_settings.calculation.ignoreFirstPart);
        // The name line is gone with the cut, so both names keep the window's "Mine".
        EXPECT_EQ(view.m_strStoredSetupName, CString("Mine"));
        EXPECT_EQ(view.m_strSetupName, CString("Mine"));
    }
    // Names that reach outside the setups folder are not taken.
    for (const char* name : {"../x", "a/b", "a\\b", "c:x"}) {
        CTaveloView view;
        view.m_strSetupName = "Mine";
        writeAll(path, withLine(fixture(), "PostProcName", name));
        EXPECT_TRUE(view.ExecutePostProcSetup(p, false));
        EXPECT_EQ(view.m_strSetupName, CString("Mine")) << name;
        EXPECT_EQ(view.m_strStoredSetupName, CString("Mine")) << name;
    }
}

TEST(ViewSetups, CountsOutOfRangeReadAsFewerValues)
{
    SetupsFolder folder;
    const fs::path path = folder.stored("case");
    struct Case {
        const char* what;
        std::string text;
        std::vector<double> weights;
        std::array<bool, 8> grid;
    };
    std::string noWeights = fixture();
    // Removes both weight lines. The erased length relies on the fixture's exact text for the
    // weights 0.5 and 1.25 checked in the second test.
    noWeights.erase(noWeights.find("[StatWeightsNo]"), std::string("[StatWeightsNo]\t0.5\n[StatWeightsNo]\t1.25\n").size());
    const std::array<bool, 8> allOn{true, true, true, true, true, true, true, true};
    const std::array<bool, 8> fromFile{true, false, true, false, false, false, false, false};
    // Grid counts show the rule. -2 leaves all eight on, 3 takes the file's first three values
    // with the rest on, and 12 still yields the file's eight values.
    const Case cases[] = {
        {"negative weight count", withLine(noWeights, "StatWeights", "-4"), {}, fromFile},
        {"weight count above 10000", withLine(withLine(fixture(), "StatWeights", "20000"), "StatWeightsNo", "0.75"),
         {}, allOn},
        {"negative grid count", withLine(fixture(), "Gridlines_PlotsCount", "-2"), {0.5, 1.25}, allOn},
        {"grid count 3", withLine(fixture(), "Gridlines_PlotsCount", "3"), {0.5, 1.25},
         {true, false, true, true, true, true, true, true}},
        {"grid count 12", withLine(fixture(), "Gridlines_PlotsCount", "12"), {0.5, 1.25}, fromFile},
    };
    for (const Case& c : cases) {
        CTaveloView view;
        writeAll(path, c.text);
        EXPECT_TRUE(view.ExecutePostProcSetup(path.string().c_str(), false)) << c.what;
        // The above-10000 case keeps one weight, which the block below checks on its own.
        if (std::string(c.what) != "weight count above 10000") {
            EXPECT_EQ(view.m_window.statWeights, c.weights) << c.what;
        }
        EXPECT_EQ(view.m_gridLines, c.grid) << c.what;
    }
    // Above 10000 one weight is read; the second line is then out of step, and the first
    // group's defaults follow.
    {
        CTaveloView view;
        std::string text = withLine(fixture(), "StatWeights", "20000");
        writeAll(path, text);
        EXPECT_TRUE(view.ExecutePostProcSetup(path.string().c_str(), false));
        // A count above 10000 still reads one weight. The next line is then out of step with what
        // the reader expects.
        EXPECT_EQ(view.m_window.statWeights, (std::vector<double>{0.5}));
        EXPECT_TRUE(view.m_settings.calculation.autoTruncation);
    }
}

TEST(ViewSetups, TheMarkTellsTheStoredSetupFromTheWindow)
{
    SetupsFolder folder;
    CTaveloView view;
    view.m_strSetupName = "Speaker";
    // With nothing stored yet there is nothing to compare against, so the window counts as
    // unmodified.
    EXPECT_FALSE(view.CheckSetupModifiedNow()) << "never stored";
    // CString::Find returns -1 when the mark is absent from the title.
    EXPECT_EQ(view.GetFrameTitle().Find(" *"), -1);

    // Saving writes the setup under the window's setup name into the stored folder, giving
    // "Speaker.tvq".
    view.OnSavePostProcessingSetup();
    ASSERT_TRUE(fs::exists(folder.stored("Speaker")));
    EXPECT_FALSE(view.CheckSetupModifiedNow());
    view.m_settings.phase.smoothing.interpolate = !view.m_settings.phase.smoothing.interpolate;
    // The check compares the window's current state with the stored file, so switching the option
    // back clears the mark again.
    EXPECT_TRUE(view.CheckSetupModifiedNow());
    EXPECT_NE(view.GetFrameTitle().Find(" *"), -1) << view.GetFrameTitle().c_str();
    view.m_settings.phase.smoothing.interpolate = !view.m_settings.phase.smoothing.interpolate;
    EXPECT_FALSE(view.CheckSetupModifiedNow());
    EXPECT_EQ(view.GetFrameTitle().Find(" *"), -1);
}

// The Plot menu's overlay item changes the option without telling the mark; the tool button
// does tell it. Both switch the same option.
TEST(ViewSetups, OnlyTheOverlayToolButtonUpdatesTheMark)
{
    SetupsFolder folder;
    CTaveloView view;
    view.m_strSetupName = "Speaker";
    view.OnSavePostProcessingSetup();
    ASSERT_FALSE(view.CheckSetupModifiedNow());
    const bool erase = view.m_bEraseBeforePlot;

    // The menu item switches the option but leaves the flag and title unchanged, even though the
    // window now differs from the stored setup.
    view.OnPlotOverlayOn();   // 32851
    EXPECT_NE(view.m_bEraseBeforePlot, erase);
    EXPECT_FALSE(view.m_bSetupModified);
    EXPECT_EQ(view.GetFrameTitle().Find(" *"), -1) << view.GetFrameTitle().c_str();

    // This switches the option back first, so the tool button then starts from the stored state.
    view.OnPlotOverlayOn();
    view.OnOverlayCurves();   // 32852
    EXPECT_NE(view.m_bEraseBeforePlot, erase);
    EXPECT_TRUE(view.m_bSetupModified);
    EXPECT_NE(view.GetFrameTitle().Find(" *"), -1) << view.GetFrameTitle().c_str();
    view.OnOverlayCurves();
    // The tool button rechecks against the stored setup rather than just setting the flag, so
    // switching back clears it.
    EXPECT_FALSE(view.m_bSetupModified) << "back to the stored option";
}

TEST(ViewSetups, TemporaryLoadsFindTheirCopy)
{
    SetupsFolder folder;
    // Without a copy of its own, a window takes the first copy the folder lists.
    {
        // Three candidates: "tmp2", "Temp_3" in a different case, and "temp_2". None belongs to
        // the window's own temp_9.
        writeAll(folder.temp("tmp2"), withLine(fixture(), "PostProcName", "from tmp2"));
        writeAll(folder.temp("Temp_3"), withLine(fixture(), "PostProcName", "from Temp_3"));
        writeAll(folder.temp("temp_2"), withLine(fixture(), "PostProcName", "from temp_2"));
        CTaveloView view;
        view.m_strTempSetupName = "temp_9";
        EXPECT_TRUE(view.ExecutePostProcSetup(view.GetTempSetupPath("temp"), true));
        // Of the three files, the one taken is temp_2's, not tmp2's or Temp_3's.
        EXPECT_EQ(view.m_strSetupName, CString("from temp_2"));
    }
    // Another window's copy by its name: its state and name, the window keeping its own copy.
    {
        writeAll(folder.temp("temp_2"), withLine(withLine(fixture(), "PostProcName", "Second"), "PlotTypeDlg_PlotNo", "2"));
        writeAll(folder.temp("temp_5"), withLine(fixture(), "PostProcName", "Fifth"));
        CTaveloView view;
        view.m_strTempSetupName = "temp_5";
        // Loads another window's copy by its name. The window's own m_strTempSetupName must stay
        // unchanged.
        view.LoadPostProcessingSetup("temp_2", true, false);
        EXPECT_EQ(view.m_strSetupName, CString("Second"));
        // The plot count comes from the edited line, so the loaded file really was temp_2 and not
        // temp_5.
        EXPECT_EQ(view.PlotTypeSettings().GetPlotCount(), 2);
        EXPECT_EQ(view.m_strTempSetupName, CString("temp_5"));
    }
    // Nothing to fall back on: the user is told which file is missing.
    {
        // The temp folder is emptied and recreated, so neither the window's own copy nor any other
        // is left.
        fs::remove_all(folder.root / "SetupsPostProcessing" / "temp");
        fs::create_directories(folder.root / "SetupsPostProcessing" / "temp");
        // The prompts are recorded while this object lives, so the message can be checked here
        // without being shown.
        QueuedPrompts prompts;
        CTaveloView view;
        view.m_strTempSetupName = "temp_1";
        const CString path = view.GetTempSetupPath("temp");
        EXPECT_FALSE(view.ExecutePostProcSetup(path, true));
        ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
        // The message carries the full path the window tried, from GetTempSetupPath.
        EXPECT_EQ(prompts.asked()[0].text,
                  CString("Could not open the post-processing file ") + path + ". It might not exist.");
    }
}

TEST(ViewSetups, FilterStepsOnlyWhereThereIsATimeDataFilter)
{
    CTaveloView view;
    // This is the filter of the first time-data slot, which the steps below change.
    FilterSettings& f = view.m_settings.timeData[0].filter;
    f.type = 0;
    f.octave = "1/3";
    f.bpBsCenterFreq = "1000";
    f.bpBsCenterFreqEnd = "20000";
    view.m_settings.timeData[0].filtering = true;
    // A frequency response plot has no time-data filter: nothing moves.
    CPlot* active = view.Plots().GetPlot(view.Plots().GetActiveIndex());
    // Template 4 has no time-data filter. The step returns false, and neither the frequency nor
    // the filtering flag moves.
    active->SetPlotInfo(CPlotInfo::Template(4), false);
    EXPECT_FALSE(view.StepFilterFrequency(true));
    EXPECT_EQ(f.bpBsCenterFreq, CString("1000"));
    EXPECT_TRUE(view.m_settings.timeData[0].filtering);

    // Template 0 has a time-data filter, so stepping now acts on the filter set above.
    active->SetPlotInfo(CPlotInfo::Template(0), false);
    struct Step {
        bool up;
        const char* text;
        bool filtering;
    };
    // Third-octave bands around 1 kHz, and the wrap at the lowest band.
    const Step steps[] = {{true, "1260", true}, {false, "1000", true}, {false, "800", true}};
    for (const Step& s : steps) {
        EXPECT_TRUE(view.StepFilterFrequency(s.up));
        EXPECT_EQ(f.bpBsCenterFreq, CString(s.text));
        EXPECT_EQ(view.m_settings.timeData[0].filtering, s.filtering);
    }
    f.bpBsCenterFreq = "40";
    // A step down from 40 still returns true but switches filtering off. The next step up turns it
    // on again at 40.
    EXPECT_TRUE(view.StepFilterFrequency(false));
    EXPECT_FALSE(view.m_settings.timeData[0].filtering) << "below the lowest band the filter goes off";
    EXPECT_TRUE(view.StepFilterFrequency(true));
    EXPECT_EQ(f.bpBsCenterFreq, CString("40"));
    EXPECT_TRUE(view.m_settings.timeData[0].filtering);
}
