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
#include "rat/RoomAcProgress.h"
#include "plot/CPlotInfo.h"
#include "view/AdvancedLayoutSection.h"
#include "view/CPlotTargetAdapter.h"
#include "view/PlotViewRecords.h"
#include "view/RoomAcResults.h"
#include "view/PlotWindowSettings.h"
#include "view/PostProcSetupFile.h"
#include "view/ViewDataAccess.h"

class ChartCanvas;
class CMeasurement;
class QImage;
class QObject;
class CStatic;
class CTaveloDoc;
class PlotCalculation;
class ViewTimeWindowSource;

// The round value next to `value` on a log axis, upwards or downwards.
double NextRoundAxisValue(double value, bool up);
// A time-axis value in another unit (0 samples, 1 ms, 2 m, 3 ft), through whole samples.
double ConvertTimeAxisValue(double value, int fromUnit, int toUnit, double fs, double speedOfSound);
// One step of the time-data filter's band (the cutoff for low- and high-pass filters): up past the
// top band wraps to the lowest, past the end band or down past the lowest switches filtering off,
// and a filter that was off starts again. roomBands: the centre frequencies of the room-acoustics
// bank (type 4), without which nothing steps. False when nothing was stepped.
bool StepFilterBand(FilterSettings& filter, bool& filtering, bool up, const std::vector<double>& roomBands);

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
    // The sound insulation commands: the settings dialog of the rating, then, after OK, the
    // window's frequency-response plots again (without showing the dialog once more).
    void EditAirborneSettings();
    void EditImpactSettings();
    // The curves the last rating handed over (the host fills them), and whether a rating is to
    // skip its "Display this dialog box before calculation" (during the refresh after OK).
    RatingCurves m_ratingCurves;
    bool m_bRatingDialogOff = false;
    void OnFileExportPlot();
    void OnFileExportData();
    // The data export dialog for the plot (null: the active one): the chosen path, or empty on Cancel.
    CString ExportActivePlotData(const CString& defaultName, const CString& folder, CPlot* plot = nullptr);

    // ---- routing and dispatch -----------------------------------------------------------------
    void PlotActiveChannel() override;
    CChannelRef ApplyActivePlotType();
    bool SetActivePlotType(const CPlotInfo* info);
    void PlotChannel(const CChannelRef& ref);
    void PlotCurve(const CChannelRef& ref, int plot, int series);
    bool PlotByType(const CChannelRef& ref, int plot, int series);
    // The axis label of the channel's unit for a plot type's titles (empty without a channel).
    CString UnitLabel(const CChannelRef& ref, int mode);
    // The time windows' sample indices against the channel about to be computed (and the
    // reference's), and the Fourier-transform size that follows from them.
    void PrepareTimeWindows(const CChannelRef& ref);
    // A new measurement's automatic limits: its end as the upper limit, its impulse start as
    // the lower one, as the window's options say.
    void ApplyNewMeasurementWindow(const CChannelRef& ref);
    // The general time window's limits re-expressed in the time-data plot's horizontal unit after
    // that unit changed, against the data of the active plot.
    void ConvertTimeWindowUnit();
    // The 0-based start of the channel's impulse response (1 for a stationary signal); false
    // without data.
    bool FindImpulseStart(const CChannelRef& ref, int& start);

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
    // Whether a refresh that would ask which curves to refresh re-plots them all without asking
    // (Ctrl+Shift+Alt+3 switches it in every window of the document). Off for a new window.
    bool RefreshesWithoutAsking() const { return m_bRefreshWithoutAsking; }
    void SetRefreshWithoutAsking(bool on) { m_bRefreshWithoutAsking = on; }
    bool RefreshPlotsOfTypeEx(int type, bool ask, bool includeActive);
    // Also the plot computations' call: the plots of the type are refreshed.
    void RefreshPlotsOfType(int type, bool ask) override;
    bool RefreshFrequencyPlots(bool ask);
    void AutoRefresh();
    bool RaiseAuxiliarySeries(int n);
    // Draws the statistics series of plot n when its type updates them or Add Curve asked.
    void ComputePlotStatistics(int n);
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
    // A press or click on plot n makes it the active plot; the status bar then reads it at once.
    void ActivatePlotUnderPointer(int n);
    void OnChartMouseMove(int id, int shift, int x, int y);
    void OnChartClickSeries(int id, int series, int valueIndex, int button, int shift, int x, int y);
    void OnChartMouseUp(int id, int button, int shift, int x, int y);
    void OnChartMouseDown(int id, int button, int shift, int x, int y);
    void OnChartTimer(int id);
    void OnChartEvent29(int id);
    // The time window on an impulse-response plot: placed (or taken away on other plot types)
    // after the plot is drawn and while it is dragged. True when the window is shown.
    bool DrawTimeWindowLines(int plot);
    void SetTrackerContext(CPlot& plot);
    bool TrackerClickSeries(int plot, int series, int index, int button, int shift, int x, int y) override;
    void TrackerMouseMove(int plot, int shift, int x, int y) override;
    void SetLegendRect(const CRect& r) { m_legendRect = r; }
    void OnChartGetLegendRect(int id);
    const CRect& GetLegendRect() const { return m_legendRect; }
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
    // The progress window of the room-acoustic computation, made when first asked for.
    std::unique_ptr<RoomAcProgress> m_roomAcProgress;
    RoomAcResults m_lastRoomAcResults;
    PlotTextValues m_texts;
    AdvancedLayoutValues& m_advancedLayout = m_settings.layout;
    RefreshTextValues& m_refreshText = m_settings.textRefresh;
    CChartColors m_savedColors;
    CString m_strSetupName;
    CString m_strTempSetupName;
    bool m_bRouteAndRetype = true;
    bool m_bCopying = false;
    bool m_bInNewMeasurementUpdate = false;
    bool m_bSetupModified = false;
    // The window's options live in m_window (its setup file binds them); these names read them.
    bool& m_bWhiteBackground = m_window.whiteBackground;
    bool& m_bEraseBeforePlot = m_window.eraseBeforePlot;
    bool m_bRefreshWithoutAsking = false;
    bool& m_bSoloCurve = m_window.soloCurve;
    bool& m_bAutoRefresh = m_window.autoRefresh;
    bool& m_bRefreshAll = m_window.refreshAll;   // automatic refresh mode: all measurements (else active)
    bool m_bReplotAll = false;
    bool m_bManualRefresh = false;
    bool m_bEraseAddedAuto = false;
    bool m_bEraseAddedManual = false;
    bool& m_bNameOnlyTitle = m_settings.layout.nameOnlyTitle;   // "Display only name of post-proc. setup as window title"
    std::array<bool, 8>& m_gridLines = m_window.gridLines;

    // ---- the document's calls (PlotViewCalls) --------------------------------------------------
    CString GetViewName() const override { return m_strSetupName; }
    void SetFrameTitle(const CString& title) override;
    const CString& GetFrameTitle() const { return m_strFrameTitle; }
    CString BuildPlotWindowTitle(CMeasurement* measurement, int channel) const override;
    void UpdateAllPlots() override;
    void DoUpdate(long hint, CObject* hintObject) override { OnUpdate(nullptr, hint, hintObject); }
    void HidePassFail() override;
    std::vector<CMeasurement*> CollectUsedMeasurements() override;
    void SyncCurveMaps() override;
    // The measurement-selection bar reloads its lists for this window.
    void RefillMeasurementCombos() override;
    int GetVisiblePlotCount() const override;
    bool WriteReferenceCurve(int plot, const CString& path) override;
    bool GetSoloCurve() const override { return m_bSoloCurve; }
    void SetSoloCurve(bool on) override { m_bSoloCurve = on; }
    int GetMicrophoneType() const override { return m_settings.calculation.microphoneType; }
    bool ReadColumnsIntoActivePlot(CColumnDataFile& file) override;
    int GetActivePlotIndex() const override { return m_plots->GetActiveIndex(); }
    bool RouteChannel(int plot, const CChannelRef& channel, bool redraw) override;
    void ReplotPlot(int plot) override;
    CChannelRef GetPlotChannel(int n) const override;
    int GetPlotCount() const override { return m_plots->GetCount(); }
    ColumnSeriesSink* GetPlotSink(int plot) override;
    // The marker of plot n of another window moves this window's plots of its type to its place.
    void SyncMarkerFrom(PlotViewCalls* source, int n) override;
    // The reference measurement's file goes into the frequency-domain settings, which the
    // window's setup stores.
    void SaveFreqReferenceMeasurement() override;

    // ---- the plots' calls (PlotHooks) ------------------------------------------------------------
    CChannelRef ActivePlotChannel() override { return GetActivePlotChannel(); }
    int CurrentSnapshotNumber() override;
    CString SnapshotCaption(int number) override;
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
    const CPlotInfo* AdvancedLayoutPlotInfo(int type) override
    {
        return m_settings.layout.Record(type);
    }
    FreqDomainValues FreqDomain() override;
    void SetFreqDomainReference(int referenceMode, bool updateAfterNew) override;
    int MarksLabelOption() override { return m_settings.roomAcPlot.displaySnrTransparent ? 1 : 0; }
    void GuidelineMarks(bool* shown, int* option) override;
    void RestoreAxisState(int plot) override;
    void ApplyAxisState(int plot, bool takeFromChart) override;
    void SetLayoutChanged() override;
    bool TakeMissingChartFileWarning() override;
    void SetMainFrameReplotFlag(bool on) override { m_bRefreshQuestionHeld = !on; }
    bool AddStatisticsAsCurve() override { return m_bAddingStatistics; }
    void SyncMarkersInAllViews(int plot) override;
    bool IsMeasurementRunning() override;
    int RunBlockLength() override;
    void ShowHelpTopic(unsigned topic) override;
    void RepaintView() override;
    const RefreshTextValues& RefreshText() override { return m_refreshText; }
    ParameterPlotValues& ParameterPlot() override { return m_settings.parameterPlot; }
    std::vector<CMeasurement*> DocumentMeasurements() override;
    CString SetupsFolder() override;
    CString TemporarySetupName() override { return m_strTempSetupName; }
    bool IsSavingChartFilesAutomatically() override { return s_bWritingTemporary; }
    void RunAdvancedLayoutDialog() override;
    void RunTestOptionsDialog() override;
    const TestOptions& LimitTestOptions() override { return m_settings.testOptions; }
    const TestCurveStyles& LimitTestStyles() override { return m_settings.testCurveStyles; }
    CString PostProcSetupName() override { return m_strSetupName; }
    int DocumentViewCount() override;
    int VisiblePlotCount() override { return GetVisiblePlotCount(); }
    CString ProgramFolder() override;
    const StatisticsStyles& StatisticsStyle() override { return m_settings.statisticsStyles; }
    int StatisticsType(int plotType) override;
    BandLabelFacts BandLabels() override;
    void SetStatusText(int pane, const CString& text) override;
    void SpeedOfSound(double* metresPerSecond, int* distanceUnit) override;
    bool AllWindowsCurveDataText(const CDataExportOptions& options, const CString& lineEnd, CString& text) override;
    bool StatisticsWeights(std::vector<double>& weights) override;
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
    // The time-data plot's filter (one band) and processing applied to a channel's data: what a
    // measurement gives as its processed time data in this window. False when the filter cannot
    // be designed (the design has said why).
    bool ProcessTimeData(mlib::M<double>& data, double fs);
    bool GetWindowedTimeData(CMeasurement* m, int channel, mlib::M<double>& data) override;
    bool GetCompensationFile(CString& path, int channel, bool microphone) override;
    bool GetActivePlotChannelComment(CString& comment) override;
    void SetHarmonicWindows(const std::vector<HarmonicWindow>& windows, bool any) override;
    bool RunHarmonicDistortionDialog() override;
    void CheckSetupModified() override { CheckSetupModifiedNow(); }
    CMeasurement* GetActivePlotChannel(int& channel) override;
    bool GetSeriesValueRange(double& min, double& max) override;
    // The program's progress window over this view (none without a host that makes one).
    PlotProgress* BeginProgress(const CString& caption) override;
    void EndProgress() override { m_progress.reset(); }
    FrequencyCurveBatch* FrequencyCurvesAhead() override { return m_curvesAhead.get(); }
    // The room-acoustics calculation's needs (CTaveloViewRoomAcoustics.cpp).
    CMeasurement* GetPlotChannelMeasurement(int plot, int& channel) override;
    void GetTimeWindowLimitSamples(CMeasurement* m, int channel, int& lower, int& upper) override;
    bool SetRoomAcStartInTimeWindow(int sample) override;
    void GetCurveNameDisplay(int& depth, bool& withExtension) override;
    RoomAcProgress* GetRoomAcProgress() override;
    void OpenActivePlotTypeSettings() override { OnPlotTypeSettingsActive(); }
    bool RunCalculationOptionsDialog() override;
    int GetVoltageReference() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Posts a mouse move at (x, y) to the chart.
    virtual void PostChartMouseMove(CPlot& plot, int x, int y);
    void PostNcDestroy() override;

