/*
 * Drives one chart of a plot collection: it adds measurement curves as named series, keeps
 * m_curveMap from channel references to series names, and moves cursor and marker tools and the
 * readout. It also loads and saves chart files. Names do the linking: a curve's channel id follows
 * the last underscore of its series name, and IsCurve, RebuildCurveMap, FindSeriesWithSameBase and
 * RemoveMeasurementSeries all parse it back. Pending texts set by SetCurveTexts or
 * MakeBandCurveTitle are used up by the next AddCurveEx, so AverageCurve, which keys on them, must
 * run before it. All application settings come through PlotHooks, which every method dereferences
 * unchecked.
 */
#include "charts/CPlot.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "chart/ChartFile.h"
#include "charts/CFrequencyReadout.h"
#include "charts/CGeneralReadout.h"
#include "charts/CPlotCollection.h"
#include "charts/CPlotTypeDlg.h"
#include "charts/CTimeWindowTracker.h"
#include "core/CMeasurement.h"
#include "core/PathUtilities.h"
#include "core/ValueFormatting.h"
#include "framework/CWnd.h"
#include "platform/CLocaleNumber.h"
#include "platform/PromptService.h"
#include "platform/StoredPath.h"

using mlib::M;

namespace {

// Names of series drawn alongside the curves. IsAuxiliarySeriesName matches them exactly, so that
// erasing curves and looking for hidden curves leave these lines alone.
const char* const kAuxiliaryNames[] = {
    "GuidelineMaxGain", "GuidelineMinGain", "GuidelineAvgGain", "GuidelineAvgGainOffset1",
    "GuidelineAvgGainOffset2", "GuidelineAvgGainOffset3", "GuidelineAvgGainOffset4", "TimeWindowStart",
    "TimeWindowEnd", "TimeWindowShape", "RealFreqThick", "RealFreqThin", "XaxisLabels", "LowerLimit",
    "UpperLimit", "LowerError", "UpperError",
};
// Statistics series count as auxiliary only when asked for. HasHiddenCurves and
// RemoveCurvesExceptSnapshots ask, but EraseCurves does not.
const char* const kStatisticsNames[] = {"MaxSTD", "MinSTD", "Max", "Min", "Mean", "Add"};

// Shared by every plot and never reset here, so the sampling-rate warning appears at most once per
// run.
bool g_samplingRateWarned = false;

}  // namespace

// index picks the slot style in AddCurveEx and the axis state in the chart-file calls. hooks must
// stay valid for the plot's whole life.
CPlot::CPlot(CWnd* view, int index, PlotHooks* hooks) : m_nIndex(index), m_pView(view), m_pHooks(hooks)
{
    m_visibleSeriesNames.clear();
}

CPlot::~CPlot() = default;

// ---- names ------------------------------------------------------------------------------------------

CString CPlot::MakeChannelId(const CMeasurement* measurement, int channelNumber)
{
    // The id is channel 0's measurement id with braces and dashes removed, followed by the 1-based
    // channel number. For example, an id text "{12-34}" with channel 3 gives "12343". A null
    // measurement gives an empty id.
    if (!measurement)
        return CString();
    CString id = measurement->GetChannelInfo(0).measurementId.ToString();
    id.Remove('{');
    id.Remove('}');
    id.Remove('-');
    id.AppendFormat("%d", channelNumber);
    return id;
}

CString CPlot::ChannelIdOfSeriesName(const CString& name)
{
    CString base = name;
    // A snapshot suffix is cut first, and the id is whatever follows the last remaining
    // underscore. For example, "C2Main_12343_Snapshot_1" gives "12343". A name without an
    // underscore gives empty text.
    const int snap = base.Find("_Snapshot_");
    if (snap >= 0)
        base = base.Left(snap);
    const int us = base.ReverseFind('_');
    return us < 0 ? CString() : base.Mid(us + 1);
}

bool CPlot::IsAuxiliarySeriesName(const CString& name, bool statistics)
{
    for (const char* n : kAuxiliaryNames)
        if (name == n)
            return true;
    // The short and harmonic windows' lines and shapes carry the main names with a suffix.
    for (const char* n : {"TimeWindowStart", "TimeWindowEnd", "TimeWindowShape"})
        if (name.Left(static_cast<int>(std::strlen(n))) == n)
            return true;
    if (statistics)
        for (const char* n : kStatisticsNames)
            if (name == n)
                return true;
    return false;
}

CString CPlot::FormatBandFrequency(double f)
{
    // Exact matches only: these four band centres print as whole numbers. Other values print with
    // one decimal when fractional, so 31.5 gives "31.5", 1000 gives "1000" and 62.5 gives "63".
    if (f == 62.5) f = 63;
    else if (f == 176.8) f = 177;
    else if (f == 707.1) f = 707;
    else if (f == 2828.4) f = 2828;
    return CString::Formatted(f != std::floor(f) ? "%1.1f" : "%1.0f", f);
}

CString CPlot::GetCurveRole() const
{
    // With no band pending, the role is "Main", or "Extra" when a title is pending. Band 2 gives
    // "Main2". The pending band and title are read here, so this must run before TakeNameText or
    // TakeTitleText resets them.
    if (m_nPendingBand < 0)
        return m_strPendingTitle.IsEmpty() ? "Main" : "Extra";
    return CString::Formatted("%s%d", "Main", m_nPendingBand);
}

// ---- lookups ----------------------------------------------------------------------------------------

bool CPlot::IsCurve(int i) const
{
    // A series is a curve only if its name contains "Main" and it is one of the names in
    // m_curveMap. The map is scanned linearly for each call.
    const ChartSeries* s = Chart().Series(i);
    if (!s || s->name.Find("Main") < 0)
        return false;
    for (const auto& [ref, name] : m_curveMap)
        if (name == s->name)
            return true;
    return false;
}

CChannelRef CPlot::GetCurve(int i) const
{
    // Reverse lookup from a series name to its channel. Any mapped name matches, with no "Main"
    // test, and an unmapped series gives an empty reference.
    const ChartSeries* s = Chart().Series(i);
    if (!s)
        return CChannelRef();
    for (const auto& [ref, name] : m_curveMap)
        if (name == s->name)
            return ref;
    return CChannelRef();
}

int CPlot::GetLastCurveIndex() const
{
    // Searching from the end finds the curve added most recently.
    for (int i = Chart().SeriesCount() - 1; i >= 0; --i)
        if (IsCurve(i))
            return i;
    return -1;
}

CChannelRef CPlot::GetLastCurve() const
{
    const int i = GetLastCurveIndex();
    return i < 0 ? CChannelRef() : GetCurve(i);
}

int CPlot::FindSeriesByName(const ChartModel& chart, const CString& name)
{
    // The first series with the name. MakeSeriesName keeps names unique, so at most one is
    // expected.
    for (int i = 0; i < chart.SeriesCount(); ++i)
        if (chart.Series(i)->name == name)
            return i;
    return -1;
}

int CPlot::FindSeriesIndex(const CString& name) const { return FindSeriesByName(Chart(), name); }

int CPlot::FindCurveIndex(const CChannelRef& ref) const
{
    // Two steps, reference to name and name to index. The result is -1 when the reference is
    // unmapped or its series has since been removed.
    const auto it = m_curveMap.find(ref);
    return it == m_curveMap.end() ? -1 : FindSeriesIndex(it->second);
}

int CPlot::CountCurves() const
{
    int n = 0;
    for (int i = 0; i < Chart().SeriesCount(); ++i)
        n += IsCurve(i) ? 1 : 0;
    return n;
}

