/*
 * FakeView answers the calculator's view queries from public fields (settings, time data, filter
 * design, file paths, value range) and counts the calls that matter. FakePlot keeps every added
 * curve together with the title, name and band last set by SetCurveTexts or MakeBandCurveTitle.
 * Those texts must therefore be set before AddCurve to be attached to a curve. Its series
 * numbering puts shape series first and curves after them, so GetSeriesCount, GetSeriesName and
 * GetSeriesXValues all share one index space. The progress object is a member, so a test can set
 * cancelAt before the run and read texts afterwards.
 */
#pragma once
// Stand-ins for the plot view and the active plot: the view hands out fixed time data and filter
// designs, the plot records what the computations ask of it.
#include <vector>

#include "core/CMeasurement.h"
#include "mlib/mlib.h"
#include "plot/CRealFreqMarker.h"
#include "plot/PlotSettings.h"
#include "plot/PlotTarget.h"
#include "plot/PlotViewServices.h"
#include "plot/ShortWindowResponse.h"

namespace plotfakes {

// Returns the same pointer on every call: one static byte cast to a document pointer. It only
// works where the pointer is stored and never dereferenced.
inline CTaveloDoc* FakeDocument()
{
    static char storage[1];
    return reinterpret_cast<CTaveloDoc*>(storage);
}

class FakeView : public PlotViewServices {
public:
    PlotViewSettings settings;
    // All four time-data getters return this, whatever the measurement and channel.
    mlib::M<double> timeData;      // what every time-data form returns
    // With haveData false the getters still hand out timeData but report failure.
    bool haveData = true;
    mlib::M<double> a, b, fc;      // the filter design
    bool designOk = true;
    // Counts FilterTimeData calls.
    int designs = 0;

    PlotViewSettings& Settings() override { return settings; }
    bool GetTimeData(CMeasurement*, int, mlib::M<double>& data) override
    {
        data = timeData;
        return haveData;
    }
    bool GetProcessedTimeData(CMeasurement* m, int c, mlib::M<double>& data) override { return GetTimeData(m, c, data); }
    bool GetPlotTimeData(CMeasurement* m, int c, mlib::M<double>& data) override { return GetTimeData(m, c, data); }
    bool GetWindowedTimeData(CMeasurement* m, int c, mlib::M<double>& data) override { return GetTimeData(m, c, data); }
    // The spectrum of the samples in the general time window, as the measurement gives it
    // without a reference: the positive half with its frequencies. referenceResponses counts
    // the calls that asked for the reference measurement's own response.
    bool spectrumOk = true;
    double fs = 48000;
    int referenceResponses = 0;
    int spectra = 0;
    // Builds the spectrum from timeData with ShortWindowResponse, using the FFT size and the time
    // window's shape and sample limits from settings. fs is passed as a 1x1 matrix.
    bool DivideByFreqReference(mlib::M<double>& f, mlib::M<double>& H, CMeasurement*, int, int, bool flag) override
    {
        ++spectra;
        if (flag)
            ++referenceResponses;
        // spectra and referenceResponses are counted before this check, so failed calls are
        // counted too.
        if (!spectrumOk || timeData.isempty())
            return false;
        const TimeWindowSettings& w = settings.freqDomain.timeWindow;
        return ShortWindowResponse(H, f, timeData, mlib::M<double>(), mlib::M<double>(fs), 0, settings.freqDomain.fftSize,
                                   w.WindowShape(), w.windowLowerLimitSamples, w.windowUpperLimitSamples, 0, 0, 0,
                                   false, false, w.IsHalfWindow(), false, false, 0, 1.0, false, w, w);
    }
    // Copies the stored design into the outputs even when designOk is false.
    bool FilterTimeData(mlib::M<double>& aOut, mlib::M<double>& bOut, mlib::M<double>& fcOut, double, int) override
    {
        ++designs;
        aOut = a;
        bOut = b;
        fcOut = fc;
        return designOk;
    }
    int refreshes = 0;
    void RefreshPlotsOfType(int, bool) override { ++refreshes; }

    CString micFile, tuneFile;
    // The microphone flag picks which stored path is returned; an empty path reports failure.
    bool GetCompensationFile(CString& path, int, bool microphone) override
    {
        path = microphone ? micFile : tuneFile;
        return !path.IsEmpty();
    }
    CString comment;
    bool haveComment = true;
    bool GetActivePlotChannelComment(CString& c) override
    {
        c = comment;
        return haveComment;
    }
    std::vector<HarmonicWindow> harmonicWindows;
    bool harmonicWindowsAny = false;
    int harmonicWindowCalls = 0;
    // Keeps only the last set of windows and counts the calls.
    void SetHarmonicWindows(const std::vector<HarmonicWindow>& w, bool any) override
    {
        harmonicWindows = w;
        harmonicWindowsAny = any;
        ++harmonicWindowCalls;
    }
    int harmonicDialogs = 0;
    // Always reports that the dialog was not accepted, after counting it.
    bool RunHarmonicDistortionDialog() override
    {
        ++harmonicDialogs;
        return false;
    }
    void CheckSetupModified() override {}
    CMeasurement* activeMeasurement = nullptr;
    int activeChannel = 0;
    // The channel is written even when no active measurement is set and nullptr is returned.
    CMeasurement* GetActivePlotChannel(int& channel) override
    {
        channel = activeChannel;
        return activeMeasurement;
    }
    double rangeMin = -60, rangeMax = 0;
    // Always succeeds, with the stored range (-60 to 0 unless a test changes it).
    bool GetSeriesValueRange(double& mn, double& mx) override
    {
        mn = rangeMin;
        mx = rangeMax;
        return true;
    }

