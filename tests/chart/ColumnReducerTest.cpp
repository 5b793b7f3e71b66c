// Per-column reduction: the reduced line covers the same pixels as the whole one.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>

#include "chart/ChartSeries.h"
#include "chart/ColumnReducer.h"

namespace {

// Maps an x to the column the test expects the reducer to bin it in: the fraction of the way from
// lo to hi, in linear or log10 units, times the column count, floored. Example: x 8000, linear, lo
// 1000, hi 15000 and 300 columns gives floor(0.5 * 300) = 150. Points left of lo give negative
// columns, and hi itself gives `columns`.
long column(double x, double lo, double hi, int columns, bool log)
{
    if (log)
        return static_cast<long>(std::floor((std::log10(x) - std::log10(lo)) / (std::log10(hi) - std::log10(lo)) * columns));
    return static_cast<long>(std::floor((x - lo) / (hi - lo) * columns));
}

TEST(ColumnReducer, EveryColumnKeepsItsExtremesEndsAndOrder)
{
    // A fixed seed keeps the noise, and so any failure, the same on every run.
    std::mt19937 rng(7);
    std::normal_distribution<double> noise;
    for (bool log : {false, true}) {
        const int n = 200000, columns = 300;
        ChartSeries s;
        std::vector<double> x(n), y(n);
        for (int i = 0; i < n; ++i) {
            // x runs from 1 to about 20001 in steps of 0.1, so the window 1000..15000 holds some
            // 140000 points for 300 columns, which forces a real reduction.
            x[i] = 1.0 + i * 0.1;
            y[i] = std::sin(i * 0.001) + 0.3 * noise(rng);
        }
        // Copies are passed because AddArrays takes its vectors over, and x and y are still needed
        // for the reference below.
        s.AddArrays(std::vector<double>(x), std::vector<double>(y));
        const double lo = 1000, hi = 15000;
        ColumnReducer::Output out;
        ColumnReducer::Reduce(s, lo, hi, log, columns, out);
        // At most four points per column, with two columns' worth of room for the points beyond
        // each end.
        EXPECT_LE(out.x.size(), static_cast<size_t>(4 * (columns + 2)));
        // Reference: extremes per column from the whole series.
        std::map<long, std::pair<double, double>> whole, reduced;
        for (int i = 0; i < n; ++i) {
            // Points up to one step outside the window are kept so the neighbours beyond each end
            // fall into columns -1 and `columns`.
            if (x[i] < lo - 0.1 || x[i] > hi + 0.1)
                continue;
            // try_emplace seeds a new column's minimum and maximum with its first y; later points
            // can only widen them.
            auto [it, fresh] = whole.try_emplace(column(x[i], lo, hi, columns, log), y[i], y[i]);
            it->second.first = std::min(it->second.first, y[i]);
            it->second.second = std::max(it->second.second, y[i]);
        }
        for (size_t k = 0; k < out.x.size(); ++k) {
            ASSERT_TRUE(std::isfinite(out.y[k]));
            if (k > 0) {
                ASSERT_LE(out.x[k - 1], out.x[k]);   // original order kept
            }
            auto [it, fresh] = reduced.try_emplace(column(out.x[k], lo, hi, columns, log), out.y[k], out.y[k]);
            it->second.first = std::min(it->second.first, out.y[k]);
            it->second.second = std::max(it->second.second, out.y[k]);
        }
        // Only columns inside the plot are compared; the edge points outside land in columns -1
        // and `columns` and are skipped.
        for (const auto& [c, mm] : whole) {
            if (c < 0 || c >= columns)
                continue;
            ASSERT_TRUE(reduced.count(c)) << c;
            // Exact equality: the reducer must emit each column's original minimum and maximum y,
            // not averaged or interpolated values.
            EXPECT_EQ(reduced[c], mm) << "column " << c << " log " << log;
        }
        // One point beyond each end so the line reaches the edges.
        EXPECT_LT(out.x.front(), lo);
        EXPECT_GT(out.x.back(), hi);
    }
}

TEST(ColumnReducer, NullPointsAndNonPositiveLogValuesBreakTheLine)
{
    // The null point sits at i == n / 2, in the middle of the series.
    for (int n : {50, 100000}) {   // passed through whole, and reduced
        ChartSeries s;
        for (int i = 0; i < n; ++i) {
            if (i == n / 2)
                s.AddNullXY(i, 0);
            else
                s.AddXY(i, 1.0);
        }
        ColumnReducer::Output out;
        // A log axis from 1 to n-1 cannot place the point at x = 0, whose logarithm is minus
        // infinity.
        ColumnReducer::Reduce(s, 1, n - 1, true, 100, out);
        // x = 0 is the first break on the log axis, the null point the second.
        int gaps = 0;
        for (double v : out.y)
            gaps += std::isnan(v) ? 1 : 0;
        EXPECT_EQ(gaps, 2) << n;
        EXPECT_TRUE(std::isnan(out.y.front()));
        for (size_t k = 0; k < out.y.size(); ++k)
            if (!std::isnan(out.y[k])) {
                EXPECT_EQ(out.y[k], 1.0);
            }
    }
}

TEST(ColumnReducer, SmallVisiblePartsPassThroughWhole)
{
    ChartSeries s;
    for (int i = 0; i < 10; ++i)
        s.AddXY(i, i * i);
    ColumnReducer::Output out;
    // The window 2..5 holds four points, far fewer than 1000 columns, so they pass through as they
    // are, together with one neighbour on each side, 1 and 6.
    ColumnReducer::Reduce(s, 2, 5, false, 1000, out);
    EXPECT_EQ(out.x, (std::vector<double>{1, 2, 3, 4, 5, 6}));
    // Reduce empties `out` first, so an empty series leaves nothing of the previous call behind.
    ColumnReducer::Reduce(ChartSeries(), 0, 1, false, 10, out);
    EXPECT_TRUE(out.x.empty());
}

}  // namespace
