#pragma once
// The recent-file list of the File menu: most recent first, at most `size` paths, kept in the
// user profile (section "Recent File List", entries "File1", "File2", ...).
#include <vector>

#include "platform/CString.h"

class CRecentFileList {
public:
    CRecentFileList(const char* section, const char* entryPrefix, int size);

    int GetSize() const { return m_nSize; }
    int GetCount() const { return static_cast<int>(m_paths.size()); }
    const CString& operator[](int index) const { return m_paths[static_cast<size_t>(index)]; }

    // Puts the path first; an entry of the same path moves up, the oldest drops off the end.
    void Add(const CString& path);
    void Remove(const CString& path);
    // The menu text of an entry: "&1 /home/u/a.tvx" (the tenth "1&0"); a long path is shortened
    // in its middle.
    CString GetMenuText(int index) const;
    // "/home/…/Measurements/Hall_3.tvx": the first folder, then the last parts that fit in
    // maxLength characters (the file name always).
    static CString AbbreviatePath(const CString& path, int maxLength);
    static constexpr int kMaxDisplayLength = 48;

    void ReadList();
    void WriteList() const;

private:
    CString m_strSection;
    CString m_strEntryPrefix;
    int m_nSize;
    std::vector<CString> m_paths;
};