    // A progress window that asks to stop at a given step.
    class FakeProgress : public PlotProgress {
    public:
        int cancelAt = -1;
        int pos = -1;
        int lower = 0, upper = 0;
        std::vector<CString> texts;
        void SetRange(int l, int u) override
        {
            lower = l;
            upper = u;
        }
        void SetPos(int p) override { pos = p; }
        void SetText(const CString& t) override { texts.push_back(t); }
        // Cancellation starts once SetPos reaches cancelAt. The default of -1 never cancels.
        bool IsCancelled() override { return cancelAt >= 0 && pos >= cancelAt; }
    };
    FakeProgress progress;
    int progressOpen = 0;
    // Hands out the same progress object every time. progressOpen goes up here and down in
    // EndProgress, so 0 after a run means every begin was ended.
    PlotProgress* BeginProgress(const CString&) override
    {
        ++progressOpen;
        return &progress;
    }
    void EndProgress() override { --progressOpen; }
};

struct Curve {
    mlib::M<double> x, y;
    CString title{}, name{};   // most fakes name no curve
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
    // Returns its argument unchanged.
    int FindSeriesWithSameBase(int seriesIndex) override { return seriesIndex; }
    void MakeBandCurveTitle(const FilterSettings&, double frequency, int b) override
    {
        bandTitles.push_back(frequency);
        title = CString::Formatted(" (%g Hz)", frequency);
        name = CString::Formatted("Band%g", frequency);
        band = b;
    }
    // Takes a copy of the current title, name and band, so changing the texts later leaves earlier
    // curves as they were.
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

    int averages = 0;
    void AverageCurve(mlib::M<double>&, CMeasurement*, int, bool) override { ++averages; }
    // The display flag and the extra int are dropped; the curve is recorded exactly as by
    // AddCurve.
    void AddCurveEx(const mlib::M<double>& x, const mlib::M<double>& y, bool, int, CMeasurement* m, int channel,
                    int curveType, int seriesIndex) override
    {
        AddCurve(x, y, m, channel, curveType, seriesIndex);
    }
    // Gives -1 when no curve has been added.
    int GetLastCurveIndex() override { return static_cast<int>(curves.size()) - 1; }
    double axisMin = 0, axisMax = 0;
    void GetBottomAxisRange(double& mn, double& mx) override
    {
        mn = axisMin;
        mx = axisMax;
    }
    struct Guideline {
        double fmin, fmax, level;
    };
    std::vector<std::pair<CString, Guideline>> guidelines;
    // Removes the first guideline with this name and then appends the new one unless removeOnly is
    // set. Added only this way, each name appears at most once; with removeOnly the call just
    // deletes.
    void AddGuidelineSeries(const CString& name, double fmin, double fmax, double level, int, int, int,
                            bool removeOnly) override
    {
        for (size_t i = 0; i < guidelines.size(); ++i)
            if (guidelines[i].first == name) {
                guidelines.erase(guidelines.begin() + static_cast<long>(i));
                break;
            }
        if (!removeOnly)
            guidelines.push_back({name, {fmin, fmax, level}});
    }
    int removedAll = 0;
    // Clears the curves but leaves the shape series in place.
    void RemoveAllSeries() override
    {
        ++removedAll;
        curves.clear();
    }
    std::vector<int> computed3D;   // curve types of the 3-D plots asked for
    bool Compute3DPlot(CMeasurement*, int, int curveType) override
    {
        computed3D.push_back(curveType);
        return true;
    }
    CRealFreqMarker marker;
    CRealFreqMarker& FrequencyMarker() override { return marker; }

    // Shape series by name.
    struct Shape {
        CString name;
        int style = 0, width = 0, color = 0;
        double x0 = 0, x1 = 0, y = 0;
    };
    std::vector<Shape> shapes;
    // Shapes take series indexes 0 to shapes.size() - 1, and curve k follows at shapes.size() + k.
    int GetSeriesCount() override { return static_cast<int>(shapes.size() + curves.size()); }
    mlib::M<double> GetSeriesXValues(int index) override
    {
        // Shape series have no x values and give an empty matrix.
        return index < static_cast<int>(shapes.size()) ? mlib::M<double>() : curves[index - shapes.size()].x;
    }
    CString GetSeriesName(int index) override
    {
        return index < static_cast<int>(shapes.size()) ? shapes[index].name : curves[index - shapes.size()].name;
    }
    // The index returned is also the shape's series index, because shapes come first.
    int AddShapeSeries(const CString& name) override
    {
        shapes.push_back({name});
        return static_cast<int>(shapes.size()) - 1;
    }
    void SetShape(int index, int style, int width, int color, double x0, double x1, double y) override
    {
        shapes[index].style = style;
        shapes[index].width = width;
        shapes[index].color = color;
        shapes[index].x0 = x0;
        shapes[index].x1 = x1;
        shapes[index].y = y;
    }
    int GetShapeColor(int index) override { return shapes[index].color; }
    void SetShapeColor(int index, int color) override { shapes[index].color = color; }
    // Only shape indexes are valid here; erasing a shape moves the later shapes and all curves
    // down by one index.
    void DeleteSeries(int index) override { shapes.erase(shapes.begin() + index); }
    // Returns the first shape with this name, or nullptr if there is none.
    const Shape* FindShape(const char* name) const
    {
        for (const Shape& s : shapes)
            if (s.name == name)
                return &s;
        return nullptr;
    }
};

}  // namespace plotfakes
