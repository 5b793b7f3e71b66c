// The plot window's Calculate menu through the program's main frame after runs through the
// virtual loopback card: every calculation command reaches the calculation options, and the
// standard toolbar's button tunes an equaliser against the window's frequency-response plot.
#include <QAction>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "LoopbackFixture.h"
#include "charts/CPlot.h"
#include "framework/AfxFrameResources.h"
#include "plot/ShortWindowResponse.h"
#include "view/PlotDialogRegistry.h"

namespace {
namespace TAVELO_UNITY_ID {

using R = PlotDialogRegistry;

const char* const kTuneLoopback =
    "Connect a cable from the EQ input to the EQ output. Adjust the EQ until you obtain a flat (or other "
    "desired) curve. Continue measuring until you are happy with the result.";

class CalculateCommandsTest : public LoopbackShellTest {
protected:
    // The first test asks that these commands are disabled while their dialogs have no runner;
    // tests of the same process that ran before may have registered the program's runners.
    void SetUp() override
    {
        clearRunners();
        LoopbackShellTest::SetUp();
    }
    void TearDown() override
    {
        LoopbackShellTest::TearDown();
        clearRunners();
    }
    static void clearRunners()
    {
        for (int id : {R::kCalculationOptions, R::kSpeechSettings, R::kStrengthSettings, R::kStandardToolbar})
            R::Register(id, nullptr);
    }
    // The ids of one top-level popup of the plot window's menu.
    static std::vector<unsigned> popupIds(const char* title)
    {
        for (const MenuItemDef& item : *AfxFindMenu(129))
            if (item.IsPopup() && item.text == title)
                return AfxMenuCommandIds(item.items);
        return {};
    }
    static bool inPopup(const char* title, unsigned id)
    {
        const std::vector<unsigned> ids = popupIds(title);
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }
    bool checked(unsigned id)
    {
        frame()->UpdateAllCommandUI();
        QAction* a = frame()->GetCommandAction(id);
        return a && a->isChecked();
    }
    // Plot 0 shows impulse responses, plot 1 (where the tuning looks) frequency responses; two runs
    // give plot 1 two curves. Plot 0 stays active.
    CPlotWindowView* measureTwiceIntoTwoPlots()
    {
        InstallShortWindowResponseHook();
        if (!start())
            return nullptr;
        CPlotWindowView* v = view();
        if (!v)
            return nullptr;
        v->PlotTypeSettings().m_nPlotCountChoice = 1;
        v->PlotTypeSettings().SetPlotType(1, 4);
        v->ApplyPlotLayout();
        chooseMls();
        if (!measure() || !measure())
            return nullptr;
        v->SetActivePlot(0, false);
        return v;
    }
    static std::string readFile(const std::string& path)
    {
        std::ifstream in(path);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::string autoTunePath() const { return std::string(app->GetSetupsFolder().c_str()) + "Tune EQ/AutoTune.txt"; }
};

TEST_F(CalculateCommandsTest, EveryCalculationOfTheMenuOpensTheOptionsWithItsParameterSet)
{
    ASSERT_TRUE(start());
    CPlotWindowView* v = view();
    ASSERT_NE(v, nullptr);
    struct Case {
        unsigned id;
        int set;
    };
    const Case cases[] = {{33126, 3}, {33125, 2}, {33124, 1}, {33127, 4}, {33128, 5}, {33129, 6}, {33130, 0},
                          {32854, 0}};   // the last choice: the set stored before
    for (const Case& c : cases)
        ASSERT_TRUE(inPopup("&Calculate", c.id)) << c.id;
    // Without the options dialog the program cannot calculate: the items are disabled.
    for (const Case& c : cases)
        EXPECT_FALSE(frame()->IsCommandEnabled(c.id)) << c.id;

    std::vector<int> sets;
    R::Register(R::kCalculationOptions, [&](CTaveloView& view, int) {
        sets.push_back(view.m_settings.calculation.parameterSet);
        return IDCANCEL;
    });
    v->m_settings.calculation.bandwidth = 0;   // no bandwidth warnings
    v->m_settings.calculation.microphoneType = 2;   // spaciousness asks nothing
    for (const Case& c : cases) {
        ASSERT_TRUE(frame()->IsCommandEnabled(c.id)) << c.id;
        ASSERT_TRUE(frame()->ExecuteCommand(c.id)) << c.id;
    }
    ASSERT_EQ(sets.size(), std::size(cases));
    for (size_t i = 0; i < sets.size(); ++i)
        EXPECT_EQ(sets[i], cases[i].set) << cases[i].id;
    for (const MessageBoxRequest& r : prompts.asked())
        ADD_FAILURE() << "asked: " << r.text.str();

    // The speech and strength settings and the toolbar choice open their dialogs.
    struct Dialog {
        const char* popup;
        unsigned id;
        int templateId;
    };
    for (const Dialog& d : {Dialog{"&Calculate", 33122, R::kSpeechSettings},
                            Dialog{"&Calculate", 33152, R::kStrengthSettings},
                            Dialog{"&Toolbars", 33276, R::kStandardToolbar}}) {
        ASSERT_TRUE(inPopup(d.popup, d.id)) << d.id;
        EXPECT_FALSE(frame()->IsCommandEnabled(d.id)) << d.id;
        int opened = 0;
        R::Register(d.templateId, [&](CTaveloView&, int) {
            ++opened;
            return IDOK;
        });
        ASSERT_TRUE(frame()->ExecuteCommand(d.id)) << d.id;
        EXPECT_EQ(opened, 1) << d.id;
    }
}

// Option 1 of the toolbar button: the first press exports the frequency-response plot's curves to
// "<setups>/Tune EQ/AutoTune.txt" and compensates by that file; the second press stops the tuning
// with solo, compensation and the reference division off.
TEST_F(CalculateCommandsTest, TuningExportsTheFrequencyPlotAndASecondPressStopsIt)
{
    CPlotWindowView* v = measureTwiceIntoTwoPlots();
    ASSERT_NE(v, nullptr) << CMeasurementEngine::Instance().abortText.str();
    CPlot& p = *v->Plots().GetPlot(1);
    ASSERT_EQ(p.CountCurves(), 4) << "two channels of two runs";
    ASSERT_EQ(v->GetActivePlotIndex(), 0) << "the active plot is not the one tuned";
    v->m_nCustomButtonOperation = 1;
    ASSERT_TRUE(inPopup("&Calculate", 32854));
    ASSERT_TRUE(frame()->IsCommandEnabled(32854));
    EXPECT_FALSE(checked(32854));

    // The user writes six significant digits (two until chosen).
    CDataExportOptions six = frame()->GetExportOptions();
    six.digits = 6;
    frame()->SetExportOptions(six);
    const std::string path = autoTunePath();
    FileDialogAnswer answer;
    answer.result = IDOK;
    answer.paths = {CString(path)};
    prompts.queueFile(answer);
    ASSERT_TRUE(frame()->ExecuteCommand(32854));

    ASSERT_EQ(prompts.askedFiles().size(), 1u);
    EXPECT_EQ(prompts.askedFiles()[0].fileName.str(), "AutoTune");
    EXPECT_EQ(prompts.askedFiles()[0].initialFolder.str(), std::string(app->GetSetupsFolder().c_str()) + "Tune EQ/");
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text.str(), kTuneLoopback);
    EXPECT_TRUE(v->IsEqTuningActive());
    EXPECT_TRUE(checked(32854));
    EXPECT_TRUE(v->m_settings.freqResponse.tuneEQ);
    EXPECT_EQ(v->m_settings.freqResponse.tuneEQFile.str(), "AutoTune");
    EXPECT_FALSE(v->m_bSoloCurve);
    EXPECT_FALSE(v->m_bFreqStatisticsAutoUpdate);

