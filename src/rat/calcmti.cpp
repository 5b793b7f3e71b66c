/*
 * Converts each band's modulation transfer values into clipped apparent signal-to-noise ratios and
 * averages them into one index per row.
 */
#include "rat/calcmti.h"

#include <cmath>

#include "mlib/MatrixError.h"

using mlib::M;

M<double> calcmti(const M<double>& MTF)
{
    MLIB_FUNCTION("calcmti");
    if (MTF.iscomplex())
        mlib::error("calcmti: the modulation transfer matrix must be real");
    const double K10L = 10.0 / std::log(10.0);
    const int rows = MTF.rows(), cols = MTF.cols();
    M<double> MTI(rows, 1);
    for (int r = 1; r <= rows; ++r) {
        double sum = 0;
        for (int c = 1; c <= cols; ++c) {
            const double m = MTF(r, c);
            double snr;
            // For example, 0.5 gives 0 dB and 0.9 gives 10 log10(9), about 9.54 dB. A NaN passes
            // the clip unchanged and makes that row's index NaN.
            if (std::isnan(m))
                snr = m;
            else if (m >= 1)
                snr = 15;
            else if (m <= 0)
                snr = -15;
            else
                snr = -K10L * std::log(1 / m - 1);
            if (snr > 15)
                snr = 15;
            else if (snr < -15)
                snr = -15;
            sum += snr;
        }
        // A mean of -15 dB maps to 0, 0 dB to 0.5, and +15 dB to 1.
        MTI(r) = (sum / cols + 15) / 30;
    }
    return MTI;
}
