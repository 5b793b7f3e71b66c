#pragma once
// Paints an owner-drawn control as a plain colour swatch, from its owner's WM_DRAWITEM handler.
#include "framework/AfxMessageRecords.h"
#include "framework/AfxTypes.h"

class CWnd;

// The first argument is not used (the owner, by the callers' habit).
void FillOwnerDrawnControl(CWnd* unused, COLORREF color, DRAWITEMSTRUCT* dis);
