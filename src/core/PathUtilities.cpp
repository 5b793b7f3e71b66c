/*
 * Splits and joins path strings without touching the disk. SplitPath does the work, and each Get
 * helper takes one or two of its parts. StoredPath::IsSeparator decides which characters count as
 * separators.
 */
#include "core/PathUtilities.h"

#include <cctype>

#include "platform/StoredPath.h"

namespace {

bool isSep(char c) { return StoredPath::IsSeparator(c); }

}  // namespace

CString AddTrailingBackslash(const CString& path)
{
    if (path.IsEmpty() || !isSep(path.str().back()))
        return path + '/';
    return path;
}

void SplitPath(const CString& path, CString* drive, CString* dir, CString* name, CString* ext)
{
    const std::string& p = path.str();
    size_t at = 0;
    // A drive is only a letter followed by a colon: "C:x/a.txt" splits into drive "C:", folder
    // "x/", name "a" and extension ".txt".
    if (p.size() >= 2 && p[1] == ':' && std::isalpha(static_cast<unsigned char>(p[0])))
        at = 2;
    size_t lastSep = std::string::npos;
    for (size_t k = at; k < p.size(); ++k)
        if (isSep(p[k]))
            lastSep = k;
    const size_t nameStart = lastSep == std::string::npos ? at : lastSep + 1;
    size_t dot = p.rfind('.');
    // The last dot counts only when it lies in the name part. In "a.b/c" the dot is in the folder,
    // so the name is "c" and the extension is "".
    if (dot == std::string::npos || dot < nameStart)
        dot = p.size();
    if (drive)
        *drive = CString(p.substr(0, at));
    if (dir)
        *dir = CString(p.substr(at, nameStart - at));
    if (name)
        *name = CString(p.substr(nameStart, dot - nameStart));
    if (ext)
        *ext = CString(p.substr(dot));
}

CString GetFileNameAndExt(const CString& path)
{
    CString name, ext;
    SplitPath(path, nullptr, nullptr, &name, &ext);
    return name + ext;
}

CString GetFileExt(const CString& path)
{
    CString ext;
    SplitPath(path, nullptr, nullptr, nullptr, &ext);
    return ext;
}

CString GetFileDrive(const CString& path)
{
    CString drive;
    SplitPath(path, &drive, nullptr, nullptr, nullptr);
    return drive;
}

CString GetFileDir(const CString& path)
{
    CString dir;
    SplitPath(path, nullptr, &dir, nullptr, nullptr);
    return dir;
}

CString GetFileFolder(const CString& path)
{
    CString drive, dir;
    SplitPath(path, &drive, &dir, nullptr, nullptr);
    if (drive.IsEmpty() && dir.IsEmpty())
        return CString();   // a bare name lies in the current folder, not in the root
    // A drive with no folder, such as "C:a.txt", becomes "C:/".
    return drive + AddTrailingBackslash(dir);
}

bool IsPathInFolder(const CString& path, const CString& folder)
{
    // Both paths get a trailing separator so that only whole names match. "c:/ab" becomes
    // "c:/ab/", whose first five characters "c:/ab" differ from "c:/a/". A path equal to the
    // folder counts as inside it.
    CString p = AddTrailingBackslash(path);
    CString f = AddTrailingBackslash(folder);
    p.Replace('\\', '/');
    f.Replace('\\', '/');
    if (p.GetLength() < f.GetLength())
        return false;
    return p.Left(f.GetLength()).CompareNoCase(f) == 0;
}

CString& MakeFileNameSafe(CString& name)
{
    name.Replace('/', ' ');
    name.Replace(':', ' ');
    name.Replace('\\', ' ');
    return name;
}

CString IntToString(int value) { return CString(std::to_string(value)); }
