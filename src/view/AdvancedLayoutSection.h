#pragma once
// The "PlotOpt_" section of a post-processing setup: the plot-type records (chart file, curve
// type and axes of each of the eleven types), the plot texts' choices, thinning and range of the
// plotted points and the chart-file options. A file may hold fewer records than there are types:
// every type keeps a record (rebuilt from its template) and each record read goes to its own type.
// Nothing changes unless the whole section was read.
#include <array>
#include <iosfwd>

#include "charts/CPlotInfo.h"
#include "charts/PlotHooks.h"
#include "plot/PlotSettings.h"
#include "view/PostProcSection.h"

class AdvancedLayoutSection : public PostProcSection {
public:
    using Records = std::array<CPlotInfo, CPlotInfo::kPlotTypes>;
    struct Values {
        Records* records = nullptr;
        AdvancedLayoutSettings* layout = nullptr;
        RefreshTextValues* texts = nullptr;
        bool* scopeMode = nullptr;
        int* selectedType = nullptr;   // written only; the file's value is not taken
    };
    explicit AdvancedLayoutSection(const Values& values) : v_(values) {}

    // The eleven templates, in type order.
    static Records Templates();
    // The chart series code of a curve-type index; the index -1 and anything outside the list
    // read the last row ("Fast Line").
    static int CurveTypeCode(int index);

    bool Write(std::ostream& os) const override;
    bool Read(std::istream& is) override;

private:
    Values v_;
};
