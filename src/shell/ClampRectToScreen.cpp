/*
 * Moves a window rectangle back so that its corner lies on the screen, keeping its width and
 * height. All coordinate arithmetic goes through the saturating helpers.
 */
#include "shell/ClampRectToScreen.h"

#include "core/SaturatingInt.h"

CRect ClampRectToScreen(const CRect& rect, const CRect& screen, int margin)
{
    const int width = SaturatingSub(rect.right, rect.left);
    const int height = SaturatingSub(rect.bottom, rect.top);
    int left = rect.left;
    int top = rect.top;
    int right = rect.right;
    if (left < 0)
        left = 0;
    if (right < 0)
        right = 0;
    if (SaturatingSub(right, 15) < screen.left)
        left = SaturatingAdd(left, SaturatingAdd(SaturatingSub(screen.left, right), margin));
    if (SaturatingSub(top, 15) < screen.top)
        top = screen.top;
    if (SaturatingAdd(top, 15) > screen.bottom)
        top = SaturatingSub(screen.bottom, margin);
    // With screen.right 1920 and margin 10, a left edge of 1950 passes 1905 and becomes 1910.
    if (SaturatingAdd(left, 15) > screen.right)
        left = SaturatingSub(screen.right, margin);
    return CRect(left, top, SaturatingAdd(left, width), SaturatingAdd(top, height));
}