    // The file holds plot 1's spectra, not plot 0's impulse responses: one row per frequency. Solo
    // is on while the export runs, so only the curve it shows is written.
    const std::vector<std::string> lines = textLines(readFile(path));
    const ChartModel& chart = p.Chart();
    ASSERT_FALSE(lines.empty());
    std::vector<int> shown;
    for (int s = 0; s < chart.SeriesCount(); ++s)
        if (lines[0] == "x-axis\t" + chart.Series(s)->title.Left(30).str())
            shown.push_back(s);
    ASSERT_EQ(shown.size(), 1u) << lines[0];
    const std::vector<double>& f = chart.Series(shown[0])->XValues();
    std::string header = "x-axis";
    for (int s : shown)
        header += "\t" + chart.Series(s)->title.Left(30).str();
    ASSERT_EQ(lines.size(), f.size() + 1);
    EXPECT_EQ(lines[0], header);
    for (size_t row : {size_t(0), f.size() / 2, f.size() - 1}) {
        std::istringstream is(lines[row + 1]);
        double x = 0;
        is >> x;
        EXPECT_NEAR(x, f[row], 1e-5 * std::max(1.0, f[row])) << row;
        for (int s : shown) {
            double y = 0;
            is >> y;
            const double expected = chart.Series(s)->YValues()[row];
            EXPECT_NEAR(y, expected, 1e-4 * std::max(1.0, std::abs(expected))) << row << " curve " << s;
        }
    }
    EXPECT_NEAR(f.back(), 24000.0, 1.0) << "frequencies up to half the sampling rate";

