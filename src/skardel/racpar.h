#pragma once
// Room-acoustic parameters of one impulse response (or a pair) per octave band, written as a
// text table: the library's own computation, smaller than the program's.
#include "mlib/M.h"

namespace skardel {

// r: n x 2, the responses by columns (row 1 is time 0). Column 1 serves every parameter;
// column 2 is analysed only for option 2, as the figure-of-eight response of the lateral
// parameters. fs: sampling rate in Hz. option: 2 adds LF and LG, 3 and 4 an "IACC" row of
// NaN (and a second, NaN row of the dynamic range), 5 the stage support ST1; any other value
// the normal set. deccomp: the truncation mode of the decay curves (0 none, 1 truncation,
// other values truncation with the tail's energy added). temp: air temperature in degrees
// Celsius (speed of sound 343.4 + 0.6 (temp - 20) m/s). rtlimits: empty, or the upper and the
// lower level in dB of a user-defined decay-time range ("Tu(s)"). irname: the first line of
// the file; outfile: its path, "rap.txt" when empty.
//
// Bands: 62.5 Hz to 16 kHz, without those at or above fs / (2 sqrt 2). The speech transmission
// index is added when the bands reach from 125 Hz to 8 kHz.
//
// Returns 0 when the file was written and -1 when it could not be written. Raises MatrixError
// when no start of the response is found ("Could not detect start of impulse response."),
// when the response ends before the time windows do (80 ms after the start, 100 ms with
// option 5), or when no band is left; nothing is written then.
mlib::M<double> racpar(const mlib::M<double>& r, const mlib::M<double>& fs, const mlib::M<double>& option,
                       const mlib::M<double>& deccomp, const mlib::M<double>& temp, const mlib::M<double>& rtlimits,
                       const mlib::M<double>& irname, const mlib::M<double>& outfile);

// The same for the responses given as columns of n x 1, taken over without a copy: col2 is read
// only for option 2 and may be empty otherwise. columns: the columns of the matrix they stand
// for (below 0: 2 when col2 is given, else 1). The shared library's export calls this form, as
// copying its caller's arrays once is enough.
mlib::M<double> racparColumns(mlib::M<double>&& col1, mlib::M<double>&& col2, const mlib::M<double>& fs,
                              const mlib::M<double>& option, const mlib::M<double>& deccomp,
                              const mlib::M<double>& temp, const mlib::M<double>& rtlimits,
                              const mlib::M<double>& irname, const mlib::M<double>& outfile, int columns = -1);

// The bands run on a few threads of their own, every one joined before racpar returns, and give
// the one-thread table byte for byte. At most this many threads from now on (never more than the
// cores or the bands); 0, the default, as many as the memory of the bands in flight allows (the
// extra bands hold at most 256 MB or twice the response), 1 the calling thread alone.
void racparSetMaxThreads(int threads);

}  // namespace skardel
