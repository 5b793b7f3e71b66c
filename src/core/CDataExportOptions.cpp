/*
 * Turns typed digit counts into a clamped number, formats numbers the same way in every locale
 * through std::to_chars, and writes and reads the four export flags as setup lines in one fixed
 * order.
 */
#include "core/CDataExportOptions.h"

#include <charconv>
#include <cstdlib>
#include <istream>
#include <ostream>

#include "core/InvalidConfigFileException.h"
#include "core/SetupLines.h"

int CDataExportOptions::DigitsFromText(const CString& text)
{
    const std::string s = text.str();
    size_t i = 0;
    // Leading blanks and tabs are skipped, and a '+' is skipped as well, because from_chars does
    // not accept one.
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    long value = 0;
    const char* begin = s.data() + i;
    const char* end = s.data() + s.size();
    if (begin < end && *begin == '+')
        ++begin;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    // An out-of-range number is decided by its sign alone: a huge negative gives 1, a huge
    // positive gives 50.
    if (ec == std::errc::result_out_of_range)
        return *begin == '-' ? kMinDigits : kMaxDigits;
    // No number ("", "abc") and anything below 1 ("0", "-3") give 1; trailing text is ignored, so
    // "12x" gives 12.
    if (ec != std::errc() || ptr == begin || value < kMinDigits)
        return kMinDigits;
    return value > kMaxDigits ? kMaxDigits : static_cast<int>(value);
}

CString CDataExportOptions::FormatNumber(double value, int digits, int format)
{
    // Digits are clamped to 1..50 whatever the caller passes.
    if (digits < kMinDigits)
        digits = kMinDigits;
    if (digits > kMaxDigits)
        digits = kMaxDigits;
    // Large enough for 50 digits after the point of the largest double in fixed notation.
    char buffer[400];
    // Automatic maps to general notation, where the precision counts significant digits; Fixed and
    // Scientific count digits after the point.
    const std::chars_format f = format == Fixed        ? std::chars_format::fixed
                                : format == Scientific ? std::chars_format::scientific
                                                       : std::chars_format::general;
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, f, digits);
    // A conversion error gives an empty string rather than a partial number.
    if (ec != std::errc())
        return CString();
    return CString(std::string(buffer, ptr));
}

CString CDataExportOptions::PrecisionSample(double value, int digits, int format)
{
    // For example, value 0.002 with 2 digits in Fixed gives "Sample: 2000.00".
    return CString("Sample: ") + FormatNumber(value * 1000000.0, digits, format);
}

const char* CDataExportOptions::DigitsLabel(int format)
{
    return format == Automatic ? "# of significant digits:" : "# of digits after decimal point:";
}

bool CDataExportOptions::WriteSetup(std::ostream& os) const
{
    if (os.bad())
        return false;
    // This order has to match the order in ReadSetup, since lines are read back by position and
    // not by key.
    WriteSetupBool("IncludeHeader", includeHeader, os);
    WriteSetupBool("ExportAllWindows", exportAllWindows, os);
    WriteSetupBool("MultipleXAxis", multipleXAxis, os);
    WriteSetupBool("MergeWindows", mergeWindows, os);
    return !os.bad();
}

bool CDataExportOptions::ReadSetup(std::istream& is)
{
    if (is.bad())
        return false;
    try {
        // ReadNextSetupInt signals an unreadable line with InvalidConfigFileException. Flags read
        // before it keep their new values, and the later ones keep their old values.
        includeHeader = ReadNextSetupInt(is) == 1;
        exportAllWindows = ReadNextSetupInt(is) == 1;
        multipleXAxis = ReadNextSetupInt(is) == 1;
        mergeWindows = ReadNextSetupInt(is) == 1;
    } catch (const InvalidConfigFileException&) {
        // Only failbit is set, so the function still returns true unless the stream was already
        // bad.
        is.setstate(std::ios::failbit);
    }
    return !is.bad();
}
