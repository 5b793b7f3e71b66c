/*
 * Reads tab-separated column blocks from text files into plot sinks. ReadColumns works on an
 * already open stream. Text lines before the first data line supply curve names. Each data line
 * gives an x value and up to 100 y values. A '[' line after the data ends the block, and the
 * stream is rewound to that line's start. ReadIntoView reads one block from fileName_.
 * ReadMultipleWindows walks a versioned file of window names and plot numbers, sending each block
 * to the matching open plot. ReadColumns reports a too-long line by emptying fileName_, and
 * ReadMultipleWindows watches for that.
 */
#include "core/CColumnDataFile.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

#include "core/ColumnSeriesSink.h"
#include "platform/PromptService.h"
#include "platform/StoredPath.h"

namespace {

// The three outcomes of a line read: a line, end of file before any character, or a line longer
// than kMaxLine.
enum class LineRead { kLine, kEnd, kTooLong };

// One line up to its line feed, without CR/LF.
LineRead readLine(std::FILE* f, std::string& line)
{
    line.clear();
    int c = std::fgetc(f);
    // End is reported only when nothing at all is left; a blank line before the end comes back as
    // kLine with an empty string.
    if (c == EOF)
        return LineRead::kEnd;
    for (; c != EOF && c != '\n'; c = std::fgetc(f)) {
        // The length is checked before each append, so 1023 characters pass and a 1024th gives
        // kTooLong; the rest of that line stays unread in the stream.
        if (line.size() >= static_cast<size_t>(CColumnDataFile::kMaxLine))
            return LineRead::kTooLong;
        line += static_cast<char>(c);
    }
    // A line feed never enters the loop, so this strips the carriage returns of CRLF files.
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
    return LineRead::kLine;
}

bool isDataLine(const std::string& line)
{
    // A data line starts with a digit or a minus sign; "+1", ".5" or a leading blank make it a
    // text (name) line.
    return !line.empty() && (std::isdigit(static_cast<unsigned char>(line[0])) || line[0] == '-');
}

std::vector<std::string> splitTabs(const std::string& line)
{
    // Starts with one empty field, so a line without tabs gives one field and "a\t\tb" gives
    // three, the middle one empty.
    std::vector<std::string> fields(1);
    for (char ch : line) {
        if (ch == '\t')
            fields.emplace_back();
        else
            fields.back() += ch;
    }
    return fields;
}

// A number in the C locale at the start of the field (after blanks); false when there is none.
bool parse(const std::string& field, double& v)
{
    size_t i = 0;
    // Only spaces are skipped here, since tabs have already split the line into fields.
    while (i < field.size() && (field[i] == ' '))
        ++i;
    if (i < field.size() && field[i] == '+')
        ++i;
    const char* b = field.data() + i;
    const std::from_chars_result r = std::from_chars(b, field.data() + field.size(), v);
    // A trailing unit is ignored ("3.5V" gives 3.5); an empty field or one starting with text
    // gives false.
    return r.ec == std::errc() && r.ptr != b;
}

// A setup-file line: "[key]\tvalue"; false when the line is not one with that key.
bool readSetupLine(std::FILE* f, const char* key, std::string& value)
{
    std::string line;
    if (readLine(f, line) != LineRead::kLine)
        return false;
    // For key "PlotNumber" the line must start with "[PlotNumber]" and a tab; the value is
    // everything after that.
    const std::string head = std::string("[") + key + "]\t";
    if (line.compare(0, head.size(), head) != 0)
        return false;
    value = line.substr(head.size());
    return true;
}

bool readIndex(const std::string& text, int& n)
{
    const std::from_chars_result r = std::from_chars(text.data(), text.data() + text.size(), n);
    // Text after the digits is accepted ("2x" gives 2); a line with no leading digits fails.
    return r.ec == std::errc();
}

}  // namespace

CColumnDataFile::~CColumnDataFile()
{
    fileName_.Empty();
}

int CColumnDataFile::SetFileName(const CString& name)
{
    fileName_ = name;
    return 1;
}

bool CColumnDataFile::ReadIntoView(ColumnSeriesSink* plot, const CString& defaultName)
{
    std::FILE* f = std::fopen(StoredPath::Resolve(fileName_.str()).c_str(), "rb");
    if (!f)
        return false;
    // The result of ReadColumns is not passed on: true here means only that the file could be
    // opened.
    ReadColumns(f, plot, defaultName);
    std::fclose(f);
    return true;
}

