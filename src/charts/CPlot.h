#pragma once
// One chart of a plot window: owns its chart control and knows which series show which
// measurement channel (the curve map, keyed by channel, valued by the series' internal name).
// Plot computations hand it their curves; commands ask it which series are curves.
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "chart/ui/CChartCtrl.h"
#include "plot/CPlotInfo.h"
#include "charts/PlotHooks.h"
#include "core/CChannelRef.h"
#include "core/CDataExportOptions.h"
#include "mlib/M.h"
#include "platform/CString.h"

class CReadout;
class ChartCanvas;
class CWnd;

class CTimeWindowTracker;

class CPlot {
public:
    static constexpr double kMissingValue = -1000000.1;
    static constexpr int kHighlightColor = 0x00FF00;   // pure green

    CPlot(CWnd* view, int index, PlotHooks* hooks);
    ~CPlot();
    CPlot(const CPlot&) = delete;
    CPlot& operator=(const CPlot&) = delete;

    CChartCtrl& GetChartCtrl() { return m_chart; }
    ChartModel& Chart() { return m_chart.Model(); }
    const ChartModel& Chart() const { return m_chart.Model(); }
    int GetIndex() const { return m_nIndex; }
    const CPlotInfo* GetPlotInfo() const { return m_pPlotInfo.get(); }
    CReadout* GetReadout() const { return m_pReadout.get(); }

    // ---- names ----------------------------------------------------------------------------------
    // The measurement's id (its GUID without braces and dashes) and the channel number.
    static CString MakeChannelId(const CMeasurement* measurement, int channelNumber);
    // The channel id a series name carries: after its last "_", a snapshot suffix left out.
    static CString ChannelIdOfSeriesName(const CString& name);
    static bool IsAuxiliarySeriesName(const CString& name, bool statistics);
    static CString FormatBandFrequency(double f);
    CString GetCurveRole() const;

    // ---- lookups --------------------------------------------------------------------------------
    bool IsCurve(int i) const;
    CChannelRef GetCurve(int i) const;
    CChannelRef GetLastCurve() const;
    int GetLastCurveIndex() const;
    int FindSeriesIndex(const CString& name) const;
    int FindSeriesByName(const CString& name) const { return FindSeriesIndex(name); }
    static int FindSeriesByName(const ChartModel& chart, const CString& name);
    int FindCurveIndex(const CChannelRef& ref) const;
    int CountCurves() const;
    int CountActiveCurves() const;
    bool IsFrequencyPlot() const;
    bool WasSeriesVisible(const CString& name) const;
    std::vector<CString>& GetVisibleSeriesNames() { return m_visibleSeriesNames; }
    const std::map<CChannelRef, CString>& GetCurveMap() const { return m_curveMap; }
    const std::vector<CString>& GetAddedSeriesNames() const { return m_addedSeriesNames; }

    void GetCurveList(std::vector<CChannelRef>& list);
    void SyncCurveMap();
    void CopyCurveRefs(std::vector<CChannelRef>& list) const;
    void StoreCurveRefs() { CopyCurveRefs(m_curveRefs); }
    const std::vector<CChannelRef>& GetCurveRefs() const { return m_curveRefs; }
    void RebuildCurveMap();

    // ---- removal --------------------------------------------------------------------------------
    bool RemoveSeries(int i);
    bool RemoveCurve(const CChannelRef& ref);
    void EraseAllCurves();
    void EraseCurves(bool active);
    bool HasHiddenCurves() const;
    void RemoveMeasurementSeries(const CChannelRef& ref);
    void RemoveSnapshotCurves(int snapshotNumber);
    void RemoveCurvesExceptSnapshots();

    // ---- pending texts --------------------------------------------------------------------------
    void SetCurveTexts(const CString& title, const CString& name, int band);
    CString TakeTitleText();
    CString TakeNameText();
    void MakeBandCurveTitle(const BandFilterValues& filter, double centre, int band);

    // ---- plot information -----------------------------------------------------------------------
    bool SetPlotInfoType(int type);
    void CopyPlotInfoSelection(const CPlotInfo& info);
    bool SetPlotInfo(const CPlotInfo* info, bool loadChartFile);
    void CreateReadout();
    void ClearChart();
    void ChangePlotType(int type);

