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

// The frequency-domain values the plots read.
struct FreqDomainValues {
    bool average = false;                 // "&Average, time constant:"
    CString timeConstant = "1.0 (Slow)";  // seconds, read as a number
    int referenceMode = 0;                // 0 none, 1 divide, 2 multiply, other: ","
    bool referenceSet = false;
    bool referenceFromFile = false;       // the reference comes from a file, not from memory
    bool updateAfterNew = false;          // "U&pdate after new measurement with:"
    CString referenceTitle;               // the reference channel's title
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
    // The plot computations' view of the window (settings, data, progress).
    virtual PlotViewServices* PlotServices() = 0;
    virtual CChannelRef PlotChannel(int plot) = 0;
    virtual CPlotCollection* Collection() = 0;
    // The window's plot-type settings.
    virtual CPlotTypeDlg* PlotTypeDialog() = 0;
    virtual void SetActivePlot(int plot) = 0;
    virtual bool IsReplotting() = 0;
    virtual bool IsSoloCurveMode() = 0;
    virtual bool IsOverlayOff() = 0;
    // The marks option 1013 of labelled room-acoustics curves.
    virtual int MarksLabelOption() = 0;
    virtual void SetLogAxisMinorTicks(int plot) = 0;
    virtual void ApplyCurveStyles(int plot) = 0;
    // Around chart file loads and saves: the view's per-plot axis state. Before a save the grid
    // lines and minor ticks the user set go back on the chart, so that the file holds them; after
    // a load (taken from the file) or a save the view shows them again as its flags say.
    virtual void RestoreAxisState(int plot) = 0;
    virtual void ApplyAxisState(int plot, bool takeFromChart) = 0;
    virtual void SetLayoutChanged() = 0;
    virtual void PlotActiveChannel() = 0;
    virtual void ReplotCurves(const std::vector<CChannelRef>& curves) = 0;
    // Armed until the first missing chart file was reported.
    virtual bool TakeMissingChartFileWarning() = 0;
    virtual void RunAdvancedLayoutDialog() = 0;
    virtual CString TemporarySetupName() = 0;
    virtual bool IsSavingChartFilesAutomatically() = 0;
    // The main frame's re-plot flag: off while a plot-type change re-plots its curves.
    virtual void SetMainFrameReplotFlag(bool on) = 0;

    // ---- settings ------------------------------------------------------------------------------
    virtual CurveStyle GetCurveStyle(int entry) = 0;   // 0..19
    // The style of the next curve of a slot (the slot's counter moves on).
    virtual CurveStyle GetSlotStyle(int slot) = 0;
    virtual void SetSlotCounter(int slot, int n) = 0;
    virtual const AdvancedLayoutValues& AdvancedLayout() = 0;
    virtual const CPlotInfo* AdvancedLayoutPlotInfo(int type) = 0;
    // The window's frequency-domain settings as the plots read them, and the reference operation
    // and update choice the plot-type settings write back into them.
    virtual FreqDomainValues FreqDomain() = 0;
    virtual void SetFreqDomainReference(int referenceMode, bool updateAfterNew) = 0;
    virtual const RefreshTextValues& RefreshText() = 0;
    virtual ParameterPlotValues& ParameterPlot() = 0;
    // The guidelines' value marks: shown, and their option 1013.
    virtual void GuidelineMarks(bool* shown, int* option) = 0;

    // The limit test's options and curve look (the window's own records).
    virtual const TestOptions& LimitTestOptions() = 0;
    virtual const TestCurveStyles& LimitTestStyles() = 0;

    // The statistics: the look of their series, the Advanced Layout kind of a plot type, the
    // weights by the curve's place among the plot's own curves (true when weighting is on), and
    // whether the result joins the plot as a new curve.
    virtual const StatisticsStyles& StatisticsStyle() = 0;
    virtual int StatisticsType(int plotType) = 0;
    virtual BandLabelFacts BandLabels() = 0;
    virtual bool StatisticsWeights(std::vector<double>& weights) = 0;
    virtual bool AddStatisticsAsCurve() = 0;

    // ---- main frame, document, run -------------------------------------------------------------
    virtual int CurrentSnapshotNumber() = 0;
    virtual CString SnapshotCaption(int number) = 0;
    virtual void SetStatusText(int pane, const CString& text) = 0;
    // The speed of sound in m/s and the distance unit (0 m, 1 ft) of the time-data settings.
    virtual void SpeedOfSound(double* metresPerSecond, int* distanceUnit) = 0;
    virtual std::vector<CMeasurement*> DocumentMeasurements() = 0;
    virtual void SyncMarkersInAllViews(int plot) = 0;
    virtual bool IsMeasurementRunning() = 0;
    // Samples of the first block of the running measurement.
    virtual int RunBlockLength() = 0;
    virtual CString SetupsFolder() = 0;
    // The window's post-processing setup name, how many windows the document shows, how many plots
    // of this window are visible, and the program folder (pass/fail pictures under "chart/").
    virtual CString PostProcSetupName() = 0;
    virtual int DocumentViewCount() = 0;
    virtual int VisiblePlotCount() = 0;
    virtual CString ProgramFolder() = 0;
    // The curve text of every window for an export of all windows; false when the main frame
    // does not build one.
    virtual bool AllWindowsCurveDataText(const CDataExportOptions& options, const CString& lineEnd,
                                         CString& text) = 0;

    // ---- the time-window tracker of a plot ----------------------------------------------------
    virtual bool TrackerClickSeries(int plot, int series, int index, int button, int shift, int x, int y) = 0;
    virtual void TrackerMouseMove(int plot, int shift, int x, int y) = 0;

    // ---- dialogs the plot-type dialog opens -----------------------------------------------------
    virtual void RunTestOptionsDialog() = 0;
    // True when the settings were accepted.
    virtual bool EditFrequencyDomainSettings() = 0;
    virtual void ShowHelpTopic(unsigned topic) = 0;
    // The window is drawn again with its plot-type settings.
    virtual void RepaintView() = 0;
};
