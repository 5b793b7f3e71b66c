#pragma once
// The "PlotOpt_" section of a post-processing setup: the plot-type records (chart file, curve
// type and axes of each of the eleven types), the plot texts' choices, thinning and range of the
// plotted points and the chart-file options. A file may hold fewer records than there are types:
// every type keeps a record (rebuilt from its template) and each record read goes to its own type.
// Nothing changes unless the whole section was read.
#include <iosfwd>

#include "plot/PlotSettings.h"
#include "view/PostProcSection.h"

class AdvancedLayoutSection : public PostProcSection {
public:
    // The section over a window's settings: the layout record with its plot-type records, the
    // plot texts and the scope mode of the frequency-domain settings.
    explicit AdvancedLayoutSection(PlotViewSettings& view) : v_(view) {}

    bool Write(std::ostream& os) const override;
    bool Read(std::istream& is) override;

private:
    PlotViewSettings& v_;
};
