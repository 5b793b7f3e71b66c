/*
 * Pairs chart series types and FFT window ids with their display names, and finds a series type's
 * row.
 */
#include "charts/ChartNameTables.h"

// A row's index is what SeriesStyleIndex returns for its series type.
const SeriesStyleRow kSeriesStyles[kSeriesStyleCount] = {
    {"Line ", 0}, {"Bar, zero as origin", 100}, {"Bar", 1}, {"Area", 3}, {"Point", 4}, {"Very Thin Bar", 14},
    {"Fast Line", 6},
};

const WindowFunctionRow kWindowFunctions[kWindowFunctionCount] = {
    {0, "Rectangular"},
    {1, "Blackman-Harris (full)"},
    {2, "Hann(ing)/Cosine (full)"},
    {3, "Hamming (full)"},
    {4, "Kaiser-Bessel (full)"},
    {5, "Blackman-Harris (half)"},
    {6, "Hann(ing)/Cosine (half)"},
    {7, "Hamming (half)"},
    {8, "Kaiser-Bessel (half)"},
};

// Linear search in which the first row with the type wins.
int SeriesStyleIndex(int seriesType)
{
    for (int i = 0; i < kSeriesStyleCount; ++i)
        if (kSeriesStyles[i].seriesType == seriesType)
            return i;
    return -1;
}
