// The limit test: which points are tested, drawn and reported, the pass/fail look and the
// tolerance reference; and the auxiliary series it draws with.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "FakePlotHooks.h"
#include "charts/CPlotTypeDlg.h"
#include "platform/PromptService.h"

using namespace charts_test;
using mlib::M;
namespace fs = std::filesystem;

namespace {

// Fake hooks for the limit tests: each override hands back a field the test can change between
// runs, so the plot reads the dialog, options, curve styles, setup name, view and plot counts and
// program folder from here.
struct LimitHooks : FakePlotHooks {
    std::unique_ptr<CPlotTypeDlg> dlg;
    TestOptions options;
    TestCurveStyles styles;
    // The setup name is the "Window" named in the longer failure message and the first part of the
    // tolerance file name WindowPlot1.ref.
    CString setupName = "Window";
    // Views and visiblePlots stay at 1 so failure messages keep their short form; one test raises
    // both to get the form that names the window and the plot.
    int views = 1;
    int visiblePlots = 1;
    // Set in SetUp to the temporary folder; the pass/fail pictures are expected under its chart
    // sub-folder.
    CString program;
    CPlotTypeDlg* PlotTypeDialog() override { return dlg.get(); }
    const TestOptions& LimitTestOptions() override { return options; }
    const TestCurveStyles& LimitTestStyles() override { return styles; }
    CString PostProcSetupName() override { return setupName; }
    int DocumentViewCount() override { return views; }
    int VisiblePlotCount() override { return visiblePlots; }
    CString ProgramFolder() override { return program; }
};

// Each test gets its own temporary folder holding LimitCurves for limit and tolerance files, and
// chart for the pass/fail pictures.
class LimitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id in the folder name keeps test runs started at the same time apart;
        // remove_all clears whatever an earlier aborted run left behind.
        dir = fs::temp_directory_path() / ("tavelo_limit_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "LimitCurves");
        fs::create_directories(dir / "chart");
        // The pictures hold one byte only because the tests look at the picture path and at
        // whether the file exists, never at its content.
        std::ofstream(dir / "chart" / "passed.bmp") << "x";
        std::ofstream(dir / "chart" / "failed.bmp") << "x";
        hooks.setups = dir.string().c_str();
        hooks.program = dir.string().c_str();
        // The collection is given to the hooks before the dialog is made, since the dialog is
        // built on these same hooks.
        hooks.collection = &plots;
        hooks.dlg = std::make_unique<CPlotTypeDlg>(nullptr, &hooks);
        // All eight plots get a template, so the collection is complete even though only plot 0 is
        // tested.
        for (int i = 0; i < 8; ++i)
            plots.GetPlot(i)->SetPlotInfo(CPlotInfo::Template(4), false);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Writes the limit file, then switches the limit test on for plot 0 with that name; calling it
    // again with the same name overwrites the file, so each loop case starts from its own limit.
    void Limit(const char* text, const char* name = "limit.txt")
    {
        std::ofstream(dir / "LimitCurves" / name) << text;
        hooks.dlg->SetLimitTest(0, true, name);
    }
    CPlot& Plot() { return *plots.GetPlot(0); }
    // The tests compare the result with nullptr when a series is absent; FindSeriesByName then
    // gives -1, as the last test checks.
    const ChartSeries* Series(const char* name) { return Plot().Chart().Series(Plot().FindSeriesByName(name)); }

    fs::path dir;
    LimitHooks hooks;
    CPlotCollection plots{nullptr, &hooks};
};

// Builds a one-column matrix from the values, which is the shape RunLimitTest takes for x and y.
M<double> Col(std::vector<double> v) { return M<double>::fromCol(std::move(v)); }

// The limit spans 100 to 1000 Hz, so 50 and 2000 are outside it and their 9s can fail nothing; 500
// lies inside and gets the interpolated limit of ±1.
TEST_F(LimitTest, OnlyPointsInsideTheLimitRangeAreTestedAndDrawn)
{
    QueuedPrompts prompts;
    Limit("Frequency\tLower\tUpper\n100\t-1\t1\n1000\t-1\t1\n");
    hooks.options.emphasiseErrors = true;
    hooks.options.messageBox = true;
    // Kept before the run so the test can check that passing brings the panel back to exactly this
    // colour.
    const int panelColour = Plot().Chart().panel.color;
    const M<double> x = Col({50, 100, 500, 1000, 2000});
    // Only 1.0000001 at 500 Hz is above the upper limit of 1; the 1 at 100 Hz and the -1 at 1000
    // Hz sit exactly on a limit and pass, so a value on the limit counts as inside.
    const M<double> y = Col({9, 1, 1.0000001, -1, 9});
    EXPECT_EQ(Plot().RunLimitTest(x, y, true), 1);
    ASSERT_NE(Series("UpperLimit"), nullptr);
    EXPECT_EQ(Series("UpperLimit")->XValues(), (std::vector<double>{100, 500, 1000}));
    EXPECT_EQ(Series("LowerLimit")->XValues(), (std::vector<double>{100, 500, 1000}));
    ASSERT_NE(Series("UpperError"), nullptr);
    // One failing point: drawn as a line across the chart at its level.
    EXPECT_EQ(Series("UpperError")->kind, ChartSeries::Shape);
    // The shape's level is the failing value itself, not the limit.
    EXPECT_EQ(Series("UpperError")->shapeY0, 1.0000001);
    EXPECT_EQ(Series("LowerError"), nullptr);   // -1 on the lower limit passes
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text, "FAILED. Result is outside legal range.");
    EXPECT_TRUE(Plot().IsFailStateShown());
    // While the fail state shows, the panel takes the styles' background colour.
    EXPECT_EQ(Plot().Chart().panel.color, hooks.styles.BackgroundColour());

