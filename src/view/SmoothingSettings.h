#pragma once
// The smoothing of one plot type (frequency response, phase, group delay, waterfall): the lines
// of its smoothing section, and the three options the window's own lines carry.
#include "platform/CString.h"
#include "view/PostProcSection.h"
#include "view/PostProcTable.h"

struct SmoothingSettings {
    int bandwidthType = 0;                 // "Smoothing_BandwidthType"
    CString pointsPerBandwidth = "4";      // "Smoothing_PointsPerBandwidth"
    CString startOctaveHz = "0";           // "Smoothing_StartWithOctave"
    CString fraction = "1";                // "Smoothing_FractionBandwidth"
    CString constantHz = "100";            // "Smoothing_ConstantBandwidth"
    int interpolate = 1;
    int stopAtLowFreq = 0;
    int rms = 0;                           // power smoothing

    // The section table bound to this record.
    PostProcTable SectionTable();
};
