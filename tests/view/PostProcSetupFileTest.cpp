// The post-processing setup file against a fixture written in the documented key order
// (tools/make_setup_fixtures.py).
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "core/SetupLines.h"
#include "platform/PromptService.h"
#include "plotsettings/CSmoothingSettingsDlg.h"
#include "view/PostProcSetupFile.h"

namespace fs = std::filesystem;

namespace {

std::string fixture() { return readAll(fs::path(TAVELO_TEST_DATA) / "setups" / "three_plots.tvq"); }

fs::path scratch(const char* name)
{
    const fs::path dir = fs::path(TAVELO_TEST_SCRATCH) / "tvq";
    fs::create_directories(dir);
    return dir / name;
}

class FailingSection : public PostProcSection {
public:
    bool Write(std::ostream& os) const override
    {
        os << "[Guide_Partial]\t1\n";
        return false;
    }
    bool Read(std::istream&) override { return false; }
};

}  // namespace

TEST(PostProcSetupFile, FixtureRoundTripsAndReadsToItsValues)
{
    std::istringstream in(fixture());
    PostProcSetupFile file;
    ASSERT_TRUE(file.ReadFrom(in));
    std::ostringstream out;
    ASSERT_TRUE(file.WriteTo(out));
    EXPECT_EQ(out.str(), fixture());

    ASSERT_EQ(file.plots.size(), 3u);
    EXPECT_EQ(file.plots[0].teePath, "$(Setups)\\Charts\\plot0.tee");
    EXPECT_DOUBLE_EQ(file.plots[1].markerX, 1000.5);
    EXPECT_EQ(file.statWeights, (std::vector<double>{0.5, 1.25}));
    EXPECT_EQ(file.view().freqResponse.smoothing.fraction, "1/3");
    EXPECT_EQ(file.view().phase.smoothing.pointsPerBandwidth, "8");
    EXPECT_EQ(file.view().freqResponse.smoothing.powerSmoothing, 1);
    EXPECT_EQ(file.view().waterfall.smoothing.powerSmoothing, 0);
    EXPECT_TRUE(file.view().freqDomain.timeWindow.adaptiveWin);
    EXPECT_EQ(file.view().freqDomain.timeWindow.adaptiveWinLen, "5");
    EXPECT_EQ(file.gridlines, (std::vector<int>{1, 0, 1, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(file.view().harmonics.orderSelected[49]);
    EXPECT_FALSE(file.view().harmonics.orderSelected[48]);
    EXPECT_EQ(file.view().harmonics.weight[2], 1);    // orders 2 to 51 from the first weight on
    EXPECT_EQ(file.view().harmonics.weight[51], 50);
    EXPECT_EQ(file.view().waterfall.cyclesCSD, 25);
    // The emphasis and statistics of the response and phase types; the others as they start.
    const AdvancedLayoutSettings& layout = file.view().layout;
    EXPECT_TRUE(layout.IsEmphasiseActive(4));
    EXPECT_EQ(layout.GetEmphasiseWidth(4), 5);
    EXPECT_TRUE(layout.IsStatisticsAutoUpdate(4));
    EXPECT_EQ(layout.GetStatisticsType(4), 2);
    EXPECT_EQ(layout.GetEmphasiseWidth(5), 0);
    EXPECT_EQ(layout.GetStatisticsType(5), 3);
    EXPECT_EQ(layout.records[7], *CPlotInfo::Template(7));
    EXPECT_EQ(file.view().waterfall.fftSize, "2048");
    EXPECT_EQ(file.view().waterfall.shiftType, 2);
    EXPECT_EQ(file.view().waterfall.smoothing.pointsPerBandwidth, "16");
    EXPECT_EQ(file.view().guidelines.color[1], 255);
    EXPECT_EQ(file.view().guidelines.lineStyle[0], -1);
    EXPECT_DOUBLE_EQ(file.view().guidelines.userVal[2], 6.5);
    EXPECT_FALSE(file.view().guidelines.enabled[1]);
    EXPECT_TRUE(file.view().guidelines.enabled[5]);
    EXPECT_EQ(file.view().parameterPlot.type, 12);
    EXPECT_EQ(file.view().parameterPlot.octStart, "63");
    EXPECT_EQ(file.description, "Loudspeaker{:+:}on axis");
    EXPECT_EQ(file.FindLine("Airborne_Volume")->ownString, "50");
    EXPECT_EQ(file.view().freqDomain.timeWindow.windowType, 6);
    EXPECT_FLOAT_EQ(file.view().freqResponse.shiftMagnLin, 1.5f);
    EXPECT_FALSE(file.view().freqResponse.distortion);
    EXPECT_TRUE(file.view().calculation.autoTruncation);
    EXPECT_EQ(file.view().freqDomain.refTimeWindow.windowType, 0);
    const CurveStyleTable& styles = file.view().curveStyles;
    EXPECT_EQ(styles.codes[0], 7);
    EXPECT_EQ(styles.codes[9], 49);
    EXPECT_EQ(styles.codes[16], 1);
    EXPECT_EQ(styles.codes[18], 3);
    EXPECT_EQ(styles.codes[19], -1);
    EXPECT_EQ(styles.colours[1], 16744448);
    EXPECT_EQ(styles.colours[19], 16777215);
    EXPECT_EQ(styles.repeatIndex, 1);
    EXPECT_EQ(styles.WrapCount(), 2);

    // The limit test's look and options, in the two groups the file keeps apart.
    const TestCurveStyles& limits = file.view().testCurveStyles;
    EXPECT_EQ(limits.colours, (std::array<int, 5>{16711680, 65280, 255, 33023, 8421504}));
    EXPECT_EQ(limits.BackgroundColour(), 255);
    EXPECT_EQ(limits.styles, (std::array<int, 4>{1, 2, 3, 0}));
    EXPECT_EQ(limits.widths, (std::array<int, 4>{2, 3, 4, 1}));
    TestOptions options;
    options.showPassFail = true;
    options.interpolation = 1;
    options.emphasiseErrors = true;
    EXPECT_EQ(file.view().testOptions, options);
}

// A file written before the limit test's look was kept has no "LimitError_" lines: it reads,
// the look stays, and the next write has both groups with the window's values.
TEST(PostProcSetupFile, AFileWithoutTheLimitTestLookReadsAndKeepsIt)
{
    std::string text = fixture();
    for (const char* first : {"[LimitError_BKColour]", "[LimitError_LineCol_UpperAbove]"}) {
        const size_t at = text.find(first);
        ASSERT_NE(at, std::string::npos);
        size_t end = at;
        for (int k = 0; k < (first[12] == 'B' ? 7 : 6); ++k)
            end = text.find('\n', end) + 1;
        text.erase(at, end - at);
    }
    ASSERT_EQ(text.find("LimitError_"), std::string::npos);
    PlotViewSettings settings;
    settings.testCurveStyles.colours[3] = 77;
    settings.testCurveStyles.widths[0] = 5;
    PostProcSetupFile file(&settings);
    std::istringstream in(text);
    ASSERT_TRUE(file.ReadFrom(in));
    EXPECT_EQ(settings.testCurveStyles.colours[3], 77);
    EXPECT_EQ(settings.testCurveStyles.widths[0], 5);
    EXPECT_TRUE(settings.testOptions.showPassFail) << "the lines after them were read";
    std::ostringstream out;
    ASSERT_TRUE(file.WriteTo(out));
    EXPECT_NE(out.str().find("[LimitError_LineWidth_Upper]\t5\n"), std::string::npos);
    EXPECT_NE(out.str().find("[LimitError_LineCol_UpperAbove]\t77\n"), std::string::npos);
    // A fresh window writes the default look: a light blue failure background.
    PostProcSetupFile fresh;
    std::ostringstream defaults;
    ASSERT_TRUE(fresh.WriteTo(defaults));
    EXPECT_NE(defaults.str().find("[LimitError_BKColour]\t16737894\n[LimitError_LineCol_Upper]\t16711680\n"),
              std::string::npos);
}

// A file written before the plot types' emphasis and statistics were stored has none of their
// lines: it still reads to the end, the records stay, and the next write has them again. A block
// for twelve types makes the file unreadable.
TEST(PostProcSetupFile, AFileWithoutThePlotTypesEmphasisReadsAndKeepsTheRecords)
{
    const std::string full = fixture();
    const size_t at = full.find("[PlotOpt_PlotTypesNo_Ex]");
    const size_t end = full.find("[StatWeights]");
    ASSERT_NE(at, std::string::npos);
    ASSERT_LT(at, end);
    std::string text = full;
    text.erase(at, end - at);
    PlotViewSettings settings;
    settings.layout.records[4].m_nStatisticsUse = 1;
    settings.layout.records[9].m_nSelectedCurveWidth = 7;
    PostProcSetupFile file(&settings);
    std::istringstream in(text);
    ASSERT_TRUE(file.ReadFrom(in));
    EXPECT_EQ(file.plots.size(), 3u) << "the lines after them were read";
    EXPECT_TRUE(settings.layout.IsStatisticsAutoUpdate(4));
    EXPECT_EQ(settings.layout.GetEmphasiseWidth(9), 7);
    EXPECT_FALSE(settings.layout.IsEmphasiseActive(4));
    std::ostringstream out;
    ASSERT_TRUE(file.WriteTo(out));
    EXPECT_NE(out.str().find("[PlotOpt_PlotTypesNo_Ex]\t11\n"), std::string::npos);

    std::string twelve = full;
    twelve.replace(at, 27, "[PlotOpt_PlotTypesNo_Ex]\t12");
    PlotViewSettings other;
    PostProcSetupFile refused(&other);
    std::istringstream bad(twelve);
    EXPECT_FALSE(refused.ReadFrom(bad));
    EXPECT_TRUE(other.layout.records == PlotViewSettings().layout.records);
}

// A file written before curve styles were stored has no "PlotStyle_" lines: it still reads, and
// the styles stay; written again, the section is there with the window's values.
TEST(PostProcSetupFile, AFileWithoutCurveStylesReadsAndKeepsTheStyles)
{
    std::string text = fixture();
    const size_t first = text.find("[PlotStyle_LineStyleFFTStart]");
    const size_t after = text.find("[DivideUsingRefMeasAsDivisor]");
    ASSERT_NE(first, std::string::npos);
    ASSERT_LT(first, after);
    text.erase(first, after - first);
    PlotViewSettings settings;
    settings.curveStyles.codes[0] = 12;
    settings.curveStyles.colours[3] = 99;
    PostProcSetupFile file(&settings);
    std::istringstream in(text);
    ASSERT_TRUE(file.ReadFrom(in));
    EXPECT_EQ(settings.curveStyles.codes[0], 12);
    EXPECT_EQ(settings.curveStyles.colours[3], 99);
    EXPECT_EQ(file.view().freqDomain.timeWindow.windowType, 6) << "the sections after it were read";
    std::ostringstream out;
    ASSERT_TRUE(file.WriteTo(out));
    EXPECT_NE(out.str().find("[PlotStyle_LineStyle1]\t12\n"), std::string::npos);

    // A section that is there but broken is refused.
    std::string broken = fixture();
    broken.replace(broken.find("[PlotStyle_LineStyle2]\t0"), 24, "[PlotStyle_LineStyle2]\tx");
    PostProcSetupFile other;
    std::istringstream bad(broken);
    EXPECT_FALSE(other.ReadFrom(bad));
}

TEST(PostProcSetupFile, CountedGroupsAndValueLines)
{
    PostProcSetupFile file;
    file.plots = {{"a.tee", "ta.tee", 1.0}, {"b.tee", "tb.tee", 2.0}, {"c.tee", "tc.tee", 3.0}};
    file.view().freqResponse.smoothing.powerSmoothing = 1;
    file.view().waterfall.smoothing.powerSmoothing = 0;
    const fs::path p = scratch("counted.tvq");
    QueuedPrompts prompts;
    ASSERT_TRUE(file.Write(p.c_str()));
    const std::string text = readAll(p);
    EXPECT_NE(text.find("[TeeCount]\t3\n[TeePath]\ta.tee\n[TempTeePath]\tta.tee\n[TeePath]\tb.tee\n"), std::string::npos);
    EXPECT_NE(text.find("[MarkerXValue]\t1\n[MarkerXValue]\t2\n[MarkerXValue]\t3\n"), std::string::npos);
    EXPECT_NE(text.find("[StatWeights]\t0\n[AddCurveUseWeights]"), std::string::npos);
    EXPECT_NE(text.find("[Gridlines_InPlot]\t0\t0\t0\t0\t0\t0\t0\t0\t\n"), std::string::npos);
    // A fresh record marks order 2 alone.
    std::string fifty = "[SweepDistortion_Orders]\t0\t0\t1\t";
    for (int k = 3; k < 50; ++k)
        fifty += "0\t";
    EXPECT_NE(text.find(fifty + "\n"), std::string::npos);
    EXPECT_NE(text.find("[NumberOfLinesToRead]\t1\n"), std::string::npos);

    CString value;
    ASSERT_TRUE(ReadSetupKeyValue(p.c_str(), "[SmoothingFreqRes_RMS]", value, 1));
    EXPECT_EQ(value, "1");
    ASSERT_TRUE(ReadSetupKeyValue(p.c_str(), "[SmoothingFreqRes_RMS]", value, 2));
    EXPECT_EQ(value, "0");
}

TEST(PostProcSetupFile, SmoothingSectionMatchesTheDialog)
{
    CSmoothingSettingsDlg dlg;
    dlg.m_nBandwidthType = 2;
    dlg.m_strPointsPerBandwidth = "6";
    dlg.m_strStartOctaveHz = "200";
    dlg.m_strFraction = "1/12";
    dlg.m_strConstantHz = "25";
    std::ostringstream fromDialog;
    dlg.WriteSetup(fromDialog);

    SmoothingSettings s;
    s.bandwidthType = 2;
    s.pointsPerBandwidth = "6";
    s.startOctaveHz = "200";
    s.fraction = "1/12";
    s.constantHz = "25";
    std::ostringstream fromTable;
    PostProcSetupFile::SmoothingTable(s).Write(fromTable);
    EXPECT_EQ(fromTable.str(), fromDialog.str());

    // Defaults agree too.
    std::ostringstream a, b;
    CSmoothingSettingsDlg().WriteSetup(a);
    SmoothingSettings defaults;
    PostProcSetupFile::SmoothingTable(defaults).Write(b);
    EXPECT_EQ(a.str(), b.str());
}

TEST(PostProcSetupFile, FailuresLeaveTheOldFileAndTheValues)
{
    const fs::path p = scratch("kept.tvq");
    std::ofstream(p) << "old\n";
    PostProcSetupFile file;
    FailingSection failing;
    file.SetSection(PostProcSetupFile::Guidelines, &failing);
    QueuedPrompts prompts;
    EXPECT_FALSE(file.Write(p.c_str()));
    EXPECT_EQ(readAll(p), "old\n");
    EXPECT_FALSE(file.Write(scratch("new.tvq").c_str()));
    EXPECT_FALSE(fs::exists(scratch("new.tvq")));

    // A missing line is a key out of place: the read stops and keeps what the window had.
    std::string text = fixture();
    const size_t at = text.find("[SmoothingPhase_Interpolate]");
    text.erase(at, text.find('\n', at) - at + 1);
    std::istringstream in(text);
    PostProcSetupFile other;
    other.view().phase.smoothing.interpolate = 7;
    EXPECT_FALSE(other.ReadFrom(in));
    EXPECT_EQ(other.view().phase.smoothing.interpolate, 7);
    EXPECT_TRUE(other.plots.empty());
}

// The two time windows' sections and the window rows further on reach the window records; the
// limits are taken in the time-data plot's unit.
TEST(PostProcSetupFile, TimeWindowRowsReadIntoTheWindowRecords)
{
    std::istringstream in(fixture());
    PostProcSetupFile file;
    ASSERT_TRUE(file.ReadFrom(in));
    const TimeWindowSettings& w = file.view().freqDomain.timeWindow;
    const TimeWindowSettings& r = file.view().freqDomain.refTimeWindow;
    EXPECT_EQ(w.detectStartNotUsed, 0);
    EXPECT_DOUBLE_EQ(w.lowerLimit, 0.5);
    EXPECT_DOUBLE_EQ(w.upperLimit, 250);
    EXPECT_FALSE(w.setEndAsUpper);
    EXPECT_EQ(w.windowType, 6);
    EXPECT_DOUBLE_EQ(w.fixedLength, 0.0123457);
    EXPECT_EQ(w.useFixedSize, 0);
    EXPECT_EQ(w.valuesUnit, file.view().timeData[0].xAxis);
    EXPECT_DOUBLE_EQ(r.lowerLimit, 0);
    EXPECT_DOUBLE_EQ(r.upperLimit, 100);
    EXPECT_TRUE(r.setEndAsUpper);
    EXPECT_DOUBLE_EQ(r.fixedLength, 0);

    // Changed records come back from a written file as they were.
    PostProcSetupFile changed;
    TimeWindowSettings& cw = changed.view().freqDomain.timeWindow;
    cw.lowerLimit = 1.25;
    cw.upperLimit = 75.5;
    cw.detectStart = true;
    cw.textInside = 1;
    cw.earlyReflectionPicture = true;
    cw.useFixedSize = 1;
    cw.fixedLength = 20;
    std::ostringstream out;
    ASSERT_TRUE(changed.WriteTo(out));
    std::istringstream back(out.str());
    PostProcSetupFile read;
    ASSERT_TRUE(read.ReadFrom(back));
    const TimeWindowSettings& rw = read.view().freqDomain.timeWindow;
    EXPECT_DOUBLE_EQ(rw.lowerLimit, 1.25);
    EXPECT_DOUBLE_EQ(rw.upperLimit, 75.5);
    EXPECT_TRUE(rw.detectStart);
    EXPECT_EQ(rw.textInside, 1);
    EXPECT_TRUE(rw.earlyReflectionPicture);
    EXPECT_EQ(rw.useFixedSize, 1);
    EXPECT_DOUBLE_EQ(rw.fixedLength, 20);
    std::ostringstream again;
    ASSERT_TRUE(read.WriteTo(again));
    EXPECT_EQ(again.str(), out.str());
}

// The general frequency-domain settings stand between the curve styles and the two windows; they
// read into the record the computations use, and a section broken off midway changes nothing.
TEST(PostProcSetupFile, FrequencyDomainSectionReadsIntoItsRecordBeforeTheWindows)
{
    const std::string text = fixture();
    const size_t section = text.find("[DivideUsingRefMeasAsDivisor]");
    ASSERT_NE(section, std::string::npos);
    EXPECT_LT(text.rfind("[PlotStyle_", section), section);
    EXPECT_EQ(text.find("[DisplayWindowInTimeDataPlot_NOTUSED]"),
              text.find("[DivisionMeasurementFromFile]\t1\n") + std::string("[DivisionMeasurementFromFile]\t1\n").size());

    std::istringstream in(text);
    PostProcSetupFile file;
    ASSERT_TRUE(file.ReadFrom(in));
    const FreqDomainSettings& fd = file.view().freqDomain;
    EXPECT_EQ(fd.divideUsingRefMeasAsDivisor, 1);
    EXPECT_FALSE(fd.invertFrequencyResponse);
    EXPECT_EQ(fd.fftSizeFixed, "32768");
    EXPECT_EQ(fd.fftSizeMode, 2);
    EXPECT_EQ(fd.referenceMeasFilename, "$(Setups)\\ref{:+:}mic.tvx");
    EXPECT_TRUE(fd.useTimeDataProcessing);
    EXPECT_TRUE(fd.updateRefMeasInMemoryOnMeas);
    EXPECT_EQ(fd.scope.scopeMode, 3);
    EXPECT_EQ(fd.divisionMeasurementFromFile, 1);

    // Fresh records write their defaults there, and read back the same bytes.
    PostProcSetupFile fresh;
    std::ostringstream out;
    ASSERT_TRUE(fresh.WriteTo(out));
    EXPECT_NE(out.str().find("[DivideUsingRefMeasAsDivisor]\t0\n[InvertFrequencyResponse]\t0\n[FFTSizeFixed]\t16384\n"
                             "[FFTSize]\t0\n[ReferenceMeasFilename]\t\n"),
              std::string::npos);

    // Without its "FFTSize" line the file is refused and the record keeps what it had.
    std::string cut = text;
    const size_t at = cut.find("[FFTSize]\t");
    cut.erase(at, cut.find('\n', at) - at + 1);
    std::istringstream broken(cut);
    PostProcSetupFile other;
    other.view().freqDomain.fftSizeFixed = "4096";
    other.view().freqDomain.fftSizeMode = 1;
    EXPECT_FALSE(other.ReadFrom(broken));
    EXPECT_EQ(other.view().freqDomain.fftSizeFixed, "4096");
    EXPECT_EQ(other.view().freqDomain.fftSizeMode, 1);
    EXPECT_EQ(other.view().freqDomain.divideUsingRefMeasAsDivisor, 0);
}

// The add-curve and manual refresh dialogs' last choices travel in the window's lines and land in
// the window's records; a choice outside a dialog's list reads as its first entry.
TEST(PostProcSetupFile, AddCurveAndRefreshChoicesReadIntoTheirRecords)
{
    std::istringstream in(fixture());
    PostProcSetupFile file;
    ASSERT_TRUE(file.ReadFrom(in));
    const AddCurveSettings& add = file.view().addCurve;
    EXPECT_EQ(add.statisticsKind, 2);
    EXPECT_TRUE(add.weights);
    EXPECT_EQ(add.curveType, 1);
    EXPECT_EQ(add.statisticsCurves, 1);
    EXPECT_EQ(file.view().manualRefresh.which, 1);
    EXPECT_EQ(file.view().manualRefresh.scope, 2);

    struct Case {
        const char* key;
        const char* value;
    };
    for (const Case& c : {Case{"AddCurveAlgorithm", "7"}, Case{"AddCurveType", "-1"},
                          Case{"PlotRefresh_ManualRefreshAllCurves", "2"}, Case{"PlotRefresh_ManualRefreshAllPlots", "3"}}) {
        SCOPED_TRACE(c.key);
        std::string text = fixture();
        const std::string key = std::string("[") + c.key + "]\t";
        const size_t at = text.find(key) + key.size();
        text.replace(at, text.find('\n', at) - at, c.value);
        for (bool lines : {false, true}) {
            std::istringstream is(text);
            PostProcSetupFile other;
            if (lines) {
                ASSERT_TRUE(other.ReadSections(is));
                ASSERT_EQ(other.ReadLines(is), 0);
            } else {
                ASSERT_TRUE(other.ReadFrom(is));
            }
            // The value out of its list is the first entry; the others are as the file has them.
            const CString k(c.key);
            EXPECT_EQ(other.view().addCurve.statisticsKind, k == "AddCurveAlgorithm" ? 0 : 2);
            EXPECT_EQ(other.view().addCurve.curveType, k == "AddCurveType" ? 0 : 1);
            EXPECT_EQ(other.view().manualRefresh.which, k == "PlotRefresh_ManualRefreshAllCurves" ? 0 : 1);
            EXPECT_EQ(other.view().manualRefresh.scope, k == "PlotRefresh_ManualRefreshAllPlots" ? 0 : 2);
        }
    }
}

// The general window's section begins with its unused display flag; the reference window's,
// written right after it, begins with its lower limit.
TEST(PostProcSetupFile, TheReferenceWindowsSectionStartsWithItsLowerLimit)
{
    PostProcSetupFile file;
    file.view().freqDomain.timeWindow.lowerLimit = 1.5;
    file.view().freqDomain.refTimeWindow.lowerLimit = 2.5;
    std::ostringstream out;
    ASSERT_TRUE(file.WriteTo(out));
    const std::string text = out.str();
    const size_t at = text.find("[DisplayWindowInTimeDataPlot_NOTUSED]");
    ASSERT_NE(at, std::string::npos);
    std::istringstream lines(text.substr(at));
    std::vector<std::string> keys;
    for (std::string line; keys.size() < 9 && std::getline(lines, line);)
        keys.push_back(line.substr(0, line.find('\t')));
    EXPECT_EQ(keys, (std::vector<std::string>{"[DisplayWindowInTimeDataPlot_NOTUSED]", "[WindowLowerLimit]",
                                              "[WindowUpperLimit]", "[UseWholeSizeOnNewMeas]", "[WindowType]",
                                              "[WindowLowerLimit]", "[WindowUpperLimit]", "[UseWholeSizeOnNewMeas]",
                                              "[WindowType]"}));
    EXPECT_NE(text.find("[WindowType]\t0\n[WindowLowerLimit]\t2.5\n"), std::string::npos);
}

// A fresh window writes each dialog's section as the dialogs document it (the reference files
// come from tools/make_plot_settings_fixtures.py); read into a window holding other values and
// written again, the file is the same.
TEST(PostProcSetupFile, FreshRecordsWriteTheDocumentedSections)
{
    PostProcSetupFile fresh;
    std::ostringstream os;
    ASSERT_TRUE(fresh.WriteTo(os));
    const std::string text = os.str();
    for (const char* name : {"fresh_waterfall.txt", "fresh_guidelines.txt", "fresh_parameter_plot.txt",
                             "fresh_curve_styles.txt", "fresh_limit_styles.txt", "fresh_limit_styles_extended.txt",
                             "fresh_statistics_styles.txt", "fresh_harmonics_lines.txt"}) {
        const std::string section = readAll(fs::path(TAVELO_TEST_DATA) / "plotsettings" / name);
        ASSERT_FALSE(section.empty()) << name;
        EXPECT_NE(text.find(section), std::string::npos) << name;
    }

    PostProcSetupFile other;
    std::istringstream changed(fixture());
    ASSERT_TRUE(other.ReadFrom(changed));
    std::istringstream back(text);
    ASSERT_TRUE(other.ReadFrom(back));
    std::ostringstream again;
    ASSERT_TRUE(other.WriteTo(again));
    EXPECT_EQ(again.str(), text);
}

// The window's lines of the erase, text, statistics and copy dialogs land in the records those
// dialogs edit; stored choices outside the dialogs' lists or sizes read as their defaults.
TEST(PostProcSetupFile, DialogLinesReadIntoTheirRecords)
{
    std::istringstream in(fixture());
    PostProcSetupFile file;
    ASSERT_TRUE(file.ReadFrom(in));
    const PlotViewSettings& v = file.view();
    EXPECT_EQ(v.eraseCurves.which, 1);
    EXPECT_EQ(v.eraseCurves.scope, 2);
    EXPECT_TRUE(v.eraseCurves.clearMemory);
    EXPECT_TRUE(v.textRefresh.units);
    EXPECT_TRUE(v.textRefresh.fileExtensionInNames);
    EXPECT_FALSE(v.textRefresh.folderInNames);
    EXPECT_TRUE(v.textRefresh.includeInfo);
    EXPECT_EQ(v.statisticsStyles.colours, (std::array<int, 3>{16711680, 65535, 16776960}));
    EXPECT_EQ(v.statisticsStyles.styles, (std::array<int, 3>{1, 2, 2}));
    EXPECT_EQ(v.statisticsStyles.widths, (std::array<int, 3>{2, 0, 0}));
    EXPECT_TRUE(v.statisticsStyles.showValues);
    EXPECT_FALSE(v.statisticsStyles.transparentValues);
    CopyPlotOptions copy;
    copy.useDisplayedSize = false;
    copy.width = 640;
    copy.height = 480;
    EXPECT_EQ(v.copyPlot, copy);

    struct Case {
        const char* key;
        const char* value;
    };
    for (const Case& c : {Case{"PlotErase_AllCurves", "3"}, Case{"PlotErase_ActivePlot", "-1"},
                          Case{"CopyOptions_Width", "0"}, Case{"CopyOptions_Height", "20000"}}) {
        SCOPED_TRACE(c.key);
        std::string text = fixture();
        const std::string key = std::string("[") + c.key + "]\t";
        const size_t at = text.find(key) + key.size();
        text.replace(at, text.find('\n', at) - at, c.value);
        for (bool lines : {false, true}) {
            std::istringstream is(text);
            PostProcSetupFile other;
            if (lines) {
                ASSERT_TRUE(other.ReadSections(is));
                ASSERT_EQ(other.ReadLines(is), 0);
            } else {
                ASSERT_TRUE(other.ReadFrom(is));
            }
            const CString k(c.key);
            const PlotViewSettings& o = other.view();
            EXPECT_EQ(o.eraseCurves.which, k == "PlotErase_AllCurves" ? 0 : 1);
            EXPECT_EQ(o.eraseCurves.scope, k == "PlotErase_ActivePlot" ? 0 : 2);
            // Either side out of range: the whole size goes back to 200 x 300.
            const bool badSize = k.Left(12) == "CopyOptions_";
            EXPECT_EQ(o.copyPlot.width, badSize ? 200 : 640);
            EXPECT_EQ(o.copyPlot.height, badSize ? 300 : 480);
        }
    }

    // A file written before the statistics look was kept has none of its lines: it reads, and
    // the window's look stays.
    std::string text = fixture();
    const size_t first = text.find("[Statistics_LineCol_AutoStat]");
    const size_t after = text.find("[PlotRefresh_ManualRefreshAllCurves]");
    ASSERT_NE(first, std::string::npos);
    ASSERT_LT(first, after);
    text.erase(first, after - first);
    PlotViewSettings settings;
    settings.statisticsStyles.colours[1] = 77;
    PostProcSetupFile older(&settings);
    std::istringstream is(text);
    ASSERT_TRUE(older.ReadFrom(is));
    EXPECT_EQ(settings.statisticsStyles.colours[1], 77);
    EXPECT_EQ(settings.eraseCurves.scope, 2) << "the lines after them were read";
}

// The harmonic orders and weights lines are the window's harmonics record itself: what the
// harmonics dialog left there is what the file writes, and what a file holds lands there with
// the weights held to 1-100 (a zero weight would divide the power sum by zero, a negative one
// take the root of a negative sum).
TEST(PostProcSetupFile, HarmonicOrdersAndWeightsAreTheWindowsRecord)
{
    PlotViewSettings view;
    PostProcSetupFile file(&view);
    view.harmonics.orderSelected[2] = false;
    view.harmonics.orderSelected[5] = true;
    view.harmonics.weight[5] = 7;
    view.harmonics.weight[51] = 42;
    std::ostringstream out;
    ASSERT_TRUE(file.WriteTo(out));
    const std::string text = out.str();
    std::string orders = "[SweepDistortion_Orders]\t0\t0\t0\t0\t0\t1\t";
    for (int k = 6; k < 50; ++k)
        orders += "0\t";
    EXPECT_NE(text.find(orders + "\n"), std::string::npos);
    std::string weights = "[SweepDistortion_Weights]\t100\t100\t100\t7\t";
    for (int k = 6; k < 51; ++k)
        weights += "100\t";
    weights += "42\t";
    EXPECT_NE(text.find(weights + "\n"), std::string::npos);

    // Stored weights for orders 2, 3, 4, 5 and 51: the range's ends hold what lies outside.
    struct Case {
        const char* stored;
        int order;
        int weight;
    };
    const Case cases[] = {{"0", 2, 1}, {"-5", 3, 1}, {"150", 4, 100}, {"37", 5, 37}, {"100", 51, 100}};
    std::string line = "[SweepDistortion_Weights]\t";
    for (int order = 2; order <= 51; ++order) {
        const char* v = "60";
        for (const Case& c : cases)
            if (c.order == order)
                v = c.stored;
        line += std::string(v) + "\t";
    }
    std::string stored = text;
    const size_t at = stored.find("[SweepDistortion_Weights]");
    stored.replace(at, stored.find('\n', at) - at, line);
    const size_t o = stored.find("[SweepDistortion_Orders]");
    std::string ordersLine = "[SweepDistortion_Orders]\t0\t0\t1\t1\t";
    for (int k = 4; k < 50; ++k)
        ordersLine += k == 49 ? "1\t" : "0\t";
    stored.replace(o, stored.find('\n', o) - o, ordersLine);

    PlotViewSettings other;
    PostProcSetupFile reader(&other);
    std::istringstream in(stored);
    ASSERT_TRUE(reader.ReadFrom(in));
    for (const Case& c : cases)
        EXPECT_EQ(other.harmonics.weight[c.order], c.weight) << c.stored;
    EXPECT_EQ(other.harmonics.weight[30], 60);
    EXPECT_TRUE(other.harmonics.orderSelected[2] && other.harmonics.orderSelected[3] &&
                other.harmonics.orderSelected[49]);
    EXPECT_FALSE(other.harmonics.orderSelected[5]);

    // A weight that is no number: the read fails and the record keeps its weights and orders.
    std::string broken = stored;
    const size_t w = broken.find("[SweepDistortion_Weights]\t") + std::strlen("[SweepDistortion_Weights]\t");
    broken.replace(w, 2, "x1");
    PlotViewSettings kept;
    kept.harmonics.weight[2] = 33;
    PostProcSetupFile refused(&kept);
    std::istringstream bad(broken);
    EXPECT_FALSE(refused.ReadFrom(bad));
    EXPECT_EQ(kept.harmonics.weight[2], 33);
    EXPECT_TRUE(kept.harmonics.orderSelected[2]);
    EXPECT_FALSE(kept.harmonics.orderSelected[3]);
}