private:
    bool PlotFrequencyResponseType(PlotCalculation& calc, const CChannelRef& ref, CPlot& plot, int series,
                                   CString& yTitle);
    void SetAxisLogarithmic(CPlot& plot, int axis, bool on);
    // The rated curve under its name and the shifted reference curve as "Reference", replacing
    // those of an earlier rating.
    void PlotRatingCurves(CPlot& plot, const CString& name);
    void RefreshRatingPlots();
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
    ViewDataAccess m_data{m_settings, *this};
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
    bool m_bLayoutChanged = false;             // a chart's tools or layout changed by the user
    bool m_bMissingChartFileWarning = true;    // armed until the first missing chart file is told
    bool m_bRefreshQuestionHeld = false;       // a plot-type change re-plots: no refresh question
    bool m_bWindowLineDragged = false;
    // The data each plot's time-window tracker cuts the window against (it keeps a pointer).
    std::array<std::shared_ptr<ViewTimeWindowSource>, CPlotCollection::kPlots> m_trackerSources;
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
    // Measurement > Listen: the routed channel of the active plot, cut by the window's time
    // window, played on and on until stopped.
    void OnMeasurementListen();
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

    // A change of a chart's own layout: the setup counts as modified, the title shows " *".
    void MarkLayoutModified();

