// Plot information: templates, chart file names and the setup lines.
#include <gtest/gtest.h>

#include <sstream>

#include "plot/CPlotInfo.h"
#include "plot/PlotSettings.h"

namespace {

TEST(CPlotInfo, TemplatesAndChartFileNames)
{
    // InitPlotTypeTable fills the template table, so it is called before any Template lookup.
    InitPlotTypeTable();
    EXPECT_EQ(CPlotInfo::GetPlotType(nullptr), 0);
    // Index 10 is the last template; 11 and -1 return null.
    ASSERT_TRUE(CPlotInfo::Template(10));
    EXPECT_EQ(CPlotInfo::Template(11), nullptr);
    EXPECT_EQ(CPlotInfo::Template(-1), nullptr);
    const CPlotInfo& fr = *CPlotInfo::Template(4);
    EXPECT_EQ(fr.GetName(), "Frequency Response - Spectrum");
    // The chart file is Chart\<name>\<selected file>.tee, so with no file selected the file part
    // is empty.
    EXPECT_EQ(fr.GetChartFileName(), "Chart\\Frequency Response - Spectrum\\.tee");
    CPlotInfo copy = fr;
    copy.SetSelectedFile("Dark");
    EXPECT_EQ(copy.GetChartFileName(), "Chart\\Frequency Response - Spectrum\\Dark.tee");
    // -1 is stored as given, but GetSelectedSeries reports 6 for it, the same last series that an
    // unset curve-type row draws with.
    copy.SetSelectedSeries(-1);
    EXPECT_EQ(copy.GetSelectedSeries(), 6);
    EXPECT_EQ(CPlotInfo::Template(0)->GetName(), "Time Data (Impulse Response)");
    EXPECT_EQ(CPlotInfo::Template(7)->GetName(), "Waterfall");
}

TEST(CPlotInfo, WritesItsLinesAndReadsThemBack)
{
    CPlotInfo info = *CPlotInfo::Template(4);
    info.SetSelectedFile("Standard");
    info.SetSelectedSeries(-1);
    std::ostringstream os;
    ASSERT_TRUE(info.Write(os));
    // Write gives one tab-separated key line per field, and the series is written as stored, -1,
    // not as 6.
    EXPECT_EQ(os.str(),
              "[PlotInfo_Type]\t4\n"
              "[PlotInfo_SelectedFile]\tStandard\n"
              "[PlotInfo_Name]\tFrequency Response - Spectrum\n"
              "[PlotInfo_SetupsName]\tFrequency Response - Spectrum\n"
              "[PlotInfo_AxesNo]\t1\n"
              "[PlotInfo_SelectedSeries]\t-1\n");
    // Read starts from a different template, so every field checked below must come from the
    // stream.
    CPlotInfo back = *CPlotInfo::Template(0);
    std::istringstream is(os.str());
    ASSERT_TRUE(back.Read(is));
    EXPECT_EQ(back.GetPlotType(), 4);
    EXPECT_EQ(back.GetSelectedFile(), "Standard");
    EXPECT_EQ(back.GetName(), "Frequency Response - Spectrum");
    EXPECT_EQ(back.m_nSelectedSeries, -1);
    // An empty selected file reads back empty, the next line untouched.
    CPlotInfo empty = *CPlotInfo::Template(2);
    std::ostringstream os2;
    empty.Write(os2);
    std::istringstream is2(os2.str());
    CPlotInfo back2;
    ASSERT_TRUE(back2.Read(is2));
    EXPECT_EQ(back2.GetSelectedFile(), "");
    EXPECT_EQ(back2.GetName(), "Energy-time Curve");
}

TEST(CPlotInfo, TypesOutsideTheTemplatesAreRefused)
{
    // An index past the templates, a negative index and text all make Read fail and leave the plot
    // type unchanged.
    for (const char* type : {"11", "-1", "x"}) {
        std::istringstream is(std::string("[PlotInfo_Type]\t") + type + "\n[PlotInfo_SelectedFile]\ta\n");
        CPlotInfo info = *CPlotInfo::Template(3);
        EXPECT_FALSE(info.Read(is)) << type;
        EXPECT_EQ(info.GetPlotType(), 3) << type;
    }
}

TEST(CPlotInfo, ExtendedOptionsRoundTripAndStopAtTheCut)
{
    CPlotInfo info;
    info.m_nEmphasizeSelectedCurve = 1;
    info.m_nSelectedCurveWidth = 5;
    info.m_nStatisticsUse = 1;
    info.m_nStatisticsType = 2;
    std::ostringstream os;
    ASSERT_TRUE(WritePlotInfoEx(info, os));
    // A count line comes first, then one keyed line for each value.
    EXPECT_EQ(os.str(),
              "[PlotInfoEx_PropertyCount]\t4\n[PlotInfoEx_EmphasizeSelectedCurve]\t1\n"
              "[PlotInfoEx_SelectedCurveWidth]\t5\n[Statistics_Use]\t1\n[Statistics_Type]\t2\n");
    CPlotInfo back;
    std::istringstream full(os.str());
    ASSERT_TRUE(ReadPlotInfoEx(back, full));
    EXPECT_EQ(back.m_nStatisticsType, 2);
    // Cut before the fourth value: false, the first three kept.
    const std::string text = os.str();
    std::istringstream cut(text.substr(0, text.find("[Statistics_Type]")));
    CPlotInfo partial;
    // The stream ends before the fourth value, so Read returns false and the fourth field keeps
    // its default of 0.
    EXPECT_FALSE(ReadPlotInfoEx(partial, cut));
    EXPECT_EQ(partial.m_nEmphasizeSelectedCurve, 1);
    EXPECT_EQ(partial.m_nSelectedCurveWidth, 5);
    EXPECT_EQ(partial.m_nStatisticsUse, 1);
    EXPECT_EQ(partial.m_nStatisticsType, 0);
    // A smaller count: the later values come without keys.
    std::istringstream older("[PlotInfoEx_PropertyCount]\t2\n[A]\t1\n[B]\t4\n7\n8\n");
    CPlotInfo o;
    ASSERT_TRUE(ReadPlotInfoEx(o, older));
    EXPECT_EQ(o.m_nSelectedCurveWidth, 4);
    EXPECT_EQ(o.m_nStatisticsUse, 7);
    EXPECT_EQ(o.m_nStatisticsType, 8);
}

}  // namespace

// The curve-type rows a record stores and the chart series each draws with: "Line ", "Bar, zero
// as origin", "Bar", "Area", "Point", "Very Thin Bar", "Fast Line"; the unset row (-1) and rows
// outside the list draw as the last.
TEST(CPlotInfo, CurveTypeRowsGiveTheirChartSeries)
{
    const std::pair<int, int> rows[] = {{0, 0}, {1, 100}, {2, 1}, {3, 3}, {4, 4}, {5, 14}, {6, 6}, {-1, 6}, {7, 6}, {-5, 6}};
    for (const auto& [row, code] : rows)
        EXPECT_EQ(CPlotInfo::CurveTypeCode(row), code) << row;
    AdvancedLayoutSettings layout;
    // GetCurveType passes record 4's selected series through CurveTypeCode: a fresh record gives
    // 0, series 2 gives 1 and -1 gives 6, and record 11, outside the records, gives 6.
    EXPECT_EQ(layout.GetCurveType(4), 0);
    layout.records[4].SetSelectedSeries(2);
    EXPECT_EQ(layout.GetCurveType(4), 1);
    layout.records[4].SetSelectedSeries(-1);
    EXPECT_EQ(layout.GetCurveType(4), 6);
    EXPECT_EQ(layout.GetCurveType(11), 6);
}
