#pragma once
// The emphasis of the selected curve and the statistics of each of the eleven plot types
// ("PlotOpt_PlotTypesNo_Ex", then each record's "PlotInfoEx_" and "Statistics_" lines), kept
// with the plot-type records of the advanced layout. A file written before these lines has none:
// it leaves the records as they are. Nothing changes unless every record was read.
#include <iosfwd>

#include "plot/PlotSettings.h"
#include "view/PostProcSection.h"

class PlotTypesSetupSection : public PostProcSection {
public:
    explicit PlotTypesSetupSection(AdvancedLayoutSettings& layout) : layout_(layout) {}

    bool Write(std::ostream& os) const override;
    // False (the stream failed) for a count other than the number of records or a value that
    // is no number; widths and statistics types outside their lists take the defaults.
    bool Read(std::istream& is) override;

private:
    AdvancedLayoutSettings& layout_;
};
