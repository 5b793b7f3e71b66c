#pragma once
// The frame's resources by id: menus, accelerator tables and toolbars. The program's own tables
// live under res/ and register themselves here; the frames build their menu bars, shortcuts and
// tool buttons from them.
#include <vector>

#include "platform/CString.h"

// One menu entry: a command (id, text with "\t" before its key name), a separator (id 0, no
// text) or a popup (text and items).
struct MenuItemDef {
    unsigned id = 0;
    CString text;
    std::vector<MenuItemDef> items;
    bool IsSeparator() const { return id == 0 && text.IsEmpty(); }
    bool IsPopup() const { return id == 0 && !text.IsEmpty(); }
};

namespace rc {
MenuItemDef MENUITEM(unsigned id, const CString& text);
MenuItemDef SEPARATOR();
MenuItemDef POPUP(const CString& text, std::vector<MenuItemDef> items);
}  // namespace rc

// One accelerator: the key in the toolkit's portable text ("F2", "Ctrl+Shift+W", "Alt+Up").
struct AccelDef {
    CString key;
    unsigned id = 0;
};

// A toolbar's buttons in order; 0 is a separator.
struct ToolbarDef {
    std::vector<unsigned> buttons;
};

// A command's picture on tool buttons: the name of one of the program's own icons
// (icons/<name>.svg in the resource folder) or of an icon in the program's icon theme.
struct ButtonIconDef {
    unsigned id = 0;
    CString name;
};

void AfxRegisterMenu(int id, std::vector<MenuItemDef> items);
void AfxRegisterAccelerators(int id, std::vector<AccelDef> accels);
void AfxRegisterToolbar(int id, ToolbarDef toolbar);
void AfxRegisterButtonIcons(const std::vector<ButtonIconDef>& icons);
const std::vector<MenuItemDef>* AfxFindMenu(int id);
const std::vector<AccelDef>* AfxFindAccelerators(int id);
const ToolbarDef* AfxFindToolbar(int id);
// The picture name of a command, or an empty string.
CString AfxFindButtonIcon(unsigned id);

// Every command id of a menu, popups walked depth first.
std::vector<unsigned> AfxMenuCommandIds(const std::vector<MenuItemDef>& items);
