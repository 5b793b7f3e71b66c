/*
 * Keeps four registries keyed by id. Registering an id again replaces the earlier entry. A lookup
 * returns a pointer into its map, or null (an empty name for icons) when the id is absent.
 */
#include "framework/AfxFrameResources.h"

#include <map>

namespace {
// Function-local so that tables registered by static objects in other files find them made.
std::map<int, std::vector<MenuItemDef>>& menus()
{
    static std::map<int, std::vector<MenuItemDef>> m;
    return m;
}
std::map<int, std::vector<AccelDef>>& accels()
{
    static std::map<int, std::vector<AccelDef>> m;
    return m;
}
std::map<int, ToolbarDef>& toolbars()
{
    static std::map<int, ToolbarDef> m;
    return m;
}
std::map<unsigned, CString>& buttonIcons()
{
    static std::map<unsigned, CString> m;
    return m;
}

// Walks the menu depth first, recursing into popups and skipping separators because their id is 0.
// For example, POPUP("File", {MENUITEM(1), SEPARATOR(), POPUP("Recent", {MENUITEM(2)})}) gives {1,
// 2}.
void collect(const std::vector<MenuItemDef>& items, std::vector<unsigned>& ids)
{
    for (const MenuItemDef& item : items) {
        if (item.IsPopup())
            collect(item.items, ids);
        else if (item.id != 0)
            ids.push_back(item.id);
    }
}
}  // namespace

namespace rc {
MenuItemDef MENUITEM(unsigned id, const CString& text) { return MenuItemDef{id, text, {}}; }
MenuItemDef SEPARATOR() { return MenuItemDef{}; }
MenuItemDef POPUP(const CString& text, std::vector<MenuItemDef> items) { return MenuItemDef{0, text, std::move(items)}; }
}  // namespace rc

// operator[] makes the entry or overwrites it, so the last registration for an id wins.
void AfxRegisterMenu(int id, std::vector<MenuItemDef> items) { menus()[id] = std::move(items); }
void AfxRegisterAccelerators(int id, std::vector<AccelDef> a) { accels()[id] = std::move(a); }
void AfxRegisterToolbar(int id, ToolbarDef toolbar) { toolbars()[id] = std::move(toolbar); }

void AfxRegisterButtonIcons(const std::vector<ButtonIconDef>& icons)
{
    // When icons share an id, the later name in the list wins.
    for (const ButtonIconDef& icon : icons)
        buttonIcons()[icon.id] = icon.name;
}

const std::vector<MenuItemDef>* AfxFindMenu(int id)
{
    const auto it = menus().find(id);
    // std::map nodes do not move, so this pointer survives later registrations of other ids.
    return it == menus().end() ? nullptr : &it->second;
}

const std::vector<AccelDef>* AfxFindAccelerators(int id)
{
    const auto it = accels().find(id);
    return it == accels().end() ? nullptr : &it->second;
}

const ToolbarDef* AfxFindToolbar(int id)
{
    const auto it = toolbars().find(id);
    return it == toolbars().end() ? nullptr : &it->second;
}

CString AfxFindButtonIcon(unsigned id)
{
    const auto it = buttonIcons().find(id);
    return it == buttonIcons().end() ? CString() : it->second;
}

std::vector<unsigned> AfxMenuCommandIds(const std::vector<MenuItemDef>& items)
{
    std::vector<unsigned> ids;
    collect(items, ids);
    return ids;
}
