/*
 * Reads a text table of numbers. ScanLineNumbers splits each line into the decimal numbers at its
 * start, and lines yielding none are skipped as header. The first line with numbers fixes the
 * column count. Rows are then gathered until a line with a different count or the end of the file,
 * and copied into a rows-by-columns matrix.
 */
#include "dsp/ReadTextFileOptionalHeader.h"

#include <cctype>
#include <fstream>

#include "mlib/MatrixError.h"
#include "platform/AfxNumbers.h"
#include "platform/StoredPath.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Length of a decimal number at text[pos] (sign, digits, point, exponent), 0 when none begins
// there or when it runs straight into a letter or digit ("0x10", "1a").
size_t decimalLength(const std::string& t, size_t pos)
{
    size_t i = pos;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        ++i;
    size_t digits = 0;
    while (i < t.size() && isDigit(t[i]))
        ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && isDigit(t[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return 0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        size_t j = i + 1;
        if (j < t.size() && (t[j] == '+' || t[j] == '-'))
            ++j;
        // An 'e' without digits after it is not taken as an exponent; the letter then fails the
        // check below, so "2e" gives 0.
        if (j < t.size() && isDigit(t[j])) {
            while (j < t.size() && isDigit(t[j]))
                ++j;
            i = j;
        }
    }
    // A number glued to a letter, digit, point or underscore is no number, so "1a" or "0x10" ends
    // the scan with nothing.
    if (i < t.size() && (std::isalnum(static_cast<unsigned char>(t[i])) || t[i] == '.' || t[i] == '_'))
        return 0;
    return i - pos;
}

}  // namespace

std::vector<double> ScanLineNumbers(const std::string& line)
{
    std::vector<double> values;
    size_t pos = 0;
    for (;;) {
        while (pos < line.size() && std::isspace(static_cast<unsigned char>(line[pos])))
            ++pos;
        const size_t len = decimalLength(line, pos);
        if (len == 0)
            break;
        values.push_back(AfxAtof(line.substr(pos, len).c_str()));
        pos += len;
    }
    return values;
}

void ReadTextFileOptionalHeader(const std::string& filename, mlib::M<double>& Matrix, int& ErrorCode)
{
    MLIB_FUNCTION("ReadTextFileOptionalHeader");
    ErrorCode = 0;
    Matrix = mlib::M<double>();
    std::ifstream in(StoredPath::Resolve(filename), std::ios::binary);
    if (!in) {
        ErrorCode = 1;
        return;
    }
    // A last line without a line end still counts.
    const auto nextLine = [&in](std::string& line) {
        if (!std::getline(in, line))
            return false;
        // getline keeps the CR of a CRLF line end because the file is opened in binary mode, so it
        // is removed here.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        return true;
    };
    std::string line;
    std::vector<double> values;
    while (values.empty()) {
        if (!nextLine(line)) {
            ErrorCode = 2;
            return;
        }
        values = ScanLineNumbers(line);
    }
    const size_t columns = values.size();
    std::vector<std::vector<double>> rows;
    // A line whose count differs, including a blank one with zero numbers, ends the data; the rows
    // read so far are kept.
    while (values.size() == columns) {
        rows.push_back(values);
        if (!nextLine(line))
            break;
        values = ScanLineNumbers(line);
    }
    mlib::M<double> m(static_cast<int>(rows.size()), static_cast<int>(columns));
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < columns; ++c)
            m(static_cast<int>(r) + 1, static_cast<int>(c) + 1) = rows[r][c];
    Matrix = std::move(m);
}
