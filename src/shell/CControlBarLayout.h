#pragma once
// The docked bars read from a setup's bar block, kept until the block is applied: for each bar
// the dock bar it goes to, its rectangle (screen coordinates), its left edge and visibility.
#include <vector>

#include "framework/CRect.h"

class CControlBar;

class CControlBarLayout {
public:
    static constexpr int kMaxEntries = 30;

    struct Entry {
        CControlBar* bar = nullptr;
        unsigned dockBarId = 0;
        CRect rect;
        int left = 0;
        bool visible = false;
    };

    CControlBarLayout() = default;
    void Reset() { m_entries.clear(); }
    // False when the layout is full.
    bool Add(const Entry& entry);
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    std::vector<Entry>& Entries() { return m_entries; }
    const std::vector<Entry>& Entries() const { return m_entries; }
    // By left edge, ascending; equal edges keep their reading order.
    void SortByLeft();

private:
    std::vector<Entry> m_entries;
};
