/*
 * List finds the setup files of a folder and returns their names sorted. FindExact and
 * EntryForTreeName look names up in such a list with case ignored; EntryForTreeName falls back to
 * a prefix match.
 */
#include "setups/SetupList.h"

#include <algorithm>
#include <filesystem>

#include "core/FileUtilities.h"
#include "platform/StoredPath.h"

namespace fs = std::filesystem;

std::vector<CString> SetupList::List(const CString& folder, const CString& ext)
{
    std::vector<CString> names;
    const CString expanded(StoredPath::ExpandSetupsMacro(folder.str()));
    const CString suffix = "." + ext;
    for (const CString& file : FindFiles(expanded + "*" + suffix)) {
        std::error_code ec;
        const fs::path path(StoredPath::Resolve((expanded + file).str()));
        // An empty file is what an interrupted store leaves: it is no setup to offer.
        if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) == 0 || ec)
            continue;
        names.push_back(file.Left(file.GetLength() - suffix.GetLength()));
    }
    // Names are sorted by byte order, so case counts here even though the lookups ignore it.
    std::sort(names.begin(), names.end(), [](const CString& a, const CString& b) { return a.str() < b.str(); });
    return names;
}

int SetupList::FindExact(const std::vector<CString>& entries, const CString& name)
{
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].CompareNoCase(name) == 0)
            return static_cast<int>(i);
    return -1;
}

int SetupList::EntryForTreeName(const std::vector<CString>& entries, const CString& name)
{
    const int exact = FindExact(entries, name);
    if (exact >= 0 || name.IsEmpty())
        return exact;
    const size_t n = entries.size();
    // Without an exact match, the first entry that starts with the name wins. The search starts at
    // index 1 and wraps to index 0 last, so with {"Room_A", "Room_B"} and "Ro" the result is 1. An
    // empty list skips the loop and gives -1.
    for (size_t k = 0; k < n; ++k) {
        const CString& e = entries[(k + 1) % n];
        if (e.GetLength() >= name.GetLength() && e.Left(name.GetLength()).CompareNoCase(name) == 0)
            return static_cast<int>((k + 1) % n);
    }
    return -1;
}
