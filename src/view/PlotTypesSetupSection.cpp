/*
 * Writes and reads the count line and each record's extra lines for the advanced layout's
 * plot-type records. Read is all or nothing: it works on a copy, and on a bad count, a bad value
 * or trailing text it sets failbit, so the caller sees that the stream failed.
 */
#include "view/PlotTypesSetupSection.h"

#include <istream>
#include <ostream>
#include <string>

#include "core/SetupLines.h"

namespace {

const char kCountKey[] = "[PlotOpt_PlotTypesNo_Ex]";

// The rest of a line whose value a token reader took must be empty.
bool lineEnds(std::istream& is)
{
    std::string rest;
    // A lone "\r" is accepted so that files with CRLF line endings pass.
    return std::getline(is, rest) && (rest.empty() || rest == "\r");
}

}  // namespace

bool PlotTypesSetupSection::Write(std::ostream& os) const
{
    if (os.bad())
        return false;
    WriteSetupInt("PlotOpt_PlotTypesNo_Ex", static_cast<int>(layout_.records.size()), os);
    for (const CPlotInfo& info : layout_.records)
        if (!WritePlotInfoEx(info, os))
            return false;
    return !os.bad();
}

bool PlotTypesSetupSection::Read(std::istream& is)
{
    const std::streampos start = is.tellg();
    std::string first;
    if (!std::getline(is, first))
        return false;
    if (first.compare(0, sizeof kCountKey - 1, kCountKey) != 0) {
        // For a file without this section, rewind so the next reader sees the line, and succeed
        // with the records untouched.
        is.seekg(start);
        return true;
    }
    const auto fail = [&is] {
        is.setstate(std::ios::failbit);
        return false;
    };
    std::string value = first.substr(sizeof kCountKey - 1);
    size_t used = 0;
    int count = -1;
    try {
        // stoi throws when there are no digits or the value overflows; both count as failure.
        count = std::stoi(value, &used);
    } catch (...) {
        return fail();
    }
    if (value.find_first_not_of(" \t\r", used) != std::string::npos || count != static_cast<int>(layout_.records.size()))
        return fail();
    auto records = layout_.records;
    for (CPlotInfo& info : records) {
        if (!ReadPlotInfoEx(info, is) || !lineEnds(is))
            return fail();
        // The width is an entry of the list "1".."10", the type one of the four statistics.
        if (info.m_nSelectedCurveWidth < 0 || info.m_nSelectedCurveWidth > 9)
            info.m_nSelectedCurveWidth = CPlotInfo().m_nSelectedCurveWidth;
        if (info.m_nStatisticsType < 0 || info.m_nStatisticsType > 3)
            info.m_nStatisticsType = 0;
    }
    layout_.records = records;
    return true;
}
