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
    Remove(path);
    m_paths.insert(m_paths.begin(), path);
    if (GetCount() > m_nSize)
        m_paths.resize(static_cast<size_t>(m_nSize));
}

void CRecentFileList::Remove(const CString& path)
{
    m_paths.erase(std::remove(m_paths.begin(), m_paths.end(), path), m_paths.end());
}

CString CRecentFileList::GetMenuText(int index) const
{
    const int n = index + 1;
    // The mnemonic is the last digit, so that 1 to 9 and 10 each have one.
    const CString number = n < 10 ? CString::Formatted("&%d", n) : CString::Formatted("%d&%d", n / 10, n % 10);
    return number + " " + (*this)[index];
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
        profile.WriteProfileString(m_strSection.c_str(), entry.c_str(), i < GetCount() ? (*this)[i].c_str() : nullptr);
    }
    profile.EndBatch();
}