    // ---- curves ---------------------------------------------------------------------------------
    bool AddCurveEx(const mlib::M<double>& x, const mlib::M<double>& y, bool hasLabels, const mlib::M<double>& labels,
                    int decimals, CMeasurement* measurement, int channel, int seriesType, int seriesIndex,
                    bool pointByPoint);
    bool AddCurve(const mlib::M<double>& x, const mlib::M<double>& y, CMeasurement* measurement, int channel,
                  int seriesType, int seriesIndex);
    bool AverageCurve(mlib::M<double>& y, CMeasurement* measurement, int channel, bool inDecibels);
    // The waterfall, surface, spectrogram or separate-line slices of one channel from the view's
    // waterfall settings (the last argument is not read). True when the plot was drawn.
    bool Compute3DPlot(CMeasurement* measurement, int channel, int curveType, int unused);
    CString MakeCurveTitle(CMeasurement* measurement, int channel, int seriesIndex);
    int SelectCurve(int n);
    int GetSelectedSeries() const { return m_nSelectedSeries; }
    bool IsSeriesNameTaken(const CString& name, int except) const;
    int CountSeriesWithTitle(const CString& title, int except) const;
    int FindSeriesWithSameBase(int n, const CString& text) const;
    void CheckSamplingRates();
    CString GetAxisUnit(bool bottom) const;

    bool m_bFirstAverage = false;

    // ---- tools and cursors ----------------------------------------------------------------------
    int FindToolIndex(int type) const;
    int FindCursorToolIndex() const { return FindToolIndex(0); }
    int FindPictureToolIndex() const { return FindToolIndex(9); }
    void RemoveTools(int type);
    bool ToggleTool(int type);
    void AttachCursorTool(int series, int tool, bool place, double x, double y);
    void MoveMarker(int n, double x, bool refresh);
    int FindCursorTool(int n) const;
    void RemoveCursorTool(int n);
    bool AddMarker();
    bool OnMarkerCommand();
    // (0, 0) when the cursor, the routed curve or its points are missing.
    std::pair<double, double> GetCursorPoint(int n) const;
    void SetCursorPosition(int index, double x);
    const std::vector<double>& GetCursorPositions() const { return m_cursorPositions; }
    void OnCursorMoved(int n, bool notifyDocument, bool force);
    static int FindNearestValueIndex(const std::vector<double>& values, double x);

    // ---- events the view forwards ----------------------------------------------------------------
    bool OnClickSeries(int series, int valueIndex, int button, int shift, int x, int y);
    void OnMouseMove(int shift, int x, int y);
    // The x value under the pointer's last position over the chart (0 before any).
    double GetPointerX() const { return m_dPointerX; }
    // Records the pointer at pixel x of this chart without a readout (a plot not active).
    void NotePointer(int x);
    // The readout's texts for the cursor as it stands, written to the status bar.
    void UpdateReadout();
    void OnMouseUp(int button, int shift, int x, int y);
    int GetIndexInCollection() const;
    // The time window drawn onto this plot's chart and dragged there; made on first use.
    CTimeWindowTracker& GetTimeWindowTracker();

    // ---- chart files ----------------------------------------------------------------------------
    bool LoadChartFile(const CString& path, bool useTemporary) { return LoadChartFileEx(path, useTemporary, true); }
    bool LoadChartFileEx(const CString& path, bool useTemporary, bool removeSeries);
    bool SaveChartFile(const CString& path, bool withData);
    // The chart's look alone, without its series, for a chart file the user stores: the window
    // keeps its curves either way. False, after the message, when the file cannot be written.
    bool SaveChartLayoutFile(const CString& path);
    CString GetTempChartFileName(const CString& chartFile) const;
    static CString GetTempChartFolder(const CString& chartFile);
    const CString& GetLastSavedChartFile() const { return m_strLastChartFile; }

    // ---- auxiliary series, limit test ----------------------------------------------------------
    // Replaces the series of that internal name (or only removes it); true when one was drawn.
    bool AddAuxiliarySeries(const CString& name, const std::vector<double>& x, const std::vector<double>& y,
                            int colour, int width, int style, bool removeOnly, const CString& title, bool marksShown,
                            int markOption, int decimals);
    bool AddAuxiliaryCurve(const CString& name, const std::vector<double>& x, const std::vector<double>& y, int colour,
                           int width, int style, bool removeOnly);
    bool AddAuxiliaryCurveData(const CString& name, const std::vector<double>& x, const std::vector<double>& y,
                               int colour, int width, int style, bool removeOnly, const CString& title);
    std::vector<double> GetSeriesXValues(int series) const;
    // 1 when tested (or the test is off), -1 or -2 when abandoned after a message.
    int RunLimitTest(const mlib::M<double>& x, const mlib::M<double>& y, bool logarithmic);
    // What the last limit test found (all zero while none ran): the curve points within the
    // limit file's range, those outside a limit, and those where a limit of the file gave no
    // number (a point is not tested against a limit it lacks).
    struct LimitTestOutcome {
        int points = 0;
        int failed = 0;
        int withoutLimit = 0;
        // The status line's words for points without a limit.
        CString Describe() const;
    };
    const LimitTestOutcome& GetLimitTestOutcome() const { return m_limitOutcome; }
    // Shows the passed or failed look; the previous failed state.
    bool ShowLimitTestResult(bool failed, bool showPicture);
    void ShowPassFail(bool failed) { ShowLimitTestResult(failed, false); }
    bool IsFailStateShown() const { return m_bFailState; }
    CString GetToleranceFileName();