int CPlot::CountActiveCurves() const
{
    int n = 0;
    for (int i = 0; i < Chart().SeriesCount(); ++i)
        n += IsCurve(i) && Chart().Series(i)->active ? 1 : 0;
    return n;
}

bool CPlot::IsFrequencyPlot() const
{
    if (!m_pPlotInfo)
        return false;
    const int t = m_pPlotInfo->GetPlotType();
    // The same range of types for which CreateReadout builds a CFrequencyReadout.
    return t >= 4 && t <= 7;
}

bool CPlot::WasSeriesVisible(const CString& name) const
{
    return std::find(m_visibleSeriesNames.begin(), m_visibleSeriesNames.end(), name) != m_visibleSeriesNames.end();
}

void CPlot::GetCurveList(std::vector<CChannelRef>& list)
{
    // Stale map entries are pruned first. The list is then filled from the newest series to the
    // oldest, with each channel taken once.
    list.clear();
    SyncCurveMap();
    for (int i = Chart().SeriesCount() - 1; i >= 0; --i) {
        if (!IsCurve(i))
            continue;
        const CChannelRef ref = GetCurve(i);
        if (std::find(list.begin(), list.end(), ref) == list.end())
            list.push_back(ref);
    }
}

void CPlot::SyncCurveMap()
{
    bool anyCurve = false;
    // When no series is a curve any more, the whole map is dropped at once. Otherwise only entries
    // whose name matches no series are erased, and erase's returned iterator keeps the loop valid.
    for (int i = 0; i < Chart().SeriesCount() && !anyCurve; ++i)
        anyCurve = IsCurve(i);
    if (!anyCurve) {
        m_curveMap.clear();
        return;
    }
    for (auto it = m_curveMap.begin(); it != m_curveMap.end();) {
        if (FindSeriesIndex(it->second) < 0)
            it = m_curveMap.erase(it);
        else
            ++it;
    }
}

void CPlot::CopyCurveRefs(std::vector<CChannelRef>& list) const
{
    // The references come out in the map's key order, not in chart order.
    list.clear();
    for (const auto& [ref, name] : m_curveMap)
        list.push_back(ref);
}

void CPlot::RebuildCurveMap()
{
    // A series belongs to a channel when the id its name carries is that channel's id whole:
    // channel 1's id is the start of channels 10 to 19's.
    std::map<CChannelRef, CString> map;
    // For each channel of each measurement in the document, the first series whose parsed id
    // equals that channel's id becomes its curve. Channels without a series are left out, and the
    // new map replaces the old one completely before it is stored.
    for (CMeasurement* m : m_pHooks->DocumentMeasurements()) {
        if (!m)
            continue;
        for (int d = 0; d < m->GetChannelCount(); ++d) {
            const CString id = MakeChannelId(m, d + 1);
            for (int i = 0; i < Chart().SeriesCount(); ++i) {
                const CString& name = Chart().Series(i)->name;
                if (ChannelIdOfSeriesName(name) == id) {
                    map[CChannelRef(m, d)] = name;
                    // Only the lowest-indexed matching series is kept for a channel.
                    break;
                }
            }
        }
    }
    m_curveMap = std::move(map);
    StoreCurveRefs();
}

// ---- removal ----------------------------------------------------------------------------------------

bool CPlot::RemoveSeries(int i)
{
    // When the chart refuses the removal, the tracker is left untouched and false is returned.
    if (!Chart().RemoveSeries(i))
        return false;
    // The time window is drawn over the curves: the last curve to go takes it along, with the
    // short and harmonic windows and the picture, which no redraw of an empty plot would remove.
    if (m_tracker && !m_tracker->IsRemoving() && CountCurves() == 0)
        m_tracker->RemoveAllWindowSeries();
    return true;
}

bool CPlot::RemoveCurve(const CChannelRef& ref)
{
    const int i = FindCurveIndex(ref);
    return i >= 0 && RemoveSeries(i);
}

void CPlot::EraseAllCurves()
{
    // Each series is looked up by name right before its removal, because every removal shifts the
    // indices that follow it. The map is then cleared, including names that were already missing.
    for (const auto& [ref, name] : m_curveMap) {
        const int i = FindSeriesIndex(name);
        if (i >= 0)
            RemoveSeries(i);
    }
    m_curveMap.clear();
}

void CPlot::EraseCurves(bool active)
{
    // The walk runs backwards so that a removal never shifts a series still to be visited.
    // Statistics lines are removed here too. m_curveMap is not touched; SyncCurveMap prunes it
    // later.
    for (int i = Chart().SeriesCount() - 1; i >= 0; --i) {
        const ChartSeries& s = *Chart().Series(i);
        if (s.active == active && !IsAuxiliarySeriesName(s.name, false))
            RemoveSeries(i);
    }
}

bool CPlot::HasHiddenCurves() const
{
    for (int i = 0; i < Chart().SeriesCount(); ++i) {
        const ChartSeries& s = *Chart().Series(i);
        if (!s.active && !IsAuxiliarySeriesName(s.name, true))
            return true;
    }
    return false;
}

void CPlot::RemoveMeasurementSeries(const CChannelRef& ref)
{
    // Channel 0's id minus its last character is the measurement part shared by every channel's
    // id. For example, "12340" gives "1234", which every series of that measurement contains.
    CString id = MakeChannelId(ref.measurement, 0);
    if (!id.IsEmpty())
        id = id.Left(id.GetLength() - 1);
    // Without an id every name would contain the empty text: nothing belongs to no measurement.
    if (id.IsEmpty())
        return;
    // The index advances only when nothing was removed, because a removal moves the next series
    // into slot i.
    for (int i = 0; i < Chart().SeriesCount();) {
        if (Chart().Series(i)->name.Find(id) >= 0)
            RemoveSeries(i);
        else
            ++i;
    }
}

void CPlot::RemoveSnapshotCurves(int snapshotNumber)
{
    std::vector<CChannelRef> refs;
    // The channels are collected first and removed afterwards, so removals cannot shift the series
    // loop. Every channel of a matching measurement is listed; RemoveCurve ignores those that have
    // no curve.
    for (int i = 0; i < Chart().SeriesCount(); ++i) {
        const CChannelRef c = GetCurve(i);
        if (!c.measurement || c.measurement->snapshotNumber != snapshotNumber)
            continue;
        for (int d = 0; d < c.measurement->GetChannelCount(); ++d) {
            const CChannelRef r(c.measurement, d);
            if (std::find(refs.begin(), refs.end(), r) == refs.end())
                refs.push_back(r);
        }
    }
    for (const CChannelRef& r : refs)
        RemoveCurve(r);
}

void CPlot::RemoveCurvesExceptSnapshots()
{
    // Plot type 7 loses every series, including snapshots and auxiliary lines.
    if (CPlotInfo::GetPlotType(m_pPlotInfo.get()) == 7) {
        Chart().RemoveAllSeries();
        return;
    }
    for (int i = Chart().SeriesCount() - 1; i >= 0; --i) {
        const CString& name = Chart().Series(i)->name;
        // Unnamed series, snapshots, auxiliary lines and statistics lines stay in place.
        if (!name.IsEmpty() && name.Find("_Snapshot_") < 0 && !IsAuxiliarySeriesName(name, true))
            RemoveSeries(i);
    }
}

// ---- pending texts ----------------------------------------------------------------------------------

