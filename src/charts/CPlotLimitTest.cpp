// The limit test of a plot and the auxiliary series it (and the statistics) draw with.
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "charts/CPlot.h"
#include "charts/CPlotCollection.h"
#include "charts/CPlotTypeDlg.h"
#include "dsp/ReadTextFileOptionalHeader.h"
#include "mlib/Interp.h"
#include "platform/PromptService.h"

using mlib::M;

namespace {

CString WithSlash(CString folder)
{
    // Adds "/" unless the folder is empty or already ends with a slash.
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != '/' && folder[folder.GetLength() - 1] != '\\')
        folder += "/";
    return folder;
}

std::vector<double> Column(const M<double>& m, int c)
{
    // M indices start at 1, and c is a 1-based column.
    std::vector<double> v(static_cast<size_t>(m.rows()));
    for (int r = 1; r <= m.rows(); ++r)
        v[static_cast<size_t>(r - 1)] = m(r, c);
    return v;
}

// A limit column at the curve's x: the first value for a one-point curve, else interpolated
// (on the logarithms of x for a logarithmic axis, where the caller has left out x <= 0). A row
// whose limit is not a finite number sets no limit: it splits the column into runs of rows that
// do, each interpolated on its own (one such row cannot spoil a spline through all the others),
// and a point that lies within no run has no limit there (NaN).
std::vector<double> LimitAt(const std::vector<double>& xl, const std::vector<double>& limit,
                            const std::vector<double>& x, bool logarithmic, int method)
{
    // For example, a one-point curve with the limit column {5, 7} gets {5}; one with {NaN, 7} gets
    // {NaN}.
    if (x.size() <= 1)
        return x.empty() ? std::vector<double>{}
                         : std::vector<double>{std::isfinite(limit.front()) ? limit.front() : NAN};
    std::vector<double> a = xl, b = x;
    if (logarithmic) {
        for (double& v : a)
            v = std::log(v);
        for (double& v : b)
            v = std::log(v);
    }
    std::vector<double> out(x.size(), NAN);
    // For example, with xl {10,20,30,40} and limit {1,NaN,3,4}, a point at exactly 10 gets 1,
    // points from 30 to 40 are interpolated, and one at 25 stays NaN.
    for (size_t first = 0; first < limit.size();) {
        if (!std::isfinite(limit[first])) {
            ++first;
            continue;
        }
        size_t last = first;
        while (last + 1 < limit.size() && std::isfinite(limit[last + 1]))
            ++last;
        std::vector<size_t> inside;
        // A run covers x from its first row to its last, which relies on xl ascending.
        for (size_t k = 0; k < b.size(); ++k)
            if (a[first] <= b[k] && b[k] <= a[last])
                inside.push_back(k);
        if (!inside.empty()) {
            if (first == last) {
                for (size_t k : inside)
                    out[k] = limit[first];
            } else {
                std::vector<double> at;
                for (size_t k : inside)
                    at.push_back(b[k]);
                const auto column = [first, last](const std::vector<double>& v) {
                    return M<double>::fromCol(std::vector<double>(v.begin() + static_cast<long>(first),
                                                                  v.begin() + static_cast<long>(last) + 1));
                };
                const M<double> yi = mlib::interp1(column(a), column(limit), M<double>::fromCol(std::move(at)),
                                                   method == 1 ? "spline" : "linear");
                for (size_t j = 0; j < inside.size(); ++j)
                    out[inside[j]] = yi.re()[j];
            }
        }
        first = last + 1;
    }
    return out;
}

}  // namespace

// ---- auxiliary series ----------------------------------------------------------------------------

