/*
 * Implements the plot window's view. It owns a collection of charts, a plot-type dialog that keeps
 * each plot's type and routed measurement channels, and one CPlotTargetAdapter per chart that the
 * calculations draw into. Document hints arrive in OnUpdate, which routes a new measurement into
 * the chosen plots, re-plots averaged measurements in one deferred batch, or renames curves.
 * Drawing runs from PlotActiveChannel or ReplotCurves through PlotChannel and PlotCurve to
 * PlotByType, which picks the computation by plot type and then sets titles, window lines and the
 * remembered series. Many steps make a plot active through the collection's active index and
 * restore it afterwards, so that index moves during these calls.
 */
#include "view/CTaveloView.h"

#include <QMdiSubWindow>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <exception>
#include <set>

#include "charts/CPlot.h"
#include "core/ui/CSaveExportOptionsDlg.h"
#include "charts/CTimeWindowTracker.h"
#include "core/CAxisType.h"
#include "core/CMeasurement.h"
#include "core/FileUtilities.h"
#include "core/ui/CTaveloDoc.h"
#include "dsp/BandFilter.h"
#include "dsp/TimeData.h"
#include "framework/AfxText.h"
#include "framework/CCmdUI.h"
#include "framework/CDialogTemplate.h"
#include "framework/CStatic.h"
#include "mlib/mlib.h"
#include "platform/AfxNumbers.h"
#include "platform/ProfileStore.h"
#include "platform/PromptService.h"
#include "plot/CompensationFile.h"
#include "plot/DesignFilter.h"
#include "plot/CPlotCalculator.h"
#include "view/CPlotTargetAdapter.h"
#include "view/ExportChartOptionsFileDlg.h"
#include "view/PlotCalculation.h"
#include "view/PlotDialogRegistry.h"
#include "view/PlotLayout.h"
#include "view/PlotTexts.h"
#include "view/PlotTypeTitle.h"
#include "view/PlotViewHost.h"
#include "view/PlotWindowTitle.h"