void CPlot::SetCurveTexts(const CString& title, const CString& name, int band)
{
    // These stay pending until the next AddCurveEx: MakeSeriesName takes the name and
    // MakeCurveTitle takes the title. Taking either one resets the band to -1.
    m_strPendingTitle = title;
    m_strPendingName = name;
    m_nPendingBand = band;
}

CString CPlot::TakeTitleText()
{
    CString t = m_strPendingTitle;
    m_strPendingTitle.Empty();
    m_nPendingBand = -1;
    return t;
}

CString CPlot::TakeNameText()
{
    CString t = m_strPendingName;
    m_strPendingName.Empty();
    m_nPendingBand = -1;
    return t;
}

void CPlot::MakeBandCurveTitle(const BandFilterValues& filter, double centre, int band)
{
    // From and to are parsed from the filter's texts. The octave text goes into the name
    // unchanged; MakeSeriesName later removes spaces and dots from it.
    const double from = StrtodC(filter.centerFreq.c_str(), nullptr);
    const double to = StrtodC(filter.centerFreqEnd.c_str(), nullptr);
    const CString bandwidth = filter.octave;
    CString title, name;
    const CString oct = CString::Formatted(", %s oct.", bandwidth.c_str());
    // Example: type 0, from "1000", octave "1/3" gives title " (BP, 1000 Hz, 1/3 oct.)" and name
    // "Main1000Hz1/3oct". Every name built here begins with "Main", so the series still passes
    // IsCurve when the role is "Extra". An unknown type leaves both texts empty.
    switch (filter.type) {
    case 0:
    case 1:
        title.Format(" (%s, %s Hz%s)", filter.type == 0 ? "BP" : "BS", FormatBandFrequency(from).c_str(), oct.c_str());
        name.Format("%s%sHz%soct", "Main", FormatBandFrequency(from).c_str(), bandwidth.c_str());
        break;
    case 2:
    case 3:
        title.Format(" (%s, %s Hz%s)", filter.type == 2 ? "LP" : "HP", FormatBandFrequency(from).c_str(), "");
        name.Format("%s%sHz%soct", "Main", FormatBandFrequency(from).c_str(), bandwidth.c_str());
        break;
    case 4:
        switch (filter.multipleBands) {
        case 1: {
            const char* part = "Low-Mid-High";
            // Exact comparison: only these three centres get a part name. Any other centre keeps
            // the combined text.
            if (centre == 176.8) part = "Low";
            else if (centre == 707.1) part = "Mid";
            else if (centre == 2828.4) part = "High";
            title.Format(" (%s, %s)", "BP", part);
            name.Format("%s%sHz%soct", "Main", FormatBandFrequency(centre).c_str(), bandwidth.c_str());
            break;
        }
        case 2:
            title = " (Broadband)";
            name.Format("%s%sHz%soct", "Main", FormatBandFrequency(centre).c_str(), bandwidth.c_str());
            break;
        default: {
            // A multipleBands of 3 shows "1/3 oct."; any value other than 1, 2 and 3 shows "1
            // oct.".
            const char* width = filter.multipleBands == 3 ? "1/3 oct." : "1 oct.";
            title.Format(" (%s, %s Hz, %s)", "BP", FormatBandFrequency(centre).c_str(), width);
            name.Format("%s%sHz%soct", "Main", FormatBandFrequency(centre).c_str(), bandwidth.c_str());
            break;
        }
        }
        break;
    case 5:
        title.Format(" (%s, %s - %s Hz%s)", "LP+HP", FormatBandFrequency(from).c_str(), FormatBandFrequency(to).c_str(), "");
        name.Format("%s%sto%sHz%soct", "Main", FormatBandFrequency(from).c_str(), FormatBandFrequency(to).c_str(),
                    bandwidth.c_str());
        break;
    default:
        break;
    }
    SetCurveTexts(title, name, band);
}

// ---- plot information -------------------------------------------------------------------------------

bool CPlot::SetPlotInfoType(int type)
{
    if (!m_pPlotInfo)
        return false;
    m_pPlotInfo->SetPlotType(type);
    return true;
}

void CPlot::CopyPlotInfoSelection(const CPlotInfo& info)
{
    if (!m_pPlotInfo)
        return;
    m_pPlotInfo->SetSelectedSeries(info.m_nSelectedSeries);
    m_pPlotInfo->SetSelectedFile(info.GetSelectedFile());
}

bool CPlot::SetPlotInfo(const CPlotInfo* info, bool loadChartFile)
{
    if (!info)
        return false;
    // The info is copied, and the readout is rebuilt for its type. A type outside 0–10 leaves no
    // readout and fails before any chart file is read.
    m_pPlotInfo = std::make_unique<CPlotInfo>(*info);
    CreateReadout();
    if (!m_pReadout)
        return false;
    if (!loadChartFile)
        return true;
    CString folder = m_pHooks->SetupsFolder();
    // A separator is added only when the folder lacks one. For example, "Setups" becomes "Setups/"
    // before the chart file name is appended.
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != '/' && folder[folder.GetLength() - 1] != '\\')
        folder += "/";
    return LoadChartFile(folder + m_pPlotInfo->GetChartFileName(), true);
}

void CPlot::CreateReadout()
{
    if (!m_pPlotInfo)
        return;
    // The old readout is dropped first, so an unsupported type cannot keep the readout of the
    // previous type.
    m_pReadout.reset();
    const int t = m_pPlotInfo->GetPlotType();
    if (t >= 4 && t <= 7)
        m_pReadout = std::make_unique<CFrequencyReadout>(m_pPlotInfo.get());
    else if (t >= 0 && t <= 10)
        m_pReadout = std::make_unique<CGeneralReadout>(m_pPlotInfo.get());
    else
        AfxMessageBox("This plot type is not implemented.");
}

int CPlot::ActiveCollectionIndex() const
{
    // Without a collection, slot 0 is used.
    CPlotCollection* c = m_pHooks->Collection();
    return c ? c->GetActiveIndex() : 0;
}

void CPlot::ClearChart()
{
    // All series go first. Text block 10, the foot in CChartColors' order, and block 22, the
    // title, are emptied only when the refresh options say they are rebuilt.
    ChartModel& chart = Chart();
    chart.RemoveAllSeries();
    const RefreshTextValues& r = m_pHooks->RefreshText();
    if (r.units || r.measurementDate || r.lastPlotDate || r.comment)
        chart.TextBlock(10)->lines.clear();
    if (r.plotTypeTitle || r.measurementTitle)
        chart.TextBlock(22)->lines.clear();
    if (r.units) {
        for (int a : {ChartAxis::Bottom, ChartAxis::Left, ChartAxis::Depth}) {
            chart.Axis(a)->title.Empty();
            chart.Axis(a)->flags["31"] = 0;
        }
    }
    // No series are left, so the slot counter restarts and the curve map is emptied with them.
    m_pHooks->SetSlotCounter(ActiveCollectionIndex(), 1);
    m_curveMap.clear();
}

