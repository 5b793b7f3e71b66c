#pragma once
// What the airborne sound insulation report leaves for its template: the data file
// "report.txt" of labelled values (third-octave results, single-number rating and adaptation
// terms, room data, dates and the report type), and the measurement date in the user's short
// date format.
#include <QDate>
#include <vector>

#include "platform/CString.h"

// The airborne settings' results and texts the report shows.
struct AirborneReportValues {
    double rating = 0.0;             // R'w, Dn,w or DnT,w
    std::vector<double> terms;       // the eight adaptation terms C, Ctr, C50-3150 ... Ctr100-5000
    CString sourceRoomVolume;
    CString receivingRoomVolume;
    CString separatingArea;
};

// "28Nov2005" (a day, a month's three letters in any case, a year; "%d%[^0-9]%d") in the
// current locale's short date format; any other text, or a day that does not exist, unchanged.
CString FormatMeasurementDate(const CString& text);

// Writes the data file whole (or not at all) and records its path in the profile value
// "ReportExportDataPath". reportType: 0 Dn, 1 DnT, 2 R'. channelDate: the channel's date text;
// the part after its first comma is the test date. False when the curve holds 20 values or fewer
// (the file then holds the test date only, and the user is told) or the file cannot be written.
bool ExportAirborneReportData(const CString& path, const std::vector<double>& curve, const CString& channelDate,
                              int reportType, const AirborneReportValues& values, const QDate& today);
