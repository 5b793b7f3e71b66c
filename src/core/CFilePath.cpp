/*
 * Implements the path holder. Copies go through SetPath, Split breaks a path into drive, folder,
 * name and extension, and the getters and SetExtension are built on Split or on the last dot.
 * ConfirmOverwriteAndCreate asks before an existing file is overwritten, then checks that the file
 * can be opened for writing.
 */
#include "core/CFilePath.h"

#include <cstdio>
#include <vector>

#include "platform/PromptService.h"
#include "platform/StoredPath.h"

CFilePath& CFilePath::operator=(const CFilePath& other)
{
    // Copying goes through SetPath, so a long text set with SetString is cut to 259 characters in
    // the copy, and a holder with nothing in it stays that way.
    if (this != &other)
        SetPath(other.GetPathOrNull());
    return *this;
}

void CFilePath::SetPath(const char* path)
{
    held_ = path != nullptr;
    // Left(kMaxPath - 1) keeps at most 259 characters, which leaves room for the terminator within
    // the limit.
    text_ = held_ ? CString(path).Left(kMaxPath - 1) : CString();
}

void CFilePath::SetString(const char* text)
{
    held_ = text != nullptr;
    text_ = held_ ? CString(text) : CString();
}

void CFilePath::Split(const CString& path, CString& drive, CString& dir, CString& name, CString& ext)
{
    int pos = 0;
    drive.Empty();
    // Only a letter followed by a colon counts as a drive: "c:x" gives "c:", while "1:x" has no
    // drive.
    if (path.GetLength() >= 2 && path[1] == ':' &&
        ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'))) {
        drive = path.Left(2);
        pos = 2;
    }
    int lastSep = -1;
    for (int i = pos; i < path.GetLength(); ++i)
        if (StoredPath::IsSeparator(path[i]))
            lastSep = i;
    // For "C:\a\b.c" this gives drive "C:", dir "\a\" with its trailing separator, name "b" and
    // ext ".c".
    dir = lastSep >= 0 ? path.Mid(pos, lastSep + 1 - pos) : CString();
    const CString file = path.Mid(lastSep >= 0 ? lastSep + 1 : pos);
    // The dot is searched only in the file part, so "a.b\c" has no extension and ".ini" gives an
    // empty name with ext ".ini".
    const int dot = file.ReverseFind('.');
    name = dot >= 0 ? file.Left(dot) : file;
    ext = dot >= 0 ? file.Mid(dot) : CString();
}

CString CFilePath::GetExtension() const
{
    // Unlike Split, this searches the whole path, so "a.b\c" yields "b\c".
    const int dot = text_.ReverseFind('.');
    return dot >= 0 ? text_.Mid(dot + 1) : CString();
}

void CFilePath::SetExtension(const char* extension)
{
    // When nothing is held, the rebuild starts from the empty text.
    if (!held_)
        SetPath("");
    CString drive, dir, name, ext;
    Split(text_, drive, dir, name, ext);
    CString newExt = extension ? extension : "";
    // "wav" becomes ".wav", while null or "" removes the extension.
    if (!newExt.IsEmpty() && newExt[0] != '.')
        newExt = "." + newExt;
    SetPath(drive + dir + name + newExt);
}

CString CFilePath::GetFileName() const
{
    if (!held_)
        return "";
    CString drive, dir, name, ext;
    Split(text_, drive, dir, name, ext);
    return name + ext;
}

CString CFilePath::GetTitle() const
{
    // The cut is at the last dot of the whole path, so folders stay in the result.
    const int dot = text_.ReverseFind('.');
    return dot >= 0 ? text_.Left(dot) : text_;
}

CString CFilePath::GetShortDisplayPath(int depth, bool withExtension) const
{
    if (!held_)
        return "";
    CString drive, dir, name, ext;
    Split(text_, drive, dir, name, ext);
    // A path containing any backslash is displayed with backslashes; otherwise "/" is used.
    const char sep = text_.Find('\\') >= 0 ? '\\' : '/';
    std::vector<CString> folders;
    CString part;
    for (int i = 0; i < dir.GetLength(); ++i) {
        if (StoredPath::IsSeparator(dir[i])) {
            if (!part.IsEmpty())
                folders.push_back(part);
            part.Empty();
        } else {
            part += dir[i];
        }
    }
    if (!part.IsEmpty())
        folders.push_back(part);

    CString result;
    if (!folders.empty()) {
        result = CString("...") + sep;
        // A negative depth keeps no folders. "C:\a\b\c\f.txt" with depth 2 gives "...\b\c\f", or
        // "...\b\c\f.txt" with the extension.
        const size_t keep = depth < 0 ? 0 : static_cast<size_t>(depth);
        const size_t first = folders.size() > keep ? folders.size() - keep : 0;
        for (size_t i = first; i < folders.size(); ++i)
            result += folders[i] + sep;
    }
    result += name;
    if (withExtension)
        result += ext;
    return result;
}

bool ConfirmOverwriteAndCreate(const CString& path)
{
    const std::string native = StoredPath::Resolve(path.str());
    // Existence is tested by opening the file for reading.
    if (std::FILE* f = std::fopen(native.c_str(), "rb")) {
        std::fclose(f);
        CString text;
        text.Format("%s already exists,\ndo you want to overwrite it?", path.c_str());
        // Cancel stops with false; OK goes on to the writability check.
        if (AfxMessageBox(text, MB_OKCANCEL | MB_ICONEXCLAMATION) == IDCANCEL)
            return false;
    }
    // An existing file is opened for appending, not truncated: the caller's writer replaces it
    // whole, so a failed write later never leaves the user's old file emptied.
    std::FILE* f = std::fopen(native.c_str(), "ab");
    if (!f) {
        CString text = "Could not open the file %1 for writing.";
        text.Replace("%1", path.c_str());
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    std::fclose(f);
    return true;
}
