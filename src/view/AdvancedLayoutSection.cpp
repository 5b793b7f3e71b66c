/*
 * Reads and writes the plot-layout section of a setup file as lines of the form "[key]<TAB>value".
 * Write emits the record count, then each plot-type record through its own writer, then a fixed
 * run of flag and number keys. Read takes the same keys back in the same order, since each helper
 * consumes exactly the next line. Read builds everything in local copies and assigns them to the
 * window's settings only after the last key is read, so a failure at any line leaves the settings
 * as they were and sets the stream's failbit.
 */
#include "view/AdvancedLayoutSection.h"

#include <istream>
#include <ostream>
#include <string>

#include "platform/AfxNumbers.h"
#include "view/PostProcTable.h"

namespace {

// Reads the next line and takes the value under key. The value must parse as a number with no
// fraction, so "3" gives 3, while "2.5" or a missing line gives false and leaves out untouched.
bool readInt(std::istream& is, const char* key, int& out)
{
    std::string line, value;
    double v = 0;
    if (!PostProcTable::ReadLine(is, line) || !PostProcTable::ValueOf(line, key, value) ||
        !AfxParseDouble(value.c_str(), v) || v != static_cast<double>(static_cast<int>(v)))
        return false;
    out = static_cast<int>(v);
    return true;
}

// Only the value 1 becomes true and 2 reads as false, unlike the name, title and type flags, which
// Read takes as integers and treats as true when non-zero.
bool readBool(std::istream& is, const char* key, bool& out)
{
    int n = 0;
    if (!readInt(is, key, n))
        return false;
    out = n == 1;
    return true;
}

// One line per value: key "PlotOpt_LimitEnd" with 500 gives "[PlotOpt_LimitEnd]\t500" and a
// newline, and flags go out as 0 or 1.
void writeInt(std::ostream& os, const char* key, long long n) { os << '[' << key << "]\t" << n << '\n'; }

}  // namespace

bool AdvancedLayoutSection::Write(std::ostream& os) const
{
    if (os.bad())
        return false;
    const AdvancedLayoutSettings& l = v_.layout;
    // The count comes first because Read uses it to know how many records come before the flag
    // keys.
    writeInt(os, "PlotOpt_PlotTypesNo", static_cast<long long>(l.records.size()));
    for (const CPlotInfo& info : l.records)
        info.Write(os);
    const auto& t = v_.textRefresh;
    writeInt(os, "PlotOpt_AddComment", t.comment ? 1 : 0);
    writeInt(os, "PlotOpt_AddMeasurementDate", t.measurementDate ? 1 : 0);
    writeInt(os, "PlotOpt_AddPlotDate", t.lastPlotDate ? 1 : 0);
    writeInt(os, "PlotOpt_AddName", t.measurementName ? 1 : 0);
    writeInt(os, "PlotOpt_AddTitle", t.measurementTitle ? 1 : 0);
    writeInt(os, "PlotOpt_AddType", t.plotTypeTitle ? 1 : 0);
    writeInt(os, "PlotOpt_PlotSeparation", l.plotEachStep);
    writeInt(os, "PlotOpt_IncPlotSpeedLimit", l.plotEachThreshold);
    writeInt(os, "PlotOpt_AlwaysScopeMode", v_.freqDomain.scope.transferFunctionsInScope ? 1 : 0);
    writeInt(os, "PlotOpt_PlotLimitRange", l.plotRange ? 1 : 0);
    writeInt(os, "PlotOpt_LimitStart", l.rangeStart);
    writeInt(os, "PlotOpt_LimitEnd", l.rangeEnd);
    writeInt(os, "PlotOpt_AskUserSavePlot", l.askUserSavePlot ? 1 : 0);
    // Always written as 1, so the key keeps its place in the sequence; Read reads it into a value
    // it then drops.
    writeInt(os, "PlotOpt_SaveOnExport_NOTUSED", 1);
    writeInt(os, "PlotOpt_SaveTeeOnSavePlotSetup", l.saveChartFile ? 1 : 0);
    writeInt(os, "PlotOpt_SelectedPlotType", l.currentType);
    // Only a bad stream counts as failure here; a set failbit alone does not.
    return !os.bad();
}

