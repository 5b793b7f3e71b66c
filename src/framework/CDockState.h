#pragma once
// Where a frame's bars are: one record per bar (id, visible, floating, position, dock bar, row,
// place in the row), kept in the user profile under a profile name: a section
// "<profile>-Summary" with the bar count and one section "<profile>-Bar<n>" per bar, every value
// a 32-bit decimal. The profile sections are subkeys of the application's registry key.
#include <vector>

#include "platform/CString.h"

struct CControlBarInfo {
    unsigned nBarID = 0;
    bool bVisible = false;
    bool bFloating = false;
    int x = 0;   // floating: screen position of the bar; docked: its place in the row
    int y = 0;
    unsigned nDockBarID = 0;
    int nRow = 0;
    int nPosition = 0;
    friend bool operator==(const CControlBarInfo&, const CControlBarInfo&) = default;
};

class CDockState {
public:
    std::vector<CControlBarInfo> m_arrBarInfo;

    void Clear() { m_arrBarInfo.clear(); }
    // Replaces the profile's sections of that name (one profile write).
    void SaveState(const char* profileName) const;
    // Reads what the profile holds under that name; an absent or damaged summary gives no bars.
    void LoadState(const char* profileName);
};