    // A passing curve takes the error series away and gives the panel its colour back.
    EXPECT_EQ(Plot().RunLimitTest(x, Col({0, 0, 0, 0, 0}), true), 1);
    EXPECT_EQ(Series("UpperError"), nullptr);
    EXPECT_FALSE(Plot().IsFailStateShown());
    EXPECT_EQ(Plot().Chart().panel.color, panelColour);
    // A passing run adds no prompt: the count is still the one from the failing run.
    EXPECT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
}

// The limit is 0 at 10 Hz and 20 at 1000 Hz, and the middle point is 5.
TEST_F(LimitTest, LogarithmicAxisInterpolatesOnLogFrequency)
{
    QueuedPrompts prompts;
    // Two columns give an upper limit only.
    Limit("10\t0\n1000\t20\n");
    // Halfway on log frequency the limit is 10; on a linear axis 20 * 90 / 990 = 1.818.
    const M<double> x = Col({10, 100, 1000});
    const M<double> y = Col({0, 5, 0});
    // true selects the logarithmic axis: log10(100) = 2 is halfway between 1 and 3, so the limit
    // is 10 and 5 passes. With false the limit is about 1.818, so 5 fails.
    Plot().RunLimitTest(x, y, true);
    EXPECT_FALSE(Plot().IsFailStateShown());
    EXPECT_NEAR(Series("UpperLimit")->YValue(1), 10.0, 1e-12);
    Plot().RunLimitTest(x, y, false);
    EXPECT_TRUE(Plot().IsFailStateShown());
    EXPECT_NEAR(Series("UpperLimit")->YValue(1), 20.0 * 90.0 / 990.0, 1e-12);
    EXPECT_EQ(Series("LowerLimit"), nullptr);   // two columns: upper only
}

TEST_F(LimitTest, PointsAtOrBelowZeroAreLeftOutOnALogAxis)
{
    QueuedPrompts prompts;
    // Every row has a limit of 0, so the -1s pass, and only the point at x = 0 could fail.
    Limit("0\t0\n10\t0\n1000\t0\n");
    // x = 0 has no logarithm: it is neither tested nor drawn, and the 5 at x = 0 cannot fail.
    Plot().RunLimitTest(Col({0, 10, 100}), Col({5, -1, -1}), true);
    EXPECT_FALSE(Plot().IsFailStateShown());
    EXPECT_EQ(Series("UpperLimit")->XValues(), (std::vector<double>{10, 100}));
    // If x = 0 were drawn, its logarithm would give a value that is no number; none may appear.
    for (double v : Series("UpperLimit")->YValues())
        EXPECT_FALSE(std::isnan(v));
}

