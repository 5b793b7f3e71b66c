#pragma once
// Setup files (measurement setups, post-processing setups, multiple-window files) are text files
// of key lines: "[" key "]" TAB value "\n". These are the small operations every settings object
// builds its section reader and writer from. Readers accept LF and CR LF line ends alike.
#include <iosfwd>
#include <string>
#include <vector>

#include "core/InvalidConfigFileException.h"
#include "platform/CString.h"

// ---- writers: each writes exactly one line ------------------------------------------------------
void WriteSetupInt(CString key, int value, std::ostream& os);
void WriteSetupBool(CString key, bool value, std::ostream& os);     // "1" / "0"
// "%g" in the C locale with min(stream precision, 6) significant digits.
void WriteSetupFloat(CString key, float value, std::ostream& os);
// "%g" in the C locale with min(stream precision, 15) significant digits (6 unless a caller
// raised the precision).
void WriteSetupDouble(CString key, double value, std::ostream& os);
// Line breaks inside the value (CR LF, then lone LF) become "{:+:}", so a value stays on one line.
void WriteSetupString(CString key, CString value, std::ostream& os);
// The value is written unchanged.
void WriteSetupEntry(const CString& key, const CString& value, std::ostream& os);

// ---- positional reading at the stream's current position ----------------------------------------
// Integer extraction (blanks and line ends skipped); true only for 1. A failed extraction leaves
// the stream failed for the caller to test.
bool ReadSetupBool(std::istream& is);
// The rest of the current line, whatever its length (line end consumed, not stored); empty on
// a failed stream, at end of file (state cleared) and when the next character is "[" (nothing
// consumed). When nothing could be read, or the line exceeds 64 KiB, the stream is left failed.
CString ReadSetupValue(std::istream& is);
// Text of several lines up to a line that begins with `stop` (not consumed) or the end of the
// stream; one trailing line end removed.
CString ReadSetupTextBlock(std::istream& is, char stop);

// Section readers: skip the key word of the next line (the word is not compared), then read its
// value. Each throws InvalidConfigFileException when the stream fails.
void SkipSetupKey(std::istream& is);
int ReadNextSetupInt(std::istream& is);
bool ReadNextSetupBool(std::istream& is);
float ReadNextSetupFloat(std::istream& is);
double ReadNextSetupDouble(std::istream& is);
// String values keep "{:+:}" as written; the section that stores multi-line text turns it back.
CString ReadNextSetupString(std::istream& is);
// "{:+:}" turned back into CR LF, for the sections that store multi-line text.
CString DecodeSetupLineBreaks(const CString& value);
// Throws InvalidConfigFileException when the stream is failed or bad.
void CheckSetupStream(const std::istream& is);

// A multi-line entry: the key line, then raw text up to the next line beginning with "[".
// Throws InvalidConfigFileException when the key cannot be read.
CString ReadSetupTextEntry(CString& text, std::istream& is);

// Reads one line and checks it is "[" expectedKey "]" (case-sensitive); value = what follows the
// "]" and the TAB. Throws InvalidConfigFileException on any mismatch.
void ReadSetupLineValue(std::istream& is, const CString& expectedKey, CString& value);

// ---- keyed lookup in a file -----------------------------------------------------------------------
// The n-th line (1-based) containing `key` anywhere (case-sensitive); value = text after the first
// "]" and the TAB, with "{:+:}" turned back into CR LF. An unopenable file is reported in an error
// box and gives false; a missing key gives false and an empty value. A leading "$(Setups)" of the
// path is expanded.
bool ReadSetupKeyValue(const CString& path, const CString& key, CString& value, int n);
bool GetSetupKeyValue(const CString& path, const CString& key, CString& value);

// ---- changing one key line of an existing file ----------------------------------------------------
// Replaces the first line beginning with `keyPrefix` (brackets included, case-sensitive) by
// keyPrefix + TAB + value; false when no line matches.
bool ReplaceSetupLineValue(std::vector<std::string>& lines, const CString& keyPrefix, const CString& value);
// Reads the file's lines, replaces the first matching one and writes the file back whole; false
// (and the file untouched) when it cannot be read, no line matches or the write fails.
bool SetSetupFileValue(const CString& path, const CString& keyPrefix, const CString& value);