private:
    std::array<SavedAxisState, 8> m_savedAxes;
    bool m_bOpenGL = false;

    // ---- post-processing setups and plot-type settings ---------------------------------------
public:
    // The templates of the settings dialogs these commands open.
    enum : int {
        kLoadPostProcSetupDlg = 164, kTimeDataSettingsDlg = 168, kFreqResponseSettingsDlg = 178,
        kPhaseSettingsDlg = 187, kGroupDelaySettingsDlg = 264,
        kParameterPlotSettingsDlg = 402, kRoomAcousticsPlotSettingsDlg = 406,
    };
    // The window's setup file: the dialogs' sections over m_settings and the window's lines.
    PostProcSetupFile& SetupFile();
    // Folder of the stored setups (with its trailing separator) and of the temporary ones.
    static CString PostProcSetupsFolder();
    static CString TempSetupsFolder();
    // The temporary setup path of a name; "temp" is the window's own temporary setup name.
    CString GetTempSetupPath(const CString& name) const;
    CString GetStoredSetupPath() const;
    void SaveTempSetup(const CString& name);
    void SaveTempSetupDefault() { SaveTempSetup("temp"); }
    bool TempSetupsDiffer(const CString& a, const CString& b) const;
    // Recomputes the " *" mark of the title: the window's state differs from its stored setup.
    bool CheckSetupModifiedNow();
    // Loads a setup into the window (a temporary one from the temporary folder) and re-plots.
    void LoadPostProcessingSetup(const CString& name, bool temporary, bool replot);
    // Reads one setup file into the window: nothing of the dialogs' settings changes when a
    // section refuses the file; false then, and when the file cannot be opened (after the
    // message).
    bool ExecutePostProcSetup(const CString& path, bool temporary);
    // Takes the setup name and, when asked, the window's temporary setup (at its creation).
    bool ReloadTempSetup(bool execute);
    // Writes the window's setup; false when it could not be written (the user was told).
    bool WritePostProcSetup(const CString& path);
    // Chart files: of one plot (-1: all) to its plot type's chart-style file, and of every
    // visible plot beside the stored setup; only when the Advanced Layout option asks for them.
    bool SaveChartFiles(int plot);
    bool SaveSetupChartFiles();
    // Stores the active plot's chart under a path chosen in the advanced layout settings: after
    // asking whether the curves go, as its look alone or with its curves. False when nothing was
    // written (no plot, or the file could not be made).
    bool StoreChartFile(const CString& path);
    bool LoadSetupChartFiles(bool temporary);
    bool IsApplyingSetup() const { return m_bApplyingSetup; }
    const CString& GetStoredSetupName() const { return m_strStoredSetupName; }

    // The settings commands: each bracketed by "tmp1" and "tmp2" so that plots are computed again
    // only when a setting really changed.
    void OnPlotTypeSettingsTimeData();
    void OnPlotTypeSettingsFreqDomain();
    void OnPlotTypeSettingsFreqResponse();
    void OnPlotTypeSettingsPhase();
    void OnPlotTypeSettingsGroupDelay();
    void OnPlotTypeSettingsRoomAcoustics();
    void OnPlotTypeSettingsParameter();
    void OnPlotLayoutAdvanced();
    void OnUpdatePlotTypeSettingsTimeData(CCmdUI* ui);
    void OnUpdatePlotTypeSettingsFreqDomain(CCmdUI* ui);
    void OnUpdatePlotTypeSettingsFreqResponse(CCmdUI* ui);
    void OnUpdatePlotTypeSettingsPhase(CCmdUI* ui);
    void OnUpdatePlotTypeSettingsGroupDelay(CCmdUI* ui);
    void OnUpdatePlotTypeSettingsRoomAcoustics(CCmdUI* ui);
    void OnUpdatePlotTypeSettingsParameter(CCmdUI* ui);
    void OnUpdatePlotLayoutAdvanced(CCmdUI* ui);
    // Window > Load / Save Post-processing.
    void OnLoadPostProcessingSetup();
    void OnUpdateLoadPostProcessingSetup(CCmdUI* ui);
    void OnSavePostProcessingSetup();
    // The close of the window keeps its temporary setup and chart files.
    void SaveStateBeforeClose();

    PlotWindowSettings m_window;
    CString m_strStoredSetupName;       // "PostProcName"
    CString m_strChosenSetup;           // the load dialog's choice