void CPlot::ChangePlotType(int type)
{
    CPlotTypeDlg* dlg = m_pHooks->PlotTypeDialog();
    CPlotCollection* collection = m_pHooks->Collection();
    // The current curves are gathered before the chart is cleared, so they can be plotted again
    // under the new type.
    std::vector<CChannelRef> curves;
    if (dlg)
        dlg->UpdateRoutings();
    GetCurveList(curves);
    if (const CPlotInfo* t = CPlotInfo::Template(type))
        SetPlotInfoType(t->GetPlotType());
    if (dlg)
        dlg->SetPlotType(GetIndexInCollection(), type);
    const int inUse = dlg ? dlg->GetPlotCount() : CPlotCollection::kPlots;
    // When the active plot lies beyond the plots the dialog now uses, only the active index is
    // reset, and the chart is neither cleared nor replotted.
    if (collection && collection->GetActiveIndex() >= inUse) {
        collection->SetActiveIndex(0);
        return;
    }
    ClearChart();
    m_pHooks->SetSlotCounter(0, 1);
    SetPlotInfo(m_pHooks->AdvancedLayoutPlotInfo(type), true);
    m_pHooks->SetMainFrameReplotFlag(false);
    // With overlay off, or for type 7, only the active channel is replotted. Otherwise every
    // remembered curve is.
    if (m_pHooks->IsOverlayOff() || type == 7)
        m_pHooks->PlotActiveChannel();
    else
        m_pHooks->ReplotCurves(curves);
    m_pHooks->SetMainFrameReplotFlag(true);
}

// ---- curves -----------------------------------------------------------------------------------------

void CPlot::AddPointArray(ChartSeries& series, const double* x, const double* y, int length, int step)
{
    // Integer division drops the trailing remainder. For example, 10 points with step 3 keep
    // indices 0, 3 and 6, while the point-by-point path in AddCurveEx also keeps 9.
    const int n = length / step;
    std::vector<double> xs(static_cast<size_t>(n)), ys(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        xs[static_cast<size_t>(k)] = x[static_cast<size_t>(k) * step];
        ys[static_cast<size_t>(k)] = y[static_cast<size_t>(k) * step];
    }
    if (!series.AddArrays(std::move(xs), std::move(ys)))
        AfxMessageBox("Internal error. The x and y value does not have the same length");
}

bool CPlot::AddCurveEx(const M<double>& xIn, const M<double>& yIn, bool hasLabels, const M<double>& labelsIn,
                       int decimals, CMeasurement* measurement, int channel, int seriesType, int seriesIndex,
                       bool pointByPoint)
{
    m_pHooks->SetLogAxisMinorTicks(ActiveCollectionIndex());
    if (xIn.numel() != yIn.numel()) {
        AfxMessageBox(CString::Formatted("The # of elements in x(%d) does not equal the # in y(%d)", xIn.numel(), yIn.numel()));
        return false;
    }
    // The points to add, as a window into the caller's arrays (no copy of a long curve).
    const double* xs = xIn.re();
    const double* ys = yIn.re();
    const double* ls = hasLabels && labelsIn.numel() > 0 ? labelsIn.re() : nullptr;
    int length = yIn.numel();
    int first = 1;
    const AdvancedLayoutValues& layout = m_pHooks->AdvancedLayout();
    // The range is 0-based in the layout and 1-based here. With 100 points and a range of 10 to
    // 20, first is 11, last is 21 and length is 11, which reads indices 10 to 20. A range end of
    // 500 is clipped to last = 100.
    if (layout.plotRange) {
        first = layout.rangeStart + 1;
        int last = std::min(layout.rangeEnd + 1, length);
        if (first > last)
            first = last;
        // A range before the start begins at the first point; an empty curve keeps nothing
        // rather than reading outside it.
        if (first < 1)
            first = 1;
        length = last - first + 1;
        if (length < 0)
            length = 0;
    }
    if (length > 0) {
        xs += first - 1;
        ys += first - 1;
        // Labels move with the same offset only when they cover the whole window. Otherwise the
        // curve is drawn without labels.
        if (ls) {
            if (labelsIn.numel() >= first - 1 + length)
                ls += first - 1;
            else
                ls = nullptr;
        }
    }

    ChartModel& chart = Chart();
    // Both checks return before autoRepaint is switched off.
    if (measurement && (channel < 0 || channel >= measurement->GetChannelCount()))
        return false;
    if (seriesIndex >= chart.SeriesCount())
        return false;
    chart.autoRepaint = false;

    // Type 100 is drawn as bars; the styling below marks it with barUseOrigin.
    const int kind = seriesType == 100 ? ChartSeries::Bar : seriesType;
    const int currentSnapshot = m_pHooks->CurrentSnapshotNumber();
    // A curve counts as a snapshot when its measurement already has a snapshot number, or when a
    // snapshot is being taken now.
    const bool snapshot = (measurement && measurement->snapshotNumber >= 0) || (currentSnapshot >= 0 && measurement);
    bool style = true;
    // Index -1 adds a new series. A snapshot reuses the given series without changing its type.
    // Any other reuse changes the type but keeps that series' existing style and axes.
    if (snapshot || seriesIndex == -1) {
        if (seriesIndex == -1) {
            seriesIndex = chart.AddSeries(kind);
            if (seriesIndex < 0)
                return false;
        }
    } else {
        chart.ChangeSeriesType(seriesIndex, kind);
        style = false;
    }
    ChartSeries& series = *chart.Series(seriesIndex);
    const int plotType = CPlotInfo::GetPlotType(m_pPlotInfo.get());

    if (style) {
        CurveStyle cs;
        // A snapshot being taken stamps its number on the measurement, so later replots take the
        // second branch. Snapshot styles are looked up at the snapshot number plus 6; other curves
        // use this plot's slot style.
        if (currentSnapshot >= 0 && measurement) {
            cs = m_pHooks->GetCurveStyle(currentSnapshot + 6);
            measurement->snapshotNumber = currentSnapshot;
        } else if (measurement && measurement->snapshotNumber >= 0) {
            cs = m_pHooks->GetCurveStyle(measurement->snapshotNumber + 6);
        } else {
            cs = m_pHooks->GetSlotStyle(m_nIndex);
        }
        if (measurement)
            measurement->curveWidth = cs.width;
        switch (seriesType) {
        case 0:
            series.pen.color = cs.color;
            break;
        case 1:
        case 100:
            series.barUseOrigin = seriesType == 100;
            // A bar series with fewer than two values gets these two flags.
            if (yIn.numel() < 2) {
                series.flags["4.20"] = 0;
                series.flags["4.32"] = 1;
            }
            break;
        case 6:
            series.pen.color = cs.color;
            series.pen.width = cs.width;
            series.pen.style = cs.style;
            break;
        case 29:
            series.flags["93.21.4"] = 1;
            break;
        default:
            break;
        }
        series.horizontalAxis = m_nHorizontalAxis;
        series.verticalAxis = m_nVerticalAxis;
        series.color = cs.color;
    }

    // Old points are dropped in every case, including when a series is reused.
    series.Clear();
    // A curve of single points shows them as pointers.
    if ((plotType == 9 || plotType == 10) && seriesType == 0)
        series.flags["13.1.8"] = 1;
    if (plotType == 9) {
        if (hasLabels)
            series.flags["30.1013"] = m_pHooks->MarksLabelOption();
    }
    series.marksVisible = hasLabels;
    // For example, decimals 2 gives "0.00".
    series.valueFormat = "0.";
    for (int d = 0; d < decimals; ++d)
        series.valueFormat += "0";

    int step = 1;
    // Thinning starts only above the threshold, and the step is kept between 1 and 1000.
    if (layout.plotOnlyEach && length > layout.plotEachThreshold)
        step = std::clamp(layout.plotEachStep, 1, 1000);

    if (pointByPoint) {
        // For type 10 with parameter plot type 12, y values 0, -1 and 1 are labelled "?", "-" and
        // "+", replacing any label text.
        const bool parameterSigns = plotType == 10 && m_pHooks->ParameterPlot().type == 12;
        for (int i = 0; i < length; i += step) {
            CString label;
            if (ls)
                label = FormatValueDecimals(ls[i], decimals);
            if (parameterSigns) {
                if (ys[i] == 0) label = "?";
                else if (ys[i] == -1) label = "-";
                else if (ys[i] == 1) label = "+";
            }
            // A missing value becomes a null point at y 0 with no label.
            if (ys[i] == m_dMissingValue)
                series.AddNullXY(xs[i], 0, CString());
            else
                series.AddXY(xs[i], ys[i], label);
        }
    } else if (length > 0) {
        AddPointArray(series, xs, ys, length, step);
    }

    // Active state from the channel routed to the active plot.
    const CChannelRef active = m_pHooks->ActivePlotChannel();
    const bool belongs = measurement && active.measurement == measurement;
    if (m_pHooks->IsReplotting()) {
        if (CountActiveCurves() == 0 && belongs)
            series.active = true;
    } else if (belongs) {
        series.active = true;
    }

    // The name must come first. MakeSeriesName reads the role before taking the name; if the title
    // were taken first, the role would fall back to "Main" instead of "Extra" or "Main<band>".
    MakeSeriesName(seriesIndex, measurement, channel);
    series.title = MakeCurveTitle(measurement, channel, seriesIndex);

    if (measurement) {
        // Only names containing "Main" enter the curve map. Every measurement series is recorded
        // in m_addedSeriesNames.
        if (series.name.Find("Main") >= 0) {
            m_curveMap[CChannelRef(measurement, channel)] = series.name;
            m_pHooks->ApplyCurveStyles(m_nIndex);
        }
        m_addedSeriesNames.push_back(series.name);
        const int cursor = FindCursorToolIndex();
        AttachCursorTool(seriesIndex, cursor, false, 0, 0);
        if (layout.cursorToMax && series.Count() > 0 && cursor >= 0) {
            // The cursor goes to the first largest y, because the comparison is strict. For
            // example, y values 1, 5, 5 put it at index 1.
            int best = 0;
            for (int k = 1; k < series.Count(); ++k)
                if (series.YValue(k) > series.YValue(best))
                    best = k;
            AttachCursorTool(seriesIndex, cursor, true, series.XValue(best), series.YValue(best));
        }
    }
    return true;
}

