#pragma once
// Room-acoustic parameters per frequency band of one impulse response, or of a pair measured with
// a two-channel microphone arrangement: decay times, centre time, clarity, definition, strength,
// lateral energy, interaural cross-correlation, stage support and the speech transmission indices.
#include "mlib/M.h"
#include "rat/RoomAcProgress.h"
#include "rat/RoomAcStartDetection.h"

// [pars, errmsg, warnmsg] = racpar(r, fs, miketype, options, settings, limits, direnergyoptions,
//                                  mtfoptions)
//
//   r         L x 1 or L x 2 response(s), samples in rows; column 1 the omnidirectional (or left
//             ear) microphone, column 2 the figure-of-eight (or right ear). Read where it lies:
//             the cut at options(5) and the DC removal happen as the samples are filtered (only
//             the start detection takes a copy of one column at a time).
//   fs        sampling frequency in Hz
//   miketype  0 single omni, 1 dual omni, 2 omni and figure-of-eight, 3 closely spaced omni
//             pair, 4 binaural pair (2 to 4 need two columns)
//   options   [bandwidth (0 octave, 1 low-mid-high, 2 broadband, 3 third octave), decay option
//             (0 truncate and compensate, 1 truncate, 2 whole response), noise margin (dB),
//             first sample (0-based, NaN: detect), last sample (0-based, NaN: all),
//             predefined parameter set (0 none, 1 speech, 2 reverberation, 3 ISO 3382, 4 stage),
//             calibrated (0/1)]
//   settings  1 x 25 selection of the parameter columns (any nonzero element selects)
//   limits    1 x 13: levels (dB) of the user decay range, then eleven times in ms: clarity 1,
//             clarity 2, definition, late lateral start, lateral window start and end, early
//             IACC end, late IACC start, stage direct end, stage reflection start and end
//   direnergyoptions  [strength reference (0 none, 1 direct sound, 2 reference levels),
//             direct-sound window (ms), temperature (deg C), reference levels per octave band...]
//   mtfoptions 1 x 16: [noise mode (0 none, 1 levels given, 2 from the measurement), 7 speech
//             levels, 7 noise levels, report the reverberation-only MTI/MTF]
//   start     how the start of a response is found when options(4) is NaN
//   progress  told about the band loop and polled for cancel once per band; may be null
//
//   returns pars  4 x n table of matrices: row 1 labels, row 2 values (one per band), row 3
//                 [decimals, range], row 4 the trace [fs, first-1, last-1, first2-1, last2-1]
//                 in column 1, quality codes or modulation frequencies in the speech columns.
//                 The basic columns r[m], F[Hz], snr[dB] (and edr[dB] with decay option 0) come
//                 first, then the selected parameters.
//   errmsg   -1 aborted (pars holds the labels only), 0 success, 1 two responses needed,
//            2 a window runs past the end of the response, 3/4 no start found in column 1/2,
//            5 to 8 an invalid limit (general, user decay range, lateral window, stage windows)
//   warnmsg  the warning codes 1 to 7 in the order they arose, or 0 (after an abort or an
//            error it keeps its leading 0)
//
// Errors of the matrix runtime (a bad option value used as an index) raise MatrixError.
mlib::M<mlib::M<double>> racpar(const mlib::M<double>& r, const mlib::M<double>& fs, const mlib::M<double>& miketype,
                                const mlib::M<double>& options, const mlib::M<double>& settings,
                                const mlib::M<double>& limits, const mlib::M<double>& direnergyoptions,
                                const mlib::M<double>& mtfoptions, mlib::M<double>& errmsg, mlib::M<double>& warnmsg,
                                const RoomAcStartDetection& start = RoomAcStartDetection(),
                                RoomAcProgress* progress = nullptr);