private:
    // Runs a settings dialog between "tmp1" and "tmp2": false when it was not left with OK.
    bool RunSettingsBracket(int templateId, int instance = 0);
    void ApplyLineGroupDefaults(int firstGroup);
    std::unique_ptr<PostProcSetupFile> m_setupFile;
    std::unique_ptr<PostProcSection> m_plotTypesSection, m_limitSection, m_layoutSection;
    bool m_bApplyingSetup = false;
    bool m_bLoadCommandRunning = false;
    // Up while a window writes its temporary copy or its temporary chart files: the setup it
    // writes then keeps the chart-file names, and charts go to their temporary files.
    static bool s_bWritingTemporary;
    // A stored setup names its own chart file, after the setup, for every plot type shown.
    void SelectSetupChartFiles(const CString& setupName);
public:

    // ---- curve and plot commands ---------------------------------------------------------------
public:
    // The templates of the curve and plot-option dialogs; the program registers their runners.
    enum : int {
        IDD_ERASE_CURVES = 275, IDD_ADD_CURVE = 149, IDD_MANUAL_REFRESH = 504, IDD_CURVE_STYLES = 218,
        IDD_CALCULATION_OPTIONS = 329, IDD_USER_DEFINED_SETTINGS = 160, IDD_WATERFALL_SETTINGS = 265,
        IDD_GUIDELINES_SETTINGS = 157, IDD_TIME_WINDOW = 176, IDD_FILTER_FILE = 433,
    };
    // The time-data settings dialogs of the plot types 0 to 3.
    static int TimeDataTemplate(int kind);
    // What the erase-curves dialog edits. which: 0 hidden, 1 visible, 2 all; scope: 0 active
    // plot, 1 all plots of this window, 2 all windows. The view sets the last three before a run.
    using EraseCurvesChoice = EraseCurvesSettings;
    // What the add-curve and manual refresh dialogs edit: the window's records.
    using AddCurveChoice = AddCurveSettings;
    using ManualRefreshChoice = ManualRefreshSettings;
    // The colours, widths and styles new curves take in turn.
    static std::array<CurveStyle, 20> DefaultCurveStyleTable();
    std::array<CurveStyle, 20> m_curveStyleTable = DefaultCurveStyleTable();
    bool m_bApplyColorsToAllWindows = false;    // "&Apply color changes to all windows"
    // The styles a setup brought (rows never chosen, code -1, keep the window's own).
    void TakeCurveStylesFromRecord();
    bool m_bCalculationResultControls = false;  // the calculation options offer "Send result to" 
    EraseCurvesChoice& m_erase = m_settings.eraseCurves;
    AddCurveChoice& m_addCurve = m_settings.addCurve;
    ManualRefreshChoice& m_manualRefresh = m_settings.manualRefresh;
    std::array<std::vector<int>, 8> m_statisticsSeries;   // per plot: the series the statistics use
    bool m_bAddingStatistics = false;
    bool m_bIncludeAllPlots = false;   // "Include all plots when exporting/printing"
    // The overlay dialog's caption and the axes it chose for new curves.
    CString m_strOverlayCaption;
    CString m_strNewCurveXAxis = "Bottom", m_strNewCurveYAxis = "Left";

    // Curves: erase, add, refresh, statistics, clearing and listening (CTaveloViewCurves.cpp).
    void OnPlotEraseCurves();
    void OnUpdatePlotEraseCurves(CCmdUI* ui);
    void OnPlotAddCurves33101();
    void OnPlotAddCurves();
    void OnUpdatePlotAddCurves(CCmdUI* ui);
    void OnPlotOverlaySettings();
    void OnUpdatePlotOverlaySettings(CCmdUI* ui);
    void OnPlotAutoRefresh();
    void OnUpdatePlotAutoRefresh(CCmdUI* ui);
    void OnPlotRefresh();
    void OnUpdatePlotRefresh(CCmdUI* ui);
    void OnStatisticsAutomaticUpdate();
    void OnUpdateStatisticsAutomaticUpdate(CCmdUI* ui);
    void OnCommand33168();
    void OnMeasurementClearMemoryActiveMeasurement();
    void OnUpdateMeasurementClearMemoryActiveMeasurement(CCmdUI* ui);
    void OnWaterfallSliceScrollingLowerArrowKey();
    void OnWaterfallSliceScrollingUpperArrowKey();
    void OnUpdateWaterfallSliceScrolling(CCmdUI* ui);
    // Enabled exactly when a measurement is routed to the active plot.
    void OnUpdateNeedsRoutedMeasurement(CCmdUI* ui);
    void OnUpdateFileSaveAs(CCmdUI* ui);
    bool DoAddCurveDialog(bool forNewCurve);
    void UpdatePlot(int n);
    bool RunRefreshOptions(bool forActivePlot);
    void RunManualRefresh(const ManualRefreshChoice& choice);
    std::vector<CMeasurement*> GetPlottedMeasurements();
    void SplitIntoTwoPlots();
    // The measurements no plot of the document's windows shows leave memory (asked first when
    // `ask`).
    void ClearUnplottedMeasurements(bool ask);

    // Plot options and settings dialogs (CTaveloViewPlotCommands.cpp).
    void OnPlotOverlayOn();
    void OnUpdatePlotOverlayOn(CCmdUI* ui);
    void OnOverlayCurves();
    void OnUpdateOverlayCurves(CCmdUI* ui);
    void OnPlotSoloCurve();
    void OnUpdatePlotSoloCurve(CCmdUI* ui);
    void OnAutoRefreshAllMeasurements();
    void OnUpdateAutoRefreshAllMeasurements(CCmdUI* ui);
    void OnAutoRefreshActiveMeasurement();
    void OnUpdateAutoRefreshActiveMeasurement(CCmdUI* ui);
    void OnNoAutoRefresh();
    void OnUpdateNoAutoRefresh(CCmdUI* ui);
    void OnFileWhiteBackground();
    void OnUpdateFileWhiteBackground(CCmdUI* ui);
    void OnIncludeAllPlotsWhenExportingPrinting();
    void OnUpdateIncludeAllPlotsWhenExportingPrinting(CCmdUI* ui);
    void OnMeasurementClearMemory();
    void OnCalculateCalculationOptions();
    void OnUpdateCalculateCalculationOptions(CCmdUI* ui);
    void OnCalculateUserDefinedSettings();
    void OnUpdateCalculateUserDefinedSettings(CCmdUI* ui);
    void OnCommand32881();
    void OnPlotTypeSettingsWaterfall();
    void OnUpdatePlotTypeSettingsWaterfall(CCmdUI* ui);
    void OnPlotTypeSettingsStepResponse();
    void OnPlotTypeSettingsEnergyTimeCurve();
    void OnPlotTypeSettingsSchroederCurve();
    void OnUpdatePlotTypeSettingsTimeDataKind(CCmdUI* ui);
    void OnPlotTypeSettingsActive();
    void OnPlotLayoutCurvestylesAndColors();
    void OnUpdatePlotLayoutCurvestylesAndColors(CCmdUI* ui);
    void OnUniqueWindowSettingsForReferenceMeasurement();
    void OnUpdateUniqueWindowSettingsForReferenceMeasurement(CCmdUI* ui);
    // The main window's reference combo: the chosen channel becomes the reference (CTaveloViewReference.cpp).
    void OnReferenceMeasurementSelChange();
    // "Set active as ref.": the plots are drawn again for the active measurement only, while the
    // request makes the measurement's time data (or frequency response) the stored reference.
    void SetActiveAsTimeReference();
    void SetActiveAsFreqReference();
    // The reference's title as the frequency curves name it: the file, or the channel in memory.
    CString GetReferenceName() const;
    void OnSmoothingOfActivePlot();
    void OnUpdateSmoothingOfActivePlot(CCmdUI* ui);
    void OnDivideUsingReferenceMeasurementAsDivisor();
    void OnUpdateDivideUsingReferenceMeasurementAsDivisor(CCmdUI* ui);
    void OnMemoryReferenceUpdate();
    void OnUpdateMemoryReferenceUpdate(CCmdUI* ui);
    void OnMicrophoneCompensationOfFrequencyResponseMagnitude();
    void OnUpdateMicrophoneCompensationOfFrequencyResponseMagnitude(CCmdUI* ui);
    void OnGuidelinesForFrequencyResponseMagnitude();
    void OnUpdateGuidelinesForFrequencyResponseMagnitude(CCmdUI* ui);
    void EditCurveStyles();
    // The curves already drawn take the table's rows again, in the order they were added, as if
    // they had just been plotted (snapshots keep their own rows).
    void RestyleDrawnCurves();
    bool EditTimeDataTypeSettings(int kind);
    // The Time Data settings opened from another settings dialog offer only the processing
    // options; the flag is up while that run lasts.
    bool EditTimeDataFromOtherDialog();
    bool m_bTimeDataFromOtherDialog = false;
    bool m_bRefreshingFromRoomAcStart = false;
    void EditGuidelines();
    void EditActiveTimeWindow();
    void OnUpdateEditActiveTimeWindow(CCmdUI* ui);
    // The chart's call after curves were added: the routed curve is drawn wider.
    void ApplyCurveStyles(int n) override { EmphasiseRoutedCurve(n); }
    bool EmphasiseRoutedCurve(int n);