    // With TAVELO_SCREENSHOT set, a picture of the program while the tuning runs.
    if (const char* shot = std::getenv("TAVELO_SCREENSHOT"); shot && *shot) {
        tavelo_test::letTheScreenDraw(500);
        EXPECT_TRUE(screenPicture().save(QString::fromUtf8(shot)));
    }

    // The second press stops the tuning.
    v->m_bEraseBeforePlot = true;
    ASSERT_TRUE(frame()->ExecuteCommand(32854));
    EXPECT_FALSE(v->IsEqTuningActive());
    EXPECT_FALSE(checked(32854));
    EXPECT_FALSE(v->m_bSoloCurve);
    EXPECT_FALSE(v->m_settings.freqResponse.tuneEQ);
    EXPECT_EQ(v->m_settings.freqDomain.divideUsingRefMeasAsDivisor, 0);
    EXPECT_EQ(v->FreqDomain().referenceMode, 0);
    EXPECT_FALSE(v->m_bEraseBeforePlot);
    EXPECT_EQ(prompts.askedFiles().size(), 1u) << "stopping exports nothing";

    // Started again, the toolbar dialog set back to room acoustics ends the tuning.
    prompts.queueFile(answer);
    ASSERT_TRUE(frame()->ExecuteCommand(32854));
    ASSERT_TRUE(v->IsEqTuningActive());
    R::Register(R::kStandardToolbar, [](CTaveloView& view, int) {
        view.m_nCustomButtonOperation = 0;
        return IDOK;
    });
    ASSERT_TRUE(frame()->ExecuteCommand(33276));
    EXPECT_FALSE(v->IsEqTuningActive());
}

// A cancelled export leaves the window as it was: no tuning, solo and statistics as before, no
// compensation by an empty file name.
TEST_F(CalculateCommandsTest, ACancelledExportLeavesTheWindowAsItWas)
{
    CPlotWindowView* v = measureTwiceIntoTwoPlots();
    ASSERT_NE(v, nullptr) << CMeasurementEngine::Instance().abortText.str();
    for (bool soloBefore : {false, true}) {
        SCOPED_TRACE(soloBefore ? "solo on before" : "solo off before");
        v->m_bSoloCurve = soloBefore;
        v->m_bFreqStatisticsAutoUpdate = false;
        // An earlier tuning's compensation is switched off for the new one.
        v->m_settings.freqResponse.tuneEQ = true;
        v->m_settings.freqResponse.tuneEQFile = "AutoTune";
        v->m_nCustomButtonOperation = 2;
        prompts.clear();
        FileDialogAnswer cancel;
        cancel.result = IDCANCEL;
        prompts.queueFile(cancel);
        ASSERT_TRUE(frame()->ExecuteCommand(32854));
        EXPECT_EQ(prompts.askedFiles().size(), 1u);
        EXPECT_TRUE(prompts.asked().empty()) << "no tuning advice after a cancel" << prompts.askedTexts();
        EXPECT_FALSE(v->IsEqTuningActive());
        EXPECT_FALSE(checked(32854));
        EXPECT_EQ(v->m_bSoloCurve, soloBefore);
        EXPECT_FALSE(v->m_bFreqStatisticsAutoUpdate);
        EXPECT_FALSE(v->m_settings.freqResponse.tuneEQ);
        EXPECT_EQ(v->m_settings.freqDomain.divideUsingRefMeasAsDivisor, 0);
        EXPECT_FALSE(std::filesystem::exists(autoTunePath()));
    }
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace
