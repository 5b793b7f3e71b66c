// The post-processing setup sections of the waterfall, guidelines, parameter plot and advanced
// layout settings: what a fresh window writes, that a file read back writes the same bytes, and
// that a damaged section changes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "FileBytes.h"
#include "view/AdvancedLayoutSection.h"
#include "view/PlotTypesSetupSection.h"
#include "view/PostProcSetupFile.h"

namespace {

// Counts occurrences by restarting the search one character past each hit, so overlapping matches
// count: count("aaa", "aa") is 2.
int count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// Members initialize in declaration order, so v is built first, with currentType 4, and the
// references and the section then bind to it; a copied Layout would keep references into the
// source's v, so each test builds its own.
struct Layout {
    PlotViewSettings v = [] {
        PlotViewSettings s;
        s.layout.currentType = 4;
        return s;
    }();
    std::array<CPlotInfo, CPlotInfo::kPlotTypes>& records = v.layout.records;
    AdvancedLayoutSettings& layout = v.layout;
    TextRefreshSettings& texts = v.textRefresh;
    bool& scope = v.freqDomain.scope.transferFunctionsInScope;
    int& selected = v.layout.currentType;
    AdvancedLayoutSection section{v};

    // EXPECT_TRUE records a failed write but does not stop the test; the text written so far is
    // still returned for the comparisons.
    std::string Write() const
    {
        std::ostringstream os;
        EXPECT_TRUE(section.Write(os));
        return os.str();
    }
};

// Only the first occurrence is replaced; when the line is absent the failure names it and the text
// comes back unchanged, so that case would then read an undamaged section.
std::string Replace(std::string text, const std::string& line, const std::string& by)
{
    const size_t at = text.find(line);
    EXPECT_NE(at, std::string::npos) << line;
    return at == std::string::npos ? text : text.replace(at, line.size(), by);
}

}  // namespace

TEST(LayoutSections, FreshRecordsWriteTheDialogsDefaults)
{
    PlotViewSettings v;
    std::ostringstream wf, gl, pp;
    PostProcSetupFile::WaterfallTable(v.waterfall).Write(wf);
    PostProcSetupFile::GuidelinesTable(v.guidelines).Write(gl);
    PostProcSetupFile::ParameterPlotTable(v.parameterPlot).Write(pp);
    EXPECT_NE(wf.str().find("[Waterfall_nFloorType]\t-1\n"), std::string::npos);
    EXPECT_NE(wf.str().find("[Waterfall_bShiftMagn]\t-1\n"), std::string::npos);
    // Counts every occurrence of the Waterfall_ prefix, so a repeated or dropped key changes the
    // total of twenty.
    EXPECT_EQ(count(wf.str(), "[Waterfall_"), 20);
    // 72 + 256 × 72 + 65536 × 255
    EXPECT_NE(gl.str().find("[GuideLinesOpt_ColAvg]\t16730184\n"), std::string::npos);
    EXPECT_NE(gl.str().find("[GuideLinesOpt_LineStyle0]\t-1\n"), std::string::npos);
    EXPECT_EQ(count(gl.str(), "[GuideLinesOpt_"), 36);
    // The parameter plot section is compared whole, so its four keys must appear in exactly this
    // order with these values.
    EXPECT_EQ(pp.str(), "[LevelsPlotType_nType]\t3\n[LevelsPlotType_bUseTimeDataProcessing]\t0\n"
                        "[LevelsPlotType_strOctStart]\t31.5\n[LevelsPlotType_strOctEnd]\t5000\n");

    Layout fresh;
    const std::string text = fresh.Write();
    // rfind starting at 0 can only match at position 0, so this asserts that the section opens
    // with the record count of 11.
    EXPECT_EQ(text.rfind("[PlotOpt_PlotTypesNo]\t11\n", 0), 0u);
    // 66 PlotInfo_ keys across the 11 records that the count line announces.
    EXPECT_EQ(count(text, "[PlotInfo_"), 66);
    // Searching for two lines at once also checks that they are written next to each other in this
    // order, as does the pair searched for below.
    EXPECT_NE(text.find("[PlotOpt_PlotSeparation]\t5\n[PlotOpt_IncPlotSpeedLimit]\t70000\n"), std::string::npos);
    EXPECT_NE(text.find("[PlotOpt_LimitEnd]\t10000\n"), std::string::npos);
    EXPECT_NE(text.find("[PlotOpt_SaveOnExport_NOTUSED]\t1\n[PlotOpt_SaveTeeOnSavePlotSetup]\t0\n"), std::string::npos);
    // 4 is the currentType that Layout sets, written back as the selected plot type.
    EXPECT_NE(text.find("[PlotOpt_SelectedPlotType]\t4\n"), std::string::npos);
}

TEST(LayoutSections, WhatIsReadWritesTheSameBytes)
{
    Layout changed;
    // Each change moves a different part away from its fresh value: a record's file and series,
    // layout fields, the refresh texts, and the scope flag, which lives outside v.layout.
    changed.records[7].SetSelectedFile("Spectrogram");
    changed.records[4].m_nSelectedSeries = 2;
    changed.layout.plotEachStep = 17;
    changed.layout.rangeStart = 12;
    changed.layout.plotRange = true;
    changed.layout.saveChartFile = true;
    changed.texts.comment = false;
    changed.texts.measurementTitle = true;
    changed.scope = true;
    const std::string text = changed.Write();

    Layout other;
    std::istringstream in(text);
    ASSERT_TRUE(other.section.Read(in));
    other.selected = changed.selected;
    // Equal bytes mean the read reproduced everything the write puts out; the checks below look at
    // values in three separate parts of PlotViewSettings.
    EXPECT_EQ(other.Write(), text);
    EXPECT_EQ(other.records[7].GetSelectedFile(), "Spectrogram");
    EXPECT_TRUE(other.scope);
    EXPECT_FALSE(other.texts.comment);

    PlotViewSettings a;
    a.waterfall.mode = 1;
    a.waterfall.cyclesCSD = 25;
    a.waterfall.fftSize = "4096";
    a.waterfall.floor = -72.25;
    a.guidelines.color[3] = 255;
    a.guidelines.lineWidth[6] = 9;
    a.parameterPlot.octEnd = "12500";
    // make is a pointer to the table-building function, and the loop runs once: it checks both
    // that the record compares equal and that a second write is byte-identical.
    for (auto make : {&PostProcSetupFile::WaterfallTable}) {
        std::ostringstream first;
        make(a.waterfall).Write(first);
        PlotViewSettings b;
        std::istringstream back(first.str());
        ASSERT_TRUE(make(b.waterfall).Read(back));
        EXPECT_TRUE(b.waterfall == a.waterfall);
        std::ostringstream second;
        make(b.waterfall).Write(second);
        EXPECT_EQ(second.str(), first.str());
    }
    // The guidelines get the same round trip written out by hand: write, read into a fresh b,
    // write again, then compare the bytes and the records.
    std::ostringstream g1, g2;
    PostProcSetupFile::GuidelinesTable(a.guidelines).Write(g1);
    PlotViewSettings b;
    std::istringstream gin(g1.str());
    ASSERT_TRUE(PostProcSetupFile::GuidelinesTable(b.guidelines).Read(gin));
    PostProcSetupFile::GuidelinesTable(b.guidelines).Write(g2);
    EXPECT_EQ(g2.str(), g1.str());
    EXPECT_TRUE(b.guidelines == a.guidelines);
}

TEST(LayoutSections, ADamagedSectionChangesNothing)
{
    Layout source;
    const std::string good = source.Write();
    struct Case {
        const char* what;
        std::string text;
    };
    // Each case damages one thing in a good section: a count above the 11 types, a negative count,
    // a non-numeric value, a record type of 11 outside 0..10, and a text cut before its last line.
    const Case cases[] = {
        {"twelve records", Replace(good, "[PlotOpt_PlotTypesNo]\t11\n", "[PlotOpt_PlotTypesNo]\t12\n")},
        {"a negative count", Replace(good, "[PlotOpt_PlotTypesNo]\t11\n", "[PlotOpt_PlotTypesNo]\t-1\n")},
        {"a word for a number", Replace(good, "[PlotOpt_AddName]\t0\n", "[PlotOpt_AddName]\tfive\n")},
        {"a record of no type", Replace(good, "[PlotInfo_Type]\t3\n", "[PlotInfo_Type]\t11\n")},
        {"a missing last line", good.substr(0, good.find("[PlotOpt_SelectedPlotType]"))},
    };
    // target starts with non-fresh values in a record, the layout and the refresh texts, so any
    // part of a failed read that had been applied would show.
    for (const Case& c : cases) {
        Layout target;
        target.records[2].SetSelectedFile("Mine");
        target.layout.plotEachStep = 99;
        target.texts.comment = false;
        std::istringstream in(c.text);
        EXPECT_FALSE(target.section.Read(in)) << c.what;
        // The read is all or nothing: after a failure none of the three parts has changed.
        EXPECT_EQ(target.records[2].GetSelectedFile(), "Mine") << c.what;
        EXPECT_EQ(target.layout.plotEachStep, 99) << c.what;
        EXPECT_FALSE(target.texts.comment) << c.what;
    }

    // A word where the waterfall's floor stands: the record keeps its values.
    PlotViewSettings v;
    std::ostringstream os;
    PostProcSetupFile::WaterfallTable(v.waterfall).Write(os);
    PlotViewSettings w;
    w.waterfall.mode = 1;
    // Replace depends on the fresh floor being written exactly as "-60"; otherwise its own
    // expectation fails and the undamaged text is read.
    std::istringstream in(Replace(os.str(), "[Waterfall_dFloor]\t-60\n", "[Waterfall_dFloor]\tlow\n"));
    EXPECT_FALSE(PostProcSetupFile::WaterfallTable(w.waterfall).Read(in));
    // The mode set before the failed read is still there.
    EXPECT_EQ(w.waterfall.mode, 1);
}

TEST(LayoutSections, FewerRecordsKeepEveryTypeAndGoToTheirOwnType)
{
    // Five records, stored in a different order: each lands on its own type, the other six are
    // the templates again.
    std::ostringstream os;
    // Five records instead of 11: a count below the number of types is accepted, unlike the twelve
    // of the damaged cases.
    os << "[PlotOpt_PlotTypesNo]\t5\n";
    for (int type : {7, 0, 4, 10, 2}) {
        // Each stored record starts as a copy of its type's template, so only its file name and
        // series differ from what an absent type receives.
        CPlotInfo info = *CPlotInfo::Template(type);
        info.SetSelectedFile(CString("file") + CString(std::to_string(type).c_str()));
        // Series 9 is given only to type 4, to exercise the limit checked at the end.
        info.m_nSelectedSeries = type == 4 ? 9 : 1;
        info.Write(os);
    }
    Layout source;
    const std::string good = source.Write();
    // The tail of a fresh section, from PlotOpt_AddComment on, completes the stream after the five
    // records.
    os << good.substr(good.find("[PlotOpt_AddComment]"));

    Layout target;
    // Type 1 is not stored, so its "stale" file must be replaced by the template's.
    target.records[1].SetSelectedFile("stale");
    // The emphasis and statistics come in their own lines later: these keep the window's.
    target.records[4].m_nStatisticsUse = 1;
    target.records[1].m_nEmphasizeSelectedCurve = 1;
    std::istringstream in(os.str());
    ASSERT_TRUE(target.section.Read(in));
    EXPECT_TRUE(target.layout.IsStatisticsAutoUpdate(4));
    EXPECT_TRUE(target.layout.IsEmphasiseActive(1));
    // Every type 0..10 must land at its own index with its own plot type; stored types carry
    // "fileN" and the rest carry the template's file.
    for (int type = 0; type < CPlotInfo::kPlotTypes; ++type) {
        const CPlotInfo& r = target.records[static_cast<size_t>(type)];
        EXPECT_EQ(r.GetPlotType(), type);
        const bool stored = type == 7 || type == 0 || type == 4 || type == 10 || type == 2;
        EXPECT_EQ(r.GetSelectedFile(), stored ? CString("file") + CString(std::to_string(type).c_str())
                                              : CPlotInfo::Template(type)->GetSelectedFile())
            << type;
    }
    // A stored curve type outside the seven rows reads the last row.
    EXPECT_EQ(target.records[4].GetSelectedSeries(), 6);
    // The layout getter sees the same limited value 6 as the record.
    EXPECT_EQ(target.layout.GetCurveType(4), 6);
    EXPECT_EQ(CPlotInfo::CurveTypeCode(-1), 6);
    EXPECT_EQ(CPlotInfo::CurveTypeCode(1), 100);
}

