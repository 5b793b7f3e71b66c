/*
 * Keeps paths newest first, capped at the given size, and copies them to and from numbered profile
 * entries; Add and Remove change memory only, until WriteList runs.
 */
#include "framework/CRecentFileList.h"

#include <algorithm>

#include "platform/ProfileStore.h"

CRecentFileList::CRecentFileList(const char* section, const char* entryPrefix, int size)
    : m_strSection(section), m_strEntryPrefix(entryPrefix), m_nSize(std::max(0, size))
{
}

void CRecentFileList::Add(const CString& path)
{
    if (path.IsEmpty() || m_nSize == 0)
        return;
    // Removing the path first makes a repeat move to the front instead of appearing twice.
    Remove(path);
    m_paths.insert(m_paths.begin(), path);
    if (GetCount() > m_nSize)
        m_paths.resize(static_cast<size_t>(m_nSize));
}

void CRecentFileList::Remove(const CString& path)
{
    m_paths.erase(std::remove(m_paths.begin(), m_paths.end(), path), m_paths.end());
}

CString CRecentFileList::AbbreviatePath(const CString& path, int maxLength)
{
    const std::string p = path.str();
    if (static_cast<int>(p.size()) <= maxLength)
        return path;
    // The first folder, "…", and as many of the last parts as fit; the file name always shows.
    const size_t firstEnd = p.find('/', 1);
    const size_t nameStart = p.rfind('/');
    // With no second slash, or with the name inside the first folder, there is nothing to cut, so
    // the path comes back unchanged even when it is too long.
    if (firstEnd == std::string::npos || nameStart == std::string::npos || nameStart <= firstEnd)
        return path;
    const std::string head = p.substr(0, firstEnd + 1) + "\u2026";
    size_t tail = nameStart;
    // Walks back one folder at a time while head plus tail still fits; sizes count bytes, and the
    // ellipsis takes three. For example, "/home/u/data/run/x.tvx" at 16: adding "/run" would need
    // 9+10=19, so the result is "/home/…/x.tvx".
    while (tail > firstEnd) {
        const size_t previous = p.rfind('/', tail - 1);
        if (previous == std::string::npos || previous <= firstEnd ||
            static_cast<int>(head.size() + p.size() - previous) > maxLength)
            break;
        tail = previous;
    }
    return CString((head + p.substr(tail)).c_str());
}

CString CRecentFileList::GetMenuText(int index) const
{
    const int n = index + 1;
    // The mnemonic is the last digit, so that 1 to 9 and 10 each have one.
    const CString number = n < 10 ? CString::Formatted("&%d", n) : CString::Formatted("%d&%d", n / 10, n % 10);
    return number + " " + AbbreviatePath((*this)[index], kMaxDisplayLength);
}

void CRecentFileList::ReadList()
{
    ProfileStore& profile = ProfileStore::instance();
    m_paths.clear();
    for (int i = 0; i < m_nSize; ++i) {
        const CString entry = m_strEntryPrefix + CString::Formatted("%d", i + 1);
        const CString path = profile.GetProfileString(m_strSection.c_str(), entry.c_str(), "");
        // Gaps and repeats in a hand-edited profile are skipped.
        if (!path.IsEmpty() && std::find(m_paths.begin(), m_paths.end(), path) == m_paths.end())
            m_paths.push_back(path);
    }
}

void CRecentFileList::WriteList() const
{
    ProfileStore& profile = ProfileStore::instance();
    // One file write for the whole list.
    profile.BeginBatch();
    for (int i = 0; i < m_nSize; ++i) {
        const CString entry = m_strEntryPrefix + CString::Formatted("%d", i + 1);
        // Every slot up to the size is written; slots past the list's end are given null rather
        // than skipped.
        profile.WriteProfileString(m_strSection.c_str(), entry.c_str(), i < GetCount() ? (*this)[i].c_str() : nullptr);
    }
    profile.EndBatch();
}
