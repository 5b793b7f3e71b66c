#pragma once
// Numbers for display: cut to a number of decimals by size, or formatted with a format chosen by
// size or by a number of decimals. Always with a decimal point, whatever the locale.
#include "platform/CString.h"

// x cut towards zero to 3 decimals when |x| > 1, to 4 when |x| > 0.001, else to 6.
double RoundForDisplay(double x);
// "%4.4g" below 0.01 and from 100000 on, "%4.4f" below 1, "%4.3f" below 100, "%4.2f" below 1000,
// "%4.1f" below 10000, "%5.0f" below 100000 (by |x|; the sign is kept); "%4.4g" for NaN.
CString FormatValueAuto(double x);
// "%4.0f", "%4.2f", "%4.3f", "%4.4f" for 0, 2, 3, 4 decimals; "%4.1f" for any other number.
CString FormatValueDecimals(double x, int decimals);
