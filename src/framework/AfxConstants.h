#pragma once
// Message numbers, notification codes, styles and flags, with the values the system's code was
// written against, so handlers and templates read as they did.
#include "platform/PromptService.h"   // MB_*, ID* answers, OFN_*, BIF_*, CC_*

// ---- dialog answers and standard control ids ---------------------------------------------------
enum : int { IDHELP = 9, IDC_STATIC = -1 };

// ---- standard commands ------------------------------------------------------------------------
// The recent-file entries of the File menu.
enum : int { ID_FILE_MRU_FILE1 = 57616, ID_FILE_MRU_FILE16 = 57631 };

// ---- messages -----------------------------------------------------------------------------------
enum : unsigned {
    WM_NULL = 0x0000,
    WM_DESTROY = 0x0002,
    WM_SIZE = 0x0005,
    WM_ACTIVATE = 0x0006,
    WM_SETFOCUS = 0x0007,
    WM_KILLFOCUS = 0x0008,
    WM_ENABLE = 0x000A,
    WM_SETTEXT = 0x000C,
    WM_GETTEXT = 0x000D,
    WM_PAINT = 0x000F,
    WM_CLOSE = 0x0010,
    WM_SYSCOLORCHANGE = 0x0015,
    WM_SHOWWINDOW = 0x0018,
    WM_DRAWITEM = 0x002B,
    WM_NOTIFY = 0x004E,
    WM_KEYDOWN = 0x0100,
    WM_INITDIALOG = 0x0110,
    WM_COMMAND = 0x0111,
    WM_TIMER = 0x0113,
    WM_HSCROLL = 0x0114,
    WM_VSCROLL = 0x0115,
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_MOUSELEAVE = 0x02A3,
    WM_CANCELMODE = 0x001F,
    BM_GETCHECK = 0x00F0,
    BM_SETCHECK = 0x00F1,
    BM_SETSTYLE = 0x00F4,
    WM_USER = 0x0400,
    WM_APP = 0x8000,
    // A control's own notification handled by the control's class ("reflected" back to it).
    WM_REFLECT_BASE = 0xBC00,
};

// Trackbar (slider) codes: the low word of WM_HSCROLL/WM_VSCROLL's wParam; the high word holds
// the position for TB_THUMBPOSITION and TB_THUMBTRACK.
enum : unsigned {
    TB_LINEUP = 0,
    TB_LINEDOWN = 1,
    TB_PAGEUP = 2,
    TB_PAGEDOWN = 3,
    TB_THUMBPOSITION = 4,
    TB_THUMBTRACK = 5,
    TB_TOP = 6,
    TB_BOTTOM = 7,
    TB_ENDTRACK = 8,
};

// WM_ACTIVATE's low word when the window loses activation.
enum : unsigned { WA_INACTIVE = 0 };

// ---- command notification codes (high word of WM_COMMAND's wParam) ------------------------------
enum : unsigned {
    STN_CLICKED = 0,
    BN_CLICKED = 0,
    BN_DOUBLECLICKED = 5,
    EN_SETFOCUS = 0x0100,
    EN_KILLFOCUS = 0x0200,
    EN_CHANGE = 0x0300,
    EN_UPDATE = 0x0400,
    CBN_SELCHANGE = 1,
    CBN_DBLCLK = 2,
    CBN_SETFOCUS = 3,
    CBN_KILLFOCUS = 4,
    CBN_EDITCHANGE = 5,
    CBN_EDITUPDATE = 6,
    CBN_DROPDOWN = 7,
    CBN_CLOSEUP = 8,
    CBN_SELENDOK = 9,
    CBN_SELENDCANCEL = 10,
    LBN_SELCHANGE = 1,
    LBN_DBLCLK = 2,
    LBN_SETFOCUS = 4,
    LBN_KILLFOCUS = 5,
};
// The update-UI pass of a command, and a plain command, as codes in the command table.
enum : unsigned { CN_COMMAND = 0, CN_UPDATE_COMMAND_UI = 0xFFFFFFFFu };

// ---- WM_NOTIFY codes ------------------------------------------------------------------------------
enum : unsigned {
    UDN_DELTAPOS = 0xFFFFFD2Eu,   // (UDN_FIRST - 1)
};

// ---- ShowWindow --------------------------------------------------------------------------------
enum : int { SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOWMINIMIZED = 2, SW_SHOWMAXIMIZED = 3, SW_SHOWNOACTIVATE = 4,
             SW_SHOW = 5, SW_MINIMIZE = 6, SW_SHOWNA = 8, SW_RESTORE = 9 };

// ---- window and control styles --------------------------------------------------------------
enum : unsigned {
    WS_TABSTOP = 0x00010000,
    WS_GROUP = 0x00020000,
    WS_CLIPCHILDREN = 0x02000000,
    WS_CLIPSIBLINGS = 0x04000000,
    WS_DISABLED = 0x08000000,
    WS_VISIBLE = 0x10000000,
    WS_CHILD = 0x40000000,
    WS_POPUP = 0x80000000,