bool CPlot::AddAuxiliarySeries(const CString& name, const std::vector<double>& x, const std::vector<double>& y,
                               int colour, int width, int style, bool removeOnly, const CString& title,
                               bool marksShown, int markOption, int decimals)
{
    ChartModel& chart = Chart();
    // Every series with the name is removed first, so adding again replaces it.
    for (int i = FindSeriesByName(name); i >= 0; i = FindSeriesByName(name))
        chart.RemoveSeries(i);
    if (removeOnly)
        return false;
    // For example, decimals = 2 gives "0.00" and decimals = 0 gives "0.".
    CString format = "0.";
    for (int d = 0; d < decimals; ++d)
        format += "0";
    if (x.size() >= 2) {
        const int i = chart.AddSeries(ChartSeries::FastLine);
        ChartSeries& s = *chart.Series(i);
        s.name = name;
        s.title = title;
        s.color = colour;
        s.pen = ChartPen{colour, width + 1, style, true};
        // y is taken only up to x's length.
        s.AddArrays(std::vector<double>(x), std::vector<double>(y.begin(), y.begin() + static_cast<long>(x.size())));
        // A value that is not a number (a limit test's point without a limit) is a gap.
        for (int k = 0; k < s.Count(); ++k)
            if (std::isnan(s.YValue(k)))
                s.SetNull(k, true);
        s.marksVisible = marksShown;
        s.flags["Marks.Transparent"] = markOption;
        s.valueFormat = format;
        return true;
    }
    // One value: a horizontal line across the chart at its height. With no value at all (or one
    // that is not a number) there is nothing to draw, and the series stays removed.
    if (y.empty() || std::isnan(y.front()))
        return false;
    const int count = chart.SeriesCount();
    const int i = chart.AddSeries(ChartSeries::Shape);
    ChartSeries& s = *chart.Series(i);
    s.name = name;
    s.title = title;
    s.color = colour;
    s.shapeStyle = 3;
    s.pen = ChartPen{colour, width + 1, style, true};
    s.marksVisible = marksShown;
    s.flags["Marks.Transparent"] = markOption;
    s.valueFormat = format;
    s.shapeX0 = 0;
    s.shapeX1 = count + 1;
    s.shapeY0 = s.shapeY1 = y.front();
    return true;
}

bool CPlot::AddAuxiliaryCurve(const CString& name, const std::vector<double>& x, const std::vector<double>& y,
                              int colour, int width, int style, bool removeOnly)
{
    // Titled by its name, with no marks and no decimals.
    return AddAuxiliarySeries(name, x, y, colour, width, style, removeOnly, name, false, 0, 0);
}

bool CPlot::AddAuxiliaryCurveData(const CString& name, const std::vector<double>& x, const std::vector<double>& y,
                                  int colour, int width, int style, bool removeOnly, const CString& title)
{
    return AddAuxiliarySeries(name, x, y, colour, width, style, removeOnly, title, false, 0, 0);
}

std::vector<double> CPlot::GetSeriesXValues(int series) const
{
    const ChartSeries* s = Chart().Series(series);
    // A missing series gives an empty vector.
    return s ? s->XValues() : std::vector<double>{};
}

// ---- limit test ----------------------------------------------------------------------------------

CString CPlot::GetToleranceFileName()
{
    // For example, a plot with index 0 looks for "<setups>/LimitCurves/<setup>Plot1.ref".
    const CString path = CString::Formatted("%s%s%sPlot%i.ref", WithSlash(m_pHooks->SetupsFolder()).c_str(),
                                            "LimitCurves/", m_pHooks->PostProcSetupName().c_str(), m_nIndex + 1);
    std::error_code ec;
    if (std::filesystem::is_regular_file(path.c_str(), ec))
        return path;
    AfxMessageBox(CString::Formatted("Could not find the tolerance file:\n%s\n\nA new reference can be set by opening "
                                     "the reference measurement and then using\nFile->Save->Curve(s) as Tolerance "
                                     "Reference(s)",
                                     path.c_str()));
    // An empty path tells the caller the file is missing; the message has already been shown.
    return CString();
}

CString CPlot::LimitTestOutcome::Describe() const
{
    return CString::Formatted("Limit test: %d of %d points had no limit value and were not tested against it",
                              withoutLimit, points);
}