namespace {
namespace TAVELO_UNITY_ID {

// Drops the curves computed ahead when the loop that adds them ends, however it ends.
struct CurvesAheadScope {
    // Holds the view's own pointer by reference rather than a copy. The reset therefore clears
    // m_curvesAhead itself, including when an exception leaves the drawing loop.
    std::unique_ptr<FrequencyCurveBatch>& batch;
    ~CurvesAheadScope() { batch.reset(); }
};

// Removes the curves of one channel (its series names end in channelKey, the channel id with any
// snapshot suffix) that carry none of the base names just plotted for it: a distortion curve has no place beside the
// specific loudness the settings now ask for, and its hertz would stretch the Bark axis.
void RemoveChannelCurvesNotPlotted(CPlot& plot, const CString& channelKey, const std::vector<CString>& bases)
{
    ChartModel& chart = plot.Chart();
    // Walks backwards so that removing series i does not shift the indices still to be visited.
    for (int i = chart.SeriesCount() - 1; i >= 0; --i) {
        const CString& name = chart.Series(i)->name;
        // The name is split at its first underscore. For example, "FreqResMain_2" gives the base
        // part "FreqResMain" and the key "2".
        const int cut = name.Find('_');
        // Series are never removed here if they have no underscore, belong to another key (the
        // comparison is exact), have no "Main" in the base part, or are auxiliary.
        if (cut < 0 || name.Mid(cut + 1) != channelKey || name.Left(cut).Find("Main") < 0 ||
            CPlot::IsAuxiliarySeriesName(name, true))
            continue;
        bool plotted = false;
        for (const CString& base : bases)
            plotted = plotted || name.Left(cut).Find(base + "Main") >= 0;
        if (!plotted)
            plot.RemoveSeries(i);
    }
}

// The left axis's minimum span in PlotByType, applied only when the y title contains "[dB]".
// Otherwise the span is 0.
constexpr double kMinimumLevelSpanDb = 10.0;
// The range, in hertz, that an automatic logarithmic bottom axis is fixed to when the first
// frequency-response curve of a plot is drawn.
constexpr double kAudibleLowHz = 20.0;
constexpr double kAudibleHighHz = 20000.0;

// Shown when any computation in PlotByType throws a std::exception. PlotByType then returns false
// without titling the plot.
const char* const kPlotFailed =
    "The plotting was not successful.\nYou may try 'Plot->Refresh All' or 'Plot->Add curve...'\nIf this does not "
    "help, try to reload the setup from 'Setup->Load...'.";
// Shown when the per-order loop adds no curve. This happens when no order is selected, and also
// when the first selected order fails to compute.
const char* const kHarmonicsNotPlotted =
    "Separate harmonic distortion components were not plotted. Open the plot type settings and check if your "
    "settings are correct.";
// The profile section that stores the export dialogs' last folder, extension, filter index and
// file name.
const char* const kProfileSection = "Settings";

// Template 101: the eight charts and the frame drawn around the active one. The view places them.
const CDialogTemplate::Registrar kTemplate(CDialogTemplate(CTaveloView::IDD, "", [] {
    // The active frame comes first. Then comes one chart per plot, with consecutive control ids
    // starting at kFirstControlId. The chart event handlers subtract that id to get the plot
    // index.
    std::vector<DlgItem> items;
    items.push_back(rc::PICTURE(CTaveloView::IDC_ACTIVE_FRAME, SS_ETCHEDFRAME));
    for (int i = 0; i < CPlotCollection::kPlots; ++i)
        items.push_back(rc::CONTROL(CPlotCollection::kFirstControlId + i, "TChart"));
    return items;
}(), WS_CHILD));

// Switches a chart's automatic repainting off and on again (with one repaint) on every exit.
class RepaintOff {
public:
    // A null plot is allowed: then neither the constructor nor the destructor touches a chart.
    explicit RepaintOff(CPlot* plot) : m_plot(plot)
    {
        if (m_plot)
            m_plot->Chart().autoRepaint = false;
    }
    // Sets autoRepaint to true rather than back to its earlier value. An inner guard on the same
    // plot therefore switches repainting on, and repaints, before the outer guard ends.
    ~RepaintOff()
    {
        if (m_plot) {
            m_plot->Chart().autoRepaint = true;
            m_plot->Chart().Repaint();
        }
    }
    // Copying is deleted, because each copy would switch repainting on and repaint again.
    RepaintOff(const RepaintOff&) = delete;
    RepaintOff& operator=(const RepaintOff&) = delete;

private:
    CPlot* m_plot;
};

// The wait cursor for a computation, back to the arrow on every exit.
class WaitCursor {
public:
    // Works on the host's shared cursor state, not on this view. The begin and end calls are
    // paired by the object's scope.
    WaitCursor() { PlotViewHost::Current().BeginWaitCursor(); }
    ~WaitCursor() { PlotViewHost::Current().EndWaitCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Measurements averaged into (hint 4), re-plotted once per batch of hints.
std::vector<CMeasurement*>& pendingAveraged()
{
    // One list is shared by every view. A single timer empties it, and FlushAveraged re-plots the
    // listed measurements in whichever view draws them.
    static std::vector<CMeasurement*> list;
    return list;
}
std::set<CTaveloView*>& liveViews()
{
    // The constructor adds each view and ForgetFromPrograms removes it. SetDocument, FlushAveraged
    // and the handover of the current view read this set.
    static std::set<CTaveloView*> views;
    return views;
}

bool isAuxiliary(const CString& name)
{
    // An exact, case-sensitive match on the five series names that RaiseAuxiliarySeries moves to
    // the end of the series list.
    return name == "TimeWindowShape" || name == "TimeWindowStart" || name == "TimeWindowEnd" ||
           name == "RealFreqThin" || name == "RealFreqThick";
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

// The last pointer position seen by any view. OnChartMouseMove uses it to swallow the echo of the
// move it posts.
int CTaveloView::s_lastMouseX = 0;
int CTaveloView::s_lastMouseY = 0;
// Incremented in OnInitialUpdate, so each initialised view takes a number one above the last. The
// data export's default name uses this count minus one.
int CTaveloView::s_windowCounter = 0;

CTaveloView::CTaveloView() : CFormView(IDD)
{
    m_plots = std::make_unique<CPlotCollection>(this, this);
    m_plotTypeDlg = std::make_unique<CPlotTypeDlg>(this, this);
    // One adapter per plot slot, in collection order, so m_targets[i] wraps GetPlot(i).
    // PlotByType, PlotFrequencyResponseType and ProcessTimeData index it by plot number.
    for (int i = 0; i < CPlotCollection::kPlots; ++i)
        m_targets.push_back(std::make_unique<CPlotTargetAdapter>(*m_plots->GetPlot(i), m_plots.get()));
    // Every chart sends its events to OnChartEvent on this view. The destructor clears the sink
    // again so that no chart calls into a destroyed view.
    for (int i = 0; i < CPlotCollection::kPlots; ++i)
        m_plots->GetPlot(i)->GetChartCtrl().SetEventSink(this);
    // Registered before any document is set, so the name check in SetDocument already sees this
    // view among the live ones.
    liveViews().insert(this);
    // The newest view becomes the host's current view. ForgetFromPrograms hands this role on when
    // the view goes away.
    PlotViewHost::Current().SetCurrentView(this);
}

CTaveloView::~CTaveloView()
{
    // Runs first, so that no host pointer or shared set refers to this view while the rest of the
    // teardown runs.
    ForgetFromPrograms();
    if (CDocument* doc = GetDocument())
        doc->RemoveView(this);
    for (int i = 0; i < CPlotCollection::kPlots; ++i)
        m_plots->GetPlot(i)->GetChartCtrl().SetEventSink(nullptr);
}

void CTaveloView::ForgetFromPrograms()
{
    // Every program-wide pointer to this view goes: the current view moves on to another window.
    liveViews().erase(this);
    PlotViewHost& host = PlotViewHost::Current();
    if (host.GetActiveView() == this)
        host.SetActiveView(nullptr);
    if (host.GetCurrentView() == this)
        host.SetCurrentView(liveViews().empty() ? nullptr : *liveViews().begin());
}

void CTaveloView::SetDocument(CTaveloDoc* document)
{
    // Registers with the document before anything reads from it.
    if (document)
        document->AddView(this);
    m_data.SetDocument(document);
    // The document proposes a free name. Without a document the name is "temp_1", and the loop
    // below does not run.
    m_strTempSetupName = document ? document->GetFreeTempSetupName() : CString("temp_1");
    // A window that has not written its copy yet still owns its name: two new windows must not
    // share one copy.
    auto taken = [this](const CString& name) {
        for (CTaveloView* v : liveViews())
            if (v != this && v->m_strTempSetupName == name)
                return true;
        // A name also counts as taken when its copy file already exists in the temporary setups
        // folder.
        return FileExists(TempSetupsFolder() + name + ".tvq");
    };
    // Retries "temp_1", "temp_2" and so on. Because n starts at 1, a taken proposal such as
    // "temp_3" becomes "temp_1" when that name is free.
    for (int n = 1; document && taken(m_strTempSetupName); ++n)
        m_strTempSetupName = CString::Formatted("temp_%d", n);
}

// Returns null when no document is set or when the document is not a CTaveloDoc.
CTaveloDoc* CTaveloView::GetTaveloDoc() const { return dynamic_cast<CTaveloDoc*>(GetDocument()); }

// ---- life and layout --------------------------------------------------------------------------------

bool CTaveloView::Create(QWidget* parent)
{
    if (!CFormView::Create(parent))
        return false;
    // Transfers data to the controls, which reaches the charts through the collection's
    // DoDataExchange.
    UpdateData(false);
    // May be null if the template item is missing. Every later use of m_pFrame checks for that.
    m_pFrame = static_cast<CStatic*>(GetDlgItem(IDC_ACTIVE_FRAME));
    InstallPointerFilter();
    return true;
}

void CTaveloView::DoDataExchange(CDataExchange* pDX) { m_plots->DoDataExchange(pDX); }

// The counterpart of IncrementOpenWindows in OnInitialUpdate.
void CTaveloView::PostNcDestroy() { PlotViewHost::Current().DecrementOpenWindows(); }

void CTaveloView::OnInitialUpdate()
{
    // Runs only once per view: later initial-update calls are ignored.
    if (m_bInitialised)
        return;
    m_bInitialised = true;
    PlotViewHost& host = PlotViewHost::Current();
    host.SetActiveView(this);
    m_nWindowNumber = ++s_windowCounter;
    // A new window starts as the last window left its setup: its own temporary copy, or, for a
    // number never used before, the first copy there is.
    ReloadTempSetup(true);
    // m_bInitialised is already true here, so OnUpdate does not return early. The opening hint
    // gives each plot the type the dialog chose.
    OnUpdate(nullptr, kHintOpened, nullptr);
    // Shows as many charts as the plot-type dialog asks for, then lays them out.
    ShowPlots(m_plotTypeDlg->GetPlotCount());
    // Afterwards draws the document's existing measurements into the chosen plots.
    ShowDocumentMeasurements();
    host.IncrementOpenWindows();
    // With a document, all of its windows are retitled. Without one, this view titles its own
    // frame from the active plot's routing.
    if (CTaveloDoc* doc = GetTaveloDoc())
        doc->UpdateWindowTitles(true);
    else
        SetFrameTitle(BuildPlotWindowTitle(GetActivePlotChannel()));
}

void CTaveloView::ShowPlots(int n)
{
    m_plots->ShowPlots(n);
    ArrangePlots();
}

bool CTaveloView::IsPlotShown(int n) const
{
    // A missing plot, or a chart without a widget, counts as not shown.
    CPlot* p = m_plots->GetPlot(n);
    QWidget* chart = p ? p->GetChartCtrl().m_hWnd : nullptr;
    if (!chart)
        return false;
    // Shown within the view, whether or not the window itself is on screen yet: a window is laid
    // out (and filled) before its frame shows it, and a hidden window still keeps its plots.
    return m_hWnd ? chart->isVisibleTo(m_hWnd) : !chart->isHidden();
}

// Keeps collection order, so ArrangePlots gives the first visible plot the first layout rectangle.
void CTaveloView::GetVisiblePlots(std::vector<CPlot*>& plots)
{
    plots.clear();
    for (int i = 0; i < m_plots->GetCount(); ++i)
        if (IsPlotShown(i))
            plots.push_back(m_plots->GetPlot(i));
}

// Counts the same charts that GetVisiblePlots lists. The data export uses this count to decide
// whether to offer single-plot export.
int CTaveloView::GetVisiblePlotCount() const
{
    int n = 0;
    for (int i = 0; i < m_plots->GetCount(); ++i)
        n += IsPlotShown(i) ? 1 : 0;
    return n;
}

// The size arguments are unused, because ArrangePlots reads the client rectangle itself.
void CTaveloView::OnSize(int, int) { ArrangePlots(); }

void CTaveloView::ArrangePlots()
{
    // Before the widget exists there is nothing to lay out. ShowPlots calls this again once there
    // is.
    if (!m_hWnd)
        return;
    std::vector<CPlot*> plots;
    GetVisiblePlots(plots);
    PlotLayout::Input in;
    GetClientRect(&in.client);
    in.visible = static_cast<int>(plots.size());
    // The layout receives both the count the dialog chose and the number of charts actually shown.
    in.chosen = m_plotTypeDlg->GetPlotCount();
    in.stacked = m_plotTypeDlg->IsStacked();
    in.ratio = m_plotTypeDlg->GetRatio();
    in.maximised = m_bMaximised;
    const PlotLayout::Result out = PlotLayout::Compute(in);
    // Outside the maximised state, the split ratio (in percent) that the layout returns is written
    // back to the dialog and kept as a fraction. For example, a ratio of 60 gives m_fShare = 0.6.
    if (!m_bMaximised) {
        m_plotTypeDlg->SetRatio(out.ratio);
        m_fShare = static_cast<float>(out.ratio * 0.01);
    }
    // Rectangles are paired with visible plots by position. Any extra rectangles, or plots beyond
    // them, are left untouched.
    for (size_t i = 0; i < plots.size() && i < out.rects.size(); ++i)
        plots[i]->GetChartCtrl().MoveWindow(out.rects[i], true);
    // When maximised, the active chart is raised above the other charts.
    if (m_bMaximised)
        if (CPlot* active = m_plots->GetActivePlot(); active && active->GetChartCtrl().m_hWnd)
            active->GetChartCtrl().m_hWnd->raise();
    // Runs after the moves, so the frame follows the charts' new geometry.
    PlaceActivePlotFrame();
}

CRect CTaveloView::GetActiveFrameRect() const
{
    // Returns an empty rectangle when there is no frame widget.
    CRect r;
    if (m_pFrame && m_pFrame->m_hWnd) {
        const QRect g = m_pFrame->m_hWnd->geometry();
        r = CRect(g.left(), g.top(), g.left() + g.width(), g.top() + g.height());
    }
    return r;
}

bool CTaveloView::PlaceActivePlotFrame()
{
    if (!m_pFrame || !m_pFrame->m_hWnd)
        return false;
    // When maximised, the frame is hidden but the call still reports success.
    if (m_bMaximised) {
        m_pFrame->ShowWindow(SW_HIDE);
        return true;
    }
    CPlot* active = m_plots->GetActivePlot();
    QWidget* chart = active ? active->GetChartCtrl().m_hWnd : nullptr;
    // Returns false when there is no active chart widget. The frame then stays where it was.
    if (!chart)
        return false;
    const QRect g = chart->geometry();
    // The frame is derived from the chart's geometry in the parent's coordinates. FrameAround
    // decides the margin.
    const CRect frame = PlotLayout::FrameAround(CRect(g.left(), g.top(), g.left() + g.width(), g.top() + g.height()));
    m_pFrame->MoveWindow(frame, true);
    m_pFrame->ShowWindow(SW_SHOW);
    // Behind the charts so that it shows as a border around the active one.
    m_pFrame->m_hWnd->lower();
    return true;
}

// ---- update hints ----------------------------------------------------------------------------------

void CTaveloView::OnUpdate(CView*, LPARAM hint, CObject* hintObject)
{
    // Hints that arrive before OnInitialUpdate are dropped. OnInitialUpdate sends the opening hint
    // itself once the view is ready.
    if (!m_bInitialised)
        return;
    PlotViewHost& host = PlotViewHost::Current();
    CTaveloDoc* doc = GetTaveloDoc();
    // A hint object that is not a CChannelRef falls back to the document's current measurement on
    // channel 0. Without a document the measurement is null.
    auto hintRef = [&]() {
        if (auto* r = dynamic_cast<CChannelRef*>(hintObject))
            return *r;
        return CChannelRef(doc ? doc->GetCurrentMeasurement() : nullptr, 0);
    };
    switch (hint) {
    case kHintOpened: {
        const int active = m_plots->GetActiveIndex();
        // Covers every slot, not just the shown ones. Each slot is made active in turn because
        // SetActivePlotType works on the active plot. A type is set, which clears its series, only
        // when it differs from the plot's current type.
        for (int i = 0; i < CPlotCollection::kPlots; ++i) {
            m_plots->SetActiveIndex(i);
            const CPlotInfo* info = m_plotTypeDlg->GetPlotTypeInfo(i);
            const CPlotInfo* has = m_plots->GetPlot(i)->GetPlotInfo();
            if (info && (!has || has->GetPlotType() != info->GetPlotType()))
                SetActivePlotType(info);
        }
        // Restores the index directly instead of through SetActivePlot, so no frame move or
        // retitling happens here.
        m_plots->SetActiveIndex(active);
        host.ReadChartAxes(*this);
        host.ReloadBars(*this);
        m_bLayoutUpToDate = true;
        host.ShowPlotTypeToolbar(*this);
        break;
    }
    case kHintSelected: {
        // Routings are refreshed on every selection hint. The reference measurement changes only
        // when the dialog's division-update option is on.
        m_plotTypeDlg->UpdateRoutings();
        const CChannelRef ref = hintRef();
        CMeasurement* m = ref.measurement;
        if (!m || !m_plotTypeDlg->IsDivisionUpdateOn())
            break;
        // Case one: an unsaved measurement with channel c in range becomes the reference on
        // channel c. Case two: a saved one whose hinted channel was measured on input c becomes
        // the reference on channel 0. Case three: an unsaved one with c out of range only warns,
        // and only when dividing by a reference measurement is on. Any other case changes nothing.
        const int c = m_plotTypeDlg->GetDivUpdateChannel();
        if (!m->IsSaved() && c >= 0 && c < m->GetChannelCount())
            m_data.SetReference(CChannelRef(m, c));
        else if (m->IsSaved() && m->GetChannelInfo(ref.channel).channelIndex == c)
            m_data.SetReference(CChannelRef(m, 0));
        else if (!m->IsSaved() && m_settings.freqDomain.divideUsingRefMeasAsDivisor >= 1)
            AfxMessageBox(CString("The selected reference measurement channel is not valid for the current measurement. "
                                  "Check that the reference measurement channel is set properly in 'Plot->Plot Type/"
                                  "Routing/Test...'."));
        break;
    }
    case kHintAveraged:
        // Only a CChannelRef that carries a measurement starts the deferred re-plot.
        if (auto* r = dynamic_cast<CChannelRef*>(hintObject); r && r->measurement)
            RecomputeAveraged(r->measurement);
        break;
    case kHintClosing:
        host.CloseView(*this);
        break;
    case kHintRenamed:
        // As with averaging, only a CChannelRef with a measurement leads to the curves being
        // renamed.
        if (auto* r = dynamic_cast<CChannelRef*>(hintObject); r && r->measurement)
            RenameMeasurementCurves(r->measurement);
        break;
    case kHintNewMeasurement:
        RouteNewMeasurement(hintRef());
        break;
    default:
        break;
    }
}

void CTaveloView::RouteNewMeasurement(const CChannelRef& delivered)
{
    PlotViewHost& host = PlotViewHost::Current();
    // With plotting options 0 and 1, only the host's active view takes the new measurement. With
    // any other value, every view routes it.
    const int plotting = host.PlottingOption();
    if ((plotting == 0 || plotting == 1) && host.GetActiveView() != this)
        return;
    // PlotChannel and QueryOverlay check this flag while the routing runs. The Restore guard below
    // clears it on every exit, including the early return after a declined overlay dialog.
    m_bInNewMeasurementUpdate = true;
    m_plotTypeDlg->UpdateRoutings();
    const CChannelRef ref = delivered;
    const int savedActive = m_plots->GetActiveIndex();
    // The overlay-question setting is saved here and restored by the guard. After the question has
    // been answered once it is switched off, so the per-plot drawing does not ask again.
    const bool savedOverlay = host.OverlaySettingsBeforePlot();
    struct Restore {
        CTaveloView& v;
        PlotViewHost& h;
        bool overlay;
        ~Restore()
        {
            v.m_bInNewMeasurementUpdate = false;
            h.SetOverlaySettingsBeforePlot(overlay);
        }
    } restore{*this, host, savedOverlay};

    CTaveloDoc* doc = GetTaveloDoc();
    // The question is asked only when the active plot already has curves and the document has at
    // most one window. Declining it leaves this view without the new measurement.
    if (savedOverlay && (!doc || doc->GetViewCount() < 2)) {
        if (m_plots->GetActivePlot()->CountCurves() > 0 && !host.RunOverlayDialog(*this))
            return;
        host.SetOverlaySettingsBeforePlot(false);
    }

    DrawIntoChosenPlots(ref);
    // DrawIntoChosenPlots moves the active index, so it is put back before retitling.
    m_plots->SetActiveIndex(savedActive);

    // With keep-unplotted option 0, every measurement drawn in no window of the document is
    // deleted, except the one just delivered.
    if (doc && host.KeepUnplottedOption() == 0) {
        // The measurement just delivered stays: "Ask to save after" and the next windows need it.
        std::vector<CMeasurement*> keep;
        if (ref.measurement)
            keep.push_back(ref.measurement);
        // Each view reports the measurements of its own curves. The same measurement listed by
        // several views is harmless in a keep list.
        for (PlotViewCalls* v : doc->GetViews())
            for (CMeasurement* m : v->CollectUsedMeasurements())
                keep.push_back(m);
        doc->DeleteMeasurementsNotIn(keep);
    }
    if (doc)
        doc->UpdateWindowTitles(true);
    else
        SetFrameTitle(BuildPlotWindowTitle(GetActivePlotChannel()));
    // skipIfActive is false so that the frame, axis bar and toolbar are refreshed even though the
    // index has not changed.
    SetActivePlot(savedActive, false);
    host.ReadChartAxes(*this);
    host.ShowPlotTypeToolbar(*this);
    host.RunAfterMeasurementAction();
    if (host.CalculateParametersOption())
        host.CalculateRoomAcoustics(*this);
    host.ReloadBars(*this);
    // Marks the layout as matching the new contents, as the opening hint does.
    m_bLayoutUpToDate = true;
}

void CTaveloView::DrawIntoChosenPlots(const CChannelRef& ref)
{
    // Routes plot p to r, applies that measurement's time window and draws the plot. The loop has
    // already made p active.
    auto routeAndDraw = [&](const CChannelRef& r, int p) {
        m_plotTypeDlg->SetRouting(p, r);
        ApplyNewMeasurementWindow(r);
        PlotActiveChannel();
    };
    const int chosen = m_plotTypeDlg->GetPlotCount();
    // Only the first GetPlotCount plots are visited, capped at the collection size.
    for (int p = 0; p < chosen && p < CPlotCollection::kPlots; ++p) {
        m_plots->SetActiveIndex(p);
        std::vector<int> channels = m_plotTypeDlg->GetChartChannels(p);
        // An empty channel list behaves like -1.
        if (channels.empty())
            channels.push_back(-1);
        const int first = channels.front();
        // A first entry of -2 leaves this plot untouched.
        if (first == -2)
            continue;
        // With -1, the plot takes the delivered reference as it is, whatever its channel.
        if (first == -1) {
            routeAndDraw(ref, p);
            continue;
        }
        // Without a measurement the count is 0, so every numbered case below skips the plot.
        const int count = ref.measurement ? ref.measurement->GetChannelCount() : 0;
        if (channels.size() == 1) {
            int channel = first;
            if (ref.measurement && ref.measurement->IsSaved()) {
                // A saved file's channels keep the input they were measured on: a file of input 2
                // alone belongs to the plot routed to 2, and a file of several inputs to the plot
                // of each of them, each drawing its own channel.
                channel = -1;
                // Finds the file channel measured on input first. For example, a saved file whose
                // channels have inputs {2, 3}, routed to 3, draws channel 1. If no channel
                // matches, the plot is skipped.
                for (int j = 0; j < count && channel < 0; ++j)
                    if (ref.measurement->GetChannelInfo(j).channelIndex == first)
                        channel = j;
            }
            // A channel the measurement does not have would route another channel's record.
            if (channel < 0 || channel >= count)
                continue;
            routeAndDraw(CChannelRef(ref.measurement, channel), p);
            continue;
        }
        // With several channels, each one the measurement has is routed and drawn in turn into the
        // same plot, so the plot's routing ends on the last of them.
        for (int k : channels)
            if (k >= 0 && k < count)
                routeAndDraw(CChannelRef(ref.measurement, k), p);
    }
}

void CTaveloView::ShowDocumentMeasurements()
{
    CTaveloDoc* doc = GetTaveloDoc();
    if (!doc)
        return;
    std::vector<CMeasurement*> filled;
    // Only measurements that have channels are shown. An empty document changes nothing.
    for (CMeasurement* m : doc->GetMeasurements())
        if (m && m->GetChannelCount() > 0)
            filled.push_back(m);
    if (filled.empty())
        return;
    // Oldest first, so that the current measurement ends up routed (and on top) as after its run;
    // the window was asked for, so neither the overlay question nor "Do NOT plot" applies here.
    m_bShowingDocument = true;
    m_plotTypeDlg->UpdateRoutings();
    const int savedActive = m_plots->GetActiveIndex();
    for (CMeasurement* m : filled)
        DrawIntoChosenPlots(CChannelRef(m, 0));
    m_plots->SetActiveIndex(savedActive);
    m_bShowingDocument = false;
    SetActivePlot(savedActive, false);
}

void CTaveloView::RecomputeAveraged(CMeasurement* m)
{
    auto& pending = pendingAveraged();
    // first is read before the push, so only the hint that starts an empty list posts the timer.
    // Later hints join that batch, and a measurement already listed is not added twice.
    const bool first = pending.empty();
    if (std::find(pending.begin(), pending.end(), m) == pending.end())
        pending.push_back(m);
    // The document sends one hint per channel: the curves are computed once, after the batch.
    if (first)
        QTimer::singleShot(0, [] { FlushAveraged(); });
}

void CTaveloView::FlushAveraged()
{
    std::vector<CMeasurement*> list;
    // Takes the whole list and leaves the shared one empty, so hints that arrive during the
    // re-plot start a new batch.
    list.swap(pendingAveraged());
    // Iterates a copy of the live set, so views created or destroyed during the re-plot do not
    // disturb the loop.
    for (CTaveloView* view : std::vector<CTaveloView*>(liveViews().begin(), liveViews().end())) {
        const int active = view->m_plots->GetActiveIndex();
        for (int p = 0; p < view->m_plots->GetCount(); ++p) {
            CPlot* plot = view->m_plots->GetPlot(p);
            std::vector<CChannelRef> curves;
            plot->GetCurveList(curves);
            std::vector<CChannelRef> mine;
            // Only this plot's curves of the averaged measurements are redrawn; its other curves
            // stay as they are.
            for (const CChannelRef& c : curves)
                if (std::find(list.begin(), list.end(), c.measurement) != list.end())
                    mine.push_back(c);
            if (mine.empty())
                continue;
            // The computations work on the active plot, so each plot is made active first. The
            // view's original index comes back after all of its plots are done.
            view->m_plots->SetActiveIndex(p);
            // Declared before the batch scope, so it is destroyed after it: the single repaint
            // comes after the batch is dropped.
            RepaintOff off(plot);
            view->ComputeCurvesAhead(mine, p);
            const CurvesAheadScope ahead{view->m_curvesAhead};
            for (const CChannelRef& c : mine)
                view->PlotCurve(c, p, plot->FindCurveIndex(c));
        }
        view->m_plots->SetActiveIndex(active);
    }
}

// ---- titles and texts --------------------------------------------------------------------------------

CString CTaveloView::BuildPlotWindowTitle(CMeasurement* measurement, int channel) const
{
    return BuildPlotWindowTitle(CChannelRef(measurement, channel));
}

CString CTaveloView::BuildPlotWindowTitle(const CChannelRef& ref) const
{
    PlotWindowTitleInput in;
    in.setupName = m_strSetupName;
    in.setupModified = m_bSetupModified;
    in.nameOnly = m_bNameOnlyTitle;
    if (const CPlotInfo* info = m_plotTypeDlg->GetPlotTypeInfo(m_plots->GetActiveIndex()))
        in.plotTypeName = info->GetName();
    if (CMeasurement* m = ref.measurement) {
        in.hasMeasurement = true;
        in.channelMode = m->GetChannelMode();
        in.saved = m->IsSaved();
        in.sequenceNumber = static_cast<unsigned>(m->GetSequenceNumber());
        in.routedChannel = ref.channel;
        in.channelCount = m->GetChannelCount();
        // Short display paths of the first two files. The second is filled only for a measurement
        // with more than one channel.
        in.name1 = m->GetFile(0).GetShortDisplayPath(1, true);
        in.name2 = m->GetChannelCount() > 1 ? m->GetFile(1).GetShortDisplayPath(1, true) : CString();
    }
    return PlotWindowTitle::Build(in);
}

void CTaveloView::SetFrameTitle(const CString& title)
{
    // The title is stored even without a widget, so it is known before the window exists.
    m_strFrameTitle = title;
    if (!m_hWnd)
        return;
    // The caption is the plot window's (the MDI child around the view), never the main window's;
    // a view shown on its own carries it itself.
    QWidget* frame = m_hWnd;
    // Walks up from the view to the nearest MDI sub-window or top-level widget.
    while (frame && !qobject_cast<QMdiSubWindow*>(frame) && !frame->isWindow())
        frame = frame->parentWidget();
    // Only an MDI child, or the view itself when it is its own window, is retitled. Another
    // top-level widget is left as it is.
    if (frame && (qobject_cast<QMdiSubWindow*>(frame) || frame == m_hWnd))
        frame->setWindowTitle(AfxTextToQt(title));
}

CString CTaveloView::GetPlotTypeTitle(CMeasurement* m)
{
    PlotTypeTitleInput in;
    CPlot* plot = m_plots->GetActivePlot();
    const CPlotInfo* info = plot ? plot->GetPlotInfo() : nullptr;
    in.hasPlotInfo = info != nullptr;
    // Without a plot or its plot info, only hasPlotInfo = false is passed on, and the builder
    // decides the text.
    if (!info)
        return PlotTypeTitle::Build(in);
    in.plotType = info->GetPlotType();
    in.plotInfoName = info->GetName();
    in.timeProcessingFirst = m_settings.freqDomain.useTimeDataProcessing;
    in.processingPrefix = m_settings.timeData[0].GetProcessingPrefix(false);
    // Only plot types 0 to 3 index the four time-data records. Other types leave timeDataTitle
    // empty.
    if (in.plotType >= 0 && in.plotType <= 3)
        in.timeDataTitle = m_settings.timeData[in.plotType].GetPlotTitle(in.plotInfoName);
    in.displayType = m_settings.freqResponse.type;
    in.harmonicDistortion = m_settings.freqResponse.distortion;
    in.plotFundamental = m_settings.harmonics.plotFundamental;
    in.distortionPlacement = m_settings.harmonics.plotFundamentalOption;
    in.firstFrequencyPlot = m_plots->IsPlotTypeAbsent(m_plots->GetActiveIndex(), 4);
    in.smoothing = m_settings.freqResponse.useSmoothing;
    in.yScaling = m_settings.freqResponse.yAxis;
    // The level and unit fields come from the measurement's first channel, whatever channel is
    // routed.
    if (m && m->GetChannelCount() > 0) {
        CChannelInfo& c = m->GetChannelInfo(0);
        CScopeSettings& scope = m_settings.freqDomain.scope;
        in.levelCalibration = c.UseLevelCalibration(scope);
        in.levelType = c.GetLevelType(scope);
        in.transient = c.IsTransient();
        in.unitText = c.GetUnitText();
    }
    in.scopeModeTransfer = m_settings.freqDomain.scope.transferFunctionsInScope;
    in.airborneLabel = m_texts.airborneLabel;
    in.impactLabel = m_texts.impactLabel;
    in.waterfallMode = m_settings.waterfall.mode;
    in.roomParameter = m_settings.roomAcPlot.PlotType();
    in.userLimit1 = m_settings.userDefined.txxLower;
    in.userLimit2 = m_settings.userDefined.txxUpper;
    in.strengthMode = m_settings.userDefined.strengthSettings.type;
    in.parameterIndex = m_settings.parameterPlot.type;
    in.parameterFrequency = m_settings.parameterPlot.markerFrequency;
    return PlotTypeTitle::Build(in);
}

CString CTaveloView::GetRoomAcousticsTitle()
{
    // Only the room-acoustics fields are filled in. The builder's other inputs keep their
    // defaults.
    PlotTypeTitleInput in;
    in.roomParameter = m_settings.roomAcPlot.PlotType();
    in.userLimit1 = m_settings.userDefined.txxLower;
    in.userLimit2 = m_settings.userDefined.txxUpper;
    in.strengthMode = m_settings.userDefined.strengthSettings.type;
    return PlotTypeTitle::RoomAcoustics(in);
}

void CTaveloView::SetPlotTexts(const CChannelRef& ref, bool axisTitles, const CString& xTitle, const CString& yTitle)
{
    CMeasurement* m = ref.measurement;
    CPlot* plot = m_plots->GetActivePlot();
    // Without an active plot nothing is titled.
    if (!plot)
        return;
    ChartModel& chart = plot->Chart();
    const RefreshTextValues& o = m_refreshText;
    // The axes are titled by the plot type even where no measurement is routed (a rating's
    // result window plots curves computed from other windows).
    if (axisTitles && o.units) {
        if (ChartAxis* a = chart.Axis(ChartAxis::Bottom))
            a->title = xTitle;
        if (ChartAxis* a = chart.Axis(ChartAxis::Left))
            a->title = yTitle;
        // A plot of type 7 also has its depth axis titled, from the waterfall settings.
        if (GetPlotType(m_plots->GetActiveIndex()) == 7)
            if (ChartAxis* a = chart.Axis(ChartAxis::Depth))
                a->title = m_settings.waterfall.GetDepthAxisTitle();
    }
    // The footer and the title need a measurement; the axis titles above do not.
    if (!m)
        return;
    PlotTexts::FooterInput f;
    f.nameOption = o.measurementName;
    f.commentOption = o.comment;
    f.dateOption = o.measurementDate;
    f.plottedOption = o.lastPlotDate;
    f.channelTitle = m->GetChannelTitle(ref.channel);
    f.comment = m->GetChannelInfo(ref.channel).GetComment();
    f.dateTime = m->GetDateTimeText(ref.channel);
    // An injected clock, when set, replaces the system time for the date the curve was plotted.
    const std::time_t now = m_clock ? m_clock() : std::time(nullptr);
    // localtime_r fills f.now in place and does not share a static buffer.
    localtime_r(&now, &f.now);
    CString line1, line2;
    PlotTexts::FooterLines(f, line1, line2);
    // Empty lines are dropped. When both are empty, the footer block keeps whatever it showed
    // before.
    if (!line1.IsEmpty() || !line2.IsEmpty())
        if (ChartTextBlock* foot = chart.TextBlock(10)) {
            foot->lines.clear();
            if (!line1.IsEmpty())
                foot->lines.push_back(line1);
            if (!line2.IsEmpty())
                foot->lines.push_back(line2);
        }
    if (o.measurementTitle || o.plotTypeTitle) {
        CString title;
        // When a start is detected, the title begins with the delay text. It is computed from the
        // start offset in samples, the first channel's sampling rate and the speed of sound, and
        // given in feet when the x axis uses feet.
        if (m_settings.freqDomain.timeWindow.detectStart) {
            const double fs = m->GetChannelInfo(0).samplingFrequency;
            title = PlotTexts::DelayText(m_texts.startOffsetSamples, fs,
                                         m_settings.timeData[0].speedOfSoundInMeterPerSec,
                                         m_settings.timeData[0].xAxis == CAxisType::FEET);
        }
        if (o.plotTypeTitle)
            title += GetPlotTypeTitle(m);
        const CString name = m->GetChannelInfo(ref.channel).GetName();
        // For example, with both options on, a type title "X" and the name "Mic" give "X - Mic".
        // With only the measurement title on, the result is "Mic". With an empty name, no
        // separator is added.
        if (o.measurementTitle) {
            if (!o.plotTypeTitle)
                title += name;
            else if (!name.IsEmpty())
                title += " - " + name;
        }
        // A chart without this text block keeps its title as it was.
        if (ChartTextBlock* t = chart.TextBlock(22)) {
            t->lines.clear();
            t->lines.push_back(title);
        }
    }
    chart.Invalidate();
}

void CTaveloView::RenameMeasurementCurves(CMeasurement* m)
{
    if (!m)
        return;
    std::vector<CPlot*> plots;
    GetVisiblePlots(plots);
    for (CPlot* plot : plots)
        for (int j = 0; j < m->GetChannelCount(); ++j) {
            // Only the channels of m that have a curve on this plot are renamed.
            const int i = plot->FindCurveIndex(CChannelRef(m, j));
            if (i < 0)
                continue;
            // The channel id is read from the curve's series name. Every series of the chart with
            // exactly that id, such as the main curve and its companions, gets a title rebuilt by
            // the plot.
            const CString id = CPlot::ChannelIdOfSeriesName(plot->Chart().Series(i)->name);
            if (id.IsEmpty())
                continue;
            ChartModel& chart = plot->Chart();
            for (int s = 0; s < chart.SeriesCount(); ++s)
                // The whole id: channel 1's lies inside channel 10's.
                if (CPlot::ChannelIdOfSeriesName(chart.Series(s)->name) == id)
                    chart.Series(s)->title = plot->MakeCurveTitle(m, j, s);
            chart.Invalidate();
        }
    // Afterwards the active plot's footer and title are rebuilt for its routed channel, leaving
    // the axis titles untouched.
    SetPlotTexts(GetActivePlotChannel(), false, CString(), CString());
}

void CTaveloView::OnFileExportPlot()
{
    CPlot* plot = m_plots->GetActivePlot();
    if (!plot)
        return;
    ProfileStore& profile = ProfileStore::instance();
    // With the white-background option, the chart's colours are swapped for the export. They are
    // swapped back at the end whether the dialog was accepted or cancelled.
    if (m_bWhiteBackground)
        SwapChartColors(m_savedColors, plot->Chart(), true);
    const CString ext = profile.GetProfileString(kProfileSection, "ExportPlotExtension");
    const CString fileName = profile.GetProfileString(kProfileSection, "ExportPlotFileName");
    // The picture's size and background are chosen beside the file name ("&Options...").
    ExportChartOptionsFileDlg dlg([this] { RunDialog(kCopyPlotOptionsTemplate, 1); },
                                  (ext.Left(1) == "." ? ext.Mid(1) : ext).c_str(), fileName.c_str(),
                                  OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                                  "JPEG interchange format Files(*.jpg)|*.jpg|Windows Enhanced Metafiles (*.emf)|*.emf|"
                                  "Windows Metafiles (*.wmf)|*.wmf|Bitmap Files (*.bmp)|*.bmp|Image Files (*.png)|*.png|"
                                  "Image Files (*.pcx)|*.pcx|Plot Chart Files(*.tee)|*.tee|Chart Settings ASCII Files "
                                  "(*.ttx)|*.ttx||",
                                  this);
    // The filter index defaults to 1, the first type, when none is stored.
    dlg.m_ofn.nFilterIndex = profile.GetProfileInt(kProfileSection, "ExportPlotIndex", 1);
    dlg.m_ofn.lpstrInitialDir = profile.GetProfileString(kProfileSection, "ExportPlotDir");
    // An empty folder, or "c:\" in any letter case, falls back to $HOME. Without HOME set, the
    // folder is empty.
    if (dlg.m_ofn.lpstrInitialDir.IsEmpty() || dlg.m_ofn.lpstrInitialDir.CompareNoCase("c:\\") == 0)
        dlg.m_ofn.lpstrInitialDir = CString(std::getenv("HOME") ? std::getenv("HOME") : "");
    if (dlg.DoModal() == IDOK) {
        CString path = dlg.GetPathName();
        // A name typed without an extension gets the chosen type's, as the data export's does:
        // the extension is what picks the format, and without one nothing would be written.
        if (const int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
            path.Mid(slash + 1).ReverseFind('.') < 0) {
            static const char* const kTypes[] = {".jpg", ".emf", ".wmf", ".bmp", ".png", ".pcx", ".tee", ".ttx"};
            const int index = dlg.m_ofn.nFilterIndex;
            // Filter indices 1 to 8 map to kTypes[0] to kTypes[7]; any other index appends ".jpg".
            // For example, index 5 appends ".png".
            path += kTypes[index >= 1 && index <= 8 ? index - 1 : 0];
        }
        PlotViewHost::Current().ExportPlot(*this, *plot, path);
        // Stores the folder with its trailing separator, the extension with its dot, the filter
        // index and the bare file name. For example, "/tmp/a.png" stores "/tmp/", ".png" and "a";
        // a name without a dot stores an empty extension.
        const int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
        const CString folder = slash >= 0 ? path.Left(slash + 1) : CString();
        const CString file = slash >= 0 ? path.Mid(slash + 1) : path;
        const int dot = file.ReverseFind('.');
        profile.WriteProfileString(kProfileSection, "ExportPlotDir", folder.c_str());
        profile.WriteProfileString(kProfileSection, "ExportPlotExtension", dot >= 0 ? file.Mid(dot).c_str() : "");
        profile.WriteProfileString(kProfileSection, "ExportPlotIndex", CString::Formatted("%d", dlg.m_ofn.nFilterIndex).c_str());
        profile.WriteProfileString(kProfileSection, "ExportPlotFileName", dot >= 0 ? file.Left(dot).c_str() : file.c_str());
    }
    if (m_bWhiteBackground)
        SwapChartColors(m_savedColors, plot->Chart(), false);
}

void CTaveloView::OnFileExportData()
{
    ProfileStore& profile = ProfileStore::instance();
    CString folder = profile.GetProfileString(kProfileSection, "ExportDataInPlotDir");
    // The default name is "Data<n>", with n one below the number of windows initialised so far.
    // After three windows it is "Data2".
    const CString path = ExportActivePlotData(CString::Formatted("Data%u", static_cast<unsigned>(s_windowCounter - 1)), folder);
    // A cancelled dialog returns an empty path and leaves the stored folder unchanged.
    if (!path.IsEmpty()) {
        const int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
        // A path without a separator stores an empty folder.
        profile.WriteProfileString(kProfileSection, "ExportDataInPlotDir", slash >= 0 ? path.Left(slash + 1).c_str() : "");
    }
}

CString CTaveloView::ExportActivePlotData(const CString& defaultName, const CString& folder, CPlot* plot)
{
    PlotViewHost& host = PlotViewHost::Current();
    CSaveExportOptionsDlg dlg("txt", defaultName.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                              "Data columns Files(*.txt)|*.txt||", this);
    dlg.m_ofn.lpstrInitialDir = folder;
    dlg.m_options = host.GetExportOptions();
    CTaveloDoc* doc = GetTaveloDoc();
    // Single-plot export is offered only when at most one chart is visible and the document has at
    // most one window.
    dlg.m_bSinglePlot = GetVisiblePlotCount() <= 1 && (!doc || doc->GetViews().size() <= 1);
    if (dlg.DoModal() != IDOK)
        return CString();
    // The choices made beside the file name are the program's from now on, and the export
    // below already writes with them.
    host.SetExportOptions(dlg.m_options);
    const CString path = dlg.GetPathName();
    // This window's plot, not whichever window the program last called active.
    if (!plot)
        plot = m_plots->GetActivePlot();
    if (plot)
        host.ExportPlot(*this, *plot, path);
    // The path is returned even when there was no plot to export, so the caller still stores the
    // folder.
    return path;
}

// ---- routing and dispatch ------------------------------------------------------------------------

void CTaveloView::PlotActiveChannel()
{
    // Routings are refreshed first, so the routing count reflects the current document.
    m_plotTypeDlg->UpdateRoutings();
    CPlot* plot = m_plots->GetActivePlot();
    // Returns without drawing when there is no active plot or no routing, or when the plot is of
    // type 8.
    if (!plot || m_plotTypeDlg->GetRoutingCount() == 0 || CPlotInfo::GetPlotType(plot->GetPlotInfo()) == 8)
        return;
    // Repainting stays off until the function returns, so the erase and the redraw appear
    // together.
    RepaintOff off(plot);
    const CChannelRef ref = ApplyActivePlotType();
    bool erase = m_bEraseBeforePlot;
    // QueryOverlay may ask the user and may change m_bEraseBeforePlot. A declined dialog returns
    // before anything is erased.
    if (!QueryOverlay(&erase))
        return;
    // Erasing keeps snapshot curves and restarts the curve-style slots at 1. In solo mode, the
    // existing series are instead made inactive so that only the new curve shows.
    if (erase) {
        plot->RemoveCurvesExceptSnapshots();
        m_nSlotCounter = 1;
    } else if (m_bSoloCurve) {
        for (int i = 0; i < plot->Chart().SeriesCount(); ++i)
            plot->Chart().Series(i)->active = false;
    }
    PlotChannel(ref);
    // Moves the time-window and frequency-marker series to the end of the list, and updates the
    // statistics and band labels.
    RaiseAuxiliarySeries(m_plots->GetActiveIndex());
}

CChannelRef CTaveloView::ApplyActivePlotType()
{
    // With route-and-retype off, an empty reference is returned and the plot type is left
    // unchanged.
    if (!m_bRouteAndRetype)
        return CChannelRef();
    m_plotTypeDlg->UpdateRoutings();
    if (m_plotTypeDlg->GetRoutingCount() == 0)
        return CChannelRef();
    CPlot* plot = m_plots->GetActivePlot();
    const int active = m_plots->GetActiveIndex();
    // The plot's remembered series names are cleared here. PlotByType fills them again after a
    // successful draw.
    plot->GetVisibleSeriesNames().clear();
    const CPlotInfo* info = m_plotTypeDlg->GetPlotTypeInfo(active);
    const CPlotInfo* has = plot->GetPlotInfo();
    // Changing the type removes every series of the plot, snapshots included.
    if (info && (!has || has->GetPlotType() != info->GetPlotType()))
        SetActivePlotType(info);
    return m_plotTypeDlg->GetRoutingRef(active);
}

bool CTaveloView::SetActivePlotType(const CPlotInfo* info)
{
    if (!info) {
        AfxMessageBox(CString("No new plot type selected"));
        return false;
    }
    CPlot* plot = m_plots->GetActivePlot();
    if (!plot) {
        AfxMessageBox(CString("No current plot"));
        return false;
    }
    // Unlike RemoveCurvesExceptSnapshots, this clears snapshot series too. The curve-style slots
    // restart at 1.
    plot->Chart().RemoveAllSeries();
    m_nSlotCounter = 1;
    return plot->SetPlotInfo(info, true);
}

void CTaveloView::PlotChannel(const CChannelRef& ref)
{
    const int active = m_plots->GetActiveIndex();
    // Without a measurement the plot is still drawn once, so rating types, whose curves come from
    // other windows, get their curves.
    if (!ref.measurement) {
        PlotCurve(ref, active, -1);
        return;
    }
    // During a new-measurement update, plotting option 0 draws nothing in any view, and option 1
    // draws only in the host's active view.
    if (m_bInNewMeasurementUpdate) {
        PlotViewHost& host = PlotViewHost::Current();
        const int plotting = host.PlottingOption();
        if (plotting == 0 || (plotting == 1 && host.GetActiveView() != this))
            return;
    }
    const std::vector<int> channels = m_plotTypeDlg->GetChartChannels(active);
    const int first = channels.empty() ? -1 : channels.front();
    if (first == -2)
        return;
    // With -1, every channel of the measurement is drawn. A type-7 plot takes only the first
    // channel, or none for a measurement without channels.
    if (first == -1) {
        const bool waterfall = GetPlotType(active) == 7;
        const int count = waterfall ? std::min(1, ref.measurement->GetChannelCount()) : ref.measurement->GetChannelCount();
        std::vector<CChannelRef> channels;
        for (int c = 0; c < count; ++c)
            channels.emplace_back(ref.measurement, c);
        ComputeCurvesAhead(channels, active);
        const CurvesAheadScope ahead{m_curvesAhead};
        // Each channel is added as a new curve (series -1), in channel order.
        for (const CChannelRef& c : channels)
            PlotCurve(c, active, -1);
        return;
    }
    // A plot with explicit channels draws only the reference it was given.
    PlotCurve(ref, active, -1);
}

// The frequency curves of every channel run ahead on the worker pool, unless a reference file
// is to be stored or subtracted (the first channel does that, and switches it off).
void CTaveloView::ComputeCurvesAhead(const std::vector<CChannelRef>& channels, int plot)
{
    // Any earlier batch is dropped first, so a skipped or failed computation leaves none behind.
    m_curvesAhead.reset();
    const int type = GetPlotType(plot);
    // Only plot types 4, 5 and 6 are computed ahead. Storing or subtracting a time reference, or
    // storing a frequency reference, also prevents it.
    if ((type != 4 && type != 5 && type != 6) || m_data.StoreTimeReference() || m_data.SubtractTimeReference() ||
        m_data.StoreFreqReference())
        return;
    // The time window is cut against each channel's own data: channels of other lengths or
    // rates than the first are computed one by one, each with its own window.
    if (!channels.empty()) {
        const auto shape = [](const CChannelRef& c) {
            if (!c.measurement || c.channel < 0 || c.channel >= c.measurement->GetChannelCount())
                return std::make_pair(0, 0.0);
            const CChannelInfo& i = c.measurement->GetChannelInfo(c.channel);
            return std::make_pair(static_cast<int>(i.length), static_cast<double>(i.samplingFrequency));
        };
        // For example, channels of 48000 samples at 48 kHz and one of 44100 samples give no batch,
        // and each channel is then computed on its own.
        for (const CChannelRef& c : channels)
            if (shape(c) != shape(channels.front()))
                return;
        // The first channel's time window stands for all of them, which holds because they share
        // length and rate.
        PrepareTimeWindows(channels.front());
    }
    try {
        m_curvesAhead =
            PlotViewHost::Current().MakeCalculation()->ComputeFrequencyCurvesAhead(channels, type, *this);
    } catch (const std::exception&) {
        m_curvesAhead.reset();   // then each channel is computed in its turn
    }
}

void CTaveloView::PlotCurve(const CChannelRef& ref, int plot, int series)
{
    // The window is prepared for this channel before its limits are read.
    PrepareTimeWindows(ref);
    TimeWindowSettings& window = m_settings.freqDomain.timeWindow;
    const int lower = window.windowLowerLimitSamples;
    const int upper = window.windowUpperLimitSamples;
    // The limits are inclusive: lower 100 and upper 1099 give a length of 1000 samples.
    const int length = upper - lower + 1;
    // Only type 10 with several slices enabled walks the data window by window. Everything else
    // draws once with the prepared window.
    if (GetPlotType(plot) != 10 || !m_settings.parameterPlot.severalSlices || !ref.measurement || length < 1) {
        PlotByType(ref, plot, series);
        return;
    }
    const int windowType = window.windowType;
    const bool filtering = m_settings.timeData[0].filtering;
    const bool transfer = m_settings.freqDomain.scope.transferFunctionsInScope;
    const int samples = ref.measurement->GetChannelInfo(ref.channel).length;
    int start = 0;
    // Draws at most 1000 slices. For example, 2500 samples with a length of 1000 give the windows
    // 0–999, 1000–1999 and 2000–2499, all into the same series.
    for (int slice = 0; slice < 1000 && start < samples; ++slice, start += length) {
        window.windowLowerLimitSamples = start;
        // The last slice ends with the data.
        window.windowUpperLimitSamples = std::min(start + length - 1, samples - 1);
        PlotByType(ref, plot, series);
    }
    // The filtering, scope-transfer, window-type and limit settings are put back to their values
    // before the slices, whatever the per-slice drawing left in them.
    m_settings.timeData[0].filtering = filtering;
    m_settings.freqDomain.scope.transferFunctionsInScope = transfer;
    window.windowType = windowType;
    window.windowLowerLimitSamples = lower;
    window.windowUpperLimitSamples = upper;
}

void CTaveloView::SetAxisLogarithmic(CPlot& plot, int axis, bool on)
{
    if (ChartAxis* a = plot.Chart().Axis(axis)) {
        a->logarithmic = on;
        // A log axis cannot start at or below zero, so its minimum is raised to 1. The maximum is
        // left as it is.
        if (on && a->minimum <= 0)
            a->minimum = 1;
    }
}

CString CTaveloView::UnitLabel(const CChannelRef& ref, int mode)
{
    // Returns an empty label for no measurement or a channel out of range.
    if (!ref.measurement || ref.channel < 0 || ref.channel >= ref.measurement->GetChannelCount())
        return CString();
    return ref.measurement->GetRatioUnitLabel(&m_data, mode, false, ref.channel);
}

bool CTaveloView::PlotByType(const CChannelRef& ref, int plotIndex, int series)
{
    CPlot* plot = m_plots->GetPlot(plotIndex);
    if (!plot)
        return false;
    PlotViewHost& host = PlotViewHost::Current();
    const CPlotInfo* chosen = m_plotTypeDlg->GetPlotTypeInfo(plotIndex);
    // The status text names the type chosen in the dialog, even if the plot still holds another
    // type.
    host.SetStatusText(CString::Formatted("Plotting %s", chosen ? chosen->GetName().c_str() : ""));
    // The cursor comes back on every exit, including the exception path and the early returns.
    WaitCursor wait;
    (void)plot->TakeTitleText();
    (void)plot->TakeNameText();
    const int type = GetPlotType(plotIndex);
    CString xTitle, yTitle;
    try {
        // A new calculation object is made for each call. The computations draw through this
        // plot's adapter, not the collection's active plot.
        std::unique_ptr<PlotCalculation> calc = host.MakeCalculation();
        CPlotTargetAdapter& target = *m_targets[static_cast<size_t>(plotIndex)];
        // The chart series of the plot type's curve-type row (the record, not the plot's copy,
        // so that a type chosen in the curve styles counts at once).
        const int curveType = m_settings.layout.GetCurveType(type);
        switch (type) {
        case 0:
        case 1:
        case 2:
        case 3: {
            // Types 1 to 3 take the speed of sound from the first time-data record, and type 1
            // always sets process type 1.
            TimeDataSettings& s = m_settings.timeData[type];
            s.kind = type;
            if (type != 0)
                s.speedOfSoundInMeterPerSec = m_settings.timeData[0].speedOfSoundInMeterPerSec;
            if (type == 1)
                s.processType = 1;
            SetAxisLogarithmic(*plot, ChartAxis::Bottom, false);
            // An invalid axis only produces a warning; drawing still goes ahead.
            if (!s.IsXAxisValid())
                AfxMessageBox(CString("Warning: The x axis is invalid"));
            if (!s.IsYAxisValid())
                AfxMessageBox(CString("Warning: The y axis is invalid"));
            s.GetAxisTitles(UnitLabel(ref, 0), xTitle, yTitle);
            // Without a measurement, only the axis titles are produced.
            if (ref.measurement)
                calc->PlotTimeData(target, curveType, ref.measurement, ref.channel, series, *this, s);
            break;
        }
        case 4: {
            FreqResponseSettings::TitleContext c;
            c.unitLabel = UnitLabel(ref, 4);
            c.airborneLabel = m_texts.airborneLabel;
            c.impactLabel = m_texts.impactLabel;
            c.divWithFundamental = m_settings.harmonics.divWithFundamental;
            c.plotFundamental = m_settings.harmonics.plotFundamental;
            m_settings.freqResponse.GetAxisTitles(c, xTitle, yTitle);
            // A false result ends PlotByType at once, without titles, window lines or remembered
            // series.
            if (!PlotFrequencyResponseType(*calc, ref, *plot, series, yTitle))
                return false;
            // A rating names its quantity only once it has run.
            if (m_settings.freqResponse.type == 7 || m_settings.freqResponse.type == 10) {
                // The labels are read again because running the rating may have set them.
                c.airborneLabel = m_texts.airborneLabel;
                c.impactLabel = m_texts.impactLabel;
                m_settings.freqResponse.GetAxisTitles(c, xTitle, yTitle);
            }
            break;
        }
        case 5:
            m_settings.phase.GetAxisTitles(xTitle, yTitle);
            SetAxisLogarithmic(*plot, ChartAxis::Bottom, m_settings.phase.xAxis == 1);
            if (ref.measurement)
                calc->PlotPhase(target, curveType, ref.measurement, ref.channel, series, *this);
            break;
        case 6:
            m_settings.groupDelay.GetAxisTitles(xTitle, yTitle);
            SetAxisLogarithmic(*plot, ChartAxis::Left, m_settings.groupDelay.yAxis == 1);
            SetAxisLogarithmic(*plot, ChartAxis::Bottom, m_settings.groupDelay.xAxis == 1);
            if (ref.measurement)
                calc->PlotGroupDelay(target, curveType, ref.measurement, ref.channel, series, *this);
            break;
        case 7:
            m_settings.waterfall.GetAxisTitles(xTitle, yTitle);
            SetAxisLogarithmic(*plot, ChartAxis::Bottom, m_settings.waterfall.xAxis == 1);
            if (ref.measurement)
                calc->PlotWaterfall(target, curveType, ref.measurement, ref.channel, *this);
            break;
        case 9:
            // The axis is "Frequency [Hz]" only for a band-valued parameter with a bandwidth other
            // than 2; otherwise values are listed per measurement.
            xTitle = !m_settings.roomAcPlot.IsSingleValueParameter() && m_settings.calculation.bandwidth != 2
                         ? "Frequency [Hz]"
                         : "Measurement";
            // The bottom axis scale is changed only when the room-acoustics plot succeeded.
            if (ref.measurement && calc->PlotRoomAcoustics(target, curveType, ref.measurement, ref.channel, series,
                                                           *this))
                SetAxisLogarithmic(*plot, ChartAxis::Bottom, !m_settings.roomAcPlot.IsSingleValueParameter());
            yTitle = m_settings.roomAcPlot.yTitle;
            break;
        case 10: {
            ParameterPlotSettings::TitleContext c;
            c.unitLabel = UnitLabel(ref, 0);
            c.energyUnitLabel = UnitLabel(ref, 10);
            CString unused;
            m_settings.timeData[0].GetAxisTitles(CString(), c.timeAxisTitle, unused);
            double distance = 0;
            // hasDistance is true when the channel comment holds a "d=" value. The value itself is
            // not used here.
            c.hasDistance = ref.measurement && ref.measurement->GetValueFromComment(ref.channel, "d=", distance);
            m_settings.parameterPlot.GetAxisTitles(c, xTitle, yTitle);
            if (ref.measurement)
                calc->PlotParameter(target, curveType, ref.measurement, ref.channel, series, *this);
            break;
        }
        default:
            break;
        }
    } catch (const std::exception&) {
        AfxMessageBox(CString(kPlotFailed));
        return false;
    }
    // A level in dB is shown over at least 10 dB (two 5 dB divisions): the loopback's flat response
    // is a flat line, not its rounding noise stretched to the height of the plot.
    if (ChartAxis* left = plot->Chart().Axis(ChartAxis::Left)) {
        left->minimumSpan = yTitle.Find("[dB]") >= 0 ? kMinimumLevelSpanDb : 0.0;
        // A time plot in dB shows the top 90 dB, as "Set new Y-axis" does: the exact zeros of a
        // waveform (-400 dB) would squeeze the signal into the top of the plot.
        const bool timeInDb = type >= 0 && type <= 3 && m_settings.timeData[type].yAxis == 0;
        left->floorBelowTop = timeInDb ? kTimeLevelRangeDb : 0.0;
    }
    // The plotted index is made active so that SetPlotTexts titles this plot and not another.
    m_plots->SetActiveIndex(plotIndex);
    SetPlotTexts(ref, true, xTitle, yTitle);
    DrawTimeWindowLines(plotIndex);
    RememberVisibleSeries(plotIndex);
    return true;
}

bool CTaveloView::PlotFrequencyResponseType(PlotCalculation& calc, const CChannelRef& ref, CPlot& plot, int series,
                                            CString& yTitle)
{
    // Uses the adapter of the plot passed in, by its own index, which need not be the collection's
    // active one.
    CPlotTargetAdapter& target = *m_targets[static_cast<size_t>(plot.GetIndex())];
    const int curveType = m_settings.layout.GetCurveType(GetPlotType(plot.GetIndex()));
    const FreqResponseSettings& fr = m_settings.freqResponse;
    // The first curve of a plot (a new plot type) takes the scaling too: otherwise a response shown
    // after a plot-type switch kept the linear axis of the type before.
    const bool firstCurve = plot.CountCurves() == 0;
    // Specific loudness lies over critical bands (0.1 to 24 Bark) on a linear axis; a range in
    // hertz kept from a frequency plot would show none of it.
    const bool bark = fr.type == 5 || fr.type == 6;
    if (bark) {
        SetAxisLogarithmic(plot, ChartAxis::Bottom, false);
        // A fixed range with a top above 30 or a bottom above 24 cannot be in Bark, so the axis
        // goes automatic. For example, a kept range of 20–20000 becomes automatic.
        if (ChartAxis* bottom = plot.Chart().Axis(ChartAxis::Bottom); bottom && !bottom->automatic &&
                                                                      (bottom->maximum > 30 || bottom->minimum > 24))
            bottom->automatic = true;
    } else if (series >= 0 || firstCurve)
        SetAxisLogarithmic(plot, ChartAxis::Bottom, fr.xAxis == 1);
    // An automatic log axis (no chart file gave it a range) shows the audible range, not the
    // decades of sub-hertz bins below it.
    if (ChartAxis* bottom = plot.Chart().Axis(ChartAxis::Bottom); !bark && firstCurve && bottom && bottom->logarithmic &&
                                                                   bottom->automatic) {
        bottom->automatic = false;
        bottom->minimum = kAudibleLowHz;
        bottom->maximum = kAudibleHighHz;
    }
    // Types 7 and 10 are ratings: the host computes them and PlotRatingCurves draws the result. No
    // routed measurement is needed.
    if (fr.type == 7 || fr.type == 10) {
        PlotViewHost& host = PlotViewHost::Current();
        // While a measurement setup is loading, the rating is not computed and the call counts as
        // success.
        if (host.IsLoadingMeasurementSetup())
            return true;
        CString name;
        // A negative result from the rating stops the plot with false.
        if (host.ComputeRating(*this, fr.type, name) < 0)
            return false;
        // For type 7, any name containing R' becomes "R". For type 10, every apostrophe is
        // removed, so "X'" becomes "X".
        if (fr.type == 7) {
            if (name.Find("R'") >= 0)
                name = "R";
        } else {
            name.Remove('\'');
        }
        PlotRatingCurves(plot, name);
        m_lastRatingName = name;
        return true;
    }
    if (!ref.measurement)
        return true;
    // The curve drawn again in place (a refresh) names its channel; the base names plotted now
    // decide which of that channel's curves stay.
    CString channelKey;
    // channelKey is the part after the first underscore of the series being redrawn. It stays
    // empty for a new curve or a name without an underscore, and then no other curve is removed.
    if (const ChartSeries* old = series >= 0 ? plot.Chart().Series(series) : nullptr; old && old->name.Find('_') >= 0)
        channelKey = old->name.Mid(old->name.Find('_') + 1);
    std::vector<CString> plotted;
    const bool firstOfType = m_plots->IsPlotTypeAbsent(m_plots->GetActiveIndex(), 4);
    // split requires the fundamental to be plotted with option 1, and IsPlotTypeAbsent to report
    // no other plot of type 4.
    const bool split = m_settings.harmonics.plotFundamental && m_settings.harmonics.plotFundamentalOption == 1 && firstOfType;
    bool percent = false;
    int mode = -1;
    // Harmonic distortion is offered for the spectra only (the band sums and loudness disable it).
    bool harmonic = fr.distortion && fr.type <= 2;
    const bool distortionSetting = fr.distortion;
    // Percent scaling multiplies every value by 100, with the library's 1-based indexing, so 0.03
    // becomes 3.
    auto scale = [&](mlib::M<double>& H) {
        if (percent)
            for (int i = 1; i <= H.numel(); ++i)
                H(i) = H(i) * 100.0;
    };
    if (harmonic) {
        if (fr.yAxis == 1 && m_settings.harmonics.divWithFundamental) {
            yTitle += " [%]";
            percent = true;
        }
        // Distortion type 0 selects the per-order loop below (mode 1). Any other type, or mode set
        // back to -1, draws a single curve.
        mode = fr.distortionType == 0 ? 1 : -1;
        if (m_settings.harmonics.plotFundamental) {
            if (split)
                mode = -1;
            // With option 0, the fundamental is drawn first as a plain response. The distortion
            // flag is switched off for that one computation and restored at once, whether it
            // succeeded or not.
            if (m_settings.harmonics.plotFundamentalOption == 0) {
                m_settings.freqResponse.distortion = false;
                mlib::M<double> f, H;
                const bool ok = calc.PlotFrequencyResponse(f, H, 1, ref.measurement, ref.channel, *this, target);
                m_settings.freqResponse.distortion = distortionSetting;
                if (ok) {
                    target.SetCurveTexts(CString(), "FreqRes", 1);
                    // The reuse search comes after the texts, because it compares against the name
                    // that SetCurveTexts has just stored.
                    const int reuse = target.FindSeriesWithSameBase(series);
                    scale(H);
                    calc.AddFrequencyCurve(f, H, ref.measurement, ref.channel, curveType, reuse, *this, target);
                    plotted.push_back("FreqRes");
                }
            }
        }
    }
    if (mode == -1) {
        // hd means a single distortion curve. A split or non-harmonic plot draws the plain
        // response, with distortion off for that computation only.
        const bool hd = harmonic && !split;
        target.SetCurveTexts(hd ? " (HD)" : "", hd ? "HarmDist" : "FreqRes", 0);
        const int reuse = target.FindSeriesWithSameBase(series);
        if (split || !harmonic)
            m_settings.freqResponse.distortion = false;
        mlib::M<double> f, H;
        const bool ok = calc.PlotFrequencyResponse(f, H, -1, ref.measurement, ref.channel, *this, target);
        m_settings.freqResponse.distortion = distortionSetting;
        // A failed computation returns true without removing anything, so the plot keeps its
        // curves.
        if (!ok)
            return true;
        scale(H);
        calc.AddFrequencyCurve(f, H, ref.measurement, ref.channel, curveType, reuse, *this, target);
        plotted.push_back(hd ? "HarmDist" : "FreqRes");
    } else {
        int added = 0;
        // Visits the selected orders from 2 to 49 in ascending order. The first failing
        // computation ends the loop, and the orders already drawn stay.
        for (int k = 2; k <= 49; ++k) {
            if (!m_settings.harmonics.orderSelected[k])
                continue;
            mlib::M<double> f, H;
            if (!calc.PlotFrequencyResponse(f, H, k, ref.measurement, ref.channel, *this, target))
                break;
            // Each order gets its own title suffix, base name and band number k. For example,
            // order 3 gives " (H3)" and "Harm3".
            target.SetCurveTexts(CString::Formatted(" (H%i)", k), CString::Formatted("Harm%i", k), k);
            scale(H);
            const int reuse = target.FindSeriesWithSameBase(series);
            calc.AddFrequencyCurve(f, H, ref.measurement, ref.channel, curveType, reuse, *this, target);
            plotted.push_back(CString::Formatted("Harm%i", k));
            ++added;
        }
        if (added == 0)
            AfxMessageBox(CString(kHarmonicsNotPlotted));
    }
    // Nothing plotted (a failed computation) leaves the plot as it was.
    if (!channelKey.IsEmpty() && !plotted.empty())
        RemoveChannelCurvesNotPlotted(plot, channelKey, plotted);
    // The final scale is logarithmic only for xAxis 1 and never for Bark, whatever was set above.
    SetAxisLogarithmic(plot, ChartAxis::Bottom, fr.xAxis == 1 && !bark);
    return true;
}

// ---- queries, active plot and refresh -------------------------------------------------------------

CChannelRef CTaveloView::GetActivePlotChannel() const
{
    const int active = m_plots->GetActiveIndex();
    CChannelRef ref = m_plotTypeDlg->GetRoutingRef(active);
    // A routed measurement that the document no longer holds yields an empty reference.
    if (CTaveloDoc* doc = GetTaveloDoc(); ref.measurement && doc && !doc->ContainsMeasurement(ref.measurement))
        ref = CChannelRef();
    return ref;
}

CChannelRef CTaveloView::PlotChannel(int n)
{
    // Unlike GetPlotChannel, this neither refreshes the routings nor checks the document.
    if (n < 0 || n >= CPlotCollection::kPlots)
        return CChannelRef();
    return m_plotTypeDlg->GetRoutingRef(n);
}

CChannelRef CTaveloView::GetPlotChannel(int n) const
{
    if (n < 0 || n >= CPlotCollection::kPlots)
        return CChannelRef();
    // The entry the plot-type settings keep for the plot, as the room-acoustics calculation reads
    // it: a list opened on this channel computes what it shows. A plot with curves but nothing
    // routed takes the curve drawn last.
    m_plotTypeDlg->UpdateRoutings();
    return m_plotTypeDlg->GetRoutingRef(n);
}

bool CTaveloView::RouteChannel(int plot, const CChannelRef& channel, bool redraw)
{
    m_plotTypeDlg->UpdateRoutings();
    // A refused routing returns false and leaves the time window untouched.
    if (!m_plotTypeDlg->SetRouting(plot, channel))
        return false;
    // The time window follows the measurement chosen, as it follows a new one. Drawing is the
    // caller's (ReplotPlot): the selection bar routes two plots before it draws them once.
    if (redraw)
        ApplyNewMeasurementWindow(channel);
    return true;
}

void CTaveloView::ReplotPlot(int plot)
{
    // A plot index without a plot is ignored.
    if (!m_plots->GetPlot(plot))
        return;
    const int active = m_plots->GetActiveIndex();
    m_plots->SetActiveIndex(plot);
    // Redraws in place only (allMeasurements false), with the active index moved to plot and then
    // restored.
    ReplotActivePlot(false);
    m_plots->SetActiveIndex(active);
    if (m_hWnd)
        m_hWnd->update();
}

int CTaveloView::GetPlotType(int n)
{
    CPlot* plot = m_plots->GetPlot(n);
    if (!plot)
        return 0;
    // A plot without plot info takes the dialog's choice now, so later calls read it from the
    // plot. Without either, the type is 0.
    if (const CPlotInfo* info = plot->GetPlotInfo())
        return info->GetPlotType();
    const CPlotInfo* chosen = m_plotTypeDlg->GetPlotTypeInfo(n);
    if (!chosen)
        return 0;
    plot->SetPlotInfo(chosen, false);
    return chosen->GetPlotType();
}

// The flag is ignored: every call returns the setup name.
CString CTaveloView::GetPostProcSetupName(bool) const { return m_strSetupName; }

bool CTaveloView::GetSeriesValueRange(int n, double& low, double& high)
{
    CPlot* plot = m_plots->GetPlot(n);
    if (!plot)
        return false;
    low = 0;
    high = 0;
    bool first = true;
    const ChartModel& chart = plot->Chart();
    for (int i = 0; i < chart.SeriesCount(); ++i) {
        const ChartSeries* s = chart.Series(i);
        // Only active, non-auxiliary series that have values count.
        if (!s->active || CPlot::IsAuxiliarySeriesName(s->name, false) || s->YValues().empty())
            continue;
        const auto [mn, mx] = std::minmax_element(s->YValues().begin(), s->YValues().end());
        // high is the largest maximum. low starts at 0 and only goes down, so values that are all
        // positive still give 0. For example, the ranges [2, 5] and [-3, 1] give -3 and 5. With no
        // series counted, both stay 0 and the call still returns true.
        if (first || *mx > high)
            high = *mx;
        first = false;
        low = std::min(low, *mn);
    }
    return true;
}

void CTaveloView::SetActivePlot(int n, bool skipIfActive)
{
    if (n < 0 || n >= CPlotCollection::kPlots)
        return;
    // skipIfActive spares the frame and title work when the click lands on the plot that is
    // already active.
    if (skipIfActive && n == m_plots->GetActiveIndex())
        return;
    m_plots->SetActiveIndex(n);
    if (CPlot* plot = m_plots->GetPlot(n); plot->GetChartCtrl().m_hWnd)
        plot->GetChartCtrl().m_hWnd->raise();
    PlaceActivePlotFrame();
    if (m_hWnd)
        m_hWnd->update();
    PlotViewHost& host = PlotViewHost::Current();
    host.ReadChartAxes(*this);
    if (CTaveloDoc* doc = GetTaveloDoc())
        doc->UpdateWindowTitles(true);
    else
        SetFrameTitle(BuildPlotWindowTitle(GetActivePlotChannel()));
    host.ShowPlotTypeToolbar(*this);
}

void CTaveloView::ApplyPlotLayout()
{
    ShowPlots(m_plotTypeDlg->GetPlotCount());
    if (CTaveloDoc* doc = GetTaveloDoc())
        doc->UpdateWindowTitles(true);
    PlotViewHost::Current().ReadChartAxes(*this);
    PlotViewHost::Current().ShowPlotTypeToolbar(*this);
}

void CTaveloView::OnChartGetLegendRect(int id)
{
    // The first chart's legend decides where the pointer shows the arrow over the legend.
    if (id != CPlotCollection::kFirstControlId)
        return;
    if (CPlot* plot = m_plots->GetPlot(0)) {
        const ChartModel::Rect& r = plot->Chart().LegendRect();
        // No legend drawn: an empty rectangle that no pointer is inside.
        SetLegendRect(r.right > r.left ? CRect(r.left, r.top, r.right, r.bottom) : CRect(0, 0, -1, -1));
    }
}

void CTaveloView::TrackChartCursor(int shift, int x, int y)
{
    CPlot* plot = m_plots->GetActivePlot();
    if (!plot)
        return;
    // The bounds are inclusive, so the empty rectangle (0, 0, -1, -1) contains no point.
    const bool inLegend = x >= m_legendRect.left && x <= m_legendRect.right && y >= m_legendRect.top &&
                          y <= m_legendRect.bottom;
    if (QWidget* w = plot->GetChartCtrl().m_hWnd)
        w->setCursor(inLegend ? Qt::ArrowCursor : Qt::CrossCursor);
    // The plot's own mouse handling runs after the cursor shape is chosen.
    plot->OnMouseMove(shift, x, y);
}

bool CTaveloView::QueryOverlay(bool* erase)
{
    PlotViewHost& host = PlotViewHost::Current();
    // Only a curve that joins a chart holding others asks how it joins them: curves drawn again
    // (a refresh), a run in progress and a document seen in several windows keep the window's
    // choice without a question.
    CPlot* plot = m_plots->GetActivePlot();
    CTaveloDoc* doc = GetTaveloDoc();
    // FindActiveCurve returning -1 means that the routed channel has no curve here yet, so the
    // curve is new and joins the others.
    const bool joins = plot && plot->CountCurves() > 0 && FindActiveCurve() == -1;
    if (joins && host.OverlaySettingsBeforePlot() && !IsMeasurementRunning() && (!doc || doc->GetViewCount() < 2) &&
        !m_bInNewMeasurementUpdate && !m_bShowingDocument && !host.RunOverlayDialog(*this))
        return false;
    // The dialog may just have switched between keeping and erasing: these curves follow it.
    *erase = m_bEraseBeforePlot;
    return true;
}

int CTaveloView::FindActiveCurve()
{
    CPlot* plot = m_plots->GetActivePlot();
    return plot ? plot->FindCurveIndex(GetActivePlotChannel()) : -1;
}

void CTaveloView::RememberVisibleSeries(int n)
{
    CPlot* plot = m_plots->GetPlot(n);
    if (!plot)
        return;
    std::vector<CString>& names = plot->GetVisibleSeriesNames();
    // Lists the names of the active series, in chart order.
    names.clear();
    for (int i = 0; i < plot->Chart().SeriesCount(); ++i)
        if (plot->Chart().Series(i)->active)
            names.push_back(plot->Chart().Series(i)->name);
}

bool CTaveloView::ConfirmAutoRefresh(int type)
{
    PlotViewHost& host = PlotViewHost::Current();
    // A held question, or the host's ask option switched off, counts as a yes.
    if (m_bRefreshQuestionHeld || !host.AskToRefreshPlot())
        return true;
    const char* name = CPlotInfo::TypeName(type);
    // A type without a name still asks, with an empty name in the caption.
    return host.RunRefreshCurvesDialog(*this, CString::Formatted("Refresh curve(s) in %s Plot", name ? name : ""));
}

bool CTaveloView::ReplotCurves(bool allMeasurements, const std::vector<CChannelRef>& curves)
{
    // The flag stays set after the call returns.
    m_bReplotAll = allMeasurements;
    CPlot* plot = m_plots->GetActivePlot();
    const int active = m_plots->GetActiveIndex();
    RepaintOff off(plot);
    bool erase = m_bEraseBeforePlot;
    if (!QueryOverlay(&erase))
        return false;
    if (erase) {
        plot->RemoveCurvesExceptSnapshots();
        m_nSlotCounter = 1;
    } else if (m_bSoloCurve) {
        for (int i = 0; i < plot->Chart().SeriesCount(); ++i)
            plot->Chart().Series(i)->active = false;
    }
    const CPlotInfo* info = m_plotTypeDlg->GetPlotTypeInfo(active);
    const CPlotInfo* has = plot->GetPlotInfo();
    // For all measurements: solo mode is suspended so that every curve is drawn, the type is
    // fixed, curves are optionally erased, and the list is then redrawn in reverse order with the
    // batch computed ahead.
    if (allMeasurements) {
        const bool solo = m_bSoloCurve;
        if (solo) {
            m_bSoloCurve = false;
            ApplySoloCurve();
        }
        if (info && (!has || has->GetPlotType() != info->GetPlotType()))
            SetActivePlotType(info);
        if (GetEraseAddedCurves())
            for (auto it = curves.rbegin(); it != curves.rend(); ++it) {
                plot->RemoveMeasurementSeries(*it);
                m_nSlotCounter = 1;
            }
        ComputeCurvesAhead(std::vector<CChannelRef>(curves.rbegin(), curves.rend()), active);
        const CurvesAheadScope ahead{m_curvesAhead};
        for (auto it = curves.rbegin(); it != curves.rend(); ++it)
            if (PrepareTimeWindows(*it), !PlotByType(*it, active, plot->FindCurveIndex(*it)))
                return false;
        m_bSoloCurve = solo;
        if (solo)
            ApplySoloCurve();
    } else {
        // For the active curve only: a plot without type info takes the dialog's type without
        // clearing its series, while a different type clears them.
        if (info && !has)
            plot->SetPlotInfo(info, false);
        else if (info && has->GetPlotType() != info->GetPlotType())
            SetActivePlotType(info);
        int i = FindActiveCurve();
        // Erasing added curves drops the active curve's series, so it is drawn as new (i becomes
        // -1).
        if (i >= 0 && GetEraseAddedCurves()) {
            plot->RemoveMeasurementSeries(plot->GetCurve(i));
            i = -1;
        }
        // A new curve, or any curve on a type-7 plot, is drawn through the routing. An existing
        // curve is redrawn in place.
        if (i == -1 || GetPlotType(active) == 7) {
            const CChannelRef ref = ApplyActivePlotType();
            PrepareTimeWindows(ref);
            if (ref.measurement && !PlotByType(ref, active, i))
                return false;
        } else {
            CChannelRef ref = plot->GetCurve(i);
            // The measurement comes from the curve and the channel from the routing.
            ref.channel = GetActivePlotChannel().channel;
            PrepareTimeWindows(ref);
            if (ref.measurement && !PlotByType(ref, active, i))
                return false;
        }
    }
    RaiseAuxiliarySeries(active);
    return true;
}

bool CTaveloView::ReplotActivePlot(bool allMeasurements)
{
    m_plotTypeDlg->UpdateRoutings();
    std::vector<CChannelRef> curves;
    // The plot's curves in its own order. ReplotCurves redraws them in reverse.
    m_plots->GetActivePlot()->GetCurveList(curves);
    return ReplotCurves(allMeasurements, curves);
}

bool CTaveloView::RefreshAllPlots(bool allMeasurements)
{
    const int active = m_plots->GetActiveIndex();
    std::vector<CPlot*> plots;
    GetVisiblePlots(plots);
    for (CPlot* p : plots) {
        m_plots->SetActiveIndex(p->GetIndex());
        ReplotActivePlot(allMeasurements);
    }
    m_plots->SetActiveIndex(active);
    if (m_hWnd)
        m_hWnd->update();
    return true;
}

bool CTaveloView::RefreshPlot(int n)
{
    CTaveloDoc* doc = GetTaveloDoc();
    // Without a document, refreshing is always allowed. With one, only when it holds measurements.
    const bool any = doc ? !doc->GetMeasurements().empty() : true;
    if (m_bAutoRefresh && any) {
        if (n == -1) {
            RefreshAllPlots(m_bRefreshAll);
        } else if (n < m_plotTypeDlg->GetPlotCount()) {
            const int active = m_plots->GetActiveIndex();
            m_plots->SetActiveIndex(n);
            ReplotActivePlot(m_bRefreshAll);
            m_plots->SetActiveIndex(active);
        }
    }
    // The axis bar is reread even when nothing was refreshed.
    PlotViewHost::Current().ReadChartAxes(*this);
    return true;
}

void CTaveloView::AskRefreshPlot(int n)
{
    if (!m_bAutoRefresh)
        return;
    // No question is asked when curves are erased anyway or when the active plot holds fewer than
    // two curves.
    if (m_bEraseBeforePlot || m_plots->GetActivePlot()->CountCurves() < 2) {
        RefreshPlot(n);
        return;
    }
    // Refresh-without-asking refreshes all curves, then restores the mode.
    if (m_bRefreshWithoutAsking) {
        const bool mode = m_bRefreshAll;
        m_bRefreshAll = true;
        RefreshPlot(n);
        m_bRefreshAll = mode;
        return;
    }
    const bool mode = m_bRefreshAll;
    const bool erase = m_bEraseBeforePlot;
    const int answer = AfxMessageBox(
        CString("Would you like to refresh ALL curves using the current settings? \nIf you select 'no' the curve "
                "belonging to the active measurement\nwill be refreshed and the other curves deleted."),
        MB_YESNO);
    // Yes refreshes all curves. No refreshes only the active measurement with erasing on, so the
    // other curves are deleted. Both flags are restored afterwards.
    if (answer == IDYES) {
        m_bRefreshAll = true;
    } else {
        m_bRefreshAll = false;
        m_bEraseBeforePlot = true;
    }
    RefreshPlot(n);
    m_bRefreshAll = mode;
    m_bEraseBeforePlot = erase;
}

bool CTaveloView::RefreshPlotsOfTypeEx(int type, bool ask, bool includeActive)
{
    // Needs a routed measurement on the active plot. Only the plots of this type that hold a curve
    // of that same channel are refreshed.
    const CChannelRef routed = GetActivePlotChannel();
    if (!routed.measurement)
        return false;
    const int active = m_plots->GetActiveIndex();
    std::vector<CPlot*> plots;
    GetVisiblePlots(plots);
    for (CPlot* p : plots) {
        const int i = p->GetIndex();
        m_plots->SetActiveIndex(i);
        // The active index stays on each plot checked, because AskRefreshPlot reads the active
        // plot.
        if (GetPlotType(i) != type || (i == active && !includeActive) || p->FindCurveIndex(routed) == -1)
            continue;
        if (ask)
            AskRefreshPlot(i);
        else if (ConfirmAutoRefresh(type))
            RefreshPlot(i);
    }
    m_plots->SetActiveIndex(active);
    return true;
}

void CTaveloView::RefreshPlotsOfType(int type, bool ask) { RefreshPlotsOfTypeEx(type, ask, true); }

bool CTaveloView::RefreshFrequencyPlots(bool ask)
{
    // Refreshes types 4, 5, 6, 7 and 10 in that order. Types 0 to 3 and 9 are not refreshed here.
    for (int type : {4, 5, 6, 7, 10})
        RefreshPlotsOfType(type, ask);
    return true;
}

void CTaveloView::AutoRefresh()
{
    CTaveloDoc* doc = GetTaveloDoc();
    // Without a document the plots are refreshed. With one, only when it holds measurements.
    if (m_bAutoRefresh && (!doc || !doc->GetMeasurements().empty()))
        RefreshAllPlots(m_bRefreshAll);
    PlotViewHost::Current().ReadChartAxes(*this);
}

bool CTaveloView::RaiseAuxiliarySeries(int n)
{
    CPlot* plot = m_plots->GetPlot(n);
    if (!plot)
        return false;
    ComputePlotStatistics(n);
    plot->UpdateBandLabels();
    ChartModel& chart = plot->Chart();
    for (const char* name : {"TimeWindowShape", "TimeWindowStart", "TimeWindowEnd", "RealFreqThin", "RealFreqThick"}) {
        // Each auxiliary series found is moved to the end by adjacent swaps, in the listed order.
        // For example, [A, TimeWindowStart, B] becomes [A, B, TimeWindowStart].
        const int i = plot->FindSeriesIndex(name);
        if (i < 0 || !isAuxiliary(name))
            continue;
        // Move to the end, keeping the order of the others.
        for (int k = i; k + 1 < chart.SeriesCount(); ++k)
            std::swap(*chart.Series(k), *chart.Series(k + 1));
    }
    PlotViewHost::Current().SetStatusText("Finished plotting");
    return true;
}

// ---- chart events -----------------------------------------------------------------------------------

void CTaveloView::OnChartEvent(const ChartEvent& e, ChartCanvas* canvas)
{
    switch (e.kind) {
    case ChartEvent::AfterDraw: OnChartAfterDraw(e.id, canvas); break;
    case ChartEvent::Click: OnChartClick(e.id); break;
    case ChartEvent::MouseMove: OnChartMouseMove(e.id, e.shift, e.x, e.y); break;
    case ChartEvent::ClickSeries:
        OnChartClickSeries(e.id, e.seriesIndex, e.valueIndex, e.button, e.shift, e.x, e.y);
        break;
    case ChartEvent::MouseUp: OnChartMouseUp(e.id, e.button, e.shift, e.x, e.y); break;
    case ChartEvent::MouseDown: OnChartMouseDown(e.id, e.button, e.shift, e.x, e.y); break;
    case ChartEvent::Timer: OnChartTimer(e.id); break;
    case ChartEvent::ClickLegend: OnChartClickLegend(e.id, e.button, e.shift, e.x, e.y); break;
    case ChartEvent::Zoom:
    case ChartEvent::UndoZoom: OnChartZoom(e.id); break;
    case ChartEvent::Scroll: OnChartScroll(e.id); break;
    case ChartEvent::GetLegendRect: OnChartGetLegendRect(e.id); break;
    // Double clicks, axis clicks and the label and legend texts are left as the chart made them.
    case ChartEvent::DblClick:
    case ChartEvent::ClickAxis:
    case ChartEvent::GetAxisLabel:
    case ChartEvent::GetLegendText:
    case ChartEvent::GetNextAxisLabel:
    default: break;
    }
}

void CTaveloView::OnChartAfterDraw(int id, ChartCanvas* canvas)
{
    if (canvas) {
        // A canvas is given only during drawing. The name stamp and band ticks are painted onto
        // it, at the plot index derived from the control id.
        DrawNameStamp(id - CPlotCollection::kFirstControlId, *canvas);
        if (const CPlot* plot = m_plots->GetPlot(id - CPlotCollection::kFirstControlId))
            plot->DrawBandTicks(*canvas);
    }
    // Runs even without a canvas.
    ClipSeriesToAxes(id - CPlotCollection::kFirstControlId);
    // The window lines are as wide in pixels as their style says: placed again for the size and
    // axes this drawing used (another drawing follows only when they moved).
    if (CPlot* plot = m_plots->GetPlot(id - CPlotCollection::kFirstControlId))
        if (GetPlotType(plot->GetIndex()) == 0 && plot->FindSeriesIndex(CTimeWindowTracker::kNames[0]) >= 0)
            DrawTimeWindowLines(plot->GetIndex());
    // After a chart drew itself the zoom bar rereads the active chart's axes; nothing here redraws.
    PlotViewHost::Current().ReadChartAxes(*this);
}

void CTaveloView::OnChartClick(int id) { ActivatePlotUnderPointer(id - CPlotCollection::kFirstControlId); }

void CTaveloView::ActivatePlotUnderPointer(int n)
{
    // another is read before the switch. The readout is refreshed only when the plot really
    // changed and the change took effect.
    const bool another = n != m_plots->GetActiveIndex();
    SetActivePlot(n, true);
    // The status bar reads the plot just made active, in its units and with its fields, at once.
    if (CPlot* plot = m_plots->GetActivePlot(); another && plot && m_plots->GetActiveIndex() == n)
        plot->UpdateReadout();
}

void CTaveloView::OnChartMouseMove(int id, int shift, int x, int y)
{
    // The readout is the active plot's: a pixel of another chart means nothing on its axes, so a
    // move over another chart only notes where the pointer is there.
    if (id - CPlotCollection::kFirstControlId == m_plots->GetActiveIndex())
        TrackChartCursor(shift, x, y);
    else if (CPlot* over = m_plots->GetPlot(id - CPlotCollection::kFirstControlId))
        over->NotePointer(x);
    if (x == s_lastMouseX || y == s_lastMouseY) {
        // The echo of a posted move (or a move along a line) is swallowed.
        s_lastMouseX = 0;
        s_lastMouseY = 0;
        return;
    }
    s_lastMouseX = x;
    s_lastMouseY = y;
    if (CPlot* plot = m_plots->GetPlot(id - CPlotCollection::kFirstControlId))
        PostChartMouseMove(*plot, x, y);
}

void CTaveloView::PostChartMouseMove(CPlot& plot, int x, int y)
{
    // An ordinary move event, handled in turn: readouts follow; its echo is swallowed above.
    if (QWidget* w = plot.GetChartCtrl().m_hWnd) {
        const QPointF local(x, y);
        // Posted rather than sent, so the event goes through the queue, in local coordinates with
        // no buttons or modifiers. Qt takes ownership of the event.
        QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseMove, local, w->mapToGlobal(local), Qt::NoButton,
                                                       Qt::NoButton, Qt::NoModifier));
    }
}

void CTaveloView::OnChartClickSeries(int id, int series, int valueIndex, int button, int shift, int x, int y)
{
    const int n = id - CPlotCollection::kFirstControlId;
    // A click on another chart makes it active first, with the full refresh. The click then goes
    // to that plot.
    if (n != m_plots->GetActiveIndex())
        SetActivePlot(n, false);
    CPlot* plot = m_plots->GetActivePlot();
    if (!plot)
        return;
    plot->OnClickSeries(series, valueIndex, button, shift, x, y);
    // The time-window lines are matched by title or by name. The flag makes the next mouse release
    // refresh the time-window bar.
    if (const ChartSeries* s = plot->Chart().Series(series))
        if (s->title == "TimeWindowStart" || s->title == "TimeWindowEnd" || s->name == "TimeWindowStart" ||
            s->name == "TimeWindowEnd")
            m_bWindowLineDragged = true;
}

void CTaveloView::OnChartMouseUp(int, int button, int shift, int x, int y)
{
    PlotViewHost& host = PlotViewHost::Current();
    CPlot* plot = m_plots->GetActivePlot();
    // A left or right release, with the popup option on, stops the chart timer. A right release
    // while counting with no drag also shows the popup at the recorded position.
    if ((button == ChartEvent::LeftButton || button == ChartEvent::RightButton) && host.ShowPopupOnRightClick()) {
        if (button == ChartEvent::RightButton && m_bCounting && m_nDragCounter <= 0)
            host.ShowPopupMenu(IDR_PLOT_POPUP, m_popupX, m_popupY);
        if (plot)
            plot->GetChartCtrl().SetChartTimer(false, 0);
        m_bCounting = false;
    }
    if (m_bWindowLineDragged) {
        host.RefreshTimeWindowBar(*this);
        m_bWindowLineDragged = false;
    }
    // Taken before OnMouseUp runs, so it reflects the drag that this release ends.
    const bool draggingWindow = plot && plot->GetTimeWindowTracker().DragKind() >= 0;
    // Only the host's active view passes the release on to the plot.
    if (host.GetActiveView() == this && plot)
        plot->OnMouseUp(button, shift, x, y);
    if (draggingWindow) {
        // The line let go takes its own style again, and the bar shows where the window ends up.
        DrawTimeWindowLines(plot->GetIndex());
        host.RefreshTimeWindowBar(*this);
    }
}

void CTaveloView::OnChartEvent29(int id)
{
    // Drawn inside the chart's paint: nothing here schedules another repaint.
    const int n = id - CPlotCollection::kFirstControlId;
    CPlot* plot = m_plots->GetPlot(n);
    if (!plot)
        return;
    // Only resets the copying flag, and only when the chart exists.
    m_bCopying = false;
}

// ---- the plots' and the computations' calls ----------------------------------------------------------

int CTaveloView::CurrentSnapshotNumber() { return PlotViewHost::Current().PendingSnapshotNumber(); }

CString CTaveloView::SnapshotCaption(int number) { return PlotViewHost::Current().SnapshotCaption(number); }

CurveStyle CTaveloView::GetCurveStyle(int entry)
{
    // Negative entries use row 0; other entries wrap every 20 rows, so 23 gives row 3.
    return m_curveStyleTable[static_cast<size_t>((entry < 0 ? 0 : entry) % 20)];
}

CurveStyle CTaveloView::GetSlotStyle(int)
{
    // Each new curve takes the next row, back to the first after "Repeat curve styles after";
    // until a count was chosen, after six rows as the window always did.
    const CurveStyleTable& styles = m_settings.curveStyles;
    // A repeatIndex of 0 to 15 wraps after repeatIndex + 1 rows. For example, repeatIndex 3 wraps
    // after four rows, so slots 1 to 5 use rows 0, 1, 2, 3 and 0.
    const int wrap = styles.repeatIndex >= 0 && styles.repeatIndex < 16 ? styles.repeatIndex + 1 : 6;
    // Post-increments the shared slot counter, which erasing and retyping reset to 1.
    return GetCurveStyle((m_nSlotCounter++ - 1) % wrap);
}

std::vector<CMeasurement*> CTaveloView::DocumentMeasurements()
{
    std::vector<CMeasurement*> list;
    if (CTaveloDoc* doc = GetTaveloDoc())
        list.assign(doc->GetMeasurements().begin(), doc->GetMeasurements().end());
    return list;
}

CString CTaveloView::SetupsFolder() { return PlotViewHost::Current().SetupsFolder(); }

std::vector<CMeasurement*> CTaveloView::CollectUsedMeasurements()
{
    std::vector<CMeasurement*> used;
    // Each measurement appears once, in order of first appearance across all plots.
    // RouteNewMeasurement builds its keep list from these.
    for (int p = 0; p < m_plots->GetCount(); ++p) {
        CPlot* plot = m_plots->GetPlot(p);
        std::vector<CChannelRef> curves;
        plot->CopyCurveRefs(curves);
        for (const CChannelRef& c : curves)
            if (c.measurement && std::find(used.begin(), used.end(), c.measurement) == used.end())
                used.push_back(c.measurement);
    }
    return used;
}

void CTaveloView::SyncCurveMaps()
{
    for (int p = 0; p < m_plots->GetCount(); ++p)
        m_plots->GetPlot(p)->SyncCurveMap();
}

namespace {
namespace TAVELO_UNITY_ID {

// A stored reference the measurement could not find turns its option off (and says so): the
// window's setup has changed then, and its title shows it.
class ReferenceOptionWatch {
public:
    // Records both reference options before the wrapped call.
    explicit ReferenceOptionWatch(CTaveloView& view)
        : m_view(view),
          m_subtract(view.m_settings.timeData[0].subtractReference),
          m_divide(view.m_settings.freqDomain.divideFreqRefMeas)
    {
    }
    ~ReferenceOptionWatch()
    {
        // Only a switch from on to off counts; an option turned on during the call is ignored.
        const bool dropped = (m_subtract && !m_view.m_settings.timeData[0].subtractReference) ||
                             (m_divide && !m_view.m_settings.freqDomain.divideFreqRefMeas);
        // Curves computed ahead on the worker pool leave the window's files to the GUI thread.
        if (dropped && QThread::currentThread() == QCoreApplication::instance()->thread())
            m_view.CheckSetupModifiedNow();
    }

private:
    CTaveloView& m_view;
    bool m_subtract, m_divide;
};

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

bool CTaveloView::GetTimeData(CMeasurement* m, int channel, mlib::M<double>& data)
{
    // The watch's destructor runs after the measurement call has returned.
    const ReferenceOptionWatch watch(*this);
    // A null measurement returns false without calling anything.
    return m && m->GetTimeData(&m_data, data, channel);
}

bool CTaveloView::GetProcessedTimeData(CMeasurement* m, int channel, mlib::M<double>& data)
{
    const ReferenceOptionWatch watch(*this);
    return m && m->GetProcessedTimeData(&m_data, data, channel);
}

bool CTaveloView::GetPlotTimeData(CMeasurement* m, int channel, mlib::M<double>& data)
{
    const ReferenceOptionWatch watch(*this);
    return m && m->GetPlotTimeData(&m_data, data, channel);
}

bool CTaveloView::DivideByFreqReference(mlib::M<double>& f, mlib::M<double>& H, CMeasurement* m, int channel,
                                        int levelOption, bool flag)
{
    const ReferenceOptionWatch watch(*this);
    return m && m->DivideByFreqReference(f, H, channel, &m_data, levelOption, flag);
}

bool CTaveloView::FilterTimeData(mlib::M<double>& a, mlib::M<double>& b, mlib::M<double>& fc, double fs, int bandwidth)
{
    // There are three outcomes: success; an unknown type, with an internal-error message; or any
    // other design code, which is explained before the filter settings dialog opens.
    const int code = DesignFilter(m_settings.TimeFilter(), fs, bandwidth, a, b, fc);
    if (code == kFilterDesignOk)
        return true;
    if (code == kFilterDesignUnknownType) {
        AfxMessageBox("Internal error. Wrong type of filter selected");
        return false;
    }
    // The user mends the settings at once; the plots are computed again by the next refresh.
    AfxMessageBox(FilterDesignErrorMessage(code));
    RunDialog(kFilterSettingsTemplate);
    return false;
}

bool CTaveloView::ProcessTimeData(mlib::M<double>& data, double fs)
{
    const TimeDataSettings& t = m_settings.timeData[0];
    const FilterSettings& filter = m_settings.TimeFilter();
    const int bandwidth = m_settings.calculation.bandwidth;
    // A column vector is turned into a row for processing and turned back at the end.
    const bool column = data.cols() == 1;
    mlib::M<double> x = column ? mlib::transpose(data) : data;
    if (t.filtering) {
        mlib::M<double> a, b, fc;
        if (!FilterTimeData(a, b, fc, fs, bandwidth))
            return false;   // the design has told why
        // One band: the room-acoustics bank's band nearest the centre frequency (its first when
        // none is nearer), otherwise the first band the design gives.
        int band = 1;
        // Only filter type 4 with several bands searches, and it keeps the first band among equal
        // distances. For example, centres 500, 1000 and 2000 with a centre frequency of 1100 give
        // band 2.
        if (filter.type == 4 && fc.numel() > 1) {
            const double centre = AfxAtof(filter.bpBsCenterFreq);
            for (int k = 2; k <= fc.numel(); ++k)
                if (std::fabs(fc(k) - centre) < std::fabs(fc(band) - centre))
                    band = k;
        }
        // The frequency shown in messages and titles is the cut-off setting for types other than 0
        // and 4. Otherwise it is the chosen band's centre, or 0 when there is none.
        const double f = filter.type != 0 && filter.type != 4 ? AfxAtof(filter.cutOff)
                                                               : (fc.numel() >= band ? fc(band) : 0.0);
        // Takes row band of the designed denominator and numerator, all columns.
        const mlib::M<double> den = a.get(mlib::Idx(band), mlib::Idx(mlib::c_p));
        const mlib::M<double> num = b.get(mlib::Idx(band), mlib::Idx(mlib::c_p));
        bool stable = false;
        // Only a row made entirely of NaN counts as unstable: the loop stops at the first value
        // that is not NaN.
        for (int k = 1; k <= den.numel() && !stable; ++k)
            stable = !std::isnan(den(k));
        if (!stable) {
            CString text = CString::Formatted("Was not able to generate a stable filter for %1.1f Hz", f);
            // Above 500 Hz, the message adds the sampling-rate hint.
            if (f > 500)
                text += "\nThis may be because the sampling frequency is too low to give the required bandwidth";
            AfxMessageBox(text);
            return false;
        }
        // Forward-reverse and backwards filtering both use ZeroPhaseFilter, with the flag picking
        // the variant. Otherwise a single-pass filter runs.
        if (filter.IsForwardReverse())
            ZeroPhaseFilter(num, den, x, false);
        else if (filter.IsBackwards(bandwidth))
            ZeroPhaseFilter(num, den, x, true);
        else
            x = mlib::filter(num, den, x);
        // The curve computed from these data is named by its band.
        if (const size_t active = static_cast<size_t>(m_plots->GetActiveIndex()); active < m_targets.size())
            m_targets[active]->MakeBandCurveTitle(filter, f, band - 1);
    }
    const TimeWindowSettings& window = m_settings.freqDomain.timeWindow;
    // Processing runs whether or not filtering was on.
    x = TimeDataProcessing(x, mlib::M<double>(t.processType), mlib::M<double>(t.removeDC ? 1.0 : 0.0),
                           mlib::M<double>(fs), window.windowType, window.IsHalfWindow());
    // The data keep the orientation they came in.
    const bool nowColumn = x.cols() == 1;
    data = nowColumn == column ? std::move(x) : mlib::transpose(x);
    return true;
}

bool CTaveloView::GetWindowedTimeData(CMeasurement* m, int channel, mlib::M<double>& data)
{
    return m && m->ComputeSpectrum(&m_data, data, channel, false, true);
}

bool CTaveloView::GetCompensationFile(CString& path, int channel, bool microphone)
{
    // The chosen name is a file of the setups folder's compensation curves, one per channel for a
    // multi-channel set; a file that is not there is reported, and the curve goes without it.
    const FreqResponseSettings& fr = m_settings.freqResponse;
    // Calls the global helper (::), not this member. On failure, path is cleared and false is
    // returned.
    if (::GetCompensationFile(microphone ? fr.micFile : fr.tuneEQFile, path, channel, microphone))
        return true;
    path.Empty();
    return false;
}

bool CTaveloView::GetActivePlotChannelComment(CString& comment)
{
    const CChannelRef ref = GetActivePlotChannel();
    if (!ref.measurement)
        return false;
    comment = ref.measurement->GetChannelInfo(ref.channel).GetComment();
    return true;
}

void CTaveloView::SetHarmonicWindows(const std::vector<HarmonicWindow>& windows, bool any)
{
    m_harmonicWindows = windows;
    m_bHarmonicWindows = any;
}

CMeasurement* CTaveloView::GetActivePlotChannel(int& channel)
{
    const CChannelRef ref = GetActivePlotChannel();
    channel = ref.channel;
    return ref.measurement;
}

bool CTaveloView::GetSeriesValueRange(double& min, double& max)
{
    double low = 0, high = 0;
    // Forwards to the active plot's range. min and max are left untouched on failure.
    if (!GetSeriesValueRange(m_plots->GetActiveIndex(), low, high))
        return false;
    min = low;
    max = high;
    return true;
}

// ---- command states -------------------------------------------------------------------------------

int CTaveloView::RunDialog(int templateId, int instance)
{
    return PlotViewHost::Current().RunDialog(*this, templateId, instance);
}

bool CTaveloView::HasDialog(int templateId) { return PlotDialogRegistry::Has(templateId); }

void CTaveloView::EnableIfDialog(CCmdUI* ui, int templateId)
{
    // Only disables the item. When the dialog exists, the item keeps whatever state other handlers
    // set.
    if (!HasDialog(templateId))
        ui->Enable(false);
}

void CTaveloView::RunAdvancedLayoutDialog() { RunDialog(PlotDialogRegistry::kAdvancedLayout); }

void CTaveloView::RunTestOptionsDialog() { RunDialog(PlotDialogRegistry::kTestOptions); }

bool CTaveloView::EditFrequencyDomainSettings() { return RunDialog(PlotDialogRegistry::kFreqDomainSettings) == IDOK; }

bool CTaveloView::RunHarmonicDistortionDialog()
{
    return RunDialog(PlotDialogRegistry::kHarmonicDistortionSettings) == IDOK;
}

// Maps command ids to handlers. Several ids share one update handler, such as
// OnUpdateNeedsRoutedMeasurement.
BEGIN_MESSAGE_MAP(CTaveloView, CFormView)
    ON_UPDATE_COMMAND_UI(33005, OnUpdateFileSaveMeasurementAsSystemCorrection)
    // Measurement commands (CTaveloViewMeasurement.cpp).
    ON_COMMAND(32891, OnMeasurementInformation)
    ON_UPDATE_COMMAND_UI(32891, OnUpdateMeasurementInformation)
    // Plot type settings (CTaveloViewPlotType.cpp)
    ON_COMMAND(32845, OnPlotTypeRoutingTest)
    ON_UPDATE_COMMAND_UI(32845, OnUpdatePlotTypeRoutingTest)
    ON_COMMAND(32832, OnRefreshActivePlot)
    ON_COMMAND(32829, OnManualRefresh)
    // Layout and axis commands (CTaveloViewAxes.cpp).
    ON_COMMAND(32969, OnPlotLayoutLegend)
    ON_UPDATE_COMMAND_UI(32969, OnUpdatePlotLayoutLegend)
    ON_COMMAND(32970, OnPlotLayoutGridlines)
    ON_UPDATE_COMMAND_UI(32970, OnUpdatePlotLayoutGridlines)
    ON_COMMAND(32987, OnPlotLayoutAxisLabeling)
    ON_UPDATE_COMMAND_UI(32987, OnUpdatePlotLayoutAxisLabeling)
    ON_COMMAND(32986, OnPlotLayoutFooter)
    ON_UPDATE_COMMAND_UI(32986, OnUpdatePlotLayoutFooter)
    ON_COMMAND(32985, OnPlotLayoutTitle)
    ON_UPDATE_COMMAND_UI(32985, OnUpdatePlotLayoutTitle)
    ON_COMMAND(33148, OnPlotLayout3D)
    ON_UPDATE_COMMAND_UI(33148, OnUpdatePlotLayout3D)
    ON_COMMAND(32924, OnLogarithmicHorizontalAxis)
    ON_UPDATE_COMMAND_UI(32924, OnUpdateLogarithmicHorizontalAxis)
    ON_COMMAND(33159, OnPlotLayoutCursorValue)
    ON_UPDATE_COMMAND_UI(33159, OnUpdatePlotLayoutCursorValue)
    ON_COMMAND(33267, OnPlotLayoutBackgroundColor)
    ON_COMMAND(33040, OnEnableOpenGLIfActivePlotIs3D)
    ON_UPDATE_COMMAND_UI(33040, OnUpdateEnableOpenGLIfActivePlotIs3D)