bool CPlot::AddCurve(const M<double>& x, const M<double>& y, CMeasurement* measurement, int channel, int seriesType,
                     int seriesIndex)
{
    // No labels, no decimals and the array path.
    return AddCurveEx(x, y, false, M<double>(), 0, measurement, channel, seriesType, seriesIndex, false);
}

void CPlot::MakeSeriesName(int seriesIndex, CMeasurement* measurement, int channel)
{
    const CString role = GetCurveRole();
    const CString pending = TakeNameText();
    // Without a measurement, the id is "Statistics" followed by the current series count.
    const CString id = measurement ? MakeChannelId(measurement, channel + 1)
                                   : CString::Formatted("Statistics%u", static_cast<unsigned>(Chart().SeriesCount()));
    // For example, index 2, no pending name, role Main and id "12343" give "C2Main_12343". The id
    // stays after the last underscore, so ChannelIdOfSeriesName can recover it.
    CString name = CString::Formatted("%s%d%s%s_%s", "C", seriesIndex, pending.c_str(), role.c_str(), id.c_str());
    MakeFileNameSafe(name);
    name.Remove(' ');
    name.Remove('.');
    if (measurement && measurement->snapshotNumber >= 0)
        name.AppendFormat("_Snapshot_%d", measurement->snapshotNumber);
    // A clash with another series adds "C" in front until the name is unique, for example
    // "CC2Main_12343". Only the start of the name changes, so the id is kept.
    while (IsSeriesNameTaken(name, seriesIndex))
        name = "C" + name;
    Chart().Series(seriesIndex)->name = name;
}

CString CPlot::MakeCurveTitle(CMeasurement* measurement, int channel, int seriesIndex)
{
    CString title;
    // Without a measurement, the pending title is not taken and stays for the next curve.
    if (!measurement) {
        title = "Mean";
    } else if (measurement->snapshotNumber < 0) {
        // The window's legend options say how much of the file the name shows.
        const RefreshTextValues& text = m_pHooks->RefreshText();
        title.Format("%s%s",
                     measurement
                         ->GetChannelTitleShown(channel, text.CurveNameFolderDepth(), text.fileExtensionInNames,
                                                text.includeInfo)
                         .c_str(),
                     TakeTitleText().c_str());
    } else {
        title.Format("%s%s", m_pHooks->SnapshotCaption(measurement->snapshotNumber).c_str(), TakeTitleText().c_str());
    }
    const CString first = title;
    // Numbering starts one past the current count. With one other series titled "a.wav", the title
    // becomes "a.wav (2)", and higher numbers are tried while the title is still taken.
    if (CountSeriesWithTitle(title, seriesIndex) > 0) {
        int k = CountSeriesWithTitle(first, seriesIndex) + 1;
        do {
            title.Format("%s (%d)", first.c_str(), k++);
        } while (CountSeriesWithTitle(title, seriesIndex) > 0);
    }
    const FreqDomainValues fd = m_pHooks->FreqDomain();
    if (IsFrequencyPlot() && fd.referenceMode > 0 && fd.referenceSet && m_pHooks->RefreshText().includeInfo) {
        // Reference mode 1 shows " / ", mode 2 " .* " and any other positive mode " , ".
        const char* sep = fd.referenceMode == 1 ? " / " : (fd.referenceMode == 2 ? " .* " : " , ");
        title += sep;
        title += fd.referenceTitle;
    }
    return title;
}

bool CPlot::AverageCurve(M<double>& y, CMeasurement* measurement, int channel, bool inDecibels)
{
    const FreqDomainValues fd = m_pHooks->FreqDomain();
    // Averaging happens only during a running measurement with averaging switched on and a
    // positive, finite time constant. Otherwise the curve passes through unchanged and true is
    // returned.
    if (!m_pHooks->IsMeasurementRunning() || !fd.average)
        return true;
    const double tau = StrtodC(fd.timeConstant.c_str(), nullptr);
    if (!(tau > 0) || !std::isfinite(tau))
        return true;   // no time constant, no averaging
    // Each channel, curve name and band of this plot keeps its own average: one shared buffer
    // would blend the curves of several plots and channels in a continuous run.
    if (m_bFirstAverage)
        m_averages.clear();
    // The buffer key uses the pending name and band, so this must run before AddCurveEx takes
    // them.
    const auto key = std::make_tuple(channel, m_strPendingName.str(), m_nPendingBand);
    double* v = y.re();
    const int n = y.numel();
    auto it = m_averages.find(key);
    // When m_bFirstAverage is set, every buffer is dropped and this curve seeds a fresh one. A new
    // key is seeded the same way. The seeding call returns the curve unchanged, and decibel values
    // are stored as powers.
    if (m_bFirstAverage || it == m_averages.end()) {
        std::vector<double> buffer(v, v + n);
        if (inDecibels)
            for (double& b : buffer)
                b = std::pow(10.0, b / 10.0);
        m_averages[key] = std::move(buffer);
        m_bFirstAverage = false;
        return true;
    }
    std::vector<double>& buffer = it->second;
    // A curve whose length differs from its buffer is refused with a status message.
    if (static_cast<int>(buffer.size()) != n) {
        m_pHooks->SetStatusText(0, "Wrong size of curve data to be added");
        return false;
    }
    const double fs = measurement ? measurement->GetChannelInfo(0).samplingFrequency : 0.0;
    // Exponential average with a = exp(-T / tau), where T is the block length over the sampling
    // rate. For example, 4096 samples at 48000 Hz gives T ≈ 0.0853 s; with tau 1 s, a ≈ 0.918. An
    // unknown rate makes T 0 and a 1, so the buffer stays at its seed.
    const double T = fs > 0 ? m_pHooks->RunBlockLength() / fs : 0.0;
    const double a = std::exp(-T / tau);
    for (int k = 0; k < n; ++k) {
        // Decibel curves are averaged as powers 10^(dB/10) and written back as 10·log10 of the
        // buffer.
        const double p = inDecibels ? std::pow(10.0, v[k] / 10.0) : v[k];
        buffer[static_cast<size_t>(k)] = a * buffer[static_cast<size_t>(k)] + (1 - a) * p;
        v[k] = inDecibels ? 10.0 * std::log10(buffer[static_cast<size_t>(k)]) : buffer[static_cast<size_t>(k)];
    }
    return true;
}

