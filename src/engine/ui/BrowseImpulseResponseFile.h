#pragma once
// The file chooser behind the "..." buttons beside the impulse-response file fields: starts
// from the edit's file name, and on OK puts the chosen path into the edit.
class CWnd;

// filter and title "default" (any case) stand for the program's measurement file types and
// "Tavelo Impulse Response". False when the user cancelled.
bool BrowseImpulseResponseFile(CWnd* dialog, int editId, bool save, const char* filter, const char* title);
