#pragma once
// What a line of many points shows at a given width: per pixel column the first, lowest,
// highest and last point, in their order, so that the drawn polyline covers exactly the pixels
// the full line would. Null points and points a log axis cannot show break the line (a NaN y).
// Small visible parts pass through whole.
#include <vector>

class ChartSeries;

class ColumnReducer {
public:
    struct Output {
        std::vector<double> x, y;
    };
    // The points of `series` between lo and hi (x) reduced to `columns` pixel columns; one point
    // beyond each end is kept so the line runs to the edges.
    static void Reduce(const ChartSeries& series, double lo, double hi, bool logX, int columns, Output& out);
    // The same over plain arrays (null flags may be empty).
    static void Reduce(const std::vector<double>& x, const std::vector<double>& y,
                       const std::vector<unsigned char>* nulls, bool ascending, double lo, double hi,
                       bool logX, int columns, Output& out);
};
