#pragma once
// Curves read from text files of columns into plots: a column-data block into one plot, or a
// multiple-window file into the plots of several windows at once.
#include <cstdio>
#include <vector>

#include "platform/CString.h"

class ColumnSeriesSink;

class CColumnDataFile {
public:
    static constexpr int kMaxCurves = 100;
    static constexpr int kMaxLine = 1023;

    // The plots of one open plot window, by index, for a multiple-window file.
    struct Window {
        CString name;
        std::vector<ColumnSeriesSink*> plots;   // null: a plot without a chart
    };

    CColumnDataFile() = default;
    virtual ~CColumnDataFile();

    int SetFileName(const CString& name);
    const CString& GetFileName() const { return fileName_; }

    // defaultName names curves that the file leaves unnamed ("name, 1", "name, 2", ...).
    bool ReadIntoView(ColumnSeriesSink* plot, const CString& defaultName);
    bool ReadColumns(std::FILE* file, ColumnSeriesSink* plot, const CString& defaultName);
    bool IsMultipleWindowsFile();
    // Windows named in the file that are not open are read and dropped.
    bool ReadMultipleWindows(const std::vector<Window>& windows, const CString& defaultName);

private:
    CString fileName_;
};