bool AdvancedLayoutSection::Read(std::istream& is)
{
    int count = 0;
    // Zero records is accepted; a count above the number of plot types is rejected before any
    // record is read.
    if (!readInt(is, "PlotOpt_PlotTypesNo", count) || count < 0 || count > CPlotInfo::kPlotTypes) {
        is.setstate(std::ios::failbit);
        return false;
    }
    // Every type keeps a record; a record read replaces the one of its own type.
    std::array<CPlotInfo, CPlotInfo::kPlotTypes> records = CPlotInfo::Templates();
    for (int k = 0; k < count; ++k) {
        CPlotInfo info;
        std::string rest;
        // The record's reader stops after its last value; its line ends here.
        if (!info.Read(is) || !std::getline(is, rest) || (!rest.empty() && rest != "\r")) {
            is.setstate(std::ios::failbit);
            return false;
        }
        // A later record of the same type replaces an earlier one.
        records[static_cast<size_t>(info.GetPlotType())] = info;
    }
    auto t = v_.textRefresh;
    AdvancedLayoutSettings l = v_.layout;
    bool scope = v_.freqDomain.scope.transferFunctionsInScope;
    // Name, title and type are read as integers and become true when non-zero. The selected type
    // is read only to keep the line order and is then dropped.
    int name = 0, title = 0, type = 0, ignored = 0;
    bool unused = false;
    const bool ok = readBool(is, "PlotOpt_AddComment", t.comment) &&
                    readBool(is, "PlotOpt_AddMeasurementDate", t.measurementDate) &&
                    readBool(is, "PlotOpt_AddPlotDate", t.lastPlotDate) && readInt(is, "PlotOpt_AddName", name) &&
                    readInt(is, "PlotOpt_AddTitle", title) && readInt(is, "PlotOpt_AddType", type) &&
                    readInt(is, "PlotOpt_PlotSeparation", l.plotEachStep) &&
                    readInt(is, "PlotOpt_IncPlotSpeedLimit", l.plotEachThreshold) &&
                    readBool(is, "PlotOpt_AlwaysScopeMode", scope) &&
                    readBool(is, "PlotOpt_PlotLimitRange", l.plotRange) &&
                    readInt(is, "PlotOpt_LimitStart", l.rangeStart) && readInt(is, "PlotOpt_LimitEnd", l.rangeEnd) &&
                    readBool(is, "PlotOpt_AskUserSavePlot", l.askUserSavePlot) &&
                    readBool(is, "PlotOpt_SaveOnExport_NOTUSED", unused) &&
                    readBool(is, "PlotOpt_SaveTeeOnSavePlotSetup", l.saveChartFile) &&
                    readInt(is, "PlotOpt_SelectedPlotType", ignored);
    if (!ok) {
        is.setstate(std::ios::failbit);
        return false;
    }
    t.measurementName = name != 0;
    t.measurementTitle = title != 0;
    t.plotTypeTitle = type != 0;
    // The emphasis and statistics of each type are not in these lines (their own come later in
    // the file, and a file written before them has none): the records keep the window's. The
    // current type is the window's too.
    for (size_t k = 0; k < records.size(); ++k) {
        const CPlotInfo& kept = v_.layout.records[k];
        records[k].m_nEmphasizeSelectedCurve = kept.m_nEmphasizeSelectedCurve;
        records[k].m_nSelectedCurveWidth = kept.m_nSelectedCurveWidth;
        records[k].m_nStatisticsUse = kept.m_nStatisticsUse;
        records[k].m_nStatisticsType = kept.m_nStatisticsType;
        records[k].m_nExtraCurveKind = kept.m_nExtraCurveKind;
    }
    l.records = records;
    v_.textRefresh = t;
    v_.layout = l;
    v_.freqDomain.scope.transferFunctionsInScope = scope;
    return true;
}
