/*
 * Test doubles for the plot code: a shared document pointer, measurements built from zero samples,
 * a PlotHooks whose answers all come from public fields the test sets, and a fixture of eight
 * frequency-response plots. A test fills fields such as active, routed, freq or running before it
 * drives a plot, then reads back what the plot asked for through activated and status. The
 * collection field must point at the CPlotCollection built on these hooks, or SetActivePlot only
 * records the index.
 */
#pragma once
// A plot view, settings and document in plain records, and measurements made to order.
#include <memory>
#include <vector>

#include "charts/CPlotCollection.h"
#include "plot/CPlotInfo.h"
#include "charts/PlotHooks.h"
#include "core/CMeasurement.h"

namespace charts_test {

inline CTaveloDoc* fakeDocument()
{
    // One static buffer, so every call returns the same address and all test measurements share it
    // as their document.
    alignas(16) static unsigned char storage[16];
    return reinterpret_cast<CTaveloDoc*>(storage);
}

// A measurement of `channels` channels of `length` zero samples with the given id and rate.
inline std::unique_ptr<CMeasurement> MakeMeasurement(int channels, const GUID& id, float fs = 48000.0f, int length = 8)
{
    auto m = std::make_unique<CMeasurement>(fakeDocument());
    std::vector<CChannelInfo> records(static_cast<size_t>(channels));
    std::vector<std::vector<float>> samples(static_cast<size_t>(channels), std::vector<float>(static_cast<size_t>(length), 0.0f));
    std::vector<const float*> pointers;
    for (int c = 0; c < channels; ++c) {
        CChannelInfo& r = records[static_cast<size_t>(c)];
        // Defaults come first; length, rate and index then override them.
        r.SetDefaults();
        r.length = length;
        r.samplingFrequency = fs;
        r.channelIndex = c;
        pointers.push_back(samples[static_cast<size_t>(c)].data());
    }
    m->SetChannels(channels, pointers.data(), records.data(), false, id);
    return m;
}

inline GUID TestGuid()
{
    GUID g;
    // A fixed id, so every call yields the same GUID.
    GUID::FromString("{01234567-89AB-CDEF-0123-456789ABCDEF}", &g);
    return g;
}

struct FakePlotHooks : PlotHooks {
    CPlotCollection* collection = nullptr;
    CChannelRef active;
    // Eight empty routes, one per plot index, which tests overwrite.
    std::vector<CChannelRef> routed = std::vector<CChannelRef>(8);
    std::vector<CMeasurement*> measurements;
    AdvancedLayoutValues layout;
    FreqDomainSettings freq;
    FreqDomainValues reference;
    RefreshTextValues refresh;
    ParameterPlotValues parameter;
    bool running = false;
    int blockLength = 0;
    bool solo = false;
    std::vector<int> activated;
    std::vector<CString> status;
    CString setups = "/nonexistent";

    PlotViewServices* services = nullptr;
    PlotViewServices* PlotServices() override { return services; }
    CChannelRef ActivePlotChannel() override { return active; }
    // Indices outside 0 to 7 give an empty channel rather than reading past the vector.
    CChannelRef PlotChannel(int plot) override { return plot >= 0 && plot < 8 ? routed[static_cast<size_t>(plot)] : CChannelRef(); }
    CPlotCollection* Collection() override { return collection; }
    void SetActivePlot(int plot) override
    {
        // Each request is recorded, even when no collection is set.
        activated.push_back(plot);
        if (collection)
            collection->SetActiveIndex(plot);
    }
    bool IsSoloCurveMode() override { return solo; }
    // The colour grows with the entry: entry 3 gives 0x000300 at width 1.
    CurveStyle GetCurveStyle(int entry) override { return {0x000100 * entry, 1, 0}; }
    // Slot 0 gives 0x010000 at width 2, slot 1 gives 0x020000.
    CurveStyle GetSlotStyle(int slot) override { return {0x010000 * (slot + 1), 2, 0}; }
    const AdvancedLayoutValues& AdvancedLayout() override { return layout; }
    const CPlotInfo* AdvancedLayoutPlotInfo(int type) override { return CPlotInfo::Template(type); }
    FreqDomainSettings& FreqDomain() override { return freq; }
    FreqDomainValues FreqReference() override { return reference; }
    const RefreshTextValues& RefreshText() override { return refresh; }
    ParameterPlotValues& ParameterPlot() override { return parameter; }
    // The pane is dropped; every text is appended in call order.
    void SetStatusText(int, const CString& text) override { status.push_back(text); }
    std::vector<CMeasurement*> DocumentMeasurements() override { return measurements; }
    bool IsMeasurementRunning() override { return running; }
    int RunBlockLength() override { return blockLength; }
    CString SetupsFolder() override { return setups; }
};

// The eight plots of a window on the fake view, each a frequency response plot.
struct PlotFixture {
    FakePlotHooks hooks;
    CPlotCollection plots{nullptr, &hooks};
    PlotFixture()
    {
        hooks.collection = &plots;
        // The collection is set before the loop, so each plot's hooks already reach it.
        for (int i = 0; i < 8; ++i)
            plots.GetPlot(i)->SetPlotInfo(CPlotInfo::Template(4), false);
    }
    CPlot& Plot(int i = 0) { return *plots.GetPlot(i); }
};

}  // namespace charts_test
