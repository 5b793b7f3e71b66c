/*
 * Keeps a text results file of setup lines: a header with a format number, the window count and
 * each window's name and plot count, then blocks appended after each measurement.
 * AppendResultsToFile drives the other two methods: it writes the header when the file is missing,
 * reads it back, and appends only when the current windows match it as a multiset of name and
 * plot-count pairs.
 */
#include "charts/ResultsFile.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "charts/CPlot.h"
#include "core/SetupLines.h"
#include "platform/AtomicFile.h"

namespace fs = std::filesystem;

bool ResultsFile::WriteResultsFile(const std::string& path, const std::vector<ResultsWindow>& windows)
{
    // Only the header is written here; measurement blocks are added later by AppendResultsToFile.
    AtomicFile file(path);
    if (!file.ok())
        return false;
    std::ostream& os = file.stream();
    WriteSetupInt("Version", 1, os);
    WriteSetupInt("WindowsCount", static_cast<int>(windows.size()), os);
    for (const ResultsWindow& w : windows) {
        WriteSetupString("WindowName", w.name, os);
        WriteSetupInt("PlotCount", static_cast<int>(w.plots.size()), os);
    }
    return file.Commit();
}

bool ResultsFile::ReadResultsFile(const std::string& path, std::vector<Entry>& entries)
{
    entries.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    try {
        ReadNextSetupInt(in);   // the version: every version reads alike
        const int count = ReadNextSetupInt(in);
        // A zero or negative count counts as unreadable, so a header written for no windows can
        // never be appended to.
        if (count <= 0)
            return false;
        for (int i = 0; i < count; ++i) {
            // The name line's key is skipped and leading whitespace dropped before its value is
            // read; CheckSetupStream catches a failed read before the plot count is parsed.
            SkipSetupKey(in);
            in >> std::ws;
            const CString name = ReadSetupValue(in);
            CheckSetupStream(in);
            const int plots = ReadNextSetupInt(in);
            entries.emplace_back(name, plots);
        }
    } catch (const InvalidConfigFileException&) {
        // A header that fails partway yields no entries rather than the windows read so far.
        entries.clear();
        return false;
    }
    return true;
}

bool ResultsFile::AppendResultsToFile(const std::string& path, const std::vector<ResultsWindow>& windows, int digits,
                                      int format)
{
    std::error_code ec;
    // A missing file first gets the header of the current windows, so the first append matches. An
    // error from exists is treated as a missing file.
    if (!fs::exists(path, ec) && !WriteResultsFile(path, windows))
        return false;
    std::vector<Entry> entries;
    // Example: a header of A with 2 plots and B with 1 matches windows ordered B, A with those
    // counts; a third window, or A now with 3 plots, fails here or in the loop below.
    if (!ReadResultsFile(path, entries) || entries.size() != windows.size())
        return false;
    // Each header entry takes the first window left with its name and plot count, whatever the
    // order of the windows now.
    std::vector<bool> matched(windows.size(), false);
    for (const Entry& e : entries) {
        bool found = false;
        for (size_t w = 0; w < windows.size() && !found; ++w) {
            if (matched[w] || windows[w].name != e.first || static_cast<int>(windows[w].plots.size()) != e.second)
                continue;
            matched[w] = true;
            found = true;
        }
        if (!found)
            return false;
    }

    // Each window adds its name line, then for every plot a zero-based PlotNumber line followed by
    // its curve text; a null plot keeps its number with empty text.
    std::ostringstream block;
    for (const ResultsWindow& w : windows) {
        WriteSetupString("WindowName", w.name, block);
        for (size_t j = 0; j < w.plots.size(); ++j) {
            WriteSetupInt("PlotNumber", static_cast<int>(j), block);
            CString text;
            if (w.plots[j])
                w.plots[j]->GetCurveDataText(text, -1, false, false, "\n", digits, format);
            block << text.c_str();
        }
    }
    // The block goes on in one write; a short write (a full disk, a size limit) is cut off again
    // so the file keeps its old bytes and the next append starts clean.
    const auto before = fs::file_size(path, ec);
    if (ec)
        return false;
    bool ok = false;
    {
        std::ofstream out(path, std::ios::binary | std::ios::app);
        if (!out)
            return false;
        const std::string bytes = block.str();
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        // Both the flushed write and the close must succeed for the block to count as written.
        ok = out.good();
        out.close();
        ok = ok && !out.fail();
    }
    if (!ok)
        fs::resize_file(path, before, ec);
    return ok;
}
