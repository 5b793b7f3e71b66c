/*
 * Builds the report's data file as pairs of lines, a label and then its value, always starting
 * with the test date. When the curve has at least 21 values, the file goes on with the band
 * levels, the rounded rating and terms, the room texts, today's date and the report type.
 * FormatMeasurementDate turns a day-month-year text into the locale's short date, and any mismatch
 * gives back the input unchanged. The export stores the path in the profile, builds the whole text
 * in memory, then writes and commits it once.
 */
#include "shell/AirborneReportData.h"

#include <QLocale>
#include <cmath>
#include <cstdio>

#include "platform/AtomicFile.h"
#include "platform/ProfileStore.h"
#include "platform/PromptService.h"
#include "platform/StoredPath.h"

namespace {

// Label i is written with curve[i], so this order must match the curve's band order.
const char* const kBandLabels[] = {"[Dn50]",   "[Dn63]",   "[Dn80]",   "[Dn100]",  "[Dn125]",  "[Dn160]",  "[Dn200]",
                                   "[Dn250]",  "[Dn315]",  "[Dn400]",  "[Dn500]",  "[Dn630]",  "[Dn800]",  "[Dn1000]",
                                   "[Dn1250]", "[Dn1600]", "[Dn2000]", "[Dn2500]", "[Dn3150]", "[Dn4000]", "[Dn5000]"};
// The band block needs curve.size() > kBands - 1, that is at least 21 values.
constexpr int kBands = 21;

// Ratings and terms are whole decibels; a value that is not a number was never computed.
long wholeDecibels(double v) { return std::isfinite(v) ? std::lround(v) : 0; }

}  // namespace

// sscanf reads a number, up to 15 non-digit characters and another number: "28Nov2005" gives day
// 28, run "Nov" and year 2005. Fewer than three fields returns the text as it came.
CString FormatMeasurementDate(const CString& text)
{
    int day = 0;
    int year = 0;
    char month[16] = {};
    // The run of non-digits is bounded: a long text cannot run past the buffer.
    if (std::sscanf(text.c_str(), "%d%15[^0-9]%d", &day, month, &year) != 3)
        return text;
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const CString run(month);
    // The run must equal a month abbreviation ignoring case, so "28 Nov 2005" (run " Nov ") or
    // "28November2005" matches none and comes back unchanged.
    for (int m = 0; m < 12; ++m) {
        if (run.CompareNoCase(kMonths[m]) != 0)
            continue;
        // QDate rejects days that do not exist, such as 31 Feb, and such a text is returned as it
        // was.
        const QDate date(year, m + 1, day);
        if (!date.isValid())
            return text;
        const QString formatted = QLocale().toString(date, QLocale::ShortFormat);
        if (formatted.isEmpty() || formatted.size() > 50)
            return text;
        return CString(formatted.toStdString().c_str());
    }
    return text;
}

bool ExportAirborneReportData(const CString& path, const std::vector<double>& curve, const CString& channelDate,
                              int reportType, const AirborneReportValues& values, const QDate& today)
{
    // The path is stored before anything is written, so it is kept even when the write fails.
    ProfileStore::instance().WriteProfileString("Tavelo", "ReportExportDataPath", path.c_str());
    CString out;
    const auto pair = [&out](const char* label, const CString& value) { out += CString(label) + "\n" + value + "\n"; };
    // Only the first comma splits: "Ch1, 28Nov2005" gives "28Nov2005" after trimming, and a text
    // without a comma is used whole.
    const int comma = channelDate.Find(',');
    CString testDate = comma >= 0 ? channelDate.Mid(comma + 1) : channelDate;
    testDate.Trim();
    pair("[TestDate]", FormatMeasurementDate(testDate));

    bool enough = static_cast<int>(curve.size()) > kBands - 1;
    if (enough) {
        for (int i = 0; i < kBands; ++i)
            pair(kBandLabels[i], CString::Formatted("%.1f", curve[static_cast<size_t>(i)]));
        // The results count as computed only when at least eight terms exist and the rating and
        // the first eight terms are all finite. A single NaN writes the rating and every term as
        // 0.
        bool computed = values.terms.size() >= 8 && std::isfinite(values.rating);
        for (size_t k = 0; computed && k < 8; ++k)
            computed = std::isfinite(values.terms[k]);
        if (!computed)
            AfxMessageBox("Warning: The airborne result has not been computed, the report will contain invalid values",
                          MB_ICONEXCLAMATION);
        const auto term = [&](size_t k) { return computed ? wholeDecibels(values.terms[k]) : 0L; };
        const long rating = computed ? wholeDecibels(values.rating) : 0L;
        // Terms 0 and 1 go in parentheses after the rating. The C and Ctr pairs then take indices
        // 2/5, 3/6 and 4/7.
        pair("[Dnw]", CString::Formatted("%ld ( %ld; %ld)", rating, term(0), term(1)));
        pair("[C50_3150]", CString::Formatted("%ld", term(2)));
        pair("[Ctr50_3150]", CString::Formatted("%ld", term(5)));
        pair("[C50_5000]", CString::Formatted("%ld", term(3)));
        pair("[Ctr50_5000]", CString::Formatted("%ld", term(6)));
        pair("[C100_5000]", CString::Formatted("%ld", term(4)));
        pair("[Ctr100_5000]", CString::Formatted("%ld", term(7)));
        pair("[SourceRoomVolume]", values.sourceRoomVolume);
        pair("[ReceivingRoomVolume]", values.receivingRoomVolume);
        pair("[SeparatingArea]", values.separatingArea);
        const QString date = QLocale().toString(today, QLocale::ShortFormat);
        // An empty locale date leaves out the label as well.
        if (!date.isEmpty())
            pair("[MeasurementDate]", CString(date.toStdString().c_str()));
        pair("[ReportType]", CString::Formatted("%d", reportType));
    }
    AtomicFile file(StoredPath::Resolve(path.str()));
    file.stream() << out.str();
    // A failed write reports the path and returns false, and the short-chart warning is then never
    // shown.
    if (!file.ok() || !file.Commit()) {
        AfxMessageBox("Error: Could not create report. Could not write the file '" + path + "'.", MB_ICONEXCLAMATION);
        return false;
    }
    // The warning comes only after a successful write, so a file holding the test date alone
    // already exists when it is shown.
    if (!enough)
        AfxMessageBox("Warning: The chart does not contain enough data.");
    return enough;
}
