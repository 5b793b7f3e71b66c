#pragma once
// Keeps a window reachable: its corner is moved back inside the screen rectangle, `margin`
// pixels from an edge it crossed. Width and height stay.
#include "framework/CRect.h"

CRect ClampRectToScreen(const CRect& rect, const CRect& screen, int margin);
