#pragma once
// The curve data of every plot window as one text: either one merged table of all plots'
// columns, or window by window with their names and plot numbers.
#include <vector>

#include "charts/ResultsFile.h"
#include "core/CDataExportOptions.h"
#include "platform/CString.h"

class AllWindowsExport {
public:
    // `comments` (the rating windows' blocks) open the text when the header is included. False
    // when no plot gave any data.
    static bool Text(const std::vector<ResultsWindow>& windows, const CDataExportOptions& options,
                     const CString& lineEnd, const CString& comments, CString& text);
};
