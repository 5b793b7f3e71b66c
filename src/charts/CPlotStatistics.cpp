// Statistics over a plot's curves: mean, spread by standard deviation or by minimum and maximum,
// or the sum, drawn as helper series (levels in decibels are averaged as powers).
#include <algorithm>
#include <cmath>
#include <limits>

#include "charts/CPlot.h"
#include "plot/CPlotInfo.h"
#include "platform/PromptService.h"

using mlib::M;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Sample standard deviation (divided by the count - 1); 0 for a single value.
double SampleStd(const std::vector<double>& v)
{
    if (v.size() < 2)
        return 0.0;
    double mean = 0;
    for (double a : v)
        mean += a;
    mean /= static_cast<double>(v.size());
    double sum = 0;
    for (double a : v)
        sum += (a - mean) * (a - mean);
    return std::sqrt(sum / static_cast<double>(v.size() - 1));
}

// NaN defaults mark a point that has no value; ComputeStatistics drops any point whose mean is
// NaN.
struct PointStatistics {
    double mean = kNaN, upper = kNaN, lower = kNaN;
};

// y: the values at one x, w: their weights (1 each without weighting).
PointStatistics Compute(const std::vector<double>& y, const std::vector<double>& w, int kind, bool decibels)
{
    PointStatistics r;
    // No curve has a usable value at this x, so every field stays NaN and the point is dropped
    // later.
    if (y.empty())
        return r;
    const double m = static_cast<double>(y.size());
    std::vector<double> v(y.size());
    for (size_t k = 0; k < y.size(); ++k)
        v[k] = (decibels ? std::pow(10.0, y[k] / 10.0) : y[k]) * w[k];
    double sum = 0;
    for (double a : v)
        sum += a;
    // Kind 3 keeps the plain sum. Every other kind divides by the count of values, so with two
    // values of powers 10 and 100 the mean is t = 55, which is 17.4 dB.
    const double t = kind == 3 ? sum : sum / m;
    r.mean = decibels ? 10.0 * std::log10(t) : t;
    // With a single value there is no spread, so both bounds equal the mean.
    r.upper = r.lower = r.mean;
    if (y.size() < 2)
        return r;
    if (kind == 1) {
        // In decibels the spread is taken on the powers. For powers 10 and 100, s is about 63.6,
        // so upper is 10·log10(118.6), about 20.7 dB, while t − s is negative and leaves no lower
        // level.
        const double s = SampleStd(v);
        if (decibels) {
            r.upper = 10.0 * std::log10(t + s);
            // A spread larger than the mean power has no level below it: no point there.
            r.lower = t - s > 0 ? 10.0 * std::log10(t - s) : kNaN;
        } else {
            r.upper = t + s;
            r.lower = t - s;
        }
    } else if (kind == 2) {
        // In decibels the extremes are the raw levels, unweighted. Otherwise they are the weighted
        // values.
        const std::vector<double>& range = decibels ? y : v;
        r.upper = *std::max_element(range.begin(), range.end());
        r.lower = *std::min_element(range.begin(), range.end());
    }
    return r;
}

}  // namespace

void CPlot::SetStatistics(int kind, const std::vector<int>& selection)
{
    m_nStatisticsKind = kind;
    m_statisticsSelection = selection;
}

// Only active curves whose names are not auxiliary take part, so earlier statistics series never
// feed into new ones.
std::vector<int> CPlot::CollectStatisticsSeries() const
{
    std::vector<int> selection;
    const ChartModel& chart = Chart();
    for (int i = 0; i < chart.SeriesCount(); ++i) {
        const ChartSeries* s = chart.Series(i);
        if (s && s->active && IsCurve(i) && !IsAuxiliarySeriesName(s->name, true))
            selection.push_back(i);
    }
    return selection;
}

