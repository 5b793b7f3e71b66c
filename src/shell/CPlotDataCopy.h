#pragma once
// The curves of the active plot, or of every plot of every plot window, as tab-separated text
// for the clipboard (and for a data file that asks for all windows): one table of all plots, or
// one block per window and plot; the building-acoustic result windows' comments come first.
#include <vector>

#include "core/CDataExportOptions.h"
#include "platform/CString.h"

class CTaveloView;

class CPlotDataCopy {
public:
    // `views`: the plot windows of the main document in their order; `active`: the active one.
    CPlotDataCopy(std::vector<CTaveloView*> views, CTaveloView* active);

    // The text for the options (the line end is always CR LF). A plot whose data cannot be read
    // is reported and left out; false only when there is no plot window to copy from.
    bool BuildText(const CDataExportOptions& options, CString& text) const;
    // The text on the clipboard. Without a plot window the user is told and the clipboard is
    // left as it was.
    bool CopyToClipboard(const CDataExportOptions& options) const;

    // All windows (as the options choose it): comments, then the merged table or the blocks.
    CString AllWindowsText(const CDataExportOptions& options) const;

    static const char* const kLineEnd;

private:
    CString ActivePlotText(const CDataExportOptions& options) const;
    CString CommentBlocks() const;
    CString MergedTable(const CDataExportOptions& options) const;
    CString WindowBlocks(const CDataExportOptions& options) const;

    std::vector<CTaveloView*> m_views;
    CTaveloView* m_active;
};
