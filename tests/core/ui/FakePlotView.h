/*
 * Each override either answers from a public field that a test sets beforehand (name, solo,
 * microphone, visiblePlots, activePlot, active) or appends its arguments to a public vector or
 * counter that the test reads afterwards. The remaining overrides do nothing and return an empty
 * string, an empty list, false or null. Hints from the document's update pass go to hints, while
 * hints given to DoUpdate go to direct, and a channel reference passed to DoUpdate is also copied
 * into directRefs. No call order is needed.
 */
#pragma once
// A plot view for document tests: records the hints it gets (through the document and
// directly), the channels routed to its plots and the column files read into it.
#include <utility>
#include <vector>

#include "core/CChannelRef.h"
#include "core/ui/PlotViewCalls.h"
#include "framework/CView.h"

class FakePlotView : public CView, public PlotViewCalls {
public:
    // One recorded update: the hint number and the object pointer exactly as received, stored
    // without taking ownership.
    struct Hint {
        long hint;
        CObject* object;
    };
    std::vector<Hint> hints;      // through the document's UpdateAllViews
    std::vector<Hint> direct;     // DoUpdate
    // One entry per RouteChannel call as (plot index, channel), in call order.
    std::vector<std::pair<int, CChannelRef>> routed;
    CChannelRef active;
    CString name = "View1";
    bool solo = true;
    int microphone = 0;
    int columnReads = 0;
    // Returned by both GetVisiblePlotCount and GetPlotCount, so the visible and total plot counts
    // always agree.
    int visiblePlots = 1;
    int activePlot = 0;

    // The LPARAM is narrowed to long so that these records have the same shape as those in direct.
    void OnUpdate(CView*, LPARAM hint, CObject* object) override { hints.push_back({static_cast<long>(hint), object}); }
    CString GetViewName() const override { return name; }
    void SetFrameTitle(const CString&) override {}
    CChannelRef GetActivePlotChannel() const override { return active; }
    CString BuildPlotWindowTitle(CMeasurement*, int) const override { return ""; }
    void UpdateAllPlots() override {}
    // The hint object lives only for the call: a channel reference is kept as a copy.
    std::vector<CChannelRef> directRefs;
    void DoUpdate(long hint, CObject* object) override
    {
        direct.push_back({hint, object});
        // Only a CChannelRef is copied; any other object is kept only as the pointer in direct.
        if (object && object->IsKindOf(RUNTIME_CLASS(CChannelRef)))
            directRefs.push_back(*static_cast<CChannelRef*>(object));
    }
    void HidePassFail() override {}
    std::vector<CMeasurement*> CollectUsedMeasurements() override { return {}; }
    void SyncCurveMaps() override {}
    void RefillMeasurementCombos() override {}
    int GetVisiblePlotCount() const override { return visiblePlots; }
    bool WriteReferenceCurve(int, const CString&) override { return false; }
    bool GetSoloCurve() const override { return solo; }
    void SetSoloCurve(bool on) override { solo = on; }
    void ApplySoloCurve() override {}
    int GetMicrophoneType() const override { return microphone; }
    bool ReadColumnsIntoActivePlot(CColumnDataFile&) override
    {
        ++columnReads;
        return true;
    }
    // Same value as GetVisiblePlotCount.
    int GetPlotCount() const override { return visiblePlots; }
    ColumnSeriesSink* GetPlotSink(int) override { return nullptr; }
    int GetActivePlotIndex() const override { return activePlot; }
    // Routing always reports success, so the caller carries on to the next plot.
    bool RouteChannel(int plot, const CChannelRef& channel, bool) override
    {
        routed.emplace_back(plot, channel);
        return true;
    }
    std::vector<int> replotted;
    void ReplotPlot(int plot) override { replotted.push_back(plot); }
    // Every plot reports the active channel, whatever index is asked for.
    CChannelRef GetPlotChannel(int) const override { return active; }
    std::vector<std::pair<PlotViewCalls*, int>> markerSyncs;
    void SyncMarkerFrom(PlotViewCalls* source, int plot) override { markerSyncs.emplace_back(source, plot); }
    int freqReferenceSaves = 0;
    void SaveFreqReferenceMeasurement() override { ++freqReferenceSaves; }

    // The hint numbers alone, in arrival order, so a test can compare them with an expected list
    // in one check.
    std::vector<long> hintNumbers() const
    {
        std::vector<long> n;
        for (const Hint& h : hints)
            n.push_back(h.hint);
        return n;
    }
};