TEST_F(LimitTest, LimitRowsAtOrBelowZeroAreLeftOutOfATestOnALogAxis)
{
    // The row at or below 0 Hz has no logarithm. Left out, the limit starts at its first row
    // above 0 Hz: a curve point below that is outside the limit's range, neither tested nor
    // drawn; the other points keep a finite limit, in either interpolation.
    const struct {
        const char* what;
        const char* limit;
        int interpolation;
    } cases[] = {
        {"a row at 0 Hz, straight lines", "0\t100\n10\t0\n1000\t0\n", 0},
        {"a row at 0 Hz, spline", "0\t100\n10\t0\n100\t0\n1000\t0\n", 1},
        {"a row below 0 Hz", "-10\t100\n10\t0\n1000\t0\n", 0},
        {"a row below 0 Hz, spline", "-10\t100\n10\t0\n100\t0\n1000\t0\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QueuedPrompts prompts;
        Limit(c.limit);
        hooks.options.interpolation = c.interpolation;
        // The curve point at 5 Hz lies below the first usable row at 10 Hz; 10, 100 and 500 Hz are
        // tested against a limit of 0, so only the 1 at 100 Hz fails.
        EXPECT_EQ(Plot().RunLimitTest(Col({5, 10, 100, 500}), Col({50, -1, 1, -1}), true), 1);
        ASSERT_NE(Series("UpperLimit"), nullptr);
        EXPECT_EQ(Series("UpperLimit")->XValues(), (std::vector<double>{10, 100, 500}));
        EXPECT_FALSE(Series("UpperLimit")->HasNulls());
        // A limit of exactly 0 at every drawn point shows the dropped row did not pull the spline
        // or the straight line up.
        for (double v : Series("UpperLimit")->YValues())
            EXPECT_NEAR(v, 0.0, 1e-12);
        // The 1 at 100 Hz is above the limit of 0 there; the 50 at 5 Hz is not tested.
        EXPECT_TRUE(Plot().IsFailStateShown());
        const CPlot::LimitTestOutcome& r = Plot().GetLimitTestOutcome();
        // points counts only the three tested points, not the four curve points.
        EXPECT_EQ(r.points, 3);
        EXPECT_EQ(r.failed, 1);
        EXPECT_EQ(r.withoutLimit, 0);
        // The prompt list must stay empty: these cases never switch the message box on.
        EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
        // Clears the fail state so the next case starts with none shown.
        Plot().ShowPassFail(false);
    }
}

TEST_F(LimitTest, ALimitValueThatIsNoNumberLimitsNoPointNearItAndTheOthersAreStillTested)
{
    // "1e999" reads as an infinite value: the limit there is no number. It sets no limit for
    // the points between its neighbours; the points beyond them are tested against the rest of
    // the file, also through a spline (which one such value would otherwise make no number
    // everywhere, passing every point), and the result counts the points left untested.
    const struct {
        const char* what;
        const char* limit;
        int interpolation;
        std::vector<double> y;
        std::vector<double> failing;   // x of the points outside a limit
        int withoutLimit;
    } cases[] = {
        {"upper limit, spline", "100\t0\n200\t0\n300\t1e999\n400\t0\n500\t0\n", 1,
         {1, 1, 1, 1, 1, 1, 1, 1, 1}, {100, 150, 200, 400, 450, 500}, 3},
        {"upper limit, straight lines", "100\t0\n200\t0\n300\t1e999\n400\t0\n500\t0\n", 0,
         {1, 1, 1, 1, 1, 1, 1, 1, 1}, {100, 150, 200, 400, 450, 500}, 3},
        {"lower limit", "100\t-1\t1\n200\t-1\t1\n300\t-1e999\t1\n400\t-1\t1\n500\t-1\t1\n", 1,
         {-2, -2, -2, -2, -2, -2, -2, -2, -2}, {100, 150, 200, 400, 450, 500}, 3},
        {"a value in range is still tested where its limit is", "100\t0\n200\t0\n300\t1e999\n400\t0\n500\t0\n", 1,
         {0, 0, 0, 9, 9, 9, 0, 0, 0}, {}, 3},
    };
    // Points every 50 Hz from 100 to 500: 250, 300 and 350 lie between the rows at 200 and 400
    // that are next to the 1e999 row, so they have no limit, and these are the 3 in withoutLimit.
    const std::vector<double> x = {100, 150, 200, 250, 300, 350, 400, 450, 500};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QueuedPrompts prompts;
        // The status lines add up across runs, so they are cleared for each case before the single
        // expected line is counted.
        hooks.status.clear();
        Limit(c.limit);
        hooks.options.interpolation = c.interpolation;
        hooks.options.emphasiseErrors = true;
        hooks.options.messageBox = true;
        // false selects the linear axis, so the spline and straight-line cases interpolate on
        // plain frequency.
        EXPECT_EQ(Plot().RunLimitTest(Col(x), Col(c.y), false), 1);
        const CPlot::LimitTestOutcome& r = Plot().GetLimitTestOutcome();
        EXPECT_EQ(r.points, 9);
        EXPECT_EQ(r.failed, static_cast<int>(c.failing.size()));
        EXPECT_EQ(r.withoutLimit, c.withoutLimit);
        EXPECT_EQ(Plot().IsFailStateShown(), !c.failing.empty());
        // The sign of the first y picks which side is under test: -2 is checked against the lower
        // limit of -1 and 1 against the upper limit of 0.
        const char* error = c.y.front() < 0 ? "LowerError" : "UpperError";
        if (c.failing.empty()) {
            EXPECT_EQ(Series(error), nullptr);
            EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
        } else {
            ASSERT_NE(Series(error), nullptr);
            EXPECT_EQ(Series(error)->XValues(), c.failing);
            ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
            EXPECT_EQ(prompts.asked()[0].text, "FAILED. Result is outside legal range.");
        }
        // The limit drawn has a gap where it has no value, and is exact elsewhere.
        const ChartSeries* drawn = Series(c.y.front() < 0 ? "LowerLimit" : "UpperLimit");
        ASSERT_NE(drawn, nullptr);
        const double level = c.y.front() < 0 ? -1.0 : 0.0;
        for (int k = 0; k < drawn->Count(); ++k) {
            // Only 250, 300 and 350 Hz lie strictly between 200 and 400; they must be null in the
            // drawn limit, and every other point must hold exactly the file's level.
            const bool gap = drawn->XValue(k) > 200 && drawn->XValue(k) < 400;
            EXPECT_EQ(drawn->IsNull(k), gap) << drawn->XValue(k);
            if (!gap) {
                EXPECT_NEAR(drawn->YValue(k), level, 1e-12) << drawn->XValue(k);
            }
        }
        // The status line says what was left out.
        ASSERT_EQ(hooks.status.size(), 1u);
        // The status text gives the untested count and the total, here 3 of 9.
        EXPECT_EQ(hooks.status[0], "Limit test: 3 of 9 points had no limit value and were not tested against it");
        Plot().ShowPassFail(false);
    }

    // A one-point curve takes the first row; with no number there it has no limit at all.
    QueuedPrompts prompts;
    hooks.status.clear();
    Limit("5\t1e999\n");
    // One curve point uses the first and only row; with 1e999 there, the 9 at 5 Hz is untested, so
    // nothing fails and no limit line is drawn.
    EXPECT_EQ(Plot().RunLimitTest(Col({5}), Col({9}), false), 1);
    EXPECT_FALSE(Plot().IsFailStateShown());
    EXPECT_EQ(Plot().GetLimitTestOutcome().withoutLimit, 1);
    EXPECT_EQ(Series("UpperLimit"), nullptr) << "no line at a level that is no number";
    EXPECT_EQ(hooks.status.size(), 1u);
    // A file with a number everywhere leaves no point untested and says nothing of it.
    hooks.status.clear();
    Limit("1\t0\n3\t0\n");
    // Rows at 1 and 3 Hz with 0 cover 2 Hz too, so the 1 there fails and no point is untested.
    Plot().RunLimitTest(Col({1, 2, 3}), Col({0, 1, 0}), false);
    EXPECT_EQ(Plot().GetLimitTestOutcome().withoutLimit, 0);
    EXPECT_EQ(Plot().GetLimitTestOutcome().failed, 1);
    EXPECT_TRUE(hooks.status.empty());
}

