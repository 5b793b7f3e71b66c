/*
 * Fills an owner-drawn control with one solid colour, over the control's client area when its
 * window is known, else over the item rectangle.
 */
#include "plotsettings/FillOwnerDrawnControl.h"

#include "framework/CBrush.h"
#include "framework/CDC.h"
#include "framework/CWnd.h"

void FillOwnerDrawnControl(CWnd*, COLORREF color, DRAWITEMSTRUCT* dis)
{
    if (!dis || !dis->pDC)
        return;
    CRect r = dis->rcItem;
    if (dis->pWndItem)
        dis->pWndItem->GetClientRect(&r);
    CBrush brush;
    brush.CreateSolidBrush(color);
    dis->pDC->FillRect(r, &brush);
    brush.DeleteObject();
}
