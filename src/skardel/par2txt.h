#pragma once
// The library's result table as tab-separated text.
#include "mlib/M.h"

namespace skardel {

// pars: 2 rows, row 1 the labels (texts), row 2 the values; column 1 the source-receiver
// distance (a scalar), column 2 the band centre frequencies, further columns one or more rows
// of values each. fs is accepted and not used. irname: the text of the first line.
//
// The file: irname; the label of column 2 and "\t%i" per band frequency; per further column
// and per row of its values the label (in front of the first row only) and "\t%.2f" per value
// (a lone TAB for NaN or infinite values); last the label of column 1 and the distance. Every
// line ends with "\n". Numbers use the C locale.
//
// The file is written whole or not at all: the text goes to a temporary file beside it that
// then replaces `filename`. Returns 0 when the file was written, -1 when it could not be
// created or written (an existing file of that name is then left as it was).
mlib::M<double> par2txt(const mlib::M<mlib::M<double>>& pars, const mlib::M<double>& fs, const mlib::M<double>& irname,
                        const mlib::M<double>& filename);

}  // namespace skardel