// Tests the curve against the limit table's upper column, and its lower column when there is one,
// optionally offset by a tolerance reference. It draws the limits and the failing points as
// auxiliary curves, records the outcome and shows pass or fail. It returns 1 when the test ran or
// is off, -2 for a wrong column count and -1 for other errors.
int CPlot::RunLimitTest(const M<double>& xIn, const M<double>& yIn, bool logarithmic)
{
    // Reset first, so an error return leaves an empty outcome.
    m_limitOutcome = LimitTestOutcome();
    CPlotTypeDlg* settings = m_pHooks->PlotTypeDialog();
    const int chartIndex = ActiveCollectionIndex();
    const int plotNumber = m_nIndex + 1;
    if (!settings || !settings->IsLimitTestOn(chartIndex)) {
        // With the test off, the four curves a test draws are removed.
        for (const char* n : {"LowerLimit", "UpperLimit", "LowerError", "UpperError"})
            AddAuxiliaryCurve(n, {}, {}, 0, 0, 0, true);
        return 1;
    }
    const TestOptions& options = m_pHooks->LimitTestOptions();
    const TestCurveStyles& styles = m_pHooks->LimitTestStyles();
    ChartModel& chart = Chart();
    chart.autoRepaint = true;

    const CString limitPath = settings->GetLimitFilePath(chartIndex);
    M<double> table;
    int error = 0;
    ReadTextFileOptionalHeader(limitPath.c_str(), table, error);
    if (table.isempty()) {
        AfxMessageBox(CString::Formatted("Could not read the limit curve '%s' in plot nr.%d in the active window.\nSet "
                                         "the limit curve properties in the Plot->PlotType/Routing/Test... dialog box",
                                         limitPath.c_str(), plotNumber));
        return -1;
    }
    if (table.cols() < 2) {
        AfxMessageBox(CString::Formatted("The limit curve in plot nr.%d does not contain two or more columns", plotNumber));
        return -2;
    }
    std::vector<double> xl = Column(table, 1);
    // A two-column table is x and upper. With three or more columns, column 2 is lower and column
    // 3 is upper.
    const bool hasLower = table.cols() >= 3;
    std::vector<double> upperColumn = Column(table, hasLower ? 3 : 2);
    std::vector<double> lowerColumn = hasLower ? Column(table, 2) : std::vector<double>{};
    // The logarithm of x <= 0 is no number: such limit rows and curve points are left out of a
    // test on a logarithmic axis rather than passing as NaN limits.
    if (logarithmic) {
        std::vector<double> a, u, l;
        for (size_t r = 0; r < xl.size(); ++r)
            if (xl[r] > 0) {
                a.push_back(xl[r]);
                u.push_back(upperColumn[r]);
                if (hasLower)
                    l.push_back(lowerColumn[r]);
            }
        if (a.empty()) {
            AfxMessageBox(CString::Formatted("Could not read the limit curve '%s' in plot nr.%d in the active window.\n"
                                             "Set the limit curve properties in the Plot->PlotType/Routing/Test... "
                                             "dialog box",
                                             limitPath.c_str(), plotNumber));
            return -1;
        }
        // The columns are replaced by the filtered ones, aligned row for row.
        xl = a, upperColumn = u, lowerColumn = l;
    }

    const int n = xIn.numel();
    std::vector<bool> mask(static_cast<size_t>(n));
    std::vector<double> x, y;
    for (int i = 1; i <= n; ++i) {
        const double xv = xIn(i);
        // Only points inside the table's first-to-last x are tested. A single point is kept even
        // outside.
        const bool inside = xl.front() <= xv && xv <= xl.back() && !(logarithmic && xv <= 0);
        mask[static_cast<size_t>(i - 1)] = inside;
        if (n == 1 || inside) {
            x.push_back(xv);
            // A point beyond yIn's length gets a NaN value.
            y.push_back(i <= yIn.numel() ? yIn(i) : NAN);
        }
    }
    // Several points need a table whose x spans more than one value.
    if (n > 1 && !(xl.front() < xl.back())) {
        AfxMessageBox(CString::Formatted("Error. Problems using the limit curve '%s'. Note that the limit curve cannot "
                                         "consist of one value if the plotted data consists of several values.",
                                         limitPath.c_str()));
        return -1;
    }

    std::vector<double> upper = LimitAt(xl, upperColumn, x, logarithmic, options.interpolation);

    std::vector<double> reference;
    // Tolerances apply only to a table that has a lower column.
    const bool tolerance = options.tolerances && hasLower;
    if (tolerance) {
        const CString refPath = GetToleranceFileName();
        if (refPath.IsEmpty())
            return -1;
        M<double> ref;
        ReadTextFileOptionalHeader(refPath.c_str(), ref, error);
        if (ref.isempty()) {
            AfxMessageBox(CString::Formatted("Could not read the tolerance curve '%s'.\n\nSet the tolerance curve from "
                                             "the menu 'File->Advanced Save->'",
                                             refPath.c_str()));
            return -1;
        }
        // A one-column reference is accepted only for a single tested point.
        if (ref.cols() == 2)
            reference = Column(ref, 2);
        else if (ref.cols() == 1 && upper.size() == 1)
            reference = Column(ref, 1);
        else {
            AfxMessageBox(CString::Formatted("The tolerance curve in plot nr.%d does not contain two columns", plotNumber));
            return -2;
        }
        // A full-length reference is cut with the same mask as the points, keeping it aligned with
        // x.
        if (reference.size() > 1 && reference.size() == mask.size()) {
            std::vector<double> cut;
            for (size_t i = 0; i < mask.size(); ++i)
                if (mask[i])
                    cut.push_back(reference[i]);
            reference = cut;
        }
        if (reference.size() != upper.size()) {
            AfxMessageBox("Error. The length of the limit curve and tolerance curve is not the same.");
            return -1;
        }
        // The limits are offsets from the reference. For example, an upper limit of 3 with a
        // reference of 80 becomes 83.
        for (size_t i = 0; i < upper.size(); ++i)
            upper[i] += reference[i];
    }

    // What the test found, point by point: a point without a limit (not a number there) is
    // neither passed nor failed by it, and is counted so that the result says so.
    LimitTestOutcome outcome;
    outcome.points = static_cast<int>(x.size());
    std::vector<bool> pointFailed(x.size(), false), pointWithoutLimit(x.size(), false);

    // Without plotLimitCurves this only removes the upper limit curve.
    AddAuxiliaryCurve("UpperLimit", x, upper, styles.colours[0], styles.widths[0], styles.styles[0],
                      !options.plotLimitCurves);
    std::vector<double> ex, ey;
    for (size_t i = 0; i < x.size() && i < upper.size(); ++i) {
        if (std::isnan(upper[i])) {
            pointWithoutLimit[i] = true;
            continue;
        }
        if (y[i] > upper[i]) {
            ex.push_back(x[i]);
            ey.push_back(y[i]);
            pointFailed[i] = true;
        }
    }
    // The error curve shows only when errors are emphasised and some point failed.
    AddAuxiliaryCurve("UpperError", ex, ey, styles.colours[3], styles.widths[2], styles.styles[2],
                      !(options.emphasiseErrors && !ex.empty()));

    if (hasLower) {
        std::vector<double> lower = LimitAt(xl, lowerColumn, x, logarithmic, options.interpolation);
        if (tolerance) {
            if (reference.size() != lower.size()) {
                AfxMessageBox("Error. The length of the limit curve and tolerance curve is not the same.");
                return -1;
            }
            for (size_t i = 0; i < lower.size(); ++i)
                lower[i] += reference[i];
        }
        AddAuxiliaryCurve("LowerLimit", x, lower, styles.colours[1], styles.widths[1], styles.styles[1],
                          !options.plotLimitCurves);
        std::vector<double> lx, ly;
        for (size_t i = 0; i < x.size() && i < lower.size(); ++i) {
            if (std::isnan(lower[i])) {
                pointWithoutLimit[i] = true;
                continue;
            }
            if (y[i] < lower[i]) {
                lx.push_back(x[i]);
                ly.push_back(y[i]);
                pointFailed[i] = true;
            }
        }
        AddAuxiliaryCurve("LowerError", lx, ly, styles.colours[4], styles.widths[3], styles.styles[3],
                          !(options.emphasiseErrors && !lx.empty()));
    }

    // A point that fails both limits, or lacks both, is counted once.
    outcome.failed = static_cast<int>(std::count(pointFailed.begin(), pointFailed.end(), true));
    outcome.withoutLimit = static_cast<int>(std::count(pointWithoutLimit.begin(), pointWithoutLimit.end(), true));
    m_limitOutcome = outcome;
    // The status line reports untested points only when there are some.
    if (outcome.withoutLimit > 0)
        m_pHooks->SetStatusText(0, outcome.Describe());
    const bool failed = outcome.failed > 0;
    if (!failed) {
        ShowLimitTestResult(false, options.showPassFail);
        return 1;
    }
    ShowLimitTestResult(true, options.showPassFail);
    if (options.messageBox) {
        // Names the window only when there are several views, and the plot only when several plots
        // are visible.
        const CString window = m_pHooks->DocumentViewCount() > 1
                                   ? CString::Formatted(" in '%s' window", m_pHooks->PostProcSetupName().c_str())
                                   : CString();
        const CString plot =
            m_pHooks->VisiblePlotCount() > 1 ? CString::Formatted(" in plot no. %d", plotNumber) : CString();
        AfxMessageBox(CString::Formatted("FAILED. Result is outside legal range%s%s.", window.c_str(), plot.c_str()));
    }
    chart.autoRepaint = false;
    return 1;
}