    // post-processing setups and plot-type settings
    ON_COMMAND(32872, OnPlotTypeSettingsTimeData)
    ON_UPDATE_COMMAND_UI(32872, OnUpdatePlotTypeSettingsTimeData)
    ON_COMMAND(32833, OnPlotTypeSettingsFreqDomain)
    ON_UPDATE_COMMAND_UI(32833, OnUpdatePlotTypeSettingsFreqDomain)
    ON_COMMAND(33160, EditActiveTimeWindow)
    ON_UPDATE_COMMAND_UI(33160, OnUpdateEditActiveTimeWindow)
    ON_COMMAND(32836, OnPlotTypeSettingsFreqResponse)
    ON_UPDATE_COMMAND_UI(32836, OnUpdatePlotTypeSettingsFreqResponse)
    ON_COMMAND(32862, OnPlotTypeSettingsPhase)
    ON_UPDATE_COMMAND_UI(32862, OnUpdatePlotTypeSettingsPhase)
    ON_COMMAND(32905, OnPlotTypeSettingsGroupDelay)
    ON_UPDATE_COMMAND_UI(32905, OnUpdatePlotTypeSettingsGroupDelay)
    ON_COMMAND(32996, OnPlotTypeSettingsRoomAcoustics)
    ON_UPDATE_COMMAND_UI(32996, OnUpdatePlotTypeSettingsRoomAcoustics)
    ON_COMMAND(32994, OnPlotTypeSettingsParameter)
    ON_UPDATE_COMMAND_UI(32994, OnUpdatePlotTypeSettingsParameter)
    ON_COMMAND(32828, OnPlotLayoutAdvanced)
    ON_UPDATE_COMMAND_UI(32828, OnUpdatePlotLayoutAdvanced)
    ON_COMMAND(32831, OnLoadPostProcessingSetup)
    ON_UPDATE_COMMAND_UI(32831, OnUpdateLoadPostProcessingSetup)
    ON_COMMAND(33012, OnSavePostProcessingSetup)

