/*
 * Saves and restores the bar layout list m_arrBarInfo through the application's ProfileStore. Each
 * bar gets its own section named profile-BarN, holding its id, visibility, floating flag, x/y,
 * dock bar, row and position. A profile-Summary section holds the count. SaveState deletes the old
 * bar sections and summary inside one batch before writing, so a shorter list leaves no stale
 * sections behind. LoadState reads the count back and rebuilds the list from empty.
 */
#include "framework/CDockState.h"

#include <string>

#include "platform/ProfileStore.h"
#include "platform/RegistryKey.h"

namespace {
// For example, the profile "Layout" with n equal to 2 gives the section "Layout-Bar2".
std::string barSection(const char* profile, size_t n) { return std::string(profile) + "-Bar" + std::to_string(n); }
std::string summarySection(const char* profile) { return std::string(profile) + "-Summary"; }
}  // namespace

void CDockState::SaveState(const char* profileName) const
{
    ProfileStore& store = RegistryKey::Application().store();
    store.BeginBatch();
    const std::string prefix = std::string(profileName) + "-Bar";
    // rfind(prefix, 0) == 0 is a starts-with test, so every section whose name begins with
    // profile-Bar is removed.
    for (const std::string& name : store.SectionNames())
        if (name.rfind(prefix, 0) == 0)
            store.DeleteSection(name.c_str());
    const std::string summary = summarySection(profileName);
    store.DeleteSection(summary.c_str());
    // The count is written even when it is zero, so a later LoadState reads 0 and leaves the list
    // empty.
    store.WriteProfileInt(summary.c_str(), "Bars", static_cast<int>(m_arrBarInfo.size()));
    for (size_t i = 0; i < m_arrBarInfo.size(); ++i) {
        const CControlBarInfo& b = m_arrBarInfo[i];
        const std::string s = barSection(profileName, i);
        store.WriteProfileInt(s.c_str(), "BarID", static_cast<int>(b.nBarID));
        store.WriteProfileInt(s.c_str(), "Visible", b.bVisible ? 1 : 0);
        store.WriteProfileInt(s.c_str(), "Floating", b.bFloating ? 1 : 0);
        store.WriteProfileInt(s.c_str(), "XPos", b.x);
        store.WriteProfileInt(s.c_str(), "YPos", b.y);
        store.WriteProfileInt(s.c_str(), "DockBarID", static_cast<int>(b.nDockBarID));
        store.WriteProfileInt(s.c_str(), "Row", b.nRow);
        store.WriteProfileInt(s.c_str(), "Position", b.nPosition);
    }
    store.EndBatch();
}

void CDockState::LoadState(const char* profileName)
{
    // The list is cleared first, so a missing or out-of-range count leaves no bars instead of the
    // previous list.
    Clear();
    ProfileStore& store = RegistryKey::Application().store();
    const int bars = store.GetProfileInt(summarySection(profileName).c_str(), "Bars", 0);
    // A count beyond any frame's bars is damage, not a layout.
    if (bars <= 0 || bars > 1000)
        return;
    for (int i = 0; i < bars; ++i) {
        const std::string s = barSection(profileName, static_cast<size_t>(i));
        CControlBarInfo b;
        b.nBarID = static_cast<unsigned>(store.GetProfileInt(s.c_str(), "BarID", 0));
        // A section without a BarID reads as 0 and is skipped, so the loaded list can be shorter
        // than the stored count.
        if (b.nBarID == 0)
            continue;
        b.bVisible = store.GetProfileInt(s.c_str(), "Visible", 0) != 0;
        b.bFloating = store.GetProfileInt(s.c_str(), "Floating", 0) != 0;
        b.x = store.GetProfileInt(s.c_str(), "XPos", 0);
        b.y = store.GetProfileInt(s.c_str(), "YPos", 0);
        b.nDockBarID = static_cast<unsigned>(store.GetProfileInt(s.c_str(), "DockBarID", 0));
        b.nRow = store.GetProfileInt(s.c_str(), "Row", 0);
        b.nPosition = store.GetProfileInt(s.c_str(), "Position", 0);
        m_arrBarInfo.push_back(b);
    }
}
