#pragma once
// Whether a plot window re-plots all curves of a plot without asking which, when an automatic
// refresh would otherwise ask (Ctrl+Shift+Alt+3 switches it for every window of the document).
// Off for a new window; a closed window forgets it.
class CTaveloView;

bool RefreshesWithoutAsking(const CTaveloView& view);
void SetRefreshWithoutAsking(CTaveloView& view, bool on);
