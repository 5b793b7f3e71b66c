#pragma once
// A block of text lines of the chart: the title (22) and subtitle (53) above the plot, the foot
// (10) and subfoot (52) below it.
#include <vector>

#include "platform/CString.h"

struct ChartTextBlock {
    std::vector<CString> lines;
    int fontColor = 0;
    bool visible = true;
};
