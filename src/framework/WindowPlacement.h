#pragma once
// A window's placement as the system's code reads and sets it: the show command, the normal
// (restored) rectangle in the parent's coordinates and whether a minimised window restores to
// maximised.
#include "framework/CRect.h"

enum : unsigned { WPF_SETMINPOSITION = 0x1, WPF_RESTORETOMAXIMIZED = 0x2 };
enum : int { SW_SHOWMINNOACTIVE = 7 };

struct WINDOWPLACEMENT {
    unsigned length = 44;
    unsigned flags = 0;
    int showCmd = 1;
    CPoint ptMinPosition;
    CPoint ptMaxPosition;
    CRect rcNormalPosition;
};
