// Every channel of an 8-channel measurement drawn as a frequency response: computed one channel
// after another, and ahead on the worker pool, the charts hold the same curves bit for bit and
// the user is shown the same messages and asked the same questions, in the same order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "charts/CPlot.h"
#include "core/CMeasurement.h"
#include "core/ui/CTaveloDoc.h"
#include "platform/PromptService.h"
#include "plot/FrequencyCurveBatch.h"
#include "plot/ShortWindowResponse.h"
#include "mlib/WorkerPool.h"
#include "view/CTaveloView.h"
#include "view/DefaultPlotCalculation.h"

namespace {

constexpr int kChannels = 8;

struct Series {
    CString name, title;
    std::vector<double> x, y;
};

struct Drawn {
    std::vector<Series> series;
    std::vector<MessageBoxRequest> asked;
};

struct Case {
    const char* name;
    double fs;
    std::vector<int> silent;   // channels of zeros
    std::function<void(PlotViewSettings&)> set;
    std::vector<int> answers;
    int plotType = 4;   // 5 phase, 6 group delay
};

// Each channel its own decay and tone, so a curve put in the wrong place shows.
CMeasurement* AddRun(CTaveloDoc& doc, const Case& c)
{
    CMeasurement* m = doc.AddMeasurement();
    const int n = 1 << 14;
    std::vector<std::vector<float>> samples(kChannels, std::vector<float>(n, 0.0f));
    std::vector<const float*> pointers;
    std::vector<CChannelInfo> records(kChannels);
    for (int ch = 0; ch < kChannels; ++ch) {
        if (std::find(c.silent.begin(), c.silent.end(), ch) == c.silent.end())
            for (int k = 0; k < n; ++k)
                samples[ch][static_cast<size_t>(k)] =
                    static_cast<float>(std::exp(-k / (200.0 + 150.0 * ch)) * std::sin(0.02 * (ch + 1) * k + 0.3 * ch));
        pointers.push_back(samples[ch].data());
        records[ch].SetDefaults();
        records[ch].length = n;
        records[ch].samplingFrequency = static_cast<float>(c.fs);
        records[ch].channelIndex = ch;
        records[ch].version = 4;
    }
    m->SetChannels(kChannels, pointers.data(), records.data(), false, GUID());
    return m;
}

std::vector<CChannelRef> Channels(CMeasurement* m)
{
    std::vector<CChannelRef> list;
    for (int ch = 0; ch < kChannels; ++ch)
        list.emplace_back(m, ch);
    return list;
}

// Draws the measurement into a fresh view with at most `threads` threads for the curves.
void Draw(const Case& c, int threads, Drawn& out, CTaveloDoc& doc, CTaveloView& view, QueuedPrompts& prompts)
{
    FrequencyCurveBatch::SetMaxThreads(threads);
    for (int a : c.answers)
        prompts.queue(a);
    CMeasurement* m = AddRun(doc, c);
    view.SetDocument(&doc);
    view.PlotTypeSettings().SetPlotType(0, c.plotType);
    view.m_settings.freqResponse.xAxis = 1;
    c.set(view.m_settings);
    view.m_bEraseBeforePlot = true;
    view.OnInitialUpdate();
    CChannelRef ref(m, 0);
    view.DoUpdate(13, &ref);
    const ChartModel& chart = view.Plots().GetPlot(0)->Chart();
    for (int i = 0; i < chart.SeriesCount(); ++i)
        out.series.push_back({chart.Series(i)->name, chart.Series(i)->title, chart.Series(i)->XValues(),
                              chart.Series(i)->YValues()});
    out.asked = prompts.asked();
    FrequencyCurveBatch::SetMaxThreads(0);
}

// A series' name and title without what differs between two measurements: their GUID and number.
std::string Plain(const CString& text)
{
    static const std::regex guid("[0-9A-F]{32}"), number("Meas[0-9]+");
    return std::regex_replace(std::regex_replace(text.str(), guid, "G"), number, "Meas");
}

bool SameBits(const std::vector<double>& a, const std::vector<double>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

// The same curves bit for bit (names and titles up to the measurements' GUIDs and numbers) and
// the same messages in the same order.
void ExpectSame(const Drawn& one, const Drawn& pooled)
{
    ASSERT_EQ(pooled.series.size(), one.series.size());
    for (size_t i = 0; i < one.series.size(); ++i) {
        const Series& a = one.series[i];
        const Series& b = pooled.series[i];
        EXPECT_EQ(Plain(a.name), Plain(b.name)) << i;
        EXPECT_EQ(Plain(a.title), Plain(b.title)) << i;
        EXPECT_TRUE(SameBits(a.x, b.x)) << i;
        EXPECT_TRUE(SameBits(a.y, b.y)) << i;
    }
    ASSERT_EQ(pooled.asked.size(), one.asked.size());
    for (size_t i = 0; i < one.asked.size(); ++i) {
        EXPECT_EQ(pooled.asked[i].text, one.asked[i].text) << i;
        EXPECT_EQ(pooled.asked[i].caption, one.asked[i].caption) << i;
        EXPECT_EQ(pooled.asked[i].type, one.asked[i].type) << i;
    }
}

}  // namespace

TEST(FrequencyCurvesAhead, PooledCurvesAndMessagesEqualTheOneThreadPath)
{
    InstallShortWindowResponseHook();
    const std::vector<Case> cases = {
        {"magnitude in dB", 48000, {}, [](PlotViewSettings&) {}, {}},
        {"third octaves with their total", 48000, {}, [](PlotViewSettings& s) { s.freqResponse.type = 4; }, {}},
        {"octaves by band filters", 48000, {},
         [](PlotViewSettings& s) {
             s.freqResponse.type = 3;
             s.freqResponse.typeFast = 0;
         },
         {}},
        {"smoothed real part, linear, shifted to the mean of the guideline range", 48000, {},
         [](PlotViewSettings& s) {
             s.freqResponse.type = 1;
             s.freqResponse.yAxis = 1;
             s.freqResponse.useSmoothing = true;
             s.freqResponse.shiftType = 4;
             s.guidelines.freqMin = 200;
             s.guidelines.freqMax = 2000;
         },
         {}},
        {"maximum in the axis range to 0 dB (levels on the GUI thread)", 48000, {},
         [](PlotViewSettings& s) {
             s.freqResponse.useSmoothing = true;
             s.freqResponse.shiftType = 1;
         },
         {}},
        // Channels of zeros give their message in the spectrum step; at 16 kHz every other
        // channel's loudness message comes after it, when its curve is added.
        {"messages of both parts in channel order", 16000, {2, 5},
         [](PlotViewSettings& s) { s.freqResponse.type = 5; }, {}},
        // A long FFT size that is no power of two asks before each channel: the second answer
        // cancels that channel's curve.
        {"questions asked on the GUI thread", 48000, {},
         [](PlotViewSettings& s) { s.freqDomain.fftSize = 200000; },
         {IDOK, IDCANCEL, IDOK, IDOK, IDOK, IDCANCEL, IDOK, IDOK}},
        {"smoothed phase without its delay", 48000, {},
         [](PlotViewSettings& s) {
             s.phase.useSmoothing = true;
             s.phase.removeDelay = true;
         },
         {}, 5},
        {"smoothed group delay", 48000, {}, [](PlotViewSettings& s) { s.groupDelay.useSmoothing = true; }, {}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QueuedPrompts prompts1;
        CTaveloDoc doc1;
        CTaveloView view1;
        Drawn one;
        Draw(c, 1, one, doc1, view1, prompts1);
        ASSERT_FALSE(one.series.empty());
        for (int threads : {3, 0}) {
            SCOPED_TRACE(threads);
            QueuedPrompts prompts;
            CTaveloDoc doc;
            CTaveloView view;
            Drawn pooled;
            Draw(c, threads, pooled, doc, view, prompts);
            ExpectSame(one, pooled);
        }
    }
}

// What a curve's steps would change in the view's settings, or ask, keeps the curves one by one,
// and so do the plot types without such steps.
TEST(FrequencyCurvesAhead, SettingsThatChangeTheViewKeepCurvesOneByOne)
{
    if (mlib::WorkerPool::cores() < 2)
        GTEST_SKIP() << "one core: nothing runs ahead";
    InstallShortWindowResponseHook();
    struct Row {
        const char* name;
        std::function<void(PlotViewSettings&)> set;
        bool ahead;
        int plotType = 4;
    };
    const std::vector<Row> rows = {
        {"plain magnitude", [](PlotViewSettings&) {}, true},
        {"octave band filters", [](PlotViewSettings& s) { s.freqResponse.type = 3; s.freqResponse.typeFast = 0; }, true},
        {"harmonic distortion", [](PlotViewSettings& s) { s.freqResponse.distortion = true; }, false},
        {"FFT size of the whole response", [](PlotViewSettings& s) { s.freqDomain.fftSize = 2; }, false},
        {"frequency-domain reference file", [](PlotViewSettings& s) { s.freqDomain.divideFreqRefMeas = true; }, false},
        {"smoothing that fails validation",
         [](PlotViewSettings& s) {
             s.freqResponse.useSmoothing = true;
             s.freqResponse.smoothing.fraction = "0";
         },
         false},
        {"rating", [](PlotViewSettings& s) { s.freqResponse.type = 7; }, false},
        {"phase", [](PlotViewSettings&) {}, true, 5},
        {"phase smoothing that fails validation",
         [](PlotViewSettings& s) {
             s.phase.useSmoothing = true;
             s.phase.smoothing.pointsPerBandwidth = "0";
         },
         false, 5},
        {"group delay", [](PlotViewSettings&) {}, true, 6},
        {"group delay by the reference file", [](PlotViewSettings& s) { s.freqDomain.divideFreqRefMeas = true; },
         false, 6},
        {"impulse response", [](PlotViewSettings&) {}, false, 0},
        {"waterfall", [](PlotViewSettings&) {}, false, 7},
    };
    const Case run{"", 48000, {}, [](PlotViewSettings&) {}, {}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QueuedPrompts prompts;
        CTaveloDoc doc;
        CTaveloView view;
        view.SetDocument(&doc);
        CMeasurement* m = AddRun(doc, run);
        row.set(view.m_settings);
        FrequencyCurveBatch::SetMaxThreads(2);
        DefaultPlotCalculation calc;
        const bool ahead = calc.ComputeFrequencyCurvesAhead(Channels(m), row.plotType, view) != nullptr;
        FrequencyCurveBatch::SetMaxThreads(1);
        EXPECT_FALSE(calc.ComputeFrequencyCurvesAhead(Channels(m), row.plotType, view)) << "one thread";
        FrequencyCurveBatch::SetMaxThreads(0);
        EXPECT_EQ(ahead, row.ahead);
        EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();   // deciding shows nothing
    }
}

// A replot recomputes every curve of the plot, here of two overlaid measurements, after a
// change of the smoothing: ahead on the pool, as one by one.
TEST(FrequencyCurvesAhead, RefreshOfEveryCurveEqualsTheOneThreadPath)
{
    InstallShortWindowResponseHook();
    const Case run{"", 48000, {}, [](PlotViewSettings& s) { s.freqResponse.type = 4; }, {}};
    const Case other{"", 44100, {3}, [](PlotViewSettings&) {}, {}};   // its channel 3 all zeros
    Drawn results[2];
    const int threads[2] = {1, 0};
    for (int k = 0; k < 2; ++k) {
        FrequencyCurveBatch::SetMaxThreads(threads[k]);
        QueuedPrompts prompts;
        CTaveloDoc doc;
        CTaveloView view;
        view.SetDocument(&doc);
        view.PlotTypeSettings().SetPlotType(0, 4);
        run.set(view.m_settings);
        view.m_bEraseBeforePlot = false;
        view.OnInitialUpdate();
        for (const Case* c : {&run, &other}) {
            CChannelRef ref(AddRun(doc, *c), 0);
            view.DoUpdate(13, &ref);
        }
        view.m_settings.freqResponse.smoothing.powerSmoothing = 1;
        view.m_settings.freqResponse.yAxis = 1;
        view.ReplotActivePlot(true);
        const ChartModel& chart = view.Plots().GetPlot(0)->Chart();
        for (int i = 0; i < chart.SeriesCount(); ++i)
            results[k].series.push_back({chart.Series(i)->name, chart.Series(i)->title, chart.Series(i)->XValues(),
                                         chart.Series(i)->YValues()});
        results[k].asked = prompts.asked();
        FrequencyCurveBatch::SetMaxThreads(0);
        if (k == 0) {
            EXPECT_EQ(view.Plots().GetPlot(0)->CountCurves(), 2 * kChannels - 1);
            continue;
        }
        ExpectSame(results[0], results[1]);
    }
}