TEST_F(LimitTest, MessagesAreExactAndAbandonTheTest)
{
    // These are the exact paths that the error messages must contain.
    const CString path = CString(dir.string()) + "/LimitCurves/limit.txt";
    // The tolerance file name joins the setup name "Window" with plot number 1.
    const CString ref = CString(dir.string()) + "/LimitCurves/WindowPlot1.ref";
    struct Case {
        const char* limit;
        const char* reference;   // nullptr: no tolerance file
        bool tolerance;
        int n;                   // curve points
        int result;
        CString message;
    } cases[] = {
        {"header only\n", nullptr, false, 3, -1,
         "Could not read the limit curve '" + path + "' in plot nr.1 in the active window.\nSet the limit curve "
                                                     "properties in the Plot->PlotType/Routing/Test... dialog box"},
        {"1\n2\n", nullptr, false, 3, -2, "The limit curve in plot nr.1 does not contain two or more columns"},
        {"5\t1\n", nullptr, false, 3, -1,
         "Error. Problems using the limit curve '" + path +
             "'. Note that the limit curve cannot consist of one value if the plotted data consists of several values."},
        {"1\t0\t1\n3\t0\t1\n", "words only\n", true, 3, -1,
         "Could not read the tolerance curve '" + ref + "'.\n\nSet the tolerance curve from the menu 'File->Advanced Save->'"},
        {"1\t0\t1\n3\t0\t1\n", "1\t2\t3\n2\t2\t3\n", true, 3, -2,
         "The tolerance curve in plot nr.1 does not contain two columns"},
        {"1\t0\t1\n3\t0\t1\n", "1\t2\n2\t2\n", true, 3, -1,
         "Error. The length of the limit curve and tolerance curve is not the same."},
        {"1\t0\t1\n3\t0\t1\n", nullptr, true, 3, -1,
         "Could not find the tolerance file:\n" + ref +
             "\n\nA new reference can be set by opening the reference measurement and then using\nFile->Save->Curve(s) "
             "as Tolerance Reference(s)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        QueuedPrompts prompts;
        // The reference is removed before each case, so a case without one really has no tolerance
        // file left over from the case before.
        fs::remove(dir / "LimitCurves" / "WindowPlot1.ref");
        if (c.reference)
            std::ofstream(dir / "LimitCurves" / "WindowPlot1.ref") << c.reference;
        hooks.options.tolerances = c.tolerance;
        Limit(c.limit);
        std::vector<double> v;
        // The curve is 1, 2, 3 for both x and y, so every failure here comes from reading the
        // files, not from the values.
        for (int i = 1; i <= c.n; ++i)
            v.push_back(i);
        EXPECT_EQ(Plot().RunLimitTest(Col(v), Col(v), false), c.result);
        // Every case gives exactly one prompt and leaves no fail state: a test that cannot read
        // its files is abandoned, not failed.
        ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
        EXPECT_EQ(prompts.asked()[0].text, c.message);
        EXPECT_FALSE(Plot().IsFailStateShown());
    }
}

TEST_F(LimitTest, ToleranceReferenceShiftsBothLimits)
{
    QueuedPrompts prompts;
    // Limits of ±1 around the reference; the upper bound is the reference plus 1 and the lower
    // bound is the reference minus 1.
    Limit("100\t-1\t1\n1000\t-1\t1\n");
    hooks.options.tolerances = true;
    // As long as the whole curve: cut to the tested range like the curve.
    std::ofstream(dir / "LimitCurves" / "WindowPlot1.ref") << "x-axis\tA\n50\t0\n100\t10\n1000\t20\n2000\t0\n";
    // The 99s at 50 and 2000 Hz lie outside the range and are not tested; 10.5 and 19.5 lie within
    // their bands.
    Plot().RunLimitTest(Col({50, 100, 1000, 2000}), Col({99, 10.5, 19.5, 99}), true);
    EXPECT_FALSE(Plot().IsFailStateShown());
    EXPECT_EQ(Series("UpperLimit")->YValues(), (std::vector<double>{11, 21}));
    EXPECT_EQ(Series("LowerLimit")->YValues(), (std::vector<double>{9, 19}));
    // 8.9 is below the lower bound of 9 at 100 Hz, so this run fails.
    Plot().RunLimitTest(Col({50, 100, 1000, 2000}), Col({99, 8.9, 19.5, 99}), true);
    EXPECT_TRUE(Plot().IsFailStateShown());
}

TEST_F(LimitTest, FailureMessageNamesWindowAndPlotWhenThereAreSeveral)
{
    Limit("1\t0\n3\t0\n");
    hooks.options.messageBox = true;
    // With more than one view and more than one visible plot, the message names the window by its
    // setup name and gives the plot number.
    hooks.views = 2;
    hooks.visiblePlots = 3;
    QueuedPrompts prompts;
    Plot().RunLimitTest(Col({1, 2, 3}), Col({0, 1, 0}), false);
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text, "FAILED. Result is outside legal range in 'Window' window in plot no. 1.");
}

