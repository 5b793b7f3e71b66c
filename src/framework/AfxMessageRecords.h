#pragma once
// The records some messages carry in their lParam: owner drawing and control notifications.
#include "framework/AfxTypes.h"
#include "framework/CRect.h"

class CWnd;
class CDC;

// WM_DRAWITEM: what an owner-drawn control asks its owner (or itself) to paint.
struct DRAWITEMSTRUCT {
    unsigned CtlType = 0;     // ODT_*
    unsigned CtlID = 0;
    unsigned itemID = 0;
    unsigned itemAction = 0;  // ODA_*
    unsigned itemState = 0;   // ODS_*
    CWnd* pWndItem = nullptr; // the control
    CDC* pDC = nullptr;       // where to paint, for this call only
    CRect rcItem;
};

// WM_NOTIFY: every notification starts with this header.
struct NMHDR {
    CWnd* pWndFrom = nullptr;
    int idFrom = 0;
    unsigned code = 0;
};

// UDN_DELTAPOS of a spin control: the position and the step about to be taken. A nonzero
// result of the handler refuses the step.
struct NMUPDOWN {
    NMHDR hdr;
    int iPos = 0;
    int iDelta = 0;
};

// A message on its way to a window, as PreTranslateMessage sees it.
struct MSG {
    unsigned message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// Virtual key codes of WM_KEYDOWN.
enum : unsigned { VK_ESCAPE = 0x1B };