// Sets the panel's pass or fail picture and background, and returns the previous fail state. On
// entering the fail state it saves the panel's colour and gradient. It restores them when a pass
// follows a fail.
bool CPlot::ShowLimitTestResult(bool failed, bool showPicture)
{
    CPlotTypeDlg* settings = m_pHooks->PlotTypeDialog();
    const bool testOn = settings && settings->IsLimitTestOn(ActiveCollectionIndex());
    const bool picture = testOn && showPicture;
    ChartModel::Panel& panel = Chart().panel;
    // With the test off the panel's picture is left as it is.
    if (testOn && !showPicture) {
        panel.picturePath.Empty();
        panel.pictureVisible = false;
    }
    auto loadPicture = [&](const char* file) {
        CString path = WithSlash(m_pHooks->ProgramFolder()) + "chart/" + file;
        std::error_code ec;
        // A missing picture is reported, but its path is still set and shown.
        if (!std::filesystem::is_regular_file(path.c_str(), ec))
            AfxMessageBox(CString::Formatted("Could not open the file '%s' used to display Pass/Fail status.", path.c_str()));
        panel.picturePath = path;
        panel.pictureMode = 0;
        panel.pictureVisible = true;
    };
    if (failed) {
        // Saved only on entering the fail state, so repeated failures do not overwrite the
        // original with the failure background.
        if (!m_bFailState) {
            m_panelState.color = panel.color;
            m_panelState.gradientVisible = panel.gradientVisible;
            m_panelState.valid = true;
        }
        if (picture)
            loadPicture("failed.bmp");
        if (m_pHooks->LimitTestOptions().failureBackground) {
            panel.gradientVisible = false;
            panel.color = m_pHooks->LimitTestStyles().BackgroundColour();
        }
    } else {
        if (m_bFailState && m_panelState.valid) {
            panel.color = m_panelState.color;
            panel.gradientVisible = m_panelState.gradientVisible;
        }
        if (picture)
            loadPicture("passed.bmp");
    }
    const bool previous = m_bFailState;
    m_bFailState = failed;
    Chart().Invalidate();
    return previous;
}
