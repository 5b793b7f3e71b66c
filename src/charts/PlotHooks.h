#pragma once
// What a plot needs of its view, the main frame, the document and the plot settings, as plain
// records and calls. The plot view implements it; tests fake it.
#include <vector>

#include "core/CChannelRef.h"
#include "core/CDataExportOptions.h"
#include "platform/CString.h"
#include "plot/PlotSettings.h"

class CMeasurement;
class CPlotCollection;
class PlotViewServices;
class CPlotInfo;
class CPlotTypeDlg;

// One entry of the curve style table: colour (0x00BBGGRR), width, pen style.
struct CurveStyle {
    int color = 0;
    int width = 1;
    int style = 0;
    bool operator==(const CurveStyle&) const = default;
};

// The Advanced Layout values the plots read: the window's own record.
using AdvancedLayoutValues = AdvancedLayoutSettings;

// What a frequency plot's curve titles say of the window's reference measurement: whether one is
// available and its title. The operation, averaging and the rest are the window's own
// frequency-domain settings (FreqDomain()).
struct FreqDomainValues {
    bool referenceSet = false;
    CString referenceTitle;   // the reference channel's title, or the reference file
};

// What decides whether a plot gets band labels on its frequency axis: the frequency-response
// type ("FreqResponse_Type") and whether the response comes in bands (band sums, or smoothing
// wide enough to count as bands), the room-acoustics bandwidth (0 octave, 1 low-mid-high,
// 2 broadband, 3 third octave) and whether the room-acoustics plot shows one value for all bands.
struct BandLabelFacts {
    int freqResponseType = 0;
    bool bandAveraged = false;
    int roomAcousticsBands = 0;
    bool singleValue = false;
};

// The text refresh options: the window's own record.
using RefreshTextValues = TextRefreshSettings;

// The parameter plot values the cursor code reads and writes: the window's own record.
using ParameterPlotValues = ParameterPlotSettings;

// The time-data filter values a band curve's title is made from.
struct BandFilterValues {
    int type = 0;              // "Filter_Type": 0 BP, 1 BS, 2 LP, 3 HP, 4 octave bands, 5 LP+HP
    CString octave;            // "Filter_Octave"
    CString centerFreq;        // "Filter_BP_BS_CenterFreq"
    CString centerFreqEnd;     // "Filter_BP_BS_CenterFreqEnd"
    int multipleBands = 0;     // "Filter_MultipleBands"
};

class PlotHooks {
public:
    virtual ~PlotHooks() = default;

    // ---- view ----------------------------------------------------------------------------------
    virtual CChannelRef ActivePlotChannel() = 0;
    // The plot computations' view of the window (settings, data, progress); none without a view.
    virtual PlotViewServices* PlotServices() { return nullptr; }
    virtual CChannelRef PlotChannel(int plot) = 0;
    virtual CPlotCollection* Collection() = 0;
    // The window's plot-type settings (null when the view has none).
    virtual CPlotTypeDlg* PlotTypeDialog() { return nullptr; }
    virtual void SetActivePlot(int plot) = 0;
    virtual bool IsReplotting() { return false; }
    virtual bool IsSoloCurveMode() { return false; }
    virtual bool IsOverlayOff() { return false; }
    virtual int MarksLabelOption() { return 0; }
    virtual void SetLogAxisMinorTicks(int /*plot*/) {}
    virtual void ApplyCurveStyles(int /*plot*/) {}
    // Around chart file loads and saves: the view's per-plot axis state.
    virtual void SaveAxisState(int /*plot*/) {}
    virtual void RestoreAxisState(int /*plot*/) {}
    virtual void SetLayoutChanged() {}
    virtual void PlotActiveChannel() {}
    virtual void ReplotCurves(const std::vector<CChannelRef>& /*curves*/) {}
    // Armed until the first missing chart file was reported.
    virtual bool TakeMissingChartFileWarning() { return false; }
    virtual void RunAdvancedLayoutDialog() {}
    virtual CString TemporarySetupName() { return "temp_1"; }
    virtual bool IsSavingChartFilesAutomatically() { return false; }
    virtual void SetMainFrameReplotFlag(bool /*on*/) {}

