#pragma once
// What a plot window's titles take from its last computations rather than from a settings
// dialog: the labels the last airborne and impact ratings gave their level axes, and the start
// the time window's detection found for the plot title's delay.
#include "platform/CString.h"

struct PlotTextValues {
    // Until a rating has run, its plot type's level axis carries the rating's usual name.
    CString airborneLabel = "R'w [dB]";
    CString impactLabel = "L'nTw [dB]";
    int startOffsetSamples = 0;
};