private:
    // Runs a settings dialog between two snapshots of the window's settings and re-plots the
    // plots of `plotType` when OK changed them; false on Cancel.
    bool RunSettingsAndReplot(int templateId, int plotType, int instance = 0);
    // The plot type of the active plot, 0 without plot information.
    int ActivePlotType();
    // The advanced layout record of the active plot's type (type 0 without plot information).
    CPlotInfo& ActiveLayoutRecord();
    bool m_bClosingBroken = false;   // the view found itself broken and has asked to close
    std::vector<std::shared_ptr<ColumnSeriesSink>> m_columnSinks;   // per plot, made when first asked

    // ---- calculation commands ------------------------------------------------------------------
public:
    // Room-acoustic parameters of the impulse responses routed to plot 0 (and, for a dual omni
    // pair, plot 1) with parameter set `set`: false when the user cancelled the calculation
    // options, true when the calculation ran, whatever it found.
    bool CalculateRoomAcoustics(int set);
    // Hands the results to the results window (template 130), which takes them from
    // LastRoomAcResults when it opens.
    void ShowRoomAcResults(const RoomAcResults& results);
    const RoomAcResults& LastRoomAcResults() const { return m_lastRoomAcResults; }
    void OnCalculateSpeech();
    void OnCalculateSpaciousness();
    void OnCalculateReverbTimesRT60();
    void OnCalculateISO3382();
    void OnCalculateStrength();
    void OnCalculateStage();
    void OnCalculateUserDefined();
    void OnUpdateCalculate(CCmdUI* ui);
    void OnCalculateSpeechSettings();
    void OnUpdateCalculateSpeechSettings(CCmdUI* ui);
    void OnStrengthOptions();
    void OnUpdateStrengthOptions(CCmdUI* ui);
    // The last parameter set again, or the equaliser tuning when the standard toolbar's rightmost
    // button is set to tune an equaliser.
    void OnCalculateLastChoiceAgain();
    void OnUpdateCalculateLastChoiceAgain(CCmdUI* ui);
    void OnToolbarsAdvancedCustomization();
    void OnUpdateToolbarsAdvancedCustomization(CCmdUI* ui);
    // Starts the equaliser tuning, or stops it when it runs; option 1 loopback, 2 the last
    // microphone position.
    void TuneEqualizer(int option);
    bool IsEqTuningActive() const { return m_bEqTuningActive; }

    // The standard toolbar's rightmost button: 0 "Calculate room acoustics", 1 "Tune EQ - L
    // (Loopback Equalizer)", 2 "Tune EQ - M (Use last mic. position)".
    int m_nCustomButtonOperation = 0;
    // The frequency-response plots' statistics as the Advanced Layout sets them: type 0 mean,
    // 1 mean and spread (STDev.), 2 mean and spread (min/max), 3 add; and "Statistics
    // (auto-update)".
    int m_nFreqStatisticsType = 0;
    bool m_bFreqStatisticsAutoUpdate = false;

