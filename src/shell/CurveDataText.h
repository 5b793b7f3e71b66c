#pragma once
// The data of a plot's curves as columns of text: a header ("x-axis" and each curve's title,
// cut to 30 characters) when the options ask for one, then one row per distinct x value of all curves, with each curve's y at
// that x (an empty field where a curve has no point there). Hidden curves and the plot's helper
// series are left out; statistics curves are data and stay.
#include "core/CDataExportOptions.h"
#include "platform/CString.h"

class CPlot;

class CurveDataText {
public:
    // The text of the plot's curves; empty when it has none.
    // Numbers are written as the export options format them.
    static CString Build(const CPlot& plot, const CDataExportOptions& options);
    // Writes the text whole or not at all; false when there was nothing to write or the file
    // could not be written.
    static bool Write(const CPlot& plot, const CString& path, const CDataExportOptions& options);
};