    // curve and plot commands
    ON_COMMAND(32961, OnPlotEraseCurves)
    ON_UPDATE_COMMAND_UI(32961, OnUpdatePlotEraseCurves)
    ON_COMMAND(33101, OnPlotAddCurves33101)
    ON_UPDATE_COMMAND_UI(33101, OnUpdatePlotAddCurves)
    ON_COMMAND(32843, OnPlotAddCurves)
    ON_UPDATE_COMMAND_UI(32843, OnUpdatePlotAddCurves)
    ON_COMMAND(33036, OnPlotOverlaySettings)
    ON_UPDATE_COMMAND_UI(33036, OnUpdatePlotOverlaySettings)
    ON_COMMAND(33079, OnPlotAutoRefresh)
    ON_UPDATE_COMMAND_UI(33079, OnUpdatePlotAutoRefresh)
    ON_COMMAND(33146, OnPlotRefresh)
    ON_UPDATE_COMMAND_UI(33146, OnUpdatePlotRefresh)
    ON_COMMAND(33249, OnStatisticsAutomaticUpdate)
    ON_UPDATE_COMMAND_UI(33249, OnUpdateStatisticsAutomaticUpdate)
    ON_COMMAND(33168, OnCommand33168)
    ON_COMMAND(33163, OnMeasurementClearMemoryActiveMeasurement)
    ON_UPDATE_COMMAND_UI(33163, OnUpdateMeasurementClearMemoryActiveMeasurement)
    ON_COMMAND(32983, OnWaterfallSliceScrollingLowerArrowKey)
    ON_COMMAND(32984, OnWaterfallSliceScrollingUpperArrowKey)
    ON_UPDATE_COMMAND_UI(32983, OnUpdateWaterfallSliceScrolling)
    ON_UPDATE_COMMAND_UI(32984, OnUpdateWaterfallSliceScrolling)
    ON_UPDATE_COMMAND_UI(57604, OnUpdateFileSaveAs)
    ON_UPDATE_COMMAND_UI(32901, OnUpdateNeedsRoutedMeasurement)
    ON_UPDATE_COMMAND_UI(32829, OnUpdateNeedsRoutedMeasurement)
    ON_UPDATE_COMMAND_UI(32832, OnUpdateNeedsRoutedMeasurement)
    ON_UPDATE_COMMAND_UI(33004, OnUpdateNeedsRoutedMeasurement)
    ON_UPDATE_COMMAND_UI(33121, OnUpdateNeedsRoutedMeasurement)
    ON_COMMAND(33076, OnMeasurementListen)
    ON_UPDATE_COMMAND_UI(33076, OnUpdateNeedsRoutedMeasurement)
    ON_COMMAND(32851, OnPlotOverlayOn)
    ON_UPDATE_COMMAND_UI(32851, OnUpdatePlotOverlayOn)
    ON_COMMAND(32852, OnOverlayCurves)
    ON_UPDATE_COMMAND_UI(32852, OnUpdateOverlayCurves)
    ON_COMMAND(32997, OnPlotSoloCurve)
    ON_UPDATE_COMMAND_UI(32997, OnUpdatePlotSoloCurve)
    ON_COMMAND(32884, OnAutoRefreshAllMeasurements)
    ON_UPDATE_COMMAND_UI(32884, OnUpdateAutoRefreshAllMeasurements)
    ON_COMMAND(32883, OnAutoRefreshActiveMeasurement)
    ON_UPDATE_COMMAND_UI(32883, OnUpdateAutoRefreshActiveMeasurement)
    ON_COMMAND(32892, OnNoAutoRefresh)
    ON_UPDATE_COMMAND_UI(32892, OnUpdateNoAutoRefresh)
    ON_COMMAND(32899, OnFileWhiteBackground)
    ON_UPDATE_COMMAND_UI(32899, OnUpdateFileWhiteBackground)
    ON_COMMAND(33164, OnIncludeAllPlotsWhenExportingPrinting)
    ON_UPDATE_COMMAND_UI(33164, OnUpdateIncludeAllPlotsWhenExportingPrinting)
    ON_COMMAND(32901, OnMeasurementClearMemory)
    ON_COMMAND(32858, OnCalculateCalculationOptions)
    ON_UPDATE_COMMAND_UI(32858, OnUpdateCalculateCalculationOptions)
    ON_COMMAND(32859, OnCalculateUserDefinedSettings)
    ON_UPDATE_COMMAND_UI(32859, OnUpdateCalculateUserDefinedSettings)
    ON_COMMAND(32881, OnCommand32881)
    ON_COMMAND(32866, OnPlotTypeSettingsWaterfall)
    ON_UPDATE_COMMAND_UI(32866, OnUpdatePlotTypeSettingsWaterfall)
    ON_COMMAND(32904, OnPlotTypeSettingsStepResponse)
    ON_UPDATE_COMMAND_UI(32904, OnUpdatePlotTypeSettingsTimeDataKind)
    ON_COMMAND(32902, OnPlotTypeSettingsEnergyTimeCurve)
    ON_UPDATE_COMMAND_UI(32902, OnUpdatePlotTypeSettingsTimeDataKind)
    ON_COMMAND(32903, OnPlotTypeSettingsSchroederCurve)
    ON_UPDATE_COMMAND_UI(32903, OnUpdatePlotTypeSettingsTimeDataKind)
    ON_COMMAND(32898, OnPlotTypeSettingsActive)
    ON_COMMAND(32885, OnPlotLayoutCurvestylesAndColors)
    ON_UPDATE_COMMAND_UI(32885, OnUpdatePlotLayoutCurvestylesAndColors)
    ON_COMMAND(1074, OnUniqueWindowSettingsForReferenceMeasurement)
    ON_UPDATE_COMMAND_UI(1074, OnUpdateUniqueWindowSettingsForReferenceMeasurement)
    ON_CBN_SELCHANGE(33104, OnReferenceMeasurementSelChange)
    ON_COMMAND(32913, OnSmoothingOfActivePlot)
    ON_UPDATE_COMMAND_UI(32913, OnUpdateSmoothingOfActivePlot)
    ON_COMMAND(32925, OnDivideUsingReferenceMeasurementAsDivisor)
    ON_UPDATE_COMMAND_UI(32925, OnUpdateDivideUsingReferenceMeasurementAsDivisor)
    ON_COMMAND(32926, OnMemoryReferenceUpdate)
    ON_UPDATE_COMMAND_UI(32926, OnUpdateMemoryReferenceUpdate)
    ON_COMMAND(32927, OnMicrophoneCompensationOfFrequencyResponseMagnitude)
    ON_UPDATE_COMMAND_UI(32927, OnUpdateMicrophoneCompensationOfFrequencyResponseMagnitude)
    ON_COMMAND(32928, OnGuidelinesForFrequencyResponseMagnitude)
    ON_UPDATE_COMMAND_UI(32928, OnUpdateGuidelinesForFrequencyResponseMagnitude)

