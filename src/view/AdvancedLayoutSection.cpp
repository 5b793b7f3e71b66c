#include "view/AdvancedLayoutSection.h"

#include <istream>
#include <ostream>
#include <string>

#include "platform/AfxNumbers.h"
#include "view/PostProcTable.h"

namespace {

const int kCurveTypeCodes[] = {0, 100, 1, 3, 4, 14, 6};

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

bool readBool(std::istream& is, const char* key, bool& out)
{
    int n = 0;
    if (!readInt(is, key, n))
        return false;
    out = n == 1;
    return true;
}

void writeInt(std::ostream& os, const char* key, long long n) { os << '[' << key << "]\t" << n << '\n'; }

}  // namespace

AdvancedLayoutSection::Records AdvancedLayoutSection::Templates()
{
    Records r;
    for (int t = 0; t < CPlotInfo::kPlotTypes; ++t)
        r[static_cast<size_t>(t)] = *CPlotInfo::Template(t);
    return r;
}

int AdvancedLayoutSection::CurveTypeCode(int index)
{
    if (index < 0 || index > 6)
        index = 6;
    return kCurveTypeCodes[index];
}

bool AdvancedLayoutSection::Write(std::ostream& os) const
{
    if (os.bad())
        return false;
    const Records& records = *v_.records;
    writeInt(os, "PlotOpt_PlotTypesNo", static_cast<long long>(records.size()));
    for (const CPlotInfo& info : records)
        info.Write(os);
    const RefreshTextValues& t = *v_.texts;
    const AdvancedLayoutSettings& l = *v_.layout;
    writeInt(os, "PlotOpt_AddComment", t.comment ? 1 : 0);
    writeInt(os, "PlotOpt_AddMeasurementDate", t.measurementDate ? 1 : 0);
    writeInt(os, "PlotOpt_AddPlotDate", t.lastPlotDate ? 1 : 0);
    writeInt(os, "PlotOpt_AddName", t.measurementName ? 1 : 0);
    writeInt(os, "PlotOpt_AddTitle", t.measurementTitle ? 1 : 0);
    writeInt(os, "PlotOpt_AddType", t.plotTypeTitle ? 1 : 0);
    writeInt(os, "PlotOpt_PlotSeparation", l.plotEachStep);
    writeInt(os, "PlotOpt_IncPlotSpeedLimit", l.plotEachThreshold);
    writeInt(os, "PlotOpt_AlwaysScopeMode", v_.scopeMode && *v_.scopeMode ? 1 : 0);
    writeInt(os, "PlotOpt_PlotLimitRange", l.plotRange ? 1 : 0);
    writeInt(os, "PlotOpt_LimitStart", l.rangeStart);
    writeInt(os, "PlotOpt_LimitEnd", l.rangeEnd);
    writeInt(os, "PlotOpt_AskUserSavePlot", l.askUserSavePlot ? 1 : 0);
    writeInt(os, "PlotOpt_SaveOnExport_NOTUSED", 1);
    writeInt(os, "PlotOpt_SaveTeeOnSavePlotSetup", l.saveChartFile ? 1 : 0);
    writeInt(os, "PlotOpt_SelectedPlotType", v_.selectedType ? *v_.selectedType : 0);
    return !os.bad();
}

bool AdvancedLayoutSection::Read(std::istream& is)
{
    int count = 0;
    if (!readInt(is, "PlotOpt_PlotTypesNo", count) || count < 0 || count > CPlotInfo::kPlotTypes) {
        is.setstate(std::ios::failbit);
        return false;
    }
    // Every type keeps a record; a record read replaces the one of its own type.
    Records records = Templates();
    for (int k = 0; k < count; ++k) {
        CPlotInfo info;
        std::string rest;
        // The record's reader stops after its last value; its line ends here.
        if (!info.Read(is) || !std::getline(is, rest) || (!rest.empty() && rest != "\r")) {
            is.setstate(std::ios::failbit);
            return false;
        }
        const int type = info.GetPlotType();
        info.m_nExtraCurveKind = records[static_cast<size_t>(type)].m_nExtraCurveKind;
        records[static_cast<size_t>(type)] = info;
    }
    RefreshTextValues t = *v_.texts;
    AdvancedLayoutSettings l = *v_.layout;
    bool scope = v_.scopeMode ? *v_.scopeMode : false;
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
    *v_.records = records;
    *v_.texts = t;
    *v_.layout = l;
    if (v_.scopeMode)
        *v_.scopeMode = scope;
    return true;
}
