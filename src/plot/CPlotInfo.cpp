/*
 * Describes each plot type and saves and restores that description. One shared template per type
 * is built from the name table the first time one is needed; Template and Templates hand it out by
 * type index. Write emits bracketed "[key]\tvalue" lines, and Read consumes the same order,
 * skipping each key token without checking it. Read helpers throw on stream trouble; the readers
 * catch this, set failbit and return false, and fields read before the failure keep their new
 * values.
 */
#include "plot/CPlotInfo.h"

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "core/SetupLines.h"

namespace {

// The position of a name is its type index; template i gets type i, one axis, and the name as both
// its name and its setups name.
const char* const kTypeNames[CPlotInfo::kPlotTypes] = {
    "Time Data (Impulse Response)", "Integrated Time Data (Step Response)", "Energy-time Curve",
    "Schroeder Curve", "Frequency Response - Spectrum", "Phase Response - Function", "Group Delay",
    "Waterfall", "Imported Data", "Room Acoustics", "Parameter",
};

const std::vector<CPlotInfo>& templates()
{
    // Built once, on first use, by static local initialization; InitPlotTypeTable only forces that
    // first use.
    static const std::vector<CPlotInfo> table = [] {
        std::vector<CPlotInfo> t;
        for (int i = 0; i < CPlotInfo::kPlotTypes; ++i)
            t.emplace_back(kTypeNames[i], 1, kTypeNames[i], i);
        return t;
    }();
    return table;
}

void writeLine(std::ostream& os, const char* key, const CString& value)
{
    os << '[' << key << "]\t" << value.str() << '\n';
}

// The key is read and thrown away, and the field is assigned only after both reads pass the stream
// check.
void readInt(std::istream& is, int& field)
{
    std::string key;
    is >> key;
    CheckSetupStream(is);
    int v = 0;
    is >> v;
    CheckSetupStream(is);
    field = v;
}

void readText(std::istream& is, CString& field)
{
    std::string key;
    is >> key;
    CheckSetupStream(is);
    is >> std::ws;
    CString v = ReadSetupValue(is);
    // Only badbit counts as failure here; a failbit left by the value read is cleared so that
    // later fields can still be read.
    if (is.bad())
        throw InvalidConfigFileException();
    is.clear(is.rdstate() & ~std::ios::failbit);
    field = v;
}

}  // namespace

CPlotInfo::CPlotInfo(const CString& name, int axesNumber, const CString& setupsName, int plotType)
    : m_nPlotType(plotType), m_strName(name), m_strSetupsName(setupsName), m_nAxesNumber(axesNumber)
{
}

CString CPlotInfo::GetChartFileName() const { return "Chart\\" + GetFolder() + m_strSelectedFile + ".tee"; }

const CPlotInfo* CPlotInfo::Template(int type)
{
    return type >= 0 && type < kPlotTypes ? &templates()[static_cast<size_t>(type)] : nullptr;
}

std::array<CPlotInfo, CPlotInfo::kPlotTypes> CPlotInfo::Templates()
{
    std::array<CPlotInfo, kPlotTypes> r;
    for (int t = 0; t < kPlotTypes; ++t)
        r[static_cast<size_t>(t)] = templates()[static_cast<size_t>(t)];
    return r;
}

int CPlotInfo::CurveTypeCode(int row)
{
    static const int kCodes[] = {0, 100, 1, 3, 4, 14, 6};
    // Rows outside 0..6 get row 6's code.
    return kCodes[row >= 0 && row <= 6 ? row : 6];
}

const char* CPlotInfo::TypeName(int type) { return type >= 0 && type < kPlotTypes ? kTypeNames[type] : ""; }

void InitPlotTypeTable() { (void)templates(); }

bool CPlotInfo::Write(std::ostream& os) const
{
    os << "[PlotInfo_Type]\t" << m_nPlotType << '\n';
    writeLine(os, "PlotInfo_SelectedFile", m_strSelectedFile);
    writeLine(os, "PlotInfo_Name", m_strName);
    writeLine(os, "PlotInfo_SetupsName", m_strSetupsName);
    os << "[PlotInfo_AxesNo]\t" << m_nAxesNumber << '\n';
    os << "[PlotInfo_SelectedSeries]\t" << m_nSelectedSeries << '\n';
    return !os.bad();
}

bool CPlotInfo::Read(std::istream& is)
{
    try {
        // The type goes into a local first, so an out-of-range type leaves m_nPlotType unchanged.
        int type = m_nPlotType;
        readInt(is, type);
        // The type picks one of eleven templates everywhere: a type outside them is no record.
        if (type < 0 || type >= kPlotTypes)
            throw InvalidConfigFileException();
        m_nPlotType = type;
        readText(is, m_strSelectedFile);
        readText(is, m_strName);
        readText(is, m_strSetupsName);
        readInt(is, m_nAxesNumber);
        readInt(is, m_nSelectedSeries);
    } catch (...) {
        is.setstate(std::ios::failbit);
        return false;
    }
    return !is.bad();
}

bool WritePlotInfoEx(const CPlotInfo& info, std::ostream& os)
{
    // The count of 4 tells the reader how many of the following values carry keys.
    WriteSetupInt("PlotInfoEx_PropertyCount", 4, os);
    WriteSetupInt("PlotInfoEx_EmphasizeSelectedCurve", info.m_nEmphasizeSelectedCurve, os);
    WriteSetupInt("PlotInfoEx_SelectedCurveWidth", info.m_nSelectedCurveWidth, os);
    WriteSetupInt("Statistics_Use", info.m_nStatisticsUse, os);
    WriteSetupInt("Statistics_Type", info.m_nStatisticsType, os);
    return !os.bad();
}

bool ReadPlotInfoEx(CPlotInfo& info, std::istream& is)
{
    try {
        std::string key;
        is >> key;
        CheckSetupStream(is);
        int count = 0;
        is >> count;
        CheckSetupStream(is);
        // The order must match WritePlotInfoEx. With a count of 2, the first two values are read
        // after keys and the last two without keys; a count above 4 only consumes four keys.
        int* fields[] = {&info.m_nEmphasizeSelectedCurve, &info.m_nSelectedCurveWidth, &info.m_nStatisticsUse,
                         &info.m_nStatisticsType};
        for (int* field : fields) {
            // A record with fewer properties than we know holds the later values without keys.
            if (count > 0) {
                is >> key;
                CheckSetupStream(is);
                --count;
            }
            int v = 0;
            is >> v;
            CheckSetupStream(is);
            *field = v;
        }
    } catch (...) {
        is.setstate(std::ios::failbit);
        return false;
    }
    return !is.bad();
}
