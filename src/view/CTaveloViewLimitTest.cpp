// The plot window's side of the limit test: the pass/fail look, the tolerance reference files and
// what the test asks of the window.
#include <filesystem>

#include "charts/CPlot.h"
#include "charts/CPlotCollection.h"
#include "core/ui/CTaveloDoc.h"
#include "platform/AppFolders.h"
#include "platform/StoredPath.h"
#include "view/CTaveloView.h"

void CTaveloView::HidePassFail()
{
    for (int i = 0; i < m_plots->GetCount(); ++i)
        if (CPlot* plot = m_plots->GetPlot(i); plot && plot->IsFailStateShown())
            plot->ShowPassFail(false);
}

bool CTaveloView::WriteReferenceCurve(int n, const CString& path)
{
    CPlot* plot = m_plots->GetPlot(n);
    if (!plot)
        return false;
    int series = plot->FindCurveIndex(GetActivePlotChannel());
    if (series < 0)
        series = plot->GetLastCurveIndex();
    if (series < 0)
        return false;
    // One x column and the reference, with a header. Two decimals in fixed notation: two
    // significant digits would round a 112.4 dB reference to 110 dB.
    CDataExportOptions options;
    options.includeHeader = true;
    options.mergeWindows = false;
    options.exportAllWindows = false;
    options.multipleXAxis = false;
    options.digits = 2;
    options.numberFormat = CDataExportOptions::Fixed;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(StoredPath::Resolve(path.str())).parent_path(), ec);
    return plot->WriteCurveDataFile(path, series, options) != 0;
}

int CTaveloView::DocumentViewCount()
{
    CTaveloDoc* doc = GetTaveloDoc();
    return doc ? doc->GetViewCount() : 1;
}

CString CTaveloView::ProgramFolder() { return AppFolders::resourceDir(); }
