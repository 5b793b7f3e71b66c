#pragma once
// The shell's plot-window dialogs.
class CTaveloView;

// Toolbars > Advanced/Customization...: the use of the standard toolbar's rightmost button.
int RunStandardToolbar(CTaveloView& view, int instance);
