/*
 * Checks a rating window's plot setup and reads its Mean curve, telling the user in a message box
 * whenever a check fails. The checks look only at fields of RatingWindow. They must run before
 * ReadMeanBands, which dereferences the chart pointer that CheckMeanCurve requires to be set.
 */
#include "building/ui/RatingWindowChecks.h"

#include "building/ui/InsulationTexts.h"
#include "building/ui/ThirdOctaveSeries.h"
#include "platform/PromptService.h"

namespace {

// Shows the message with the window name put in for %s, and returns false so a check can return
// its result directly.
bool refuse(const char* format, const CString& window)
{
    AfxMessageBox(CString::Formatted(format, window.c_str()), MB_ICONEXCLAMATION);
    return false;
}

// Copies a matrix, indexed from 1, into a vector in element order.
std::vector<double> values(const mlib::M<double>& m)
{
    std::vector<double> out;
    for (int i = 1; i <= m.numel(); ++i)
        out.push_back(m(i));
    return out;
}

}  // namespace

bool CheckMeanCurve(const RatingWindow& w)
{
    if (w.meanIndex >= 0 && w.chart)
        return true;
    AfxMessageBox(CString::Formatted("Error in window %s.\nThe curve named '%s' could not be found. In "
                                     "Plot->Overlay Settings..., make sure that statistics is turned on",
                                     w.name.c_str(), "Mean"),
                  MB_ICONEXCLAMATION);
    return false;
}

bool CheckReverberationWindow(const RatingWindow& w)
{
    // Example: a room-acoustics plot (9) showing parameter 1 or 2 with bandwidth 3 passes. Each
    // failure names only the first setting found wrong.
    if (w.plotType != 9)
        return refuse("Error in window %s. The active plot type must be set to 'Room Ac. Parameters'", w.name);
    if (w.roomParameter != 1 && w.roomParameter != 2)
        return refuse("Error in window %s. The parameter to be plotted must be 'Reverberation Time(T30)'", w.name);
    if (w.roomBandwidth != 3)
        return refuse("Error in window %s. The bandwidth must be set to 1/3-octave", w.name);
    return true;
}

bool CheckLevelWindow(const RatingWindow& w, bool strengthToo)
{
    // With strengthToo a level may come from a response plot (4) or a room-acoustics plot (9);
    // without it, only from a response plot. Either way the response type must be 4.
    if (strengthToo && w.plotType != 4 && w.plotType != 9)
        return refuse("Error in window %s. The active plot type must be set to 'Frequency Response/Spectrum' or "
                      "'Room Acoustics'.\nIf 'Room Acoustics' is selected, the plot type must be set to "
                      "'Strength'.",
                      w.name);
    if (!strengthToo && w.plotType != 4)
        return refuse("Error in window %s. The active plot type must be set to 'Frequency Response/Spectrum'", w.name);
    if (w.responseType != 4)
        return refuse("Error in window %s. The type must be set to '1/3-Oct. Integrated'", w.name);
    return true;
}

bool ReadMeanBands(const RatingWindow& w, double defaultValue, mlib::M<double>& target)
{
    mlib::M<double> bands;
    if (!ReadThirdOctaveSeries(w.meanIndex, *w.chart, bands, w.name, defaultValue))
        return false;
    target = bands;
    return true;
}

void ShowBackgroundNoiseReport(const mlib::M<double>& corrected, const mlib::M<double>& ignored)
{
    const CString report = BackgroundNoiseReport(values(corrected), values(ignored));
    if (!report.IsEmpty())
        AfxMessageBox(report, MB_OK);
}
