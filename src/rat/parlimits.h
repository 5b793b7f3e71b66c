#pragma once
// Checks the time and level limits of the room-acoustic computation and turns the times into
// sample counts.
#include "mlib/M.h"
#include "rat/mainjit_type.h"

// [rtlimits, tlims, errmsg] = parlimits(limits, rtlimits, fsunit, ir_length, sflags)
//
//   limits     1 x 13: upper and lower level (dB) of the user-defined decay time, then eleven
//              times in ms (clarity 1 and 2, definition, late lateral start, early lateral
//              window start and end, early and late IACC, stage direct end, reflection start
//              and end)
//   rtlimits   2 x 3 level ranges of the three decay-time fits; column 3 is replaced by
//              limits(1:2)
//   fsunit     samples per millisecond
//   ir_length  length of the response in samples
//   sflags     flag record (incflags); laterale and stage are read
//
//   returns the updated rtlimits; tlims (record "tlims") gets etmi, etmi2, etsi, ltlgi, stlfi,
//   etlfi, etiacci, ltiacci, dtsti, etsti, ltsti in samples; errmsg -1 when all is valid, 6 an
//   invalid decay range, 5 a time below one sample (the lateral start may be 0) or beyond the
//   response, 7 a lateral window that does not open (lateral fractions selected), 8 a stage
//   reflection window that does not open (stage selected). After an error the outputs stay as
//   far as they were set.
mlib::M<double> parlimits(const mlib::M<double>& limits, const mlib::M<double>& rtlimits,
                          const mlib::M<double>& fsunit, const mlib::M<double>& ir_length,
                          const mainjit_type& sflags, mainjit_type& tlims, mlib::M<double>& errmsg);