bool CColumnDataFile::ReadColumns(std::FILE* f, ColumnSeriesSink* plot, const CString& defaultName)
{
    std::vector<std::string> names;
    // Marks which curves have been begun, so BeginCurve runs once per curve and only begun curves
    // get a title.
    std::vector<bool> created(kMaxCurves, false);
    bool seenData = false;
    std::string line;
    for (;;) {
        // The start of each line is remembered so that a section line after the data can be pushed
        // back for the caller.
        const long start = std::ftell(f);
        const LineRead r = readLine(f, line);
        if (r == LineRead::kEnd)
            break;
        if (r == LineRead::kTooLong) {
            AfxMessageBox("The data column file is corrupt.");
            // An emptied fileName_ is how ReadMultipleWindows learns that a block was corrupt.
            fileName_.Empty();
            return false;
        }
        // Once data has been seen, a line starting with '[' belongs to the next setup entry.
        if (seenData && !line.empty() && line[0] == '[') {
            std::fseek(f, start, SEEK_SET);
            break;
        }
        if (!isDataLine(line)) {
            // Only text lines before the first data line give names, and each one replaces the
            // previous list; text lines among the data are skipped.
            if (!seenData) {
                names = splitTabs(line);
                // splitTabs always returns at least one field, so dropping the first one is always
                // possible.
                names.erase(names.begin());   // the x column's name
            }
            continue;
        }
        seenData = true;
        const std::vector<std::string> fields = splitTabs(line);
        double x = 0.0;
        // A row whose x value does not parse is dropped whole.
        if (!parse(fields[0], x))
            continue;
        // Fields 1 to 100 feed curves 0 to 99; any further columns are ignored.
        for (size_t j = 1; j < fields.size() && j <= static_cast<size_t>(kMaxCurves); ++j) {
            double y = 0.0;
            if (!parse(fields[j], y))
                continue;   // an empty field skips the curve
            const int curve = static_cast<int>(j - 1);
            // With no sink the lines are still consumed, so the stream ends up past the block.
            if (!plot)
                continue;   // a plot without a chart: the block is read and dropped
            if (!created[static_cast<size_t>(curve)]) {
                created[static_cast<size_t>(curve)] = true;
                plot->BeginCurve(curve);
            }
            plot->AddPoint(curve, x, y);
        }
    }
    // Without a sink the result is false even when the block was read completely.
    if (!plot)
        return false;
    for (int j = 0; j < kMaxCurves; ++j) {
        if (!created[static_cast<size_t>(j)])
            continue;
        // Names come from the header columns; past them, defaultName "Run" with curve index 2
        // gives "Run, 3".
        if (static_cast<size_t>(j) < names.size())
            plot->SetCurveTitle(j, names[static_cast<size_t>(j)].c_str());
        else
            plot->SetCurveTitle(j, CString::Formatted("%s, %u", defaultName.c_str(), static_cast<unsigned>(j + 1)));
    }
    return true;
}

bool CColumnDataFile::IsMultipleWindowsFile()
{
    std::FILE* f = std::fopen(StoredPath::Resolve(fileName_.str()).c_str(), "rb");
    if (!f)
        return false;
    std::string value;
    int version = 0;
    // True only when the first line is "[MultipleWindowsVersion]" with the value 1.
    const bool yes = readSetupLine(f, "MultipleWindowsVersion", value) && readIndex(value, version) && version == 1;
    std::fclose(f);
    return yes;
}

bool CColumnDataFile::ReadMultipleWindows(const std::vector<Window>& windows, const CString& defaultName)
{
    std::FILE* f = std::fopen(StoredPath::Resolve(fileName_.str()).c_str(), "rb");
    if (!f)
        return false;
    std::string value;
    int version = 0;
    if (!readSetupLine(f, "MultipleWindowsVersion", value) || !readIndex(value, version) || version != 1) {
        std::fclose(f);
        return false;
    }
    bool ok = true;
    for (;;) {
        // Peeks one character: end of file between windows ends the read normally; otherwise the
        // character is put back and a WindowName line is expected.
        const int c = std::fgetc(f);
        if (c == EOF)
            break;
        std::ungetc(c, f);
        std::string windowName;
        if (!readSetupLine(f, "WindowName", windowName)) {
            ok = false;
            break;
        }
        // The views of that name in order; the blocks of a window that is not open are read
        // and dropped, so the next window is found.
        std::vector<const Window*> views;
        // Several open windows may share a name; they are collected in window order and used one
        // after another.
        for (const Window& w : windows)
            if (w.name == windowName.c_str())
                views.push_back(&w);
        size_t v = 0;
        for (;;) {
            const long start = std::ftell(f);
            std::string indexText;
            int plot = 0;
            // A line that is not a PlotNumber ends this window; it is rewound so that the outer
            // loop reads it as the next WindowName.
            if (!readSetupLine(f, "PlotNumber", indexText) || !readIndex(indexText, plot)) {
                std::fseek(f, start, SEEK_SET);
                break;
            }
            // v only moves forward, past views too small for the plot index. With two views named
            // "A" of 2 and 4 plots, PlotNumber 3 moves to the second view, and every later block
            // of that window goes there too.
            while (v < views.size() && (plot < 0 || plot >= static_cast<int>(views[v]->plots.size())))
                ++v;
            // With no view left, the sink is null, so the block is read and dropped.
            ColumnSeriesSink* sink = v < views.size() ? views[v]->plots[static_cast<size_t>(plot)] : nullptr;
            // ReadColumns empties fileName_ on a too-long line; comparing against the saved name
            // detects that case.
            const CString kept = fileName_;
            ReadColumns(f, sink, defaultName);
            if (fileName_.IsEmpty() && !kept.IsEmpty()) {
                ok = false;   // a corrupt block
                std::fclose(f);
                return ok;
            }
        }
    }
    std::fclose(f);
    return ok;
}