    BS_PUSHBUTTON = 0x0,
    BS_DEFPUSHBUTTON = 0x1,
    BS_CHECKBOX = 0x2,
    BS_AUTOCHECKBOX = 0x3,
    BS_RADIOBUTTON = 0x4,
    BS_3STATE = 0x5,
    BS_AUTO3STATE = 0x6,
    BS_GROUPBOX = 0x7,
    BS_AUTORADIOBUTTON = 0x9,
    BS_OWNERDRAW = 0xB,
    BS_TYPEMASK = 0xF,
    BS_LEFTTEXT = 0x20,
    BS_ICON = 0x40,
    BS_PUSHLIKE = 0x1000,
    BS_FLAT = 0x8000,

    ES_LEFT = 0x0,
    ES_CENTER = 0x1,
    ES_RIGHT = 0x2,
    ES_MULTILINE = 0x4,
    ES_PASSWORD = 0x20,
    ES_AUTOHSCROLL = 0x80,
    ES_READONLY = 0x800,
    ES_WANTRETURN = 0x1000,
    ES_NUMBER = 0x2000,

    SS_LEFT = 0x0,
    SS_CENTER = 0x1,
    SS_RIGHT = 0x2,
    SS_ICON = 0x3,
    SS_BLACKFRAME = 0x7,
    SS_ETCHEDFRAME = 0x12,
    SS_NOTIFY = 0x100,   // a text or picture that tells its owner when it is clicked (STN_CLICKED)
    SS_SUNKEN = 0x1000,

    CBS_SIMPLE = 0x1,
    CBS_DROPDOWN = 0x2,
    CBS_DROPDOWNLIST = 0x3,
    CBS_SORT = 0x100,

    LBS_NOTIFY = 0x1,
    LBS_SORT = 0x2,
    LBS_MULTIPLESEL = 0x8,
    LBS_EXTENDEDSEL = 0x800,

    TBS_VERT = 0x2,
    PBS_SMOOTH = 0x1,
    PBS_VERTICAL = 0x4,
    UDS_WRAP = 0x1,
    UDS_HORZ = 0x40,

    // Dialog template styles: a child panel (the extra controls of a file dialog, a property
    // page) rather than a window of its own.
    DS_CONTROL = 0x0400,
    DS_CHILD = WS_CHILD | DS_CONTROL,
};

// ---- owner drawing ---------------------------------------------------------------------------------
enum : unsigned { ODT_MENU = 1, ODT_LISTBOX = 2, ODT_COMBOBOX = 3, ODT_BUTTON = 4, ODT_STATIC = 5 };
enum : unsigned { ODA_DRAWENTIRE = 1, ODA_SELECT = 2, ODA_FOCUS = 4 };
enum : unsigned { ODS_SELECTED = 0x1, ODS_GRAYED = 0x2, ODS_DISABLED = 0x4, ODS_CHECKED = 0x8, ODS_FOCUS = 0x10,
                  ODS_DEFAULT = 0x20 };

// ---- check states ------------------------------------------------------------------------------------
enum : int { BST_UNCHECKED = 0, BST_CHECKED = 1, BST_INDETERMINATE = 2 };

// ---- list and combo results ---------------------------------------------------------------------------
enum : int { CB_ERR = -1, LB_ERR = -1 };

// ---- redrawing ------------------------------------------------------------------------------------
enum : unsigned { RDW_INVALIDATE = 0x1, RDW_ERASE = 0x4, RDW_UPDATENOW = 0x100, RDW_ALLCHILDREN = 0x80 };
enum : unsigned { SWP_NOSIZE = 0x1, SWP_NOMOVE = 0x2, SWP_NOZORDER = 0x4, SWP_FRAMECHANGED = 0x20 };

// ---- text drawing ---------------------------------------------------------------------------------
enum : unsigned {
    DT_LEFT = 0x0,
    DT_CENTER = 0x1,
    DT_RIGHT = 0x2,
    DT_VCENTER = 0x4,
    DT_BOTTOM = 0x8,
    DT_WORDBREAK = 0x10,
    DT_SINGLELINE = 0x20,
    DT_CALCRECT = 0x400,
    DT_NOPREFIX = 0x800,
};
enum : int { TRANSPARENT = 1, OPAQUE = 2 };
enum : int { PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5 };

// ---- system colours ---------------------------------------------------------------------------------
enum : int {
    COLOR_WINDOW = 5,
    COLOR_WINDOWTEXT = 8,
    COLOR_BTNFACE = 15,
    COLOR_BTNSHADOW = 16,
    COLOR_GRAYTEXT = 17,
    COLOR_BTNTEXT = 18,
    COLOR_BTNHIGHLIGHT = 20,
    COLOR_3DDKSHADOW = 21,
    COLOR_3DLIGHT = 22,
    COLOR_3DFACE = COLOR_BTNFACE,
    COLOR_3DSHADOW = COLOR_BTNSHADOW,
    COLOR_3DHILIGHT = COLOR_BTNHIGHLIGHT,
    COLOR_BTNHILIGHT = COLOR_BTNHIGHLIGHT,
};