int CPlot::SelectCurve(int n)
{
    ChartModel& chart = Chart();
    const int count = chart.SeriesCount();
    m_nSelectedSeries = n;
    auto restoreHighlight = [&]() {
        if (ChartSeries* h = chart.Series(m_nHighlightedSeries))
            h->color = m_nHighlightedColor;
        m_nHighlightedSeries = -1;
    };
    // A count of n, or -1 while something is highlighted, removes the highlight and returns n. For
    // example, with three series, n = 3 only clears the highlight, while n = 4 wraps to 0.
    if (n == count || (n == -1 && m_nHighlightedSeries != -1)) {
        restoreHighlight();
        return n;
    }
    if (n < 0)
        n = count - 1;
    else if (n >= count)
        n = 0;
    // No series at all, or a highlight left from series that are gone: nothing to colour.
    if (!chart.Series(n)) {
        m_nHighlightedSeries = -1;
        m_nSelectedSeries = -1;
        return -1;
    }
    m_nSelectedSeries = n;
    // The series' own colour is saved only when the highlight moves to it, and is restored when
    // the highlight moves on.
    if (m_nHighlightedSeries != n) {
        restoreHighlight();
        m_nHighlightedColor = chart.Series(n)->color;
        m_nHighlightedSeries = n;
    }
    chart.Series(n)->color = kHighlightColor;
    const bool solo = m_pHooks->IsSoloCurveMode();
    // In solo mode, series 0 to n are active and the rest inactive. Otherwise every series is
    // active.
    for (int i = 0; i < count; ++i)
        chart.Series(i)->active = solo ? i <= n : true;
    AttachCursorTool(n, FindCursorToolIndex(), false, 0, 0);
    chart.Invalidate();
    return n;
}

bool CPlot::IsSeriesNameTaken(const CString& name, int except) const
{
    for (int i = 0; i < Chart().SeriesCount(); ++i)
        if (i != except && Chart().Series(i)->name == name)
            return true;
    return false;
}

int CPlot::CountSeriesWithTitle(const CString& title, int except) const
{
    int n = 0;
    for (int i = 0; i < Chart().SeriesCount(); ++i)
        n += i != except && Chart().Series(i)->title == title ? 1 : 0;
    return n;
}

int CPlot::FindSeriesWithSameBase(int n, const CString& text) const
{
    // A negative n is returned as it is. The search runs newest first and may return n itself.
    if (n < 0)
        return n;
    const ChartSeries* s = Chart().Series(n);
    if (!s)
        return -1;
    // The channel id compared whole (channel 1's id lies inside channel 10's).
    const CString key = ChannelIdOfSeriesName(s->name);
    for (int i = Chart().SeriesCount() - 1; i >= 0; --i) {
        const CString& name = Chart().Series(i)->name;
        if (ChannelIdOfSeriesName(name) == key && name.Find(text) >= 0)
            return i;
    }
    return -1;
}

void CPlot::CheckSamplingRates()
{
    bool have = false;
    long previous = 0;
    for (int i = 0; i < Chart().SeriesCount(); ++i) {
        if (!IsCurve(i))
            continue;
        const CChannelRef c = GetCurve(i);
        if (!c.measurement)
            continue;
        // The rate is truncated to whole hertz and compared with the previous curve's. The first
        // difference warns at most once per run and ends the check.
        const long fs = static_cast<long>(c.measurement->GetChannelInfo(0).samplingFrequency);
        if (have && fs != previous) {
            if (!g_samplingRateWarned) {
                g_samplingRateWarned = true;
                AfxMessageBox("Warning! The sampling frequency of the plotted measurements are not equal. When viewing "
                              "the data with 'samples' as horizontal axis this may be confusing.");
            }
            return;
        }
        have = true;
        previous = fs;
    }
}

CString CPlot::GetAxisUnit(bool bottom) const
{
    const CString& title = Chart().Axis(bottom ? ChartAxis::Bottom : ChartAxis::Left)->title;
    // The unit is the text between the last '[' and the last ']'. For example, "Frequency [Hz]"
    // gives "Hz". When the last ']' comes before the last '[', the result is empty.
    const int open = title.ReverseFind('['), close = title.ReverseFind(']');
    if (open >= 0 && close > open)
        return title.Mid(open + 1, close - open - 1);
    return CString();
}

// ---- tools and cursors ------------------------------------------------------------------------------

int CPlot::FindToolIndex(int type) const
{
    for (int i = 0; i < Chart().ToolCount(); ++i)
        if (Chart().Tool(i)->type == type)
            return i;
    return -1;
}

void CPlot::RemoveTools(int type)
{
    // Tools are deleted backwards so the indices still to visit do not shift.
    for (int i = Chart().ToolCount() - 1; i >= 0; --i)
        if (Chart().Tool(i)->type == type)
            Chart().DeleteTool(i);
}

bool CPlot::ToggleTool(int type)
{
    // The marker, cursor 0, is deleted first on its own, and then every remaining cursor tool.
    // Adding creates only one tool of the type.
    if (FindToolIndex(type) >= 0) {
        if (type == ChartTool::Cursor)
            RemoveCursorTool(0);
        RemoveTools(type);
        Chart().Repaint();
    } else {
        Chart().AddTool(type);
    }
    m_pHooks->SetLayoutChanged();
    return true;
}

void CPlot::AttachCursorTool(int series, int tool, bool place, double x, double y)
{
    ChartTool* t = Chart().Tool(tool);
    // A missing tool, including index -1, or a negative series leaves everything unchanged.
    if (series < 0 || !t)
        return;
    t->series = series;
    t->followMouse = true;
    t->active = true;
    if (place) {
        t->x = x;
        t->y = y;
        UpdateReadout();
    }
    // The marker, the second cursor tool, follows the same series but not the mouse. It goes back
    // to the first remembered position when there is one.
    const int marker = FindCursorTool(0);
    if (ChartTool* m = Chart().Tool(marker)) {
        m->series = series;
        m->followMouse = false;
        // A marker never placed has no position to go back to: it stays where it is.
        if (!m_cursorPositions.empty())
            MoveMarker(0, m_cursorPositions[0], true);
    }
}

void CPlot::MoveMarker(int n, double x, bool refresh)
{
    // Only a marker attached to a series moves, but the position is remembered in either case. A
    // refresh forces OnCursorMoved so that the readout follows.
    if (ChartTool* m = Chart().Tool(FindCursorTool(n)); m && m->series >= 0)
        m->x = x;
    SetCursorPosition(0, x);
    if (refresh)
        OnCursorMoved(0, false, true);
}