bool CPlot::ComputeStatistics(int seriesType, const CString& verticalAxisTitle, int plotType, bool refresh)
{
    const ChartModel& chart = Chart();
    // A refresh reloads the kind and the selection from the hooks. Otherwise the values last given
    // to SetStatistics are used.
    if (refresh) {
        m_nStatisticsKind = m_pHooks->StatisticsType(plotType);
        m_statisticsSelection = CollectStatisticsSeries();
    }
    const int kind = m_nStatisticsKind;
    // Decibel handling depends only on the axis title: Find must report "dB" at a position above
    // 0.
    const bool decibels = verticalAxisTitle.Find("dB") > 0;
    std::vector<const ChartSeries*> selected;
    std::vector<int> places;
    for (int i : m_statisticsSelection)
        if (const ChartSeries* s = chart.Series(i)) {
            selected.push_back(s);
            // The weights are kept by the curve's place among the plot's own series, helper and
            // statistics series not counted.
            int place = 0;
            // For example, a selected series at index 5, with one auxiliary series before it, gets
            // place 4.
            for (int j = 0; j < i; ++j)
                if (!IsAuxiliarySeriesName(chart.Series(j)->name, true))
                    ++place;
            places.push_back(place);
        }
    if (selected.empty())
        return false;
    // The first selected curve sets the x values and the length N. In the slow path, points beyond
    // a shorter curve's count simply leave that curve out.
    const std::vector<double> x0 = selected.front()->XValues();
    const int N = static_cast<int>(x0.size());
    const size_t n = selected.size();

    std::vector<double> weights(n, 1.0);
    std::vector<double> stored;
    const bool weighting = m_pHooks->StatisticsWeights(stored);
    // A curve without a stored weight gets 100. The weights are then scaled so they add up to the
    // number of curves: stored weights 50 and 150 become 0.5 and 1.5.
    if (weighting) {
        double sum = 0;
        for (size_t k = 0; k < n; ++k) {
            const size_t place = static_cast<size_t>(places[k]);
            weights[k] = place < stored.size() ? stored[place] : 100.0;
            sum += weights[k];
        }
        for (double& w : weights)
            w *= static_cast<double>(n) / sum;
    }

    std::vector<double> x, mean, upper, lower;
    // The fast path applies only without weighting, above 1000 points, and when every curve has
    // exactly N points. It skips the per-point x comparison and the null filtering.
    const bool fast = !weighting && N > 1000 &&
                      std::all_of(selected.begin(), selected.end(), [N](const ChartSeries* s) { return s->Count() == N; });
    if (fast) {
        // Whole columns: every point takes part, null points with their stored values.
        std::vector<double> column(n), ones(n, 1.0);
        for (int i = 0; i < N; ++i) {
            for (size_t k = 0; k < n; ++k)
                column[k] = selected[k]->YValue(i);
            const PointStatistics p = Compute(column, ones, kind, decibels);
            x.push_back(x0[static_cast<size_t>(i)]);
            mean.push_back(p.mean);
            upper.push_back(p.upper);
            lower.push_back(p.lower);
        }
    } else {
        // Above 30000 points the user is warned. Cancel returns false before any series is added.
        if (N > 30000 &&
            AfxMessageBox(CString::Formatted("The curve(s) have a length of %i points. This may make statistics "
                                             "operations on the data very slow, click CANCEL to cancel the "
                                             "operation?\n\nIt is strongly recommended that you turn off the "
                                             "statistics. Do this from Plot->Overlay Settings...",
                                             N),
                          MB_OKCANCEL | MB_ICONWARNING) == IDCANCEL)
            return false;
        std::vector<double> ys, xs, ws;
        for (int i = 0; i < N; ++i) {
            ys.clear(), xs.clear(), ws.clear();
            for (size_t k = 0; k < n; ++k) {
                const ChartSeries* s = selected[k];
                if (i < s->Count() && !s->IsNull(i)) {
                    ys.push_back(s->YValue(i));
                    xs.push_back(s->XValue(i));
                    ws.push_back(weights[k]);
                }
            }
            // At each point after the first, every curve that has a value there must share the
            // same x. Otherwise the whole computation stops with no series drawn.
            if (i > 0 && std::any_of(xs.begin(), xs.end(), [&](double v) { return v != xs.front(); })) {
                AfxMessageBox(CString::Formatted("Error. Could not compute statistics, the horizontal axis is not the "
                                                 "same at horizontal axis sample value %i.\n\nStatistics can only be "
                                                 "computed for curves that have the same horizontal axis values.",
                                                 i + 1));
                return false;
            }
            const PointStatistics p = Compute(ys, ws, kind, decibels);
            x.push_back(x0[static_cast<size_t>(i)]);
            mean.push_back(p.mean);
            upper.push_back(p.upper);
            lower.push_back(p.lower);
        }
    }
    // Points without a mean go from every statistics series; a lower spread that has no level
    // goes from its own series only.
    std::vector<double> xm, ym, yu, xl, yl;
    for (size_t i = 0; i < x.size(); ++i) {
        if (std::isnan(mean[i]))
            continue;
        xm.push_back(x[i]);
        ym.push_back(mean[i]);
        yu.push_back(upper[i]);
        if (!std::isnan(lower[i])) {
            xl.push_back(x[i]);
            yl.push_back(lower[i]);
        }
    }

    const StatisticsStyles& st = m_pHooks->StatisticsStyle();
    auto draw = [&](const char* name, int style, const std::vector<double>& sx, const std::vector<double>& sy,
                    bool shown) {
        AddAuxiliarySeries(name, sx, sy, st.colours[static_cast<size_t>(style)], st.widths[static_cast<size_t>(style)],
                           st.styles[static_cast<size_t>(style)], !shown, name, st.showValues,
                           st.transparentValues ? 1 : 0, st.decimals);
    };
    // When statistics are added as a curve, only the mean becomes a real curve. A single point
    // gets the series count as its x.
    if (m_pHooks->AddStatisticsAsCurve()) {
        std::vector<double> cx = xm;
        if (cx.size() == 1)
            cx[0] = chart.SeriesCount();
        AddCurveEx(M<double>::fromRow(cx), M<double>::fromRow(ym), false, M<double>(), 1, nullptr, 0, seriesType, -1,
                   false);
    } else {
        draw("Mean", 0, xm, ym, kind == 0 || kind == 1 || kind == 2);
        draw("Add", 0, xm, ym, kind == 3);
    }
    // All four spread series are added every time, and those not matching the kind are hidden.
    // Lower bounds use their own x list, so points without a level are left out of them.
    draw("MaxSTD", 1, xm, yu, kind == 1);
    draw("MinSTD", 2, xl, yl, kind == 1);
    draw("Max", 1, xm, yu, kind == 2);
    draw("Min", 2, xl, yl, kind == 2);
    return true;
}
