#pragma once
// Stand-ins for the plot view and the active plot: the view hands out fixed time data and filter
// designs, the plot records what the computations ask of it.
#include <vector>

#include "core/CMeasurement.h"
#include "mlib/mlib.h"
#include "plot/PlotSettings.h"
#include "plot/PlotTarget.h"
#include "plot/PlotViewServices.h"

namespace plotfakes {

inline CTaveloDoc* FakeDocument()
{
    static char storage[1];
    return reinterpret_cast<CTaveloDoc*>(storage);
}

class FakeView : public PlotViewServices {
public:
    PlotViewSettings settings;
    mlib::M<double> timeData;      // what every time-data form returns
    bool haveData = true;
    mlib::M<double> a, b, fc;      // the filter design
    bool designOk = true;
    int designs = 0;

    PlotViewSettings& Settings() override { return settings; }
    bool GetTimeData(CMeasurement*, int, mlib::M<double>& data) override
    {
        data = timeData;
        return haveData;
    }
    bool GetProcessedTimeData(CMeasurement* m, int c, mlib::M<double>& data) override { return GetTimeData(m, c, data); }
    bool GetPlotTimeData(CMeasurement* m, int c, mlib::M<double>& data) override { return GetTimeData(m, c, data); }
    bool DivideByFreqReference(mlib::M<double>&, mlib::M<double>&, CMeasurement*, int, int, bool) override
    {
        return false;
    }
    bool FilterTimeData(mlib::M<double>& aOut, mlib::M<double>& bOut, mlib::M<double>& fcOut, double, int) override
    {
        ++designs;
        aOut = a;
        bOut = b;
        fcOut = fc;
        return designOk;
    }
    void RefreshPlotsOfType(int, bool) override {}
};

struct Curve {
    mlib::M<double> x, y;
    CString title, name;
    int band = -1;
    int seriesIndex = -2;
    int curveType = -1;
};

class FakePlot : public PlotTarget {
public:
    std::vector<Curve> curves;
    CString title, name;
    int band = -1;
    std::vector<double> bandTitles;   // frequencies of MakeBandCurveTitle
    std::vector<std::pair<mlib::M<double>, mlib::M<double>>> limitTests;
    bool logarithmic = false;
    int samplingRateChecks = 0;
    int windowLinesBound = 0, windowLinesRemoved = 0;

    void SetCurveTexts(const CString& t, const CString& n, int b) override
    {
        title = t;
        name = n;
        band = b;
    }
    int FindSeriesWithSameBase(int seriesIndex) override { return seriesIndex; }
    void MakeBandCurveTitle(const FilterSettings&, double frequency, int b) override
    {
        bandTitles.push_back(frequency);
        title = CString::Formatted(" (%g Hz)", frequency);
        name = CString::Formatted("Band%g", frequency);
        band = b;
    }
    void AddCurve(const mlib::M<double>& x, const mlib::M<double>& y, CMeasurement*, int, int curveType,
                  int seriesIndex) override
    {
        curves.push_back({x, y, title, name, band, seriesIndex, curveType});
    }
    int RunLimitTest(const mlib::M<double>& x, const mlib::M<double>& y, bool) override
    {
        limitTests.emplace_back(x, y);
        return 1;
    }
    bool IsBottomAxisLogarithmic() override { return logarithmic; }
    void CheckSamplingRates() override { ++samplingRateChecks; }
    void SetTimeWindowDialogs(const TimeDataSettings&, const TimeWindowSettings&) override { ++windowLinesBound; }
    void RemoveTimeWindowLines() override { ++windowLinesRemoved; }
};

}  // namespace plotfakes
