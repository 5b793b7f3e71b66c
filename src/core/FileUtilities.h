#pragma once
// File and folder helpers. Every path goes through StoredPath::Resolve ("$(Setups)" expanded,
// separators and letter case made native) before it is used; "expanded path" below means that.
// None of them throws or shows a message.
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CString.h"

// False for an empty path; true when the expanded path is a file that opens for reading.
bool FileExists(const CString& path);
// 1 when the lengths or any byte differ, 0 when equal; 0 when either cannot be opened.
int FilesDiffer(const CString& pathA, const CString& pathB);

// The whole file with CR LF read as "\n"; false (text empty) when it cannot be opened or read.
bool ReadTextFile(const CString& path, CString& text);
// Writes the whole text (through a temporary that replaces the file when complete).
bool WriteTextFile(const CString& text, const CString& path);
// Every line of the expanded path without its line end ("\n" or "\r\n").
bool ReadTextFileLines(const CString& path, std::vector<std::string>& lines);
// Each entry followed by "\n", to the expanded path, whole or not at all.
bool WriteTextFileLines(const CString& path, const std::vector<std::string>& lines);
// The white-space separated numbers of the expanded path, in the C locale, up to the first text
// that is not a number. wholeFile, when given, says whether the numbers ran to the end of the file
// (nothing but white space after the last one).
bool ReadTextFileWords(const CString& path, std::vector<double>& words, bool* wholeFile = nullptr);

// Names (without folder) of the entries matching a wildcard pattern ("*" and "?", without regard
// to case; "*.*" matches every name), sorted by name without regard to case.
std::vector<CString> FindFiles(const CString& pattern);

// True when the path exists; otherwise creates the expanded path (one level) and says whether
// that worked.
bool CreateFolderIfMissing(const CString& path);
// Creates every missing level of the expanded path; true when the folder exists at the end.
bool CreateFolderPath(const CString& path);
// Copies the source folder's files and subfolders into the destination (created when missing),
// overwriting files of the same name. Refuses (false, nothing copied) when the destination is
// the source or lies inside it, which would copy forever. Symbolic links to folders are copied
// as links, never followed. `progress` receives "Copying <name>..." at most every 100 ms.
bool CopyFolder(const CString& source, const CString& destination,
                const std::function<void(const CString&)>& progress = {});
// The clock that spaces those progress texts, so tests need not race the wall clock; an empty
// function restores the steady clock. Either way the spacing starts afresh.
void SetCopyProgressClock(std::function<std::chrono::steady_clock::time_point()> clock);

// The first pattern(n), n = 0 to 32766, that names no existing file; "" when all exist.
CString GetFirstFreeFileName(const CString& pattern);
// The first n (0 to 32766) such that for every pattern and every j in [0, count) no file
// pattern(n, j) exists; 32767 when none is free.
int FindFreeFileNumber(const std::vector<CString>& patterns, int count);

// The text and its terminating zero, for the clipboard; empty for an empty text.
std::vector<char> StringToGlobalMem(const CString& text);
// The system's message for the calling thread's last error (errno).
CString GetLastErrorText();

// The whole file at a native path, as it is; false for a folder or a file that cannot be read.
bool ReadFileBytes(const std::string& nativePath, std::string& bytes);
// Writes bytes to a native path through a temporary file in the same folder that replaces the
// target only when everything was written; false (target untouched) otherwise.
bool WriteFileReplacing(const std::string& nativePath, std::string_view bytes);