int CPlot::FindCursorTool(int n) const
{
    // Cursor number -1 is the first cursor tool in the list, 0 the second (the marker), ...
    const int wanted = n + 1;
    if (wanted < 0)
        return -1;
    int seen = 0;
    for (int i = 0; i < Chart().ToolCount(); ++i) {
        if (Chart().Tool(i)->type != ChartTool::Cursor)
            continue;
        if (seen == wanted)
            return i;
        ++seen;
    }
    return -1;
}

void CPlot::RemoveCursorTool(int n)
{
    const int i = FindCursorTool(n);
    if (i >= 0)
        Chart().DeleteTool(i);
}

bool CPlot::AddMarker()
{
    if (CPlotInfo::GetPlotType(m_pPlotInfo.get()) == 7)
        return false;
    // A marker needs a first cursor that follows the mouse. The new tool becomes the marker only
    // because it is appended after that cursor.
    const int first = FindToolIndex(ChartTool::Cursor);
    if (first < 0 || !Chart().Tool(first)->followMouse)
        return false;
    ChartTool& m = *Chart().Tool(Chart().AddTool(ChartTool::Cursor));
    m.style = 2;
    m.pen.style = 2;
    m.pen.width = 3;
    m.followMouse = false;
    return true;
}

bool CPlot::OnMarkerCommand()
{
    // Toggles the marker. The result is true only when a marker was added.
    if (FindCursorTool(0) < 0)
        return AddMarker();
    RemoveCursorTool(0);
    return false;
}

std::pair<double, double> CPlot::GetCursorPoint(int n) const
{
    const ChartTool* t = Chart().Tool(FindCursorTool(n));
    // The curve is that of the channel routed to this plot in the collection. The result is (0, 0)
    // when the tool, the curve or its points are missing.
    const ChartSeries* s = Chart().Series(FindCurveIndex(m_pHooks->PlotChannel(GetIndexInCollection())));
    if (!t || !s || s->Count() == 0)
        return {0.0, 0.0};
    const int k = FindNearestValueIndex(s->XValues(), t->x);
    return {s->XValue(k), s->YValue(k)};
}

void CPlot::SetCursorPosition(int index, double x)
{
    if (index < 0)
        return;
    // The list grows with zeros. For example, index 2 on an empty list gives {0, 0, x}.
    if (static_cast<size_t>(index) >= m_cursorPositions.size())
        m_cursorPositions.resize(static_cast<size_t>(index) + 1, 0.0);
    m_cursorPositions[static_cast<size_t>(index)] = x;
}

void CPlot::OnCursorMoved(int n, bool notifyDocument, bool force)
{
    const ChartTool* t = Chart().Tool(FindCursorTool(n));
    if (!t || t->series < 0)
        return;
    // Without force, an unchanged position returns before the readout is updated; otherwise the
    // new position is remembered.
    if (!force) {
        if (!m_cursorPositions.empty() && t->x == m_cursorPositions[0])
            return;
        SetCursorPosition(0, t->x);
    }
    ParameterPlotValues& pp = m_pHooks->ParameterPlot();
    CPlotCollection* collection = m_pHooks->Collection();
    // For type 4 plots with parameter plot type 13, every shown type-10 plot is rebuilt as one
    // line of the curves' levels at the cursor.
    if (CPlotInfo::GetPlotType(m_pPlotInfo.get()) == 4 && pp.type == 13 && collection) {
        const int shown = collection->GetShownCount();
        bool first = true;
        // The marker frequency is taken from this plot's marker once, if any type-10 plot is
        // shown.
        for (int p = 0; p < shown; ++p) {
            if (CPlotInfo::GetPlotType(collection->GetPlot(p)->GetPlotInfo()) == 10 && first) {
                pp.markerFrequency = GetCursorPoint(0).first;
                first = false;
            }
        }
        // Each curve read at the cursor through its own x values, then scaled by the largest
        // magnitude (all zero stays zero).
        std::vector<double> levels;
        for (int i = 0; i < Chart().SeriesCount(); ++i) {
            if (!IsCurve(i))
                continue;
            const ChartSeries& s = *Chart().Series(i);
            levels.push_back(s.Count() ? s.YValue(FindNearestValueIndex(s.XValues(), t->x)) : 0.0);
        }
        double peak = 0;
        for (double v : levels)
            peak = std::max(peak, std::fabs(v));
        // For example, levels 2, -4 and 1 become 0.5, -1 and 0.25.
        if (peak > 0)
            for (double& v : levels)
                v /= peak;
        const int remembered = collection->GetActiveIndex();
        for (int p = 0; p < shown; ++p) {
            CPlot* plot = collection->GetPlot(p);
            if (CPlotInfo::GetPlotType(plot->GetPlotInfo()) != 10)
                continue;
            // Each target plot is made active while it is rebuilt, and the previous active index
            // is restored afterwards.
            m_pHooks->SetActivePlot(p);
            ChartModel& c = plot->Chart();
            c.RemoveAllSeries();
            ChartSeries& s = *c.Series(c.AddSeries(ChartSeries::Line));
            for (size_t k = 0; k < levels.size(); ++k)
                s.AddXY(static_cast<double>(k), levels[k], CString());
            c.TextBlock(22)->lines = {"Level @ " + FormatValueAuto(pp.markerFrequency) + " Hz"};
            c.Invalidate();
        }
        m_pHooks->SetActivePlot(remembered);
    }
    UpdateReadout();
    if (notifyDocument)
        m_pHooks->SyncMarkersInAllViews(GetIndexInCollection());
}

int CPlot::FindNearestValueIndex(const std::vector<double>& values, double x)
{
    // This is a binary search that assumes ascending values. It ends on an adjacent pair and picks
    // the closer one, with ties going to high. For values {0, 10, 20, 30} and x = 14, it narrows
    // to indices 1 and 2 and returns 1. Fewer than two values give 0, even when there are none.
    if (values.size() < 2)
        return 0;
    int low = 0, high = static_cast<int>(values.size()) - 1;
    while (high - low > 1) {
        const int mid = (low + high) / 2;
        const double v = values[static_cast<size_t>(mid)];
        if (v == x)
            return mid;
        if (v < x)
            low = mid;
        else
            high = mid;
    }
    const double dl = std::fabs(x - values[static_cast<size_t>(low)]);
    const double dh = std::fabs(values[static_cast<size_t>(high)] - x);
    return dl < dh ? low : high;
}

// ---- events -----------------------------------------------------------------------------------------

bool CPlot::OnClickSeries(int series, int valueIndex, int button, int shift, int x, int y)
{
    return m_pHooks->TrackerClickSeries(GetIndexInCollection(), series, valueIndex, button, shift, x, y);
}

void CPlot::OnMouseMove(int shift, int x, int y)
{
    // The tracker sees the move first; then the pointer position and the readout are updated.
    m_pHooks->TrackerMouseMove(GetIndexInCollection(), shift, x, y);
    NotePointer(x);
    UpdateReadout();
}

void CPlot::NotePointer(int x)
{
    // The pixel is converted through the bottom axis. A non-finite result keeps the previous
    // position.
    const double at = Chart().CalcPosPoint(ChartAxis::Bottom, x);
    if (std::isfinite(at))
        m_dPointerX = at;
}

void CPlot::UpdateReadout()
{
    if (!m_pReadout)
        return;
    // Update builds the texts, and WritePanes then shows them.
    m_pReadout->Update(*m_pHooks, *this);
    m_pReadout->WritePanes(*m_pHooks);
}

