/*
 * Collects bar entries up to kMaxEntries, refusing any beyond that, and orders them by left edge
 * with a stable sort.
 */
#include "shell/CControlBarLayout.h"

#include <algorithm>

bool CControlBarLayout::Add(const Entry& entry)
{
    if (GetCount() >= kMaxEntries)
        return false;
    m_entries.push_back(entry);
    return true;
}

void CControlBarLayout::SortByLeft()
{
    std::stable_sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) { return a.left < b.left; });
}
