#pragma once
// What one run of the room-acoustics calculation hands back to the plot window: the result
// table ("pars": row 1 the column headers, row 2 the values, row 3 the display decimals), the
// impulse responses' names ("irname"), their sampling frequency and the name of the text file
// the results may be written to.
#include "mlib/M.h"
#include "platform/CString.h"

struct RoomAcResults {
    mlib::M<mlib::M<double>> pars;
    mlib::M<double> irname;
    double fs = 0.0;
    CString fileName;
};
