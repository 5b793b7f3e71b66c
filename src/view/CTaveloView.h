#pragma once
// The view of a plot window: a form view on the main document with eight charts (one plot each),
// the window's plot settings, and the road by which a measurement's channels become curves:
// update hints route new measurements to the plots, each plot's type decides how its curves are
// computed, and the charts' pointer events make plots active, drag lines and open the popup.
#include <array>
#include <memory>
#include <vector>

#include "chart/ChartEventSink.h"
#include "chart/ChartModel.h"
#include "charts/CChartColors.h"
#include "charts/CPlotCollection.h"
#include "charts/CPlotTypeDlg.h"
#include "charts/PlotHooks.h"
#include "core/ui/PlotViewCalls.h"
#include "framework/CFormView.h"
#include "plot/PlotSettings.h"
#include "plot/PlotViewServices.h"
#include "view/CPlotTargetAdapter.h"
#include "view/PlotViewRecords.h"
#include "view/ViewDataAccess.h"

class CMeasurement;
class CStatic;
class CTaveloDoc;
class PlotCalculation;

// The round value next to `value` on a log axis, upwards or downwards.
double NextRoundAxisValue(double value, bool up);

class CTaveloView : public CFormView,
                    public PlotHooks,
                    public PlotViewCalls,
                    public PlotViewServices,
                    public ChartEventSink {
public:
    enum : int { IDD = 101, IDC_ACTIVE_FRAME = 1098, IDR_PLOT_POPUP = 348 };
    // Update hints of the document.
    enum : int { kHintOpened = 0, kHintAveraged = 4, kHintSelected = 2, kHintClosing = 9, kHintRenamed = 11,
                 kHintNewMeasurement = 13 };

    CTaveloView();
    ~CTaveloView() override;

    // Joins the document (before the window is created).
    void SetDocument(CTaveloDoc* document);
    CTaveloDoc* GetTaveloDoc() const;

    // ---- life and layout ----------------------------------------------------------------------
    bool Create(QWidget* parent) override;
    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    void OnSize(int width, int height) override;
    // Places the visible charts and the active frame (run on resize and layout changes).
    void ArrangePlots();
    void ShowPlots(int n);
    void GetVisiblePlots(std::vector<CPlot*>& plots);
    // Plot n's chart is shown in the view (the view itself may not be on screen yet).
    bool IsPlotShown(int n) const;
    CPlotCollection& Plots() { return *m_plots; }
    ViewDataAccess& DataAccess() { return m_data; }
    CPlotTypeDlg& PlotTypeSettings() { return *m_plotTypeDlg; }
    bool IsInitialised() const { return m_bInitialised; }
    int GetWindowNumber() const { return m_nWindowNumber; }
    void SetMaximised(bool on) { m_bMaximised = on; }

    // ---- titles and texts ---------------------------------------------------------------------
    CString BuildPlotWindowTitle(const CChannelRef& ref) const;
    CString GetPlotTypeTitle(CMeasurement* m);
    CString GetRoomAcousticsTitle();
    void SetPlotTexts(const CChannelRef& ref, bool axisTitles, const CString& xTitle, const CString& yTitle);
    void RenameMeasurementCurves(CMeasurement* m);
    // The clock the "Plotted - " footer reads (tests fix it).
    void SetClock(std::time_t (*clock)()) { m_clock = clock; }
    const CString& GetLastRatingName() const { return m_lastRatingName; }
    void OnFileExportPlot();
    void OnFileExportData();
    CString ExportActivePlotData(const CString& defaultName, const CString& folder);

    // ---- routing and dispatch -----------------------------------------------------------------
    void PlotActiveChannel() override;
    CChannelRef ApplyActivePlotType();
    bool SetActivePlotType(const CPlotInfo* info);
    void PlotChannel(const CChannelRef& ref);
    void PlotCurve(const CChannelRef& ref, int plot, int series);
    bool PlotByType(const CChannelRef& ref, int plot, int series);

    // ---- queries, active plot and refresh -----------------------------------------------------
    CChannelRef GetActivePlotChannel() const override;
    int GetPlotType(int n);
    CString GetPostProcSetupName(bool nameOnly) const;
    bool GetSeriesValueRange(int n, double& low, double& high);
    void SetActivePlot(int n, bool skipIfActive);
    bool PlaceActivePlotFrame();
    CRect GetActiveFrameRect() const;
    void ApplyPlotLayout();
    void TrackChartCursor(int shift, int x, int y);
    bool ReplotCurves(bool allMeasurements, const std::vector<CChannelRef>& curves);
    bool ReplotActivePlot(bool allMeasurements);
    bool RefreshAllPlots(bool allMeasurements);
    bool RefreshPlot(int n);
    void AskRefreshPlot(int n);
    bool RefreshPlotsOfTypeEx(int type, bool ask, bool includeActive);
    // Also the plot computations' call: the plots of the type are refreshed.
    void RefreshPlotsOfType(int type, bool ask) override;
    bool RefreshFrequencyPlots(bool ask);
    void AutoRefresh();
    bool RaiseAuxiliarySeries(int n);
    // Share of curve commands used by the refresh.
    bool QueryOverlay(bool* erase);
    int FindActiveCurve();
    void RememberVisibleSeries(int n);
    void ApplySoloCurve() override;
    bool GetEraseAddedCurves() const { return m_bManualRefresh ? m_bEraseAddedManual : m_bEraseAddedAuto; }
    bool ConfirmAutoRefresh(int type);

    // ---- chart events -------------------------------------------------------------------------
    void OnChartEvent(const ChartEvent& event, ChartCanvas* canvas) override;
    void OnChartAfterDraw(int id, ChartCanvas* canvas);
    void OnChartClick(int id);
    void OnChartMouseMove(int id, int shift, int x, int y);
    void OnChartClickSeries(int id, int series, int valueIndex, int button, int shift, int x, int y);
    void OnChartMouseUp(int id, int button, int shift, int x, int y);
    void OnChartMouseDown(int id, int button, int shift, int x, int y);
    void OnChartTimer(int id);
    void OnChartEvent29(int id);
    void SetLegendRect(const CRect& r) { m_legendRect = r; }
    // The frequency-domain reference measurement's channel (hint 2 updates it).
    const CChannelRef& GetFreqReference() const { return m_data.GetReference(); }
    void SetFreqReference(const CChannelRef& ref) { m_data.SetReference(ref); }
    // The screen position of the last context-menu request (the popup opens there).
    void SetPopupPosition(int x, int y) { m_popupX = x; m_popupY = y; }

    // ---- dialogs ------------------------------------------------------------------------------
    // Every dialog of the window opens here, by template (PlotDialogRegistry names them);
    // `instance` picks the record it edits. IDOK, IDCANCEL, or -1 when the program has no such
    // dialog.
    int RunDialog(int templateId, int instance = 0);
    static bool HasDialog(int templateId);
    // For update handlers: a command whose dialog the program does not have is disabled.
    static void EnableIfDialog(CCmdUI* ui, int templateId);
    // The title a dialog shows when its caller chose one (the refresh-curves question).
    CString m_strDialogCaption;

    // ---- settings -----------------------------------------------------------------------------
    PlotViewSettings m_settings;
    ParameterValues m_parameter;
    RoomPlotValues m_room;
    TimeWindowAutoValues m_timeWindowAuto;
    PlotTextValues m_texts;
    AdvancedLayoutValues m_advancedLayout;
    FreqDomainValues m_freqDomainValues;
    RefreshTextValues m_refreshText;
    ParameterPlotValues m_parameterPlot;
    CChartColors m_savedColors;
    CString m_strSetupName;
    CString m_strTempSetupName;
    bool m_bRouteAndRetype = true;
    bool m_bCopying = false;
    bool m_bInNewMeasurementUpdate = false;
    bool m_bSetupModified = false;
    bool m_bWhiteBackground = true;
    bool m_bEraseBeforePlot = false;
    bool m_bSoloCurve = false;
    bool m_bAutoRefresh = false;
    bool m_bRefreshAll = true;       // automatic refresh mode: all measurements (else active)
    bool m_bReplotAll = false;
    bool m_bManualRefresh = false;
    bool m_bEraseAddedAuto = false;
    bool m_bEraseAddedManual = false;
    bool m_bNameOnlyTitle = false;   // "Display only name of post-proc. setup as window title"
    std::array<bool, 8> m_gridLines{true, true, true, true, true, true, true, true};

    // ---- the document's calls (PlotViewCalls) --------------------------------------------------
    CString GetViewName() const override { return m_strSetupName; }
    void SetFrameTitle(const CString& title) override;
    const CString& GetFrameTitle() const { return m_strFrameTitle; }
    CString BuildPlotWindowTitle(CMeasurement* measurement, int channel) const override;
    void UpdateAllPlots() override { RefreshAllPlots(true); }
    void DoUpdate(long hint, CObject* hintObject) override { OnUpdate(nullptr, hint, hintObject); }
    void HidePassFail() override {}
    std::vector<CMeasurement*> CollectUsedMeasurements() override;
    void SyncCurveMaps() override;
    void RefillMeasurementCombos() override {}
    int GetVisiblePlotCount() const override;
    bool WriteReferenceCurve(int, const CString&) override { return false; }
    bool GetSoloCurve() const override { return m_bSoloCurve; }
    void SetSoloCurve(bool on) override { m_bSoloCurve = on; }
    int GetMicrophoneType() const override { return 0; }
    bool ReadColumnsIntoActivePlot(CColumnDataFile&) override { return false; }
    int GetActivePlotIndex() const override { return m_plots->GetActiveIndex(); }
    bool RouteChannel(int plot, const CChannelRef& channel, bool redraw) override;
    CChannelRef GetPlotChannel(int curve) const override;
    int GetPlotCount() const override { return m_plots->GetCount(); }
    ColumnSeriesSink* GetPlotSink(int) override { return nullptr; }
    // The marker commands and the frequency-domain reference are built with the view's commands.
    void SyncMarkerFrom(PlotViewCalls*, int) override {}
    void SaveFreqReferenceMeasurement() override {}

    // ---- the plots' calls (PlotHooks) ------------------------------------------------------------
    CChannelRef ActivePlotChannel() override { return GetActivePlotChannel(); }
    // The channel routed to plot n (empty outside 0..7).
    CChannelRef PlotChannel(int n) override;
    CPlotCollection* Collection() override { return m_plots.get(); }
    CPlotTypeDlg* PlotTypeDialog() override { return m_plotTypeDlg.get(); }
    PlotViewServices* PlotServices() override { return this; }
    void SetActivePlot(int plot) override { SetActivePlot(plot, false); }
    bool IsReplotting() override { return m_bReplotAll; }
    bool IsSoloCurveMode() override { return m_bSoloCurve; }
    bool IsOverlayOff() override { return m_bEraseBeforePlot; }
    CurveStyle GetCurveStyle(int entry) override;
    CurveStyle GetSlotStyle(int slot) override;
    void SetSlotCounter(int, int n) override { m_nSlotCounter = n; }
    const AdvancedLayoutValues& AdvancedLayout() override { return m_advancedLayout; }
    const CPlotInfo* AdvancedLayoutPlotInfo(int type) override { return CPlotInfo::Template(type); }
    FreqDomainValues& FreqDomain() override { return m_freqDomainValues; }
    const RefreshTextValues& RefreshText() override { return m_refreshText; }
    ParameterPlotValues& ParameterPlot() override { return m_parameterPlot; }
    std::vector<CMeasurement*> DocumentMeasurements() override;
    CString SetupsFolder() override;
    CString TemporarySetupName() override { return m_strTempSetupName; }
    void RunAdvancedLayoutDialog() override;
    void RunTestOptionsDialog() override;
    bool EditFrequencyDomainSettings() override;
    void ReplotCurves(const std::vector<CChannelRef>& curves) override { ReplotCurves(m_bReplotAll, curves); }

    // ---- the computations' calls (PlotViewServices) ---------------------------------------------
    PlotViewSettings& Settings() override { return m_settings; }
    bool GetTimeData(CMeasurement* m, int channel, mlib::M<double>& data) override;
    bool GetProcessedTimeData(CMeasurement* m, int channel, mlib::M<double>& data) override;
    bool GetPlotTimeData(CMeasurement* m, int channel, mlib::M<double>& data) override;
    bool DivideByFreqReference(mlib::M<double>& f, mlib::M<double>& H, CMeasurement* m, int channel, int levelOption,
                               bool flag) override;
    bool FilterTimeData(mlib::M<double>& a, mlib::M<double>& b, mlib::M<double>& fc, double fs, int bandwidth) override;
    bool GetWindowedTimeData(CMeasurement* m, int channel, mlib::M<double>& data) override;
    bool GetCompensationFile(CString& path, int channel, bool microphone) override;
    bool GetActivePlotChannelComment(CString& comment) override;
    void SetHarmonicWindows(const std::vector<HarmonicWindow>& windows, bool any) override;
    bool RunHarmonicDistortionDialog() override;
    void CheckSetupModified() override {}
    CMeasurement* GetActivePlotChannel(int& channel) override;
    bool GetSeriesValueRange(double& min, double& max) override;
    // The program's progress window over this view (none without a host that makes one).
    PlotProgress* BeginProgress(const CString& caption) override;
    void EndProgress() override { m_progress.reset(); }
    FrequencyCurveBatch* FrequencyCurvesAhead() override { return m_curvesAhead.get(); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Posts a mouse move at (x, y) to the chart.
    virtual void PostChartMouseMove(CPlot& plot, int x, int y);
    void PostNcDestroy() override;

private:
    bool PlotFrequencyResponseType(PlotCalculation& calc, const CChannelRef& ref, CPlot& plot, int series,
                                   CString& yTitle);
    void SetAxisLogarithmic(CPlot& plot, int axis, bool on);
    void ComputeCurvesAhead(const std::vector<CChannelRef>& channels, int plot);
    void RouteNewMeasurement(const CChannelRef& ref);
    // Routes one measurement to every chosen plot by its channel list and draws it.
    void DrawIntoChosenPlots(const CChannelRef& ref);
    // A window opened on a document that already holds measurements shows them.
    void ShowDocumentMeasurements();
    void RecomputeAveraged(CMeasurement* m);
    static void FlushAveraged();
    void ForgetFromPrograms();

    std::unique_ptr<CPlotCollection> m_plots;
    std::unique_ptr<CPlotTypeDlg> m_plotTypeDlg;
    std::vector<std::unique_ptr<CPlotTargetAdapter>> m_targets;   // one per plot, with its marker
    std::vector<HarmonicWindow> m_harmonicWindows;
    bool m_bHarmonicWindows = false;
    ViewDataAccess m_data{m_settings};
    CStatic* m_pFrame = nullptr;
    CString m_strFrameTitle;
    CString m_lastRatingName;
    std::unique_ptr<PlotProgress> m_progress;
    std::unique_ptr<FrequencyCurveBatch> m_curvesAhead;   // while every channel's curve is added
    std::time_t (*m_clock)() = nullptr;
    int m_nWindowNumber = 0;
    int m_nSlotCounter = 1;
    bool m_bInitialised = false;
    bool m_bShowingDocument = false;   // a new window draws the document's measurements
    bool m_bMaximised = false;
    bool m_bLayoutUpToDate = false;
    bool m_bWindowLineDragged = false;
    int m_nLastActive = -1;
    float m_fShare = 0.5f;
    // pointer state
    int m_nDragCounter = 0;
    bool m_bCounting = false;
    int m_popupX = 0, m_popupY = 0;
    CRect m_legendRect{0, 0, -1, -1};
    static int s_lastMouseX, s_lastMouseY;
    static int s_windowCounter;

public:
    // ---- command states -------------------------------------------------------------------------
    // Saving as measurement system correction needs a measurement in the active plot.
    void OnUpdateFileSaveMeasurementAsSystemCorrection(CCmdUI* ui);
    // Measurement information: the routed measurement of the active plot, shown by the main frame.
    void OnMeasurementInformation();
    void OnUpdateMeasurementInformation(CCmdUI* ui);
    // Plot type, routing and test settings: the window's plot count, each plot's type and channels.
    void OnPlotTypeRoutingTest();
    void OnUpdatePlotTypeRoutingTest(CCmdUI* ui);
    // "Refresh All (in the active plot)" and "Manually refresh curve(s)".
    void OnRefreshActivePlot();
    void OnManualRefresh();

    // ---- layout and axis commands and the chart operations behind them (CTaveloViewAxes.cpp) -----
    void OnPlotLayoutLegend();
    void OnUpdatePlotLayoutLegend(CCmdUI* ui);
    void OnPlotLayoutGridlines();
    void OnUpdatePlotLayoutGridlines(CCmdUI* ui);
    void OnPlotLayoutAxisLabeling();
    void OnUpdatePlotLayoutAxisLabeling(CCmdUI* ui);
    void OnPlotLayoutFooter();
    void OnUpdatePlotLayoutFooter(CCmdUI* ui);
    void OnPlotLayoutTitle();
    void OnUpdatePlotLayoutTitle(CCmdUI* ui);
    void OnPlotLayout3D();
    void OnUpdatePlotLayout3D(CCmdUI* ui);
    void OnLogarithmicHorizontalAxis();
    void OnUpdateLogarithmicHorizontalAxis(CCmdUI* ui);
    void OnPlotLayoutCursorValue();
    void OnUpdatePlotLayoutCursorValue(CCmdUI* ui);
    void OnPlotLayoutBackgroundColor();
    void OnEnableOpenGLIfActivePlotIs3D();
    void OnUpdateEnableOpenGLIfActivePlotIs3D(CCmdUI* ui);
    // Switches an axis between log and linear; a log axis gets a positive range first.
    void SetAxisLogarithmic(CPlot& plot, int axis, bool log, bool minimumOne, bool fixRange);
    void SetLogAxisMinorTicks(int plot) override;
    void SaveMinorTickCounts(int plot);
    void RestoreMinorTickCounts(int plot);
    void SaveGridlines(int plot);
    void HideGridlines(int plot);
    void RestoreGridlines(int plot);
    // Series are clipped to the axes' rectangle, except in 3-D and while all windows print.
    void ClipSeriesToAxes(int plot);
    // The rectangle ClipSeriesToAxes clipped the plot's series to last (left, top, right, bottom).
    ChartModel::Rect GetSeriesClipRect(int plot) const;
    static void MoveSeriesFirst(ChartModel& chart, const CString& title);
    // The grid flags (major, minor) and minor tick counts a plot had before they were hidden or
    // changed for a log axis; axes in the order left, bottom, depth.
    struct SavedAxisState {
        std::array<bool, 3> grid{true, true, true};
        std::array<bool, 3> minorGrid{true, true, true};
        std::array<int, 3> minorTicks{3, 3, 3};
        ChartModel::Rect clip;
    };

private:
    void MarkLayoutModified();
    std::array<SavedAxisState, 8> m_savedAxes;
    bool m_bOpenGL = false;

    // ---- post-processing setups and plot-type settings ---------------------------------------
public:

    // ---- curve and plot commands ---------------------------------------------------------------
public:

    // ---- calculation commands ------------------------------------------------------------------
public:

    // ---- chart events, the splitter, copy and print ----------------------------------------------
public:

    // ---- more layout and axis commands, export ---------------------------------------------------
public:

public:
    DECLARE_MESSAGE_MAP()
};