// The whole "PlotOpt_" section of a fresh window, against the one built from the dialog's
// documented defaults (tools/make_plot_settings_fixtures.py); the measurement name of the
// footer travels in "PlotOpt_AddName".
TEST(LayoutSections, FreshSectionIsTheDocumentedOneAndKeepsTheFooterName)
{
    Layout fresh;
    // The fixture holds selected type 0, while Layout starts at 4.
    fresh.selected = 0;
    EXPECT_EQ(fresh.Write(),
              readAll(std::filesystem::path(TAVELO_TEST_DATA) / "plotsettings" / "fresh_advanced_layout.txt"));

    Layout named;
    named.texts.measurementName = true;
    // Only measurementName is set, so the read must carry it through PlotOpt_AddName and leave
    // measurementTitle off.
    const std::string text = named.Write();
    EXPECT_NE(text.find("[PlotOpt_AddName]\t1\n"), std::string::npos);
    Layout other;
    std::istringstream in(text);
    ASSERT_TRUE(other.section.Read(in));
    EXPECT_TRUE(other.texts.measurementName);
    EXPECT_FALSE(other.texts.measurementTitle);
}

namespace {

// A plot type's emphasis and statistics set directly in its record.
void setExtended(CPlotInfo& r, int emphasise, int width, int use, int type)
{
    r.m_nEmphasizeSelectedCurve = emphasise;
    r.m_nSelectedCurveWidth = width;
    r.m_nStatisticsUse = use;
    r.m_nStatisticsType = type;
}

std::string extendedLines(const AdvancedLayoutSettings& layout)
{
    std::ostringstream os;
    // The section is built over a copy, so the const layout passed in is never handed to it.
    AdvancedLayoutSettings copy = layout;
    EXPECT_TRUE(PlotTypesSetupSection(copy).Write(os));
    return os.str();
}

}  // namespace

// The emphasis and statistics lines of the eleven types: the fresh ones as documented
// (tools/make_plot_settings_fixtures.py), changed ones read into other values write the same
// bytes and reach the getters the plots use.
TEST(PlotTypesSetupLines, FreshAreTheDocumentedOnesAndChangedOnesRoundTrip)
{
    const AdvancedLayoutSettings fresh;
    EXPECT_EQ(extendedLines(fresh),
              readAll(std::filesystem::path(TAVELO_TEST_DATA) / "plotsettings" / "fresh_plot_types_ex.txt"));

    AdvancedLayoutSettings changed;
    // Records 4, 0 and 10 differ from fresh; record 0's statistics use of 2 tests that any
    // non-zero value reads as on.
    setExtended(changed.records[4], 1, 9, 1, 3);
    setExtended(changed.records[0], 0, 0, 2, 1);
    changed.records[10].m_nEmphasizeSelectedCurve = 1;
    const std::string text = extendedLines(changed);

    AdvancedLayoutSettings other;
    // other's record 6 is set away from fresh, so the read must overwrite it with the fresh values
    // carried in text.
    setExtended(other.records[6], 1, 1, 1, 1);
    std::istringstream in(text);
    ASSERT_TRUE(PlotTypesSetupSection(other).Read(in));
    EXPECT_EQ(extendedLines(other), text);
    // Equal records together with equal bytes show that the block carries all four fields of each
    // record.
    EXPECT_TRUE(other.records == changed.records);
    EXPECT_TRUE(other.IsEmphasiseActive(4));
    EXPECT_EQ(other.GetEmphasiseWidth(4), 9);
    EXPECT_EQ(other.GetStatisticsType(4), 3);
    EXPECT_TRUE(other.IsStatisticsAutoUpdate(0));   // any value but 0 is on
    EXPECT_FALSE(other.IsEmphasiseActive(6));
    // Outside the types there is no record: nothing on, the defaults.
    EXPECT_FALSE(other.IsStatisticsAutoUpdate(11));
    EXPECT_EQ(other.GetEmphasiseWidth(-1), 3);
}

