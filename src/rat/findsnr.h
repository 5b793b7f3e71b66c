#pragma once
// Signal-to-noise ratio of band-filtered impulse responses.
#include "mlib/M.h"

// snr = findsnr(r, nwin): r an L x C matrix of energies (squared samples), one column per channel;
// nwin the fraction of the response, counted from its end, taken as noise (0 .. 1). Per column
// (mean - noise) / noise as a linear power ratio, with mean the mean of the whole column and noise
// the mean of its last round(nwin L) rows; a 1 x C row. A silent noise window gives an infinity
// (NaN for a silent column), an empty one NaN.
mlib::M<double> findsnr(const mlib::M<double>& r, const mlib::M<double>& nwin);

// The same for one column col[0 .. len-1] whose total (summed from first to last row, as findsnr
// sums) the caller already has, e.g. from the pass that filled the column; bit for bit findsnr's.
double findsnrWithTotal(const double* col, int len, double total, double nwin);