TEST_F(LimitTest, SwitchedOffRemovesTheTestSeriesOnly)
{
    QueuedPrompts prompts;
    Limit("1\t0\n3\t0\n");
    hooks.options.emphasiseErrors = true;
    Plot().RunLimitTest(Col({1, 2, 3}), Col({0, 1, 0}), false);
    ASSERT_NE(Series("UpperError"), nullptr);
    // Switching the test off, with the same file name, goes through the dialog the plot reads
    // from.
    hooks.dlg->SetLimitTest(0, false, "limit.txt");
    // The run still returns 1 with the test off, and it clears the error and limit series.
    EXPECT_EQ(Plot().RunLimitTest(Col({1, 2, 3}), Col({0, 1, 0}), false), 1);
    EXPECT_EQ(Series("UpperError"), nullptr);
    EXPECT_EQ(Series("UpperLimit"), nullptr);
    EXPECT_TRUE(Plot().IsFailStateShown());   // until ShowPassFail
    Plot().ShowPassFail(false);
    // Only ShowPassFail(false) clears the fail state; running with the test off does not.
    EXPECT_FALSE(Plot().IsFailStateShown());
}

TEST_F(LimitTest, PassFailPictureAndMissingPictureMessage)
{
    QueuedPrompts prompts;
    Limit("1\t0\n3\t0\n");
    hooks.options.showPassFail = true;
    Plot().RunLimitTest(Col({1, 2, 3}), Col({0, 1, 0}), false);
    // The failing run shows the failed picture from the program folder's chart sub-folder, and no
    // prompt is raised for it.
    EXPECT_TRUE(Plot().Chart().panel.pictureVisible);
    EXPECT_EQ(Plot().Chart().panel.picturePath, CString((dir / "chart" / "failed.bmp").string()));
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();
    // Without passed.bmp the next, passing run cannot show its picture and must say so in one
    // prompt.
    fs::remove(dir / "chart" / "passed.bmp");
    Plot().RunLimitTest(Col({1, 2, 3}), Col({0, 0, 0}), false);
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
    EXPECT_EQ(prompts.asked()[0].text, "Could not open the file '" + CString((dir / "chart" / "passed.bmp").string()) +
                                           "' used to display Pass/Fail status.");
}