    // ---- band labels -----------------------------------------------------------------------------
    // Band plots (room acoustics, band responses on a log axis) label their frequency axis with
    // the band centres ("XaxisLabels", first in the chart); true when the labels are shown.
    bool UpdateBandLabels();
    // After the chart drew itself: the third-octave tick marks of a labelled band axis (and the
    // 100 and 3150 Hz lines of an airborne rating); true when drawn.
    bool DrawBandTicks(ChartCanvas& canvas) const;

    // ---- statistics ------------------------------------------------------------------------------
    // kind: 0 mean, 1 mean and spread (STDev.), 2 mean and spread (min/max), 3 add. The selection
    // is of chart series indices.
    void SetStatistics(int kind, const std::vector<int>& selection);
    int GetStatisticsKind() const { return m_nStatisticsKind; }
    const std::vector<int>& GetStatisticsSelection() const { return m_statisticsSelection; }
    // The shown curves, helper and statistics series left out, in chart order.
    std::vector<int> CollectStatisticsSeries() const;
    // True when the statistics series were drawn; false when nothing was selected, the user
    // cancelled or the curves' x values differ.
    bool ComputeStatistics(int seriesType, const CString& verticalAxisTitle, int plotType, bool refresh);

    // ---- export ----------------------------------------------------------------------------------
    // The active curves (all, or only seriesIndex), helper series left out, as tab-separated
    // columns in the C locale; the number of curves written, 0 when none or the long-curve
    // question was cancelled.
    int GetCurveDataText(CString& text, int seriesIndex, bool header, bool separateX, const CString& lineEnd,
                         int digits, int format) const;
    // The same curves as columns for the main frame's merged export of several plots: titles
    // (with header; "x-axis" before the first curve of the first plot unless separateX) and value
    // columns (an x column for the first curve of the first plot, or for every curve with
    // separateX; then y; null points NaN). The number of curves taken, 0 when none or cancelled.
    int CollectCurveData(int seriesIndex, bool header, bool separateX, bool firstPlot,
                         std::vector<std::vector<double>>& values, std::vector<CString>& titles) const;
    // Nonzero when written; 0 leaves the file as it was.
    int WriteCurveDataFile(const CString& path, int seriesIndex, const CDataExportOptions& options) const;
    // By the extension of path: pictures, chart files (".tee", ".ttx") or curve data (".txt").
    bool ExportToTextFile(const CString& path, const CDataExportOptions& options, int metafileWidth = 0,
                          int metafileHeight = 0);
    bool IsExportingMetafile() const { return m_bMetafileExport; }

    struct PanelState {
        int color = 0;
        bool gradientVisible = false;
        bool valid = false;
    };
    PanelState m_panelState;

private:
    // The active, non-auxiliary curves (or the one asked for), after the question for each very
    // long one; false when the user cancelled.
    bool SelectExportCurves(int seriesIndex, std::vector<int>& taken) const;
    void AddPointArray(ChartSeries& series, const double* x, const double* y, int length, int step);
    void MakeSeriesName(int seriesIndex, CMeasurement* measurement, int channel);
    int ActiveCollectionIndex() const;

    int m_nVerticalAxis = 0;
    int m_nHorizontalAxis = 1;
    double m_dMissingValue = kMissingValue;
    int m_nIndex;
    bool m_b3D = false;
    int m_nSelectedSeries = -1;
    int m_nHighlightedSeries = -1;
    int m_nHighlightedColor = 0;
    CString m_strPendingTitle;
    CString m_strPendingName;
    int m_nPendingBand = -1;
    CString m_strLastChartFile;
    CString m_strLastAutoChartFile;
    mutable bool m_bMetafileExport = false;
    bool m_bFailState = false;
    LimitTestOutcome m_limitOutcome;
    bool m_bInBandLabels = false;
    double m_dPointerX = 0.0;
    int m_nStatisticsKind = 0;
    std::vector<int> m_statisticsSelection;
    std::vector<double> m_cursorPositions;
    CWnd* m_pView;
    PlotHooks* m_pHooks;
    std::unique_ptr<CPlotInfo> m_pPlotInfo;
    std::unique_ptr<CReadout> m_pReadout;
    CChartCtrl m_chart;
    std::unique_ptr<CTimeWindowTracker> m_tracker;
    std::vector<CChannelRef> m_curveRefs;
    std::map<CChannelRef, CString> m_curveMap;
    std::vector<CString> m_addedSeriesNames;
    std::vector<CString> m_visibleSeriesNames;
    // Running averages of a run, one per channel, pending name and band.
    // (std::string: a tuple compares through <=>, which CString only reaches as a pointer.)
    std::map<std::tuple<int, std::string, int>, std::vector<double>> m_averages;
};

// Deletes the temporary chart files of every plot type under the setups folder.
bool DeleteTempChartFiles(const CString& setupsFolder);