    // calculation commands (CTaveloViewCalculate.cpp)
    ON_COMMAND(33124, OnCalculateSpeech)
    ON_UPDATE_COMMAND_UI(33124, OnUpdateCalculate)
    ON_COMMAND(33129, OnCalculateSpaciousness)
    ON_UPDATE_COMMAND_UI(33129, OnUpdateCalculate)
    ON_COMMAND(33125, OnCalculateReverbTimesRT60)
    ON_UPDATE_COMMAND_UI(33125, OnUpdateCalculate)
    ON_COMMAND(33126, OnCalculateISO3382)
    ON_UPDATE_COMMAND_UI(33126, OnUpdateCalculate)
    ON_COMMAND(33128, OnCalculateStrength)
    ON_UPDATE_COMMAND_UI(33128, OnUpdateCalculate)
    ON_COMMAND(33127, OnCalculateStage)
    ON_UPDATE_COMMAND_UI(33127, OnUpdateCalculate)
    ON_COMMAND(33130, OnCalculateUserDefined)
    ON_UPDATE_COMMAND_UI(33130, OnUpdateCalculate)
    ON_COMMAND(33122, OnCalculateSpeechSettings)
    ON_UPDATE_COMMAND_UI(33122, OnUpdateCalculateSpeechSettings)
    ON_COMMAND(33152, OnStrengthOptions)
    ON_UPDATE_COMMAND_UI(33152, OnUpdateStrengthOptions)
    ON_COMMAND(33144, OnStrengthOptions)
    ON_UPDATE_COMMAND_UI(33144, OnUpdateStrengthOptions)
    ON_COMMAND(32854, OnCalculateLastChoiceAgain)
    ON_UPDATE_COMMAND_UI(32854, OnUpdateCalculateLastChoiceAgain)
    ON_COMMAND(33276, OnToolbarsAdvancedCustomization)
    ON_UPDATE_COMMAND_UI(33276, OnUpdateToolbarsAdvancedCustomization)

