#pragma once
// The room-acoustic result table as a tab-separated text file.
#include "mlib/M.h"

// par2txt(pars, irname, filename): writes the result table of racpar as text, lines ending in
// "\n": the response name; "F[Hz]" and the band frequencies ("\t%i"); per parameter column its
// label and, per row of its values, every value as "\t%.Nf" with the column's N decimals (a lone
// TAB for NaN or an infinity), the label on the first row only; a column labelled exactly "MTF"
// has its label on a line of its own and every row led by its modulation frequency ("%.2fHz");
// last "r[m]" and the distance ("\t%.2f").
//
// filename may begin with "$(Setups)". The file is written whole or not at all: the text goes
// to a temporary file beside it, which replaces it only when complete. A file that cannot be
// written raises MatrixError and leaves an existing file as it was. Returns the empty matrix.
mlib::M<double> par2txt(const mlib::M<mlib::M<double>>& pars, const mlib::M<double>& irname,
                        const mlib::M<double>& filename);
