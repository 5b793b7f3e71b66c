/*
 * Builds a plot window's title from values the view gathers: the setup name, with " *" when
 * modified, then, unless only the name is wanted, the plot type and a part naming the measurement.
 */
#include "view/PlotWindowTitle.h"

CString PlotWindowTitle::Build(const PlotWindowTitleInput& in)
{
    CString setup = in.setupName;
    if (in.setupModified)
        setup += " *";
    if (in.nameOnly)
        return setup;
    const CString plot = " - Plot: " + in.plotTypeName;
    // Without a measurement, mode 4 applies, so the title is only the setup and the plot, such as
    // "Room * - Plot: Phase".
    const int mode = in.hasMeasurement ? in.channelMode : 4;
    CString part;
    switch (mode) {
    case 1:
        part = in.saved ? in.name1 : CString::Formatted("%s%u", "Measurement", in.sequenceNumber);
        break;
    case 2:
    case 3:
        if (in.saved)
            part = mode == 2 ? CString::Formatted("%s - %s", in.name1.c_str(), in.name2.c_str())
                             : CString::Formatted("%s - (%d channels)", in.name1.c_str(), in.channelCount);
        else
            part = CString::Formatted("%s%u%s%d", "Measurement", in.sequenceNumber, " , channel", in.routedChannel + 1);
        break;
    case 4:
        return CString::Formatted("%s%s%s", setup.c_str(), plot.c_str(), "");
    // Any mode other than 1 to 4 gives "Untitled".
    default:
        return "Untitled";
    }
    return CString::Formatted("%s%s, %s", setup.c_str(), plot.c_str(), part.c_str());
}