private:
    // A calculation whose microphone type is forced: the type the command found comes back when
    // the user cancels.
    void CalculateWithMicrophone(int set, bool singleOmniOnly);
    // Runs a command of the view by id as its menu item would; false when the view has no handler.
    bool RunViewCommand(unsigned id);
    void SwitchSoloCurve(bool on);
    void SetTuningCompensation(bool on, const CString& file);
    void UpdatePlotStatistics(int n);
    void StopEqTuning(bool eraseCurves);
    bool m_bEqTuningActive = false;

    // ---- chart events, the splitter, copy and print ----------------------------------------------
public:
    void OnChartClickLegend(int id, int button, int shift, int x, int y);
    void OnChartZoom(int id);
    void OnChartScroll(int id);
    // The view window's own pointer messages: the splitter between the first two plots and the
    // place where the popup menu opens (x, y in client pixels; flags MK_LBUTTON, ...).
    void OnMouseMove(unsigned flags, int x, int y);
    void OnLButtonDown(unsigned flags, int x, int y);
    void OnLButtonUp(unsigned flags, int x, int y);
    void OnContextMenu(int screenX, int screenY);
    // The share of the first plot a splitter released at `position` of a client `total` pixels
    // long gives, in percent; -1 when the client is too small to split.
    static int SplitterPercent(int position, int total);
    bool IsSplitterDragging() const { return s_bSplitterDragging; }
    // One step of the 3-D animation of chart n (the chart timer while no right press is counted).
    void AnimateChart(int n);
    // The program's name, written inside the top right of plot n's axes after each drawing.
    void DrawNameStamp(int n, ChartCanvas& canvas);
    // Rotation, elevation and tilt steps per chart, set by the start/stop animation command.
    std::array<int, 8> m_rotationStep{}, m_elevationStep{}, m_tiltStep{};

    // Copy Plot: the size of the picture and whether the options dialog asks first.
    ::CopyPlotOptions& m_copyOptions = m_settings.copyPlot;
    enum : int { IDD_COPY_PLOT_OPTIONS = 571 };
    void OnEditCopy();
    void OnUpdateEditCopy(CCmdUI* ui);
    void OnFilePrint();
    void OnFilePrintPreview();
    void OnUpdateFilePrint(CCmdUI* ui);
    void OnSavePlotToFile();
    void OnUpdateSavePlotToFile(CCmdUI* ui);
    // Printing as the framework prepares it: the print dialog (none for a preview); false when it
    // was cancelled.
    bool OnPreparePrinting(bool preview);
    void OnBeginPrinting() {}
    // The chart control's own editor and export dialog on the active plot.
    void OnPlotLayoutEdit();
    void OnUpdatePlotLayoutEdit(CCmdUI* ui);
    void OnEditExportPlot();
    void OnUpdateEditExportPlot(CCmdUI* ui);
    // The active plot drawn on a page or picture as the copy and the print show it (white
    // background as the window's flag says); false without a chart window.
    bool RenderActivePlot(int width, int height, QImage& image);

