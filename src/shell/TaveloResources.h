#pragma once
// Registers the program's menus, accelerators and toolbars (res/menus) with the framework.
void RegisterTaveloResources();
