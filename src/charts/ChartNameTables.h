#pragma once
// The names of the chart series styles and of the FFT window functions, for the settings
// dialogs and plot computations.
#include "platform/CString.h"

struct SeriesStyleRow {
    const char* name;
    int seriesType;
};
struct WindowFunctionRow {
    int id;
    const char* name;
};

constexpr int kSeriesStyleCount = 7;
constexpr int kWindowFunctionCount = 9;
extern const SeriesStyleRow kSeriesStyles[kSeriesStyleCount];
extern const WindowFunctionRow kWindowFunctions[kWindowFunctionCount];

// The table index of a chart series type, -1 for a type without a row.
int SeriesStyleIndex(int seriesType);