private:
    void SwapColorsForOutput(CPlot& plot, bool on);
    void InstallPointerFilter();
    std::unique_ptr<QObject> m_pointerFilter;
    bool m_bColorsSwapped = false;
    static bool s_bSplitterDragging;
    static int s_splitterOffset;
    static int s_splitterLast;
    static int s_splitterBar;   // where the drag bar was drawn, -1 none
public:

    // ---- more layout and axis commands, export ---------------------------------------------------
public:
    // Templates of the dialogs these commands open. The chart control's own export dialog has no
    // template of the program's: it is registered under its command.
    enum : int { kTimeDataSettingsTemplate = 168, kFilterSettingsTemplate = 400, kRefreshTextTemplate = 462,
                 kCopyDataOptionsTemplate = 535, kCopyPlotOptionsTemplate = 571, kChartExportTemplate = 33075 };
    void OnPlotLayoutCursor();
    void OnUpdatePlotLayoutCursor(CCmdUI* ui);
    void OnPlotLayoutMarker();
    void OnUpdatePlotLayoutMarker(CCmdUI* ui);
    // A chart turns in 3-D until the command comes again; then its own view comes back.
    void OnPlotLayoutStartStopAnimation();
    bool IsAnimating(int plot) const;
    void OnPlotLayoutText();
    void OnUpdatePlotLayoutText(CCmdUI* ui);
    void OnAutoRefresh();
    void OnUpdateAutoRefresh(CCmdUI* ui);
    // Time-data buttons: the filter band one step up or down, the filter dialog, the axis units.
    void OnDecreaseFilterFrequency();
    void OnIncreaseFilterFrequency();
    void OnFilterSettings();
    // False when the active plot has no time-data filter to step (frequency plots) or the
    // room-acoustics bands have no routed channel to take their rate from.
    bool StepFilterFrequency(bool up);
    void OnSetNewXAxisSamplesMsMeterFeet();
    void OnUpdateSetNewXAxisSamplesMsMeterFeet(CCmdUI* ui);
    // The active chart's fixed bottom-axis range, converted from the old time unit to the current.
    void RescaleTimeAxis(int oldUnit);
    // The active chart's level axis made automatic for a new vertical scale; a scale in dB
    // (`automaticOnly` false) then fixes its bottom kTimeLevelRangeDb below the top shown.
    void ResetYAxisRange(bool automaticOnly);
    // How far below its top a time plot in dB reaches.
    static constexpr double kTimeLevelRangeDb = 90.0;
    void OnSetNewYAxisLinearSquaredDB();
    void OnUpdateSetNewYAxisLinearSquaredDB(CCmdUI* ui);
    void OnInvertFrequencyResponseComplex();
    void OnUpdateInvertFrequencyResponseComplex(CCmdUI* ui);
    void OnEditCopyDataInPlot();
    void OnUpdateEditCopyDataInPlot(CCmdUI* ui);
    void OnEditCopyPlotOptions();
    void OnEditCopyDataOptions();
    void OnUpdateEditCopyDataOptions(CCmdUI* ui);
    void OnUpdateEditCopyPlotOptions(CCmdUI* ui);
    void OnPlotTypeSettingsHarmonicDistortion();
    void OnUpdatePlotTypeSettingsHarmonicDistortion(CCmdUI* ui);
    bool EditHarmonicDistortion();
    // Items that stay enabled and do nothing here.
    void OnDoNothing();
    void OnUpdateDoNothing(CCmdUI* ui);
    // The settings of the active plot's time type (0-3); none for the other types.
    TimeDataSettings* GetActiveTimeDataSettings();
    void RefreshTimeDataPlots();
    // The active plot shows its type's plain vertical variant (the first of its axis choices):
    // levels then name their reference ("[SPL]", "[dBu]") and are divided by it.
    bool IsActivePlotYAxisPlain();

private:
    struct AnimationState {
        bool running = false;
        bool orthogonal = true;
        bool view3D = false;
        int tilt = 0;
        int rotationStep = 0, elevationStep = 0, tiltStep = 0;
    };
    std::array<AnimationState, 8> m_animation;

public:
    DECLARE_MESSAGE_MAP()
};
