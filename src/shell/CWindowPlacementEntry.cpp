/*
 * Converts one MDI child window's placement to and from seven setup lines. Read fills an entry
 * from a stream. Write takes the window's current placement, and WriteEntry writes the lines in
 * the same order that Read expects: name, top, left, width, height, iconic, zoomed. The entry
 * stores right and bottom, but the lines hold width and height. Apply maps the two flags onto a
 * WINDOWPLACEMENT show command.
 */
#include "shell/CWindowPlacementEntry.h"

#include <ostream>

#include "core/SaturatingInt.h"
#include "core/SetupLines.h"
#include "framework/CMDIChildWnd.h"

void CWindowPlacementEntry::Apply(CMDIChildWnd* window) const
{
    if (!window)
        return;
    WINDOWPLACEMENT wp;
    // Minimised and maximised together shows the window minimised, while WPF_RESTORETOMAXIMIZED
    // makes a restore bring it back maximised.
    if (iconic && zoomed) {
        wp.flags = WPF_RESTORETOMAXIMIZED;
        wp.showCmd = SW_SHOWMINNOACTIVE;
    } else if (iconic) {
        wp.flags = WPF_SETMINPOSITION;
        wp.showCmd = SW_SHOWMINNOACTIVE;
    } else if (zoomed) {
        wp.flags = WPF_RESTORETOMAXIMIZED;
        wp.showCmd = SW_SHOWMAXIMIZED;
    } else {
        wp.flags = WPF_SETMINPOSITION;
        wp.showCmd = SW_SHOWNORMAL;
    }
    wp.rcNormalPosition = CRect(left, top, right, bottom);
    window->SetWindowPlacement(&wp);
}

void CWindowPlacementEntry::Read(std::istream& is, CWindowPlacementEntry& entry, CString& nameOut)
{
    entry.name = ReadNextSetupString(is);
    nameOut = entry.name;
    entry.top = ReadNextSetupInt(is);
    entry.left = ReadNextSetupInt(is);
    const int width = ReadNextSetupInt(is);
    const int height = ReadNextSetupInt(is);
    entry.iconic = ReadNextSetupInt(is) != 0;
    entry.zoomed = ReadNextSetupInt(is) != 0;
    // Example: left 10 and width 300 give right 310. Saturation keeps large values from
    // overflowing.
    entry.right = SaturatingAdd(entry.left, width);
    entry.bottom = SaturatingAdd(entry.top, height);
}

void CWindowPlacementEntry::Write(std::ostream& os, const CMDIChildWnd* window, const CString& name, const Keys& keys,
                                  bool manyViews)
{
    CWindowPlacementEntry e;
    e.name = name;
    WINDOWPLACEMENT wp;
    // A null window, or a failed placement query, writes an all-zero rectangle that is neither
    // iconic nor zoomed.
    if (window && window->GetWindowPlacement(&wp)) {
        e.left = wp.rcNormalPosition.left;
        e.top = wp.rcNormalPosition.top;
        e.right = wp.rcNormalPosition.right;
        e.bottom = wp.rcNormalPosition.bottom;
        e.iconic = wp.showCmd == 2;   // minimised
        // A window minimised from the maximised state also counts as zoomed, so Apply later
        // restores it maximised.
        e.zoomed = wp.showCmd == 3 || (e.iconic && (wp.flags & WPF_RESTORETOMAXIMIZED));
    }
    if (manyViews)
        e.zoomed = false;
    e.WriteEntry(os, keys);
}

void CWindowPlacementEntry::WriteEntry(std::ostream& os, const Keys& keys) const
{
    WriteSetupEntry(keys.id, name, os);
    WriteSetupInt(keys.top, top, os);
    WriteSetupInt(keys.left, left, os);
    // The subtraction reverses Read: right 310 and left 10 write width 300.
    WriteSetupInt(keys.width, SaturatingSub(right, left), os);
    WriteSetupInt(keys.height, SaturatingSub(bottom, top), os);
    WriteSetupInt(keys.iconic, iconic ? 1 : 0, os);
    WriteSetupInt(keys.zoomed, zoomed ? 1 : 0, os);
}
