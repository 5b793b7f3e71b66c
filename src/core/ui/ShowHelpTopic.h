#pragma once
// The help opener behind every Help button: the help file "TaveloHelp.chm" in the program's
// resource folder, opened at a topic number by the desktop's viewer.
#include <functional>

#include "platform/CString.h"

class CWnd;

// Opens the help file at the topic; a missing or unreadable file, or a viewer that fails, is
// reported in a message box.
void ShowHelpTopic(unsigned topic, CWnd* owner = nullptr);

// The path of the help file.
CString GetHelpFilePath();

// What opens the help file (the desktop's viewer by default; tests put in their own). Returns
// false when it could not.
using HelpViewer = std::function<bool(const CString& path, unsigned topic)>;
void SetHelpViewer(HelpViewer viewer);   // empty: the desktop's viewer again
