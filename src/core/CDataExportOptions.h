#pragma once
// How curve data leave the program as text (clipboard or file): a header line, which plots and
// windows, one horizontal-axis column or one per curve, and the number format. The main frame
// keeps one; its four choices travel in the measurement setup.
#include <iosfwd>

#include "platform/CString.h"

class CDataExportOptions {
public:
    enum Format : int { Automatic = 0, Fixed = 1, Scientific = 2 };
    enum : int { kMinDigits = 1, kMaxDigits = 50 };

    bool mergeWindows = false;
    bool includeHeader = true;
    bool exportAllWindows = false;
    bool multipleXAxis = false;
    int digits = 7;
    int numberFormat = Automatic;

    // The digits a typed text gives: its leading signed number, 1 for none or one below 1, at
    // most 50.
    static int DigitsFromText(const CString& text);
    // One number as the export writes it, independent of the user's locale: significant digits
    // for Automatic, digits after the point for Fixed and Scientific.
    static CString FormatNumber(double value, int digits, int format);
    CString FormatNumber(double value) const { return FormatNumber(value, digits, numberFormat); }
    // "Sample: " and value x 1000000 as the chosen format writes it.
    static CString PrecisionSample(double value, int digits, int format);
    // The label over the digits field for a format.
    static const char* DigitsLabel(int format);

    // "IncludeHeader", "ExportAllWindows", "MultipleXAxis", "MergeWindows" as 0/1 lines. Reading
    // takes a value as true only when it is 1; a line that cannot be read leaves the stream
    // failed and the values before it read. Both return false only on a bad stream.
    bool WriteSetup(std::ostream& os) const;
    bool ReadSetup(std::istream& is);
};
