#pragma once
// Files of the matrix runtime: numbered file ids (fopen/fclose), line, binary, scanned and
// formatted reading and writing, and load/save of one matrix as a numeric text file.
//
// File ids: 0, 1 and 2 are stdin, stdout and stderr; fopen gives 3, 4, ... (the lowest free
// id). An id that is not open is an error (MatrixError), never a crash. The table of open
// files is shared by all threads.
//
// Name clashes with the C library: these functions take a file id (M<double>) where the C
// functions take a FILE*, so neither can be picked for the other. fopen has a
// (const char*, const char*) form on purpose: under `using namespace mlib` an unqualified
// fopen("a", "r") is then ambiguous instead of silently opening a C FILE*; write mlib::fopen.
#include <string>
#include <string_view>
#include <utility>

#include "mlib/M.h"
#include "mlib/Text.h"

namespace mlib {

// Opens a file; modes "r", "w", "a", each with an optional "+" and "b" or "t" (the same on
// Linux). Returns the new id, or -1 when the file cannot be opened (or is a folder). A mode
// that is none of these is an error.
M<double> fopen(const M<double>& name, const M<double>& mode);
M<double> fopen(const M<double>& name, std::string_view mode);
M<double> fopen(const char* name, const char* mode);
M<double> fopen(std::string_view name, std::string_view mode);
M<double> fopen(const M<double>& name);   // "r"

// Closes an id opened by fopen: 0 on success; an id that is not open (including 0 to 2) is
// an error, as is a failed final write of a written file. fclose("all") closes every file
// opened with fopen.
M<double> fclose(const M<double>& fid);
M<double> fclose(std::string_view all);

// The next line without its line end (LF or CRLF) as a text; -1 (a number) at the end of the
// file. A last line without a line end is returned whole.
M<double> fgetl(const M<double>& fid);

// Reads up to n values (Inf: to the end) of a little-endian binary type into a column of
// doubles; fewer at the end of the file, 0 x 0 when none. Types: "uchar"/"uint8",
// "schar"/"int8", "char", "int16"/"short", "uint16"/"ushort", "int32"/"int"/"long",
// "uint32"/"uint"/"ulong", "int64", "uint64", "float32"/"single"/"float",
// "float64"/"double"; "X=>Y" and "*X" read X. `count` receives the number of values read.
M<double> fread(const M<double>& fid, const M<double>& n = Inf, std::string_view precision = "uchar");
M<double> fread(const M<double>& fid, const M<double>& n, const M<double>& precision);
M<double> fread(const M<double>& fid, const M<double>& n, std::string_view precision, M<double>& count);

// Reads values as the format describes (conversions %d %i %u %f %e %g %s %c, an optional
// '*' to skip, an optional width; blanks match any white space; other characters match
// themselves), using the format again until n conversions are done (Inf: as many as the
// file gives), the file ends or the input does not match (the mismatching characters stay
// unread). Numbers accept Inf and NaN. A format of only %s/%c gives a text row (1 x 0 when
// nothing was read); otherwise a column of numbers (0 x 1 when nothing was read) in which
// texts give their character codes.
M<double> fscanf(const M<double>& fid, const M<double>& format, const M<double>& n = Inf);
M<double> fscanf(const M<double>& fid, std::string_view format, const M<double>& n = Inf);

// Writes the formatted arguments as sprintf does to a file id (1: stdout, 2: stderr);
// returns the number of bytes written. A write that fails is an error.
template <class... A>
M<double> fprintf(const M<double>& fid, std::string_view format, A&&... args);
template <class... A>
M<double> fprintf(const M<double>& fid, const M<double>& format, A&&... args);

// The matrix in a numeric text file: one row per line, values separated by blanks, tabs or
// commas; lines starting with % or # and text after % or # are comments; empty lines are
// skipped; LF or CRLF line ends. Values are decimal numbers, Inf, NaN (signs allowed) and
// complex values written as "re+imi". A missing file, a word that is no number or rows of
// different lengths are errors. An empty file gives the empty matrix.
M<double> load(const M<double>& file);
M<double> load(std::string_view file);

// Writes x as a numeric text file that load reads back bit for bit: one line per row, each
// value in the shortest form that reads back exactly (C locale; "NaN", "Inf", "-Inf", "-0";
// complex values as "re+imi"). The file is written whole to a temporary file that then
// replaces `file`, so a failed save leaves the old file as it was; failure is an error.
void save(const M<double>& file, const M<double>& x);
void save(std::string_view file, const M<double>& x);

namespace detail {
// Writes bytes to a file id (checks that it is open for writing); the bytes written.
long long writeToFid(const M<double>& fid, const std::string& bytes, const char* who);
// Flushes every file opened for writing (exitM).
void flushAllFiles();
}  // namespace detail

template <class... A>
M<double> fprintf(const M<double>& fid, std::string_view format, A&&... args)
{
    const detail::FmtArg a[] = {detail::FmtArg(std::forward<A>(args))..., detail::FmtArg(0.0)};
    const std::string s = detail::formatArgs(format, a, sizeof...(A), "fprintf");
    return M<double>(static_cast<double>(detail::writeToFid(fid, s, "fprintf")));
}

template <class... A>
M<double> fprintf(const M<double>& fid, const M<double>& format, A&&... args)
{
    const std::string f = detail::formatOf(format);
    return mlib::fprintf(fid, std::string_view(f), std::forward<A>(args)...);
}

}  // namespace mlib
