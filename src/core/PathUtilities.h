#pragma once
// Path and file-name helpers. Stored paths may use "\" (from setup files written elsewhere) and
// paths made here use "/": every function accepts both as separators, and what it appends is
// "/". Nothing here touches the disk.
#include "platform/CString.h"

// The path with a separator appended when it does not end in one; "" gives "/".
CString AddTrailingBackslash(const CString& path);
// The C run time's split: drive ("X:" only when the path starts with a letter and a colon),
// folder with its trailing separator, name, extension with its dot. Null outputs are not wanted.
void SplitPath(const CString& path, CString* drive, CString* dir, CString* name, CString* ext);
CString GetFileNameAndExt(const CString& path);
CString GetFileExt(const CString& path);     // with its dot; "" when none
CString GetFileDrive(const CString& path);   // "X:" or ""
CString GetFileDir(const CString& path);     // folder without the drive, with its trailing separator
// Drive + folder with a trailing separator; "" for a bare file name, so that
// GetFileFolder(p) + otherName names a file beside p.
CString GetFileFolder(const CString& path);
// True when path lies in folder: both are compared with a trailing separator, "\" and "/" alike,
// without regard to case over the folder's length.
bool IsPathInFolder(const CString& path, const CString& folder);
// Replaces every "/", ":" and "\" by a blank, in place.
CString& MakeFileNameSafe(CString& name);
CString IntToString(int value);
