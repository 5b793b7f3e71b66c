#pragma once
// The title of a plot window: its setup name (" *" when modified), the active plot's type name and
// the measurement routed to it. Pure: the view gathers the values.
#include "platform/CString.h"

struct PlotWindowTitleInput {
    CString setupName;
    bool setupModified = false;
    bool nameOnly = false;          // "Display only name of post-proc. setup as window title"
    CString plotTypeName;
    bool hasMeasurement = false;
    int channelMode = 4;            // 1 one channel, 2 two files, 3 multi-channel
    bool saved = false;
    unsigned sequenceNumber = 0;
    int routedChannel = 0;
    int channelCount = 0;
    CString name1, name2;           // short display paths of channels 0 and 1
};

class PlotWindowTitle {
public:
    static CString Build(const PlotWindowTitleInput& in);
};