// A damaged block changes no record and fails the stream; a file written before these lines
// existed reads nothing and leaves the next line to its reader.
TEST(PlotTypesSetupLines, ADamagedBlockChangesNothingAndAnOlderFileKeepsTheRecords)
{
    AdvancedLayoutSettings source;
    setExtended(source.records[3], 1, 4, 1, 2);
    const std::string good = extendedLines(source);
    struct Case {
        const char* what;
        std::string text;
    };
    // Unlike the main section, this block accepts no count but 11, so five records fails too; the
    // other cases put words where numbers stand or cut the text before the last record's
    // Statistics_Use line.
    const Case cases[] = {
        {"twelve records", Replace(good, "[PlotOpt_PlotTypesNo_Ex]\t11\n", "[PlotOpt_PlotTypesNo_Ex]\t12\n")},
        {"five records", Replace(good, "[PlotOpt_PlotTypesNo_Ex]\t11\n", "[PlotOpt_PlotTypesNo_Ex]\t5\n")},
        {"a word for the count", Replace(good, "[PlotOpt_PlotTypesNo_Ex]\t11\n", "[PlotOpt_PlotTypesNo_Ex]\televen\n")},
        {"a word for a width", Replace(good, "[PlotInfoEx_SelectedCurveWidth]\t4\n", "[PlotInfoEx_SelectedCurveWidth]\twide\n")},
        {"the last record cut short", good.substr(0, good.rfind("[Statistics_Use]"))},
    };
    for (const Case& c : cases) {
        AdvancedLayoutSettings target;
        // target's record 3 differs from the source's, so any field applied from the damaged text
        // would break the equality below.
        setExtended(target.records[3], 0, 7, 0, 1);
        const AdvancedLayoutSettings before = target;
        std::istringstream in(c.text);
        EXPECT_FALSE(PlotTypesSetupSection(target).Read(in)) << c.what;
        // A failed read also leaves the stream's failbit set for the caller.
        EXPECT_TRUE(in.fail()) << c.what;
        EXPECT_TRUE(target == before) << c.what;
    }

    AdvancedLayoutSettings kept;
    setExtended(kept.records[4], 1, 2, 1, 1);
    const AdvancedLayoutSettings before = kept;
    // A file from before these lines starts with some other key: Read succeeds, applies nothing
    // and must leave that line unread.
    std::istringstream older("[StatWeights]\t0\n");
    ASSERT_TRUE(PlotTypesSetupSection(kept).Read(older));
    EXPECT_TRUE(kept == before);
    std::string next;
    // getline returns the untouched line without its newline.
    ASSERT_TRUE(std::getline(older, next));
    EXPECT_EQ(next, "[StatWeights]\t0");
}

// Widths outside the list "1".."10" and statistics types outside the four read as the defaults
// (width "4", the mean); the values inside the lists stay.
TEST(PlotTypesSetupLines, ValuesOutsideTheirListsTakeTheDefaults)
{
    struct Case {
        int width, type;
        int readWidth, readType;
    };
    // Width and type are stored as positions in their lists: width 9 is "10" and stays; widths 10,
    // 12 and -1 lie outside 0..9 and read as 3, the position of "4"; types 4, 7 and -2 lie outside
    // 0..3 and read as 0, the mean; the all-zero case keeps both first entries.
    const Case cases[] = {{12, 7, 3, 0}, {-1, -2, 3, 0}, {10, 4, 3, 0}, {0, 0, 0, 0}, {9, 3, 9, 3}};
    for (const Case& c : cases) {
        AdvancedLayoutSettings source;
        setExtended(source.records[5], 1, c.width, 1, c.type);
        const std::string text = extendedLines(source);
        AdvancedLayoutSettings target;
        std::istringstream in(text);
        ASSERT_TRUE(PlotTypesSetupSection(target).Read(in)) << c.width;
        EXPECT_EQ(target.GetEmphasiseWidth(5), c.readWidth) << c.width;
        EXPECT_EQ(target.GetStatisticsType(5), c.readType) << c.type;
        // Emphasis stays on whatever the width reads as.
        EXPECT_TRUE(target.IsEmphasiseActive(5));
    }
}