    // ---- settings ------------------------------------------------------------------------------
    virtual CurveStyle GetCurveStyle(int entry) = 0;   // 0..19
    virtual CurveStyle GetSlotStyle(int slot) = 0;
    virtual void NextSlotStyle(int /*slot*/) {}
    virtual void SetSlotCounter(int /*slot*/, int /*n*/) {}
    virtual const AdvancedLayoutValues& AdvancedLayout() = 0;
    virtual const CPlotInfo* AdvancedLayoutPlotInfo(int type) = 0;
    // The window's frequency-domain settings (operation, averaging, windows): one record that the
    // settings dialogs edit and the computations and the setup file read.
    virtual FreqDomainSettings& FreqDomain() = 0;
    virtual FreqDomainValues FreqReference() = 0;
    virtual const RefreshTextValues& RefreshText() = 0;
    virtual ParameterPlotValues& ParameterPlot() = 0;
    virtual void GuidelineMarks(bool* shown, int* option)
    {
        *shown = false;
        *option = 0;
    }

    // The limit test's options and curve look (the window's own records).
    virtual const TestOptions& LimitTestOptions()
    {
        static const TestOptions defaults;
        return defaults;
    }
    virtual const TestCurveStyles& LimitTestStyles()
    {
        static const TestCurveStyles defaults;
        return defaults;
    }

    // The statistics: the look of their series, the Advanced Layout kind of a plot type, the
    // weights by the curve's place among the plot's own curves (true when weighting is on), and
    // whether the result joins the plot as a new curve.
    virtual const StatisticsStyles& StatisticsStyle()
    {
        static const StatisticsStyles defaults;
        return defaults;
    }
    virtual int StatisticsType(int /*plotType*/) { return 0; }
    virtual BandLabelFacts BandLabels() { return BandLabelFacts(); }
    virtual bool StatisticsWeights(std::vector<double>& /*weights*/) { return false; }
    virtual bool AddStatisticsAsCurve() { return false; }

    // ---- main frame, document, run -------------------------------------------------------------
    virtual int CurrentSnapshotNumber() { return -1; }
    virtual CString SnapshotCaption(int /*number*/) { return CString(); }
    virtual void SetStatusText(int /*pane*/, const CString& /*text*/) {}
    // The speed of sound in m/s and the distance unit (0 m, 1 ft) of the time-data settings.
    virtual void SpeedOfSound(double* metresPerSecond, int* distanceUnit)
    {
        *metresPerSecond = 344.0;
        *distanceUnit = 0;
    }
    virtual std::vector<CMeasurement*> DocumentMeasurements() = 0;
    virtual void SyncMarkersInAllViews(int /*plot*/) {}
    virtual bool IsMeasurementRunning() { return false; }
    // Samples of the first block of the running measurement.
    virtual int RunBlockLength() { return 0; }
    virtual CString SetupsFolder() = 0;
    // The window's post-processing setup name, how many windows the document shows, how many plots
    // of this window are visible, and the program folder (pass/fail pictures under "chart/").
    virtual CString PostProcSetupName() { return CString(); }
    virtual int DocumentViewCount() { return 1; }
    virtual int VisiblePlotCount() { return 1; }
    virtual CString ProgramFolder() { return CString(); }
    // The curve text of every window for an export of all windows; false when the main frame
    // does not build one.
    virtual bool AllWindowsCurveDataText(const CDataExportOptions& /*options*/, const CString& /*lineEnd*/,
                                         CString& /*text*/)
    {
        return false;
    }

    // ---- the time-window tracker of a plot ----------------------------------------------------
    virtual bool TrackerClickSeries(int /*plot*/, int /*series*/, int /*index*/, int /*button*/, int /*shift*/,
                                    int /*x*/, int /*y*/)
    {
        return false;
    }
    virtual void TrackerMouseMove(int /*plot*/, int /*shift*/, int /*x*/, int /*y*/) {}

    // ---- dialogs the plot-type dialog opens -----------------------------------------------------
    virtual void RunTestOptionsDialog() {}
    // True when the settings were accepted.
    virtual bool EditFrequencyDomainSettings() { return false; }
    virtual void ShowHelpTopic(unsigned /*topic*/) {}
    virtual void RepaintView() {}
};
