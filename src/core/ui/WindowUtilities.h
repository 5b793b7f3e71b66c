#pragma once
// Dialog-item numbers and window placement helpers.
class CWnd;
class CButton;

// The control's text as a number (C locale, leading number only, as atof); 0.0 when the dialog or
// the control does not exist.
double GetDlgItemDouble(const CWnd* dialog, int id);
// At most 1000 characters of the control's text as an integer (as atoi, saturated); 0 when the
// dialog or the control does not exist.
int GetDlgItemAtoi(int id, const CWnd* dialog);

// Moves a window back onto the primary screen: its top to 0 when above it, its right edge to at
// least 100, its top to at most height - 100 and its left edge to at most width - 100. The size
// stays.
void KeepWindowOnScreen(CWnd* window);
// The dialog's bottom moves to just below the reference window (useReference) or the anchor
// control: the dialog's controls that begin below it are hidden, and those this hid before are
// shown again once they are above it (the dialog's layout then sets its height, with its own
// margin in place of a fixed 12 pixels). Left, top and width stay, and the More/Less button's
// check follows the flag. Nothing happens when the dialog, the reference window or the anchor
// control is missing.
void ResizeDialogToAnchor(CWnd* dialog, CWnd* reference, bool useReference, CButton* moreLess, int anchorId);
// Collapses or expands a dialog with a "More" part the same way, cutting below the anchor
// control of the chosen state; the button shows expanded when not collapsed.
void ShowDialogMorePart(CWnd* dialog, bool collapsed, CButton* moreLess, int anchorExpanded, int anchorCollapsed);
