#pragma once
// Reading the wizard's section and language files: key tokens that are not compared, numbers,
// one-line values and text blocks that run to the next line beginning with "[". Files are read
// whole with their line ends made LF (CR LF and CR CR LF alike). Each reader throws
// InvalidConfigFileException when the stream fails.
#include <iosfwd>
#include <string>

#include "platform/CString.h"

namespace wizard_text {
// True when only white space is left.
bool atEnd(std::istream& is);
void readKey(std::istream& is);
long long readInt(std::istream& is);
// White space skipped (line ends too), then the rest of the line, at most 1024 characters;
// empty when the next line's key follows.
CString readString(std::istream& is);
// White space skipped, then every line up to one that begins with "[" (LF line ends).
CString readText(std::istream& is);
bool readFile(const CString& path, std::string& content);
std::string normalizeLineEnds(std::string text);
CString toCrLf(const CString& text);   // LF as CR LF (CRs dropped first)
CString toLf(const CString& text);     // CR LF and lone CR dropped to LF
}  // namespace wizard_text