void CPlot::OnMouseUp(int button, int shift, int x, int y)
{
    // A window line let go ends its drag where the button was released.
    if (m_tracker && m_tracker->DragKind() >= 0) {
        // A drag in progress takes the release, and nothing else happens.
        m_tracker->OnMouseUp(button, shift, x, y);
        return;
    }
    // Only button 1 with no shift keys moves the cursor, notifies the other views and deactivates
    // the marker.
    if (button != 1 || shift != 0)
        return;
    OnCursorMoved(0, true, false);
    if (ChartTool* m = Chart().Tool(FindCursorTool(0)))
        m->active = false;
}

CTimeWindowTracker& CPlot::GetTimeWindowTracker()
{
    // The tracker is created on first request. Before that, RemoveSeries has no window series to
    // remove.
    if (!m_tracker)
        m_tracker = std::make_unique<CTimeWindowTracker>(Chart());
    return *m_tracker;
}

int CPlot::GetIndexInCollection() const
{
    CPlotCollection* c = m_pHooks->Collection();
    if (!c)
        return 0;
    // The plot is found by pointer identity. Not found, or no collection, gives 0, the same as the
    // first plot.
    for (int i = 0; i < c->GetCount(); ++i)
        if (c->GetPlot(i) == this)
            return i;
    return 0;
}

// ---- chart files ------------------------------------------------------------------------------------

CString CPlot::GetTempChartFolder(const CString& chartFile)
{
    // The folder is everything up to the last slash or backslash, followed by "temp\". For
    // example, "Chart/Freq/a.tee" gives "Chart/Freq/temp\", and a bare name gives "temp\".
    const int slash = std::max(chartFile.ReverseFind('\\'), chartFile.ReverseFind('/'));
    return chartFile.Left(slash + 1) + "temp\\";
}

CString CPlot::GetTempChartFileName(const CString& chartFile) const
{
    return GetTempChartFolder(chartFile) + "temp" + m_pHooks->TemporarySetupName() + ".tee";
}

bool CPlot::LoadChartFileEx(const CString& pathIn, bool useTemporary, bool removeSeries)
{
    CString path = pathIn;
    // An existing temporary copy for this setup takes the place of the given file, but only while
    // chart files are saved.
    if (useTemporary && m_pHooks->AdvancedLayout().saveChartFile) {
        const CString temp = StoredPath::ExpandSetupsMacro(GetTempChartFileName(path).str());
        if (std::filesystem::exists(StoredPath::Resolve(temp.str())))
            path = temp;
    }
    if (path.IsEmpty())
        return false;
    const std::string native = StoredPath::Resolve(StoredPath::ExpandSetupsMacro(path.str()));
    bool opened = std::ifstream(native).is_open();
    // A plot type without a chart file chosen (a bare extension) has no file to miss.
    const std::string fileName = std::filesystem::path(native).filename().string();
    // A file name beginning with a dot, such as ".tee", is treated as no file chosen, so no
    // warning is shown.
    const bool named = !fileName.empty() && fileName.front() != '.';
    if (!opened && named) {
        // The hook decides whether this warning is still owed. After the dialog, a file that now
        // exists makes this call return false without loading it.
        if (m_pHooks->TakeMissingChartFileWarning()) {
            CString message;
            message.Format("Could not find the chart file:\n%s\nThis file used when plotting and contains plot "
                           "informations such as background colors and axis settings.\n\nTo fix this, select a file "
                           "from the \"Chart file\" list box placed at the bottom of the dialog that will be displayed "
                           "after you close this.\n\nIf this list is empty, you probably need to reinstall the software.",
                           path.c_str());
            AfxMessageBox(message);
            m_pHooks->RunAdvancedLayoutDialog();
            if (std::ifstream(native).is_open())
                return false;
        }
    }
    ChartModel& chart = Chart();
    if (opened) {
        // The file is read whole into a fresh model first: a bad file leaves the chart as it was.
        if (!ChartFile::Load(chart, native)) {
            AfxMessageBox(CString::Formatted("Could not properly read the file:\n%s\nused when plotting.\nPlease try to "
                                             "delete this file. Afterwards you may save the setup.",
                                             path.c_str()));
            return false;
        }
    } else {
        // A file that could not be opened leaves a cleared chart, not the previous one.
        chart.Clear();
    }
    // The panel colour and gradient are recorded from the chart as it is after the load or clear.
    m_panelState.color = chart.panel.color;
    m_panelState.gradientVisible = chart.panel.gradientVisible;
    m_panelState.valid = true;
    if (removeSeries)
        ClearChart();
    m_pHooks->ApplyAxisState(m_nIndex, true);
    chart.Repaint();
    return true;
}

bool CPlot::SaveChartFile(const CString& pathIn, bool withData)
{
    CString path = pathIn;
    const bool automatic = m_pHooks->IsSavingChartFilesAutomatically();
    // Automatic saves go only to the temporary file, and only while chart files are saved. When
    // they are not, nothing is written and true is returned.
    if (automatic) {
        if (!m_pHooks->AdvancedLayout().saveChartFile)
            return true;
        const std::string folder = StoredPath::Resolve(StoredPath::ExpandSetupsMacro(GetTempChartFolder(path).str()));
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (!std::filesystem::is_directory(folder))
            return false;
        path = GetTempChartFileName(path);
    }
    // The axis state is restored before writing and applied again on every path after it.
    m_pHooks->RestoreAxisState(m_nIndex);
    const std::string native = StoredPath::Resolve(StoredPath::ExpandSetupsMacro(path.str()));
    // The folder of a plot type's chart files may not exist yet in a fresh setups folder.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(native).parent_path(), ec);
    const bool ok = ChartFile::Save(Chart(), native, withData);
    if (ok) {
        if (automatic)
            m_strLastAutoChartFile = path;
        else
            m_strLastChartFile = path;
    } else if (!automatic) {
        m_pHooks->ApplyAxisState(m_nIndex, false);
        AfxMessageBox(CString::Formatted("The file %s\ncould not be written", path.c_str()));
        return false;
    }
    m_pHooks->ApplyAxisState(m_nIndex, false);
    // A failed automatic save is not reported and still returns true; only the folder check above
    // makes it fail.
    return ok || automatic;
}

bool CPlot::SaveChartLayoutFile(const CString& path)
{
    // A copy made through the file text, so that the chart shown is never emptied: a failed
    // save then loses nothing.
    ChartModel copy;
    if (!ChartFile::Read(copy, ChartFile::Write(Chart(), false)))
        return false;
    // Only the copy loses its series, and its data is not written.
    copy.RemoveAllSeries();
    if (!ChartFile::Save(copy, StoredPath::Resolve(StoredPath::ExpandSetupsMacro(path.str())), false)) {
        AfxMessageBox(CString::Formatted("The file %s\ncould not be written", path.c_str()));
        return false;
    }
    m_strLastChartFile = path;
    return true;
}

bool DeleteTempChartFiles(const CString& setupsFolder)
{
    for (int t = 0; t < CPlotInfo::kPlotTypes; ++t) {
        const std::string folder =
            StoredPath::Resolve((setupsFolder + "/Chart/" + CPlotInfo::Template(t)->GetFolder() + "temp").str());
        std::error_code ec;
        if (!std::filesystem::is_directory(folder, ec))
            continue;
        for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
            const std::string name = e.path().filename().string();
            // Only files whose name starts with "temp" and ends in ".tee" are deleted. Errors are
            // swallowed through ec, and the function always returns true.
            if (name.rfind("temp", 0) == 0 && e.path().extension() == ".tee")
                std::filesystem::remove(e.path(), ec);
        }
    }
    return true;
}