TEST(AuxiliarySeries, ReplacedByNameAndOnePointIsAHorizontalLine)
{
    PlotFixture f;
    CPlot& p = f.Plot();
    // Both calls use the name "Mean", so the second replaces the first series instead of adding a
    // new one.
    EXPECT_TRUE(p.AddAuxiliarySeries("Mean", {1, 2}, {3, 4}, 0xFF, 1, 0, false, "Mean", true, 0, 2));
    EXPECT_TRUE(p.AddAuxiliarySeries("Mean", {1, 2, 3}, {3, 4, 5}, 0xFF, 1, 0, false, "Mean", true, 0, 0));
    ASSERT_EQ(p.Chart().SeriesCount(), 1);
    EXPECT_EQ(p.Chart().Series(0)->Count(), 3);
    // The last argument sets the value format: 0 gives "0." and 2 gives "0.00", as the "Max"
    // series below shows.
    EXPECT_EQ(p.Chart().Series(0)->valueFormat, "0.");
    EXPECT_EQ(p.Chart().Series(0)->pen.width, 2);
    // A single point at 42 is drawn as a shape of style 3 whose two y ends are both 42, starting
    // at x 0.
    EXPECT_TRUE(p.AddAuxiliarySeries("Max", {7}, {42}, 0xFF, 0, 0, false, "Max", false, 0, 2));
    const ChartSeries* s = p.Chart().Series(p.FindSeriesByName("Max"));
    EXPECT_EQ(s->kind, ChartSeries::Shape);
    EXPECT_EQ(s->shapeStyle, 3);
    EXPECT_EQ(s->shapeY0, 42);
    EXPECT_EQ(s->shapeY1, 42);
    EXPECT_EQ(s->shapeX0, 0);
    EXPECT_EQ(s->valueFormat, "0.00");
    // Nothing to draw (no point at all): removed, never read past the end.
    EXPECT_FALSE(p.AddAuxiliarySeries("Max", {}, {}, 0xFF, 0, 0, false, "Max", false, 0, 2));
    EXPECT_EQ(p.FindSeriesByName("Max"), -1);
    // The curve variant does the same with no points and removes "Mean", which leaves the chart
    // with no series.
    EXPECT_FALSE(p.AddAuxiliaryCurve("Mean", {}, {}, 0, 0, 0, true));
    EXPECT_EQ(p.Chart().SeriesCount(), 0);
}

}  // namespace
