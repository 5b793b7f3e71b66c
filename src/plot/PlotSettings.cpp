/*
 * Builds the axis and plot titles of the plot settings records from their stored indices. Unit and
 * scale names come from the CAxisType tables, read through two helpers that return an empty name
 * for an index outside the table. Each GetAxisTitles fills both titles and returns false when a
 * stored index leaves a title undefined. The time prefix joins scaling, filtering and processing
 * words in that order.
 */
#include "plot/PlotSettings.h"

#include "core/CAxisType.h"

namespace {

const char* const kBlanks = "              ";   // keeps a rotated time title clear of the tick labels

CString TimeAxisName(int index)
{
    const auto& units = CAxisType::TimeAxisUnits();
    // The range check keeps a bad stored index from reading past the table, and callers can test
    // the empty result.
    return index >= 0 && index < static_cast<int>(units.size()) ? units[static_cast<size_t>(index)].m_strName
                                                                  : CString();
}

CString LevelAxisName(int index)
{
    const auto& scales = CAxisType::TimeScales();
    return index >= 0 && index < static_cast<int>(scales.size()) ? scales[static_cast<size_t>(index)].m_strName
                                                                   : CString();
}

}  // namespace

bool TimeDataSettings::GetAxisTitles(const CString& unitLabel, CString& x, CString& y) const
{
    x = TimeAxisName(xAxis);
    // The x title is set even for a bad index, where it stays empty. The result is false if either
    // axis index is out of range.
    y = IsYAxisValid() ? unitLabel + "[" + LevelAxisName(yAxis) + "]" : CString();
    return IsXAxisValid() && IsYAxisValid();
}

CString TimeDataSettings::GetProcessingPrefix(bool withScaling) const
{
    CString processing;
    // Kind 1, the step response, is itself the integral and always has processType 1, so it would
    // otherwise repeat "Integrated ".
    if (kind != 1)
        switch (processType) {
        case 1: processing = "Integrated "; break;
        case 2: processing = "Double integrated "; break;
        case 3: processing = "Derivative "; break;
        case 4: processing = "Double derivative "; break;
        default: break;
        }
    CString scaling;
    if (withScaling)
        scaling = yAxisShiftType == 1 ? "Normalized " : (yAxisShiftType == 2 ? "Scaled " : "");
    // For example, yAxisShiftType 1, filtering on and processType 3 give "Normalized Filtered
    // Derivative ".
    return scaling + (filtering ? "Filtered " : "") + processing;
}

CString TimeDataSettings::GetPlotTitle(const CString& plotInfoName) const
{
    // Kind 0 with nothing applied gives "Time Data". Kind 2 gives its own plot name behind the
    // same prefix.
    return GetProcessingPrefix(true) + (kind == 0 ? CString("Time Data") : plotInfoName);
}

bool FreqResponseSettings::GetAxisTitles(const TitleContext& c, CString& x, CString& y) const
{
    // The loudness types ignore yAxis and always succeed.
    if (type == 5 || type == 6) {
        x = "Critical band [Bark]";
        y = "Sone/Bark";
        return true;
    }
    x = "Frequency [Hz]";
    if (type == 7 || type == 10) {
        y = type == 7 ? c.airborneLabel : c.impactLabel;
        return true;
    }
    if (yAxis < 0 || yAxis > 2) {
        y = CString();
        return false;
    }
    y = LevelAxisName(yAxis);
    // A dBu or dBV label already names a level scale, so it stands alone. Distortion divided by an
    // unplotted fundamental is a ratio, so it gets the bracketed scale only.
    if (c.unitLabel.Find("dBu") >= 0 || c.unitLabel.Find("dBV") >= 0)
        y = c.unitLabel;
    else if (distortion && c.divWithFundamental && !c.plotFundamental)
        y = "[" + y + "]";
    else
        y = c.unitLabel + "[" + y + "]";
    return true;
}

bool PhaseSettings::GetAxisTitles(CString& x, CString& y) const
{
    x = "Frequency [Hz]";
    y = yAxis == 0 ? CString("Radians") : (yAxis == 1 ? CString("Degrees") : CString());
    return yAxis == 0 || yAxis == 1;
}

bool GroupDelaySettings::GetAxisTitles(CString& x, CString& y) const
{
    x = "Frequency [Hz]";
    y = "Time [ms]";
    return true;
}

bool WaterfallSettings::GetAxisTitles(CString& x, CString& y) const
{
    x = "Frequency [Hz]";
    y = layoutMode == 3 ? GetDepthAxisTitle() : CString("[dB]");
    return true;
}

CString WaterfallSettings::GetDepthAxisTitle() const
{
    // A stored index outside the table reads as milliseconds, the dialog's own default.
    const CString name = TimeAxisName(zAxis);
    return CString(kBlanks) + (name.IsEmpty() ? TimeAxisName(CAxisType::MILLISECONDS) : name);
}

bool ParameterPlotSettings::GetAxisTitles(const TitleContext& c, CString& x, CString& y) const
{
    x = "Measurement";
    switch (type) {
    // The last two characters of the unit label are cut before "-rms". A label shorter than two
    // characters gives "-rms" alone.
    case 0: y = (c.unitLabel.GetLength() >= 2 ? c.unitLabel.Left(c.unitLabel.GetLength() - 2) : CString()) + "-rms"; break;
    case 1: y = c.energyUnitLabel; break;
    case 2:
    case 3:
    case 4:
    case 5: y = "[dB]"; break;
    case 6: y = c.timeAxisTitle; break;
    case 7:
    case 8:
    case 9: y = "[%]"; break;
    case 10:
        y = "[dB]";
        x = "Fundamental Frequency [Hz]";
        break;
    case 11:
        y = "[dB]";
        x = "Measurements";
        break;
    case 12:
        y = "Negative/Positive";
        x = "Measurements";
        break;
    case 13:
        y = "Level";
        x = c.hasDistance ? "Distance" : "Measurements";
        break;
    default:
        y = CString();
        // An unknown type leaves x as "Measurement" and y empty.
        return false;
    }
    return true;
}
