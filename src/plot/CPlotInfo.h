#pragma once
// Which of the eleven plot types a plot shows and how that type's chart looks: the chart style
// file chosen for it, its name and style folder, the series style of its curves and the extended
// options. Eleven templates, one per type; every other record is a changed copy of one.
#include <array>
#include <iosfwd>

#include "platform/CString.h"

class CPlotInfo {
public:
    static constexpr int kPlotTypes = 11;

    CPlotInfo() = default;
    CPlotInfo(const CString& name, int axesNumber, const CString& setupsName, int plotType);
    virtual ~CPlotInfo() = default;
    CPlotInfo(const CPlotInfo&) = default;
    CPlotInfo& operator=(const CPlotInfo&) = default;
    bool operator==(const CPlotInfo&) const = default;

    // 0 for a missing record.
    static int GetPlotType(const CPlotInfo* info) { return info ? info->m_nPlotType : 0; }
    int GetPlotType() const { return m_nPlotType; }
    void SetPlotType(int type) { m_nPlotType = type; }
    // The row of the seven-row curve-type list; a stored -1 means "not set", and it and any
    // index outside the list read the last row, 6.
    int GetSelectedSeries() const { return m_nSelectedSeries < 0 || m_nSelectedSeries > 6 ? 6 : m_nSelectedSeries; }
    // The chart series code of a row of the curve-type list ("Line ", "Bar, zero as origin", "Bar",
    // "Area", "Point", "Very Thin Bar", "Fast Line"); a row outside the list is the last.
    static int CurveTypeCode(int row);
    void SetSelectedSeries(int series) { m_nSelectedSeries = series; }
    const CString& GetSelectedFile() const { return m_strSelectedFile; }
    void SetSelectedFile(const CString& file) { m_strSelectedFile = file; }
    CString GetName() const { return m_strName; }
    CString GetFolder() const { return m_strSetupsName + "\\"; }
    // "Chart\" + folder + selected file + ".tee", relative to the setups folder.
    CString GetChartFileName() const;

    // Setup lines of the basic record and of the extended options; false when the stream is bad
    // afterwards or the record could not be read (fields read before a failure keep their new
    // values).
    bool Write(std::ostream& os) const;
    bool Read(std::istream& is);

    // The template of a type, null outside 0..10.
    static const CPlotInfo* Template(int type);
    // The eleven templates, in type order.
    static std::array<CPlotInfo, kPlotTypes> Templates();
    static const char* TypeName(int type);

    int m_nEmphasizeSelectedCurve = 0;
    int m_nSelectedCurveWidth = 3;
    int m_nStatisticsUse = 0;
    int m_nStatisticsType = 0;
    int m_nExtraCurveKind = 0;   // kept in memory only
    int m_nPlotType = 0;
    CString m_strSelectedFile;
    CString m_strName;
    CString m_strSetupsName;
    int m_nSelectedSeries = 0;
    int m_nAxesNumber = 1;
};

bool WritePlotInfoEx(const CPlotInfo& info, std::ostream& os);
bool ReadPlotInfoEx(CPlotInfo& info, std::istream& is);
// Builds the eleven templates (they are also built on first use).
void InitPlotTypeTable();