    // chart events, the splitter, copy and print
    ON_COMMAND(57634, OnEditCopy)
    ON_UPDATE_COMMAND_UI(57634, OnUpdateEditCopy)
    ON_COMMAND(57607, OnFilePrint)
    ON_UPDATE_COMMAND_UI(57607, OnUpdateFilePrint)
    ON_COMMAND(57609, OnFilePrintPreview)
    ON_UPDATE_COMMAND_UI(57609, OnUpdateFilePrint)
    ON_COMMAND(32802, OnPlotLayoutEdit)
    ON_UPDATE_COMMAND_UI(32802, OnUpdatePlotLayoutEdit)
    ON_COMMAND(33075, OnEditExportPlot)
    ON_UPDATE_COMMAND_UI(33075, OnUpdateEditExportPlot)
    ON_COMMAND(32821, OnSavePlotToFile)
    ON_UPDATE_COMMAND_UI(32821, OnUpdateSavePlotToFile)

    // more layout and axis commands, export
    ON_COMMAND(33038, OnPlotLayoutCursor)
    ON_UPDATE_COMMAND_UI(33038, OnUpdatePlotLayoutCursor)
    ON_COMMAND(33271, OnPlotLayoutMarker)
    ON_UPDATE_COMMAND_UI(33271, OnUpdatePlotLayoutMarker)
    ON_COMMAND(33111, OnPlotLayoutStartStopAnimation)
    ON_COMMAND(33049, OnPlotLayoutText)
    ON_UPDATE_COMMAND_UI(33049, OnUpdatePlotLayoutText)
    ON_COMMAND(32853, OnAutoRefresh)
    ON_UPDATE_COMMAND_UI(32853, OnUpdateAutoRefresh)
    ON_COMMAND(33051, OnDecreaseFilterFrequency)
    ON_UPDATE_COMMAND_UI(33051, OnUpdateDoNothing)
    ON_COMMAND(33050, OnIncreaseFilterFrequency)
    ON_UPDATE_COMMAND_UI(33050, OnUpdateDoNothing)
    ON_COMMAND(33052, OnFilterSettings)
    ON_UPDATE_COMMAND_UI(33052, OnUpdateDoNothing)
    ON_COMMAND(33048, OnSetNewXAxisSamplesMsMeterFeet)
    ON_UPDATE_COMMAND_UI(33048, OnUpdateSetNewXAxisSamplesMsMeterFeet)
    ON_COMMAND(33053, OnSetNewYAxisLinearSquaredDB)
    ON_UPDATE_COMMAND_UI(33053, OnUpdateSetNewYAxisLinearSquaredDB)
    ON_COMMAND(32991, OnInvertFrequencyResponseComplex)
    ON_UPDATE_COMMAND_UI(32991, OnUpdateInvertFrequencyResponseComplex)
    ON_COMMAND(33097, OnEditCopyDataInPlot)
    ON_UPDATE_COMMAND_UI(33097, OnUpdateEditCopyDataInPlot)
    ON_COMMAND(33275, OnEditCopyPlotOptions)
    ON_COMMAND(33170, OnEditCopyDataOptions)
    ON_UPDATE_COMMAND_UI(33170, OnUpdateEditCopyDataOptions)
    ON_UPDATE_COMMAND_UI(33275, OnUpdateEditCopyPlotOptions)
    ON_COMMAND(33150, OnPlotTypeSettingsHarmonicDistortion)
    ON_UPDATE_COMMAND_UI(33150, OnUpdatePlotTypeSettingsHarmonicDistortion)
    ON_COMMAND(32847, OnFileExportPlot)
    ON_COMMAND(33002, OnFileExportData)
    ON_UPDATE_COMMAND_UI(32888, OnUpdateDoNothing)
    ON_COMMAND(33173, OnDoNothing)
    ON_UPDATE_COMMAND_UI(33173, OnUpdateDoNothing)
    ON_COMMAND(33174, OnDoNothing)
    ON_UPDATE_COMMAND_UI(33174, OnUpdateDoNothing)

END_MESSAGE_MAP()

void CTaveloView::OnUpdateFileSaveMeasurementAsSystemCorrection(CCmdUI* ui)
{
    // Enabled only when the active plot has a routed measurement that the document still holds.
    ui->Enable(GetActivePlotChannel().measurement != nullptr);
}
